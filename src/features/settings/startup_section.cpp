/*
 * Lets the teacher choose which display the board opens on and whether it starts with Windows.
 * Picking a display creates a DisplayMove attached to the board's window. The move asks first,
 * stores the new display id, moves the window, then shows a KeepDisplayDialog with a countdown; if
 * no one confirms before it runs out, the window goes back and the earlier id is stored again. The
 * section's display pills and autostart tile follow the config store and `sync()` after each
 * change. The move is found again by its object name, which keeps it to one at a time per window.
 */
#include "features/settings/startup_section.h"

#include "core/store/config_store.h"
#include "core/store/record_id.h"
#include "core/system/startup.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/soft_button.h"
#include "features/common/flow_layout.h"
#include "features/settings/settings_tile.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <limits>

using namespace Qt::StringLiterals;

namespace veltro {

namespace startup_ui {

constexpr int kDialogMargin = 28;
constexpr int kDialogGap = 12;
// Also the width `fitHeight()` wraps the texts at, so changing it changes every question's height.
constexpr int kDialogWidth = 560;
// The questions name a display by whatever name it reports, so their texts take every line they need.
constexpr int kEveryLine = std::numeric_limits<int>::max();
constexpr qreal kDialogTitlePx = 26;
constexpr qreal kDialogTextPx = 18;
constexpr qreal kDialogButtonPx = 18;
constexpr qreal kHeadingPx = 18;
constexpr qreal kNotePx = 15.2;
constexpr qreal kChoicePx = 17.6;
constexpr int kChoiceGap = 8;
constexpr int kRowGap = 12;
constexpr int kBlockGap = 24;
// One step of the keep question's countdown; the note is rewritten on every step.
constexpr qint64 kSecondMs = 1000;
// `runningMove()` finds a move among the window's children by this name, so the constructor must
// set it.
const QString kMoveName = u"display-move"_s;

// One move of the board to another display, from the first question to the end of the way back. It
// belongs to the board's window, not to the section that started it: once the board has moved, the
// question is asked and the move undone without an answer even when the section is gone by then, so a
// display nobody saw never keeps the board.
class DisplayMove final : public QObject {
public:
    // The parent is the window, not the section, so the move outlives the section and is destroyed
    // with the window at the latest.
    DisplayMove(QWidget* window, const ScreenServices& services, QString id, QString label)
        : QObject(window), m_window(window), m_services(services), m_id(std::move(id)), m_label(std::move(label)) {
        setObjectName(kMoveName);
        // The display chosen before this move, or nullopt when there was none or there is no
        // store; the way back stores it again.
        if (const ConfigStore* store = m_services.stores.config)
            m_remembered = store->config().startup.displayId;
    }

    // `stillShown` tells whether the section that started the move is still on screen.
    void start(const std::function<bool()>& stillShown) {
        // The first entry of a move's log is marked as such.
        log(m_label + u" 고름"_s, true);
        // A section that is already hidden asks nothing: the move ends at once and nothing is
        // stored.
        if (!stillShown()) {
            finish();
            return;
        }
        // Each callback holds a QPointer, so an answer that arrives after the window, and with it
        // the move, is gone does nothing.
        askMoveDisplay(m_window, m_label, [self = QPointer<DisplayMove>(this)](bool yes) {
            if (self)
                self->answered(yes);
        });
    }

private:
    void answered(bool yes) {
        if (!yes) {
            log(u"그만두기 — 옮기지 않음"_s);
            finish();
            return;
        }
        // The current place is kept before moving; nullopt here means there is no way back, and
        // `moved()` then lets the move stand.
        m_spot = m_services.window.windowSpot ? m_services.window.windowSpot() : std::nullopt;
        // Stored before the window moves, so while the keep question is up the config already
        // names the new display; `kept(false)` writes the old one back.
        storeDisplay(m_id);
        // Without a way to show on a display, the id stays stored and no keep question is asked.
        if (!m_services.window.showOnDisplay) {
            finish();
            return;
        }
        m_services.window.showOnDisplay(m_id, [self = QPointer<DisplayMove>(this)] {
            if (self)
                self->moved();
        });
    }

