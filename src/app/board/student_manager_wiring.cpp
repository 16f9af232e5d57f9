/*
 * Builds the student manager's inputs and callbacks from the class document. studentManagerInputs
 * copies the roster, pass, homework, attendance and note lists and takes today and its label as
 * given. studentManagerCallbacks wraps each roster and pass action in StoreEdits so it gets the
 * store and the clock, and moves onClose and the records page in untouched.
 */
#include "app/board/student_manager_wiring.h"

#include "core/logic/board/board_values.h"
#include "core/actions/classroom_actions.h"
#include "core/actions/pass_actions.h"

namespace veltro {

StudentManager::Inputs studentManagerInputs(const AppConfig& config, const QString& today, const QString& todayLabel) {
    // Designated initializers must follow the declaration order of StudentManager::Inputs, so
    // reordering fields there breaks this build. passTerm is passed as stored, with no default for
    // a blank value.
    return {.students = config.students,
            .studentJoined = config.studentJoined,
            .passes = config.passes,
            .passTerm = config.passTerm,
            .passKinds = config.passKinds,
            .passTermUses = config.passTermUses,
            .today = today,
            .homework = config.homework,
            .attendance = config.attendance,
            .notes = config.notes,
            .classLabel = classLabelOf(config),
            .todayLabel = todayLabel};
}

StudentManager::Callbacks studentManagerCallbacks(const StoreEdits& edits, std::function<QString()> today,
                                                  std::function<void()> onClose,
                                                  decltype(StudentManager::Callbacks::recordsPage) records) {
    using Kind = std::optional<QString>;
    using Uses = std::optional<QStringList>;
    return {
        .setStudents = edits([today](ConfigStore& s, const Clock& clock, const QStringList& lines) {
            // today is called when the roster is set, not when the callbacks are built, so the day
            // stored is the one current at that edit.
            ClassroomActions::setStudents(s, lines, today(), clock);
        }),
        .setStudentJoined = edits([](ConfigStore& s, const Clock& clock, const QString& name, const Kind& day) {
            ClassroomActions::setStudentJoined(s, name, day, clock);
        }),
        .grantPass = edits([](ConfigStore& s, const Clock& clock, const QString& name, const QString& reason,
                              const QString& kind) { PassActions::grantPass(s, name, reason, kind, clock); }),
        .revokePass = edits([](ConfigStore& s, const Clock& clock, const QString& name, const QString& kind) {
            PassActions::revokePass(s, name, kind, clock);
        }),
        .grantPassToAll =
            edits([](ConfigStore& s, const Clock& clock, const QStringList& names, const QString& reason,
                     const QString& kind) { PassActions::grantPassToAll(s, names, reason, kind, clock); }),
        .toggleHomeworkPass =
            edits([](ConfigStore& s, const Clock& clock, const QString& id, const QString& name, const Kind& kind) {
                // Kind is an optional string here and in setStudentJoined; it is passed through
                // unchanged, so the action decides what an absent value means.
                PassActions::toggleHomeworkPass(s, id, name, kind, clock);
            }),
        .setPassTerm =
            edits([](ConfigStore& s, const Clock&, const QString& name) { PassActions::setPassTerm(s, name); }),
        .addPassKind = edits([](ConfigStore& s, const Clock& clock, const QString& name, const QStringList& uses) {
            // Only adding a kind hands the board's clock to the action; updating and removing one
            // do not use it.
            PassActions::addPassKind(s, name, uses, clock);
        }),
        .updatePassKind = edits([](ConfigStore& s, const Clock&, const QString& id, const Kind& name,
                                   const Uses& uses) { PassActions::updatePassKind(s, id, name, uses); }),
        .removePassKind =
            edits([](ConfigStore& s, const Clock&, const QString& id) { PassActions::removePassKind(s, id); }),
        .onClose = std::move(onClose),
        .recordsPage = std::move(records),
    };
}

} // namespace veltro
