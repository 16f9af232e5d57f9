/*
 * Shows one day's notice full-screen on a chalkboard. A framed CardSpotlight body stacks a viewing
 * page, with an optional history column beside the board, over an editing page, and the footer
 * holds a chalk tray, a stamp note and a clock. refresh is the single redraw path: pick,
 * shiftMonth, toggleHistory, chooseStamp and the edit methods change m_viewYmd, m_month,
 * m_historyOpen, m_stampIndex or m_editDay and then call it. The font size the board settles on is
 * kept in m_fittedSize so the editor opens at that size, and edits reach storage only through
 * onSave when editing finishes.
 */
#include "features/notices/notice_spotlight.h"

#include "core/logic/calendar/time.h"
#include "core/logic/notices/notice_lists.h"
#include "core/logic/notices/notice_planning.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/notice_markdown.h"
#include "features/common/rounded_panel.h"
#include "features/notices/notice_calendar.h"
#include "features/notices/notice_text_edit.h"
#include "features/scale/fit_to_card.h"
#include "features/spotlight/card_spotlight.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QColor frameBrown(0x8A, 0x5A, 0x2B);
const QColor boardGreen(0x20, 0x47, 0x34);
const QColor chalkYellow(0xF7, 0xDE, 0x7E);
const QColor chalkBlue(0x9C, 0xC9, 0xE8);
const QColor historySunday(0xFF, 0xA3, 0xA3);
constexpr int frameWidth = 14;
constexpr int historyWidth = 400;
constexpr int historyGap = 28;
constexpr int repeatsNoteGap = 8;

constexpr qreal dateSize = 24;
constexpr qreal dateIconSize = 25.6;
constexpr qreal dateIconGap = 10;
constexpr QMarginsF dateInset(16, 6, 16, 6);
constexpr qreal emptyBoardSize = 40;
constexpr qreal smallTextSize = 17.6;
constexpr qreal stampMessageSize = 15.2;
constexpr qreal footerGap = 24;

constexpr qreal clockSize = 104;
constexpr qreal secondsSize = 44.8;
constexpr qreal secondsGap = 10;
constexpr qreal colonOpacity = 0.4;
constexpr qreal secondsOpacity = 0.5;

// Scales the color's existing alpha, so a color at half opacity faded by 0.4 ends at 0.2 of full
// opacity.
QColor faded(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// "3월 4일 (화)"
QString dateButtonLabel(const QString& day) {
    // Text that does not pass isDayText is shown unchanged.
    if (!isDayText(day)) {
        return day;
    }
    // The month comes from characters 4 and 5 and the day from the last two, and toInt drops
    // leading zeros, so 20250304 reads as month 3, day 4, followed by its weekday letter.
    return QString::number(day.mid(4, 2).toInt()) + u"월 "_s + QString::number(day.right(2).toInt()) + u"일 ("_s +
           weekdayLetter(weekdayOfYmd(day)) + u')';
}

// Digits in cells as wide as the widest digit, so a changing clock never shifts sideways.
void drawDigits(QPainter& painter, const QFont& font, QPointF baseline, const QString& text, const QColor& color,
                qreal* advance = nullptr) {
    // The cell is the widest of the ten digit advances. Every character is centered in its width,
    // and only digits get the cell, so a colon keeps its own advance.
    const QFontMetricsF metrics(font);
    qreal cell = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        cell = std::max(cell, metrics.horizontalAdvance(digit));
    }
    painter.setFont(font);
    painter.setPen(color);
    qreal x = baseline.x();
    for (const QChar c : text) {
        const qreal width = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        painter.drawText(QPointF(x + (width - metrics.horizontalAdvance(c)) / 2, baseline.y()), QString(c));
        x += width;
    }
    // The total width drawn is reported so callers can place the next piece right after it.
    if (advance != nullptr) {
        *advance = x - baseline.x();
    }
}

// Measures the same way drawDigits lays text out, so size hints match what is painted.
qreal digitsWidth(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    qreal cell = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        cell = std::max(cell, metrics.horizontalAdvance(digit));
    }
    qreal width = 0;
    for (const QChar c : text) {
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    }
    return width;
}

