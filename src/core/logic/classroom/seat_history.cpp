#include "core/logic/classroom/seat_history.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace veltro {

namespace {

constexpr qsizetype kRecentCharts = 3;

QList<PairingLog> seatLogsNewestFirst(const QList<PairingLog>& logs) {
    QList<PairingLog> out;
    for (const auto& log : logs) {
        if (log.kind == PairingKind::seat)
            out.append(log);
    }
    std::stable_sort(out.begin(), out.end(), [](const PairingLog& a, const PairingLog& b) {
        return a.ymd != b.ymd ? a.ymd > b.ymd : a.at > b.at;
    });
    return out;
}

// When two names last shared a desk, as the index of the newest pair set holding the pair; a
// pair is banned at horizon h when its index is below h. Names get ids on first sight, and each
// pair is looked up once per search, since every draw seats the same class.
class BanTable {
public:
    static constexpr qsizetype kNever = std::numeric_limits<qsizetype>::max();

    explicit BanTable(const SeatHistory& history) {
        for (qsizetype i = history.pairSets.size() - 1; i >= 0; --i) {
            for (const QString& key : history.pairSets.at(i))
                m_firstBan.insert(key, i);
        }
    }

    [[nodiscard]] bool isEmpty() const { return m_firstBan.isEmpty(); }

    int idOf(const QString& name) {
        const auto it = m_ids.constFind(name);
        if (it != m_ids.cend())
            return *it;
        const int id = static_cast<int>(m_names.size());
        m_ids.insert(name, id);
        m_names.append(name);
        m_known.emplace_back();
        return id;
    }

    qsizetype firstBan(int a, int b) {
        auto& row = m_known[static_cast<size_t>(a)];
        if (row.size() <= static_cast<size_t>(b))
            row.resize(m_names.size(), kUnknown);
        qsizetype& known = row[static_cast<size_t>(b)];
        if (known == kUnknown)
            known = m_firstBan.value(seatPairKey(m_names.at(a), m_names.at(b)), kNever);
        return known;
    }

private:
    static constexpr qsizetype kUnknown = -1;
    QHash<QString, qsizetype> m_firstBan;
    QHash<QString, int> m_ids;
    QStringList m_names;
    std::vector<std::vector<qsizetype>> m_known;
};

// The score of one chart, kept on plain arrays so that trying an exchange of two students costs a
// few lookups instead of a copy of the plan. Slots are the plan's seats in plan order; exchanging
// the students of two occupied seats keeps that order, as swapSeats does.
class ChartScore {
public:
    ChartScore(const SeatPlan& plan, qint64 rows, qint64 cols, const SeatSet& blocked, const SeatSet& locked,
               const SeatHistory& history, const QList<ApartRule>& rules, BanTable& bans)
        : m_rows(rows), m_cols(cols) {
        QHash<QString, int> nameIds;
        QHash<QString, int> genderIds;
        QHash<qint64, int> slotOfSeat;
        for (const auto& [seat, student] : plan) {
            const int slot = static_cast<int>(m_seats.size());
            m_positions.push_back(seatPositionOf(seat, cols));
            slotOfSeat.insert(seat, slot);
            m_seats.push_back(seat);
            m_locked.push_back(locked.contains(seat));
            m_students.push_back(student);
            if (!genderIds.contains(student.gender))
                genderIds.insert(student.gender, static_cast<int>(genderIds.size()));
            m_genderOf.push_back(genderIds.value(student.gender));
            m_studentAt.push_back(slot);
            m_slotOf.push_back(slot);
            const auto it = nameIds.constFind(student.name);
            if (it == nameIds.cend()) {
                const int id = static_cast<int>(nameIds.size());
                nameIds.insert(student.name, id);
                m_nameOf.push_back(id);
                m_nameCount.push_back(1);
            } else {
                m_nameOf.push_back(*it);
                ++m_nameCount[static_cast<size_t>(*it)];
            }
        }
        const size_t names = m_nameCount.size();
        m_onlyStudent.assign(names, -1);
        for (size_t st = 0; st < m_students.size(); ++st) {
            if (m_nameCount[static_cast<size_t>(m_nameOf[st])] == 1)
                m_onlyStudent[static_cast<size_t>(m_nameOf[st])] = static_cast<int>(st);
        }
        m_firstBan.assign(names * names, BanTable::kNever);
        if (hasPartners(cols) && !bans.isEmpty()) {
            std::vector<int> ids(names);
            for (auto it = nameIds.cbegin(); it != nameIds.cend(); ++it)
                ids[static_cast<size_t>(*it)] = bans.idOf(it.key());
            for (size_t a = 0; a < names; ++a) {
                for (size_t b = 0; b < names; ++b)
                    m_firstBan[a * names + b] = bans.firstBan(ids[a], ids[b]);
            }
        }
        m_deskOf.assign(m_seats.size(), -1);
        if (hasPartners(cols)) {
            for (const auto& desk : seatPairs(rows, cols, blocked)) {
                if (desk.size() != 2 || !slotOfSeat.contains(desk.at(0)) || !slotOfSeat.contains(desk.at(1)))
                    continue;
                const int left = slotOfSeat.value(desk.at(0));
                const int right = slotOfSeat.value(desk.at(1));
                if (m_locked[static_cast<size_t>(left)] && m_locked[static_cast<size_t>(right)])
                    continue; // a desk the teacher kept never counts
                m_deskOf[static_cast<size_t>(left)] = static_cast<int>(m_desks.size());
                m_deskOf[static_cast<size_t>(right)] = static_cast<int>(m_desks.size());
                m_desks.push_back({left, right});
            }
        }
        // Each student's places in the recent charts, newest first; a missing one never matches.
        for (const auto& student : m_students) {
            std::vector<std::optional<SeatPosition>> places;
            for (qsizetype i = 0; i < std::min(history.recentPlaces.size(), kRecentCharts); ++i) {
                const auto& map = history.recentPlaces.at(i);
                const auto it = map.constFind(student.name);
                places.push_back(it == map.cend() ? std::nullopt : std::optional(*it));
            }
            m_recent.push_back(places);
        }
        for (const auto& rule : rules) {
            const auto a = nameIds.constFind(rule.a);
            const auto b = nameIds.constFind(rule.b);
            if (a != nameIds.cend() && b != nameIds.cend())
                m_rules.push_back({*a, *b, rule.how});
        }
    }

