/*
 * Binds the week card's callbacks. Homework and class-event edits go through StoreEdits, so each
 * action gets the store and the board's clock. The four navigation callbacks are moved out of the
 * WeekCardNavigation, which is taken by value.
 */
#include "app/board/week_card_wiring.h"

#include "core/actions/class_event_actions.h"
#include "core/actions/homework_actions.h"
#include "core/logic/calendar/time.h"
#include "features/homework/homework_draft.h"

namespace veltro {

MonthEventsCard::Callbacks weekCardCallbacks(const StoreEdits& edits, WeekCardNavigation navigation) {
    return {
        .onAddHomework = edits([](ConfigStore& store, const Clock& clock, const HomeworkDraft& draft) {
            // toNewHomework fills the item first, so the line below overrides whatever pass types
            // it set.
            HomeworkActions::NewHomework item = draft.toNewHomework();
            // The form's "none picked" is stored as an empty list, not as "every pass".
            item.passTypes = draft.passTypes.value_or(QStringList());
            HomeworkActions::addHomework(store, item, clock);
        }),
        .onUpdateHomework =
            edits([](ConfigStore& store, const Clock& clock, const QString& id, const HomeworkDraft& draft) {
                // The draft's exclusion list goes to the action separately from the field changes
                // built by toChanges.
                HomeworkActions::updateHomework(store, id, draft.excluded, draft.toChanges(), clock);
            }),
        .onRemoveHomework = edits([](ConfigStore& store, const Clock& clock, const QString& id) {
            HomeworkActions::removeHomework(store, id, clock);
        }),
        .onToggleHomework = edits([](ConfigStore& store, const Clock& clock, const QString& id) {
            HomeworkActions::toggleHomework(store, id, clock);
        }),
        .onOpenHomework = std::move(navigation.onOpenHomework),
        .onMarkLate = edits([](ConfigStore& store, const Clock& clock, const QString& id) {
            // The late day is the clock's current date, taken when the tap happens, not a date
            // carried by the card.
            HomeworkActions::markHomeworkLate(store, id, ymdOf(clock.now()), clock);
        }),
        .onToggleStudent = edits([](ConfigStore& store, const Clock& clock, const QString& id, const QString& student) {
            HomeworkActions::toggleStudentDone(store, id, student, clock);
        }),
        .onOpenRepeats = std::move(navigation.onOpenRepeats),
        .onOpenHistory = std::move(navigation.onOpenHistory),
        .onWeek = std::move(navigation.onWeek),
        .onAddClassEvent = edits([](ConfigStore& store, const Clock& clock, const ClassEventDraft& draft) {
            // Adding a class event gives the action the clock; updating and removing one do not
            // use it.
            ClassEventActions::addClassEvent(store, draft.date, draft.text, draft.time, clock);
        }),
        .onUpdateClassEvent =
            edits([](ConfigStore& store, const Clock&, const QString& id, const ClassEventDraft& draft) {
                ClassEventActions::updateClassEvent(store, id, draft.date, draft.text, draft.time);
            }),
        .onRemoveClassEvent = edits([](ConfigStore& store, const Clock&, const QString& id) {
            ClassEventActions::removeClassEvent(store, id);
        }),
    };
}

} // namespace veltro
