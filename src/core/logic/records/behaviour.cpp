/*
 * Counts behaviour notes by kind and by student, and works out from remembered seat plans and
 * group splits which students met and how often. Meetings come from two sources: a seat plan is
 * walked by forEachSeatMeeting (desk partners or neighbours), and a group split pairs every two
 * members of each group. pairCounts folds both sources into one count per pair, keyed by pairKey,
 * and togetherCounts and partnersOf read that map. classSummary joins each roster name's kind
 * counts with the number of distinct classmates met. The remaining functions sort logs newest
 * first and fit a past log back onto the present roster.
 */
#include "core/logic/records/behaviour.h"

#include "core/logic/classroom/seat_history.h"

#include <QSet>
#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A month text is the first six characters of a day text: "20250314" gives "202503".
constexpr qsizetype kMonthTextLength = 6;
constexpr int kRecentMonthCount = 6;


// Pairs met in a log, each kept with its two names so they never have to be split from a key.
struct PairCount {
    // Set by addPairs to the lower name, so first and second follow the order pairKey uses.
    QString first;
    QString second;
    qint64 count = 0;
};

// Adds one per listed pair, whatever order its names come in, so a pair listed twice in one log
// counts twice.
void addPairs(OrderedMap<QString, PairCount>& counts, const QList<MeetingPair>& pairs) {
    for (const auto& [a, b] : pairs) {
        const QString key = pairKey(a, b);
        // The first meeting creates the entry with its names sorted.
        PairCount entry = counts.value(key, PairCount{a < b ? a : b, a < b ? b : a, 0});
        ++entry.count;
        counts.insert(key, entry);
    }
}

// Calls met(i, j) for every two members i < j of one group.
template <class Met>
void forEachGroupPair(const QStringList& group, Met met) {
    for (qsizetype i = 0; i < group.size(); ++i) {
        for (qsizetype j = i + 1; j < group.size(); ++j)
            met(i, j);
    }
}

// Calls met(i, j) for every two named places i < j of a seat plan that sat at one desk (partner) or next
// to each other in any direction.
template <class Met>
void forEachSeatMeeting(const SeatSnapshot& seats, bool partner, Met met) {
    // Each place's row and column is worked out once here, not again for every pair in the inner
    // loop.
    const auto& places = seats.places;
    QList<SeatPosition> positions;
    positions.reserve(places.size());
    for (const SeatPlace& place : places)
        positions.append(seatPositionOf(place.seat, seats.cols));
    for (qsizetype i = 0; i < places.size(); ++i) {
        const SeatPlace& a = places.at(i);
        // Places with no name are empty seats and meet nobody.
        if (a.name.isEmpty())
            continue;
        const SeatPosition sa = positions.at(i);
        for (qsizetype j = i + 1; j < places.size(); ++j) {
            const SeatPlace& b = places.at(j);
            if (b.name.isEmpty())
                continue;
            const SeatPosition sb = positions.at(j);
            // Desks are two columns wide: columns 0 and 1 share one desk, 2 and 3 the next, so
            // columns 1 and 2 are neighbours but not partners. Neighbours are any of the eight
            // surrounding cells.
            const bool together = partner ? sa.row == sb.row && sa.col / 2 == sb.col / 2
                                          : a.seat != b.seat && std::abs(sa.col - sb.col) <= 1 &&
                                                std::abs(sa.row - sb.row) <= 1;
            if (together)
                met(i, j);
        }
    }
}

// Every two members of each group, in group order: a group of four gives six pairs. Names are not
// checked for repeats.
QList<MeetingPair> groupPairs(const QList<QStringList>& groups) {
    QList<MeetingPair> out;
    for (const auto& group : groups)
        forEachGroupPair(group, [&](qsizetype i, qsizetype j) { out.append({group.at(i), group.at(j)}); });
    return out;
}

// With no how given, every way counts, and seat plans use the neighbour rule, which already covers
// desk partners. A seat filter skips group logs, and the group filter skips seat logs.
OrderedMap<QString, PairCount> pairCounts(const QList<PairingLog>& logs, std::optional<MetHow> how) {
    OrderedMap<QString, PairCount> counts;
    for (const auto& log : logs) {
        if (log.kind == PairingKind::seat) {
            if (how != MetHow::group)
                addPairs(counts, seatMeetings(log, how.value_or(MetHow::near)));
        } else if (how != MetHow::partner && how != MetHow::near) {
            addPairs(counts, groupPairs(log.groups));
        }
    }
    return counts;
}