    // Tables of this depth and horizon: student on slot meets a recent place; two students are a
    // banned desk pair.
    void setLevel(qsizetype depth, qsizetype horizon) {
        const size_t n = m_students.size();
        const size_t names = m_nameCount.size();
        m_sameAt.assign(n * n, 0);
        m_banned.assign(n * n, 0);
        for (size_t st = 0; st < n; ++st) {
            const auto& places = m_recent[st];
            for (size_t slot = 0; slot < n; ++slot) {
                const SeatPosition& here = m_positions[slot];
                for (size_t i = 0; i < std::min(places.size(), static_cast<size_t>(depth)); ++i) {
                    if (!m_locked[slot] && places[i] == here)
                        m_sameAt[st * n + slot] = 1;
                }
            }
            for (size_t other = 0; other < n; ++other) {
                const size_t a = static_cast<size_t>(m_nameOf[st]);
                const size_t b = static_cast<size_t>(m_nameOf[other]);
                m_banned[st * n + other] = m_firstBan[a * names + b] < horizon ? 1 : 0;
            }
        }
    }

    [[nodiscard]] qint64 total() const {
        qint64 score = apart();
        for (size_t slot = 0; slot < m_seats.size(); ++slot)
            score += samePlace(slot);
        for (const auto& desk : m_desks)
            score += repeated(desk);
        return score;
    }

    // Repairs the chart by exchanges that lower the score, the first best exchange of each pass, until
    // `timeIsUp` answers true.
    template <class TimeIsUp> qint64 repair(bool gendersMatter, const TimeIsUp& timeIsUp) {
        std::vector<size_t> listed;
        for (size_t slot = 0; slot < m_seats.size(); ++slot) {
            if (!m_locked[slot])
                listed.push_back(slot);
        }
        std::stable_sort(listed.begin(), listed.end(), [&](size_t a, size_t b) { return m_seats[a] < m_seats[b]; });
        qint64 score = total();
        constexpr size_t kPassesPerSeat = 4;
        for (size_t pass = 0; pass < kPassesPerSeat * listed.size() && score > 0; ++pass) {
            qint64 best = score;
            std::optional<std::pair<size_t, size_t>> chosen;
            for (size_t i = 0; i < listed.size(); ++i) {
                if (timeIsUp())
                    return score;
                for (size_t k = i + 1; k < listed.size(); ++k) {
                    const size_t a = listed[i];
                    const size_t b = listed[k];
                    if (gendersMatter && m_genderOf[static_cast<size_t>(m_studentAt[a])] !=
                                             m_genderOf[static_cast<size_t>(m_studentAt[b])])
                        continue;
                    const qint64 trial = score + exchangeDelta(a, b);
                    if (trial < best) {
                        best = trial;
                        chosen = {a, b};
                    }
                }
            }
            if (!chosen)
                break;
            exchange(chosen->first, chosen->second);
            score = best;
        }
        return score;
    }

