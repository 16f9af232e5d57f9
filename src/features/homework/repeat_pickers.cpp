/*
 * Three controls for a repeat rule: LeadPicker shows how many days ahead the work is posted and
 * offers a fixed menu of leads; TargetPicker shows how many roster names remain targets and opens
 * TargetPopup to leave students out or pick them in; RepeatUntilPicker shows the last day with a
 * clear chip and opens a date picker. Each keeps only the inputs the host gives it and reports
 * choices through callbacks, changing its own look when the host passes the stored value back. All
 * of them restyle on board theme changes, and the lead menu and the target pop-up are built anew
 * on each open and deleted on close.
 */
#include "features/homework/repeat_pickers.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/homework_plan.h"
#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "features/common/date_picker.h"
#include "features/common/flow_layout.h"
#include "features/common/popup_menu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace repeat_pickers_detail {

// Unscaled sizes: pillTextSize reaches HomeworkChip as look.pixelSize, while menuTextSize,
// untilTextSize and calendarMarkSize go through scaledPx before use.
constexpr qreal pillTextSize = 16;
constexpr qreal menuTextSize = 18;
constexpr qreal untilTextSize = 16.8;
constexpr qreal calendarMarkSize = 18;
constexpr qreal clearMarkSize = 12;
constexpr QMarginsF pillInset{12, 5, 12, 5};
constexpr int markGap = 6;
constexpr int popupWidth = 420;
constexpr int popupMargin = 14;
constexpr int chipGap = 6;
constexpr qreal faintBorder = 0.25;

// The shared pill look: the given fill and ink with the common text size and inset; callers set
// border, struck or icon fields on the result afterwards.
HomeworkChip::Look pillLook(const QColor& fill, const QColor& ink) {
    HomeworkChip::Look look;
    look.fill = fill;
    look.ink = ink;
    look.pixelSize = pillTextSize;
    look.inset = pillInset;
    return look;
}

} // namespace repeat_pickers_detail

namespace pickers_look = repeat_pickers_detail;

// ---- lead

LeadPicker::LeadPicker(Callbacks callbacks, QWidget* parent)
    : HomeworkChip(QString(), {}, parent), m_callbacks(std::move(callbacks)) {
    setObjectName(u"lead-picker"_s);
    setToolTip(u"언제 올릴지 — 1주 전이 기본입니다"_s);
    connect(this, &QAbstractButton::clicked, this, &LeadPicker::openMenu);
    // Gives the chip a label and look before the host's first setDays; setDays changes nothing
    // when the value equals the stored one.
    setDays(kDefaultLeadDays);
}

QList<qint64> LeadPicker::menuDays() {
    // The lead choices in days, shortest first and ending with kDefaultLeadDays; openMenu turns
    // each into an entry carrying its day count.
    return {0, 1, 2, 3, kDefaultLeadDays};
}

void LeadPicker::setDays(qint64 days) {
    if (days == m_days)
        return;
    m_days = days;
    setText(u"📤 "_s + leadLabel(days) + u"에 올리기"_s);
    restyle();
}

void LeadPicker::restyle() {
    const Palette& palette = BoardTheme::of(this).palette;
    // A lead of zero days gets the muted surface look, any other lead the accent look.
    setLook(m_days != 0 ? pickers_look::pillLook(palette.accent, Qt::white) : pickers_look::pillLook(palette.surface, palette.mutedInk));
    updateGeometry();
}

QMenu* LeadPicker::openMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(u"lead-menu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const BoardTheme theme = BoardTheme::of(this);
    menu->setFont(theme.textFont(scaledPx(pickers_look::menuTextSize, theme)));
    menu->setStyleSheet(u"QMenu { background: %1; color: %2; }"_s.arg(theme.palette.surface.name(),
                                                                       theme.palette.ink.name()));
    for (const qint64 days : menuDays())
        menu->addAction(leadLabel(days))->setData(days);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        // A choice arriving while the chip is hidden is dropped, so a menu that outlives its row
        // sends nothing; the label waits for the host to call setDays.
        if (isVisible() && m_callbacks.onChanged)
            m_callbacks.onChanged(action->data().toLongLong());
    });
    popupBelow(menu, this);
    return menu;
}

bool LeadPicker::event(QEvent* event) {
    // Restyles on a theme change only while m_days is not negative, then lets the chip handle the
    // event as usual.
    if (isBoardThemeChange(event) && m_days >= 0)
        restyle();
    return HomeworkChip::event(event);
}

// ---- targets