// The eraser and three sticks of chalk on the board's ledge; decoration only.
class ChalkTray final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override {
        const qreal u = unit();
        // Seven units of eraser, one unit of gap, three sticks of 0.55 units and two gaps of 0.45
        // units, which is 10.55 units wide and three units tall.
        return QSizeF(7 * u + u + 3 * 0.55 * u + 2 * 0.45 * u, 3 * u).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal u = unit();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal bottom = height();
        // Eraser: felt over wood.
        QPainterPath wood;
        // Each path joins a rounded rect with a plain rect over its top part, so after simplified
        // only the bottom corners of the wood and of the felt stay rounded.
        wood.addRoundedRect(QRectF(0, bottom - 1.2 * u, 7 * u, 1.2 * u), 0.35 * u, 0.35 * u);
        wood.addRect(QRectF(0, bottom - 1.2 * u, 7 * u, 0.4 * u));
        painter.fillPath(wood.simplified(), QColor(0x2A, 0x1A, 0x12));
        QPainterPath felt;
        felt.addRoundedRect(QRectF(0, bottom - 3.0 * u, 7 * u, 1.8 * u), 0.6 * u, 0.6 * u);
        felt.addRect(QRectF(0, bottom - 1.8 * u, 7 * u, 0.6 * u));
        painter.fillPath(felt.simplified(), QColor(0x6B, 0xA0, 0x64));
        // Sticks: white, yellow, blue.
        const struct {
            QColor color;
            qreal height;
        } sticks[] = {{Qt::white, 2.3}, {chalkYellow, 1.8}, {chalkBlue, 2.1}};
        // The sticks start at 8 units, one unit past the seven-unit eraser, and each step moves
        // 0.55 plus 0.45 units.
        qreal x = 8 * u;
        for (const auto& stick : sticks) {
            painter.setBrush(stick.color);
            painter.drawRoundedRect(QRectF(x, bottom - stick.height * u, 0.55 * u, stick.height * u), 0.28 * u,
                                    0.28 * u);
            x += 0.55 * u + 0.45 * u;
        }
    }

private:
    // One unit is the theme's size for 1, so the whole tray scales with the board.
    [[nodiscard]] qreal unit() const { return BoardTheme::of(this).size(1); }
};

// One saved version of the day's notice in the history list.
class StampRow final : public QWidget {
public:
    StampRow(const QString& kind, const QString& time, bool chosen, std::function<void()> onTap)
        : m_kind(kind), m_time(time), m_chosen(chosen), m_onTap(std::move(onTap)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal line = std::max(QFontMetricsF(kindFont(theme)).height(), QFontMetricsF(timeFont(theme)).height());
        // The height fits the taller of the two fonts, plus vertical padding on both sides and the
        // gap below; the width is only a nominal hint.
        return QSizeF(200, line + 2 * vertical + below).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bottom `below` pixels stay empty as the gap between rows, and only the chosen row
        // gets a filled box.
        const QRectF box(0, 0, width(), height() - below);
        if (m_chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.surface);
            painter.drawRoundedRect(box, 12, 12);
        }
        const QRectF inner = box.adjusted(horizontal, vertical, -horizontal, -vertical);
        painter.setFont(kindFont(theme));
        painter.setPen(theme.palette.accent);
        QRectF used;
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, m_kind, &used);
        painter.setFont(timeFont(theme));
        painter.setPen(theme.palette.ink);
        // The time starts 12 pixels after the drawn kind label and is elided to fit the space that
        // is left.
        const QRectF rest = inner.adjusted(used.width() + 12, 0, 0, 0);
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(painter.font()).elidedText(m_time, Qt::ElideRight, rest.width()));
    }
    // Accepting the press makes the release come back to this row.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap counts only when the left button is released inside the row, so dragging off
        // cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    static constexpr qreal horizontal = 12;
    static constexpr qreal vertical = 8;
    static constexpr qreal below = 4;
    [[nodiscard]] static QFont kindFont(const BoardTheme& theme) { return theme.textFont(scaledPx(16, theme)); }
    [[nodiscard]] static QFont timeFont(const BoardTheme& theme) { return theme.textFont(scaledPx(16.8, theme)); }

    QString m_kind;
    QString m_time;
    bool m_chosen;
    std::function<void()> m_onTap;
};

