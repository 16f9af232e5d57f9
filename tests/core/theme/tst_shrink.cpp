#include "core/theme/shrink.h"

#include <QTest>

namespace veltro {

class TestShrink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shrinkFactor_data() {
        QTest::addColumn<qreal>("natural");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("factor");
        QTest::newRow("fits") << 80.0 << 100.0 << 1.0;
        QTest::newRow("never enlarges") << 10.0 << 1000.0 << 1.0;
        QTest::newRow("too wide") << 200.0 << 100.0 << 0.5;
        QTest::newRow("no room") << 200.0 << -5.0 << 0.0;
        QTest::newRow("nothing to fit") << 0.0 << 0.0 << 1.0;
    }
    void shrinkFactor() {
        QFETCH(qreal, natural);
        QFETCH(qreal, available);
        QFETCH(qreal, factor);
        QCOMPARE(veltro::shrinkFactor(natural, available), factor);
    }

    // Content of which a fixed part does not shrink (padding): the first guess is corrected in a few
    // rounds until it fits, never below the least factor, and placing stops once nothing would change.
    void fitThemeFactor_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<qreal>("least");
        QTest::addColumn<bool>("fits");
        QTest::newRow("room enough") << 500 << 0.5 << true;
        QTest::newRow("shrinks to fit") << 300 << 0.5 << true;
        QTest::newRow("stops at the least") << 100 << 0.5 << false;
    }
    void fitThemeFactor() {
        QFETCH(int, available);
        QFETCH(qreal, least);
        QFETCH(bool, fits);
        qreal placed = 1.0;
        int places = 0;
        const auto measure = [&] { return int(40 + 360 * placed); }; // 40 px of padding that never shrink
        const auto place = [&](qreal f) {
            placed = f;
            ++places;
        };
        const qreal factor = veltro::fitThemeFactor(1.0, available, least, measure, place);
        QCOMPARE(factor, placed);
        QVERIFY(factor >= least && factor <= 1.0);
        QCOMPARE(measure() <= available, fits);
        QVERIFY(places <= 4);
        if (available >= 400)
            QCOMPARE(places, 0);
        // Fitting again what already fits, its measure rounded to whole pixels, leaves it where it is.
        const int before = places;
        QCOMPARE(veltro::fitThemeFactor(factor, available, least, measure, place), factor);
        QCOMPARE(places, before);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestShrink)
#include "tst_shrink.moc"
