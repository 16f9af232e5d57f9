#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/focus_deadlines.h"
#include "core/logic/school_day/holidays.h"
#include "core/logic/homework/homework_progress.h"
#include "core/logic/school_day/music_cues.h"
#include "core/logic/school_day/status.h"
#include "core/logic/calendar/time.h"
#include "core/logic/school_day/timeline.h"
#include "core/logic/school_day/timetable_days.h"
#include "core/model/board_data.h"
#include "support/three_year_fixture.h"

#include <QSet>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

// The last week of the three-year document: a Thursday with homework due around it.
const QString kToday = u"20260226"_s;

// The three-year document with what the board adds over a year: class events, locked days, a saved
// timetable, music cues and the warning before class.
const AppConfig& document() {
    static const AppConfig config = [] {
        AppConfig c = test::makeThreeYearConfig();
        QList<ClassEvent> events;
        for (int i = 0; i < 300; ++i) {
            events.append(ClassEvent{.id = u"e"_s + QString::number(i),
                                     .date = shiftYmd(u"20230302"_s, i * 1095 / 300),
                                     .text = u"학부모 상담"_s,
                                     .time = i % 2 ? std::optional(u"14:00"_s) : std::nullopt,
                                     .createdAt = 0});
        }
        WeekTimetable saved;
        for (qint64 w = 1; w <= 5; ++w) {
            PeriodSubjects day;
            for (qint64 p = 1; p <= (w == 3 ? 5 : 6); ++p)
                day.insert(p, standardSubjects().at((w + p) % standardSubjects().size()));
            saved.insert(w, day);
        }
        LockedDays locked;
        for (int i = 0; i < 56; ++i)
            locked.insert(shiftYmd(kToday, -55 + i), saved.value(1));
        SoundConfig sound;
        sound.enabled = true;
        sound.warnOn = true;
        sound.warnFile = u"/sounds/warn.mp3"_s;
        for (const QString& block : {u"lunch"_s, u"after:2"_s, u"class:1"_s, u"class:6"_s, u"after:0"_s}) {
            sound.musicCues.append(MusicCue{.id = block, .block = block, .file = u"/music/a.mp3"_s, .min = 2});
        }
        c = c.copyWith({.timetableDays = locked, .sound = sound, .classEvents = events});
        c.savedTimetable = saved;
        return c;
    }();
    return config;
}

// The school's month of events and the fetched week, as the board-data store holds them.
const BoardData& boardData() {
    static const BoardData data = [] {
        BoardData d;
        for (int i = 0; i < 25; ++i) {
            const QString day = shiftYmd(u"20260201"_s, i);
            d.events.append(SchoolEvent{.date = day,
                                        .name = i % 7 == 0 ? u"재량휴업일"_s : u"학년 행사"_s,
                                        .dayKind = i % 7 == 0 ? std::optional(u"휴업일"_s) : std::nullopt});
        }
        d.timetables.insert(weekRangeOf(kToday).from, *document().savedTimetable);
        return d;
    }();
    return data;
}

struct BoardTick {
    // The deadlines depend only on the document and the day, so the board works them out again only
    // when one of them changes (an edit, midnight), not every second.
    const AppConfig* deadlinesConfig = nullptr;
    QString deadlinesDay;
    QList<FocusDeadline> deadlines;
    std::optional<QString> previousKey;
    QSet<QString> playedCues;
    int decisions = 0;
};

