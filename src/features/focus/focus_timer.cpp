/*
 * Runs a countdown and the two widgets that show and drive it. FocusTimer keeps either an absolute
 * end time or a frozen paused remainder, both in microseconds, and re-arms a one-shot timer every
 * tickMs while running, so that each tick re-reads the clock and reports through onChanged, and
 * the end through onDone. FocusTimerClock only paints the Look it is handed. FocusTimerControls
 * builds steppers and round buttons in a small panel form or a large form under the ring, and
 * turns taps into FocusTimer calls. Its refresh() has to be called again after the timer changes
 * for the enabled arrows, texts and visibility to follow.
 */
#include "features/focus/focus_timer.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "features/common/flow_layout.h"
#include "features/focus/focus_paint.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The ring's measures against b, the size of its number.
constexpr qreal kNumberEm = 11;
// Sizes in this block are multiples of b, the number's pixel size: the ring's side is 3.6 b and
// its stroke is 0.16 b.
constexpr qreal kSideOfB = 3.6;
constexpr qreal kStrokeOfB = 0.16;
constexpr qreal kTrackOpacity = 0.15;
constexpr qreal kPausedArcOpacity = 0.35;
constexpr qreal kEndTitleOfB = 0.5;
constexpr qreal kEndTitleLineHeight = 1.1;
constexpr qreal kEndLineOfB = 0.28;
constexpr qreal kCaptionEm = 1.875;

// Controls, in em.
constexpr qreal kPanelTitleEm = 1.25;
constexpr qreal kPillEm = 1.5;
constexpr qreal kStepperLabelEm = 1.4;
// The timer's pills stand beside round buttons 3.6 em across, so they get more room than the board's pills.
constexpr qreal kPillPaddingH = 22;
constexpr qreal kPillPaddingV = 13;
constexpr qreal kArrowEm = 2.6;
constexpr qreal kDraftEm = 2.4;
constexpr qreal kRoundEm = 3.6;
constexpr qreal kRoundIconEm = 2.2;
constexpr qreal kDisabledOpacity = 0.3;
constexpr int kGap = 12;
constexpr qreal kStepperRadius = 16;

// Minutes offered as start pills in the small panel only.
constexpr std::array kPresetMinutes{1, 3, 5, 10};
// A stepper's increment in microseconds and the label shown in its box and in its arrows' object
// names.
struct Step {
    qint64 length;
    const char16_t* label;
};
// FocusTimerControls::refresh pairs stepper i with kSteps[i], so this order must match the order
// in which the steppers are built.
constexpr std::array kSteps{Step{10 * FocusTimer::second, u"10초"}, Step{30 * FocusTimer::second, u"30초"},
                            Step{FocusTimer::minute, u"1분"}};

const QString kUp = u"＋"_s;
const QString kDown = u"－"_s;

// Converts em to pixels with the theme found for the widget, so sizes follow the board's scale.
qreal px(const QWidget* widget, qreal em) {
    return BoardTheme::of(widget).size(em);
}

} // namespace

// ---- the countdown ----

FocusTimer::FocusTimer(const Clock& clock, Timers& timers, QObject* parent)
    : QObject(parent), m_clock(clock), m_timers(timers) {}

// Cancelling here keeps the timers seam from calling tick() on a destroyed timer.
FocusTimer::~FocusTimer() {
    cancelTicker();
}

// The checks are ordered: an ended round wins over a paused remainder, which wins over an end
// time. With none of these set, the timer is idle.
FocusTimer::Phase FocusTimer::phase() const {
    if (m_ended)
        return Phase::ended;
    if (m_pausedRest)
        return Phase::paused;
    if (m_end)
        return Phase::running;
    return Phase::idle;
}

// The clock only has millisecond resolution, so every "now" is a whole number of milliseconds in
// microseconds.
qint64 FocusTimer::nowUs() const {
    return m_clock.nowMs() * 1000;
}

