/*
 * Lays out and paints a day as a fixed-width date column. A day of this year reads "M/D
 * (weekday)", with month and date right-aligned in two-digit boxes; a day of another year reads
 * "YY. M. D (weekday)". Day texts are read by position: year in the first four characters, month
 * in the next two, date in the two after. eventDateWidth gives the shared width for this year's
 * days and is cached per font and scale; dateCellSize widens a cell only for another year.
 * EventDate is a painted cell, and EventDateButton is a clickable one that shows a muted hint when
 * no day is set.
 */
#include "features/homework/event_date.h"

#include "core/logic/calendar/time.h"
#include "core/system/installed_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal datePixelSize = 35.2;
constexpr qreal weekdayGap = 6.4; // times the scale
// Cap on each static width cache; reaching it clears the whole cache rather than dropping one
// entry.
constexpr qsizetype kKnownWidths = 64;

// Rounded up to a whole pixel, so every row's date column comes out the same.
int widthOf(const QString& text, const QFont& font) {
    return static_cast<int>(std::ceil(laidOutTextWidth(font, text)));
}

QString weekdayLabel(int weekday) {
    return u'(' + weekdayLetter(weekday) + u')';
}

// Laid out once per font: every dated cell of another year asks for it on each layout.
int widestWeekday(const QFont& font) {
    static QHash<QString, int> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    if (known.size() >= kKnownWidths)
        known.clear();
    int widest = 0;
    // Takes the widest of the seven labels, so the column does not change width with the weekday.
    for (int weekday = 0; weekday < 7; ++weekday)
        widest = std::max(widest, widthOf(weekdayLabel(weekday), font));
    known.insert(key, widest);
    return widest;
}

// "23. 3. 6" for a day outside today's year; empty for a day of this year (or when either is no day text).
QString datedWithYear(const QString& day, const QString& today) {
    if (!isDayText(day) || !isDayText(today) || QStringView(day).left(4) == QStringView(today).left(4))
        return {};
    // For day "20230306" and today "20240115" the years differ, so this gives "23. 3. 6"; toInt
    // drops the leading zeros of month and date.
    return QStringView(day).mid(2, 2) + u". "_s + QString::number(QStringView(day).mid(4, 2).toInt()) + u". "_s +
           QString::number(QStringView(day).mid(6, 2).toInt());
}

QSize dateCellSize(const BoardTheme& theme, const EventDate::Inputs& inputs) {
    const QFont font = eventDateStyle(theme, {}).font;
    int width = eventDateWidth(theme);
    // A cell widens only when the year form plus gap and weekday is wider than the shared column;
    // it never narrows below it.
    if (const QString withYear = datedWithYear(inputs.day, inputs.today); !withYear.isEmpty())
        width = std::max(width, widthOf(withYear, font) + static_cast<int>(std::ceil(scaledPx(weekdayGap, theme))) +
                                    widestWeekday(font));
    // The height is the font's line height rounded up.
    return {width, static_cast<int>(std::ceil(QFontMetricsF(font).height()))};
}

} // namespace

EventDateStyle eventDateStyle(const BoardTheme& theme, const QColor& color) {
    return {theme.textFont(scaledPx(datePixelSize, theme)), color};
}

int eventDateWidth(const BoardTheme& theme) {
    const QFont font = eventDateStyle(theme, {}).font;
    // Every row asks on every layout, and the answer depends only on the font and the scale: lay the texts
    // out once for each. A board sees a handful of scales; the memory is dropped if it ever holds many.
    static QHash<QString, int> known;
    // The scale is written with 12 significant digits, so scales that differ only slightly still
    // get their own entries.
    const QString key = font.key() + u'|' + QString::number(theme.scale, 'g', 12);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    if (known.size() >= kKnownWidths)
        known.clear();
    // Two number boxes, the slash, the gap and the widest weekday: the same pieces that
    // paintEventDate lays out for a day of this year.
    const int width = 2 * widthOf(u"00"_s, font) + widthOf(u"/"_s, font) +
                      static_cast<int>(std::ceil(scaledPx(weekdayGap, theme))) + widestWeekday(font);
    known.insert(key, width);
    return width;
}

