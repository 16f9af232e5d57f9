/*
 * Runs the first setup as three steps (school, class, screen), shown one at a time in a scroll
 * area between a header and a row of back and next buttons. Each showStep builds the step's
 * content again from the settings' own sections. It then asks the sections still on screen to
 * store what they hold, and only after that removes them. The roster step takes typed lines or a
 * file read on a worker, and both end in store. store either shows the refusal or writes the
 * roster with the join days the wizard read once, at construction. An event filter keeps the
 * roster field's look in step with the theme.
 */
#include "features/settings/setup_wizard.h"

#include "core/actions/classroom_actions.h"
#include "core/data/roster_import.h"
#include "core/logic/calendar/time.h"
#include "core/logic/classroom/roster.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/file_chooser.h"
#include "features/common/roster_text_box.h"
#include "features/common/screen_services.h"
#include "features/common/worker_answer.h"
#include "features/settings/allergy_section.h"
#include "features/settings/class_section.h"
#include "features/settings/settings_section.h"
#include "features/settings/startup_section.h"

#include <QEvent>
#include <QIcon>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace setup_ui {

// Text sizes here are passed through scaledPx or to the labels, so they follow the board's scale;
// the ints are plain layout pixels.
constexpr int kPageMargin = 32;
constexpr int kGap = 16;
constexpr qreal kStepTitlePx = 36;
constexpr qreal kStepTextPx = 17.6;
constexpr qreal kNextPx = 20;
constexpr qreal kRosterTitlePx = 24;
constexpr qreal kRosterHelpPx = 16;
constexpr qreal kFieldPx = 17.6;
constexpr int kFieldLines = 8;
constexpr int kFieldPad = 12;

// key names the step's content widget; title and description fill the header.
struct StepInfo {
    QString key;
    QString title;
    QString description;
};

// Each Step value has its own entry; the empty entry after the switch is reached only by a value
// outside the enum.
StepInfo infoOf(SetupWizard::Step step) {
    switch (step) {
    case SetupWizard::Step::school:
        return {u"school"_s, u"학교"_s, u"학교를 고르면 급식 · 시간표 · 학사일정이 저절로 들어와요"_s};
    case SetupWizard::Step::classRoom:
        return {u"classRoom"_s, u"우리 반"_s, u"명단을 넣어 두면 숙제 체크 · 자리 · 모둠이 모두 열려요"_s};
    case SetupWizard::Step::screen:
        return {u"screen"_s, u"화면과 실행"_s, u"교실 TV에 걸어 두는 설정이에요"_s};
    }
    return {};
}

// The field's look follows the theme: the surface box, ink text, no border.
void styleRosterField(QPlainTextEdit* field) {
    const BoardTheme theme = BoardTheme::of(field);
    const QFont font = theme.textFont(scaledPx(kFieldPx, theme));
    field->setFont(font);
    field->setStyleSheet(
        u"QPlainTextEdit { background: %1; color: %2; border: none; border-radius: 16px; "
        "padding: %3px; }"_s.arg(theme.palette.surface.name(), theme.palette.ink.name(), QString::number(kFieldPad)));
    // The height fits exactly kFieldLines lines. For example, with a line spacing of 24 and a
    // document margin of 4 it is 24 × 8 + 2 × 12 + 2 × 4 = 224 pixels, and it stays at that height
    // however long the roster gets.
    const int lineHeight = QFontMetrics(font).lineSpacing();
    field->setFixedHeight(lineHeight * kFieldLines + 2 * kFieldPad + 2 * int(field->document()->documentMargin()));
}

// Restyles the field when the look changes.
class RosterFieldLook final : public QObject {
public:
    // Parented to the field, the filter is deleted with it, so the field pointer it keeps never
    // dangles.
    explicit RosterFieldLook(QPlainTextEdit* field) : QObject(field), m_field(field) {
        // Styling once here gives the field its look before it is first shown; the filter only
        // handles later changes.
        m_styling = true;
        styleRosterField(field);
        m_styling = false;
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Restyling sends style and font changes of its own, which must not restyle again.
        if (watched == m_field && !m_styling && isBoardThemeChange(event)) {
            m_styling = true;
            styleRosterField(m_field);
            m_styling = false;
        }
        // Returning false passes every event on to the field as usual, the theme changes included.
        return false;
    }

private:
    QPlainTextEdit* m_field;
    // True only while styleRosterField runs, so the change events it causes are ignored.
    bool m_styling = false;
};

} // namespace setup_ui