// While paused the frozen remainder is returned unchanged. While running it is computed from the
// end and clamped at zero, because a late tick can read past the end. Idle and ended both give 0.
qint64 FocusTimer::left() const {
    if (m_pausedRest)
        return *m_pausedRest;
    if (m_end)
        return std::max<qint64>(0, *m_end - nowUs());
    return 0;
}

// Both values are truncated to milliseconds. For example, a 60 s round with 15 s left gives 15000
// / 60000 = 0.25. After stop() the round total is 0, so the guard returns 0 instead of dividing by
// zero.
qreal FocusTimer::fraction() const {
    const qint64 totalMs = m_roundTotal / 1000;
    if (totalMs < 1)
        return 0;
    return std::clamp(qreal(left() / 1000) / qreal(totalMs), 0.0, 1.0);
}

// Starting from the ended phase (one more minute) leaves the set time and the last start alone, so
// restart() repeats the earlier round. For example, a 5 min round ends and then oneMore starts 1
// min, but lastStart stays at 5 min. The phase has to be read before the fields below are cleared.
void FocusTimer::start(qint64 duration) {
    const bool ended = phase() == Phase::ended;
    if (!ended || m_lastStart == 0)
        m_lastStart = duration;
    if (!ended)
        m_setTime = duration;
    m_pausedRest.reset();
    m_ended = false;
    m_roundTotal = duration;
    m_end = nowUs() + duration;
    startTicking();
    changed();
}

// Cancelling first keeps at most one armed ticker.
void FocusTimer::startTicking() {
    cancelTicker();
    m_ticker = m_timers.start(tickMs, [this] { tick(); });
}

// The id is cleared even when none was armed, so ticking() reads false afterwards.
void FocusTimer::cancelTicker() {
    if (m_ticker)
        m_timers.cancel(*m_ticker);
    m_ticker.reset();
}

// The ticker has just fired, so its id is dropped first and cancelTicker() is never handed a spent
// id.
void FocusTimer::tick() {
    m_ticker.reset();
    if (m_end && nowUs() >= *m_end) {
        finishRound();
        return;
    }
    // The timers seam fires once; the next tick is armed before the repaint so a slow paint cannot stop it.
    m_ticker = m_timers.start(tickMs, [this] { tick(); });
    changed();
}

// onDone runs while m_end is still set, so inside it the phase still reads running and left() is
// 0. The ended flag is only set afterwards.
void FocusTimer::finishRound() {
    cancelTicker();
    if (onDone)
        onDone();
    m_end.reset();
    m_ended = true;
    changed();
}

// Resuming rebuilds the end from the current time, so the paused span does not count. Pausing
// reads left() before m_end is reset, because left() computes from m_end and would give 0
// afterwards. When idle or ended nothing happens and no change is reported.
void FocusTimer::pauseOrResume() {
    if (m_pausedRest) {
        m_end = nowUs() + *m_pausedRest;
        m_pausedRest.reset();
        startTicking();
    } else if (m_end) {
        cancelTicker();
        m_pausedRest = left();
        m_end.reset();
    } else {
        return;
    }
    changed();
}

// Returns to idle. The set time and the last start survive, so the draft display and restart keep
// their values.
void FocusTimer::stop() {
    cancelTicker();
    m_end.reset();
    m_pausedRest.reset();
    m_roundTotal = 0;
    m_ended = false;
    changed();
}

// Before any round has started lastStart is 0, so the set time is used instead.
void FocusTimer::restart() {
    start(m_lastStart < 1 ? m_setTime : m_lastStart);
}

void FocusTimer::oneMore() {
    start(minute);
}

// Idle and ended adjust the set time within [10 s, 99:59]. A running or paused round adjusts the
// time left within [1 s, 99:59]. For example, with 5 s left a -10 s step gives -5 s, which is
// below minLeft, so the step is refused.
bool FocusTimer::canAdjust(qint64 step) const {
    switch (phase()) {
    case Phase::idle:
    case Phase::ended: {
        const qint64 r = m_setTime + step;
        return r >= minSetTime && r <= maxTime;
    }
    case Phase::running:
    case Phase::paused: {
        const qint64 r = left() + step;
        return r >= minLeft && r <= maxTime;
    }
    }
    // Reached only if the phase holds a value outside the enum.
    return false;
}

