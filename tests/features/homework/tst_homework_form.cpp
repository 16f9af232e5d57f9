/*
 * Exercises the homework entry form and the date clamping it relies on. Stage builds a themed root
 * widget, puts the form on a card inside a scroll area, and records each submit, cancel, event
 * pick and message the form sends back. Tests type into the title field, click chips by object
 * name and then read the shared draft, the recorded lists and the chip looks. Data-driven slots
 * cover refused submits, default pass lists, date clamping and screenshots across palettes and
 * scales. One test sends submitted drafts through HomeworkActions into a ConfigStore on a fake
 * clock to check what reaches the stored item.
 */
#include "features/homework/homework_form.h"

#include "core/actions/homework_actions.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/common/date_picker.h"
#include "features/common/rounded_panel.h"
#include "features/homework/entry_kind_picker.h"
#include "features/homework/homework_chip.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Registering both types lets QTest::addColumn and QFETCH carry them as row data in the
// data-driven slots.
Q_DECLARE_METATYPE(veltro::HomeworkKind)
Q_DECLARE_METATYPE(veltro::HomeworkDraft)

namespace veltro {

namespace {

// Each entry is a number and a name; the tests refer to students by the name part alone, as in the
// exclusion lists and in object names like homework-form-name-나, and the three entries show up as
// the count 3/3.
const QStringList kRoster{u"1 가"_s, u"2 나"_s, u"3 다"_s};
// The first two kinds list "homework" among their uses and k2 lists only "seats", so a stored
// homework item defaults to two kinds and a submission item to none.
const QList<PassKind> kKinds{PassKind{.id = u"homework"_s, .name = u"숙제 면제권"_s, .uses = {u"homework"_s}},
                             PassKind{.id = u"k1"_s, .name = u"보너스"_s, .uses = {u"homework"_s, u"seats"_s}},
                             PassKind{.id = u"k2"_s, .name = u"자리 선택권"_s, .uses = {u"seats"_s}}};
// Used for both the empty-roster and the everyone-excluded refusals; refusedSubmits also compares
// against it to decide whether the roster must be open.
const QString kNoTargets = u"명단에서 대상 학생을 한 명 이상 추가해 주세요."_s;

// The form on a card, with what it hands back written down.
struct Stage {
    // The card is added to this widget's layout, so it is parented here and goes away with the
    // Stage.
    QWidget root;
    // The same draft object is handed to the form, so whatever the form edits can be read here
    // without a getter.
    std::shared_ptr<HomeworkDraft> draft;
    // Not owned by the Stage; it is placed inside the card's scroll area.
    HomeworkForm* form = nullptr;
    // One entry per onMessage call, in order; refused submits are expected to add exactly one.
    QStringList messages;
    // Copies of each draft passed to onSubmit.
    QList<HomeworkDraft> submitted;
    // Titles handed to onPickEvent, only filled when the event callback is wired.
    QStringList events;
    int cancels = 0;

