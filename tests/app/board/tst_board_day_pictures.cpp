// Pictures of the whole program's board at moments of a school day and of a holiday, for a person to look at.
#include "core/theme/fonts.h"
#include "support/ui_board_day.h"
#include "support/ui_screenshot.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

using test::BoardDay;

namespace {

const QDate kTuesday = BoardDay::kTuesday;
const QDate kHoliday = BoardDay::kHoliday;

} // namespace

class TestBoardDayPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The board itself at four moments of a school day and of a holiday. The clock jumps to each moment
    // (as after a sleeping computer wakes) and the screen the board opened by itself is closed first.
    void pictures() {
        for (const QString& palette : {u"mint"_s, u"cocoa"_s}) {
            for (const QDate date : {kTuesday, kHoliday}) {
                BoardDay day(QDateTime(date, QTime(8, 0)), palette);
                day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
                    return c.copyWith({
                        .homework = QList<Homework>{{.id = u"a"_s,
                                                     .text = u"수학 익힘 12쪽"_s,
                                                     .due = u"20250304"_s,
                                                     .completedBy = {u"김가람"_s}},
                                                    {.id = u"b"_s, .text = u"독서록"_s, .due = u"20250306"_s},
                                                    {.id = u"c"_s, .text = u"가정 통신문 회신"_s}},
                        .classEvents =
                            QList<ClassEvent>{
                                {.id = u"e"_s, .date = u"20250305"_s, .text = u"과학실 실험"_s, .time = u"10:40"_s}},
                    });
                });
                for (const QTime t : {QTime(8, 0), QTime(10, 15), QTime(12, 40), QTime(16, 0)}) {
                    day.clock.set(QDateTime(date, t));
                    day.timers.advance(1000);
                    day.board().closeOverlay();
                    day.settle();
                    const QString name = u"day-%1-%2-%3"_s.arg(palette, date == kTuesday ? u"school"_s : u"holiday"_s,
                                                               t.toString(u"HHmm"_s));
                    QVERIFY(!test::saveScreenshot(*day.window, {1920, 1080}, name).isEmpty());
                    if (t == QTime(10, 15))
                        QVERIFY(!test::saveScreenshot(*day.window, {1024, 640}, name + u"-1024"_s).isEmpty());
                    if (date == kTuesday && (t == QTime(10, 15) || t == QTime(16, 0))) {
                        QVERIFY(day.openFocus());
                        QVERIFY(!test::saveScreenshot(*day.window, {1920, 1080}, name + u"-focus"_s).isEmpty());
                        QVERIFY(!test::saveScreenshot(*day.window, {1024, 640}, name + u"-focus-1024"_s).isEmpty());
                        day.board().closeOverlay();
                        day.settle();
                    }
                }
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBoardDayPictures)
#include "tst_board_day_pictures.moc"
