/*
 * Drives NoticeSpotlight through a Stage host that logs every callback as a string, so each test
 * compares the exact order of board, close, save and editing/done calls. The inputs fix the clock
 * at 10:15:30 on one day, and a non-empty own text is also filed as that day's notice. Tests reach
 * widgets by object name and then flush deferred deletes, because the spotlight replaces its
 * buttons and rows. In the expected logs a save comes before done and before any board or close
 * call. The last test writes screenshots at two board sizes.
 */
#include "features/notices/notice_spotlight.h"

#include "core/logic/notices/notice_planning.h"
#include "core/theme/fonts.h"
#include "features/notices/notice_calendar.h"
#include "features/notices/notice_text_edit.h"
#include "features/scale/fit_to_card.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Every test treats this as the current day; the later and earlier days it picks are measured
// against it.
const QString today = u"20250304"_s;

// Joins an eight-digit day and an HH:mm:ss time into one QDateTime; a string that does not match
// the format gives an invalid QDateTime.
QDateTime at(const QString& day, const QString& time) {
    return QDateTime::fromString(day + u' ' + time, u"yyyyMMdd HH:mm:ss"_s);
}

// A history entry on the fixed day. An empty text stands for an erased version, as
// erasedVersionFromTheHistory uses it; the middle field is always 0 here.
NoticeStamp stamp(const QString& time, const QString& text) {
    return {at(today, time), 0, text};
}

// The spotlight on a themed page, with every callback written down.
struct Stage {
    // Owns the whole tree: the spotlight is reparented to root by the layout, so it is destroyed
    // with root.
    QWidget root;
    // Each callback appends one entry, so a test can compare the whole sequence at once.
    QStringList calls;
    NoticeSpotlight* spotlight = nullptr;

    explicit Stage(const NoticeSpotlight::Inputs& inputs) {
        // The theme is placed on root before the layout and the spotlight are created under it.
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 0.8});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        // The save entry is the day, a space, then the text, so saving an empty text logs as the
        // day followed by a trailing space.
        spotlight = new NoticeSpotlight(
            {[this](const QString& day) { calls << u"board "_s + day; }, [this] { calls << u"close"_s; },
             [this](const QString& day, const QString& text) { calls << u"save "_s + day + u' ' + text; },
             [this](bool editing) { calls << (editing ? u"editing"_s : u"done"_s); }},
            inputs);
        layout->addWidget(spotlight);
    }
    // Renders at full-HD size by default; the image is discarded, and only the layout and polish
    // that rendering causes matter.
    void show(QSize size = {1600, 900}) { (void)test::renderWidget(root, size); }
    // With an empty key, findChild matches the first child of type T whatever its name.
    template <typename T = QWidget> T* find(const QString& key = {}) { return root.findChild<T*>(key); }
    void click(const QString& key) {
        QWidget* target = find(key);
        // QVERIFY2 returns only from click, so a missing widget marks the test failed while the
        // calling test keeps running.
        QVERIFY2(target != nullptr, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }
    // Replaced buttons and rows leave with deleteLater; let them go before looking again.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Found again by object name on each call instead of being kept.
    NoticeTextEdit* editor() { return find<NoticeTextEdit>(u"notice-spotlight-editor"_s); }
};

// An empty own text means nothing is written for today, so no notice entry is filed. text and
// ownText start equal; repeatsNoteWhenRepeatsFallOnTheDay later changes text alone.
NoticeSpotlight::Inputs inputs(const QString& own = {}) {
    NoticeSpotlight::Inputs in;
    in.text = own;
    in.ownText = own;
    // Mid-morning on the same day that todayYmd names, so the clock and the day agree.
    in.now = at(today, u"10:15:30"_s);
    in.todayYmd = today;
    if (!own.isEmpty()) {
        in.notices.insert(today, own);
    }
    return in;
}

} // namespace

class TestNoticeSpotlight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void emptyTodayEditsFromAFirstItem() {
        Stage stage(inputs());
        stage.show();
        QCOMPARE(stage.spotlight->title(), u"오늘 알림장"_s);
        QVERIFY(stage.find(u"notice-spotlight-edit"_s));
        QVERIFY(!stage.find(u"notice-spotlight-today"_s));
        // With no history and no selected stamp, the foot note is empty.
        QCOMPARE(stage.spotlight->footNote(), QString());

        // Clicking the board of an empty day opens the editor on a first numbered item, with the
        // cursor after "1. " at position 3.
        stage.click(u"notice-spotlight-board"_s);
        QVERIFY(stage.spotlight->isEditing());
        QCOMPARE(stage.spotlight->title(), u"오늘 알림장 고치는 중"_s);
        QCOMPARE(stage.editor()->text(), u"1. "_s);
        QCOMPARE(stage.editor()->textCursor().position(), 3);
        // The date button cannot be used while the editor is open.
        QVERIFY(!stage.find<QAbstractButton>(u"notice-date-button"_s)->isEnabled());

