/*
 * Checks the deadline list the focus screen shows: class events within a short window, homework
 * and submit items still open, make-up entries for students marked late, and the when text beside
 * each entry. threeStudents builds a HomeworkProgress over a fixed roster of three. An item is
 * complete once all three have ticked it, and the owing students are those marked late who are not
 * yet done. describe renders each deadline as its kind label, text and when text relative to
 * kToday, so a single string list checks all three.
 */
#include "core/logic/school_day/focus_deadlines.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kToday = u"20250303"_s;

// A class of three who are never absent: complete when all three ticked it; owing when late and not done.
HomeworkProgress threeStudents() {
    // The roster is a static local, so the captureless lambdas below can use it.
    static const QStringList roster{u"가온"_s, u"나래"_s, u"다솜"_s};
    return HomeworkProgress{
        .isComplete =
            [](const Homework& h) {
                return h.done || std::all_of(roster.cbegin(), roster.cend(),
                                             [&](const QString& n) { return h.completedBy.contains(n); });
            },
        .owingStudents =
            [](const Homework& h) {
                QStringList out;
                // Owing students come only from lateBy, so a student never marked late owes
                // nothing even when not done.
                for (const QString& n : h.lateBy) {
                    if (!h.completedBy.contains(n))
                        out.append(n);
                }
                return out;
            },
        .requiredStudents = [](const Homework&) { return roster; },
    };
}

Homework homework(const QString& text, const QString& due, HomeworkKind kind = HomeworkKind::homework) {
    return Homework{.id = text, .text = text, .kind = kind, .due = due};
}

// time stays unset unless given; when present it is shown after the day.
ClassEvent classEvent(const QString& date, const QString& text, std::optional<QString> time = std::nullopt) {
    return ClassEvent{.id = text, .date = date, .text = text, .time = std::move(time)};
}

QStringList describe(const QList<FocusDeadline>& list) {
    QStringList out;
    for (const FocusDeadline& d : list)
        out.append(focusDeadlineKindLabel(d.kind) + u' ' + d.text + u' ' + focusDeadlineWhen(d, kToday));
    return out;
}

} // namespace