// One second of the board: everything it recomputes on every tick from the document.
void tick(const AppConfig& c, const BoardData& data, const QString& today, qint64 second, qint64 nowMs,
          BoardTick& state) {
    const std::optional<QString> holiday =
        isWeekendYmd(today) ? std::optional(kWeekendName) : holidayOn(data.events, today);
    QString next = nextSchoolDayYmd(today);
    for (int guard = 0; guard < 14 && holidayOn(data.events, next); ++guard)
        next = nextSchoolDayYmd(next);
    const QString when = next == shiftYmd(today, 1) ? kTomorrowWord : kNextWord;

    const PeriodSubjects todaySubjects = subjectsOn(today, c.timetableDays, c.savedTimetable, data.timetables);
    const PeriodSubjects nextSubjects = subjectsOn(next, c.timetableDays, c.savedTimetable, data.timetables);
    const QList<TimeBlock> blocks = trimAfterSchool(buildTimeline(c.schedule), todaySubjects);
    const QString* nextFirst = nextSubjects.find(1);
    const NowStatus status = getNowStatus(holiday, when, second, todaySubjects, blocks,
                                          nextFirst ? std::optional(*nextFirst) : std::nullopt);
    benchmark::DoNotOptimize(statusHeadline(status));
    benchmark::DoNotOptimize(statusDetail(status));

    const BellDecision bell = bellScreenFor(status, true, true, minutesAfterLastBlock(blocks, second));
    const auto chime = chimeToPlay(state.previousKey, status, c.sound, nowMs);
    const auto warn = warnToPlay(status, c.sound, nowMs);
    std::optional<CueStart> cue;
    if (!std::holds_alternative<HolidayStatus>(status))
        cue = cueToPlay(second, state.playedCues, c.sound, blocks, today, nowMs);
    if (cue)
        state.playedCues.insert(cuePlayKey(cue->cue, today));
    state.previousKey = nowKey(status);
    state.decisions += int(bell.screen.has_value()) + int(chime.has_value()) + int(warn.has_value());

    if (state.deadlinesConfig != &c || state.deadlinesDay != today) {
        state.deadlines = nearbyFocusDeadlines(c.classEvents, c.homework, homeworkProgressOf(c), today);
        state.deadlinesConfig = &c;
        state.deadlinesDay = today;
    }
    benchmark::DoNotOptimize(state.deadlines);
}

// A whole tick on the three-year document, walking the school day one second per iteration.
void BM_BoardTick(benchmark::State& state) {
    const AppConfig& c = document();
    const BoardData& data = boardData();
    const qint64 midnightMs = dateOfYmd(kToday).toMSecsSinceEpoch();
    BoardTick tickState;
    qint64 second = 8 * 3600;
    for (auto _ : state) {
        tick(c, data, kToday, second, midnightMs + second * 1000, tickState);
        second = second >= 16 * 3600 ? 8 * 3600 : second + 1;
    }
    state.counters["homework"] = double(c.homework.size());
}
BENCHMARK(BM_BoardTick)->Unit(benchmark::kMicrosecond);

// The same tick without the focus deadlines.
void BM_StatusAndBellsOnly(benchmark::State& state) {
    const AppConfig& c = document();
    const BoardData& data = boardData();
    const qint64 midnightMs = dateOfYmd(kToday).toMSecsSinceEpoch();
    BoardTick tickState;
    qint64 second = 8 * 3600;
    for (auto _ : state) {
        const PeriodSubjects todaySubjects = subjectsOn(kToday, c.timetableDays, c.savedTimetable, data.timetables);
        const QList<TimeBlock> blocks = trimAfterSchool(buildTimeline(c.schedule), todaySubjects);
        const NowStatus status = getNowStatus(std::nullopt, kTomorrowWord, second, todaySubjects, blocks, std::nullopt);
        benchmark::DoNotOptimize(bellScreenFor(status, true, true, minutesAfterLastBlock(blocks, second)));
        benchmark::DoNotOptimize(chimeToPlay(tickState.previousKey, status, c.sound, midnightMs + second * 1000));
        benchmark::DoNotOptimize(cueToPlay(second, tickState.playedCues, c.sound, blocks, kToday, midnightMs));
        tickState.previousKey = nowKey(status);
        second = second >= 16 * 3600 ? 8 * 3600 : second + 1;
    }
}
BENCHMARK(BM_StatusAndBellsOnly)->Unit(benchmark::kMicrosecond);

// The focus deadlines alone over the thousand homework items: what an edit of the document costs.
void BM_NearbyFocusDeadlines(benchmark::State& state) {
    const AppConfig& c = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(nearbyFocusDeadlines(c.classEvents, c.homework, homeworkProgressOf(c), kToday));
}
BENCHMARK(BM_NearbyFocusDeadlines)->Unit(benchmark::kMicrosecond);

// The roles tools' count over a whole school year.
void BM_SchoolDaysOfAYear(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(schoolDaysBetween(boardData().events, u"20250301"_s, u"20260228"_s));
}
BENCHMARK(BM_SchoolDaysOfAYear)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