// Keeps the logs that pass keep, then orders them by day text, newest first, and by time within a
// day. Equal logs keep their input order. n of 0 or less, or at least the count, keeps them all: n
// = 3 over five logs keeps the newest three.
QList<PairingLog> logsNewestFirst(const QList<PairingLog>& logs, qsizetype n, auto keep) {
    QList<PairingLog> out;
    for (const auto& log : logs) {
        if (keep(log))
            out.append(log);
    }
    std::stable_sort(out.begin(), out.end(), [](const PairingLog& a, const PairingLog& b) {
        return a.ymd != b.ymd ? a.ymd > b.ymd : a.at > b.at;
    });
    if (n > 0 && n < out.size())
        out.resize(n);
    return out;
}

} // namespace

// Built once on first use. Row order is display order, and noteKind relies on "etc" staying last.
const QList<NoteKindInfo>& noteKinds() {
    static const QList<NoteKindInfo> table{
        {u"praise"_s, u"칭찬"_s, u"\U0001F31F"_s, 0xFF3B9E5B, u"good"_s},
        {u"help"_s, u"도움"_s, u"\U0001F91D"_s, 0xFF3E8FD0, u"good"_s},
        {u"conflict"_s, u"다툼"_s, u"\u26A1"_s, 0xFFD64545, u"bad"_s},
        {u"scold"_s, u"훈계"_s, u"\U0001F4E2"_s, 0xFFE08A2E, u"bad"_s},
        {u"etc"_s, u"그 밖"_s, u"\U0001F4DD"_s, 0xFF8A8A8A, u"neutral"_s},
    };
    return table;
}

const NoteKindInfo& noteKind(const QString& id) {
    const auto& table = noteKinds();
    const auto it = std::find_if(table.cbegin(), table.cend(), [&](const NoteKindInfo& k) { return k.id == id; });
    // An unknown id falls back to the last row.
    return it == table.cend() ? table.last() : *it;
}

// A note counts if the name is its student or appears among its other students. Notes written at
// the same time keep their input order.
QList<StudentNote> notesOf(const QList<StudentNote>& notes, const QString& name) {
    QList<StudentNote> out;
    for (const auto& note : notes) {
        if (note.student == name || note.withStudents.contains(name))
            out.append(note);
    }
    std::stable_sort(out.begin(), out.end(), [](const StudentNote& a, const StudentNote& b) { return a.at > b.at; });
    return out;
}

// The five kinds are seeded at 0 first, so each always appears in table order. Kinds with no row
// are added after them as they are met.
KindCounts countByKind(const QList<StudentNote>& notes) {
    KindCounts counts;
    for (const auto& kind : noteKinds())
        counts.insert(kind.id, 0);
    for (const auto& note : notes)
        counts.insert(note.kind, counts.value(note.kind, 0) + 1);
    return counts;
}

// Nothing when the note records no side for the name.
std::optional<NoteSide> sideOf(const StudentNote& note, const QString& name) {
    const NoteSide* side = note.sides.find(name);
    return side ? std::optional(*side) : std::nullopt;
}

namespace {

struct MetHowText {
    QString key;
    QString label;
};

// The enum value indexes the table, so rows must stay in enum order: partner, near, group.
const MetHowText& metHowText(MetHow how) {
    static const QList<MetHowText> table{{u"partner"_s, u"짝꿍"_s}, {u"near"_s, u"곁자리"_s}, {u"group"_s, u"모둠"_s}};
    return table.at(static_cast<qsizetype>(how));
}

} // namespace

QString metHowKey(MetHow how) {
    return metHowText(how).key;
}

QString metHowLabel(MetHow how) {
    return metHowText(how).label;
}

QString metHowAllLabel() {
    return u"전체"_s;
}

namespace {

// Each roster name's notes counted by kind in one pass over the notes. The notes are taken newest written
// first, as notesOf gives them, so kinds of no row follow the five kinds in the same order as there.
QHash<QString, KindCounts> kindCountsByName(const QStringList& students, const QList<StudentNote>& notes) {
    QHash<QString, KindCounts> counts;
    // Every roster name starts with the five kinds at 0.
    const KindCounts none = countByKind({});
    for (const QString& name : students)
        counts.insert(name, none);
    // An index list is sorted instead of copying the notes. The stable sort gives the same order
    // as notesOf.
    QList<qsizetype> order(notes.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return notes[a].at > notes[b].at; });
    for (const qsizetype i : std::as_const(order)) {
        const StudentNote& note = notes[i];
        const auto count = [&](const QString& name) {
            const auto it = counts.find(name);
            // Names not on the roster are not counted.
            if (it != counts.end())
                it->insert(note.kind, it->value(note.kind, 0) + 1);
        };
        // A note counts once for each student in it, however often a name is listed.
        count(note.student);
        for (qsizetype k = 0; k < note.withStudents.size(); ++k) {
            const QString& other = note.withStudents[k];
            // first(k) is the part of the list before position k. For student A with others [B, A,
            // B, C], A, B and C are each counted once.
            if (other != note.student && !note.withStudents.first(k).contains(other))
                count(other);
        }
    }
    return counts;
}