// Reports a tap (press and release inside) on the widget or on any child that leaves the press alone.
class TapArea final : public QWidget {
public:
    explicit TapArea(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    // Only a left press is accepted, so only that press brings the release here; children that
    // accept the press themselves keep the tap.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// The shown day as a stadium; while viewing it opens and closes the history beside the board.
class NoticeSpotlight::DateButton final : public QAbstractButton {
public:
    explicit DateButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(u"notice-date-button"_s);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void set(const QString& day, bool open, bool tappable) {
        // An unchanged call returns early, which spares a geometry update and a repaint on every
        // refresh.
        if (day == m_day && open == m_open && tappable == m_tappable) {
            return;
        }
        m_day = day;
        m_open = open;
        m_tappable = tappable;
        setText(dateButtonLabel(day));
        // refresh passes tappable as not editing, so the button is disabled while editing and the
        // calendar icon is dropped.
        setEnabled(tappable);
        setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setToolTip(open ? u"달력 접기"_s : u"지난 알림장·미리 적은 알림장 보기"_s);
        updateGeometry();
        update();
    }
    [[nodiscard]] bool hasIcon() const { return m_tappable; }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFont font = theme.textFont(scaledPx(dateSize, theme));
        qreal width = digitsWidth(font, text());
        if (m_tappable) {
            // The width uses digitsWidth, as the painting does, and adds the icon and its gap only
            // when tappable.
            width += dateIconGap + scaledPx(dateIconSize, theme);
        }
        const qreal height = std::max(QFontMetricsF(font).height(), m_tappable ? scaledPx(dateIconSize, theme) : 0.0);
        return QSizeF(width + dateInset.left() + dateInset.right(), height + dateInset.top() + dateInset.bottom())
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_open ? theme.palette.accent : theme.palette.softAccent);
        const QRectF box(rect());
        // A corner radius of half the height rounds the ends fully.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QColor ink = m_open ? boardGreen : theme.palette.ink;
        const QFont font = theme.textFont(scaledPx(dateSize, theme));
        const QFontMetricsF metrics(font);
        const QRectF inner = box.marginsRemoved(dateInset);
        // Centers the text's visual middle by putting the baseline half of ascent minus descent
        // below the inner rect's center.
        const qreal baseline = inner.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        qreal advance = 0;
        drawDigits(painter, font, QPointF(inner.left(), baseline), text(), ink, &advance);
        if (m_tappable) {
            const qreal icon = scaledPx(dateIconSize, theme);
            paintIcon(painter, QRectF(inner.left() + advance + dateIconGap, inner.center().y() - icon / 2, icon, icon),
                      u"calendar"_s, ink);
        }
    }

private:
    QString m_day;
    bool m_open = false;
    bool m_tappable = true;
};

