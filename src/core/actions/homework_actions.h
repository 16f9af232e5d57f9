#pragma once

#include "core/model/app_config.h"
#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The edits of homework items, of each student's state on an item and of repeat rules. Each action makes at most one
// ConfigStore::update and re-derives done times and completion of the items it touches in that same update. A `student`
// may be a raw roster line: it is cleaned to the student's name first. `today` is the board's day text.

namespace veltro {

// The first item with the id, or none.
[[nodiscard]] std::optional<Homework> homeworkById(const AppConfig& config, const QString& id);

// An item after its absences changed (a mark on the item or an attendance entry), inside the update
// that moves the document from `before` to `after`: completion follows the new absences, and an item
// that only the change completed counts as completed by the end of its due day. A completion the old
// document already implied is first stamped as it stands, so it is never back-dated by a later change.
[[nodiscard]] Homework afterAbsenceChange(const Homework& item, const Homework& changed, const AppConfig& before,
                                          const AppConfig& after, qint64 nowMs);
// The same with each side's attendance handed apart: the document's list, or just the entries of the
// item's day (`AttendanceByDay::of`), which give the same answers.
[[nodiscard]] Homework afterAbsenceChange(const Homework& item, const Homework& changed, const AppConfig& before,
                                          const QList<AttendanceEntry>& attendanceBefore, const AppConfig& after,
                                          const QList<AttendanceEntry>& attendanceAfter, qint64 nowMs);

using HomeworkEdit = std::function<Homework(const Homework&)>;

// Every item with the id run through `edit`, then re-derived as after a change of its students'
// state: newly ticked students get their done time, then completion is worked out again.
[[nodiscard]] AppConfig withHomeworkEdited(const AppConfig& config, const QString& id, const HomeworkEdit& edit,
                                           qint64 nowMs);

namespace HomeworkActions {

// ---- homework items

struct NewHomework {
    QString text{};
    HomeworkKind kind = HomeworkKind::homework;
    QString due{}; // empty: no due day
    QStringList excluded{};
    bool targetFromAll = true;
    bool couponExcluded = false;
    std::optional<QStringList> passTypes{}; // none: the kind's default passes
};

// Fields an edit may change; a field left out keeps the stored value. An empty `due` or `makeupDue`
// removes the day; a blank text keeps the old one.
struct HomeworkChanges {
    std::optional<QString> text{};
    std::optional<HomeworkKind> kind{};
    std::optional<QString> due{};
    std::optional<QString> makeupDue{};
    std::optional<QStringList> passTypes{};
    std::optional<bool> targetFromAll{};
    std::optional<bool> couponExcluded{};
};

void addHomework(ConfigStore& store, const NewHomework& item, const Clock& clock);
// `excluded` always replaces the item's excluded students (students leaving the targets leave lateBy too).
void updateHomework(ConfigStore& store, const QString& id, const QStringList& excluded, const HomeworkChanges& changes,
                    const Clock& clock);
// Passes students spent on the item are refunded in the same update.
void removeHomework(ConfigStore& store, const QString& id, const Clock& clock);
void toggleHomework(ConfigStore& store, const QString& id, const Clock& clock);

// ---- one student on one item

// Ticks or unticks the student; unticking a student who used a pass refunds the pass.
void toggleStudentDone(ConfigStore& store, const QString& id, const QString& student, const Clock& clock);
// Sets when a completed student was done (noon of the day). A day that is not a day text changes nothing.
void setStudentDoneDay(ConfigStore& store, const QString& id, const QString& student, const QString& day,
                       const Clock& clock);
// Puts the student in the state of the mark (a used pass is refunded first); `pass` is refused.
void setStudentMark(ConfigStore& store, const QString& id, const QString& student, HomeworkMark mark,
                    const QString& today, const Clock& clock);
void toggleStudentLate(ConfigStore& store, const QString& id, const QString& student, const QString& today,
                       const Clock& clock);
// The deadline: every required student who has not completed the item becomes late.
void markHomeworkLate(ConfigStore& store, const QString& id, const QString& today, const Clock& clock);
void clearHomeworkLate(ConfigStore& store, const QString& id, const Clock& clock);
void toggleHomeworkAbsent(ConfigStore& store, const QString& id, const QString& student, const Clock& clock);

// ---- repeat rules

void addHomeworkRepeat(ConfigStore& store, const HomeworkRepeat& rule, const Clock& clock);
void updateHomeworkRepeat(ConfigStore& store, const QString& id, const HomeworkRepeat& rule);
void removeHomeworkRepeat(ConfigStore& store, const QString& id);
// Posts the items the rules have due by today. Runs every second: makes no update while nothing is due.
void applyHomeworkRepeats(ConfigStore& store, const QString& today, const Clock& clock);

} // namespace HomeworkActions
} // namespace veltro
