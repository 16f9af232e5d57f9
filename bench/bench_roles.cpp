// The role screens on the three-year document with 12 roles, three years of ticks and 6,000 pass entries:
// how long the month's checklist, the week's panel and the drawer take to build their rows again, and a tick that
// hands them the same document.
#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "features/roles/role_checklist.h"
#include "features/roles/role_drawer.h"
#include "features/roles/role_progress_panel.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/three_year_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// The day every screen treats as today; the role ticks run over the three years of weekdays that
// end the day before it.
const QString kToday = u"20270915"_s;

// The role document shared by all four benchmarks: 12 roles, their daily ticks, a second tick map
// with one more day in it, 6,000 pass entries and one pass kind for the roles.
struct RoleDocument {
    QList<Assignment> roles;
    RoleChecks checks;
    RoleChecks otherChecks; // the same ticks but one, so every build has something new to show
    QList<PassTxn> passes;
    QList<PassKind> kinds{{u"chores"_s, u"청소 면제권"_s, {u"roles"_s}}};

    RoleDocument() {
        const AppConfig doc = test::makeThreeYearConfig();
        QStringList names;
        // Each student line gives its second space-separated field as the member name.
        for (const QString& line : doc.students)
            names << line.section(u' ', 1, 1);
        for (int i = 0; i < 12; ++i) {
            // Role i takes roster entries 2i and 2i+1 as its two members; value() gives an empty
            // name past the end of the roster. Roles r0, r3, r6 and r9 carry days {1, 3, 5}, and
            // the others carry an empty list.
            roles.append({.id = u"r"_s + QString::number(i),
                          .name = u"역할 "_s + QString::number(i),
                          .count = 2,
                          .members = {names.value(2 * i), names.value(2 * i + 1)},
                          .days = i % 3 == 0 ? QList<qint64>{1, 3, 5} : QList<qint64>{}});
        }
        // This starts 1,095 days before today. The loop stops after 1,095 steps, so the last day
        // ticked is yesterday and today has no entry in checks.
        QString day = shiftYmd(kToday, -3 * 365);
        for (int d = 0; d < 3 * 365; ++d, day = shiftYmd(day, 1)) {
            if (isWeekendYmd(day))
                continue;
            QStringList done;
            for (int i = 0; i < 12; ++i) {
                // A role is left unticked when (d + i) is a multiple of 4. On the first weekday,
                // for example, r0, r4 and r8 stay open and nine roles are ticked.
                if ((d + i) % 4 != 0)
                    done << roles[i].id;
            }
            checks.insert(day, done);
        }
        otherChecks = checks;
        // Since checks has no entry for today, this adds a key rather than replacing one.
        otherChecks.insert(kToday, {u"r1"_s});
        // Students cycle through the roster. Each third entry (i % 3 == 2) uses a coupon for role
        // i % 12 on a day up to 899 days back, giving 2,000 uses, and the rest are 4,000 single
        // grants.
        for (int i = 0; i < 6000; ++i) {
            const QString student = names.value(i % names.size());
            if (i % 3 == 2) {
                const QString role = u"r"_s + QString::number(i % 12);
                passes.append({.id = u"u"_s + QString::number(i), .student = student, .delta = -1, .kind = u"use"_s,
                               .type = u"chores"_s, .ref = roleCouponRef(role, shiftYmd(kToday, -(i % 900)))});
            } else {
                passes.append({.id = u"g"_s + QString::number(i), .student = student, .delta = 1, .type = u"chores"_s});
            }
        }
    }
};

const RoleDocument& document() {
    // It is built once, on the first call, which comes before any timed loop.
    static const RoleDocument doc;
    return doc;
}

// The themed page the screens are built on.
struct Page : QWidget {
    Page() {
        BoardTheme::place(this, BoardTheme{});
        resize(1600, 1000);
        show();
    }
};

void BM_ChecklistMonth(benchmark::State& state) {
    const RoleDocument& d = document();
    Page page;
    RoleChecklist list({}, &page);
    // The first inputs and the month period are set before timing, so each loop pass only swaps
    // the checks.
    list.setInputs({d.roles, d.checks, d.passes, {}, kToday});
    const DayRange month = monthRangeOf(kToday);
    list.setPeriod(month.from, month.to);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        list.setInputs({d.roles, flip ? d.otherChecks : d.checks, d.passes, {}, kToday});
        // Objects queued for deferred deletion are destroyed inside the timed loop. Otherwise they
        // would pile up, because no event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ChecklistMonth)->Unit(benchmark::kMillisecond);

void BM_ProgressPanel(benchmark::State& state) {
    const RoleDocument& d = document();
    Page page;
    RoleProgressPanel panel({}, &page);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        panel.setInputs({d.roles, flip ? d.otherChecks : d.checks, {}, kToday, d.passes, d.kinds});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ProgressPanel)->Unit(benchmark::kMillisecond);

void BM_RoleDrawer(benchmark::State& state) {
    const RoleDocument& d = document();
    Page page;
    test::FakeClock clock;
    test::FakeTimers timers(&clock);
    RoleDrawer drawer({}, timers, &page);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // This loop flushes no deferred deletions, unlike the other two.
        drawer.setInputs({d.roles, flip ? d.otherChecks : d.checks, {}, kToday, d.passes, d.kinds});
    }
}
BENCHMARK(BM_RoleDrawer)->Unit(benchmark::kMillisecond);

// A tick hands the three screens the same document again: nothing is built.
void BM_TickUnchanged(benchmark::State& state) {
    const RoleDocument& d = document();
    Page page;
    test::FakeClock clock;
    test::FakeTimers timers(&clock);
    RoleChecklist list({}, &page);
    RoleProgressPanel panel({}, &page);
    RoleDrawer drawer({}, timers, &page);
    const auto hand = [&] {
        list.setInputs({d.roles, d.checks, d.passes, {}, kToday});
        panel.setInputs({d.roles, d.checks, {}, kToday, d.passes, d.kinds});
        drawer.setInputs({d.roles, d.checks, {}, kToday, d.passes, d.kinds});
    };
    // The untimed first hand leaves each screen holding inputs equal to those every timed call
    // passes.
    hand();
    for (auto _ : state)
        hand();
}
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
