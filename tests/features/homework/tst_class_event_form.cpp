/*
 * Tests the class event form and the date picker it opens, and checks what they hand back. Each
 * test builds a Screen: a themed root widget holding one form and a message bar that runs on fake
 * timers. The form edits a shared draft in place. It calls onSubmit with that draft or calls
 * onCancel, and the Screen records both. The picker tests open dialogs through the form or through
 * openDatePicker, drive their widgets, then press a named button through confirm.
 */
#include "features/homework/class_event_form.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/common/bottom_message.h"
#include "features/common/date_picker.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QCalendarWidget>
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A screen with its message bar and one form on it, and what the form handed back.
struct Screen {
    // Declared first, so it is destroyed last, after root and every widget under it, including the
    // message bar that is handed these timers.
    test::FakeTimers timers;
    QWidget root;
    BottomMessage* message = nullptr;
    // Shared with the form, so edits made through the form land in this object and the tests read
    // the result here.
    std::shared_ptr<ClassEventDraft> draft;
    ClassEventForm* form = nullptr;
    // Each onSubmit call appends a copy of the draft as it stood at that moment.
    QList<ClassEventDraft> submitted;
    int cancels = 0;

    // The start draft lists date, title and time in that order; by default it has a day and an
    // empty title and time.
    explicit Screen(ClassEventDraft start = {u"20260514"_s, {}, {}}) {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        draft = std::make_shared<ClassEventDraft>(std::move(start));
        // The third argument differs from the start draft's day, so each date check shows which of
        // the two the form used.
        form = new ClassEventForm(
            draft, u"넣기"_s, u"20260512"_s,
            {.onSubmit = [this](ClassEventDraft& d) { submitted.append(d); }, .onCancel = [this] { ++cancels; }},
            &root);
        auto* layout = new QVBoxLayout(&root);
        layout->addWidget(form);
        layout->addStretch();
        // Built after the layout is filled, as a child of root rather than a layout item.
        message = new BottomMessage(&root, timers);
        (void)test::renderWidget(root, {1200, 300});
    }
    // Returns empty whenever the bar is hidden, so a test that expects no message compares against
    // an empty string.
    QString said() const { return message->isVisible() ? message->text() : QString(); }
};

// Finds the button by object name, so the dialogs under test must name their buttons this way.
void confirm(QDialog* dialog, const QString& button) {
    QVERIFY(dialog);
    auto* push = dialog->findChild<QAbstractButton*>(button);
    QVERIFY(push);
    push->click();
}

} // namespace

class TestClassEventForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fonts are registered once for the whole run, before any Screen applies its theme font.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The date picker opens around the stored day's year; a stored day the calendar cannot read opens
    // around the board's year, not the wall clock's.
    void datePickerRange_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // The range runs from the stored day's year minus one to that year plus two, each on
        // January 1. For 20260514 this gives 2025-01-01 to 2028-01-01.
        QTest::newRow("a day") << u"20260514"_s << QDate(2025, 1, 1) << QDate(2028, 1, 1);
        // The stored text cannot be read as a day, so the same rule uses the second argument's
        // year, 2030, which gives 2029-01-01 to 2032-01-01.
        QTest::newRow("unreadable") << u"2026-5-14"_s << QDate(2029, 1, 1) << QDate(2032, 1, 1);
    }
    void datePickerRange() {
        QFETCH(QString, stored);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto [from, to] = ClassEventForm::dateRangeFor(stored, u"20300301"_s);
        QCOMPARE(from, first);
        QCOMPARE(to, last);
    }

    void submitTrimsOrRefusesTheTitle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("handedBack"); // empty: refused
        QTest::newRow("spaces around, Enter") << u"  현장 체험 학습  "_s << true << u"현장 체험 학습"_s;
        QTest::newRow("plain, button") << u"학부모 상담"_s << false << u"학부모 상담"_s;
        // A title of spaces only trims to nothing, so it is refused just as an empty title is.
        QTest::newRow("spaces only, Enter") << u"   "_s << true << QString();
        QTest::newRow("nothing, button") << QString() << false << QString();
    }
    void submitTrimsOrRefusesTheTitle() {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, handedBack);
        Screen screen;
        // The title field must hold focus as soon as the form appears, so typing works without a
        // click first.
        QCOMPARE(screen.root.focusWidget(), screen.form->titleField());
        test::typeText(screen.form->titleField(), typed);
        if (byEnter)
            QTest::keyClick(screen.form->titleField(), Qt::Key_Return);
        else
            screen.form->findChild<QAbstractButton*>(u"class-event-submit"_s)->click();
        if (handedBack.isEmpty()) {
            QVERIFY(screen.submitted.isEmpty());
            QCOMPARE(screen.said(), u"일정 제목을 입력해 주세요."_s);
            // After a refusal the form stays open, so the user can correct the title.
            QVERIFY(screen.form->isVisible());
        } else {
            QCOMPARE(screen.submitted.size(), 1);
            QCOMPARE(screen.submitted[0].text, handedBack);
            // The handed-back value also sits in the shared draft, which shows the form writes the
            // trimmed title into it.
            QCOMPARE(screen.draft->text, handedBack); // the card's own draft, not a copy
            QCOMPARE(screen.said(), QString());
        }
    }

    void cancelHandsNothingBack() {
        Screen screen;
        test::typeText(screen.form->titleField(), u"체육복"_s);
        screen.form->findChild<QAbstractButton*>(u"class-event-cancel"_s)->click();
        QCOMPARE(screen.cancels, 1);
        QVERIFY(screen.submitted.isEmpty());
    }

    void datePickerRangeAndChoice() {
        Screen screen;
        // The label shows the month and day without leading zeros, followed by the weekday.
        QCOMPARE(screen.form->dateText(), u"📅 5/14(목)"_s);
        QDialog* picker = screen.form->pickDate();
        auto* calendar = picker->findChild<QCalendarWidget*>();
        QCOMPARE(calendar->minimumDate(), QDate(2025, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2028, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2026, 5, 14));
        QCOMPARE(picker->windowTitle(), u"일정 날짜 고르기"_s);
        QCOMPARE(picker->findChild<QAbstractButton*>(u"date-picker-cancel"_s)->text(), u"그만두기"_s);
        QCOMPARE(picker->findChild<QAbstractButton*>(u"date-picker-confirm"_s)->text(), u"고르기"_s);

        // Dismissing the picker leaves the stored day untouched.
        confirm(picker, u"date-picker-cancel"_s);
        QCOMPARE(screen.draft->date, u"20260514"_s);

        picker = screen.form->pickDate();
        // 2027-12-31 is inside the range, which ends at 2028-01-01, so the calendar accepts it.
        picker->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2027, 12, 31));
        confirm(picker, u"date-picker-confirm"_s);
        // The chosen day is stored back in the draft's yyyyMMdd form.
        QCOMPARE(screen.draft->date, u"20271231"_s);
        QCOMPARE(screen.form->dateText(), u"📅 12/31(금)"_s);
    }

    void datePickerOpensClampedIntoItsRange_data() {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("inside") << QDate(2025, 6, 1) << QDate(2025, 6, 1);
        // A start day outside the range is clamped to the nearer end, and a null day is clamped to
        // the first day.
        QTest::newRow("before the first day") << QDate(2019, 3, 2) << QDate(2024, 1, 1);
        QTest::newRow("after the last day") << QDate(2031, 3, 2) << QDate(2027, 1, 1);
        QTest::newRow("no day at all") << QDate() << QDate(2024, 1, 1);
    }
    void datePickerOpensClampedIntoItsRange() {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        QWidget parent;
        BoardTheme::place(&parent, BoardTheme{});
        // The parent is shown before the picker opens from it.
        parent.show();
        QDate chosen;
        QDialog* picker = openDatePicker(&parent, {initial, QDate(2024, 1, 1), QDate(2027, 1, 1), u"마감일 고르기"_s},
                                         [&](const QDate& day) { chosen = day; });
        QCOMPARE(picker->findChild<QCalendarWidget*>()->selectedDate(), shown);
        confirm(picker, u"date-picker-confirm"_s);
        QCOMPARE(chosen, shown);
    }

    void timePickerStartsAt_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QTime>("start");
        QTest::newRow("a stored time") << u"08:05"_s << QTime(8, 5);
        QTest::newRow("one-digit hour") << u"7:30"_s << QTime(7, 30);
        // An empty time, text that is not numbers, more than two parts, or an hour above 23 all
        // fall back to 09:00.
        QTest::newRow("none") << QString() << QTime(9, 0);
        QTest::newRow("not numbers") << u"아침:조회"_s << QTime(9, 0);
        QTest::newRow("three parts") << u"10:20:30"_s << QTime(9, 0);
        QTest::newRow("no such hour") << u"25:00"_s << QTime(9, 0);
    }
    void timePickerStartsAt() {
        QFETCH(QString, stored);
        QFETCH(QTime, start);
        Screen screen({u"20260514"_s, {}, stored});
        QDialog* picker = screen.form->pickTime();
        QCOMPARE(picker->findChild<QTimeEdit*>()->time(), start);
        QCOMPARE(picker->windowTitle(), u"일정 시각 고르기"_s);
        confirm(picker, u"time-picker-cancel"_s);
        // Cancelling keeps even an unreadable stored time exactly as it was.
        QCOMPARE(screen.draft->time, stored); // dismissed: nothing changes
    }

    void pickingAndClearingTheTime() {
        Screen screen;
        auto* clear = screen.form->findChild<QAbstractButton*>(u"class-event-clear-time"_s);
        QCOMPARE(screen.form->timeText(), u"🕘 시각 선택"_s);
        // The clear button only shows while a time is set.
        QVERIFY(!clear->isVisible());

        QDialog* picker = screen.form->pickTime();
        picker->findChild<QTimeEdit*>()->setTime(QTime(8, 5));
        confirm(picker, u"time-picker-confirm"_s);
        // The picked time is stored with two-digit hours and minutes.
        QCOMPARE(screen.draft->time, u"08:05"_s);
        QCOMPARE(screen.form->timeText(), u"🕘 08:05"_s);
        QVERIFY(clear->isVisible());
        QCOMPARE(clear->toolTip(), u"시각 지우기"_s);

        clear->click();
        QCOMPARE(screen.form->timeText(), u"🕘 시각 선택"_s);
        QVERIFY(!clear->isVisible());
        test::typeText(screen.form->titleField(), u"조회"_s);
        QTest::keyClick(screen.form->titleField(), Qt::Key_Return);
        // value(0) yields an empty draft if nothing was submitted, so an empty list also meets
        // this check.
        QCOMPARE(screen.submitted.value(0).time, QString());
    }

    void draftOfAStoredEvent() {
        // of keeps the day, title and time, and drops the id and the trailing number.
        QCOMPARE(ClassEventDraft::of({u"e1"_s, u"20250312"_s, u"소풍"_s, u"10:30"_s, 5}),
                 (ClassEventDraft{u"20250312"_s, u"소풍"_s, u"10:30"_s}));
        // A missing time becomes an empty string in the draft.
        QCOMPARE(ClassEventDraft::of({u"e1"_s, u"20250312"_s, u"소풍"_s, std::nullopt, 5}).time, QString());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestClassEventForm)
#include "tst_class_event_form.moc"
