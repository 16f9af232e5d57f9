#include "features/homework/event_date.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal datePixelSize = 35.2;
constexpr qreal weekdayGap = 6.4; // times the scale

// The width of the text laid out on one line, left to right, rounded up to a whole pixel.
int widthOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? static_cast<int>(std::ceil(line.naturalTextWidth())) : 0;
}

QString weekdayLabel(int weekday) {
    return u'(' + weekdayLetter(weekday) + u')';
}

int widestWeekday(const QFont& font) {
    int widest = 0;
    for (int weekday = 0; weekday < 7; ++weekday)
        widest = std::max(widest, widthOf(weekdayLabel(weekday), font));
    return widest;
}

} // namespace

EventDateStyle eventDateStyle(const BoardTheme& theme, const QColor& color) {
    return {theme.textFont(datePixelSize * theme.scale), color};
}

int eventDateWidth(const BoardTheme& theme) {
    const QFont font = eventDateStyle(theme, {}).font;
    return 2 * widthOf(u"00"_s, font) + widthOf(u"/"_s, font) + static_cast<int>(std::ceil(weekdayGap * theme.scale)) +
           widestWeekday(font);
}

void paintEventDate(QPainter& painter, const QRectF& box, const BoardTheme& theme, const QString& day,
                    const QColor& color, bool emphasis) {
    // Only day texts the card compared with its week reach here; anything else is left blank.
    if (!isDayText(day))
        return;
    const EventDateStyle style = eventDateStyle(theme, color);
    const QFontMetricsF metrics(style.font);
    const qreal numberBox = widthOf(u"00"_s, style.font);
    const qreal slash = widthOf(u"/"_s, style.font);
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    const QString month = QString::number(QStringView(day).mid(4, 2).toInt());
    const QString date = QString::number(QStringView(day).mid(6, 2).toInt());

    painter.save();
    painter.setFont(style.font);
    painter.setPen(style.color);
    qreal x = box.left();
    painter.drawText(QPointF(x + numberBox - metrics.horizontalAdvance(month), baseline), month);
    x += numberBox;
    painter.drawText(QPointF(x, baseline), u"/"_s);
    x += slash;
    painter.drawText(QPointF(x + numberBox - metrics.horizontalAdvance(date), baseline), date);
    x += numberBox + weekdayGap * theme.scale;
    painter.setPen(emphasis ? style.color : theme.palette.ink);
    painter.drawText(QPointF(x, baseline), weekdayLabel(weekdayOfYmd(day)));
    painter.restore();
}

EventDate::EventDate(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void EventDate::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    update();
}

QSize EventDate::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(eventDateStyle(theme, {}).font);
    return {eventDateWidth(theme), static_cast<int>(std::ceil(metrics.height()))};
}

void EventDate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintEventDate(painter, rect(), BoardTheme::of(this), m_inputs.day, m_inputs.color, m_inputs.emphasis);
}

bool EventDate::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

} // namespace veltro