// A running round moves its end time, and a paused round moves its remainder. The round total
// follows the step but never drops below left(), which keeps fraction() at or below 1. For
// example, total 60 s with 50 s left, plus 30 s, gives total 90 s with 80 s left.
void FocusTimer::adjust(qint64 step) {
    if (!canAdjust(step))
        return;
    const Phase now = phase();
    if (now == Phase::idle || now == Phase::ended) {
        m_setTime += step;
    } else {
        if (m_pausedRest)
            *m_pausedRest += step;
        else
            *m_end += step;
        m_roundTotal = std::max(m_roundTotal + step, left());
    }
    changed();
}

void FocusTimer::changed() {
    if (onChanged)
        onChanged();
}

// Microseconds are truncated to milliseconds, then rounded up to whole seconds. For example, 59
// 100 000 µs becomes 59100 ms, which shows 60. A negative input shows 0.
qint64 shownSeconds(qint64 left) {
    const qint64 ms = std::max<qint64>(0, left / 1000);
    return (ms + 999) / 1000;
}

// Minutes are padded to two digits but not capped; maxTime gives at most 99:59.
QString minutesSeconds(qint64 seconds) {
    return u"%1:%2"_s.arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The test is on the shown seconds: 60 shown is green, 59 shown is red.
QColor timerColor(qint64 seconds, bool ended) {
    return ended || seconds < 60 ? QColor::fromRgba(kWarningRed) : QColor::fromRgba(kGoodGreen);
}

// ---- the ring ----

FocusTimerClock::FocusTimerClock(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setObjectName(u"timer-clock"_s);
}

void FocusTimerClock::setLook(const Look& look) {
    if (look == m_look)
        return;
    m_look = look;
    // The object name marks the ended look separately from the counting one.
    setObjectName(look.ended ? u"timer-done"_s : u"timer-clock"_s);
    update();
}

QSize FocusTimerClock::sizeHint() const {
    // The ring is sized for a number at kNumberEm, three point six times that number's pixel size
    // on each side.
    const int side = qCeil(kSideOfB * px(this, kNumberEm));
    return {side, side};
}

void FocusTimerClock::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    // b is taken from the actual square side rather than the theme, so the ring, the number and
    // the captions all scale with the widget.
    const qreal side = std::min(width(), height());
    const qreal b = side / kSideOfB;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const qint64 seconds = shownSeconds(m_look.left);
    const QColor color = timerColor(seconds, m_look.ended);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = kStrokeOfB * b;
    // The ellipse is inset by half the stroke so that the pen stays inside the square.
    const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(color, kTrackOpacity), stroke));
    p.drawEllipse(ring);
    // At a fraction of 0 only the faint track is drawn.
    if (m_look.fraction > 0) {
        QPen arc(withOpacity(color, m_look.paused ? kPausedArcOpacity : 1.0), stroke);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // The arc always ends at twelve o'clock; the part already used up grows clockwise from there.
        const qreal startClockwise = (1 - m_look.fraction) * 360.0 - 90.0;
        p.drawArc(ring, qRound(-startClockwise * 16), qRound(-m_look.fraction * 360.0 * 16));
    }

    const QPointF centre = box.center();
    if (m_look.ended) {
        const QFont title = theme.textFont(kEndTitleOfB * b);
        const QFont line = theme.textFont(kEndLineOfB * b);
        const qreal titleHeight = title.pixelSize() * kEndTitleLineHeight;
        const qreal lineHeight = QFontMetricsF(line).height();
        // The title and the line are stacked as one block centred on the ring's middle.
        const qreal top = centre.y() - (titleHeight + lineHeight) / 2;
        p.setFont(title);
        p.setPen(QColor::fromRgba(kWarningRed));
        p.drawText(QRectF(box.left(), top, side, titleHeight), Qt::AlignCenter, u"앞에 보세요!"_s);
        p.setFont(line);
        p.setPen(palette.ink);
        p.drawText(QRectF(box.left(), top + titleHeight, side, lineHeight), Qt::AlignCenter, u"시간이 다 되었어요"_s);
        return;
    }
    // The caption keeps its em ratio to the number: 1.875 / 11 of b.
    const QFont caption = theme.textFont(b * kCaptionEm / kNumberEm);
    const QFont number = theme.textFont(b);
    const qreal captionHeight = QFontMetricsF(caption).height();
    const qreal numberHeight = number.pixelSize();
    // The number's height is its pixel size, not its font metrics, so the caption and number block
    // is centred on that.
    const qreal top = centre.y() - (captionHeight + numberHeight) / 2;
    p.setFont(caption);
    p.setPen(palette.mutedInk);
    p.drawText(QRectF(box.left(), top, side, captionHeight), Qt::AlignCenter,
               m_look.paused ? u"멈춤"_s : u"남은 시간"_s);
    const QString text = minutesSeconds(seconds);
    p.setPen(m_look.paused ? palette.mutedInk : color);
    // The digit cells are centred horizontally by their measured width, with the baseline placed
    // just under the caption.
    drawDigitCells(p, centre.x() - digitCellsWidth(text, number) / 2,
                   top + captionHeight + focus::baselineIn(number, 1.0), text, number);
}

