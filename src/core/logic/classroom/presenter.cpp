/*
 * Works out who may present next. presenterNumbers takes the named roster numbers in the from–to
 * range. pickablePool removes absent numbers and then those already picked in the current cycle
 * found by currentRound. drawPresenter chooses uniformly from what is left.
 */
#include "core/logic/classroom/presenter.h"

#include <QSet>
#include <algorithm>

namespace veltro {

QList<qint64> presenterNumbers(const QStringList& roster, const PresenterState& state) {
    QList<qint64> named;
    for (const Student& student : parseStudents(roster)) {
        if (!student.name.isEmpty())
            named.append(student.no);
    }
    QList<qint64> out;
    if (named.isEmpty())
        return out;
    // lo is clamped into 1..last named number, while a positive to is used as given, even past the
    // end.
    const qint64 lo = std::clamp(state.from, qint64{1}, named.last());
    const qint64 hi = state.to > 0 ? state.to : named.last();
    for (qint64 n : named) {
        if (n >= lo && n <= hi)
            out.append(n);
    }
    return out;
}

PresenterPool pickablePool(const QList<qint64>& inPlay, const QList<qint64>& absent, const QList<qint64>& picks) {
    const QSet<qint64> away(absent.cbegin(), absent.cend());
    PresenterPool out;
    for (qint64 n : inPlay) {
        if (!away.contains(n))
            out.pool.append(n);
    }
    const QList<qint64> round = currentRound(picks, out.pool);
    const QSet<qint64> done(round.cbegin(), round.cend());
    for (qint64 n : out.pool) {
        if (!done.contains(n))
            out.remaining.append(n);
    }
    return out;
}

QList<qint64> currentRound(const QList<qint64>& picks, const QList<qint64>& pool) {
    QList<qint64> round;
    if (pool.isEmpty())
        return round;
    const QSet<qint64> inPool(pool.cbegin(), pool.cend());
    for (qint64 n : picks) {
        if (!inPool.contains(n))
            continue;
        // A number picked again means a new cycle began with that pick.
        if (round.contains(n))
            round.clear();
        round.append(n);
        // A completed cycle resets. Example: with pool {1,2} and picks 1,2, the round is empty and
        // both numbers are remaining again.
        if (round.size() == inPool.size())
            round.clear();
    }
    return round;
}

std::optional<qint64> drawPresenter(const QList<qint64>& remaining, RandomSource& random) {
    if (remaining.isEmpty())
        return std::nullopt;
    // Each remaining number has equal chance.
    return remaining.at(std::uniform_int_distribution<qsizetype>(0, remaining.size() - 1)(random));
}

} // namespace veltro