    [[nodiscard]] SeatPlan plan() const {
        SeatPlan out;
        for (size_t slot = 0; slot < m_seats.size(); ++slot)
            out.insert(m_seats[slot], studentAt(slot));
        return out;
    }

private:
    struct Rule {
        int a;
        int b;
        ApartHow how;
    };
    using Desk = std::pair<int, int>;

    const Student& studentAt(size_t slot) const { return m_students[static_cast<size_t>(m_studentAt[slot])]; }
    int nameAt(size_t slot) const { return m_nameOf[static_cast<size_t>(m_studentAt[slot])]; }

    void exchange(size_t a, size_t b) {
        std::swap(m_studentAt[a], m_studentAt[b]);
        m_slotOf[static_cast<size_t>(m_studentAt[a])] = static_cast<int>(a);
        m_slotOf[static_cast<size_t>(m_studentAt[b])] = static_cast<int>(b);
    }

    // Only the two slots, the desks they share with a partner and the apart rules can change with
    // an exchange.
    qint64 exchangeDelta(size_t a, size_t b) {
        const size_t n = m_students.size();
        const auto u = static_cast<size_t>(m_studentAt[a]);
        const auto v = static_cast<size_t>(m_studentAt[b]);
        qint64 delta = m_sameAt[v * n + a] + m_sameAt[u * n + b] - m_sameAt[u * n + a] - m_sameAt[v * n + b];
        const auto partnerChange = [&](size_t slot, size_t other, size_t leaving, size_t coming) -> qint64 {
            const int desk = m_deskOf[slot];
            if (desk < 0)
                return 0;
            const Desk& d = m_desks[static_cast<size_t>(desk)];
            const auto partner = static_cast<size_t>(d.first == static_cast<int>(slot) ? d.second : d.first);
            if (partner == other)
                return 0; // the two share the desk: the pair stays
            const auto w = static_cast<size_t>(m_studentAt[partner]);
            return m_banned[coming * n + w] - m_banned[leaving * n + w];
        };
        delta += partnerChange(a, b, u, v) + partnerChange(b, a, v, u);
        if (!m_rules.empty()) {
            const qint64 before = apart();
            exchange(a, b);
            delta += apart() - before;
            exchange(a, b);
        }
        return delta;
    }

    qint64 samePlace(size_t slot) const {
        return m_sameAt[static_cast<size_t>(m_studentAt[slot]) * m_students.size() + slot];
    }

    qint64 repeated(const Desk& desk) const {
        const auto a = static_cast<size_t>(m_studentAt[static_cast<size_t>(desk.first)]);
        const auto b = static_cast<size_t>(m_studentAt[static_cast<size_t>(desk.second)]);
        return m_banned[a * m_students.size() + b];
    }

    // The seat of the first slot, in plan order, whose student has the name.
    qint64 seatOfName(int name) const {
        const int only = m_onlyStudent[static_cast<size_t>(name)];
        if (only >= 0)
            return m_seats[static_cast<size_t>(m_slotOf[static_cast<size_t>(only)])];
        for (size_t slot = 0; slot < m_seats.size(); ++slot) {
            if (nameAt(slot) == name)
                return m_seats[slot];
        }
        return -1;
    }

    qint64 apart() const {
        qint64 cost = 0;
        for (const auto& rule : m_rules)
            cost += apartPenalty(seatOfName(rule.a), seatOfName(rule.b), m_rows, m_cols, rule.how);
        return cost;
    }

    qint64 m_rows;
    qint64 m_cols;
    std::vector<qint64> m_seats;
    std::vector<SeatPosition> m_positions; // of each slot's seat
    std::vector<bool> m_locked;
    std::vector<Student> m_students;
    std::vector<int> m_studentAt;       // slot → student
    std::vector<int> m_slotOf;          // student → slot
    std::vector<int> m_nameOf;          // student → name id
    std::vector<int> m_genderOf;        // student → gender text id
    std::vector<int> m_nameCount;       // name id → students of that name
    std::vector<int> m_onlyStudent;     // name id → its one student, -1 when several share the name
    std::vector<qsizetype> m_firstBan;  // name id × name id
    std::vector<std::uint8_t> m_sameAt; // student × slot, at the current depth
    std::vector<std::uint8_t> m_banned; // student × student, at the current horizon
    std::vector<int> m_deskOf;
    std::vector<Desk> m_desks;
    std::vector<std::vector<std::optional<SeatPosition>>> m_recent;
    std::vector<Rule> m_rules;
};

} // namespace