// The pop-up of the target picker. It works on its own copies of the excluded names and the mode, taken when
// it opens, so a tap that comes before the board has stored the last one still builds on it.
class TargetPopup final : public QFrame {
public:
    // Names come from namesOf over the roster lines, and the exclusions and mode are copied; one
    // chip is made per name here and afterwards only the chip looks change.
    TargetPopup(TargetPicker* picker, const TargetPicker::Inputs& inputs)
        : QFrame(picker, Qt::Popup), m_picker(picker), m_names(namesOf(inputs.students)), m_excluded(inputs.excluded),
          m_fromAll(inputs.fromAll), m_all(new HomeworkChip(u"전체"_s, {})), m_note(new BoardLabel) {
        setObjectName(u"target-popup"_s);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(pickers_look::popupMargin, pickers_look::popupMargin, pickers_look::popupMargin, pickers_look::popupMargin);
        column->setSpacing(10);
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        m_all->setObjectName(u"target-all"_s);
        connect(m_all, &QAbstractButton::clicked, this, [this] { flipMode(); });
        top->addWidget(m_all);
        m_note->setPixelSize(pickers_look::pillTextSize);
        m_note->setTone(BoardLabel::Tone::mutedInk);
        m_note->setMaxLines(2);
        top->addWidget(m_note, 1);
        column->addLayout(top);
        auto* chips = new QWidget;
        chips->setFixedWidth(pickers_look::popupWidth);
        // The chip area has a fixed popupWidth, and FlowLayout places the chips within it with
        // chipGap spacing both ways.
        auto* flow = new FlowLayout(chips, pickers_look::chipGap, pickers_look::chipGap);
        for (const QString& name : std::as_const(m_names)) {
            auto* chip = new HomeworkChip(name, {});
            chip->setObjectName(u"target-"_s + name);
            connect(chip, &QAbstractButton::clicked, this, [this, name] { toggle(name); });
            flow->addWidget(chip);
            m_chips << chip;
        }
        column->addWidget(chips);
        restyle();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Palette& palette = BoardTheme::of(this).palette;
        QPainter painter(this);
        painter.fillRect(rect(), palette.surface);
        painter.setPen(withOpacity(palette.mutedInk, pickers_look::faintBorder));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    void toggle(const QString& name) {
        // m_excluded always lists the non-targets in both modes; indexOf and removeAt take out
        // only the first copy, so a name listed twice takes two taps to become a target again.
        const qsizetype at = m_excluded.indexOf(name);
        if (at >= 0)
            m_excluded.removeAt(at);
        else
            m_excluded << name;
        restyle();
        // A single tap reports only the list, not the mode.
        report(std::nullopt);
    }

    // Going to all mode clears the exclusions so every student is a target; going to list mode
    // excludes every name so the choice starts from nobody. E.g. with 20 names, switching to list
    // mode makes m_excluded hold all 20 and the note count read 0.
    void flipMode() {
        m_fromAll = !m_fromAll;
        m_excluded = m_fromAll ? QStringList() : m_names;
        restyle();
        report(m_fromAll);
    }

    // The two reports of a mode change go out together, the mode first.
    void report(std::optional<bool> mode) {
        // The callbacks are read through the picker that made this pop-up; onExcluded goes out on
        // every change, mode flips included, carrying the pop-up's own list.
        const TargetPicker::Callbacks& callbacks = m_picker->m_callbacks;
        if (mode && callbacks.onFromAll)
            callbacks.onFromAll(*mode);
        if (callbacks.onExcluded)
            callbacks.onExcluded(m_excluded);
    }

    void restyle() {
        const Palette& palette = BoardTheme::of(this).palette;
        m_all->setLook(m_fromAll ? pickers_look::pillLook(palette.accent, Qt::white) : pickers_look::pillLook(palette.softAccent, palette.mutedInk));
        // Targets are the names not excluded, the same count TargetPicker shows on its face.
        const auto targets =
            std::count_if(m_names.cbegin(), m_names.cend(), [this](const QString& n) { return !m_excluded.contains(n); });
        const QString count = QString::number(targets) + u"명)"_s;
        m_note->setText(m_fromAll ? u"누른 학생은 대상에서 빠집니다 ("_s + count
                                  : u"대상 학생을 명단에서 추가해 주세요 ("_s + count);
        for (HomeworkChip* chip : std::as_const(m_chips)) {
            // Looks by mode: in all mode an excluded name is red and struck and the rest soft
            // accent; in list mode a target is accent and a non-target soft accent with muted ink.
            // Only targets get the faint border.
            const bool listed = m_excluded.contains(chip->text());
            HomeworkChip::Look look;
            if (m_fromAll && listed) {
                look = pickers_look::pillLook(QColor::fromRgba(kWarningRed), Qt::white);
                look.struck = true;
            } else if (m_fromAll) {
                look = pickers_look::pillLook(palette.softAccent, palette.ink);
            } else if (listed) {
                look = pickers_look::pillLook(palette.softAccent, palette.mutedInk);
            } else {
                look = pickers_look::pillLook(palette.accent, Qt::white);
            }
            if (!listed)
                look.border = withOpacity(palette.mutedInk, pickers_look::faintBorder);
            chip->setLook(look);
        }
    }

    TargetPicker* m_picker;
    QStringList m_names;
    QStringList m_excluded;
    bool m_fromAll;
    HomeworkChip* m_all;
    BoardLabel* m_note;
    QList<HomeworkChip*> m_chips;
};

TargetPicker::TargetPicker(Callbacks callbacks, QWidget* parent)
    : HomeworkChip(QString(), {}, parent), m_callbacks(std::move(callbacks)) {
    setObjectName(u"target-picker"_s);
    setToolTip(u"이 되풀이에서 뺄 아이를 고릅니다"_s);
    connect(this, &QAbstractButton::clicked, this, &TargetPicker::openPopup);
    restyle();
}

void TargetPicker::setInputs(const Inputs& inputs) {
    if (m_shown && inputs == m_inputs)
        return;
    // m_shown lets the first call through even when the inputs equal the defaults, so label and
    // look come from real inputs at least once; event also waits for it before restyling.
    m_shown = true;
    m_inputs = inputs;
    restyle();
}

void TargetPicker::restyle() {
    // E.g. 25 names with 3 excluded reads 22/25. An empty roster disables the chip. List mode is
    // always accent; all mode turns red when anyone is left out and muted surface when everyone is
    // in.
    const QStringList names = namesOf(m_inputs.students);
    const auto targets = std::count_if(names.cbegin(), names.cend(),
                                       [this](const QString& n) { return !m_inputs.excluded.contains(n); });
    setText(u"🙋 명단 "_s + QString::number(targets) + u'/' + QString::number(names.size()));
    setEnabled(!names.isEmpty());
    const Palette& palette = BoardTheme::of(this).palette;
    if (!m_inputs.fromAll)
        setLook(pickers_look::pillLook(palette.accent, Qt::white));
    else if (targets < names.size())
        setLook(pickers_look::pillLook(QColor::fromRgba(kWarningRed), Qt::white));
    else
        setLook(pickers_look::pillLook(palette.surface, palette.mutedInk));
    updateGeometry();
}

QWidget* TargetPicker::openPopup() {
    // With no roster nothing opens and null is returned; otherwise any open pop-up is closed first
    // and a new one is built from the current inputs.
    if (namesOf(m_inputs.students).isEmpty())
        return nullptr;
    if (m_popup)
        m_popup->close();
    m_popup = new TargetPopup(this, m_inputs);
    showBelow(m_popup, this);
    return m_popup;
}

QWidget* TargetPicker::popup() const {
    return m_popup;
}

bool TargetPicker::event(QEvent* event) {
    if (isBoardThemeChange(event) && m_shown)
        restyle();
    return HomeworkChip::event(event);
}

// ---- last day

RepeatUntilPicker::RepeatUntilPicker(Callbacks callbacks, QWidget* parent)
    : QAbstractButton(parent), m_callbacks(std::move(callbacks)), m_clear(new HomeworkChip(QString(), {}, this)) {
    repaintOnThemeChange(this);
    setObjectName(u"until-picker"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_clear->setObjectName(u"until-clear"_s);
    m_clear->setToolTip(u"마지막 날 없애기"_s);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // The clear chip reports nullopt, standing for no last day.
        if (m_callbacks.onChanged)
            m_callbacks.onChanged(std::nullopt);
    });
    connect(this, &QAbstractButton::clicked, this, &RepeatUntilPicker::openPicker);
    restyle();
}

