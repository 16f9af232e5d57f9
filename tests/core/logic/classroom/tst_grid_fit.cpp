#include "core/logic/classroom/grid_fit.h"

#include <QTest>

namespace veltro {

class TestGridFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fit_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("class of 30") << qint64(30) << 1600.0 << 900.0 << qint64(6) << 258.333 << 172.0 << false;
        QTest::newRow("class of 25") << qint64(25) << 1200.0 << 700.0 << qint64(5) << 232.0 << 132.0 << false;
        QTest::newRow("one card hits both caps") << qint64(1) << 800.0 << 600.0 << qint64(1) << 520.0 << 220.0 << false;
        QTest::newRow("too many scroll") << qint64(100) << 1000.0 << 500.0 << qint64(4) << 242.5 << 72.0 << true;
        QTest::newRow("too low scrolls") << qint64(5) << 300.0 << 100.0 << qint64(1) << 300.0 << 72.0 << true;
        QTest::newRow("no cards") << qint64(0) << 500.0 << 500.0 << qint64(1) << 500.0 << 72.0 << false;
        QTest::newRow("negative width") << qint64(3) << -5.0 << 500.0 << qint64(1) << 0.0 << 72.0 << false;
    }
    void fit() {
        QFETCH(qint64, n);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(qint64, columns);
        QFETCH(double, cellWidth);
        QFETCH(double, cellHeight);
        QFETCH(bool, scrolls);
        const GridFit fit = fillGrid(n, width, height);
        QCOMPARE(fit.columns, columns);
        QVERIFY2(qAbs(fit.cellWidth - cellWidth) < 0.01, qPrintable(QString::number(fit.cellWidth)));
        QVERIFY2(qAbs(fit.cellHeight - cellHeight) < 0.01, qPrintable(QString::number(fit.cellHeight)));
        QCOMPARE(fit.scrolls, scrolls);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestGridFit)
#include "tst_grid_fit.moc"