// ---- the roster step

SetupRosterStep::SetupRosterStep(QWidget* parent, JoinDays joinedBefore)
    : QWidget(parent), m_joinedBefore(std::move(joinedBefore)) {
    setObjectName(u"setup-roster"_s);
    // No margins of its own: the wizard's page already pads the scroll area this step sits in.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(setup_ui::kGap);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(new BoardLabel(u"학급 명단"_s, setup_ui::kRosterTitlePx, this));
    auto* help = new BoardLabel(u"엑셀이나 CSV 파일이 있으면 한꺼번에 넣고, 없으면 아래에 한 줄에 한 명씩 적으세요."_s,
                                setup_ui::kRosterHelpPx, this);
    help->setTone(BoardLabel::Tone::mutedInk);
    help->setMaxLines(2);
    heading->addWidget(help);
    column->addLayout(heading);

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(setup_ui::kGap);
    auto* fromFile = new SoftButton(u"엑셀 · CSV로 넣기"_s, this);
    fromFile->setObjectName(u"setup-roster-file"_s);
    fromFile->setIcon(QIcon(iconPath(u"upload"_s)));
    fromFile->setPixelSize(setup_ui::kStepTextPx);
    connect(fromFile, &QAbstractButton::clicked, this, &SetupRosterStep::chooseFile);
    fileRow->addWidget(fromFile);
    // The status line starts hidden and appears only through setStatus; status() reports it as
    // empty while it is hidden.
    m_status = new BoardLabel(QString(), setup_ui::kRosterHelpPx, this);
    m_status->setObjectName(u"setup-roster-status"_s);
    m_status->setMaxLines(2);
    m_status->hide();
    // Stretch 1 lets the status take the row's spare width beside the file button.
    fileRow->addWidget(m_status, 1);
    fileRow->addStretch(0);
    column->addLayout(fileRow);

    // A refusal the text box raises goes to the same status line that the file and typed paths
    // use.
    m_field = new RosterTextBox<QPlainTextEdit>([this](const QString& refusal) { setStatus(refusal); }, this);
    m_field->setObjectName(u"setup-roster-text"_s);
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setPlaceholderText(u"사아자\n파하가\n라마자"_s);
    // The field starts with the stored roster, one name a line, so coming back to the step shows
    // what was already given; with no config store it starts empty.
    if (const ConfigStore* store = ScreenServices::of(parent).stores.config)
        m_field->setPlainText(store->config().students.join(u'\n'));
    // Owned by the field through its QObject parent, so nothing else has to delete it.
    new setup_ui::RosterFieldLook(m_field);
    column->addWidget(m_field);

    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    auto* apply = new SoftButton(u"적은 대로 넣기"_s, this);
    apply->setObjectName(u"setup-roster-apply"_s);
    apply->setPixelSize(setup_ui::kStepTextPx);
    connect(apply, &QAbstractButton::clicked, this, &SetupRosterStep::applyTyped);
    applyRow->addWidget(apply);
    column->addLayout(applyRow);

    // The class's allergies follow the roster inside the same step.
    column->addWidget(new AllergySection(this));
}

void SetupRosterStep::applyTyped() {
    // typedRoster turns the field's text into lines or a refusal; store decides what to do with
    // each.
    store(typedRoster(QStringView(m_field->toPlainText())));
}

// Stored as the student manager stores a roster, so completions and today's marks follow it; but each roster
// of the setup is the class's first, so nobody on it is marked as joined later (a corrected list, or a file
// after a typed one, would otherwise mark most of the class as transfers of today).
void SetupRosterStep::store(const TypedRoster& roster) {
    // A refused roster stores nothing and leaves the field as typed, so the teacher can correct
    // it.
    if (roster.refused()) {
        setStatus(*roster.refusal);
        return;
    }
    const ScreenServices services = ScreenServices::of(this);
    // Today's date comes from the same clock that is passed on with it.
    if (services.stores.config && services.clock)
        ClassroomActions::setFirstStudents(*services.stores.config, roster.lines, m_joinedBefore,
                                           ymdOf(services.clock->now()), *services.clock);
    // The field is rewritten with the lines that were stored, so it shows the stored form rather
    // than the raw typing or file.
    m_field->setPlainText(roster.lines.join(u'\n'));
    setStatus(rosterStoredText(roster.lines.size()));
}

