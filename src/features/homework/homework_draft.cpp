/*
 * Converts between a stored Homework, the draft the edit form holds, and the two argument structs
 * the edit actions take. of() turns an absent due day or makeup day into an empty string. blank()
 * leaves every field but kind and text at the struct's defaults. toNewHomework carries no
 * makeupDue, and toChanges carries no excluded list.
 */
#include "features/homework/homework_draft.h"

namespace veltro {

HomeworkDraft HomeworkDraft::of(const Homework& homework) {
    // Absent optional days become empty strings, which is what the draft uses for "none".
    return {.kind = homework.kind,
            .text = homework.text,
            .due = homework.due.value_or(QString()),
            .excluded = homework.excluded,
            .targetFromAll = homework.targetFromAll,
            .couponExcluded = homework.couponExcluded,
            .makeupDue = homework.makeupDue.value_or(QString()),
            .passTypes = homework.passTypes};
}

HomeworkDraft HomeworkDraft::blank(HomeworkKind kind, const QString& text) {
    // passTypes keeps its default of an empty list, so no pass is picked.
    return {.kind = kind, .text = text};
}

HomeworkActions::NewHomework HomeworkDraft::toNewHomework() const {
    return {.text = text,
            .kind = kind,
            .due = due,
            .excluded = excluded,
            .targetFromAll = targetFromAll,
            .couponExcluded = couponExcluded,
            .passTypes = passTypes};
}

HomeworkActions::HomeworkChanges HomeworkDraft::toChanges() const {
    return {.text = text,
            .kind = kind,
            .due = due,
            .makeupDue = makeupDue,
            .passTypes = passTypes,
            .targetFromAll = targetFromAll,
            .couponExcluded = couponExcluded};
}

} // namespace veltro
