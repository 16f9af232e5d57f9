/*
 * Keeps one process-wide map from host widgets to their placed services, and finds a widget's
 * services by walking up its parents to the nearest host. The two accessors fill in defaults when
 * a field is left empty: the built-in school-data address and the run's font catalog.
 */
#include "features/common/screen_services.h"

#include "core/data/neis_client.h"
#include "core/store/secret_store.h"
#include "core/system/installed_fonts.h"

#include <QHash>
#include <QObject>
#include <QWidget>

namespace veltro {

namespace {

QHash<const QWidget*, ScreenServices>& placedServices() {
    static QHash<const QWidget*, ScreenServices> placed;
    return placed;
}

} // namespace

NeisClient ScreenServices::neisClient() const {
    // Without a secret store, the client gets an empty key.
    const QString key = stores.secrets ? stores.secrets->neisKey() : QString();
    return neisBase.isEmpty() ? NeisClient(key) : NeisClient(key, neisBase);
}

InstalledFontCatalog& ScreenServices::fontCatalog() const {
    return fonts ? *fonts : InstalledFontCatalog::instance();
}

void ScreenServices::place(QWidget* host, const ScreenServices& services) {
    Q_ASSERT(services.clock);
    QHash<const QWidget*, ScreenServices>& placed = placedServices();
    // The destroyed hook is connected only on a host's first placement, so replacing its services
    // adds no second handler; the hook drops the entry, so a freed widget's address never matches
    // later.
    if (!placed.contains(host))
        QObject::connect(host, &QObject::destroyed, [host] { placedServices().remove(host); });
    placed.insert(host, services);
}

ScreenServices ScreenServices::of(const QWidget* widget) {
    const QHash<const QWidget*, ScreenServices>& placed = placedServices();
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const auto found = placed.constFind(w);
        if (found != placed.cend())
            return *found;
    }
    return {};
}

} // namespace veltro
