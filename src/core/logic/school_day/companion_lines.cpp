/*
 * Builds the sentences the companion character can say. baseLines picks a fixed set for the
 * current moment of the school day by visiting the status variant. weekAheadLines gathers holiday,
 * event and homework lines for today through kWeekAheadDays later, then adds the season line.
 * Holiday entries are built before event entries because both share one set of used names, and
 * that set keeps an event from being announced twice. mixLines interleaves the two lists, pickLine
 * chooses one by a time seed, and dayWord turns a day text into a word relative to today.
 */
#include "core/logic/school_day/companion_lines.h"

#include "core/logic/school_day/holidays.h"
#include "core/logic/calendar/time.h"
#include "core/logic/school_day/timeline.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Caps the holiday lines that holidayEntries keeps.
constexpr qsizetype kMaxHolidayLines = 2;
// Caps the event and homework lines that weekAheadLines keeps; holiday lines are counted
// separately.
constexpr qsizetype kMaxWeekLines = 3;

// A week-ahead line with its sort key: a day text, "0" for overdue work, "99999999" for undated work.
struct KeyedLine {
    QString key;
    QString text;
};

// Keys compare as plain text, and day texts of equal length sort chronologically that way. The
// sort is stable, so entries with equal keys keep their insertion order. In weekAheadLines that
// puts an event ahead of homework on the same day.
void sortByKey(QList<KeyedLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const KeyedLine& a, const KeyedLine& b) { return a.key < b.key; });
}

QStringList classLines(const std::optional<QString>& subject) {
    // An absent or empty subject falls back to the generic word, so the sentences never contain an
    // empty gap.
    const QString s = subject && !subject->isEmpty() ? *subject : u"수업"_s;
    return {u"지금은 "_s + s + u" 시간이야. 집중!"_s, u"허리 펴고 앉아 볼까?"_s, s + u" 열심히 하는 중!"_s,
            u"선생님 말씀 잘 듣자"_s, u"책상 위는 깨끗한가요?"_s};
}

// Holidays come from two sources: fixed-date notes for each day in the window, and lunar-calendar
// days recognised from school event names. Every name that produces a line goes into `used`, and
// eventEntries later skips those names.
QList<KeyedLine> holidayEntries(const QList<SchoolEvent>& events, const QString& today, const QString& last,
                                QSet<QString>& used) {
    QList<KeyedLine> out;
    // The bound is inclusive, so the loop checks kWeekAheadDays + 1 days, for example eight days
    // from today through `last`.
    for (int i = 0; i <= kWeekAheadDays; ++i) {
        const QString day = shiftYmd(today, i);
        if (const auto note = fixedNoteOn(day)) {
            used.insert(note->name);
            out.append({day, holidayLine(*note, dayWord(today, day))});
        }
    }
    for (const SchoolEvent& e : events) {
        // The window test uses string order on day texts; texts that are not day texts are dropped
        // before any pattern matching.
        if (e.date < today || e.date > last || !isDayText(e.date))
            continue;
        const auto note = variableNoteFor(e.name);
        // Several events matching one pattern, such as the separate days of a multi-day holiday,
        // give only one line because the note name is already used.
        if (!note || used.contains(note->name))
            continue;
        used.insert(note->name);
        // Recording the event's own name too stops eventEntries from repeating this event as an
        // ordinary event line.
        used.insert(e.name);
        out.append({e.date, holidayLine(*note, dayWord(today, e.date))});
    }
    // Sorting before the cut keeps the two earliest holidays, whichever source they came from.
    sortByKey(out);
    if (out.size() > kMaxHolidayLines)
        out.resize(kMaxHolidayLines);
    return out;
}

