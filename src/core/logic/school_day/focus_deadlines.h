#pragma once

#include "core/logic/homework/homework_progress.h"
#include "core/model/class_event.h"
#include "core/model/homework.h"

#include <QList>
#include <QString>
#include <optional>

// The few things due soon that the focus screen lists under its big clock.

namespace veltro {

// In this order; the order breaks ties when sorting.
enum class FocusDeadlineKind { event, homework, submit, makeup };

[[nodiscard]] QString focusDeadlineKindLabel(FocusDeadlineKind kind); // "일정", "숙제", "제출", "보강"

struct FocusDeadline {
    FocusDeadlineKind kind = FocusDeadlineKind::event;
    QString text;
    QString ymd;
    std::optional<QString> time; // a class event's time
    friend bool operator==(const FocusDeadline&, const FocusDeadline&) = default;
};

// Entries due from today to three days ahead, plus one line for overdue make-up work.
inline constexpr int kFocusWindowDays = 3;
inline constexpr qsizetype kMaxFocusDeadlines = 4;

// At most four entries, by day, then time (none first), then kind.
[[nodiscard]] QList<FocusDeadline> nearbyFocusDeadlines(const QList<ClassEvent>& classEvents,
                                                        const QList<Homework>& homework,
                                                        const HomeworkProgress& progress, const QString& today);

// "밀림", "오늘", "내일", "모레" or "3/7", followed by the time when the entry has one.
[[nodiscard]] QString focusDeadlineWhen(const FocusDeadline& deadline, const QString& today);

} // namespace veltro
