#pragma once

#include "core/model/school_settings.h"
#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>

namespace veltro::QrActions {

// Records that the content was shown now and returns its link. When the clock was set back so far
// that thirty links look more recent, the link is not kept; the one returned then still carries the
// content and the time, so the QR tool can show it.
QrLink useQr(ConfigStore& store, const QString& content, const Clock& clock);
// The title is trimmed; the empty title brings back the default one.
void renameQr(ConfigStore& store, const QString& id, const QString& title);
// A newly starred link moves to the end; an unstarred one keeps its place.
void toggleQrStar(ConfigStore& store, const QString& id);
void removeQr(ConfigStore& store, const QString& id);
// Puts a removed link back at the end, unless its content has been shown again since.
void restoreQr(ConfigStore& store, const QrLink& link);

} // namespace veltro::QrActions
