#pragma once

#include "core/model/behaviour_records.h"
#include "core/model/ordered_map.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Rules over the class's behaviour notes and its remembered seat plans and group splits: note
// kinds, counts, the class overview, monthly figures, and who sat or worked with whom.

namespace veltro {

struct NoteKindInfo {
    QString id;
    QString label;
    QString mark;
    quint32 colour; // ARGB
    QString tone;   // "good", "bad" or "neutral"
};

// The five kinds in display order: praise, help, conflict, scold, etc.
[[nodiscard]] const QList<NoteKindInfo>& noteKinds();
// The row of the id; any other text, the empty one included, gives "etc".
[[nodiscard]] const NoteKindInfo& noteKind(const QString& id);

// Kind id → count: the five kinds first (at 0 when absent), then kinds of no row.
using KindCounts = OrderedMap<QString, qint64>;

// Notes about the student or listing the student among the classmates, newest written first.
[[nodiscard]] QList<StudentNote> notesOf(const QList<StudentNote>& notes, const QString& name);
[[nodiscard]] KindCounts countByKind(const QList<StudentNote>& notes);
[[nodiscard]] std::optional<NoteSide> sideOf(const StudentNote& note, const QString& name);

// How two students met: at one desk, in neighbouring seats, or in one group.
enum class MetHow { partner, near, group };
[[nodiscard]] QString metHowKey(MetHow how);   // "partner", "near", "group"
[[nodiscard]] QString metHowLabel(MetHow how); // "짝꿍", "곁자리", "모둠"
[[nodiscard]] QString metHowAllLabel();        // "전체": the filter's choice for every way

struct StudentSummary {
    QString name;
    KindCounts byKind;
    qint64 good = 0;
    qint64 bad = 0;
    qint64 partnersMet = 0; // different classmates met in the given logs
    friend bool operator==(const StudentSummary&, const StudentSummary&) = default;
};

[[nodiscard]] QList<StudentSummary> classSummary(const QStringList& students, const QList<StudentNote>& notes,
                                                 const QList<PairingLog>& logs);

struct MonthlyEntry {
    KindCounts byKind;
    QString month;
    qint64 total = 0;
    friend bool operator==(const MonthlyEntry&, const MonthlyEntry&) = default;
};

[[nodiscard]] QString monthOf(const QString& ymd);
[[nodiscard]] QList<MonthlyEntry> monthlyByKind(const QList<StudentNote>& notes, const QStringList& months);
// The six month texts ending with the day's month, oldest first.
[[nodiscard]] QStringList recentMonths(const QString& ymd);

struct PartnerEntry {
    qint64 count = 0;
    QString name;
    friend bool operator==(const PartnerEntry&, const PartnerEntry&) = default;
};

using MeetingPair = std::pair<QString, QString>;

// One key per pair whatever order the names come in: sorted, then joined with "|".
[[nodiscard]] QString pairKey(const QString& a, const QString& b);
[[nodiscard]] QList<MeetingPair> seatMeetings(const PairingLog& log, std::optional<MetHow> how);
[[nodiscard]] QHash<QString, qint64> togetherCounts(const QList<PairingLog>& logs, std::optional<MetHow> how);
// Classmates the student met, most often first, then by name; roster names never met count 0.
[[nodiscard]] QList<PartnerEntry> partnersOf(const QList<PairingLog>& logs, const QString& name,
                                             const QStringList& roster = {}, std::optional<MetHow> how = std::nullopt);

// Logs of one kind, newest first; only the first n when n is above 0.
[[nodiscard]] QList<PairingLog> groupLogs(const QList<PairingLog>& logs, qsizetype n = 0);
[[nodiscard]] QList<PairingLog> seatLogs(const QList<PairingLog>& logs, qsizetype n = 0);

[[nodiscard]] QList<QStringList> restoreGroups(const PairingLog& log, const QStringList& names);
[[nodiscard]] QStringList notInGroups(const PairingLog& log, const QStringList& names);
[[nodiscard]] OrderedMap<qint64, QString> restoreSeats(const PairingLog& log, const QStringList& names);
[[nodiscard]] QStringList notInSeats(const PairingLog& log, const QStringList& names);
// How many different students the log's groups name, blanks left out.
[[nodiscard]] qint64 peopleIn(const PairingLog& log);

} // namespace veltro
