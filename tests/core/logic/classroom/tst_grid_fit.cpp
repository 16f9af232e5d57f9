/*
 * Tests fillGrid, which picks a column count and cell size for n cards in a width by height area,
 * and reports whether the grid has to scroll. The optional CellFits predicate can refuse a cell
 * size; an empty CellFits accepts every cell. Each row gives the inputs and the expected columns,
 * cell width, cell height and scroll flag. Sizes are compared within 0.01.
 */
#include "core/logic/classroom/grid_fit.h"

#include <QTest>

namespace veltro {

class TestGridFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With a least cell width, a column count whose cards would not keep what they show does not count:
    // fewer columns win, or the grid scrolls, with fewer columns than its fallback when those are too narrow.
    void fit_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("leastWidth"); // 0: every cell fits
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<bool>("scrolls");
        // The expected sizes match a gap of 10 between cells. Six columns give (1600 − 5 × 10) / 6
        // = 258.333, and the five rows give (900 − 4 × 10) / 5 = 172.
        QTest::newRow("class of 30") << qint64(30) << 1600.0 << 900.0 << 0.0 << qint64(6) << 258.333 << 172.0 << false;
        QTest::newRow("class of 25") << qint64(25) << 1200.0 << 700.0 << 0.0 << qint64(5) << 232.0 << 132.0 << false;
        // A single card is held to 520 by 220 instead of filling the 800 by 600 area.
        QTest::newRow("one card hits both caps")
            << qint64(1) << 800.0 << 600.0 << 0.0 << qint64(1) << 520.0 << 220.0 << false;
        // When rows no longer fit, the cell height stays at 72 and the grid scrolls; four columns
        // give (1000 − 30) / 4 = 242.5.
        QTest::newRow("too many scroll") << qint64(100) << 1000.0 << 500.0 << 0.0 << qint64(4) << 242.5 << 72.0 << true;
        QTest::newRow("too low scrolls") << qint64(5) << 300.0 << 100.0 << 0.0 << qint64(1) << 300.0 << 72.0 << true;
        // With no cards, one full-width column is reported; a negative width gives cells of width
        // 0 rather than a negative width.
        QTest::newRow("no cards") << qint64(0) << 500.0 << 500.0 << 0.0 << qint64(1) << 500.0 << 72.0 << false;
        QTest::newRow("negative width") << qint64(3) << -5.0 << 500.0 << 0.0 << qint64(1) << 0.0 << 72.0 << false;
        // Six columns give 258 wide cells, below the least width of 300, so five columns are used:
        // (1600 − 40) / 5 = 312, and six rows give (900 − 50) / 6 = 141.667.
        QTest::newRow("narrow cells refused, fewer fit")
            << qint64(30) << 1600.0 << 900.0 << 300.0 << qint64(5) << 312.0 << 141.667 << false;
        QTest::newRow("every count refused: scrolls")
            << qint64(26) << 900.0 << 500.0 << 200.0 << qint64(3) << 293.333 << 72.0 << true;
        // When the scrolling grid's own cells would be narrower than the least width, it drops to
        // fewer columns, down to one.
        QTest::newRow("the scrolling grid's cells too narrow")
            << qint64(26) << 900.0 << 500.0 << 400.0 << qint64(2) << 445.0 << 72.0 << true;
        QTest::newRow("nothing fits: one column")
            << qint64(26) << 900.0 << 500.0 << 2000.0 << qint64(1) << 520.0 << 72.0 << true;
    }
    void fit() {
        QFETCH(qint64, n);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, leastWidth);
        QFETCH(qint64, columns);
        QFETCH(double, cellWidth);
        QFETCH(double, cellHeight);
        QFETCH(bool, scrolls);
        // An empty CellFits counts every cell size as fitting.
        const CellFits fits = leastWidth > 0 ? CellFits([leastWidth](double w, double) { return w >= leastWidth; })
                                             : CellFits();
        const GridFit fit = fillGrid(n, width, height, fits);
        QCOMPARE(fit.columns, columns);
        QVERIFY2(qAbs(fit.cellWidth - cellWidth) < 0.01, qPrintable(QString::number(fit.cellWidth)));
        QVERIFY2(qAbs(fit.cellHeight - cellHeight) < 0.01, qPrintable(QString::number(fit.cellHeight)));
        QCOMPARE(fit.scrolls, scrolls);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestGridFit)
#include "tst_grid_fit.moc"
