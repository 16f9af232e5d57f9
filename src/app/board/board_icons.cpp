#include "app/board/board_icons.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

using namespace Qt::StringLiterals;

// The resource initialiser must be called from the global namespace.
static void initBoardResources() {
    Q_INIT_RESOURCE(board);
}

namespace veltro {

void paintBoardIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    // Icons are drawn in black and tinted here, so one file serves every palette; the tinted image is
    // kept per name, size and colour because the header repaints its icons often.
    static QHash<QString, QImage> cache;
    static const bool loaded = (initBoardResources(), true);
    Q_UNUSED(loaded);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio)));
    if (pixels.isEmpty())
        return;
    const QString key = name + u'|' + QString::number(pixels.width()) + u'x' + QString::number(pixels.height()) + u'|' +
                        QString::number(color.rgba(), 16);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(u":/board/"_s + name + u".svg"_s);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
        p.end();
        image.setDevicePixelRatio(ratio);
        it = cache.insert(key, image);
    }
    painter.drawImage(box.topLeft(), *it);
}

} // namespace veltro