// The big clock in chalk: hours and minutes, and the seconds small beside them.
class NoticeSpotlight::ChalkClock final : public QWidget {
public:
    explicit ChalkClock(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(u"notice-chalk-clock"_s);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setTime(const QTime& time) {
        // Milliseconds are dropped, so repeated calls within one second neither repaint nor change
        // the accessible name.
        const QTime shown(time.hour(), time.minute(), time.second());
        if (shown == m_time) {
            return;
        }
        m_time = shown;
        setAccessibleName(u"지금 "_s + QString::number(shown.hour()) + u"시 "_s + QString::number(shown.minute()) +
                          u"분"_s);
        update();
    }
    [[nodiscard]] QString drawnText() const {
        // Follows the painted order: padded hours, a colon, minutes, then the seconds after a gap,
        // which is written here as a space.
        return pad(m_time.hour()) + u':' + pad(m_time.minute()) + u' ' + pad(m_time.second());
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFont big = bigFont(theme);
        const qreal width = digitsWidth(big, u"00:00"_s) + secondsGap + digitsWidth(smallFont(theme), u"00"_s);
        // The height is the big font's ascent plus half its descent, which trims part of the space
        // under the digits.
        return QSizeF(width, QFontMetricsF(big).ascent() + QFontMetricsF(big).descent() / 2).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const QColor ink = theme.palette.ink;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont big = bigFont(theme);
        const qreal baseline = QFontMetricsF(big).ascent();
        qreal x = 0;
        qreal advance = 0;
        drawDigits(painter, big, QPointF(x, baseline), pad(m_time.hour()), ink, &advance);
        x += advance;
        // The colon goes through drawDigits too, so each piece's reported advance places the next;
        // the colon and the seconds are drawn faded.
        drawDigits(painter, big, QPointF(x, baseline), u":"_s, faded(ink, colonOpacity), &advance);
        x += advance;
        drawDigits(painter, big, QPointF(x, baseline), pad(m_time.minute()), ink, &advance);
        x += advance + secondsGap;
        drawDigits(painter, smallFont(theme), QPointF(x, baseline), pad(m_time.second()), faded(ink, secondsOpacity));
    }

private:
    [[nodiscard]] static QFont bigFont(const BoardTheme& theme) { return theme.textFont(scaledPx(clockSize, theme)); }
    [[nodiscard]] static QFont smallFont(const BoardTheme& theme) {
        return theme.textFont(scaledPx(secondsSize, theme));
    }

    QTime m_time{0, 0};
};

Palette NoticeSpotlight::chalkOn(const Palette& board) {
    // Keeps the surrounding board's background and fills every other color with a fixed chalkboard
    // one.
    return {u"chalkboard"_s,          u"칠판"_s,   board.background,        boardGreen, QColor(Qt::white),
            QColor(0xCB, 0xE0, 0xD5), chalkYellow, QColor(0x3E, 0x7A, 0x5E)};
}

// The shown day starts at today, and the calendar month starts at its first six characters.
NoticeSpotlight::NoticeSpotlight(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs), m_viewYmd(inputs.todayYmd),
      m_month(inputs.todayYmd.left(6)), m_host(new QWidget(this)), m_frame(new CardSpotlight),
      m_dateButton(new DateButton), m_clock(new ChalkClock), m_footNote(new BoardLabel),
      m_calendar(
          new NoticeCalendar({[this](int delta) { shiftMonth(delta); }, [this](const QString& day) { pick(day); }})),
      m_fit(new FitToCard), m_markdown(new NoticeMarkdown), m_boardEmpty(new BoardLabel), m_editor(new NoticeTextEdit),
      m_repeatsNote(new BoardLabel) {
    setObjectName(u"notice-spotlight"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_host);
    auto* hostLayout = new QVBoxLayout(m_host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(m_frame);

    m_frame->setBorderColor(frameBrown);
    m_frame->setBorderWidth(frameWidth);
    // A tap outside never closes the spotlight; the frame's close request runs closeSpotlight,
    // which finishes editing first.
    m_frame->setTapToClose(false);
    m_frame->setChips({m_dateButton});
    connect(m_frame, &CardSpotlight::closeRequested, this, &NoticeSpotlight::closeSpotlight);
    connect(m_dateButton, &QAbstractButton::clicked, this, &NoticeSpotlight::toggleHistory);

    // The history beside the board: calendar, then the saved versions of the shown day.
    m_history = new QWidget;
    m_history->setObjectName(u"notice-history"_s);
    m_history->setFixedWidth(historyWidth);
    auto* historyColumn = new QVBoxLayout(m_history);
    historyColumn->setContentsMargins(0, 0, 0, 0);
    historyColumn->setSpacing(0);
    historyColumn->addWidget(m_calendar);
    historyColumn->addSpacing(12);
    auto* stampsLabel = new BoardLabel(u"적은 시각"_s, smallTextSize);
    stampsLabel->setTone(BoardLabel::Tone::mutedInk);
    historyColumn->addWidget(stampsLabel);
    historyColumn->addSpacing(6);
    m_stampBox = new RoundedPanel(16, QMargins(8, 8, 8, 8));
    m_stampBox->setObjectName(u"notice-stamps"_s);
    historyColumn->addWidget(m_stampBox, 1);

    // The board: the notice fitted to it, or a line saying there is none.
    m_board = new TapArea([this] {
        // Tapping the board opens the editor only while it shows the day's current text rather
        // than a stamp, and only when not already editing.
        if (!m_stampIndex && !isEditing()) {
            startEditing();
        }
    });
    m_board->setObjectName(u"notice-spotlight-board"_s);
    auto* boardLayout = new QVBoxLayout(m_board);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    // Fitting starts at fitStart and stays within fitMin and fitMax; each settle is reported to
    // boardSettled.
    m_fit->setRange(fitStart, fitMin, fitMax);
    m_fit->setContent(m_markdown);
    boardLayout->addWidget(m_fit, 1);
    m_boardEmpty->setPixelSize(emptyBoardSize);
    m_boardEmpty->setTone(BoardLabel::Tone::mutedInk);
    m_boardEmpty->setMaxLines(3);
    m_boardEmpty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    boardLayout->addWidget(m_boardEmpty, 1);
    connect(m_fit, &FitToCard::settled, this, &NoticeSpotlight::boardSettled);

    m_viewing = new QWidget;
    auto* viewingRow = new QHBoxLayout(m_viewing);
    viewingRow->setContentsMargins(0, 0, 0, 0);
    viewingRow->setSpacing(historyGap);
    viewingRow->addWidget(m_history);
    viewingRow->addWidget(m_board, 1);

    m_editing = new QWidget;
    auto* editingColumn = new QVBoxLayout(m_editing);
    editingColumn->setContentsMargins(0, 0, 0, 0);
    editingColumn->setSpacing(repeatsNoteGap);
    m_editor->setObjectName(u"notice-spotlight-editor"_s);
    editingColumn->addWidget(m_editor, 1);
    m_repeatsNote->setObjectName(u"notice-spotlight-repeats-note"_s);
    m_repeatsNote->setText(u"되풀이 알림은 아래에 함께 걸려요. 「알림장 화면」에서 고칠 수 있어요."_s);
    m_repeatsNote->setPixelSize(smallTextSize);
    m_repeatsNote->setTone(BoardLabel::Tone::mutedInk);
    editingColumn->addWidget(m_repeatsNote);

    auto* body = new QWidget;
    m_body = new QStackedLayout(body);
    m_body->addWidget(m_viewing);
    m_body->addWidget(m_editing);
    m_frame->setBody(body);

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(0);
    footerRow->addWidget(new ChalkTray, 0, Qt::AlignBottom);
    footerRow->addSpacing(int(footerGap));
    m_footNote->setObjectName(u"notice-stamp-summary"_s);
    m_footNote->setPixelSize(smallTextSize);
    m_footNote->setTone(BoardLabel::Tone::mutedInk);
    footerRow->addWidget(m_footNote, 1, Qt::AlignBottom);
    footerRow->addWidget(m_clock, 0, Qt::AlignBottom);
    m_frame->setFooter(footer);

    if (inputs.startEditing) {
        // With text on the board, editing waits for the fit to settle so that m_fittedSize is
        // known. With nothing to fit, editing starts on the next event loop pass if the spotlight
        // is still shown.
        if (!plainFirstLine(textOf(m_viewYmd)).isEmpty()) {
            m_editWhenFitted = true; // the editor opens at the size the class has been reading
        } else {
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !isEditing()) {
                    startEditing();
                }
            });
        }
    }
    refresh();
}