// Used for accessible names; gives an empty string when the day is not a day text.
QString eventDateText(const QString& day, const QString& today) {
    if (!isDayText(day))
        return {};
    QString date = datedWithYear(day, today);
    if (date.isEmpty())
        date = monthDayLabel(day);
    return date + u' ' + weekdayLabel(weekdayOfYmd(day));
}

void paintEventDate(QPainter& painter, const QRectF& box, const BoardTheme& theme, const QString& day,
                    const QString& today, const QColor& color, bool emphasis) {
    // Only day texts the card compared with its week reach here; anything else is left blank.
    if (!isDayText(day))
        return;
    const EventDateStyle style = eventDateStyle(theme, color);
    const QFontMetricsF metrics(style.font);
    // Rounded up by widthOf, so the boxes drawn here match the widths eventDateWidth added up.
    const qreal numberBox = widthOf(u"00"_s, style.font);
    const qreal slash = widthOf(u"/"_s, style.font);
    // Puts the middle of the glyphs, halfway between ascent and descent, on the box's vertical
    // centre.
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    const QString month = QString::number(QStringView(day).mid(4, 2).toInt());
    const QString date = QString::number(QStringView(day).mid(6, 2).toInt());

    painter.save();
    painter.setFont(style.font);
    painter.setPen(style.color);
    qreal x = box.left();
    if (const QString withYear = datedWithYear(day, today); !withYear.isEmpty()) {
        painter.drawText(QPointF(x, baseline), withYear);
        x += widthOf(withYear, style.font) + scaledPx(weekdayGap, theme);
    } else {
        // Right-aligns the month in its box: a month of "3" starts at the box width of "00" minus
        // the width of "3".
        painter.drawText(QPointF(x + numberBox - metrics.horizontalAdvance(month), baseline), month);
        x += numberBox;
        painter.drawText(QPointF(x, baseline), u"/"_s);
        x += slash;
        painter.drawText(QPointF(x + numberBox - metrics.horizontalAdvance(date), baseline), date);
        x += numberBox + scaledPx(weekdayGap, theme);
    }
    // Only the weekday changes colour: with emphasis it keeps the date colour, otherwise it is
    // drawn in the palette ink.
    painter.setPen(emphasis ? style.color : theme.palette.ink);
    painter.drawText(QPointF(x, baseline), weekdayLabel(weekdayOfYmd(day)));
    painter.restore();
}

EventDate::EventDate(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void EventDate::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    // A day that is not a day text leaves the cell with an empty accessible name.
    setAccessibleName(eventDateText(inputs.day, inputs.today));
    updateGeometry();
    update();
}

QSize EventDate::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    // Hands the inputs, the theme font and the scale to m_size as the key, with dateCellSize as
    // the way to compute the size.
    return m_size.get(std::tuple(m_inputs, theme.font, theme.scale), [&] { return dateCellSize(theme, m_inputs); });
}

void EventDate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintEventDate(painter, rect(), BoardTheme::of(this), m_inputs.day, m_inputs.today, m_inputs.color,
                   m_inputs.emphasis);
}

EventDateButton::EventDateButton(QWidget* parent) : QAbstractButton(parent) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void EventDateButton::setInputs(const EventDate::Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    // An empty day takes the hint as its name; a non-empty day that is not a day text gets an
    // empty name from eventDateText.
    setAccessibleName(inputs.day.isEmpty() ? u"날짜 넣기"_s : eventDateText(inputs.day, inputs.today));
    updateGeometry();
    update();
}

QSize EventDateButton::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    return m_size.get(std::tuple(m_inputs, theme.font, theme.scale), [&] { return dateCellSize(theme, m_inputs); });
}

void EventDateButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    // Only an empty day shows the hint; a non-empty day that is not a day text goes to
    // paintEventDate, which draws nothing.
    if (!m_inputs.day.isEmpty()) {
        paintEventDate(painter, rect(), theme, m_inputs.day, m_inputs.today, m_inputs.color, m_inputs.emphasis);
        return;
    }
    const EventDateStyle style = eventDateStyle(theme, theme.palette.mutedInk);
    painter.setFont(style.font);
    painter.setPen(style.color);
    // The hint is wider than the column in some fonts; cut it rather than spill over the kind chip.
    const QString shown = QFontMetricsF(style.font).elidedText(u"날짜 넣기"_s, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace veltro