QList<KeyedLine> eventEntries(const QList<SchoolEvent>& events, const QString& today, const QString& last,
                              QSet<QString>& used) {
    QList<SchoolEvent> sorted;
    for (const SchoolEvent& e : events) {
        if (e.date >= today && e.date <= last && isDayText(e.date))
            sorted.append(e);
    }
    // A stable date sort keeps the input order among events on the same day. Combined with the
    // used-name check, an event name that spans several days is announced only on its first day in
    // the window.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SchoolEvent& a, const SchoolEvent& b) { return a.date < b.date; });
    QList<KeyedLine> out;
    for (const SchoolEvent& e : std::as_const(sorted)) {
        if (e.name.contains(kSaturdayOffName) || used.contains(e.name))
            continue;
        used.insert(e.name);
        // A day kind containing any of the three off-day words changes the ending to say there is
        // no school that day.
        const bool offDay = e.dayKind && (e.dayKind->contains(u"휴업"_s) || e.dayKind->contains(u"공휴"_s) ||
                                          e.dayKind->contains(u"방학"_s));
        const QString word = dayWord(today, e.date);
        out.append(
            {e.date, QString(word + u' ' + e.name + (offDay ? u"! 학교 안 오는 날이야"_s : u" 있는 날이야!"_s))});
    }
    return out;
}

QList<KeyedLine> homeworkEntries(const QList<Homework>& homework, const HomeworkProgress& progress,
                                 const QString& today, const QString& last) {
    QList<KeyedLine> out;
    for (const Homework& h : homework) {
        if (h.done)
            continue;
        // A due day that is not a day text (a hand-edited document) counts as no due day.
        const std::optional<QString> due = h.due && isDayText(*h.due) ? h.due : std::nullopt;
        // Homework due after the week ahead says nothing; skip it before asking about its students.
        if (due && *due > last)
            continue;
        // Done by every student it asks of: nothing left to say about it.
        if (progress.isComplete(h))
            continue;
        const bool submit = h.kind == HomeworkKind::submit;
        if (!due) {
            // The key sorts after every day text, so undated homework comes last.
            out.append({u"99999999"_s, QString((submit ? u"제출 "_s : u"숙제 "_s) + h.text + u", 아직 남아 있어"_s)});
        } else if (*due < today) {
            // The key "0" sorts before every day text, so overdue homework takes the first of the
            // three week slots.
            out.append(
                {u"0"_s, QString(h.text + (submit ? u", 아직 안 낸 사람 있어!"_s : u", 아직 안 한 사람 있어!"_s))});
        } else {
            const QString word = dayWord(today, *due);
            out.append({*due, submit ? QString(h.text + u", "_s + word + u"까지 내는 거야"_s)
                                     : QString(u"숙제 "_s + h.text + u", "_s + word + u"까지야"_s)});
        }
    }
    return out;
}

} // namespace

QStringList baseLines(const NowStatus& status, const std::optional<QString>& lunchDish) {
    // Built once and shared. The lunch branch returns it as is, or after the dish sentence.
    static const QStringList lunchLines{u"손 씻고 밥 먹자!"_s, u"골고루 먹어야 튼튼해져"_s, u"천천히 꼭꼭 씹어 먹기"_s,
                                        u"다 먹고 자리 정리하자"_s};
    return std::visit(
        Overloaded{
            [](const BeforeStatus&) {
                return QStringList{u"좋은 아침! 오늘도 반가워"_s, u"가방 정리 다 했니?"_s, u"물병 챙겨 왔어?"_s,
                                   u"오늘도 힘내자!"_s, u"친구들한테 인사했어?"_s};
            },
            [](const ClassStatus& c) { return classLines(c.subject); },
            [&](const BreakStatus& b) {
                // Any break kind other than lunch gets the general break sentences.
                if (b.kind != kLunchKind)
                    return QStringList{u"쉬는 시간! 물 마시고 화장실 다녀와"_s,
                                       u"친구랑 사이좋게 놀자"_s,
                                       u"복도에서는 걸어 다니기!"_s,
                                       u"창문 열고 환기할까?"_s,
                                       u"다음 시간 책 준비했니?"_s,
                                       u"잠깐 기지개 한 번 켜자"_s};
                if (!lunchDish || lunchDish->isEmpty())
                    return lunchLines;
                // The dish sentence goes first, followed by the four general lunch lines.
                return QStringList{u"오늘 급식에 "_s + *lunchDish + u" 나온대!"_s} + lunchLines;
            },
            [](const AfterStatus&) {
                return QStringList{u"오늘도 수고했어. 내일 봐!"_s, u"숙제 챙겼니?"_s, u"집에 갈 때 조심히!"_s,
                                   u"책상 서랍 정리하고 가자"_s};
            },
            [](const HolidayStatus&) {
                return QStringList{u"오늘은 쉬는 날이야. 푹 쉬어!"_s, u"재미있게 보내고 와"_s, u"다음에 만나자!"_s};
            },
        },
        status);
}