// ---- the controls ----

namespace {

// An arrow of a stepper: faint and deaf when its step would leave the allowed range.
class Arrow final : public QAbstractButton {
public:
    Arrow(const QString& icon, QWidget* parent) : QAbstractButton(parent), m_icon(icon) {
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QSize sizeHint() const override {
        // Arrow size is in theme em, which is why theme changes call updateGeometry.
        const int side = qCeil(px(this, kArrowEm));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // refresh() enables an arrow only when canAdjust allows its step; a disabled arrow is
        // drawn faded.
        p.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
        paintIcon(p, QRectF(rect()), m_icon, BoardTheme::of(this).palette.ink);
    }
    bool event(QEvent* e) override {
        if (isBoardThemeChange(e))
            updateGeometry();
        return QAbstractButton::event(e);
    }

private:
    QString m_icon;
};

} // namespace

// A soft box with the step's label and an up arrow above a down arrow.
class FocusTimerControls::Stepper final : public QWidget {
public:
    Stepper(const QString& label, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 6, 8, 6);
        row->setSpacing(6);
        auto* text = new BoardLabel(label, kStepperLabelEm * BoardTheme::baseEm, this);
        row->addWidget(text);
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        up = new Arrow(u"chevron-up"_s, this);
        down = new Arrow(u"chevron-down"_s, this);
        // Object names combine the sign with the step label, so each of the six arrows gets a
        // distinct name.
        up->setObjectName(u"timer-"_s + kUp + label);
        down->setObjectName(u"timer-"_s + kDown + label);
        arrows->addWidget(up);
        arrows->addWidget(down);
        row->addLayout(arrows);
    }
    // Left public so that FocusTimerControls can connect the arrows and toggle whether they are
    // enabled.
    QAbstractButton* up;
    QAbstractButton* down;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(BoardTheme::of(this).palette.softAccent);
        p.drawRoundedRect(QRectF(rect()), kStepperRadius, kStepperRadius);
    }
};