        stage.click(u"notice-spotlight-done"_s);
        // The editor still held "1. ", yet the save carries an empty text: a lone list marker is
        // not saved.
        QCOMPARE(stage.calls, (QStringList{u"editing"_s, u"save 20250304 "_s, u"done"_s}));
        QVERIFY(!stage.spotlight->isEditing());
    }

    // Asked to edit a written notice, the board first finds its size, and the editor opens at that size.
    void startEditingWaitsForTheFit() {
        // A non-empty own text also files a notice for today.
        NoticeSpotlight::Inputs in = inputs(u"체육복 챙기기"_s);
        in.startEditing = true;
        Stage stage(in);
        stage.show();
        auto* fit = stage.find<FitToCard>();
        // The fit has already settled during show; QTRY_VERIFY keeps spinning the event loop until
        // editing has started after it.
        QVERIFY(fit->isSettled());
        QTRY_VERIFY(stage.spotlight->isEditing());
        // The editor takes the pixel size the fit chose for the board text.
        QCOMPARE(stage.editor()->font().pixelSize(), fit->fontSize());
        QCOMPARE(stage.editor()->text(), u"체육복 챙기기"_s);
    }

    void titlesOfOtherDays() {
        Stage stage(inputs());
        stage.show();
        stage.spotlight->pick(u"20250310"_s);
        // Flushes the buttons replaced by the pick before looking for the today button; click does
        // this step by itself.
        Stage::settle();
        QCOMPARE(stage.spotlight->title(), u"미리 적은 알림장"_s);
        QVERIFY(stage.find(u"notice-spotlight-today"_s));
        stage.spotlight->pick(u"20250228"_s);
        QCOMPARE(stage.spotlight->title(), u"지난 알림장"_s);
        stage.click(u"notice-spotlight-today"_s);
        // Going back to today also moves the calendar back to March 2025.
        QCOMPARE(stage.spotlight->viewYmd(), today);
        QCOMPARE(stage.spotlight->shownMonth(), u"202503"_s);
    }

    // An erased version reads as such, names itself in the footer and cannot be written over.
    void erasedVersionFromTheHistory() {
        NoticeSpotlight::Inputs in = inputs(u"새 알림"_s);
        // Three versions of today: written, erased (empty text), rewritten. Index 1 is the erased
        // one.
        in.noticeLog.insert(today, {stamp(u"08:05:00"_s, u"첫 알림"_s), stamp(u"09:00:00"_s, QString()),
                                    stamp(u"09:30:00"_s, u"새 알림"_s)});
        Stage stage(in);
        stage.show();
        stage.click(u"notice-date-button"_s);
        QVERIFY(stage.spotlight->isHistoryOpen());
        // Rendered again so the history rows are laid out before a stamp is clicked by name.
        stage.show();
        stage.click(u"notice-stamp-1"_s);
        QCOMPARE(stage.spotlight->stampIndex(), std::optional<int>(1));
        QVERIFY(stage.spotlight->footNote().endsWith(u"에 지움 — 그때 걸린 글"_s));
        // The fitted board text is hidden for an erased version, and clicking the board does not
        // start editing it.
        QVERIFY(!stage.find<FitToCard>()->isVisible());
        stage.click(u"notice-spotlight-board"_s);
        QVERIFY(!stage.spotlight->isEditing());

        // Clicking the selected stamp again clears the selection, and the footer goes back to the
        // summary of the whole log.
        stage.click(u"notice-stamp-1"_s);
        QCOMPARE(stage.spotlight->stampIndex(), std::nullopt);
        QCOMPARE(stage.spotlight->footNote(), stampSummary(in.noticeLog.value(today)));
    }

    void closingWhileEditingSavesFirst() {
        Stage stage(inputs(u"- 우유"_s));
        stage.show();
        stage.spotlight->startEditing();
        // Return after a dash item starts the next dash item.
        QTest::keyClick(stage.editor(), Qt::Key_Return);
        QCOMPARE(stage.editor()->text(), u"- 우유\n- "_s);
        test::typeText(stage.editor(), u"빵"_s);
        // Closing mid-edit logs save and done before close, and the save carries the text as
        // typed.
        stage.spotlight->closeSpotlight();
        QCOMPARE(stage.calls, (QStringList{u"editing"_s, u"save 20250304 - 우유\n- 빵"_s, u"done"_s, u"close"_s}));
    }

    void pageButtonSavesALaterDay() {
        Stage stage(inputs());
        stage.show();
        stage.spotlight->pick(u"20250310"_s);
        stage.spotlight->startEditing();
        QCOMPARE(stage.editor()->placeholderText(), u"미리 적어 두면 그 날 저절로 걸려요."_s);
        stage.editor()->setText(u"1. 소풍"_s);
        // The page button saves to the picked later day, ends editing, then asks for the board of
        // that day rather than today's.
        stage.click(u"notice-spotlight-page"_s);
        QCOMPARE(stage.calls, (QStringList{u"editing"_s, u"save 20250310 1. 소풍"_s, u"done"_s, u"board 20250310"_s}));
    }

    void removalSavesTheText() {
        Stage stage(inputs());
        stage.show();
        stage.spotlight->startEditing();
        stage.editor()->setText(u"1. 내일 시험"_s);
        stage.spotlight->finishBeforeRemoval();
        // mid(1) drops the opening editing entry; removal must still save and then end editing.
        QCOMPARE(stage.calls.mid(1), (QStringList{u"save 20250304 1. 내일 시험"_s, u"done"_s}));
    }

    // Enter while a syllable is being composed belongs to the input method, not to the list.
    void enterDuringCompositionIsLeftAlone() {
        Stage stage(inputs());
        stage.show();
        stage.spotlight->startEditing();
        NoticeTextEdit* editor = stage.editor();
        editor->setFocus();
        // A preedit string with no attributes leaves the syllable uncommitted, so the next Return
        // belongs to the input method.
        QInputMethodEvent composing(u"ㅎ"_s, {});
        QCoreApplication::sendEvent(editor, &composing);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->text().contains(u"2. "_s));
        QInputMethodEvent commit;
        commit.setCommitString(u"하"_s);
        QCoreApplication::sendEvent(editor, &commit);

        // Once the syllable is in, Enter continues the list.
        editor->setText(u"1. 하"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->text(), u"1. 하\n2. "_s);
    }

    void repeatsNoteWhenRepeatsFallOnTheDay() {
        NoticeSpotlight::Inputs in = inputs();
        // text now differs from ownText: the shown text comes from a repeat, while the editor
        // opens on the empty own text as "1. ".
        in.text = u"우유 당번 확인"_s; // today's text comes from a repeat only
        Stage stage(in);
        stage.show();
        stage.spotlight->startEditing();
        QCOMPARE(stage.editor()->text(), u"1. "_s);
        QVERIFY(stage.find(u"notice-spotlight-repeats-note"_s)->isVisible());
        stage.spotlight->finishEditing();
        // The next day has no repeat text in the inputs, so the note stays hidden there.
        stage.spotlight->pick(u"20250305"_s);
        stage.spotlight->startEditing();
        QVERIFY(!stage.find(u"notice-spotlight-repeats-note"_s)->isVisible());
    }

    void clockReadsUnpadded() {
        NoticeSpotlight::Inputs in = inputs();
        in.now = at(today, u"07:05:09"_s);
        Stage stage(in);
        stage.show();
        // Hours and minutes carry no leading zeros, and seconds are left out.
        QCOMPARE(stage.find(u"notice-chalk-clock"_s)->accessibleName(), u"지금 7시 5분"_s);
    }

    void pictures() {
        NoticeSpotlight::Inputs in =
            inputs(u"# 내일 준비물\n- [x] 실내화\n- [ ] 색연필\n1. 8시 40분까지 등교\n2. 우유 당번 **3모둠**"_s);
        // The last second of the day.
        in.now = at(today, u"23:59:59"_s);
        in.noticeLog.insert(today, {stamp(u"08:05:00"_s, u"첫 알림"_s), stamp(u"09:30:00"_s, in.text)});
        // A fresh Stage for each size, so history and editing from the first size do not carry
        // over.
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
            const QString suffix = QString::number(size.width());
            Stage stage(in);
            // saveScreenshot gives back a non-empty result on success, which is what each check
            // relies on.
            QVERIFY(!test::saveScreenshot(stage.root, size, u"notice_spotlight_"_s + suffix).isEmpty());
            stage.spotlight->toggleHistory();
            QVERIFY(!test::saveScreenshot(stage.root, size, u"notice_spotlight_history_"_s + suffix).isEmpty());
            stage.spotlight->startEditing();
            QVERIFY(!test::saveScreenshot(stage.root, size, u"notice_spotlight_editing_"_s + suffix).isEmpty());
        }
        // An empty day at the small size only.
        Stage empty(inputs());
        QVERIFY(!test::saveScreenshot(empty.root, QSize(1024, 640), u"notice_spotlight_empty_1024"_s).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNoticeSpotlight)
#include "tst_notice_spotlight.moc"
