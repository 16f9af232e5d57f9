/*
 * Tests DaySlotEditing, which turns editPeriod on a period into a slot dialog and turns the
 * dialog's answer into calls on the day's hooks. Stage installs a dialog opener that only records
 * the setup and keeps the completion callback, so each test answers the dialog by hand. Every hook
 * call is recorded in calls as text. Tests call show or setDay first, then editPeriod, then the
 * answer. A swap answer arms swapFrom until tapPeriod names the other period. The last test uses
 * the real showSlotDialog and presses its controls.
 */
#include "features/common/slot_editing.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The day Stage shows first; expected lock lines start with it.
const QString tuesday = u"20250304"_s;

// Periods 1 to 3 with subjects; period 5, used by the swap test, has none.
PeriodSubjects day() {
    PeriodSubjects s;
    s.insert(1, u"국어"_s);
    s.insert(2, u"수학"_s);
    s.insert(3, u"체육"_s);
    return s;
}

// Writes locked days as "day:period=subject,..." joined by spaces, so hook calls can be compared
// as strings.
QString describe(const LockedDays& locked) {
    QStringList out;
    for (const auto& [ymd, subjects] : locked) {
        QStringList cells;
        for (const auto& [p, s] : subjects) {
            cells << QString::number(p) + u'=' + s;
        }
        out << ymd + u':' + cells.join(u',');
    }
    return out.join(u' ');
}

// Slot editing on a shown host, with the dialog answered by the test.
struct Stage {
    QWidget host;
    DaySlotEditing editing{&host};
    QStringList calls;
    SlotDialog::Setup lastSetup;
    // The done callback of the last opened dialog; calling it answers that dialog.
    std::function<void(std::optional<SlotChoice>)> answer;

    Stage() {
        BoardTheme::place(&host, BoardTheme{});
        host.show();
        editing.setDialogOpener(
            [this](QWidget*, const SlotDialog::Setup& setup, std::function<void(std::optional<SlotChoice>)> done) {
                lastSetup = setup;
                answer = std::move(done);
            });
        show(tuesday, false);
    }
    // Each call hands DaySlotEditing a new day with fresh hooks. onSwap records lesson swaps, and
    // the lock and unlock callbacks record what they are given.
    void show(const QString& ymd, bool locked) {
        LessonHooks lessons;
        lessons.onSwap = [this](const LessonSlot& a, const LessonSlot& b) {
            calls << u"lessons "_s + QString::number(a.period) + u'>' + QString::number(b.period);
        };
        editing.setDay({ymd, day(), locked, lessons,
                        [this](const LockedDays& days) { calls << u"lock "_s + describe(days); },
                        [this](const QString& d) { calls << u"unlock "_s + d; }});
    }
};

} // namespace

