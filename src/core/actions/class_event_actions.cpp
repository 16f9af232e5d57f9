/*
 * Adds, edits and removes class calendar events, each as one store update. The input is checked
 * inside the update. The text is trimmed, and the day must be exactly eight characters long,
 * otherwise nothing is stored. An empty time is stored as no time.
 */
#include "core/actions/class_event_actions.h"

#include "core/store/record_id.h"

namespace veltro::ClassEventActions {
namespace {

// Only the length is checked; the characters are not checked as a date.
constexpr qsizetype kYmdLength = 8;

bool acceptable(const QString& ymd, const QString& trimmedText) {
    return !trimmedText.isEmpty() && ymd.size() == kYmdLength;
}

std::optional<QString> timeOf(const QString& time) {
    return time.isEmpty() ? std::nullopt : std::optional<QString>(time);
}

} // namespace

void addClassEvent(ConfigStore& store, const QString& ymd, const QString& text, const QString& time,
                   const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        const QString trimmed = text.trimmed();
        if (!acceptable(ymd, trimmed))
            return std::nullopt;
        QList<ClassEvent> events = c.classEvents;
        events.append(ClassEvent{
            .id = newId(clock), .date = ymd, .text = trimmed, .time = timeOf(time), .createdAt = clock.nowMs()});
        return c.copyWith({.classEvents = events});
    });
}

void updateClassEvent(ConfigStore& store, const QString& id, const QString& ymd, const QString& text,
                      const QString& time) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        const QString trimmed = text.trimmed();
        if (!acceptable(ymd, trimmed))
            return std::nullopt;
        // The list is rebuilt in order, so the edited event keeps its place. Every event with the
        // id is replaced, and the others are copied as they are.
        QList<ClassEvent> events;
        events.reserve(c.classEvents.size());
        for (const ClassEvent& e : c.classEvents) {
            events.append(e.id == id ? ClassEvent{.id = e.id,
                                                  .date = ymd,
                                                  .text = trimmed,
                                                  .time = timeOf(time),
                                                  .createdAt = e.createdAt}
                                     : e);
        }
        return c.copyWith({.classEvents = events});
    });
}

void removeClassEvent(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<ClassEvent> events = c.classEvents;
        events.removeIf([&](const ClassEvent& e) { return e.id == id; });
        // An unknown id still stores the unchanged list rather than skipping the update.
        return c.copyWith({.classEvents = events});
    });
}

} // namespace veltro::ClassEventActions
