/*
 * Keeps the QR links recently shown, in the config. Showing content goes through useQrLink, which
 * decides what the stored list becomes. Renaming, starring and removing find links by id.
 * Restoring matches by content, so restoring a link whose content is already listed changes
 * nothing.
 */
#include "core/actions/qr_actions.h"

#include "core/logic/links/qr_links.h"
#include "core/store/record_id.h"

namespace veltro::QrActions {
namespace {

// Returns a pointer into the given list, valid only while that list lives; callers copy the link
// out before the list goes away.
const QrLink* linkOf(const QList<QrLink>& links, const QString& content) {
    const auto found =
        std::find_if(links.cbegin(), links.cend(), [&](const QrLink& l) { return l.content == content; });
    return found == links.cend() ? nullptr : &*found;
}

} // namespace

QrLink useQr(ConfigStore& store, const QString& content, const Clock& clock) {
    const qint64 now = clock.nowMs();
    // The id is made before the update, so a newly stored link and the returned one share it.
    const QString idIfNew = newId(clock);
    QrLink used;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        const QList<QrLink> links = useQrLink(c.qrLinks, content, now, idIfNew);
        // The result is looked up in the new list first; if useQrLink did not keep it, the old
        // entry with a fresh time is returned, or else a new link that is not stored.
        if (const QrLink* kept = linkOf(links, content))
            used = *kept;
        else if (const QrLink* known = linkOf(c.qrLinks, content))
            used = known->copyWith({.usedAt = now});
        else
            used = QrLink{.id = idIfNew, .content = content, .title = {}, .starred = false, .usedAt = now};
        // The update always writes the list useQrLink produced.
        return c.copyWith({.qrLinks = links});
    });
    return used;
}

void renameQr(ConfigStore& store, const QString& id, const QString& title) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<QrLink> links = c.qrLinks;
        for (QrLink& l : links) {
            // Every link with the id is renamed; an unknown id changes nothing.
            if (l.id == id)
                l = l.copyWith({.title = title.trimmed()});
        }
        return c.copyWith({.qrLinks = links});
    });
}

void toggleQrStar(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<QrLink> links = c.qrLinks;
        const auto found = std::find_if(links.begin(), links.end(), [&](const QrLink& l) { return l.id == id; });
        if (found == links.end())
            return std::nullopt;
        const QrLink toggled = found->copyWith({.starred = !found->starred});
        // Starring moves the link to the end by erasing and appending it, and `found` is not used
        // after the erase.
        if (toggled.starred) {
            links.erase(found);
            links.append(toggled);
        } else {
            *found = toggled;
        }
        return c.copyWith({.qrLinks = links});
    });
}

void removeQr(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<QrLink> links = c.qrLinks;
        links.removeIf([&](const QrLink& l) { return l.id == id; });
        return c.copyWith({.qrLinks = links});
    });
}

void restoreQr(ConfigStore& store, const QrLink& link) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // A listed link with the same content blocks the restore, whatever its id.
        if (linkOf(c.qrLinks, link.content))
            return std::nullopt;
        QList<QrLink> links = c.qrLinks;
        links.append(link);
        return c.copyWith({.qrLinks = links});
    });
}

} // namespace veltro::QrActions
