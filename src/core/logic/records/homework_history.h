#pragma once

#include "core/logic/homework/homework.h"
#include "core/logic/records/student_digest.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The data of the homework history ("숙제 기록"): a filtered list with who did what, a grid of
// students by homework, the month heading of a homework and the day a student was recorded done.

namespace veltro {

enum class HistoryFilter { all, open, makeup, settled };

inline constexpr std::array<HistoryFilter, 4> kHistoryFilters{HistoryFilter::all, HistoryFilter::open,
                                                              HistoryFilter::makeup, HistoryFilter::settled};

[[nodiscard]] QString historyFilterLabel(HistoryFilter filter); // "전체", "진행 중", "보강 남음", "끝남"

// One line of the list.
struct HistorySummary {
    Homework homework{};
    MarkNames studentsByMark{};
    bool settled = false;
    std::optional<HomeworkOutcome> outcome{};
    QStringList owing{};

    // The target students who were not absent.
    [[nodiscard]] qint64 total() const;
    // Done, made up or excused with a pass.
    [[nodiscard]] qint64 done() const;
    friend bool operator==(const HistorySummary&, const HistorySummary&) = default;
};

// One student's row of the grid: a mark per homework, none where the homework does not target the student.
struct HistoryGridRow {
    QString name{};
    QList<std::optional<HomeworkMark>> marks{};

    [[nodiscard]] qint64 missing() const;
    // Handed in out of handed in plus missing; waiting, absent and none count in neither.
    [[nodiscard]] SubmitRate rate() const;
    friend bool operator==(const HistoryGridRow&, const HistoryGridRow&) = default;
};

// The day a student was recorded done.
struct DoneDay {
    QString ymd{};
    QString label{};   // dateLabel of the day
    bool late = false; // after the due day
    friend bool operator==(const DoneDay&, const DoneDay&) = default;
};

// The homework newest first, kept by kind (when given), by the search text (white space and case
// ignored) and by the filter.
[[nodiscard]] QList<HistorySummary> homeworkHistory(const QList<Homework>& homework, const QStringList& lines,
                                                    const JoinDays& joined, const QList<AttendanceEntry>& attendance,
                                                    HistoryFilter filter, std::optional<HomeworkKind> kind,
                                                    const QString& search);
[[nodiscard]] HistorySummary summarizeHomework(const Homework& homework, const QStringList& lines,
                                               const JoinDays& joined, const QList<AttendanceEntry>& attendance);
// One row per roster name, a column per homework in the given order.
[[nodiscard]] QList<HistoryGridRow> historyGrid(const QList<Homework>& homework, const QStringList& lines,
                                                const JoinDays& joined, const QList<AttendanceEntry>& attendance);
// "2025년 3월", or "날짜 없음" for a homework without a day.
[[nodiscard]] QString historyMonthOf(const Homework& homework);
// Nothing unless the student completed the homework and its time was recorded.
[[nodiscard]] std::optional<DoneDay> doneDayOf(const Homework& homework, const QString& name);

} // namespace veltro
