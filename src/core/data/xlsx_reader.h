#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <optional>

// Reads the cell texts of the first worksheet of an ".xlsx" workbook, for the roster import. Only
// values are read: no styles, number formats, formulas (their last results are read) or merged cells.
// Workbooks are chosen by the teacher and may be damaged or hostile, so everything the reader unpacks
// and keeps is bounded; a workbook past a bound reads like a damaged one.

namespace veltro {

inline constexpr qsizetype kXlsxMiB = qsizetype(1024) * 1024;
inline constexpr qsizetype kMaxXlsxEntries = 4096;                // entries in the ZIP directory
inline constexpr qsizetype kMaxXlsxEntryBytes = 16 * kXlsxMiB;    // one part, unpacked
inline constexpr qsizetype kMaxXlsxInflatedBytes = 32 * kXlsxMiB; // all parts unpacked in one read
inline constexpr qsizetype kMaxXlsxRows = 100'000;
inline constexpr qsizetype kMaxXlsxColumns = 16'384; // columns A to XFD, as spreadsheet programs allow
inline constexpr qsizetype kMaxXlsxCells = 1'000'000;
inline constexpr qsizetype kMaxXlsxSharedStrings = 1'000'000;

using XlsxRows = QList<QStringList>;

// The rows of the first worksheet in document order, each from column A to the row's last cell with
// empty texts in the gaps; nothing when the bytes are not a workbook that can be read.
[[nodiscard]] std::optional<XlsxRows> readXlsxRows(QByteArrayView bytes);

// The bytes of a raw DEFLATE stream (no zlib header), at most `maxBytes` of them; nothing when the
// stream is damaged, incomplete or unpacks to more than `maxBytes`.
[[nodiscard]] std::optional<QByteArray> inflateRaw(QByteArrayView data, qsizetype maxBytes);

} // namespace veltro
