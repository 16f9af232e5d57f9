#pragma once

#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>

// Events the teacher puts on the class calendar. Blank titles and malformed day texts (not yyyyMMdd)
// change nothing; leaving the time empty gives an all-day event.

namespace veltro::ClassEventActions {

void addClassEvent(ConfigStore& store, const QString& ymd, const QString& text, const QString& time,
                   const Clock& clock);
// Keeps the event's id, creation time and place in the list.
void updateClassEvent(ConfigStore& store, const QString& id, const QString& ymd, const QString& text,
                      const QString& time);
void removeClassEvent(ConfigStore& store, const QString& id);

} // namespace veltro::ClassEventActions
