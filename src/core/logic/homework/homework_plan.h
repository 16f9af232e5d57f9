#pragma once

#include "core/model/homework.h"

#include <QString>
#include <QStringList>
#include <optional>

// Planning of repeat rules: which due days a rule posts now, its next due day and the label of its
// lead time. A rule posts one homework per due day, a number of lead days ahead of that day.

namespace veltro {

inline constexpr int kDefaultLeadDays = 7;
inline constexpr int kMaxLeadDays = 14;

// The rule has text and at least one weekday.
[[nodiscard]] bool isLiveRepeat(const HomeworkRepeat& rule);

// The due days to post today, ascending: from the day after the last posted one (at most a week back)
// up to today plus the lead.
[[nodiscard]] QStringList dueDatesToSpawn(const HomeworkRepeat& rule, const QString& today);

// The rule's first due day from today on (within a year), or none.
[[nodiscard]] std::optional<QString> nextDueYmd(const HomeworkRepeat& rule, const QString& today);

// "마감일 아침", "1주 전" or "n일 전".
[[nodiscard]] QString leadLabel(qint64 days);

} // namespace veltro