// What the focus screen lists under its clock.
class TestFocusDeadlines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window runs from today through three days ahead: the 6th is in and the 7th is out.
    // Yesterday is dropped, text is trimmed, and a blank text is left out.
    void eventWindow() {
        const QList<ClassEvent> events{classEvent(u"20250306"_s, u" 현장학습 "_s),
                                       classEvent(u"20250307"_s, u"너무 멀다"_s), classEvent(u"20250303"_s, u"   "_s),
                                       classEvent(u"20250302"_s, u"어제"_s)};
        QCOMPARE(describe(nearbyFocusDeadlines(events, {}, threeStudents(), kToday)),
                 QStringList{u"일정 현장학습 3/6"_s});
    }

    // An item with late students appears only as a make-up entry counting those still owing. 독서록
    // has two late students and one of them done, so it shows 1. 받아쓰기's only late student has made
    // it up, so it disappears even though two students have not ticked it.
    void homeworkAndMakeups() {
        Homework finished = homework(u"일기"_s, kToday);
        finished.completedBy = {u"가온"_s, u"나래"_s, u"다솜"_s};
        Homework late = homework(u"독서록"_s, kToday);
        late.lateBy = {u"나래"_s, u"다솜"_s};
        late.completedBy = {u"가온"_s, u"다솜"_s};
        Homework lateMadeUp = homework(u"받아쓰기"_s, u"20250304"_s);
        lateMadeUp.lateBy = {u"가온"_s};
        lateMadeUp.completedBy = {u"가온"_s};
        const QList<Homework> list{finished, late, lateMadeUp,
                                   homework(u"가정통신문"_s, u"20250305"_s, HomeworkKind::submit)};
        QCOMPARE(describe(nearbyFocusDeadlines({}, list, threeStudents(), kToday)),
                 (QStringList{u"보강 독서록 · 1명 오늘"_s, u"제출 가정통신문 모레"_s}));
    }

    // Overdue make-ups merge into one entry counting the items, 2, and the distinct owing
    // students, 1. The entry is dated by the earliest make-up day, where second's makeupDue
    // 20250225 replaces its own due day.
    void overdueMakeups() {
        Homework first = homework(u"수학익힘"_s, u"20250226"_s);
        first.lateBy = {u"나래"_s};
        Homework second = homework(u"일기"_s, u"20250228"_s);
        second.lateBy = {u"나래"_s};
        second.makeupDue = u"20250225"_s;
        QCOMPARE(describe(nearbyFocusDeadlines({}, {first, second}, threeStudents(), kToday)),
                 QStringList{u"보강 밀린 숙제 2개 · 1명 밀림"_s});
        const auto list = nearbyFocusDeadlines({}, {first, second}, threeStudents(), kToday);
        QCOMPARE(list.constFirst().ymd, u"20250225"_s);

        Homework third = homework(u"독서록"_s, u"20250227"_s);
        third.lateBy = {u"가온"_s, u"나래"_s};
        // A single overdue item keeps its own name instead of the count text.
        QCOMPARE(describe(nearbyFocusDeadlines({}, {third}, threeStudents(), kToday)),
                 QStringList{u"보강 독서록 · 2명 밀림"_s});
        // A make-up day moved into the window lists it there instead.
        third.makeupDue = u"20250304"_s;
        QCOMPARE(describe(nearbyFocusDeadlines({}, {third}, threeStudents(), kToday)),
                 QStringList{u"보강 독서록 · 2명 내일"_s});
    }

    // Within a day, homework comes before events. The list is cut at four, so the events on the
    // 5th and 6th fall off.
    void sortedAndCut() {
        const QList<ClassEvent> events{classEvent(u"20250304"_s, u"상담"_s, u"14:00"_s),
                                       classEvent(u"20250303"_s, u"조회"_s, u"09:00"_s),
                                       classEvent(u"20250306"_s, u"발표"_s), classEvent(u"20250305"_s, u"공연"_s)};
        const QList<Homework> list{homework(u"일기"_s, u"20250303"_s),
                                   homework(u"준비물"_s, u"20250304"_s, HomeworkKind::submit)};
        QCOMPARE(describe(nearbyFocusDeadlines(events, list, threeStudents(), kToday)),
                 (QStringList{u"숙제 일기 오늘"_s, u"일정 조회 오늘 09:00"_s, u"제출 준비물 내일"_s,
                              u"일정 상담 내일 14:00"_s}));
    }

    // Past days read 밀림; today, tomorrow and the day after use words, and later days print
    // month/day without leading zeros, with the time appended when set.
    void whenTexts_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("when");
        QTest::newRow("overdue") << u"20250228"_s << QString() << u"밀림"_s;
        QTest::newRow("today with time") << u"20250303"_s << u"14:00"_s << u"오늘 14:00"_s;
        QTest::newRow("tomorrow") << u"20250304"_s << QString() << u"내일"_s;
        QTest::newRow("day after") << u"20250305"_s << QString() << u"모레"_s;
        QTest::newRow("later") << u"20250308"_s << QString() << u"3/8"_s;
        QTest::newRow("next month") << u"20250401"_s << u"09:30"_s << u"4/1 09:30"_s;
    }
    void whenTexts() {
        QFETCH(QString, ymd);
        QFETCH(QString, time);
        QFETCH(QString, when);
        // Fields by position are kind, text, day and optional time; an empty time column stands
        // for no time.
        const FocusDeadline d{FocusDeadlineKind::event, u"x"_s, ymd,
                              time.isEmpty() ? std::nullopt : std::optional(time)};
        QCOMPARE(focusDeadlineWhen(d, kToday), when);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestFocusDeadlines)
#include "tst_focus_deadlines.moc"
