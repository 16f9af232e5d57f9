/*
 * Collects the few dated items the focus screen lists. Class events and undone homework due from
 * today through kFocusWindowDays ahead each give one entry. Make-up work with students still owing
 * gives one entry per homework inside the window, and all overdue make-up work collapses into a
 * single entry dated at its earliest day. Entries are sorted by day, then time, then kind, and cut
 * to kMaxFocusDeadlines. focusDeadlineWhen then writes each entry's day as a short word.
 */
#include "core/logic/school_day/focus_deadlines.h"

#include "core/logic/calendar/time.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

QString focusDeadlineKindLabel(FocusDeadlineKind kind) {
    switch (kind) {
    case FocusDeadlineKind::event:
        return u"일정"_s;
    case FocusDeadlineKind::homework:
        return u"숙제"_s;
    case FocusDeadlineKind::submit:
        return u"제출"_s;
    case FocusDeadlineKind::makeup:
        return u"보강"_s;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QList<FocusDeadline> nearbyFocusDeadlines(const QList<ClassEvent>& classEvents, const QList<Homework>& homework,
                                          const HomeworkProgress& progress, const QString& today) {
    const QString last = shiftYmd(today, kFocusWindowDays);
    // The bounds are inclusive string comparisons on day texts, so with a window of 3 the range
    // covers four days.
    const auto inWindow = [&](const QString& ymd) { return ymd >= today && ymd <= last; };
    QList<FocusDeadline> out;

    for (const ClassEvent& e : classEvents) {
        const QString text = e.text.trimmed();
        if (!text.isEmpty() && inWindow(e.date))
            out.append(FocusDeadline{FocusDeadlineKind::event, text, e.date, e.time});
    }
    for (const Homework& h : homework) {
        // Homework with a lateBy value, or already complete according to progress, gets no regular
        // entry here.
        if (!h.due || !inWindow(*h.due) || !h.lateBy.isEmpty() || progress.isComplete(h))
            continue;
        const auto kind = h.kind == HomeworkKind::submit ? FocusDeadlineKind::submit : FocusDeadlineKind::homework;
        out.append(FocusDeadline{kind, h.text.trimmed(), *h.due, std::nullopt});
    }

    // Make-up work: due on its make-up day, or on the homework's own due day.
    QList<const Homework*> overdue;
    QSet<QString> overdueStudents;
    QString earliestOverdue;
    for (const Homework& h : homework) {
        // The make-up due day, when present, replaces the homework's own due day.
        const std::optional<QString>& day = h.makeupDue ? h.makeupDue : h.due;
        // A day before today stays, to feed the overdue summary. Among future days, only those
        // inside the window stay.
        if (!day || (*day >= today && !inWindow(*day)))
            continue;
        const QStringList owing = progress.owingStudents(h);
        if (owing.isEmpty())
            continue;
        // Overdue homework is not listed one by one. It is gathered into one summary, and the
        // owing students are counted once across all of it through the set.
        if (*day < today) {
            overdue.append(&h);
            for (const QString& name : owing)
                overdueStudents.insert(name);
            if (earliestOverdue.isEmpty() || *day < earliestOverdue)
                earliestOverdue = *day;
            continue;
        }
        out.append(FocusDeadline{FocusDeadlineKind::makeup,
                                 h.text.trimmed() + u" · "_s + QString::number(owing.size()) + u'명', *day,
                                 std::nullopt});
    }
    if (!overdue.isEmpty()) {
        const QString count = QString::number(overdueStudents.size()) + u'명';
        const QString text = overdue.size() == 1
                                 ? QString(overdue.constFirst()->text.trimmed() + u" · "_s + count)
                                 : QString(u"밀린 숙제 "_s + QString::number(overdue.size()) + u"개 · "_s + count);
        // Dating the summary at the earliest overdue day makes it sort first, and
        // focusDeadlineWhen labels it 밀림.
        out.append(FocusDeadline{FocusDeadlineKind::makeup, text, earliestOverdue, std::nullopt});
    }

    std::stable_sort(out.begin(), out.end(), [](const FocusDeadline& a, const FocusDeadline& b) {
        if (a.ymd != b.ymd)
            return a.ymd < b.ymd;
        // An entry without a time compares as the empty string, so it sorts before timed entries
        // on the same day.
        const QString ta = a.time.value_or(QString());
        const QString tb = b.time.value_or(QString());
        if (ta != tb)
            return ta < tb;
        return a.kind < b.kind;
    });
    // The cut happens after sorting, so the earliest four entries survive.
    if (out.size() > kMaxFocusDeadlines)
        out.resize(kMaxFocusDeadlines);
    return out;
}

QString focusDeadlineWhen(const FocusDeadline& deadline, const QString& today) {
    QString when;
    if (deadline.ymd < today)
        when = u"밀림"_s;
    else if (deadline.ymd == today)
        when = u"오늘"_s;
    else if (deadline.ymd == shiftYmd(today, 1))
        when = u"내일"_s;
    else if (deadline.ymd == shiftYmd(today, 2))
        when = u"모레"_s;
    else {
        const QDate d = dateOfYmdDate(deadline.ymd);
        when = QString::number(d.month()) + u'/' + QString::number(d.day());
    }
    // A time, when present, follows the day word after a space.
    return deadline.time ? QString(when + u' ' + *deadline.time) : when;
}

} // namespace veltro