// How many different classmates each name met in any way, in one pass over the logs.
QHash<QString, qint64> partnersMetByName(const QList<PairingLog>& logs) {
    // Names become small ids, so each meeting is stored as a pair of ints that can be sorted and
    // deduplicated cheaply.
    QHash<QString, int> ids;
    const auto idOf = [&](const QString& name) {
        const auto it = ids.constFind(name);
        if (it != ids.cend())
            return *it;
        const int id = int(ids.size());
        ids.insert(name, id);
        return id;
    };
    std::vector<std::pair<int, int>> met;
    QList<int> at; // the id of each place or member of the log in hand
    // minmax orders each pair, so (3, 1) and (1, 3) become the same entry.
    const auto meet = [&](qsizetype i, qsizetype j) { met.push_back(std::minmax(at[i], at[j])); };
    // Rebuilds at for the plan or group in hand, so the indices forEach passes map to that list's
    // names.
    const auto idsOf = [&](const auto& list, auto nameOf) {
        at.clear();
        for (const auto& item : list)
            at.append(idOf(nameOf(item)));
    };
    for (const auto& log : logs) {
        // As in seatMeetings: a seat log without a plan is read by its pairs.
        if (log.kind == PairingKind::seat && log.seats && !log.seats->places.isEmpty()) {
            idsOf(log.seats->places, [](const SeatPlace& place) -> const QString& { return place.name; });
            // The neighbour rule also covers desk partners, so every seat meeting is found.
            forEachSeatMeeting(*log.seats, false, meet);
        } else {
            for (const QStringList& group : log.groups) {
                idsOf(group, [](const QString& name) -> const QString& { return name; });
                forEachGroupPair(group, meet);
            }
        }
    }
    std::sort(met.begin(), met.end());
    // After sorting, unique leaves each distinct pair once: two students who met in many logs
    // count as one classmate for each other.
    met.erase(std::unique(met.begin(), met.end()), met.end());
    std::vector<qint64> counts(ids.size(), 0);
    for (const auto& [a, b] : met) {
        ++counts[a];
        if (a != b)
            ++counts[b];
    }
    // Holds every name seen in any log, roster or not. classSummary reads only roster names.
    QHash<QString, qint64> out;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        out.insert(it.key(), counts[it.value()]);
    return out;
}

} // namespace

// Gives one row per roster name, in roster order.
QList<StudentSummary> classSummary(const QStringList& students, const QList<StudentNote>& notes,
                                   const QList<PairingLog>& logs) {
    const QHash<QString, KindCounts> kinds = kindCountsByName(students, notes);
    const QHash<QString, qint64> partners = partnersMetByName(logs);
    QList<StudentSummary> out;
    out.reserve(students.size());
    for (const QString& name : students) {
        // The name is always present in kinds, because kindCountsByName seeds every roster name.
        StudentSummary line{name, kinds.value(name)};
        for (const auto& [kind, count] : line.byKind) {
            const QString tone = noteKind(kind).tone;
            // A kind of no row reads as "etc", which is neither good nor bad.
            if (tone == u"good"_s)
                line.good += count;
            else if (tone == u"bad"_s)
                line.bad += count;
        }
        // A name that appears in no log met nobody.
        line.partnersMet = partners.value(name, 0);
        out.append(line);
    }
    return out;
}

// A text shorter than six characters comes back whole.
QString monthOf(const QString& ymd) {
    return ymd.left(kMonthTextLength);
}

QList<MonthlyEntry> monthlyByKind(const QList<StudentNote>& notes, const QStringList& months) {
    QList<MonthlyEntry> out;
    for (const QString& month : months) {
        QList<StudentNote> inMonth;
        for (const auto& note : notes) {
            // The length check keeps a short day text, which monthOf returns whole, from matching
            // a month.
            if (note.ymd.size() >= kMonthTextLength && monthOf(note.ymd) == month)
                inMonth.append(note);
        }
        // Every asked month gets an entry, even with no notes: total 0 and the five kinds at 0.
        out.append(MonthlyEntry{countByKind(inMonth), month, inMonth.size()});
    }
    return out;
}

// Example: "20250214" gives 202409, 202410, 202411, 202412, 202501 and 202502. Each step prepends,
// and on passing January the month wraps to 12 and the year drops by one.
QStringList recentMonths(const QString& ymd) {
    int year = ymd.mid(0, 4).toInt();
    int month = ymd.mid(4, 2).toInt();
    QStringList out;
    for (int i = 0; i < kRecentMonthCount; ++i) {
        // The month is padded to two digits, so the text sorts and matches like monthOf's output.
        out.prepend(QString::number(year) + u"%1"_s.arg(month, 2, 10, QLatin1Char('0')));
        if (--month < 1) {
            month = 12;
            --year;
        }
    }
    return out;
}