SeatPosition seatPositionOf(qint64 seat, qint64 cols) {
    const qint64 c = std::max<qint64>(cols, 1);
    const qint64 col = ((seat % c) + c) % c;
    return SeatPosition{col, (seat - col) / c};
}

QString seatPairKey(const QString& a, const QString& b) {
    const QChar separator(u'\0');
    return a < b ? a + separator + b : b + separator + a;
}

SeatHistory SeatHistory::of(const QList<PairingLog>& logs) {
    SeatHistory out;
    const QList<PairingLog> sorted = seatLogsNewestFirst(logs);
    for (qsizetype i = 0; i < std::min(sorted.size(), kRecentCharts); ++i) {
        const auto& snapshot = sorted.at(i).seats;
        if (!snapshot || snapshot->cols < 1)
            break;
        PlacesByName places;
        for (const auto& place : snapshot->places)
            places.insert(place.name, seatPositionOf(place.seat, snapshot->cols));
        out.recentPlaces.append(places);
    }
    for (const auto& log : sorted) {
        PairKeys pairs = pairsOfLog(log);
        if (!pairs.isEmpty())
            out.pairSets.append(pairs);
    }
    return out;
}

PlacesByName SeatHistory::lastPlaces() const {
    return recentPlaces.isEmpty() ? PlacesByName{} : recentPlaces.first();
}

bool SeatHistory::isEmpty() const {
    return lastPlaces().isEmpty() && pairSets.isEmpty();
}

PairKeys SeatHistory::bannedPairs(std::optional<qsizetype> n) const {
    PairKeys out;
    const qsizetype count = n ? std::clamp<qsizetype>(*n, 0, pairSets.size()) : pairSets.size();
    for (qsizetype i = 0; i < count; ++i)
        out.unite(pairSets.at(i));
    return out;
}

PairKeys pairsOfLog(const PairingLog& log) {
    PairKeys out;
    if (!log.seats) {
        for (const auto& group : log.groups) {
            if (group.size() == 2)
                out.insert(seatPairKey(group.at(0), group.at(1)));
        }
        return out;
    }
    const SeatSnapshot& snapshot = *log.seats;
    if (!hasPartners(snapshot.cols))
        return out;
    QHash<qint64, QString> nameAt;
    for (const auto& place : snapshot.places)
        nameAt.insert(place.seat, place.name);
    const SeatSet blocked(snapshot.blocked.cbegin(), snapshot.blocked.cend());
    // The desks of the room are walked from the named seats, not row by row: a damaged snapshot may
    // claim millions of rows, and only the rows that hold a student can hold a desk pair. A desk is
    // the seats of columns (0, 1), (2, 3) … of a row, as in seatPairs.
    const qint64 cols = snapshot.cols;
    for (auto it = nameAt.cbegin(); it != nameAt.cend(); ++it) {
        const qint64 left = it.key();
        if (left < 0 || left / cols >= snapshot.rows || (left % cols) % 2 != 0)
            continue;
        const auto right = nameAt.constFind(left + 1);
        if (right == nameAt.cend() || blocked.contains(left) || blocked.contains(left + 1))
            continue;
        out.insert(seatPairKey(it.value(), right.value()));
    }
    return out;
}

QList<NamePair> repeatedPairs(const SeatPlan& plan, qint64 rows, qint64 cols, const SeatSet& blocked,
                              const PairKeys& banned, const SeatSet& locked) {
    QList<NamePair> out;
    if (!hasPartners(cols) || banned.isEmpty())
        return out;
    for (const auto& desk : seatPairs(rows, cols, blocked)) {
        if (desk.size() != 2)
            continue;
        const Student* left = plan.find(desk.at(0));
        const Student* right = plan.find(desk.at(1));
        if (!left || !right || (locked.contains(desk.at(0)) && locked.contains(desk.at(1))))
            continue;
        if (banned.contains(seatPairKey(left->name, right->name)))
            out.append({left->name, right->name});
    }
    return out;
}

QStringList sameSeatAsRecent(const SeatPlan& plan, qint64 cols, const SeatHistory& history, const SeatSet& locked,
                             qsizetype depth) {
    QStringList out;
    const QList<PlacesByName> maps = history.recentPlaces.mid(0, std::max<qsizetype>(depth, 0));
    if (maps.isEmpty())
        return out;
    for (const auto& [seat, student] : plan) {
        if (locked.contains(seat))
            continue;
        const SeatPosition here = seatPositionOf(seat, cols);
        const bool again = std::any_of(maps.cbegin(), maps.cend(), [&](const PlacesByName& map) {
            const auto it = map.constFind(student.name);
            return it != map.cend() && *it == here;
        });
        if (again)
            out.append(student.name);
    }
    return out;
}