void SetupRosterStep::applyFile(const QString& path) {
    // Read on a worker; an answer that comes after the step was left (or went) changes nothing.
    whenWorkerAnswers(readRosterForClass(path), this, [this](const RosterRead& read) {
        // A step that is no longer visible, because the wizard moved on or is going away, ignores
        // the answer.
        if (!isVisible())
            return;
        // A good read goes through the same store as typed lines. A failed one only shows its
        // message, or the generic unreadable-file text when it carries none.
        if (read.isOk())
            store(TypedRoster{.lines = read.rows, .refusal = std::nullopt});
        else
            setStatus(read.message.value_or(kRosterFileUnreadable.toString()));
    });
}

QString SetupRosterStep::status() const {
    // While the status is hidden it reads as empty, so before anything was tried callers get no
    // text.
    return m_status->isHidden() ? QString() : m_status->text();
}

void SetupRosterStep::chooseFile() {
    // The dialog opens a single file; its answer may come after this step is gone, hence the
    // guarded pointer in the callback.
    chooseFiles(this,
                {.kind = FileChoice::Kind::openFile,
                 .purpose = u"setup-roster-dialog"_s,
                 .title = u"명단 넣기"_s,
                 .nameFilters = {u"명단 표 (*.csv *.txt *.xlsx *.xls)"_s}},
                [self = QPointer<SetupRosterStep>(this)](const QStringList& paths) {
                    // An answer that comes after the step was left changes nothing.
                    if (self && self->isVisible())
                        self->applyFile(paths.first());
                });
}

void SetupRosterStep::setStatus(const QString& text) {
    m_status->setText(text);
    // Every status is drawn in the accent colour, whether it reports success or a refusal.
    m_status->setColor(BoardTheme::of(this).palette.accent);
    m_status->show();
}

// ---- the wizard

SetupWizard::SetupWizard(std::function<void()> onDone, QWidget* parent) : QWidget(parent), m_onDone(std::move(onDone)) {
    // The join days are read once, before any step can store a roster, and every roster step built
    // later gets this same copy. A roster stored twice during setup therefore still keeps only the
    // days from before it.
    if (const ConfigStore* store = ScreenServices::of(parent).stores.config)
        m_joinedBefore = store->config().studentJoined;
    setObjectName(u"setup-wizard"_s);
    // paintEvent fills the whole rect, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintOnThemeChange(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(setup_ui::kPageMargin, setup_ui::kPageMargin, setup_ui::kPageMargin,
                             setup_ui::kPageMargin);
    page->setSpacing(setup_ui::kGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(setup_ui::kGap + 8);
    m_title = new BoardLabel(QString(), setup_ui::kStepTitlePx, this);
    m_title->setObjectName(u"setup-step-title"_s);
    // A fixed policy keeps the title at its text width, so the description takes the rest of the
    // row.
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(m_title, 0, Qt::AlignBottom);
    m_description = new BoardLabel(QString(), setup_ui::kStepTextPx, this);
    m_description->setObjectName(u"setup-step-description"_s);
    m_description->setTone(BoardLabel::Tone::mutedInk);
    m_description->setMaxLines(2);
    header->addWidget(m_description, 1, Qt::AlignBottom);
    auto* later = new SoftButton(u"나중에 할게요"_s, this);
    later->setObjectName(u"setup-later"_s);
    later->setPixelSize(setup_ui::kStepTextPx);
    connect(later, &QAbstractButton::clicked, this, &SetupWizard::done);
    header->addWidget(later, 0, Qt::AlignBottom);
    page->addLayout(header);

    m_area = new QScrollArea(this);
    m_area->setObjectName(u"setup-area"_s);
    m_area->setFrameShape(QFrame::NoFrame);
    // Resizable content follows the viewport's width, and with the horizontal bar off the step
    // must fit that width; only vertical scrolling is left.
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tap in the area must not take the keyboard focus before a field has handed its typing over.
    m_area->setFocusPolicy(Qt::NoFocus);
    // The viewport is not filled, so the wizard's own painted background shows behind each step.
    m_area->viewport()->setAutoFillBackground(false);
    page->addWidget(m_area, 1);

    auto* footer = new QHBoxLayout;
    m_back = new SoftButton(u"앞으로"_s, this);
    m_back->setObjectName(u"setup-back"_s);
    m_back->setPixelSize(setup_ui::kStepTextPx);
    // The back button is hidden on the first step, so this never steps below school.
    connect(m_back, &QAbstractButton::clicked, this, [this] { showStep(Step(int(m_step) - 1)); });
    footer->addWidget(m_back);
    footer->addStretch(1);
    m_next = new Pill(QString(), this);
    m_next->setPixelSize(setup_ui::kNextPx);
    m_next->setPadding(SoftButton::defaultPaddingH + 8, SoftButton::defaultPaddingV + 2);
    m_next->setSelected(true);
    // On the last step next finishes through done, like the later button, so the shown step stores
    // what it holds either way.
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_step != Step::screen)
            showStep(Step(int(m_step) + 1));
        else
            done();
    });
    footer->addWidget(m_next);
    page->addLayout(footer);

    m_step = Step::screen; // anything but the first, so the first showing builds it
    showStep(Step::school);
}

