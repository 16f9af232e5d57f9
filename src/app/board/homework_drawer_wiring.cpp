/*
 * Binds the homework drawer's buttons to edit actions on the document. Each callback is a lambda
 * handed to StoreEdits, which supplies the store and the board's clock when the drawer calls it.
 * Actions stamped with a day read today from that clock at the moment of the tap, not when the
 * drawer was built.
 */
#include "app/board/homework_drawer_wiring.h"

#include "core/actions/homework_actions.h"
#include "core/actions/pass_actions.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"

namespace veltro {

HomeworkDrawer::Callbacks homeworkDrawerCallbacks(const StoreEdits& edits, std::function<void()> onClose) {
    using Id = QString;
    return {
        .toggleStudentDone = edits([](ConfigStore& store, const Clock& clock, const Id& id, const QString& name) {
            HomeworkActions::toggleStudentDone(store, id, name, clock);
        }),
        .toggleHomeworkPass = edits(
            [](ConfigStore& store, const Clock& clock, const Id& id, const QString& name,
               const std::optional<QString>& kind) { PassActions::toggleHomeworkPass(store, id, name, kind, clock); }),
        .toggleExcluded = edits([](ConfigStore& store, const Clock& clock, const Id& id, const QString& name) {
            // An id no longer in the document leaves everything as it was.
            const std::optional<Homework> item = homeworkById(store.config(), id);
            if (!item)
                return;
            QStringList excluded = item->excluded;
            // Toggles the name; removeAll drops every copy, so a duplicate entry cannot keep the
            // student excluded after a second tap.
            if (excluded.contains(name))
                excluded.removeAll(name);
            else
                excluded.append(name);
            // The whole new excluded list is written back through updateHomework.
            HomeworkActions::updateHomework(store, id, excluded, {}, clock);
        }),
        .markHomeworkLate = edits([](ConfigStore& store, const Clock& clock, const Id& id) {
            HomeworkActions::markHomeworkLate(store, id, ymdOf(clock.now()), clock);
        }),
        .clearHomeworkLate = edits([](ConfigStore& store, const Clock& clock, const Id& id) {
            HomeworkActions::clearHomeworkLate(store, id, clock);
        }),
        .toggleStudentLate = edits([](ConfigStore& store, const Clock& clock, const Id& id, const QString& name) {
            HomeworkActions::toggleStudentLate(store, id, name, ymdOf(clock.now()), clock);
        }),
        .toggleHomeworkAbsent = edits([](ConfigStore& store, const Clock& clock, const Id& id, const QString& name) {
            HomeworkActions::toggleHomeworkAbsent(store, id, name, clock);
        }),
        .grantPassToAll =
            edits([](ConfigStore& store, const Clock& clock, const QStringList& names, const QString& reason) {
                // Passes granted here are always of the homework pass kind, whatever the drawer
                // shows; the reason is the one the drawer passes.
                PassActions::grantPassToAll(store, names, reason, kHomeworkPassId.toString(), clock);
            }),
        .onClose = std::move(onClose),
    };
}

} // namespace veltro
