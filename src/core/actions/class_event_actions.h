#pragma once

#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>

// The teacher's own dated class events. A blank text or a day text that is not eight characters long
// is ignored; an empty time text means no time.

namespace veltro::ClassEventActions {

void addClassEvent(ConfigStore& store, const QString& ymd, const QString& text, const QString& time,
                   const Clock& clock = Clock::system());
// Keeps the event's id, creation time and place in the list.
void updateClassEvent(ConfigStore& store, const QString& id, const QString& ymd, const QString& text,
                      const QString& time);
void removeClassEvent(ConfigStore& store, const QString& id);

} // namespace veltro::ClassEventActions