class TestSlotEditing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void writingASubject_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Retyping the current subject, even with spaces around it, writes nothing.
        QTest::newRow("same subject") << u"수학"_s << QString();
        QTest::newRow("same with spaces") << u"  수학 "_s << QString();
        // A changed subject is trimmed and the whole day is locked with period 2 replaced. An
        // emptied field keeps period 2 with an empty subject.
        QTest::newRow("new subject") << u" 과학 "_s << u"lock 20250304:1=국어,2=과학,3=체육"_s;
        QTest::newRow("emptied") << QString() << u"lock 20250304:1=국어,2=,3=체육"_s;
    }
    void writingASubject() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Stage stage;
        stage.editing.editPeriod(2);
        QCOMPARE(stage.lastSetup.title, u"2교시"_s);
        QCOMPARE(stage.lastSetup.current, u"수학"_s);
        // An unlocked day offers swap and lesson but not unlock.
        QVERIFY(stage.lastSetup.canSwap && stage.lastSetup.canLesson && !stage.lastSetup.canUnlock);
        stage.answer(SlotSubject{typed});
        QCOMPARE(stage.calls.join(u'|'), expected);
    }

    // The answer goes to the day the dialog was opened for, even when the board moved on meanwhile.
    void answerKeepsItsDay() {
        Stage stage;
        stage.editing.editPeriod(1);
        // The board moves to another day before the answer arrives.
        stage.show(u"20250305"_s, false);
        stage.answer(SlotSubject{u"음악"_s});
        QCOMPARE(stage.calls, QStringList{u"lock 20250304:1=음악,2=수학,3=체육"_s});
    }

    void swapping() {
        Stage stage;
        stage.editing.editPeriod(2);
        stage.answer(SlotSwap{});
        QCOMPARE(stage.editing.swapFrom(), std::optional<qint64>(2));
        stage.editing.tapPeriod(5);
        QCOMPARE(stage.editing.swapFrom(), std::nullopt);
        // Swapping into the empty period 5 moves the subject and leaves 2 empty, all in one lock
        // of the opened day. The lesson hook then sees the move from 2 to 5.
        QCOMPARE(stage.calls, (QStringList{u"lock 20250304:1=국어,2=,3=체육,5=수학"_s, u"lessons 2>5"_s}));

        // Tapping the waiting period again, or another day being shown, drops the swap.
        stage.calls.clear();
        stage.editing.editPeriod(1);
        stage.answer(SlotSwap{});
        // The first swap is dropped by tapping its own period; the second is dropped by showing
        // another day, after which a tap does nothing.
        stage.editing.tapPeriod(1);
        stage.editing.editPeriod(1);
        stage.answer(SlotSwap{});
        stage.show(u"20250305"_s, false);
        QCOMPARE(stage.editing.swapFrom(), std::nullopt);
        stage.editing.tapPeriod(3);
        QVERIFY(stage.calls.isEmpty());
    }

    void longPressWhileSwappingStartsOver() {
        Stage stage;
        stage.editing.editPeriod(2);
        stage.answer(SlotSwap{});
        // A new editPeriod while a swap waits drops the swap and opens a fresh dialog for the new
        // period.
        stage.editing.editPeriod(3);
        QCOMPARE(stage.editing.swapFrom(), std::nullopt);
        QCOMPARE(stage.lastSetup.title, u"3교시"_s);
    }

    void unlockOnlyForAFixedDay() {
        Stage stage;
        // Showing the day as locked is what makes unlock available.
        stage.show(tuesday, true);
        stage.editing.editPeriod(1);
        QVERIFY(stage.lastSetup.canUnlock);
        stage.answer(SlotUnlock{});
        QCOMPARE(stage.calls, QStringList{u"unlock 20250304"_s});
    }

    void answerAfterTheHostIsGoneChangesNothing() {
        Stage stage;
        stage.editing.editPeriod(1);
        // Once the host is hidden, the late answer leads to no hook call.
        stage.host.hide();
        stage.answer(SlotSubject{u"미술"_s});
        QVERIFY(stage.calls.isEmpty());
    }

    // The real dialog: Enter writes the field, a chip writes its subject, the swap button asks for a swap.
    void dialogAnswers() {
        QWidget host;
        BoardTheme::place(&host, BoardTheme{});
        host.show();
        std::optional<SlotChoice> got;
        // The setup holds the chip subjects, the current subject and the title, then four flags;
        // with these flags the dialog builds no unlock button.
        const SlotDialog::Setup setup{{u"국어"_s, u"수학"_s}, u"수학"_s, u"2교시"_s, true, false, true, false};
        showSlotDialog(&host, setup, [&got](std::optional<SlotChoice> c) { got = c; });
        auto* dialog = host.findChild<SlotDialog*>();
        QVERIFY(!dialog->findChild<QPushButton*>(u"timetable-slot-unlock"_s));
        auto* field = dialog->findChild<QLineEdit*>(u"timetable-subject-field"_s);
        field->setText(u"과학"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(got, std::optional<SlotChoice>(SlotSubject{u"과학"_s}));
        // Flushing deferred deletes removes the finished dialog, so the next findChild reaches the
        // new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        showSlotDialog(&host, setup, [&got](std::optional<SlotChoice> c) { got = c; });
        host.findChild<SlotDialog*>()->findChild<QPushButton*>(u"timetable-slot-swap"_s)->click();
        QCOMPARE(got, std::optional<SlotChoice>(SlotSwap{}));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestSlotEditing)
#include "tst_slot_editing.moc"