// pairKey("B", "A") and pairKey("A", "B") both give "A|B".
QString pairKey(const QString& a, const QString& b) {
    return a < b ? a + u'|' + b : b + u'|' + a;
}

QList<MeetingPair> seatMeetings(const PairingLog& log, std::optional<MetHow> how) {
    // A seat log without a plan is read by its groups instead.
    if (!log.seats || log.seats->places.isEmpty())
        return groupPairs(log.groups);
    QList<MeetingPair> out;
    const auto& places = log.seats->places;
    // Only partner uses the desk rule. Every other value, none included, uses the neighbour rule.
    forEachSeatMeeting(*log.seats, how == MetHow::partner,
                       [&](qsizetype i, qsizetype j) { out.append({places[i].name, places[j].name}); });
    return out;
}

QHash<QString, qint64> togetherCounts(const QList<PairingLog>& logs, std::optional<MetHow> how) {
    QHash<QString, qint64> out;
    for (const auto& [key, pair] : pairCounts(logs, how))
        out.insert(key, pair.count);
    return out;
}

QList<PartnerEntry> partnersOf(const QList<PairingLog>& logs, const QString& name, const QStringList& roster,
                               std::optional<MetHow> how) {
    // Roster classmates start at 0 so they are listed even if never met. Repeated roster names
    // collapse into one key, and met names off the roster are added too.
    OrderedMap<QString, qint64> counts;
    for (const QString& other : roster) {
        if (other != name)
            counts.insert(other, 0);
    }
    for (const auto& [key, pair] : pairCounts(logs, how)) {
        if (pair.first == name)
            counts.insert(pair.second, pair.count);
        else if (pair.second == name)
            counts.insert(pair.first, pair.count);
    }
    QList<PartnerEntry> out;
    for (const auto& [other, count] : counts)
        out.append(PartnerEntry{count, other});
    // Most meetings first; ties are broken by name.
    std::stable_sort(out.begin(), out.end(), [](const PartnerEntry& a, const PartnerEntry& b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    return out;
}

QList<PairingLog> groupLogs(const QList<PairingLog>& logs, qsizetype n) {
    return logsNewestFirst(logs, n, [](const PairingLog& log) { return log.kind == PairingKind::group; });
}

QList<PairingLog> seatLogs(const QList<PairingLog>& logs, qsizetype n) {
    // Seat logs without a plan are left out, since there is nothing to restore.
    return logsNewestFirst(logs, n, [](const PairingLog& log) { return log.kind == PairingKind::seat && log.seats; });
}

// Each group keeps only the members still in names, in log order. Groups left empty are dropped,
// and roster names in no group are left for notInGroups.
QList<QStringList> restoreGroups(const PairingLog& log, const QStringList& names) {
    const QSet<QString> present(names.cbegin(), names.cend());
    QList<QStringList> out;
    for (const auto& group : log.groups) {
        QStringList kept;
        for (const QString& member : group) {
            if (present.contains(member))
                kept.append(member);
        }
        if (!kept.isEmpty())
            out.append(kept);
    }
    return out;
}

// Roster names that no group of the log lists, in roster order.
QStringList notInGroups(const PairingLog& log, const QStringList& names) {
    QSet<QString> grouped;
    for (const auto& group : log.groups)
        grouped.unite(QSet<QString>(group.cbegin(), group.cend()));
    QStringList out;
    for (const QString& name : names) {
        if (!grouped.contains(name))
            out.append(name);
    }
    return out;
}

// Seat number to name, for places whose name is in names. No plan gives an empty map.
OrderedMap<qint64, QString> restoreSeats(const PairingLog& log, const QStringList& names) {
    OrderedMap<qint64, QString> out;
    if (!log.seats)
        return out;
    const QSet<QString> present(names.cbegin(), names.cend());
    for (const auto& place : log.seats->places) {
        if (present.contains(place.name))
            out.insert(place.seat, place.name);
    }
    return out;
}

QStringList notInSeats(const PairingLog& log, const QStringList& names) {
    QSet<QString> seated;
    // Without a plan nobody is seated, so every name is returned.
    if (log.seats) {
        for (const auto& place : log.seats->places)
            seated.insert(place.name);
    }
    QStringList out;
    for (const QString& name : names) {
        if (!seated.contains(name))
            out.append(name);
    }
    return out;
}

qint64 peopleIn(const PairingLog& log) {
    // A student named twice (an edited or damaged log) is still one person.
    QSet<QString> people;
    for (const auto& group : log.groups) {
        for (const QString& name : group) {
            if (!name.isEmpty())
                people.insert(name);
        }
    }
    return people.size();
}

} // namespace veltro