    // Defaults build a new-item form: the three-student roster, the event kind offered, the mint
    // palette at scale 1 and "넣기" as the submit label; edit tests pass false and "저장".
    explicit Stage(HomeworkDraft initial, QStringList students = kRoster, bool withEvent = true,
                   const QString& palette = u"mint"_s, qreal scale = 1.0, const QString& label = u"넣기"_s)
        : draft(std::make_shared<HomeworkDraft>(std::move(initial))) {
        // The theme is placed on root before any child widget is created under it.
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, scale});
        auto* outer = new QVBoxLayout(&root);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* card = new BoardCard;
        // Designated initializers must follow the declaration order of Callbacks; onPickEvent
        // starts empty and is filled only when withEvent is true.
        HomeworkForm::Callbacks callbacks{.onSubmit = [this](const HomeworkDraft& d) { submitted << d; },
                                          .onCancel = [this] { ++cancels; },
                                          .onPickEvent = {},
                                          .onMessage = [this](const QString& text) { messages << text; }};
        // Leaving onPickEvent empty is how a Stage models a form without the event kind;
        // kindChoice then finds no visible entry-kind-event chip.
        if (withEvent)
            callbacks.onPickEvent = [this](const QString& title) { events << title; };
        form = new HomeworkForm(draft, callbacks);
        // Inputs are the roster, the form's day 20250510 (the date picker's span is derived from
        // its year), the submit label and the pass kinds.
        form->setInputs({students, u"20250510"_s, label, kKinds});
        card->setContent(plainScrollArea(form)); // the card's list scrolls when an open form is taller than it
        outer->addWidget(card);
        (void)test::renderWidget(root, QSize(700, 400));
        // Activating the window lets focus and key clicks reach the title field.
        QApplication::setActiveWindow(&root);
    }
    // Returns the first child with this object name that is visible relative to root, skipping
    // hidden copies such as widgets of a folded section; nullptr when none is shown.
    template <typename T = QWidget> T* find(const QString& key) {
        for (T* w : root.findChildren<T*>(key)) {
            if (w->isVisibleTo(&root))
                return w;
        }
        return nullptr;
    }
    // Renders again first so widgets an earlier click revealed have a geometry; a missing target
    // fails the test with the key as message.
    void click(const QString& key) {
        (void)test::renderWidget(root, QSize(700, 400));
        QWidget* target = find(key);
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        // Posted events are flushed so anything the click queued has taken effect before the
        // caller checks state.
        QCoreApplication::sendPostedEvents();
    }
    // Focus is set first so the typed keys land in the title field; the text is appended to
    // whatever is already there.
    void type(const QString& text) {
        form->titleField()->setFocus();
        test::typeText(form->titleField(), text);
    }
    // The date picker the form has open now.
    QDialog* picker() {
        for (auto* dialog : root.findChildren<QDialog*>(u"date-picker"_s)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // An empty string for a chip that is not visible makes comparisons fail instead of
    // dereferencing null.
    QString text(const QString& key) {
        auto* chip = find<HomeworkChip>(key);
        return chip ? chip->text() : QString();
    }
};

// A homework-kind item due 20250512, with 다 excluded under "all" targets and a make-up day of
// 20250519; passTypes is left unset, so a draft made from it falls back to the kind's defaults.
Homework stored(const QString& id, HomeworkKind kind) {
    return Homework{.id = id,
                    .text = u"일기"_s,
                    .kind = kind,
                    .due = u"20250512"_s,
                    .excluded = {u"다"_s},
                    .targetFromAll = true,
                    .makeupDue = u"20250519"_s};
}

} // namespace

class TestHomeworkForm : public QObject {
    Q_OBJECT

    test::TempAppFolder m_folder;

private Q_SLOTS:
    // Fonts are registered once before any Stage renders; a failure stops the whole run.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // A refused submit says why, calls nothing and keeps what was entered.
    void refusedSubmits_data() {
        // Each row gives the kind, the typed title, the roster, the exclusions and the single
        // message expected.
        QTest::addColumn<HomeworkKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("message");
        // A blank title and a spaces-only title give kind-specific messages; the empty roster and
        // the fully excluded roster both give kNoTargets.
        QTest::newRow("blank homework") << HomeworkKind::homework << QString() << kRoster << QStringList{}
                                        << u"숙제 제목을 입력해 주세요."_s;
        QTest::newRow("spaces, submission")
            << HomeworkKind::submit << u"   "_s << kRoster << QStringList{} << u"제출 제목을 입력해 주세요."_s;
        QTest::newRow("no roster") << HomeworkKind::homework << u"일기"_s << QStringList{} << QStringList{}
                                   << kNoTargets;
        QTest::newRow("everyone excluded")
            << HomeworkKind::homework << u"일기"_s << kRoster << QStringList{u"가"_s, u"나"_s, u"다"_s} << kNoTargets;
    }
    // The submit comes from Return in the title field; nothing must be submitted, and the title
    // stays untrimmed and the exclusions untouched.
    void refusedSubmits() {
        QFETCH(HomeworkKind, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, roster);
        QFETCH(QStringList, excluded);
        QFETCH(QString, message);
        HomeworkDraft draft = HomeworkDraft::blank(kind);
        draft.excluded = excluded;
        // The row's roster is passed so the "no roster" case builds a form with no students at
        // all.
        Stage stage(draft, roster);
        stage.type(title);
        QTest::keyClick(stage.form->titleField(), Qt::Key_Return);
        QCOMPARE(stage.messages, QStringList{message});
        QVERIFY(stage.submitted.isEmpty());
        QCOMPARE(stage.form->typedTitle(), title);
        QCOMPARE(stage.draft->excluded, excluded);
        // Only the missing targets open the roster, to show where to pick them.
        QCOMPARE(stage.form->rosterOpen(), message == kNoTargets);
    }

