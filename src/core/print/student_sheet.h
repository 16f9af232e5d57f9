#pragma once

#include "core/logic/records/student_report.h"
#include "core/model/result.h"
#include "core/store/clock.h"

#include <QString>

// One student's record on one page for a parent meeting: key figures, notes, homework, attendance
// and roles of the chosen span, and a box for what is written by hand during the meeting.

namespace veltro {

// includeBad: whether notes about quarrels and reprimands are printed (the page then asks not to
// leave the classroom).
[[nodiscard]] QString studentPrintHtml(const QString& classLabel, const QString& todayLabel, bool includeBad,
                                       const QString& passTerm, const StudentReport& report);
// The page's file carries no name, only "기록-" and the time, since the print folder keeps it for a while.
[[nodiscard]] Result<QString> printStudentSheet(const QString& classLabel, const QString& todayLabel, bool includeBad,
                                                const QString& passTerm, const StudentReport& report,
                                                const Clock& clock);

// The late and early days that the sheet's "지각·조퇴" figure counts together.
[[nodiscard]] qint64 lateOrEarlyDays(const AttendanceTally& tally);

} // namespace veltro