// A circle with an icon; filled ones carry the accent.
class FocusTimerControls::RoundButton final : public QAbstractButton {
public:
    explicit RoundButton(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    // Icon, tooltip and fill change in place, so refresh() can flip pause and play without
    // rebuilding the button.
    void set(const QString& icon, const QString& tip, bool filled) {
        m_icon = icon;
        m_filled = filled;
        setToolTip(tip);
        update();
    }
    [[nodiscard]] bool filled() const { return m_filled; }
    [[nodiscard]] QSize sizeHint() const override {
        const int side = qCeil(px(this, kRoundEm));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Palette& palette = BoardTheme::of(this).palette;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = m_filled ? palette.accent : palette.softAccent;
        // A pressed button darkens by mixing in 12% ink.
        if (isDown())
            fill = mixed(fill, palette.ink, 0.12);
        p.setBrush(fill);
        const qreal side = std::min(width(), height());
        const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
        p.drawEllipse(circle);
        // The icon keeps the same ratio to the circle as kRoundIconEm does to kRoundEm.
        const qreal icon = side * kRoundIconEm / kRoundEm;
        paintIcon(p, QRectF(circle.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), m_icon,
                  m_filled ? QColor(Qt::white) : palette.ink);
    }
    bool event(QEvent* e) override {
        if (isBoardThemeChange(e))
            updateGeometry();
        return QAbstractButton::event(e);
    }

private:
    QString m_icon;
    bool m_filled = false;
};

// Both forms get the three steppers and the stop button. The small form adds the title, presets,
// draft and start; the large form adds pause, restart and one-more.
FocusTimerControls::FocusTimerControls(FocusTimer* timer, bool large, QWidget* parent)
    : QWidget(parent), m_timer(timer), m_large(large) {
    setObjectName(large ? u"timer-controls"_s : u"timer-panel"_s);
    const auto pill = [this](const QString& text, bool filled) {
        auto* p = new Pill(text, this);
        p->setObjectName(u"timer-"_s + text);
        p->setPixelSize(kPillEm * BoardTheme::baseEm);
        p->setPadding(kPillPaddingH, kPillPaddingV);
        p->setSelected(filled);
        return p;
    };
    for (const Step& step : kSteps) {
        auto* stepper = new Stepper(QString::fromUtf16(step.label), this);
        const qint64 length = step.length;
        // Each stepper's length is captured by value, so the lambdas stay valid after the loop.
        connect(stepper->up, &QAbstractButton::clicked, this, [this, length] { m_timer->adjust(length); });
        connect(stepper->down, &QAbstractButton::clicked, this, [this, length] { m_timer->adjust(-length); });
        m_steppers << stepper;
    }
    m_stop = new RoundButton(this);
    m_stop->setObjectName(u"timer-그만"_s);
    m_stop->set(u"stop"_s, u"정지"_s, false);
    connect(m_stop, &QAbstractButton::clicked, this, [this] { m_timer->stop(); });

    if (!large) {
        auto* title = new BoardLabel(u"타이머"_s, kPanelTitleEm * BoardTheme::baseEm, this);
        title->setTone(BoardLabel::Tone::mutedInk);
        m_title = title;
        for (const int minutes : kPresetMinutes) {
            auto* preset = pill(QString::number(minutes) + u"분"_s, false);
            connect(preset, &QAbstractButton::clicked, this,
                    [this, minutes] { m_timer->start(minutes * FocusTimer::minute); });
            m_presets << preset;
        }
        auto* draft = new BoardLabel(QString(), kDraftEm * BoardTheme::baseEm, this);
        draft->setObjectName(u"timer-draft"_s);
        m_draft = draft;
        m_start = new RoundButton(this);
        m_start->setObjectName(u"timer-시작"_s);
        m_start->set(u"play"_s, u"시작"_s, true);
        // The set time is read at click time, so steps taken before the click are included.
        connect(m_start, &QAbstractButton::clicked, this, [this] { m_timer->start(m_timer->setTime()); });

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kGap);
        // The flow layouts are made without a parent and are owned by the column once they are
        // added to it.
        auto* first = new FlowLayout(nullptr, kGap, kGap);
        first->setCentred(true);
        first->addWidget(m_title);
        for (QWidget* preset : std::as_const(m_presets))
            first->addWidget(preset);
        auto* second = new FlowLayout(nullptr, kGap, kGap);
        second->setCentred(true);
        for (Stepper* stepper : std::as_const(m_steppers))
            second->addWidget(stepper);
        second->addWidget(m_draft);
        second->addWidget(m_start);
        column->addLayout(first);
        column->addLayout(second);
        // In the small form the stop button never shows, because refresh() returns before touching
        // visibility.
        m_stop->hide();
    } else {
        m_pause = new RoundButton(this);
        connect(m_pause, &QAbstractButton::clicked, this, [this] { m_timer->pauseOrResume(); });
        // The restart pill starts empty; refresh() writes the last start into it.
        m_restart = pill(QString(), true);
        // m_restart is stored as a QWidget, so it is cast back to reach the Pill's clicked signal.
        connect(static_cast<Pill*>(m_restart), &QAbstractButton::clicked, this, [this] { m_timer->restart(); });
        m_oneMore = pill(u"1분 더"_s, false);
        connect(static_cast<Pill*>(m_oneMore), &QAbstractButton::clicked, this, [this] { m_timer->oneMore(); });
        auto* row = new FlowLayout(this, kGap, kGap);
        row->setContentsMargins(0, 0, 0, 0);
        row->setCentred(true);
        for (Stepper* stepper : std::as_const(m_steppers))
            row->addWidget(stepper);
        row->addWidget(m_pause);
        row->addWidget(m_restart);
        row->addWidget(m_oneMore);
        row->addWidget(m_stop);
    }
    // Shows the current phase from the start instead of waiting for the first change.
    refresh();
}