    // With no students the section counts 0/0, and opening it shows a note that points to
    // settings.
    void emptyRosterSection() {
        Stage stage(HomeworkDraft::blank(), {});
        QCOMPARE(stage.text(u"homework-form-roster"_s), u"명단 0/0"_s);
        stage.click(u"homework-form-roster"_s);
        QCOMPARE(stage.find<BoardLabel>(u"homework-form-roster-note"_s)->text(),
                 u"설정에서 학급 명단을 먼저 넣어 주세요."_s);
    }

    // "전체" off: nobody is a target until picked, and submitting before picking is refused; back on,
    // every exclusion is cleared.
    void targetModeAndRoster() {
        // The title is typed first so that only the target rules can refuse the submit.
        Stage stage(HomeworkDraft::blank());
        stage.type(u"일기 쓰기"_s);
        QCOMPARE(stage.text(u"homework-form-roster"_s), u"명단 3/3"_s);
        // Turning "all" off moves all three students into excluded and opens the roster, so the
        // count drops from 3/3 to 0/3.
        stage.click(u"homework-form-all"_s);
        QVERIFY(!stage.draft->targetFromAll);
        QCOMPARE(stage.draft->excluded, (QStringList{u"가"_s, u"나"_s, u"다"_s}));
        QVERIFY(stage.form->rosterOpen());
        QCOMPARE(stage.text(u"homework-form-roster"_s), u"명단 0/3"_s);
        QCOMPARE(stage.find<BoardLabel>(u"homework-form-roster-note"_s)->text(),
                 u"전체가 해제되어 있어요. 명단에서 대상 학생을 추가해 주세요. (0명이 합니다)"_s);
        // Zero targets, so the submit is refused with kNoTargets.
        stage.click(u"homework-form-submit"_s);
        QCOMPARE(stage.messages, QStringList{kNoTargets});

        // With "all" off, a tap removes the name from excluded and makes the student a target: 가,
        // 다 remain, and the chip's ink turns white.
        stage.click(u"homework-form-name-나"_s);
        QCOMPARE(stage.draft->excluded, (QStringList{u"가"_s, u"다"_s}));
        QCOMPARE(stage.find<HomeworkChip>(u"homework-form-name-나"_s)->look().ink, QColor(Qt::white));
        // One target is enough, so this submit goes through and the submitted copy carries the
        // exclusions.
        stage.click(u"homework-form-submit"_s);
        QCOMPARE(stage.submitted.size(), 1);
        QCOMPARE(stage.submitted.first().text, u"일기 쓰기"_s);
        QCOMPARE(stage.submitted.first().excluded, (QStringList{u"가"_s, u"다"_s}));

        // Back on "all", every exclusion is dropped at once.
        stage.click(u"homework-form-all"_s);
        QVERIFY(stage.draft->targetFromAll);
        QVERIFY(stage.draft->excluded.isEmpty());
        stage.click(u"homework-form-name-다"_s); // with everyone on, a tap leaves the student out
        const HomeworkChip::Look out = stage.find<HomeworkChip>(u"homework-form-name-다"_s)->look();
        QVERIFY(out.struck);
        // A student left out shows a struck, red chip, and the note counts the two of three still
        // doing it.
        QCOMPARE(out.fill, std::optional(QColor(0xD6, 0x45, 0x45)));
        QCOMPARE(stage.find<BoardLabel>(u"homework-form-roster-note"_s)->text(),
                 u"전체가 선택되어 있어요. 명단에서 누른 학생은 빠집니다. (2명이 합니다)"_s);
        // The coupon chip toggles couponExcluded on the draft.
        stage.click(u"homework-form-coupon"_s);
        QVERIFY(stage.draft->couponExcluded);
        stage.click(u"homework-form-cancel"_s);
        QCOMPARE(stage.cancels, 1);
    }