void NoticeSpotlight::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs) {
        return;
    }
    // A copy of the new inputs carrying the old time is compared with the old inputs. When they
    // are equal only the clock moved, so only the clock is updated and the board is not fitted
    // again.
    const bool onlyTime = [&] {
        Inputs same = inputs;
        same.now = m_inputs.now;
        return same == m_inputs;
    }();
    m_inputs = inputs;
    if (onlyTime) {
        m_clock->setTime(inputs.now.time());
        return;
    }
    refresh();
}

QString NoticeSpotlight::textOf(const QString& day) const {
    // Today reads the text given in the inputs; any other day is worked out from the stored
    // notices and repeats.
    return day == m_inputs.todayYmd ? m_inputs.text : noticeTextOf(m_inputs.notices, m_inputs.noticeRepeats, day);
}

QString NoticeSpotlight::ownOf(const QString& day) const {
    // The own text leaves out repeats, and today again comes from the inputs rather than the
    // stored map.
    return day == m_inputs.todayYmd ? m_inputs.ownText : m_inputs.notices.value(day);
}

QList<NoticeStamp> NoticeSpotlight::stampsOf(const QString& day) const {
    return m_inputs.noticeLog.value(day);
}

QString NoticeSpotlight::boardText() const {
    const QList<NoticeStamp> stamps = stampsOf(m_viewYmd);
    // A stamp index past the end of the day's stamps falls back to the day's current text.
    if (m_stampIndex && *m_stampIndex < stamps.size()) {
        return stamps.at(*m_stampIndex).text;
    }
    return textOf(m_viewYmd);
}