void FocusTimerControls::refresh() {
    const FocusTimer::Phase phase = m_timer->phase();
    const bool ended = phase == FocusTimer::Phase::ended;
    for (qsizetype i = 0; i < m_steppers.size(); ++i) {
        m_steppers[i]->up->setEnabled(m_timer->canAdjust(kSteps[i].length));
        m_steppers[i]->down->setEnabled(m_timer->canAdjust(-kSteps[i].length));
    }
    // The draft label only exists in the small form; it shows the set time as MM:SS.
    if (m_draft)
        static_cast<BoardLabel*>(m_draft)->setText(minutesSeconds(m_timer->setTime() / FocusTimer::second));
    if (!m_large)
        return;
    // In the large form, the steppers and pause show while a round is counting or paused, and
    // restart and one-more show only once it has ended. Stop stays visible throughout.
    for (Stepper* stepper : std::as_const(m_steppers))
        stepper->setVisible(!ended);
    m_pause->setVisible(!ended);
    const bool paused = phase == FocusTimer::Phase::paused;
    m_pause->setObjectName(paused ? u"timer-이어서"_s : u"timer-멈춤"_s);
    // A paused round shows a filled play button; otherwise an unfilled pause.
    m_pause->set(paused ? u"play"_s : u"pause"_s, paused ? u"이어서"_s : u"일시정지"_s, paused);
    auto* restart = static_cast<Pill*>(m_restart);
    const QString restartText = u"다시 시작 "_s + minutesSeconds(m_timer->lastStart() / FocusTimer::second);
    // The text and geometry are updated only when the last start differs, avoiding a relayout on
    // every tick.
    if (restart->text() != restartText) {
        restart->setText(restartText);
        restart->setObjectName(u"timer-"_s + restartText);
        restart->updateGeometry();
    }
    m_restart->setVisible(ended);
    m_oneMore->setVisible(ended);
}

int FocusTimerControls::heightForWidth(int width) const {
    if (!layout())
        return 0;
    // The flow layouts wrap, so their height depends on the width; the size hint height is the
    // fallback.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

QSize FocusTimerControls::sizeHint() const {
    return layout() ? layout()->totalSizeHint() : QSize();
}

void FocusTimerControls::mousePressEvent(QMouseEvent* event) {
    // Accepting both press and release stops taps from reaching the parent.
    event->accept();
}

void FocusTimerControls::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace veltro
