/*
 * Generates a seeded, repeatable class history spanning about three years for load tests: 35
 * students, 1000 homework items, 3000 notes, 2000 attendance entries, 150 seating logs and a final
 * year of notices. A Generator wraps one mt19937, so all random choices come from a single stream
 * in a fixed order, and reordering the calls changes every later value. makeClassYearsConfig
 * either trims that history to its last year of homework and attendance or stretches it by
 * prepending copies moved back by whole 364-day blocks.
 */
#include "support/three_year_fixture.h"

#include "core/logic/calendar/time.h"

#include <random>

using namespace Qt::StringLiterals;

namespace veltro::test {
namespace {

constexpr int kStudents = 35;
constexpr int kHomework = 1000;
constexpr int kNotes = 3000;
constexpr int kAttendance = 2000;
constexpr int kSeatLogs = 150;
constexpr int kSeatCols = 6;
// Milliseconds in a day, used to mark homework complete one day after it was created.
constexpr qint64 kDayMs = 86'400'000;

const QString kFirstDay = u"20230302"_s;

const QStringList kFamily = {u"김"_s, u"이"_s, u"박"_s, u"최"_s, u"정"_s, u"강"_s, u"조"_s, u"윤"_s, u"장"_s, u"임"_s};
const QStringList kGiven = {u"서준"_s, u"하윤"_s, u"도윤"_s, u"서아"_s, u"시우"_s, u"지우"_s, u"주원"_s,
                            u"하은"_s, u"지호"_s, u"수아"_s, u"예준"_s, u"지아"_s, u"유준"_s, u"윤서"_s};
const QStringList kTasks = {u"수학익힘 42~43쪽"_s, u"받아쓰기 연습"_s, u"독서록 한 편"_s, u"과학 실험 보고서"_s,
                            u"영어 단어 10개 외우기"_s, u"일기 쓰기"_s, u"사회 조사 학습지"_s};
const QStringList kNoteKinds = {u"praise"_s, u"help"_s, u"conflict"_s, u"scold"_s, u"etc"_s};
const QStringList kAttendanceKinds = {u"absent"_s, u"late"_s, u"early"_s, u"field"_s};
const QStringList kReasons = {u"sick"_s, u"excused"_s, u"etc"_s, u"unexcused"_s};

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Uniform over 0 to n - 1, so n must be at least 1; pick relies on this and needs a non-empty
    // list.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // below(100) < 20 holds for 20 of the 100 values, a 20 percent chance.
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

    // A school day in the three years, with its instant at 09:00 local.
    QString day(int index) const { return shiftYmd(kFirstDay, index); }
    static qint64 msOf(const QString& ymd, int hour) {
        return dateOfYmd(ymd).addSecs(qint64(hour) * 3600).toMSecsSinceEpoch();
    }

    // Each name is kept independently, so the result keeps roster order and its size varies.
    QStringList someOf(const QStringList& names, int percent) {
        QStringList out;
        for (const QString& n : names) {
            if (chance(percent))
                out.append(n);
        }
        return out;
    }

private:
    std::mt19937 m_random;
};

} // namespace

