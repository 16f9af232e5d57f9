/*
 * Builds the records page's inputs and callbacks from the class document. recordsInputs copies the
 * document's lists and derives a few values for display. recordsCallbacks wraps each edit action
 * with StoreEdits, so the action receives the store and the clock before the page's own arguments.
 * Both functions only assemble values; nothing touches the store until a callback runs.
 */
#include "app/board/records_wiring.h"

#include "core/actions/classroom_actions.h"
#include "core/actions/records_actions.h"
#include "core/logic/board/board_values.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/print/student_sheet.h"
#include "core/store/config_store.h"

using namespace Qt::StringLiterals;

namespace veltro {

RecordsTool::Inputs recordsInputs(const AppConfig& config, const QDate& today) {
    RecordsTool::Inputs in;
    in.passKinds = config.passKinds;
    in.students = config.students;
    in.notes = config.notes;
    in.pairings = config.pairings;
    in.seatApart = config.seatApart;
    in.today = ymdOf(today);
    // Only whether a lock is present is passed on: a lock that is absent or only whitespace counts
    // as unset.
    in.lockSet = config.recordsLock.has_value() && !config.recordsLock->trimmed().isEmpty();
    in.studentJoined = config.studentJoined;
    in.homework = config.homework;
    in.attendance = config.attendance;
    in.passes = config.passes;
    in.roles = config.roles;
    in.roleTerms = config.roleTerms;
    // A blank or whitespace-only term falls back to kDefaultPassTerm; any other value is kept as
    // stored, untrimmed.
    in.passTerm = config.passTerm.trimmed().isEmpty() ? kDefaultPassTerm.toString() : config.passTerm;
    in.classLabel = classLabelOf(config);
    in.todayLabel = formatKoreanDate(today);
    return in;
}

RecordsTool::Callbacks recordsCallbacks(const StoreEdits& edits, std::function<void()> onUnlock,
                                        std::function<void()> onLock, int lockIterations) {
    RecordsTool::Callbacks cb;
    // Printing is not a document edit, so it bypasses StoreEdits and captures the address of the
    // edits' clock; that Clock must outlive the callback.
    cb.printSheet = [clock = &edits.clock()](const QString& classLabel, const QString& todayLabel, bool includeBad,
                                             const QString& passTerm, const StudentReport& report) {
        return printStudentSheet(classLabel, todayLabel, includeBad, passTerm, report, *clock);
    };
    cb.onAddNote =
        edits([](ConfigStore& s, const Clock& c, const NoteDraft& draft) { RecordsActions::addNote(s, draft, c); });
    cb.onUpdateNote = edits([](ConfigStore& s, const Clock&, const QString& id, const StudentNote& note) {
        RecordsActions::updateNote(s, id, note);
    });
    cb.onRemoveNote = edits([](ConfigStore& s, const Clock&, const QString& id) { RecordsActions::removeNote(s, id); });
    cb.onRemovePairing =
        edits([](ConfigStore& s, const Clock&, const QString& id) { RecordsActions::removePairing(s, id); });
    cb.onAddApart = edits([](ConfigStore& s, const Clock& c, const QString& a, const QString& b, ApartHow how) {
        ClassroomActions::addSeatApart(s, a, b, how, c);
    });
    cb.onSetApartHow = edits([](ConfigStore& s, const Clock&, const QString& id, ApartHow how) {
        ClassroomActions::setSeatApartHow(s, id, how);
    });
    cb.onRemoveApart =
        edits([](ConfigStore& s, const Clock&, const QString& id) { ClassroomActions::removeSeatApart(s, id); });
    // unlock and setLock return the action's result, and with no store they return a
    // default-constructed value of that type; lockIterations is captured by value for both.
    cb.unlock = edits([lockIterations](ConfigStore& s, const Clock&, const QString& code) {
        return RecordsActions::unlockRecords(s, code, lockIterations);
    });
    cb.setLock = edits([lockIterations](ConfigStore& s, const Clock&, const QString& current, const QString& next) {
        return RecordsActions::setRecordsLock(s, current, next, lockIterations);
    });
    cb.onUnlock = std::move(onUnlock);
    cb.onLock = std::move(onLock);
    return cb;
}

} // namespace veltro
