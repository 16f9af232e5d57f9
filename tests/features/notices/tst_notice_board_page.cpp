/*
 * Checks NoticeBoardPage: which day it opens on, its title, the today and ahead buttons, the list
 * of written days, and the text in its day editor. It also checks that typed text is saved to its
 * own day before another day opens, the repeats mode, the size buttons, and the calendar's marks
 * and grid. Stage fixes today to 20250304 and turns every page callback into a string in calls. It
 * re-renders after each click, so tests can check both visibility and the recorded calls.
 */
#include "features/notices/notice_board_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/notices/notice_calendar.h"
#include "features/notices/notice_day_editor.h"
#include "features/notices/notice_repeats_panel.h"
#include "features/notices/notice_text_edit.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A fixed today keeps titles, marks and button visibility independent of the real clock.
const QString today = u"20250304"_s; // a Tuesday

struct Stage {
    QWidget root;
    QStringList calls;
    NoticeBoardPage* page;

    // Inputs arrive by value so todayYmd can be overwritten with the fixed day before the page
    // sees them.
    explicit Stage(NoticeBoardPage::Inputs inputs) {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        inputs.todayYmd = today;
        // The callbacks in order are: save a day's notice, change font size, add a repeat, update
        // a repeat, remove a repeat, and close. Each appends one readable line.
        page = new NoticeBoardPage(
            {[this](const QString& day, const QString& text) { calls << u"notice "_s + day + u' ' + text; },
             [this](int size) { calls << u"size "_s + QString::number(size); },
             [this](const NoticeRepeat&) { calls << u"add"_s; },
             [this](const QString& id, const NoticeRepeat&) { calls << u"update "_s + id; },
             [this](const QString& id) { calls << u"remove "_s + id; }, [this] { calls << u"close"_s; }},
            inputs);
        layout->addWidget(page);
        show();
    }
    void show(QSize size = {1600, 900}) {
        // Widgets rebuilt by the last action are deleted first, so findChild cannot return a stale
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)test::renderWidget(root, size);
        // Without an active window, setFocus on a field has no effect.
        QApplication::setActiveWindow(&root); // so fields can take the keyboard focus
    }
    bool visible(const QString& key) {
        auto* w = root.findChild<QWidget*>(key);
        return w != nullptr && w->isVisible();
    }
    void click(const QString& key) {
        QWidget* target = nullptr;
        // When several widgets share the key, the last visible one wins. If none is visible,
        // target stays null and QVERIFY2 ends this helper with the key as the message.
        for (QWidget* w : root.findChildren<QWidget*>(key)) {
            target = w->isVisible() ? w : target;
        }
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        show();
    }
};

// 20250305 holds only spaces, to show that blank text counts as not written. The repeat r1 falls
// on weekday 1, which the calendar test shows lands on the Mondays 20250303 and 20250310.
NoticeBoardPage::Inputs someNotices() {
    NoticeBoardPage::Inputs inputs;
    inputs.notices.insert(u"20250303"_s, u"월요일 알림"_s);
    inputs.notices.insert(u"20250310"_s, u"다음 주 알림"_s);
    inputs.notices.insert(u"20250305"_s, u"   "_s);
    inputs.notices.insert(today, u"# 오늘\n체육복"_s);
    inputs.noticeRepeats = {{u"r1"_s, u"실내화"_s, {1}}};
    return inputs;
}

} // namespace

class TestNoticeBoardPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void opensAtToday() {
        Stage stage(someNotices());
        QCOMPARE(stage.page->viewYmd(), today);
        QCOMPARE(stage.page->title(), u"3월 4일 알림장"_s);
        // Viewing today hides both the back-to-today button and the note about writing ahead.
        QVERIFY(!stage.visible(u"notice-page-today"_s));
        QVERIFY(!stage.visible(u"notice-page-ahead"_s));
        // Newest day first, with the spaces-only 20250305 left out.
        QCOMPARE(stage.page->writtenDays(), (QStringList{u"20250310"_s, today, u"20250303"_s}));
        QCOMPARE(stage.page->editor()->field()->text(), u"# 오늘\n체육복"_s);
        QVERIFY(!test::saveScreenshot(stage.root, QSize(1920, 1080), u"notice_page_1920"_s).isEmpty());
        QVERIFY(!test::saveScreenshot(stage.root, QSize(1024, 640), u"notice_page_1024"_s).isEmpty());
    }

    void opensAtALaterDay() {
        NoticeBoardPage::Inputs inputs = someNotices();
        // Opening on a day after today shows the ahead note, the today button and an ahead
        // placeholder.
        inputs.initialYmd = u"20250310"_s;
        Stage stage(inputs);
        QVERIFY(stage.visible(u"notice-page-ahead"_s));
        QVERIFY(stage.visible(u"notice-page-today"_s));
        QCOMPARE(stage.page->editor()->field()->placeholderText(), u"미리 적어 두면 그 날 저절로 걸려요."_s);
    }

    // What was typed for one day goes to that day when another day is picked.
    void typedTextFollowsItsDay() {
        Stage stage(someNotices());
        NoticeTextEdit* field = stage.page->editor()->field();
        field->setFocus();
        // Focus arrives through window activation, so QTRY waits for it.
        QTRY_VERIFY(field->hasFocus());
        field->moveCursor(QTextCursor::End);
        test::typeText(field, u" 챙기기"_s);
        stage.click(u"notice-day-20250303"_s);
        // Picking another day first stores the text of the day being left, 20250304, with the
        // typed words appended.
        QCOMPARE(stage.calls.first(), u"notice 20250304 # 오늘\n체육복 챙기기"_s);
        // Every recorded call must be that same save; no other callback may fire on the switch.
        for (const QString& call : std::as_const(stage.calls)) {
            QCOMPARE(call, u"notice 20250304 # 오늘\n체육복 챙기기"_s); // stored again on leaving: same text
        }
        QCOMPARE(stage.page->viewYmd(), u"20250303"_s);
        QCOMPARE(stage.page->editor()->field()->text(), u"월요일 알림"_s);
    }

    void repeatsMode() {
        Stage stage(someNotices());
        // Repeats mode hides the size control, offers today, and has the calendar show no selected
        // day.
        stage.click(u"notice-page-repeats"_s);
        QVERIFY(stage.page->isRepeatsMode());
        QCOMPARE(stage.page->title(), u"되풀이 알림"_s);
        QVERIFY(!stage.visible(u"notice-page-size"_s));
        QVERIFY(stage.visible(u"notice-page-today"_s));
        QVERIFY(stage.page->repeatsPanel());
        // An empty selectedYmd means no day is highlighted.
        QCOMPARE(stage.root.findChild<NoticeCalendar*>()->inputs().selectedYmd, QString());
        stage.click(u"notice-page-today"_s);
        QVERIFY(!stage.page->isRepeatsMode());
        // Leaving repeats mode through the today button returns to the fixed today.
        QCOMPARE(stage.page->viewYmd(), today);
    }

    void sizeButtons() {
        NoticeBoardPage::Inputs inputs = someNotices();
        inputs.fontSize = 90;
        Stage stage(inputs);
        stage.click(u"card-size-minus"_s);
        // From 90, one tap of minus asks for 85, and nothing else is called.
        QCOMPARE(stage.calls, QStringList{u"size 85"_s});
    }

    // Own text gives a full dot, a repeat alone a faint one, spaces nothing.
    void calendarMarks() {
        const NoticeBoardPage::Inputs inputs = someNotices();
        // Marks are computed for March 2025 from the same notices and repeats the page gets.
        const NoticeDayMarks marks = noticeDayMarks(u"202503"_s, inputs.notices, inputs.noticeRepeats);
        QVERIFY(marks.own.contains(today));
        // 20250305 holds only spaces, so it gets no own mark.
        QVERIFY(!marks.own.contains(u"20250305"_s));
        QVERIFY(marks.repeat.contains(u"20250303"_s) && marks.repeat.contains(u"20250310"_s));
        // Today is a Tuesday, so the Monday repeat gives it no repeat mark.
        QVERIFY(!marks.repeat.contains(today));
    }

    void calendarGrid() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* calendar = new NoticeCalendar({}, &root);
        calendar->setInputs({Qt::white, Qt::red, u"202406"_s, {}, today, {}}); // June 2024 begins on a Saturday
        (void)test::renderWidget(root, QSize(400, 400));
        // The height comes from heightForWidth so every week row fits the 350-wide calendar.
        calendar->resize(350, calendar->heightForWidth(350));
        const QRectF first = calendar->dayRect(u"20240601"_s);
        const QRectF last = calendar->dayRect(u"20240630"_s);
        // 1 June 2024 is a Saturday, so it sits to the right of Sunday the 30th in the first
        // column.
        QVERIFY(first.left() > last.left()); // Saturday column, then Sunday the 30th in the first column
        calendar->setInputs({Qt::white, Qt::red, u"202409"_s, {}, today, {}});
        // With the first column at 12.0, a month starting on Sunday puts day 1 at that left edge.
        QCOMPARE(calendar->dayRect(u"20240901"_s).left(), 12.0); // September 2024 begins on a Sunday
        calendar->setInputs({Qt::white, Qt::red, u"202402"_s, {}, today, {}});
        // 2024 is a leap year, so 29 February has a cell and the nonexistent 30th gets an empty
        // rectangle.
        QVERIFY(!calendar->dayRect(u"20240229"_s).isEmpty());
        QVERIFY(calendar->dayRect(u"20240230"_s).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNoticeBoardPage)
#include "tst_notice_board_page.moc"