    void moved() {
        log(u"옮김"_s);
        if (!m_spot) { // nowhere to go back to: the move stays
            finish();
            return;
        }
        log(u"물음창"_s);
        // The area of the chosen display: its visible area when known, else its full size at the
        // origin. If the id is not listed, it stays nullopt and the dialog is not centred.
        std::optional<QRect> area;
        if (m_services.window.displays) {
            for (const DisplayInfo& d : m_services.window.displays()) {
                if (d.id == m_id)
                    area = d.visibleArea.value_or(QRect(QPoint(0, 0), d.size.toSize()));
            }
        }
        // The timers are dereferenced without a check, so a move needs them in its services.
        askKeepDisplay(m_window, m_label, *m_services.timers, area, [self = QPointer<DisplayMove>(this)](bool keep) {
            if (self)
                self->kept(keep);
        });
    }

    // `keep` is false both for the undo button and for a countdown that ran out, since both reject
    // the dialog.
    void kept(bool keep) {
        if (keep) {
            log(u"그대로 두기"_s);
            finish();
            return;
        }
        log(u"되돌리는 중"_s);
        // The old id is stored only once the window is back, and the move ends only then, so no
        // second move starts halfway.
        const auto back = [self = QPointer<DisplayMove>(this)] {
            if (!self)
                return;
            self->log(u"되돌림"_s);
            self->storeDisplay(self->m_remembered);
            self->finish();
        };
        // With no way to put the window back, the old id is still stored, but the window stays
        // where it is.
        if (m_services.window.backToSpot)
            m_services.window.backToSpot(*m_spot, back);
        else
            back();
    }

    void storeDisplay(const std::optional<QString>& id) {
        if (ConfigStore* store = m_services.stores.config) {
            // A value such as "2" sets `displayId`; nullopt clears the choice, which means the
            // system's own placement.
            store->update([&id](const AppConfig& c) {
                return c.copyWith({.startup = id ? c.startup.copyWith({.displayId = *id})
                                                 : c.startup.copyWith({.clearDisplay = true})});
            });
        }
    }

    void log(const QString& text, bool first = false) const { noteMove(text, first, *m_services.clock); }

    // deleteLater lets the callback that is running finish on a live object; after deletion
    // `runningMove()` returns null and a new pick is accepted.
    void finish() { deleteLater(); }