    // Which passes a draft accepts: none for a new item, the kind's defaults for a stored item without a
    // list of its own, and an explicit (possibly empty) list once the teacher picks.
    void passPicks_data() {
        // Each row pairs a draft with the label the passes chip should show.
        QTest::addColumn<HomeworkDraft>("draft");
        QTest::addColumn<QString>("label");
        // New item: no passes; stored homework: the two kinds whose uses include homework; stored
        // submission: no kind lists it, so none.
        QTest::newRow("new item") << HomeworkDraft::blank() << u"🎟 쿠폰 사용 없음"_s;
        Homework h = stored(u"h1"_s, HomeworkKind::homework);
        QTest::newRow("stored homework") << HomeworkDraft::of(h) << u"🎟 쿠폰 2종"_s;
        h.kind = HomeworkKind::submit;
        QTest::newRow("stored submission") << HomeworkDraft::of(h) << u"🎟 쿠폰 사용 없음"_s;
    }
    void passPicks() {
        QFETCH(HomeworkDraft, draft);
        QFETCH(QString, label);
        Stage stage(draft);
        QCOMPARE(stage.text(u"homework-form-passes"_s), label);
    }

    // Starts from the stored homework item so the picks begin from the kind's defaults.
    void pickingPasses() {
        Stage stage(HomeworkDraft::of(stored(u"h1"_s, HomeworkKind::homework)));
        // Unset means the kind's defaults apply.
        QVERIFY(!stage.draft->passTypes);
        stage.click(u"homework-form-passes"_s);
        // Kinds in the defaults carry a ✓; k2 serves only seats and has none.
        QCOMPARE(stage.text(u"homework-form-pass-homework"_s), u"✓ 숙제 면제권"_s);
        QCOMPARE(stage.text(u"homework-form-pass-k2"_s), u"자리 선택권"_s);
        // Unticking one default turns the defaults into an explicit list of the rest, here k1
        // alone.
        stage.click(u"homework-form-pass-homework"_s);
        QCOMPARE(stage.draft->passTypes, std::optional(QStringList{u"k1"_s}));
        QCOMPARE(stage.text(u"homework-form-passes"_s), u"🎟 보너스"_s);
        stage.click(u"homework-form-pass-k1"_s);
        // Unticking the last kind leaves an empty list rather than unset, so it does not fall back
        // to the defaults.
        QCOMPARE(stage.draft->passTypes, std::optional(QStringList{})); // none usable, not the defaults
        QCOMPARE(stage.text(u"homework-form-passes"_s), u"🎟 쿠폰 사용 없음"_s);
        stage.click(u"homework-form-pass-k2"_s);
        stage.click(u"homework-form-pass-homework"_s);
        // Ticks are appended in the order made: k2, then homework.
        QCOMPARE(stage.draft->passTypes, std::optional(QStringList{u"k2"_s, u"homework"_s}));
    }

    // Switching homework to submission changes colours, hint and message but keeps what was typed;
    // choosing the event kind hands the untrimmed title over and leaves the draft alone.
    void kindChoice() {
        // A new homework-kind form on the mint palette.
        Stage stage(HomeworkDraft::blank());
        const Palette& mint = paletteOf(u"mint"_s);
        QCOMPARE(stage.form->titleField()->placeholderText(), u"숙제 내용을 입력하세요. 예: 일기 쓰기"_s);
        // The homework kind fills the submit chip with the palette's accent.
        QCOMPARE(stage.find<HomeworkChip>(u"homework-form-submit"_s)->look().fill, std::optional(mint.accent));
        stage.type(u"  수학 익힘책 "_s);
        // Switching to submission keeps the typed title and changes the placeholder and colours.
        stage.click(u"entry-kind-submit"_s);
        QCOMPARE(stage.draft->kind, HomeworkKind::submit);
        QCOMPARE(stage.form->titleField()->placeholderText(), u"제출할 내용을 입력하세요. 예: 수학 익힘책"_s);
        // The submission colour fills both the submit chip and the "all" chip.
        const QColor blue(0x4E, 0x8F, 0xD1);
        QCOMPARE(stage.find<HomeworkChip>(u"homework-form-submit"_s)->look().fill, std::optional(blue));
        QCOMPARE(stage.find<HomeworkChip>(u"homework-form-all"_s)->look().fill, std::optional(blue));
        QCOMPARE(stage.form->typedTitle(), u"  수학 익힘책 "_s);

        // A snapshot proves the event choice leaves the draft unchanged.
        const HomeworkDraft before = *stage.draft;
        stage.click(u"entry-kind-event"_s);
        // The event callback gets the title exactly as typed, spaces included.
        QCOMPARE(stage.events, QStringList{u"  수학 익힘책 "_s});
        QCOMPARE(*stage.draft, before);

        // Built without the event callback, the form offers no event kind.
        Stage editing(HomeworkDraft::of(stored(u"h1"_s, HomeworkKind::homework)), kRoster, false);
        QVERIFY(!editing.find(u"entry-kind-event"_s));
    }

