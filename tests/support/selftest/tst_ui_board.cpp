#include "features/homework/month_events_card.h"
#include "support/ui_board.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestUiBoard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The helper's board is read as the teacher sees it: at either screen size the week card has made the rows
    // its view shows as soon as the board is there, with nothing laying it out again first.
    void theWeekCardIsLaidOutWhenTheBoardIsRead_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small screen") << QSize(1024, 640);
        QTest::newRow("large screen") << QSize(1920, 1080);
    }
    void theWeekCardIsLaidOutWhenTheBoardIsRead() {
        QFETCH(QSize, size);
        const test::BoardOnDisk disk(
            QDateTime(QDate(2025, 3, 4), QTime(10, 15)), [](AppConfig c) { return test::withReadingLogs(c, 11); },
            size);
        const auto* card = disk.find<MonthEventsCard>(u"events-card"_s);
        QVERIFY(card);
        QCOMPARE(disk.window()->size(), size);
        QVERIFY(card->rows().size() > 1);
        const QString shortfall = test::weekCardShortfall(*card);
        QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestUiBoard)
#include "tst_ui_board.moc"