QStringList sameSeatAsLast(const SeatPlan& plan, qint64 cols, const SeatHistory& history, const SeatSet& locked) {
    return sameSeatAsRecent(plan, cols, history, locked, 1);
}

namespace {

struct Probe {
    qint64 cost = 0; // at depth 1 and the probe's horizon
    SeatPlan plan;
};

// How many of the newest pair sets the plan repeats none of: the index of the newest set holding
// one of its desk pairs, or all of them.
qsizetype cleanHorizon(const SeatPlan& plan, qint64 rows, qint64 cols, const SeatSet& blocked, const SeatSet& locked,
                       const SeatHistory& history) {
    const QList<NamePair> desks = repeatedPairs(plan, rows, cols, blocked, history.bannedPairs(), locked);
    qsizetype clean = history.pairSets.size();
    for (const NamePair& desk : desks) {
        const QString key = seatPairKey(desk.first, desk.second);
        for (qsizetype i = 0; i < clean; ++i) {
            if (history.pairSets.at(i).contains(key)) {
                clean = i;
                break;
            }
        }
    }
    return clean;
}

} // namespace

SeatDraw drawAvoidingHistory(const SeatSet& blocked, qint64 cols, const SeatDrawFunction& draw, const SeatSet& locked,
                             const SeatHistory& history, bool gendersMatter, qint64 rows, const QList<ApartRule>& rules,
                             const SeatSearchDeadline& pastDeadline) {
    constexpr int kDrawsAtFullDepth = 40;
    constexpr int kDrawsPerLesserDepth = 10;
    constexpr int kFailedProbesToStop = 3;

    BanTable bans(history);
    const qsizetype n = history.pairSets.size();
    const qsizetype f = std::max<qsizetype>(1, std::min<qsizetype>(kRecentCharts, history.recentPlaces.size()));
    const auto timeIsUp = [&] { return pastDeadline && pastDeadline(); };

    // One probe of a horizon: draws that try hard to avoid the places of the recent charts, then
    // fewer of them, each repaired; it ends at the first chart that scores `enough` at its depth.
    // The draw that best scores at depth 1 is the probe's answer.
    const auto probe = [&](qsizetype h, qint64 enough) {
        std::optional<Probe> best;
        for (qsizetype d = f; d >= 1; --d) {
            const int draws = d == f ? kDrawsAtFullDepth : kDrawsPerLesserDepth;
            for (int i = 0; i < draws; ++i) {
                ChartScore chart(draw(), rows, cols, blocked, locked, history, rules, bans);
                chart.setLevel(d, h);
                const qint64 atDepth = chart.repair(gendersMatter, timeIsUp);
                chart.setLevel(1, h);
                const qint64 score = atDepth == 0 ? 0 : chart.total();
                if (!best || score < best->cost)
                    best = Probe{score, chart.plan()};
                if (atDepth <= enough || timeIsUp())
                    return *best;
            }
        }
        return *best;
    };

    // The newest charts matter most, so the search starts by avoiding only the last one and climbs:
    // a chart found at one horizon often avoids several more, and the next probe starts above it.
    // Charts that no draw can make perfect (apart rules that cannot all be met, a tiny class) set
    // the score that every higher horizon must match.
    // A chart is told by the horizon it truly avoids and its score there, where no desk pair counts.
    const auto answer = [&](const Probe& p) {
        const qsizetype clean = cleanHorizon(p.plan, rows, cols, blocked, locked, history);
        const qint64 cost = p.cost == 0 ? 0
                                        : apartCost(p.plan, rows, cols, rules) +
                                              sameSeatAsRecent(p.plan, cols, history, locked, 1).size();
        return SeatDraw{cost, p.plan, clean};
    };
    const Probe first = probe(std::min<qsizetype>(n, 1), 0);
    SeatDraw best = answer(first);
    const qint64 floor = first.cost;
    int failed = 0;
    for (qsizetype h = std::max<qsizetype>(best.horizon, 1) + 1;
         h <= n && failed < kFailedProbesToStop && !timeIsUp();) {
        const Probe next = probe(h, floor);
        if (next.cost > floor) {
            ++failed;
            ++h;
            continue;
        }
        failed = 0;
        const SeatDraw found = answer(next);
        if (found.cost < best.cost || (found.cost == best.cost && found.horizon > best.horizon))
            best = found;
        h = std::max(found.horizon, h) + 1;
    }
    return best;
}

} // namespace veltro
