// The whole program's board through a school day on a fake clock: its bells, its cards and the screens it
// opens by itself.
#include "core/theme/fonts.h"
#include "support/ui_board_day.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

using test::BoardDay;

namespace {

const QDate kTuesday = BoardDay::kTuesday;

} // namespace

class TestBoardDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // From before school to after it: the fetched meal and subjects reach the cards, every bell rings
    // once with its period, and the board's own screens come and go with the bells. Every second of the
    // day is ticked, so the day starts shortly before school and ends with the board's last screen.
    void aSchoolDay() {
        BoardDay day(QDateTime(kTuesday, QTime(8, 45)));
        QCOMPARE(day.board().view().today, u"20250304"_s);
        QVERIFY(day.board().data().mealsOn(u"20250304"_s).value(0).dishes.size() > 1);

        day.runTo(QTime(9, 0, 1));
        QVERIFY(std::holds_alternative<ClassStatus>(day.board().view().status));
        QCOMPARE(std::get<ClassStatus>(day.board().view().status).subject, std::optional(u"국어"_s));
        day.runTo(QTime(12, 40));
        const auto* lunch = std::get_if<BreakStatus>(&day.board().view().status);
        QVERIFY(lunch);
        QCOMPARE(lunch->kind, u"lunch"_s);
        day.runTo(QTime(15, 0, 5));
        QVERIFY(std::holds_alternative<AfterStatus>(day.board().view().status));

        QStringList classBells;
        for (const QString& sound : std::as_const(day.sounds)) {
            if (sound.contains(u" klass "_s))
                classBells << sound.left(5);
        }
        QCOMPARE(classBells, (QStringList{u"09:00"_s, u"09:50"_s, u"10:40"_s, u"11:30"_s, u"13:00"_s, u"13:50"_s}));
        QVERIFY(day.sounds.filter(u" lunch "_s).size() == 1);
        // Idle before school, the meal at lunch, the focus screen back for class, the notice after school,
        // and the idle focus screen again once the room has been quiet for ten minutes.
        QCOMPARE(day.overlays, (QStringList{u"08:55:00 focus"_s, u"12:10:01 mealBig"_s, u"13:00:01 focus"_s,
                                            u"14:30:01 noticeBig"_s, u"15:00:01 focus"_s}));
    }

    // The board's after-school notice is not taken away by the next bell while the teacher writes on it;
    // the bell puts it away once the writing is done.
    void writingOnTheChalkboardHoldsTheNextBell() {
        BoardDay day(QDateTime(kTuesday, QTime(14, 29)));
        day.runTo(QTime(14, 30, 3));
        QCOMPARE(day.board().view().overlay, Overlay::noticeBig);
        day.click(u"notice-spotlight-edit"_s);
        day.clock.set(QDateTime(kTuesday, QTime(15, 0)));
        day.timers.advance(2000);
        QCOMPARE(day.board().view().overlay, Overlay::noticeBig);
        day.click(u"notice-spotlight-done"_s);
        QCOMPARE(day.store.config().notices.value(u"20250304"_s), u"우유 급식 확인"_s);
        day.timers.advance(1000);
        QCOMPARE(day.board().view().overlay, Overlay::none);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBoardDay)
#include "tst_board_day.moc"
