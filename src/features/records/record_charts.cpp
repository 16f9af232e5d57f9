#include "features/records/record_charts.h"

#include "core/logic/records/behaviour.h"
#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace record_charts_detail {

constexpr qreal kDashEm = 1.0;

QColor kindColour(const QString& id) {
    return QColor::fromRgba(noteKind(id).colour);
}

} // namespace record_charts_detail

namespace rchd = record_charts_detail;

ToneBar::ToneBar(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToneBar::setCounts(qint64 good, qint64 bad) {
    if (good == m_good && bad == m_bad)
        return;
    m_good = good;
    m_bad = bad;
    update();
}

QSize ToneBar::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    return {barWidth, qCeil(std::max<qreal>(barHeight, theme.size(rchd::kDashEm) * 1.3))};
}

void ToneBar::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_good + m_bad <= 0) {
        p.setPen(theme.palette.mutedInk);
        p.setFont(theme.textFont(theme.size(rchd::kDashEm)));
        p.drawText(rect(), Qt::AlignCenter, u"—"_s);
        return;
    }
    const QRectF bar((width() - barWidth) / 2.0, (height() - barHeight) / 2.0, barWidth, barHeight);
    QPainterPath clip;
    clip.addRoundedRect(bar, barHeight / 2.0, barHeight / 2.0);
    p.setClipPath(clip);
    const qreal goodWidth = bar.width() * qreal(m_good) / qreal(m_good + m_bad);
    p.fillRect(QRectF(bar.left(), bar.top(), goodWidth, bar.height()), rchd::kindColour(u"praise"_s));
    p.fillRect(QRectF(bar.left() + goodWidth, bar.top(), bar.width() - goodWidth, bar.height()),
               rchd::kindColour(u"conflict"_s));
}

} // namespace veltro