qreal NoticeSpotlight::editPx() const {
    // Before any fit has settled, the font size from the inputs is used.
    return m_fittedSize ? qreal(*m_fittedSize) : m_inputs.fontSize;
}

QString NoticeSpotlight::title() const {
    const QString day = shownDay();
    // Days are compared as text, which orders them correctly for the fixed-width day texts used
    // here.
    QString title = day == m_inputs.todayYmd  ? u"오늘 알림장"_s
                    : day < m_inputs.todayYmd ? u"지난 알림장"_s
                                              : u"미리 적은 알림장"_s;
    if (isEditing()) {
        title += u" 고치는 중"_s;
    }
    return title;
}

QString NoticeSpotlight::footNote() const {
    if (isEditing()) {
        return {};
    }
    const QList<NoticeStamp> stamps = stampsOf(m_viewYmd);
    if (m_stampIndex && *m_stampIndex < stamps.size()) {
        return stampTimeLabel(stamps.at(*m_stampIndex).at) + u"에 "_s + stampKindLabel(stamps, *m_stampIndex) +
               u" — 그때 걸린 글"_s;
    }
    return stampSummary(stamps);
}

void NoticeSpotlight::placeChalkTheme() {
    const BoardTheme board = BoardTheme::of(this);
    BoardTheme::place(m_host, BoardTheme{chalkOn(board.palette), board.font, board.scale});
}

void NoticeSpotlight::refresh() {
    m_frame->setTitle(title());
    m_dateButton->set(shownDay(), m_historyOpen, !isEditing());
    m_clock->setTime(m_inputs.now.time());
    m_footNote->setText(footNote());
    refreshActions();
    // While editing, only the header, the actions and the repeats note change; the board and the
    // history stay as they were behind the stack.
    if (isEditing()) {
        const QString full = textOf(*m_editDay).trimmed();
        // The note shows when the day's full text differs from its own text, as it does when
        // repeats hang under it.
        m_repeatsNote->setVisible(!full.isEmpty() && full != ownOf(*m_editDay).trimmed());
        m_body->setCurrentWidget(m_editing);
        return;
    }
    m_body->setCurrentWidget(m_viewing);
    m_history->setVisible(m_historyOpen);
    if (m_historyOpen) {
        refreshHistory();
    }
    refreshBoard();
}

void NoticeSpotlight::refreshBoard() {
    const QString text = boardText();
    const bool filled = !plainFirstLine(text).isEmpty();
    m_fit->setVisible(filled);
    m_boardEmpty->setVisible(!filled);
    if (filled) {
        // The token holds the day, the stamp, the text and whether the history is open, which
        // changes the board's width. Fitting starts over only when the token changes, so an
        // unrelated refresh keeps the settled size.
        const QString token = m_viewYmd + u'|' + QString::number(m_stampIndex.value_or(-1)) + u'|' + text + u'|' +
                              QString::number(int(m_historyOpen));
        m_markdown->setText(text);
        if (token != m_boardToken) {
            m_boardToken = token;
            m_fit->startOver();
        }
        // Only the settled size of the live text is kept for editing; a stamp's size is never
        // kept.
        if (!m_stampIndex && m_fit->isSettled()) {
            m_fittedSize = m_fit->fontSize();
        }
    } else {
        // A chosen stamp with no text means the notice was erased at that time; otherwise the day
        // simply has no notice.
        m_boardEmpty->setText(m_stampIndex ? u"이때 알림장을 지웠어요."_s : u"이 날 적은 알림장이 없어요."_s);
    }
    m_board->setCursor(m_stampIndex ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void NoticeSpotlight::boardSettled(int fontSize) {
    // Same rule as refreshBoard: a stamp's fit never sets the editing size.
    if (!m_stampIndex) {
        m_fittedSize = fontSize;
    }
    if (!m_editWhenFitted) {
        return;
    }
    // The flag is cleared first so a later settle does not reopen the editor. The start waits for
    // the event loop and checks that the spotlight is still shown and not already editing.
    m_editWhenFitted = false;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isEditing()) {
            startEditing();
        }
    });
}

