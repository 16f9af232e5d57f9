/*
 * Builds the readable name of a display from its one-based index, its trimmed name and its rounded
 * logical size.
 */
#include "features/common/displays.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

QString displayLabel(const DisplayInfo& display, int index) {
    // Halves round away from zero, as std::lround does.
    const long width = std::lround(display.size.width());
    const long height = std::lround(display.size.height());
    // Example: index 1, name " Main " and size 1920.5×1080 give "2번 · Main · 1921×1080".
    QString label = QString::number(index + 1) + u"번"_s;
    const QString name = display.name.trimmed();
    if (!name.isEmpty())
        label += u" · "_s + name;
    return label + u" · "_s + QString::number(width) + u"×"_s + QString::number(height);
}

} // namespace veltro