void SetupWizard::showStep(Step step) {
    m_step = step;
    const setup_ui::StepInfo info = setup_ui::infoOf(step);
    // The enum counts from 0, so classRoom shows as "2/3" followed by its title.
    m_title->setText(QString::number(int(step) + 1) + u"/3  "_s + info.title);
    m_description->setText(info.description);
    m_back->setVisible(step != Step::school);
    const bool last = step == Step::screen;
    m_next->setText(last ? u"다 됐어요"_s : u"다음"_s);
    m_next->setObjectName(last ? u"setup-done"_s : u"setup-next"_s);
    // The new text changes the button's width, so its size hint is renewed for the footer.
    m_next->updateGeometry();

    // Each step is built afresh, from the top, with what is stored now. The old one goes once the tap
    // that left it has ended.
    auto* content = new QWidget(this);
    // The content's name carries the step's key, for example setup-step-classRoom.
    content->setObjectName(u"setup-step-"_s + info.key);
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    switch (step) {
    case Step::school:
        column->addWidget(new ClassSection(content));
        break;
    case Step::classRoom:
        column->addWidget(new SetupRosterStep(content, m_joinedBefore));
        break;
    case Step::screen:
        column->addWidget(new StartupSection(content));
        break;
    }
    // The stretch keeps the sections at the top of the area when they are shorter than it.
    column->addStretch(1);
    // The order matters. finishBeforeRemoval reaches the sections through m_area->widget(), which
    // is still the old step here. After setWidget it would reach the new step instead, and the old
    // step's unsaved input would be lost.
    finishBeforeRemoval();
    if (QWidget* old = m_area->takeWidget()) {
        // Hidden at once, so only the new step is seen until the old one is deleted.
        old->hide();
        old->deleteLater();
    }
    m_area->setWidget(content);
    // Each step opens scrolled to its top, not where the previous one was left.
    m_area->verticalScrollBar()->setValue(0);
}

void SetupWizard::finishBeforeRemoval() {
    // findChildren searches the whole tree, so sections nested anywhere inside the step are
    // reached.
    if (QWidget* shown = m_area->widget()) {
        for (SettingsSection* section : shown->findChildren<SettingsSection*>())
            section->finishBeforeRemoval();
    }
}

void SetupWizard::done() {
    // The shown step stores what it holds before onDone runs, whichever button ended the wizard.
    finishBeforeRemoval();
    // An empty callback is allowed; done then only stores.
    if (m_onDone)
        m_onDone();
}

void SetupWizard::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The whole widget is filled with the theme's background on every paint, which is what
    // WA_OpaquePaintEvent relies on.
    painter.fillRect(rect(), BoardTheme::of(this).palette.background);
}

} // namespace veltro
