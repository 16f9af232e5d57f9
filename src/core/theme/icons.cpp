#include "core/theme/icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::StringLiterals;

// The resource initialiser must be called from the global namespace.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace veltro {

QString iconPath(const QString& name) {
    [[maybe_unused]] static const bool resourcesLoaded = (initIconResources(), true);
    return u":/icons/"_s + name + u".svg"_s;
}

void paintIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    [[maybe_unused]] static const bool resourcesLoaded = (initIconResources(), true);
    // Each icon is read once; cards repaint often.
    static QHash<QString, QSvgRenderer*> renderers;
    QSvgRenderer*& cached = renderers[name];
    if (cached == nullptr) {
        // Owned by the application, so the drawings go when the program ends.
        cached = new QSvgRenderer(u":/icons/"_s + name + u".svg"_s, QCoreApplication::instance());
    }
    QSvgRenderer& renderer = *cached;
    if (!renderer.isValid() || box.isEmpty()) {
        return;
    }
    // Drawn once in black at the device's resolution, then every drawn pixel takes the colour.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image(QSize(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter icon(&image);
        icon.setRenderHint(QPainter::Antialiasing);
        renderer.render(&icon);
        icon.setCompositionMode(QPainter::CompositionMode_SourceIn);
        icon.fillRect(image.rect(), color);
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(box.topLeft(), image);
}

} // namespace veltro
