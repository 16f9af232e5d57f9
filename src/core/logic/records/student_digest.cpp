/*
 * Builds the homework and record summaries for one homework or one student from the homework,
 * attendance and roster lists passed in. markedStudents groups one homework's target students by
 * mark. homeworkLogOf keeps only the homework that targets one student, marks each item from that
 * student's own attendance, and orders the result with sortNewestFirst; recentHomework uses the
 * same order. tallyMarks and submitRate read such a log. passLogOf and praiseNotesOf filter pass
 * entries and notes down to one name. Maps keyed by mark are seeded from kHomeworkMarks, so a mark
 * that never occurs still has a key with an empty or zero value.
 */
#include "core/logic/records/student_digest.h"

#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/records/behaviour.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kGoodTone = u"good"_s;

// One default value per entry of kHomeworkMarks. QMap then keeps the keys in HomeworkMark order,
// whatever order the marks are added in later.
template <class V> QMap<HomeworkMark, V> everyMark() {
    QMap<HomeworkMark, V> map;
    for (const HomeworkMark mark : kHomeworkMarks)
        map.insert(mark, V{});
    return map;
}

// The order of recentHomework over anything that holds a homework.
template <class T, class Get> void sortNewestFirst(QList<T>& items, Get homeworkOf) {
    // The key is built once per item, so homeworkYmd is not called again on every comparison.
    struct Key {
        QString ymd; // "" for none; every day text sorts above it
        qint64 createdAt;
    };
    QList<std::pair<Key, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items) {
        const Homework& h = homeworkOf(item);
        // Items are moved into `keyed` and moved back after sorting, so `items` holds nothing
        // useful in between.
        keyed.append({Key{homeworkYmd(h).value_or(QString()), h.createdAt}, std::move(item)});
    }
    // The day texts are compared as strings, latest first, and an empty day sorts below any day
    // text. Example: "20240310", "20240301", "" in that order. The sort is stable, so items with
    // the same day and createdAt keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.ymd != b.first.ymd)
            return a.first.ymd > b.first.ymd;
        return a.first.createdAt > b.first.createdAt;
    });
    items.clear();
    for (auto& [key, item] : keyed)
        items.append(std::move(item));
}

} // namespace

QString HomeworkLog::ymd() const {
    return homeworkYmd(homework).value_or(QString());
}

MarkNames markedStudents(const Homework& homework, const QList<AttendanceEntry>& attendance, const QStringList& lines,
                         const JoinDays& joined) {
    MarkNames byMark = everyMark<QStringList>();
    // The absent students once for the item, not once per student: the attendance is long.
    const QStringList absent = absentStudents(homework, attendance);
    // Names are appended in the order targetStudents yields them, so each mark's list keeps that
    // order.
    for (const QString& name : targetStudents(homework, lines, joined))
        byMark[homeworkMarkAmong(homework, absent, name)].append(name);
    return byMark;
}

QList<HomeworkLog> homeworkLogOf(const QList<Homework>& homework, const QList<AttendanceEntry>& attendance,
                                 const QStringList& lines, const JoinDays& joined, const QString& name) {
    QList<HomeworkLog> log;
    // Only the student's own attendance can make them absent, and whether they are on the roster is the
    // same for every item: both are worked out once, not once per item of a long year.
    if (name.isEmpty() || !namesOf(lines).contains(name))
        return log;
    // The student's own entries are copied once here; homeworkMarkOf and absenceLabelOf then scan
    // only this short list.
    QList<AttendanceEntry> own;
    std::copy_if(attendance.cbegin(), attendance.cend(), std::back_inserter(own),
                 [&](const AttendanceEntry& e) { return e.student == name; });
    for (const Homework& h : homework) {
        // The test targetStudents makes for one name.
        if (h.excluded.contains(name) || !inClassOn(joined, name, homeworkYmd(h).value_or(QString())))
            continue;
        const HomeworkMark mark = homeworkMarkOf(h, own, name);
        log.append(HomeworkLog{
            .homework = h,
            .mark = mark,
            .absenceLabel = mark == HomeworkMark::absent ? absenceLabelOf(h, own, name) : QString(),
        });
    }
    sortNewestFirst(log, [](const HomeworkLog& entry) -> const Homework& { return entry.homework; });
    return log;
}

// Every mark is pre-set to zero, so marks missing from the log still report 0.
MarkCounts tallyMarks(const QList<HomeworkLog>& log) {
    MarkCounts counts = everyMark<qint64>();
    for (const HomeworkLog& entry : log)
        ++counts[entry.mark];
    return counts;
}

// Absent and waiting count in neither field, so they do not move the share. Example: pass, done,
// missing, absent gives handedIn 2 and counted 3. For an empty log, counted is 0.
SubmitRate submitRate(const QList<HomeworkLog>& log) {
    SubmitRate rate;
    for (const HomeworkLog& entry : log) {
        switch (entry.mark) {
        case HomeworkMark::pass:
        case HomeworkMark::madeUp:
        case HomeworkMark::done:
            ++rate.handedIn;
            ++rate.counted;
            break;
        case HomeworkMark::missing:
            ++rate.counted;
            break;
        case HomeworkMark::absent:
        case HomeworkMark::waiting:
            break;
        }
    }
    return rate;
}

QList<Homework> recentHomework(const QList<Homework>& homework) {
    QList<Homework> out = homework;
    sortNewestFirst(out, [](const Homework& h) -> const Homework& { return h; });
    return out;
}

QList<PassTxn> passLogOf(const QList<PassTxn>& passes, const QString& name) {
    QList<PassTxn> out;
    std::copy_if(passes.cbegin(), passes.cend(), std::back_inserter(out),
                 [&](const PassTxn& txn) { return txn.student == name; });
    // Latest `at` first; the stable sort keeps entries with equal times in their input order.
    std::stable_sort(out.begin(), out.end(), [](const PassTxn& a, const PassTxn& b) { return a.at > b.at; });
    return out;
}

QList<StudentNote> praiseNotesOf(const QList<StudentNote>& notes, const QString& name) {
    QList<StudentNote> out;
    // The tone of each note's kind is compared with "good"; the order is whatever notesOf returns.
    for (const StudentNote& note : notesOf(notes, name))
        if (noteKind(note.kind).tone == kGoodTone)
            out.append(note);
    return out;
}

} // namespace veltro
