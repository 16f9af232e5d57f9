/*
 * Qt Test cases for the focus screen's small panels and their pure helpers. noticeScale and
 * deadlineWhenText are checked as plain functions with data rows. FocusDeadlineBand,
 * FocusAbsentBox, FocusPresenterBox and FocusLessonBox are each built inside a themed Host,
 * rendered once at a fixed size, and then inspected by object name. The widget checks read
 * positions, accessible names and button texts, so they depend on Host::hold having laid the panel
 * out first. Fonts are registered once in initTestCase, before any panel is measured.
 */
#include "features/focus/focus_panels.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The fixed "today" that deadline texts are measured against, written as yyyyMMdd. Deadline rows
// give their dates in the same form, so "today", "tomorrow" and "three days ahead" follow from
// this value.
const QString kToday = u"20250304"_s;

// A themed host for one panel.
struct Host {
    // Every panel under test is added to this widget, and its findChildren is how the checks reach
    // the panel's parts.
    QWidget root;
    // Themes root through BoardTheme::place before any panel is added. It also gives root a
    // vertical layout with no margins, so a held panel fills the whole rendered size.
    Host() {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        new QVBoxLayout(&root);
        root.layout()->setContentsMargins(0, 0, 0, 0);
    }
    // Adds the panel to the layout and renders root at the given size (1200 by 400 unless stated),
    // then drops the image. The render gives the panel real geometry before the test reads
    // positions. Returns the same panel so construction and the check fit on one line.
    template <class Panel> Panel* hold(Panel* panel, QSize size = {1200, 400}) {
        root.layout()->addWidget(panel);
        (void)test::renderWidget(root, size);
        return panel;
    }
    // Gathers the accessible names of every widget under root whose object name starts with
    // prefix, in findChildren order. Matching on a prefix catches a name label whatever suffix its
    // key carries.
    QStringList accessibleNames(const QString& prefix) const {
        QStringList names;
        for (const QWidget* w : root.findChildren<QWidget*>()) {
            if (w->objectName().startsWith(prefix))
                names << w->accessibleName();
        }
        return names;
    }
};

// Builds a notice of count numbered lines, with a whitespace-only line after each of the first
// `blanks` lines. For example, lines(3, 1) gives "줄 1", "   ", "줄 2" and "줄 3" joined by newlines.
QString lines(int count, int blanks = 0) {
    QStringList out;
    for (int i = 0; i < count; ++i) {
        out << u"줄 %1"_s.arg(i + 1);
        if (i < blanks)
            out << u"   "_s;
    }
    return out.join(u'\n');
}

} // namespace

class TestFocusPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Later rows compare pixel sizes and layouts, so the bundled fonts must be in place first; a
    // failure here stops the run.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The rows pin the size bands. Up to three text lines scale by 1.4, four and five by 1.1, six
    // to eight by 0.9, and nine or more by 0.7. After school the scale is 1.6 whatever the length.
    // The five-lines-with-four-blanks row expects the same 1.1 as plain five lines, so
    // whitespace-only lines are not counted.
    void noticeFactor_data() {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("afterSchool");
        QTest::addColumn<qreal>("factor");
        QTest::newRow("one line") << u"우산"_s << false << 1.4;
        QTest::newRow("three lines") << lines(3) << false << 1.4;
        QTest::newRow("four lines") << lines(4) << false << 1.1;
        QTest::newRow("exactly five") << lines(5) << false << 1.1;
        QTest::newRow("five with blank lines between") << lines(5, 4) << false << 1.1;
        QTest::newRow("exactly six") << lines(6) << false << 0.9;
        QTest::newRow("eight") << lines(8) << false << 0.9;
        QTest::newRow("nine") << lines(9) << false << 0.7;
        QTest::newRow("after school, however long") << lines(12) << true << 1.6;
    }
    void noticeFactor() {
        QFETCH(QString, notice);
        QFETCH(bool, afterSchool);
        QFETCH(qreal, factor);
        // QCOMPARE on qreal uses Qt's fuzzy comparison, so the factor only has to match closely,
        // not bit for bit.
        QCOMPARE(noticeScale(notice, afterSchool), factor);
    }

    // Each row is read against kToday. An overdue make-up item reads as late, with no "까지" suffix.
    // Items dated one day later read as tomorrow, and an event puts its time where the suffix
    // would go. Dates further out fall back to month/day, e.g. three days ahead gives "3/7까지".
    void deadlineWhen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("when");
        QTest::newRow("overdue make-up work has no 까지")
            << int(FocusDeadlineKind::makeup) << u"20250228"_s << QString() << u"밀림"_s;
        QTest::newRow("homework due tomorrow")
            << int(FocusDeadlineKind::homework) << u"20250305"_s << QString() << u"내일까지"_s;
        QTest::newRow("a class event tomorrow at one")
            << int(FocusDeadlineKind::event) << u"20250305"_s << u"13:00"_s << u"내일 13:00"_s;
        QTest::newRow("a form to hand in today")
            << int(FocusDeadlineKind::submit) << kToday << QString() << u"오늘까지"_s;
        QTest::newRow("three days ahead")
            << int(FocusDeadlineKind::homework) << u"20250307"_s << QString() << u"3/7까지"_s;
    }
    void deadlineWhen() {
        QFETCH(int, kind);
        QFETCH(QString, ymd);
        QFETCH(QString, time);
        QFETCH(QString, when);
        // An empty time column becomes no time at all, not an empty string, so only the event row
        // carries a time.
        const FocusDeadline d{FocusDeadlineKind(kind), u"할 일"_s, ymd,
                              time.isEmpty() ? std::nullopt : std::optional<QString>(time)};
        QCOMPARE(deadlineWhenText(d, kToday), when);
    }

    // Two items stay in one column and four split into two. With two columns, the first two lines
    // share a row and a width and the third sits lower, so items fill across before they go down.
    void deadlinesStandInTwoColumnsFromThree() {
        const FocusDeadline d{FocusDeadlineKind::homework, u"수학 익힘책"_s, kToday, {}};
        Host two;
        QCOMPARE(two.hold(new FocusDeadlineBand({d, d}, kToday, {}))->columns(), 1);
        Host four;
        auto* band = four.hold(new FocusDeadlineBand({d, d, d, d}, kToday, {}));
        QCOMPARE(band->columns(), 2);
        const auto lines = band->findChildren<QWidget*>(u"focus-deadline"_s);
        // Only deadline lines carry this object name, so a count of four shows that each item got
        // its own line.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0]->y(), lines[1]->y());
        QCOMPARE(lines[0]->width(), lines[1]->width());
        QVERIFY(lines[2]->y() > lines[0]->y());
    }

    // At most eight name chips are shown, and a remark counts the rest: twelve names give eight
    // chips and "외 4명" (12 - 8). With eight names or fewer, no remark text is expected.
    void absentChipsStopAtEight_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("more");
        QTest::newRow("eight fit") << 8 << 8 << QString();
        QTest::newRow("nine show eight and one more") << 9 << 8 << u"외 1명"_s;
        QTest::newRow("twelve") << 12 << 8 << u"외 4명"_s;
    }
    void absentChipsStopAtEight() {
        QFETCH(int, count);
        QFETCH(int, chips);
        QFETCH(QString, more);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << u"학생%1"_s.arg(i + 1);
        Host host;
        int taps = 0;
        host.hold(new FocusAbsentBox(names, [&] { ++taps; }));
        QCOMPARE(host.root.findChildren<QWidget*>(u"focus-absent-chip"_s).size(), chips);
        // The header counts every absent name, not just the chips that are shown.
        QCOMPARE(host.root.findChild<BoardLabel*>(u"focus-absent-count"_s)->text(),
                 u"오늘 안 온 아이 %1명"_s.arg(count));
        auto* remark = host.root.findChild<BoardLabel*>(u"focus-absent-more"_s);
        // A missing remark label reads as an empty text. The "eight fit" row therefore passes with
        // no remark label or with an empty one.
        QCOMPARE(remark ? remark->text() : QString(), more);
        // A chip is part of the box: tapping it opens the attendance too.
        QWidget* chip = host.root.findChild<QWidget*>(u"focus-absent-chip"_s);
        // The click goes to whatever widget lies under the chip's centre, as a real touch would,
        // and not straight to the chip. This way a label drawn on top of the chip is covered too.
        const QPoint at = chip->mapTo(&host.root, chip->rect().center());
        QWidget* target = host.root.childAt(at);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&host.root, at));
        QCOMPARE(taps, 1);
    }

    // The constructor arguments, as this test uses them, are: the picked name (none yet), how many
    // are left, whether the round is done, and the pick callback.
    void presenterBeforeAndAfterARound() {
        Host before;
        before.hold(new FocusPresenterBox(std::nullopt, 20, false, [] {}));
        // Before any pick, the name slot shows a placeholder and the pick button's accessible
        // description carries the number left.
        QCOMPARE(before.accessibleNames(u"focus-presenter-name"_s), QStringList{u"아직 안 뽑았어요"_s});
        auto* pick = before.root.findChild<QAbstractButton*>(u"focus-presenter-pick"_s);
        QCOMPARE(pick->text(), u"뽑기"_s);
        QCOMPARE(pick->accessibleDescription(), u"20명 남음"_s);
        // The last-presenter marker appears only in the finished case below.
        QVERIFY(!before.root.findChild<QWidget*>(u"focus-presenter-last"_s));

        Host done;
        done.hold(new FocusPresenterBox(u"김민수"_s, 0, true, [] {}));
        QCOMPARE(done.accessibleNames(u"focus-presenter-name"_s), QStringList{u"김민수"_s});
        pick = done.root.findChild<QAbstractButton*>(u"focus-presenter-pick"_s);
        // Once the round is done, the button offers the next pick and its description announces a
        // new order instead of a count.
        QCOMPARE(pick->text(), u"다음 사람 뽑기"_s);
        QCOMPARE(pick->accessibleDescription(), u"새 발표 순서를 시작해요"_s);
        QVERIFY(done.root.findChild<QWidget*>(u"focus-presenter-last"_s));
    }

    // marks is the first word of each activity row's accessible name. Steps after the current one
    // show circled numbers, steps before it ✔, and the current step ▶. A current index equal to
    // the activity count marks every step done, and with no current index every row keeps its
    // number.
    void lessonBoxShowsWhatThePlanHas_data() {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("activities");
        QTest::addColumn<int>("current"); // -1: none
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("a goal only") << u"분수의 덧셈"_s << 0 << -1 << QStringList{};
        QTest::newRow("activities under a blank goal") << u"  "_s << 2 << -1 << QStringList{u"①"_s, u"②"_s};
        QTest::newRow("in the middle") << u"분수"_s << 3 << 1 << QStringList{u"✔"_s, u"▶"_s, u"③"_s};
        QTest::newRow("all done") << u"분수"_s << 2 << 2 << QStringList{u"✔"_s, u"✔"_s};
    }
    void lessonBoxShowsWhatThePlanHas() {
        QFETCH(QString, goal);
        QFETCH(int, activities);
        QFETCH(int, current);
        QFETCH(QStringList, marks);
        // The LessonPlan fields filled here are subject, goal, activities (added below) and the
        // optional index of the current step.
        LessonPlan plan{u"수학"_s, goal, {}, current < 0 ? std::nullopt : std::optional<qint64>(current)};
        for (int i = 0; i < activities; ++i)
            plan.activities << u"활동 %1"_s.arg(i + 1);
        Host host;
        host.hold(new FocusLessonBox(plan, 3, u"수학"_s, {}, {}));
        // The goal label exists only when the goal has text other than spaces, so the blank-goal
        // row expects none.
        QCOMPARE(bool(host.root.findChild<QWidget*>(u"focus-lesson-goal"_s)), !goal.trimmed().isEmpty());
        QStringList shown;
        for (int i = 0; i < activities; ++i) {
            auto* row = host.root.findChild<QWidget*>(u"focus-activity-"_s + QString::number(i));
            // section(' ', 0, 0) keeps the text before the first space of the accessible name,
            // which is the row's mark.
            shown << row->accessibleName().section(u' ', 0, 0);
        }
        QCOMPARE(shown, marks);
        // With a plan, the edit button reads "고치기"; the box with no plan in the next test reads
        // "적기" instead.
        QCOMPARE(host.root.findChild<QAbstractButton*>(u"focus-lesson-edit"_s)->text(), u"고치기"_s);
    }

    // Twenty-one activities do not fit in 400 px, so the box scales its content below 1. The 21st
    // row is numbered "21." in place of a mark.
    void lessonBoxShrinksALongPlanAndNumbersPastTwenty() {
        LessonPlan plan{u"국어"_s, u"긴 수업"_s, {}, std::nullopt};
        for (int i = 0; i < 21; ++i)
            plan.activities << u"활동 %1"_s.arg(i + 1);
        Host host;
        auto* box = host.hold(new FocusLessonBox(plan, 2, u"국어"_s, {}, {}), {1200, 400});
        QVERIFY(box->contentScale() < 1.0);
        QCOMPARE(host.root.findChild<QWidget*>(u"focus-activity-20"_s)->accessibleName(), u"21. 활동 21"_s);
        const QWidget* last = host.root.findChild<QWidget*>(u"focus-activity-20"_s);
        // Maps the bottom edge of the last row into box coordinates. It must not pass the box
        // height, which proves the shrink keeps every row inside.
        QVERIFY(last->mapTo(box, QPoint(0, last->height())).y() <= box->height());

        Host roomy;
        // With no plan and a taller 600 px render, nothing needs shrinking, so the scale stays
        // exactly 1.
        auto* small = roomy.hold(new FocusLessonBox(std::nullopt, 2, u""_s, {}, {}), {1200, 600});
        QCOMPARE(small->contentScale(), 1.0);
        QCOMPARE(roomy.root.findChild<QAbstractButton*>(u"focus-lesson-edit"_s)->text(), u"적기"_s);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFocusPanels)
#include "tst_focus_panels.moc"