QStringList mixLines(const QStringList& base, const QStringList& extra) {
    if (extra.isEmpty())
        return base;
    if (base.isEmpty())
        return extra;
    // The shorter list wraps around. With five base lines and two extra lines, the output is b0 e0
    // b1 e1 b2 e0 b3 e1 b4 e0, ten lines in total.
    const qsizetype n = std::max(base.size(), extra.size());
    QStringList out;
    out.reserve(2 * n);
    for (qsizetype i = 0; i < n; ++i) {
        out.append(base.at(i % base.size()));
        out.append(extra.at(i % extra.size()));
    }
    return out;
}

QStringList weekAheadLines(const QList<SchoolEvent>& events, const QList<Homework>& homework,
                           const HomeworkProgress& progress, const QString& today) {
    const QString last = shiftYmd(today, kWeekAheadDays);
    QSet<QString> used;
    // Called first so `used` already holds the holiday names when eventEntries runs.
    const QList<KeyedLine> holidays = holidayEntries(events, today, last, used);
    QList<KeyedLine> week = eventEntries(events, today, last, used);
    week += homeworkEntries(homework, progress, today, last);
    sortByKey(week);
    QStringList out;
    // At most three event or homework lines, then up to two holiday lines, then the one season
    // line. The result always has between one and six lines.
    for (qsizetype i = 0; i < std::min(week.size(), kMaxWeekLines); ++i)
        out.append(week.at(i).text);
    for (const KeyedLine& h : holidays)
        out.append(h.text);
    out.append(seasonLine(today));
    return out;
}

QString dayWord(const QString& today, const QString& day) {
    if (day == today)
        return u"오늘"_s;
    if (day == shiftYmd(today, 1))
        return u"내일"_s;
    if (day == shiftYmd(today, 2))
        return u"모레"_s;
    // The end of this week is six days after the first day that weekRangeOf gives for today; the
    // next week ends seven days after that.
    const QString sunday = shiftYmd(weekRangeOf(today).from, 6);
    const QString letter = weekdayLetter(weekdayOfYmd(day));
    if (day <= sunday)
        return u"이번 주 "_s + letter + u"요일"_s;
    if (day <= shiftYmd(sunday, 7))
        return u"다음 주 "_s + letter + u"요일"_s;
    // Days beyond next week are written as a month and day instead of a weekday.
    const QDate d = dateOfYmdDate(day);
    return QString::number(d.month()) + u"월 "_s + QString::number(d.day()) + u'일';
}

QString pickLine(const QStringList& lines, qint64 seed) {
    if (lines.isEmpty())
        return {};
    const qint64 n = lines.size();
    // Integer division, then a double modulo, keeps negative seeds in range. With four lines, seed
    // 65 gives 65 / 20 = 3, so index 3. Seed −45 gives −2, then (−2 % 4 + 4) % 4 = 2.
    const qint64 index = ((seed / kLineSeconds) % n + n) % n;
    return lines.at(index);
}

} // namespace veltro