void NoticeSpotlight::refreshHistory() {
    const NoticeDayMarks marks = noticeDayMarks(m_month, m_inputs.notices, m_inputs.noticeRepeats);
    NoticeDayMarks ownOnly = marks;
    // Today's own text comes from the inputs, which may be newer than the stored map.
    if (m_inputs.todayYmd.left(6) == m_month) {
        // When today falls in the shown month, its own mark is set or removed according to whether
        // the own text from the inputs is blank.
        if (ownOf(m_inputs.todayYmd).trimmed().isEmpty()) {
            ownOnly.own.remove(m_inputs.todayYmd);
        } else {
            ownOnly.own.insert(m_inputs.todayYmd);
        }
    }
    m_calendar->setInputs({boardGreen, historySunday, m_month, m_viewYmd, m_inputs.todayYmd, ownOnly});

    // The list is small and holds no typing, so it is simply laid out again.
    QLayout* layout = m_stampBox->layout();
    discardItems(layout);
    const QList<NoticeStamp> stamps = stampsOf(m_viewYmd);
    if (stamps.isEmpty()) {
        // With no stamps, the message tells a day with no own text apart from a day whose notice
        // was written before times were kept.
        auto* message = new BoardLabel(ownOf(m_viewYmd).trimmed().isEmpty()
                                           ? u"이 날 적은 알림장이 없어요."_s
                                           : u"적은 시각이 남아 있지 않아요.\n(시각을 남기기 전에 적은 알림장)"_s,
                                       stampMessageSize);
        message->setTone(BoardLabel::Tone::mutedInk);
        message->setMaxLines(3);
        message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(message);
        static_cast<QVBoxLayout*>(layout)->addStretch();
        return;
    }
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < stamps.size(); ++i) {
        // The chosen row is the one whose index equals m_stampIndex; tapping it again clears the
        // choice through chooseStamp.
        auto* row = new StampRow(stampKindLabel(stamps, i), stampTimeLabel(stamps.at(i).at), m_stampIndex == i,
                                 [this, i] { chooseStamp(i); });
        row->setObjectName(u"notice-stamp-"_s + QString::number(i));
        column->addWidget(row);
    }
    column->addStretch();
    layout->addWidget(plainScrollArea(rows));
}

void NoticeSpotlight::refreshActions() {
    QStringList wanted;
    if (isEditing()) {
        wanted = {u"알림장 화면"_s, u"✓ 다 고쳤어요"_s};
    } else {
        if (shownDay() != m_inputs.todayYmd) {
            wanted << u"오늘로"_s;
        }
        wanted << u"✎ 고치기"_s;
    }
    // The joined labels are kept as a property; when they match, the existing buttons stay and
    // nothing is rebuilt.
    const QString key = wanted.join(u'|');
    if (property("actionsKey").toString() == key) {
        return;
    }
    setProperty("actionsKey", key);
    QList<QWidget*> actions;
    for (const QString& text : std::as_const(wanted)) {
        auto* button = new SoftButton(text);
        if (text == u"오늘로"_s) {
            button->setObjectName(u"notice-spotlight-today"_s);
            connect(button, &QAbstractButton::clicked, this, [this] { pick(m_inputs.todayYmd); });
        } else if (text == u"✎ 고치기"_s) {
            button->setObjectName(u"notice-spotlight-edit"_s);
            connect(button, &QAbstractButton::clicked, this, &NoticeSpotlight::startEditing);
        } else if (text == u"알림장 화면"_s) {
            button->setObjectName(u"notice-spotlight-page"_s);
            connect(button, &QAbstractButton::clicked, this, [this] {
                // The day is read before finishEditing, because finishEditing clears m_editDay.
                const QString day = m_editDay.value_or(m_viewYmd);
                finishEditing();
                if (m_callbacks.onOpenBoard) {
                    m_callbacks.onOpenBoard(day);
                }
            });
        } else {
            button->setObjectName(u"notice-spotlight-done"_s);
            connect(button, &QAbstractButton::clicked, this, &NoticeSpotlight::finishEditing);
        }
        actions << button;
    }
    m_frame->setActions(actions);
}