bool RepeatUntilPicker::hasEnded(const std::optional<QString>& until, const QString& today) {
    // Compares the day texts as strings, so ordering depends on the texts sorting like dates; with
    // no last day the rule never counts as ended.
    return until && *until < today;
}

void RepeatUntilPicker::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    restyle();
}

// Rebuilds text, tooltip and the clear chip from m_inputs; the clear chip shows only with a last
// day, and placeClear runs after updateGeometry so it follows the current right edge.
void RepeatUntilPicker::restyle() {
    const std::optional<QString>& until = m_inputs.until;
    if (!until) {
        setText(u"죽 계속"_s);
        setToolTip(u"끝을 안 정했어요 — 누르면 마지막 날을 고릅니다"_s);
    } else {
        // A day typed into the file by hand is shown as it stands; the calendar functions never see it.
        setText(monthDayLabel(*until) + u"까지"_s + (hasEnded(until, m_inputs.today) ? u" (끝남)"_s : QString()));
        setToolTip((isDayText(*until) ? dateLabel(*until) : *until) + u"까지 하고 그칩니다"_s);
    }
    HomeworkChip::Look clear;
    clear.ink = Qt::white;
    clear.icon = u"close"_s;
    clear.iconSize = pickers_look::clearMarkSize;
    clear.inset = {2, 2, 2, 2};
    m_clear->setLook(clear);
    m_clear->setVisible(until.has_value());
    updateGeometry();
    placeClear();
    update();
}

