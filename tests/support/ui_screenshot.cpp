#include "support/ui_screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace veltro::test {

QImage renderWidget(QWidget& widget, QSize size) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(size);
    widget.show();
    // Let layouts, pending resizes and posted updates settle before painting. A widget may answer its first
    // resize by moving a child to another layout, whose new size comes with the next round of events.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

QString saveScreenshot(QWidget& widget, QSize size, const QString& name) {
    const QString dir = QStringLiteral(VELTRO_SCREENSHOT_DIR);
    if (!QDir().mkpath(dir)) {
        return {};
    }
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    return renderWidget(widget, size).save(path, "PNG") ? path : QString();
}

} // namespace veltro::test