void NoticeSpotlight::pick(const QString& day) {
    m_viewYmd = day;
    // Picking a day moves the calendar to that day's month and drops any chosen stamp.
    m_month = day.left(6);
    m_stampIndex.reset();
    refresh();
}

void NoticeSpotlight::shiftMonth(int delta) {
    // The first of the month is built by appending 01, and an invalid month is ignored. Only the
    // calendar month moves; the shown day stays.
    const QDate first = dateOfYmdDate(m_month + u"01"_s);
    if (!first.isValid()) {
        return;
    }
    m_month = ymdOf(first.addMonths(delta)).left(6);
    refresh();
}

void NoticeSpotlight::toggleHistory() {
    if (isEditing()) {
        return;
    }
    m_historyOpen = !m_historyOpen;
    refresh();
}

void NoticeSpotlight::chooseStamp(int index) {
    // Choosing the already chosen stamp goes back to the current text.
    if (m_stampIndex == index) {
        m_stampIndex.reset();
    } else {
        m_stampIndex = index;
    }
    refresh();
}

void NoticeSpotlight::startEditing() {
    if (isEditing()) {
        return;
    }
    // The board's latest settled size is taken before the editing page covers the board.
    if (!m_stampIndex && m_fit->isVisible() && m_fit->isSettled()) {
        m_fittedSize = m_fit->fontSize();
    }
    const Palette& chalk = BoardTheme::of(m_editor).palette;
    m_editor->setTextPixelSize(editPx() * 1.0);
    m_editor->setTextColor(chalk.ink, chalk.mutedInk);
    // The editor gets only the day's own text; repeats stay out of it and are pointed to by the
    // note.
    m_editor->setText(seedText(ownOf(m_viewYmd)));
    const QString day = m_viewYmd;
    m_editor->setPlaceholderText(day == m_inputs.todayYmd  ? u"오늘 알림장을 적어 주세요."_s
                                 : day < m_inputs.todayYmd ? u"이 날 알림장을 적어 주세요."_s
                                                           : u"미리 적어 두면 그 날 저절로 걸려요."_s);
    m_editDay = day;
    // Editing closes the history and drops the stamp, so the viewing page shows the day's text
    // again when editing ends.
    m_historyOpen = false;
    m_stampIndex.reset();
    refresh();
    if (m_callbacks.onEditing) {
        m_callbacks.onEditing(true);
    }
    // The editor is guarded by QPointer because it may be gone before the deferred focus runs.
    QTimer::singleShot(0, this, [editor = QPointer<NoticeTextEdit>(m_editor)] {
        if (editor && editor->isVisible()) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    });
}

void NoticeSpotlight::finishEditing() {
    if (!isEditing()) {
        return;
    }
    const QString day = *m_editDay;
    const QString text = trimEmptyMarkers(m_editor->text());
    // The edit day is cleared before onSave and refresh run, so both already see editing as over.
    m_editDay.reset();
    if (m_callbacks.onSave) {
        m_callbacks.onSave(day, text);
    }
    refresh();
    if (m_callbacks.onEditing) {
        m_callbacks.onEditing(false);
    }
}

void NoticeSpotlight::closeSpotlight() {
    // Editing is finished first so that typed text is saved before onClose.
    finishEditing();
    if (m_callbacks.onClose) {
        m_callbacks.onClose();
    }
}

void NoticeSpotlight::finishBeforeRemoval() {
    finishEditing();
}

bool NoticeSpotlight::event(QEvent* event) {
    // A theme change places the chalk theme on the host again, so it follows the new font and
    // scale.
    if (isBoardThemeChange(event)) {
        placeChalkTheme();
    }
    return QWidget::event(event);
}

} // namespace veltro
