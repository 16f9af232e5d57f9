#pragma once

#include "core/actions/homework_actions.h"
#include "core/model/homework.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

// The choices of a homework being added or edited in the week events card, held by the card while the
// form is open so nothing typed or picked is lost when the form is rebuilt.
struct HomeworkDraft {
    HomeworkKind kind = HomeworkKind::homework;
    QString text{};
    QString due{}; // empty: no due day
    QStringList excluded{};
    bool targetFromAll = true;
    bool couponExcluded = false;
    QString makeupDue{};                                  // empty: none; the form never changes it
    std::optional<QStringList> passTypes = QStringList{}; // absent: the kind's default passes

    bool operator==(const HomeworkDraft&) const = default;

    // The stored item's choices.
    [[nodiscard]] static HomeworkDraft of(const Homework& homework);
    // A new item of the kind, titled with what was typed elsewhere (the class-event form): no pass picked.
    [[nodiscard]] static HomeworkDraft blank(HomeworkKind kind = HomeworkKind::homework, const QString& text = {});

    // What the edit actions take to add the draft, or to store it over the item it was made from.
    [[nodiscard]] HomeworkActions::NewHomework toNewHomework() const;
    [[nodiscard]] HomeworkActions::HomeworkChanges toChanges() const;
};

} // namespace veltro