// The same seed gives the same history with the same standard library.
AppConfig makeThreeYearConfig(unsigned seed) {
    Generator g(seed);
    AppConfig c;
    c.school = SchoolRef{u"B10"_s, u"서울특별시교육청"_s, u"7010057"_s, u"서울한빛초등학교"_s, u"초등학교"_s, {}};
    c.grade = 5;
    c.classNo = u"2"_s;

    QStringList roster;
    for (int i = 0; i < kStudents; ++i)
        roster.append(kFamily.at(i % kFamily.size()) + kGiven.at((i * 3) % kGiven.size()) + (i >= 28 ? u"A"_s : QString()));
    c.students = roster;
    // Students 30 to 34 are recorded as joining on days 230 to 234.
    for (int i = 30; i < kStudents; ++i)
        c.studentJoined.insert(roster.at(i), g.day(200 + i));

    const int days = 3 * 365;
    for (int i = 0; i < kHomework; ++i) {
        // Spreads items evenly by index as i * 1095 / 1000, so item 500 is given on day 547 and
        // item 999 on day 1093.
        const QString given = g.day(i * days / kHomework);
        Homework h;
        h.id = u"h"_s + QString::number(i);
        h.text = g.pick(kTasks);
        h.kind = g.chance(20) ? HomeworkKind::submit : HomeworkKind::homework;
        h.due = nextSchoolDayYmd(given);
        h.excluded = g.someOf(roster, 3);
        h.createdAt = Generator::msOf(given, 9);
        for (const QString& name : roster) {
            // Excluded students never complete; each other student completes with an 85 percent
            // chance, 0 to 47 hours after creation.
            if (h.excluded.contains(name) || !g.chance(85))
                continue;
            h.completedBy.append(name);
            h.doneAt.insert(name, h.createdAt + qint64(g.below(48)) * 3'600'000);
        }
        h.lateBy = g.someOf(roster, 4);
        h.absentBy = g.someOf(roster, 2);
        // With 35 students, the item counts as complete once completed plus excluded reach 33.
        if (h.completedBy.size() + h.excluded.size() >= roster.size() - 2)
            h.completedAt = h.createdAt + kDayMs;
        c.homework.append(h);
    }

    for (int i = 0; i < kNotes; ++i) {
        StudentNote n;
        n.id = u"n"_s + QString::number(i);
        n.student = g.pick(roster);
        n.kind = g.pick(kNoteKinds);
        n.text = u"수업 시간에 "_s + g.pick(kTasks) + u" 관련 기록"_s;
        n.ymd = g.day(i * days / kNotes);
        n.at = Generator::msOf(n.ymd, 13);
        // Only conflict notes name another student; removing the note's own student leaves the
        // list empty when the pick was that same student.
        if (n.kind == u"conflict")
            n.withStudents = {g.pick(roster)};
        n.withStudents.removeAll(n.student);
        c.notes.append(n);
    }

    for (int i = 0; i < kAttendance; ++i) {
        AttendanceEntry a;
        a.id = u"a"_s + QString::number(i);
        a.student = g.pick(roster);
        a.kind = g.pick(kAttendanceKinds);
        a.from = g.day(i * days / kAttendance);
        // One entry in ten spans two days.
        a.to = g.chance(10) ? shiftYmd(a.from, 1) : a.from;
        a.at = Generator::msOf(a.from, 8);
        if (a.kind != u"field")
            a.reason = g.pick(kReasons);
        if (a.kind == u"late" || a.kind == u"early")
            a.period = 1 + g.below(6);
        c.attendance.append(a);
    }

    for (int i = 0; i < kSeatLogs; ++i) {
        PairingLog log;
        log.id = u"p"_s + QString::number(i);
        log.ymd = g.day(i * days / kSeatLogs);
        log.at = Generator::msOf(log.ymd, 15);
        SeatSnapshot seats;
        seats.cols = kSeatCols;
        // Six columns of (35 + 5) / 6 = 6 rows give room for all 35 seats.
        seats.rows = (kStudents + kSeatCols - 1) / kSeatCols;
        QList<int> order(kStudents);
        std::iota(order.begin(), order.end(), 0);
        // A Fisher–Yates shuffle driven by the generator, so each log has its own seating.
        for (int k = kStudents - 1; k > 0; --k)
            std::swap(order[k], order[g.below(k + 1)]);
        for (int seat = 0; seat < kStudents; ++seat)
            seats.places.append(SeatPlace{roster.at(order.at(seat)), seat});
        // Pairs consecutive shuffled students into 17 pairs; the student in the last place,
        // order[34], is in no group.
        for (int pair = 0; pair + 1 < kStudents; pair += 2)
            log.groups.append({roster.at(order.at(pair)), roster.at(order.at(pair + 1))});
        log.seats = seats;
        c.pairings.append(log);
    }

    // The last year of notices, with the stamps of their saves.
    for (int i = 2 * 365; i < days; ++i) {
        const QString ymd = g.day(i);
        // Weekend days get no notice and no stamp.
        if (isWeekendYmd(ymd))
            continue;
        const QString text = u"- 준비물: "_s + g.pick(kTasks) + u"\n- 우유 급식 확인\n- 오늘의 당번: "_s + g.pick(roster);
        c.notices.insert(ymd, text);
        NoticeStamp stamp;
        // The stamp lands 8 hours plus 0 to 3599 seconds after the day's start.
        stamp.at = dateOfYmd(ymd).addSecs(8 * 3600 + g.below(3600));
        stamp.text = text;
        c.noticeLog.insert(ymd, {stamp});
    }
    return c;
}

namespace {

// 364 = 52 × 7.
constexpr int kDaysInYear = 364; // whole weeks, so that a repeated year keeps its weekdays

// Moves every date and instant of a homework item back by the given number of days, and tags its
// id so the copy does not clash with the item it came from.
Homework shiftedBack(Homework h, int days, const QString& tag) {
    const qint64 ms = qint64(days) * 86'400'000;
    h.id += tag;
    if (h.due)
        h.due = shiftYmd(*h.due, -days);
    if (h.makeupDue)
        h.makeupDue = shiftYmd(*h.makeupDue, -days);
    if (h.completedAt)
        *h.completedAt -= ms;
    h.createdAt -= ms;
    QList<std::pair<QString, qint64>> done = h.doneAt.entries();
    for (auto& [name, at] : done)
        at -= ms;
    h.doneAt = OrderedMap<QString, qint64>::fromEntries(done);
    return h;
}

} // namespace

AppConfig makeClassYearsConfig(int years) {
    AppConfig c = makeThreeYearConfig();
    QString last;
    for (const Homework& h : std::as_const(c.homework))
        last = std::max(last, h.due.value_or(QString()));
    const QString cutoff = shiftYmd(last, -kDaysInYear);
    QList<Homework> lastYear;
    for (const Homework& h : std::as_const(c.homework))
        if (h.due.value_or(QString()) > cutoff)
            lastYear.append(h);
    QList<AttendanceEntry> lastYearAway;
    for (const AttendanceEntry& e : std::as_const(c.attendance))
        if (e.from > cutoff)
            lastYearAway.append(e);
    // One year or less keeps only the final 364 days of homework and attendance; notes, seating
    // logs and notices stay whole.
    if (years <= 1) {
        c.homework = lastYear;
        c.attendance = lastYearAway;
        return c;
    }
    QList<Homework> older;
    QList<AttendanceEntry> olderAway;
    // back runs from years - 1 down to 3, so years of 2 or 3 add nothing and keep the three
    // generated years; years = 5 adds copies moved back 1456 days, tagged -y4, then 1092 days,
    // tagged -y3.
    for (int back = years - 1; back >= 3; --back) { // oldest first, as the lists are kept
        const int days = back * kDaysInYear;
        const QString tag = u"-y"_s + QString::number(back);
        for (const Homework& h : std::as_const(lastYear))
            older.append(shiftedBack(h, days, tag));
        for (AttendanceEntry e : std::as_const(lastYearAway)) {
            e.id += tag;
            e.from = shiftYmd(e.from, -days);
            // The end date is shifted only when it is set.
            if (!e.to.isEmpty())
                e.to = shiftYmd(e.to, -days);
            olderAway.append(e);
        }
    }
    // The copies go in front, oldest first, ahead of the generated records.
    c.homework = older + c.homework;
    c.attendance = olderAway + c.attendance;
    return c;
}

} // namespace veltro::test
