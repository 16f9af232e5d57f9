#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/result.h"
#include "core/store/clock.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The printed attendance record of one month: a calendar with who was away, late or left early on
// each day, the marks' legend, each student's totals and every entry that touches the month.

namespace veltro {

// The page for a six-digit month text; `printedOn` is the date on the who-line. A month text that
// is not a month throws FormatError.
[[nodiscard]] QString monthPrintHtml(const QList<AttendanceEntry>& entries, const QString& month,
                                     const QStringList& names, const QString& classLabel, const QDate& printedOn);

// Builds the page with the clock's date and hands it to printHtml; the file is named after the month.
[[nodiscard]] Result<QString> printMonth(const QList<AttendanceEntry>& entries, const QString& month,
                                         const QStringList& names, const QString& classLabel, const Clock& clock);

} // namespace veltro
