#pragma once

#include "core/data/xlsx_reader.h"

#include <QByteArrayView>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Filling the class roster from a file the teacher already has: a CSV or text file or an ".xlsx"
// workbook. The import finds the header row and the number, name and gender columns by itself and
// explains in one Korean sentence why a file gave no students. The roster also goes back out as a
// CSV template that the import reads again.

namespace veltro {

inline constexpr QStringView kRosterXlsxUnreadable =
    u"엑셀 파일을 읽지 못했어요. 「다른 이름으로 저장 → CSV」로 담아 주세요";
inline constexpr QStringView kRosterOldXls =
    u"옛 엑셀(.xls)이네요 — 「다른 이름으로 저장」에서 xlsx나 CSV로 담아 주세요";
inline constexpr QStringView kRosterFileUnreadable =
    u"파일을 읽지 못했어요. 엑셀에서 「다른 이름으로 저장 → CSV」로 담아 주세요";
inline constexpr QStringView kRosterNoNames = u"이름을 찾지 못했어요. 양식(번호,이름,성별)대로 채웠는지 봐 주세요";
inline constexpr QStringView kRosterTemplateSaved = u"양식을 담았어요 — 엑셀에서 채운 뒤 「명단 넣기」를 누르세요";
inline constexpr QStringView kRosterTemplateFileName = u"학급명단.csv";

// Class lists are a few dozen lines; a bigger file is not a class list.
inline constexpr qint64 kMaxRosterFileBytes = 32 * 1024 * 1024;

// What reading a roster file gave.
struct RosterRead {
    QStringList rows{};               // roster lines in file order; empty when nothing could be read
    std::optional<QString> message{}; // only when `rows` is empty: why, for the teacher

    [[nodiscard]] bool isOk() const { return !rows.isEmpty(); }
    friend bool operator==(const RosterRead&, const RosterRead&) = default;
};

// The roster lines in a file's bytes; the file name (or path) only decides how the bytes are read.
[[nodiscard]] RosterRead readRoster(const QString& fileName, QByteArrayView bytes);
// readRoster of a file on disk; a file that cannot be read, or is too large, gives the message of an
// unreadable file.
[[nodiscard]] RosterRead readRosterFile(const QString& path);

// readRosterFile on a worker thread, its lines then made roster lines by the one rule for typed roster text
// (`typedRoster`): the lines to store as they are, or the reason there are none (the class's bounds included).
[[nodiscard]] QFuture<RosterRead> readRosterForClass(const QString& path);

// The text of a CSV or text file: UTF-8 when it is valid UTF-8, else the system's code page, as
// spreadsheet programs save "CSV" on Windows; nothing for a file with zero bytes (UTF-16, binary).
[[nodiscard]] std::optional<QString> decodeRosterBytes(QByteArrayView bytes);
// Roster lines of a CSV text; none for a text past the workbook reader's bounds on rows and cells.
[[nodiscard]] QStringList parseRosterCsv(const QString& text);
// Roster lines from rows of cell texts, with or without a header row.
[[nodiscard]] QStringList parseRosterRows(const QList<QStringList>& rows);

// The roster as a UTF-8 CSV text with a byte-order mark and the header "번호,이름,성별".
[[nodiscard]] QString rosterToCsv(const QStringList& lines);
// The template saved for the teacher to fill: rosterToCsv of the roster, or three sample lines when
// the roster is empty.
[[nodiscard]] QString rosterTemplateCsv(const QStringList& lines);

} // namespace veltro
