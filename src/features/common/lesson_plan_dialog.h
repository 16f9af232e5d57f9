#pragma once

#include "core/logic/notices/lesson_plans.h"
#include "core/model/app_config.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace veltro {

// What the teacher chose in the lesson dialog: a plan to store (none deletes the period's plan), and
// whether the next period gets the same plan (a block lesson).
struct LessonPlanEdit {
    std::optional<LessonPlan> plan;
    bool alsoNext = false;

    friend bool operator==(const LessonPlanEdit&, const LessonPlanEdit&) = default;
};

// The goal and activities of one period, with earlier lessons of the subject to load from.
class LessonPlanDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LessonPlanDialog)

public:
    struct Setup {
        std::optional<LessonPlan> plan;
        std::optional<QString> nextLabel; // "5교시(체육)" when the next period has a subject
        QList<PastLesson> past;
        QString subject;
        QString heading;
    };

    LessonPlanDialog(const Setup& setup, QWidget* parent);

    // The chosen edit, or none when the dialog was left without one.
    [[nodiscard]] const std::optional<LessonPlanEdit>& result() const { return m_result; }
    // Puts an earlier lesson's goal and activities into the fields.
    void load(const LessonPlan& plan);

private:
    void finishWith(std::optional<LessonPlanEdit> edit);

    std::optional<LessonPlanEdit> m_result;
    QLineEdit* m_goal;
    QPlainTextEdit* m_activities;
    QCheckBox* m_alsoNext = nullptr;
};

// Opens the dialog (with open(), so the board keeps ticking) and calls `done` once with the outcome.
void showLessonPlanDialog(QWidget* parent, const LessonPlanDialog::Setup& setup,
                          std::function<void(std::optional<LessonPlanEdit>)> done);

// What a timetable view may do to the stored lesson plans: given once, when the view is made.
struct LessonEdits {
    std::function<void(const LessonChanges&)> onChanged;
    std::function<void(const LessonSlot& a, const LessonSlot& b)> onSwap;
};

// How every timetable view reads, writes, steps and moves lesson plans without touching the stored
// document: the view's edits joined with the plans it was last given.
struct LessonHooks : LessonEdits {
    LessonPlans lessonPlans;

    LessonHooks() = default;
    LessonHooks(LessonEdits edits, LessonPlans plans) : LessonEdits(std::move(edits)), lessonPlans(std::move(plans)) {}

    [[nodiscard]] std::optional<LessonPlan> at(const QString& ymd, qint64 period) const;
    // Opens the dialog for the slot and stores its outcome; `done` hears whether anything was stored.
    void edit(QWidget* parent, const PeriodSubjects& subjects, qint64 period, const QString& ymd,
              std::function<void(bool)> done = {}) const;
    void setStep(const QString& ymd, qint64 period, qint64 step) const;

    // The changes the dialog's outcome makes (no dialog involved).
    [[nodiscard]] LessonChanges changesFor(const LessonPlanEdit& edit, const PeriodSubjects& subjects, qint64 period,
                                           const QString& ymd) const;
    [[nodiscard]] LessonPlanDialog::Setup setupFor(const PeriodSubjects& subjects, qint64 period,
                                                   const QString& ymd) const;
};

} // namespace veltro