    QWidget* m_window;
    ScreenServices m_services;
    QString m_id;
    QString m_label;
    std::optional<QString> m_remembered;
    std::optional<WindowSpot> m_spot;
};

// The move running on this window, if any.
DisplayMove* runningMove(const QWidget* window) {
    // Direct children only: a move is always created with the window as its parent.
    return window ? window->findChild<DisplayMove*>(kMoveName, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace startup_ui

// ---- the two questions

DisplayQuestion::DisplayQuestion(const Texts& texts, std::function<void(bool)> onAnswer, QWidget* window)
    : QDialog(window) {
    // The note gets `key + "-text"` as its name, so the two questions' notes can be told apart.
    setObjectName(texts.key);
    // The dialog frees itself once answered; for the keep question this runs the destructor that
    // cancels its timer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.title);
    setModal(true);
    setFixedWidth(startup_ui::kDialogWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(startup_ui::kDialogMargin, startup_ui::kDialogMargin, startup_ui::kDialogMargin,
                               startup_ui::kDialogMargin);
    column->setSpacing(startup_ui::kDialogGap);
    auto* title = new BoardLabel(texts.title, startup_ui::kDialogTitlePx, this);
    title->setMaxLines(startup_ui::kEveryLine);
    column->addWidget(title);
    auto* text = new BoardLabel(texts.text, startup_ui::kDialogTextPx, this);
    text->setMaxLines(startup_ui::kEveryLine);
    column->addWidget(text);
    m_note = new BoardLabel(texts.note, startup_ui::kDialogTextPx, this);
    m_note->setObjectName(texts.key + u"-text"_s);
    m_note->setTone(BoardLabel::Tone::mutedInk);
    m_note->setMaxLines(startup_ui::kEveryLine);
    column->addWidget(m_note);
    column->addSpacing(startup_ui::kDialogGap);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(startup_ui::kDialogGap);
    buttons->addStretch(1);
    auto* no = new SoftButton(texts.noLabel, this);
    no->setObjectName(texts.noKey);
    no->setPixelSize(startup_ui::kDialogButtonPx);
    buttons->addWidget(no);
    auto* yes = new Pill(texts.yesLabel, this);
    yes->setObjectName(texts.yesKey);
    yes->setPixelSize(startup_ui::kDialogButtonPx);
    // The yes button is drawn as the selected, stronger choice.
    yes->setSelected(true);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    connect(no, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(yes, &QAbstractButton::clicked, this, &QDialog::accept);
    // `finished` comes for accept and for reject alike, so closing the dialog any way other than
    // yes reports false.
    connect(this, &QDialog::finished, this, [onAnswer = std::move(onAnswer)](int result) {
        if (onAnswer)
            onAnswer(result == QDialog::Accepted);
    });
    // Measured only after every label is in the layout; `setNote` measures again because a new
    // note can take another number of lines.
    fitHeight();
}

void DisplayQuestion::setNote(const QString& note) {
    m_note->setText(note);
    fitHeight();
}

void DisplayQuestion::fitHeight() {
    // A window takes its height from its texts on one line each; at its fixed width they wrap, and each
    // gets the height of its lines.
    setFixedHeight(layout()->totalHeightForWidth(startup_ui::kDialogWidth));
}

void DisplayQuestion::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The whole dialog is filled with the theme's surface colour instead of the platform's dialog
    // background.
    painter.fillRect(rect(), BoardTheme::of(this).palette.surface);
}

void askMoveDisplay(QWidget* window, const QString& label, std::function<void(bool)> onAnswer) {
    auto* dialog = new DisplayQuestion(
        {.key = u"move-display"_s,
         .noKey = u"move-display-cancel"_s,
         .yesKey = u"move-display-ok"_s,
         .title = label + u"(으)로 옮겨 볼까요?"_s,
         .text = u"알림판이 지금 이 화면에서 사라지고 "_s + label + u"에 뜹니다."_s,
         .note = u"옮긴 자리에서 「이 화면이 맞나요?」를 묻습니다.\n그 화면이 꺼져 있거나 안 보이면 아무것도 "
                 u"누르지 말고 10초만 기다리세요 — 저절로 이 화면으로 돌아옵니다."_s,
         .noLabel = u"그만두기"_s,
         .yesLabel = u"옮겨 보기"_s},
        std::move(onAnswer), window);
    // `open()` returns at once with the dialog window-modal; the answer only ever arrives through
    // `onAnswer`.
    dialog->open();
}

KeepDisplayDialog::KeepDisplayDialog(const QString& label, Timers& timers, std::function<void(bool)> onAnswer,
                                     QWidget* window)
    : DisplayQuestion({.key = u"keep-display"_s,
                       .noKey = u"keep-display-no"_s,
                       .yesKey = u"keep-display-yes"_s,
                       .title = u"이 화면이 맞나요?"_s,
                       .text = u"알림판을 "_s + label + u"(으)로 옮겼어요."_s,
                       .note = noteFor(kSeconds),
                       .noLabel = u"되돌리기"_s,
                       .yesLabel = u"네, 여기예요"_s},
                      std::move(onAnswer), window),
      m_timers(timers) {
    // Each timer fires once, and `tick()` starts the next one; the countdown starts when the
    // dialog is built, not when it is shown.
    m_timer = m_timers.start(startup_ui::kSecondMs, [this] { tick(); });
}

KeepDisplayDialog::~KeepDisplayDialog() {
    // Cancelling here keeps a pending tick from running on a destroyed dialog.
    m_timers.cancel(m_timer);
}

QString KeepDisplayDialog::noteFor(int secondsLeft) {
    return u"이 글이 보이면 제대로 옮겨진 거예요.\n"_s + QString::number(secondsLeft) +
           u"초 안에 대답이 없으면 원래 화면으로 돌아갑니다."_s;
}

void KeepDisplayDialog::tick() {
    // The timer that just fired is spent, so it is forgotten before anything else.
    m_timer = 0;
    // A hidden dialog stops counting and starts no new timer.
    if (!isVisible())
        return;
    // With `m_left` at 2, this tick makes it 1 and shows the note for 1 second; the next one makes
    // it 0 and rejects, which answers no and starts the way back.
    --m_left;
    if (m_left < 1) {
        reject();
        return;
    }
    setNote(noteFor(m_left));
    m_timer = m_timers.start(startup_ui::kSecondMs, [this] { tick(); });
}

KeepDisplayDialog* askKeepDisplay(QWidget* window, const QString& label, Timers& timers, std::optional<QRect> area,
                                  std::function<void(bool)> onAnswer) {
    auto* dialog = new KeepDisplayDialog(label, timers, std::move(onAnswer), window);
    if (area) {
        // Sized first so that width and height are real. For an area of 1920×1080 at (1920, 0),
        // the centre is (2879, 539), so a 560×300 dialog moves to (2599, 389).
        dialog->adjustSize();
        dialog->move(area->center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    dialog->open();
    return dialog;
}

// ---- the section

StartupSection::StartupSection(QWidget* parent)
    : SettingsSection(u"startup"_s, u"켤 때"_s,
                      u"알림판을 어느 화면에 띄울지 고르고, 윈도우를 켤 때 같이 켜지게 할 수 있어요"_s, parent) {
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(startup_ui::kRowGap);
    heading->addWidget(new BoardLabel(u"띄울 화면"_s, startup_ui::kHeadingPx, this));
    // Written for zero displays until the first `look()` fills in the real count.
    m_headingNote = new BoardLabel(headingNote(0), startup_ui::kNotePx, this);
    m_headingNote->setObjectName(u"startup-heading-note"_s);
    m_headingNote->setTone(BoardLabel::Tone::mutedInk);
    m_headingNote->setMaxLines(2);
    heading->addWidget(m_headingNote, 1);
    auto* refresh = new SoftButton(u"다시 찾기"_s, this);
    refresh->setObjectName(u"startup-refresh"_s);
    refresh->setPixelSize(startup_ui::kNotePx);
    // Finding the displays again rebuilds every pill from the new list.
    connect(refresh, &QAbstractButton::clicked, this, &StartupSection::look);
    heading->addWidget(refresh);
    body()->addLayout(heading);
    body()->addSpacing(startup_ui::kRowGap);

    // The pills wrap onto new lines inside this widget through the flow layout.
    m_choices = new QWidget(this);
    m_flow = new FlowLayout(m_choices, startup_ui::kChoiceGap, startup_ui::kChoiceGap);
    body()->addWidget(m_choices);
    m_missing = new BoardLabel(missingNote(), startup_ui::kNotePx, this);
    m_missing->setObjectName(u"startup-display-missing"_s);
    // Shown by `sync()` only while the stored display is not among those found.
    m_missing->setColor(QColor::fromRgb(kWarningRed));
    m_missing->setMaxLines(3);
    body()->addSpacing(startup_ui::kRowGap);
    body()->addWidget(m_missing);

    body()->addSpacing(startup_ui::kBlockGap);
    body()->addWidget(new BoardLabel(u"윈도우를 켤 때"_s, startup_ui::kHeadingPx, this));
    body()->addSpacing(startup_ui::kRowGap);
    m_autoStart = new SettingsTile(u"circle"_s, u"윈도우를 켜면 알림판도 같이 켜기"_s, this);
    m_autoStart->setObjectName(u"startup-autostart"_s);
    m_autoStart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_autoStart, &QAbstractButton::clicked, this, &StartupSection::toggleAutoStart);
    body()->addWidget(m_autoStart);
    m_autoStartError = new BoardLabel(u"윈도우를 켤 때 같이 켜지게 바꾸지 못했어요. 잠시 뒤에 다시 눌러 주세요."_s,
                                      startup_ui::kNotePx, this);
    m_autoStartError->setObjectName(u"startup-autostart-error"_s);
    m_autoStartError->setColor(QColor::fromRgb(kWarningRed));
    m_autoStartError->setMaxLines(2);
    m_autoStartError->hide();
    body()->addSpacing(startup_ui::kChoiceGap);
    body()->addWidget(m_autoStartError);
    auto* note = new BoardLabel(u"아침에 컴퓨터를 켜면 알림판이 저절로 뜹니다. 이 컴퓨터를 쓰는 선생님 계정에만 "
                                u"걸립니다."_s,
                                startup_ui::kNotePx, this);
    note->setTone(BoardLabel::Tone::mutedInk);
    note->setMaxLines(3);
    body()->addSpacing(startup_ui::kChoiceGap);
    body()->addWidget(note);

    // Builds at least the "auto" pill now, since `sync()` reads `m_pills.first()` whenever the
    // config changes.
    rebuildChoices();
    // Moves and undoes also write to the store, so the pills follow them through this connection.
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &StartupSection::sync);
    // The first look runs once the section is up, without holding back its first frame.
    services().timers->start(0, [self = QPointer<StartupSection>(this)] {
        if (self)
            self->look();
    });
}

// Counts of 0 and 1 both give the one-screen note; 2 or more give the note about choosing the TV.
QString StartupSection::headingNote(int displayCount) {
    return displayCount > 1 ? u"앞의 TV를 고르면 켤 때마다 거기에 뜹니다"_s
                            : u"지금은 화면이 하나예요 — TV를 연결하면 여기에 나옵니다"_s;
}

QString StartupSection::missingNote() {
    return u"골라 둔 화면이 지금은 안 보여요. 그냥 이 화면에 뜹니다 — TV를 다시 연결하면 거기로 돌아갑니다."_s;
}

// True while any move runs on this window, even one started from a section that has since been
// replaced.
bool StartupSection::busy() const {
    return startup_ui::runningMove(window()) != nullptr;
}

void StartupSection::look() {
    const WindowOps& ops = services().window;
    // With no way to list displays, the list is empty and only the "auto" pill remains.
    m_displays = ops.displays ? ops.displays() : QList<DisplayInfo>{};
    // With no startup entry, `m_startOn` keeps its old value, nullopt at first, and the tile then
    // stays disabled.
    if (StartupEntry* entry = services().startupEntry)
        m_startOn = isStartupEnabled(*entry);
    rebuildChoices();
}

void StartupSection::rebuildChoices() {
    // The old entries go after the event that may have come from one of them.
    for (Pill* pill : std::as_const(m_pills)) {
        m_flow->removeWidget(pill);
        pill->hide();
        pill->deleteLater();
    }
    m_pills.clear();
    const auto addChoice = [this](const QString& key, const QString& label, std::function<void()> onTap) {
        auto* pill = new Pill(label, m_choices);
        pill->setObjectName(u"startup-display-"_s + key);
        pill->setPixelSize(startup_ui::kChoicePx);
        connect(pill, &QAbstractButton::clicked, this, std::move(onTap));
        m_flow->addWidget(pill);
        m_pills.append(pill);
    };
    // The first pill always clears the choice and lets the system place the window.
    addChoice(u"auto"_s, u"윈도우가 두는 대로"_s, [this] {
        if (ConfigStore* store = services().stores.config)
            store->update(
                [](const AppConfig& c) { return c.copyWith({.startup = c.startup.copyWith({.clearDisplay = true})}); });
    });
    for (int i = 0; i < m_displays.size(); ++i) {
        const QString label = displayLabel(m_displays.at(i), i);
        // Pill i+1 belongs to display i; `sync()` relies on this order when it reads `m_pills.at(i
        // + 1)`.
        addChoice(QString::number(i + 1), label, [this, id = m_displays.at(i).id, label] { pickDisplay(id, label); });
    }
    m_headingNote->setText(headingNote(int(m_displays.size())));
    sync();
}

void StartupSection::sync() {
    const ConfigStore* store = services().stores.config;
    const std::optional<QString> chosen = store ? store->config().startup.displayId : std::nullopt;
    // The "auto" pill is selected exactly when no display id is stored.
    m_pills.first()->setSelected(!chosen);
    bool found = false;
    for (int i = 0; i < m_displays.size(); ++i) {
        const bool selected = chosen && m_displays.at(i).id == *chosen;
        found = found || selected;
        m_pills.at(i + 1)->setSelected(selected);
    }
    // For example, a stored id of a TV that is now unplugged selects no display pill and shows the
    // warning.
    m_missing->setVisible(chosen && !found);

    const bool on = m_startOn.value_or(false);
    // An unknown state disables the tile and shows it as off.
    m_autoStart->setEnabled(m_startOn.has_value());
    m_autoStart->setOn(on);
    m_autoStart->setIcon(on ? u"check-circle"_s : u"circle"_s);
}

void StartupSection::pickDisplay(const QString& id, const QString& label) {
    QWidget* board = window();
    // While a move runs, further picks are ignored rather than queued.
    if (startup_ui::runningMove(board))
        return;
    auto* move = new startup_ui::DisplayMove(board, services(), id, label);
    // `stillShown` is checked only at the start; after that the move goes on even if the section
    // is closed.
    move->start([self = QPointer<StartupSection>(this)] { return self && self->isVisible(); });
}

void StartupSection::toggleAutoStart() {
    StartupEntry* entry = services().startupEntry;
    // No entry, or a state never read, means there is nothing to flip.
    if (!entry || !m_startOn)
        return;
    const bool wanted = !*m_startOn;
    // A change that found the entry already as wanted (removed meanwhile, say) counts as done.
    const bool changed = setStartupEnabled(*entry, wanted, QCoreApplication::applicationFilePath()) ||
                         isStartupEnabled(*entry) == wanted;
    // The error stays visible until a later try succeeds.
    m_autoStartError->setVisible(!changed);
    if (!changed)
        return;
    m_startOn = wanted;
    // The config keeps a copy of the wish; the entry itself was already changed above.
    if (ConfigStore* store = services().stores.config)
        store->update([wanted](const AppConfig& c) {
            return c.copyWith({.startup = c.startup.copyWith({.autoStart = wanted})});
        });
    sync();
}

} // namespace veltro