    // The due-day picker spans 1 January of last year to 1 January two years on, opens on the due day
    // (clamped into the span for an old item), and answers only while the form is still shown.
    void dueDayPicker() {
        // A due day in 2020 lies before the picker's span.
        HomeworkDraft draft = HomeworkDraft::blank();
        draft.due = u"20200301"_s;
        Stage stage(draft);
        // The chip shows the due day as month/day with its weekday.
        QCOMPARE(stage.text(u"homework-form-due"_s), u"📅 3/1(일)"_s);
        stage.click(u"homework-form-due"_s);
        QDialog* dialog = stage.picker();
        QVERIFY(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>(u"date-picker-calendar"_s);
        // The span comes from the year of the form's day 20250510: 2024-01-01 to 2027-01-01, so
        // the 2020 due day opens clamped to the first day.
        QCOMPARE(calendar->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2027, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 1, 1));
        // The dialog is saved as a screenshot; an empty path means saving failed.
        QVERIFY(!test::saveScreenshot(*dialog, QSize(440, 420), u"date_picker_mint"_s).isEmpty());
        // Confirming writes the day back as yyyymmdd and relabels the chip.
        calendar->setSelectedDate(QDate(2025, 5, 16));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-picker-confirm"_s), Qt::LeftButton);
        QCOMPARE(stage.draft->due, u"20250516"_s);
        QCOMPARE(stage.text(u"homework-form-due"_s), u"📅 5/16(금)"_s);

        // Reopening starts on the stored due day, and cancelling keeps it.
        stage.form->pickDate();
        dialog = stage.picker();
        QCOMPARE(dialog->findChild<QCalendarWidget*>()->selectedDate(), QDate(2025, 5, 16));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-picker-cancel"_s), Qt::LeftButton);
        QCOMPARE(stage.draft->due, u"20250516"_s);

        // The form went away while the picker was open: the late answer is dropped.
        stage.form->pickDate();
        // Hiding the form while the picker is open makes the later confirm a no-op.
        dialog = stage.picker();
        stage.form->hide();
        dialog->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2025, 6, 2));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-picker-confirm"_s), Qt::LeftButton);
        QCOMPARE(stage.draft->due, u"20250516"_s);
    }

    // Rows before, inside and after the 2024–2027 span, plus an invalid date that falls to the
    // first day.
    void clamping_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("before") << QDate(2019, 5, 5) << QDate(2024, 1, 1);
        QTest::newRow("inside") << QDate(2025, 5, 5) << QDate(2025, 5, 5);
        QTest::newRow("after") << QDate(2031, 5, 5) << QDate(2027, 1, 1);
        QTest::newRow("invalid") << QDate() << QDate(2024, 1, 1);
    }
    void clamping() {
        QFETCH(QDate, day);
        QFETCH(QDate, expected);
        // With 2025 as the year the span is 2024-01-01 to 2027-01-01; clampedDay moves, for
        // example, 2031-05-05 to 2027-01-01.
        const DatePickerRequest request = datePickerAround(2025, day, u"마감일 고르기"_s);
        QCOMPARE(clampedDay(request.initial, request.first, request.last), expected);
    }

    // What the form hands back reaches the stored item through the edit actions: a new item is added
    // as typed, an edit keeps the make-up day and replaces the rest.
    void draftReachesTheStore() {
        // One fixed clock serves both the store and the actions.
        test::FakeClock clock{QDateTime(QDate(2025, 5, 10), QTime(9, 0))};
        ConfigStore store(nullptr, clock);
        // The store is seeded with the roster and the stored item h1 so the later update has
        // something to edit.
        store.update([](const AppConfig& c) {
            AppConfig out = c;
            out.students = kRoster;
            out.homework = {stored(u"h1"_s, HomeworkKind::homework)};
            return out;
        });

        // The added item is typed with spaces and switched to submission; it is stored trimmed,
        // with no due day and an empty pass list.
        Stage adding(HomeworkDraft::blank());
        adding.type(u" 독서 기록 "_s);
        adding.click(u"entry-kind-submit"_s);
        adding.click(u"homework-form-submit"_s);
        QCOMPARE(adding.submitted.size(), 1);
        HomeworkActions::addHomework(store, adding.submitted.first().toNewHomework(), clock);
        const Homework added = store.config().homework.last();
        QCOMPARE(added.text, u"독서 기록"_s);
        QCOMPARE(added.kind, HomeworkKind::submit);
        QCOMPARE(added.due, std::nullopt);
        QCOMPARE(added.passTypes, std::optional(QStringList{}));

        // A draft made from the stored item keeps its make-up day.
        const HomeworkDraft editingDraft = HomeworkDraft::of(stored(u"h1"_s, HomeworkKind::homework));
        QCOMPARE(editingDraft.makeupDue, u"20250519"_s);
        // An edit form: no event kind, and "저장" on the submit chip.
        Stage editing(editingDraft, kRoster, false, u"mint"_s, 1.0, u"저장"_s);
        QCOMPARE(editing.text(u"homework-form-submit"_s), u"저장"_s);
        QCOMPARE(editing.form->typedTitle(), u"일기"_s);
        // The field is cleared first because typing appends to the existing title.
        editing.form->titleField()->clear();
        editing.type(u"그림일기"_s);
        editing.click(u"homework-form-roster"_s);
        // Under "all", tapping the excluded 다 puts them back, so the saved exclusions are empty.
        editing.click(u"homework-form-name-다"_s); // back among the targets
        editing.click(u"homework-form-submit"_s);
        QCOMPARE(editing.submitted.size(), 1);
        const HomeworkDraft& saved = editing.submitted.first();
        QCOMPARE(saved.makeupDue, u"20250519"_s);
        // The exclusions go in separately from the other changes; the due day and make-up day
        // survive, and the pass list stays unset.
        HomeworkActions::updateHomework(store, u"h1"_s, saved.excluded, saved.toChanges(), clock);
        const Homework h = homeworkById(store.config(), u"h1"_s).value();
        QCOMPARE(h.text, u"그림일기"_s);
        QVERIFY(h.excluded.isEmpty());
        QCOMPARE(h.makeupDue, std::optional<QString>(u"20250519"_s));
        QCOMPARE(h.due, std::optional<QString>(u"20250512"_s));
        QCOMPARE(h.passTypes, std::nullopt); // never picked: the kind's defaults stay
    }

    // Two board sizes with their scales and several palettes; each data tag becomes the
    // screenshot's name.
    void screenshots_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("homework_form_1920_mint") << u"mint"_s << QSize(464, 446) << 1.0;
        QTest::newRow("homework_form_1920_forest") << u"forest"_s << QSize(464, 446) << 1.0;
        QTest::newRow("homework_form_1024_mint") << u"mint"_s << QSize(244, 246) << 0.68;
        QTest::newRow("homework_form_1024_cocoa") << u"cocoa"_s << QSize(244, 246) << 0.68;
    }
    void screenshots() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        // One name of a five-student roster is excluded so the roster shows a struck chip.
        HomeworkDraft draft = HomeworkDraft::of(stored(u"h1"_s, HomeworkKind::homework));
        draft.excluded = {u"이서연"_s};
        Stage stage(draft, {u"1 김민준"_s, u"2 이서연"_s, u"3 박도윤"_s, u"4 최하은"_s, u"5 정시우"_s}, true, palette,
                    scale);
        // Shoots with the roster open, closes it, then opens the passes and shoots again with a
        // _passes suffix.
        stage.click(u"homework-form-roster"_s);
        QVERIFY(!test::saveScreenshot(stage.root, size, QString::fromLatin1(QTest::currentDataTag())).isEmpty());
        stage.click(u"homework-form-roster"_s);
        stage.click(u"homework-form-passes"_s);
        QVERIFY(!test::saveScreenshot(stage.root, size, QString::fromLatin1(QTest::currentDataTag()) + u"_passes"_s)
                     .isEmpty());
    }
};

} // namespace veltro

// QTEST_MAIN creates the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(veltro::TestHomeworkForm)
#include "tst_homework_form.moc"