QFont RepeatUntilPicker::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(pickers_look::untilTextSize, theme));
}

qreal RepeatUntilPicker::markSide() const {
    return scaledPx(pickers_look::calendarMarkSize, BoardTheme::of(this));
}

QSize RepeatUntilPicker::sizeHint() const {
    const QFontMetricsF metrics(currentFont());
    // Width adds the inset, calendar mark, gap and text, plus a gap and the clear chip's width
    // when a last day is set; height takes the taller of the text line and the mark. Both are
    // rounded up so the text is not clipped.
    qreal width = pickers_look::pillInset.left() + markSide() + pickers_look::markGap + metrics.horizontalAdvance(text()) + pickers_look::pillInset.right();
    if (m_inputs.until)
        width += pickers_look::markGap + m_clear->sizeHint().width();
    const qreal height = std::max(metrics.height(), markSide()) + pickers_look::pillInset.top() + pickers_look::pillInset.bottom();
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void RepeatUntilPicker::placeClear() {
    const QSize clear = m_clear->sizeHint();
    // Right-aligned inside the right inset but shifted 4 px further right, and centred vertically.
    m_clear->setGeometry(width() - int(pickers_look::pillInset.right()) - clear.width() + 4, (height() - clear.height()) / 2,
                         clear.width(), clear.height());
}

void RepeatUntilPicker::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeClear();
}

void RepeatUntilPicker::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    const bool set = m_inputs.until.has_value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(set ? palette.accent : palette.surface);
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const qreal side = markSide();
    const QRectF mark(pickers_look::pillInset.left(), (height() - side) / 2, side, side);
    const QColor markColor = set ? QColor(Qt::white) : palette.mutedInk;
    paintIcon(painter, mark, u"calendar"_s, markColor);
    if (set) {
        // A tick while the rule runs, a cross once it has stopped, in the calendar's body.
        const qreal inner = side * 0.45;
        const QRectF sign(mark.center().x() - inner / 2, mark.center().y() - inner / 2 + side * 0.12, inner, inner);
        paintIcon(painter, sign, hasEnded(m_inputs.until, m_inputs.today) ? u"close"_s : u"check"_s, markColor);
    }
    painter.setFont(currentFont());
    painter.setPen(set ? QColor(Qt::white) : palette.ink);
    const qreal textLeft = mark.right() + pickers_look::markGap;
    // With a last day the text stops a gap before the clear chip so the two do not overlap;
    // otherwise it runs to the right inset.
    const qreal textRight = set ? m_clear->geometry().left() - pickers_look::markGap : width() - pickers_look::pillInset.right();
    painter.drawText(QRectF(textLeft, 0, textRight - textLeft, height()), Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}

QDialog* RepeatUntilPicker::openPicker() {
    // Needs today as valid day text because the picker is built around today's year.
    if (!isDayText(m_inputs.today))
        return nullptr; // not shown on the board yet
    const QDate today = dateOfYmdDate(m_inputs.today);
    const std::optional<QString>& until = m_inputs.until;
    // Opens on the stored last day when it parses as day text, else on today, so a hand-typed last
    // day starts the picker at today.
    const QDate initial = until && isDayText(*until) ? dateOfYmdDate(*until) : today;
    DatePickerRequest request = datePickerAround(today.year(), initial, u"이 되풀이를 언제까지 할까요"_s);
    request.cancelText = u"그만두기"_s;
    request.confirmText = u"여기까지"_s;
    request.fieldLabel = u"마지막 날"_s;
    return openDatePicker(this, request, [this](const QDate& day) {
        if (m_callbacks.onChanged)
            m_callbacks.onChanged(ymdOf(day));
    });
}

bool RepeatUntilPicker::event(QEvent* event) {
    // Unlike the other two pickers this restyles on every theme change, since its inputs are
    // usable from construction.
    if (isBoardThemeChange(event))
        restyle();
    return QAbstractButton::event(event);
}

} // namespace veltro
