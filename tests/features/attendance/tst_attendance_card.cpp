/*
 * Tests the attendance card, which shows who is away today. It has a narrow layout for today alone
 * and, when the content box is wide enough, a week of five day columns. Each test builds a
 * CardPage, gives it inputs (attendance entries, today's date, school events and class events) and
 * renders it at a chosen size. Checks go through child widgets found by object name or type. The
 * free functions behind the card (the week of a day, the layout choice and a day column's row
 * budget) are tested directly with numbers. Inputs can be replaced at any time, and each resize
 * chooses the layout again.
 */
#include "features/attendance/attendance_card.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/scale/fit_to_card.h"
#include "support/ui_screenshot.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The week of Monday 7 April 2025; Wednesday is today unless a test says otherwise.
const QString kToday = u"20250409"_s;

// The card's frame adds 20 on each side and 14 above and below its content box.
const QSize kFrame(40, 28);
// Without the frame, kWide leaves 1360×332: 1360 is at least 760 and 2.2 × 332 = 730.4, so it
// shows the week. kNarrow leaves 560 wide, below 760, so it shows today.
const QSize kWide(1400, 360);
const QSize kNarrow(600, 400);

// Dates are yyyyMMdd strings. An empty `to` makes a one-day entry that ends where it starts;
// reason and period stay empty unless given.
AttendanceEntry entry(const QString& id, const QString& student, const QString& kind, const QString& from,
                      const QString& to = {}, std::optional<QString> reason = {},
                      std::optional<qint64> period = {}) {
    return {.id = id,
            .student = student,
            .kind = kind,
            .from = from,
            .to = to.isEmpty() ? from : to,
            .reason = std::move(reason),
            .period = period};
}

// A themed page holding one card that fills it, recording the taps that reach `onOpen`.
struct CardPage {
    QWidget root;
    int opened = 0;
    // Owned by root through the layout it is added to.
    AttendanceCard* card;

    // The only callback given is onOpen, which counts taps into this page's `opened`.
    explicit CardPage(const AttendanceCard::Inputs& inputs) {
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        card = new AttendanceCard({.onOpen = [this] { ++opened; }});
        layout->addWidget(card);
        card->setInputs(inputs);
    }
    // Each call renders at the new size, and that resize is what makes the card choose its layout
    // again.
    void show(QSize size) { (void)test::renderWidget(root, size); }

    [[nodiscard]] QString labelText(const QString& key) const {
        // The result of findChild is used without a null check, so the key must name a BoardLabel
        // that exists.
        return card->findChild<BoardLabel*>(key)->text();
    }
    [[nodiscard]] QList<AttendanceChipText> todayChips() const {
        QList<AttendanceChipText> out;
        // Chips are collected in the order findChildren returns them; todayInTheKindsOrder relies
        // on this order.
        for (const AttendanceEntryChip* chip : card->findChildren<AttendanceEntryChip*>())
            out.append(chip->text());
        return out;
    }
    [[nodiscard]] AttendanceDayColumn* column(const QString& day) const {
        // Day columns are named by the prefix followed by the date, e.g.
        // "attendance-day-20250410".
        return card->findChild<AttendanceDayColumn*>(u"attendance-day-"_s + day);
    }
};

} // namespace

class TestAttendanceCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // Weekdays give their own week; Saturday and Sunday the week after.
    void weekOfEachDay_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("monday");
        const QString thisWeek = u"20250407"_s;
        const QString nextWeek = u"20250414"_s;
        // Monday 7 April to Friday 11 April keep their own Monday; Saturday and Sunday jump to 14
        // April.
        QTest::newRow("mon") << u"20250407"_s << thisWeek;
        QTest::newRow("tue") << u"20250408"_s << thisWeek;
        QTest::newRow("wed") << u"20250409"_s << thisWeek;
        QTest::newRow("thu") << u"20250410"_s << thisWeek;
        QTest::newRow("fri") << u"20250411"_s << thisWeek;
        QTest::newRow("sat") << u"20250412"_s << nextWeek;
        QTest::newRow("sun") << u"20250413"_s << nextWeek;
        // Sunday 27 April gives Monday 28 April, a week that runs into May, so the shifted dates
        // must cross the month end.
        QTest::newRow("sun before a new month") << u"20250427"_s << u"20250428"_s;
    }
    void weekOfEachDay() {
        QFETCH(QString, day);
        QFETCH(QString, monday);
        const QStringList week = attendanceWeekOf(day);
        // Always five dates, Monday to Friday, each one day after the one before.
        QCOMPARE(week.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(week[i], shiftYmd(monday, i));
        // A string that is not a full date gives an empty week.
        QVERIFY(attendanceWeekOf(u"2025"_s).isEmpty());
    }

    // The layout follows the content box: at least 760 wide and at least 2.2 times its height.
    void layoutAtTheThresholds_data() {
        // The box is the content box. The page is shown at box plus kFrame so that the card's
        // content gets exactly this size: 2.2 × 345 = 759 fits within 760, while 2.2 × 346 = 761.2
        // does not.
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("week");
        QTest::newRow("760x345: 759 <= 760") << QSize(760, 345) << true;
        QTest::newRow("760x346: 761.2 > 760") << QSize(760, 346) << false;
        QTest::newRow("759 wide is never the week") << QSize(759, 100) << false;
        QTest::newRow("1100x500: 1100 = 2.2 x 500") << QSize(1100, 500) << true;
        QTest::newRow("1100x501") << QSize(1100, 501) << false;
    }
    void layoutAtTheThresholds() {
        QFETCH(QSize, box);
        QFETCH(bool, week);
        QCOMPARE(showsAttendanceWeek(QSizeF(box)), week);
        // Inputs in order: attendance entries, today, school events, class events.
        CardPage page({{}, kToday, {}, {}});
        page.show(box + kFrame);
        QCOMPARE(page.card->showsWeek(), week);
        // The week's view is made the first time it shows.
        const QWidget* weekView = page.card->findChild<QWidget*>(u"attendance-week"_s);
        // The week's view may not exist yet, so a null pointer counts as not shown.
        QCOMPARE(weekView != nullptr && weekView->isVisible(), week);
        QCOMPARE(page.card->findChild<QWidget*>(u"attendance-today"_s)->isVisible(), !week);
        // Every size change chooses again.
        page.show(week ? kNarrow : kWide);
        QCOMPARE(page.card->showsWeek(), !week);
    }

    // Nobody away: the count says so, the sentence invites the teacher, today's column says it big.
    void nobodyAway() {
        // The only entry is on Thursday, not today, so today counts nobody while Thursday's column
        // lists the name.
        CardPage page({{entry(u"a"_s, u"김하늘"_s, u"absent"_s, u"20250410"_s)}, kToday, {}, {}});
        page.show(kNarrow);
        QCOMPARE(page.labelText(u"attendance-count"_s), u"모두 나왔어요"_s);
        QVERIFY(page.card->findChild<QWidget*>(u"attendance-nobody"_s)->isVisible());
        QVERIFY(page.todayChips().isEmpty());
        page.show(kWide);
        QCOMPARE(page.labelText(u"attendance-week-range"_s), u"4월 7일 ~ 4월 11일 · 오늘 모두 나왔어요"_s);
        // In the week, today's column has no chips when nobody is away.
        QVERIFY(page.column(kToday)->todayBody()->chips().isEmpty());
        QCOMPARE(page.column(u"20250410"_s)->rowTexts(), QStringList{u"김하늘"_s});
    }

    // Upcoming: after today and at most 14 days on; three are listed, the rest counted.
    void upcomingLine_data() {
        // Today is 9 April, so 14 days on is 23 April. The field trip starting on the 23rd is
        // listed, but the absence on the 24th is not, and neither is today's.
        QTest::addColumn<QList<AttendanceEntry>>("entries");
        QTest::addColumn<QString>("line");
        QTest::newRow("today and day 15 are not upcoming")
            << QList<AttendanceEntry>{entry(u"1"_s, u"가"_s, u"absent"_s, kToday),
                                      entry(u"2"_s, u"나"_s, u"field"_s, u"20250423"_s, u"20250425"_s),
                                      entry(u"3"_s, u"다"_s, u"absent"_s, u"20250424"_s)}
            << u"다가오는 것 · 4월 23일~25일 나 체험학습"_s;
        // Ordered by date, and on the 11th 가 comes before 나 although 나 has the lower id; 나's
        // reason does not appear.
        QTest::newRow("exactly three: no count")
            << QList<AttendanceEntry>{entry(u"1"_s, u"나"_s, u"absent"_s, u"20250411"_s, {}, u"sick"_s),
                                      entry(u"2"_s, u"가"_s, u"absent"_s, u"20250411"_s),
                                      entry(u"3"_s, u"다"_s, u"early"_s, u"20250410"_s)}
            << u"다가오는 것 · 4월 10일 다 조퇴 / 4월 11일 가 결석 / 4월 11일 나 결석"_s;
        // Five upcoming entries: the first three by date are listed and the remaining two counted.
        QTest::newRow("five: three and 외 2건")
            << QList<AttendanceEntry>{entry(u"1"_s, u"가"_s, u"absent"_s, u"20250410"_s),
                                      entry(u"2"_s, u"나"_s, u"absent"_s, u"20250411"_s),
                                      entry(u"3"_s, u"다"_s, u"absent"_s, u"20250414"_s),
                                      entry(u"4"_s, u"라"_s, u"absent"_s, u"20250415"_s),
                                      entry(u"5"_s, u"마"_s, u"absent"_s, u"20250416"_s)}
            << u"다가오는 것 · 4월 10일 가 결석 / 4월 11일 나 결석 / 4월 14일 다 결석 외 2건"_s;
    }
    void upcomingLine() {
        QFETCH(QList<AttendanceEntry>, entries);
        QFETCH(QString, line);
        CardPage page({entries, kToday, {}, {}});
        page.show(kNarrow);
        QCOMPARE(page.labelText(u"attendance-upcoming"_s), line);
        QVERIFY(page.card->findChild<QWidget*>(u"attendance-upcoming"_s)->isVisible());
        // With no entries the line is hidden rather than left empty.
        page.card->setInputs({{}, kToday, {}, {}});
        QVERIFY(!page.card->findChild<QWidget*>(u"attendance-upcoming"_s)->isVisible());
    }

    // Another day's column keeps one row for "외 n명" when its names do not fit, and one for its events.
    void otherDayRowBudget_data() {
        QTest::addColumn<qsizetype>("entries");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<qreal>("rows");
        QTest::addColumn<qsizetype>("shown");
        QTest::addColumn<qsizetype>("leftOut");
        // With 4.5 rows and six names, one row goes to the count, leaving 3 shown and 3 counted.
        // Event lines take one more row, leaving 2 and 4. Four names in 4.2 rows all fit, so no
        // count row is needed. A single row holds only the count, showing none of its two names.
        QTest::newRow("4 rows, 6 names") << qsizetype(6) << false << 4.5 << qsizetype(3) << qsizetype(3);
        QTest::newRow("4 rows, 6 names, events") << qsizetype(6) << true << 4.5 << qsizetype(2) << qsizetype(4);
        QTest::newRow("4 rows, 4 names") << qsizetype(4) << false << 4.2 << qsizetype(4) << qsizetype(0);
        QTest::newRow("1 row, 2 names") << qsizetype(2) << false << 1.0 << qsizetype(0) << qsizetype(2);
        QTest::newRow("no room, events") << qsizetype(2) << true << 0.5 << qsizetype(0) << qsizetype(2);
    }
    void otherDayRowBudget() {
        QFETCH(qsizetype, entries);
        QFETCH(bool, lines);
        QFETCH(qreal, rows);
        QFETCH(qsizetype, shown);
        QFETCH(qsizetype, leftOut);
        // The available height is rows × rowHeight, e.g. 4.5 × 24.36 = 109.62.
        const qreal rowHeight = 24.36;
        QCOMPARE(otherDayRows(entries, lines, rows * rowHeight, rowHeight), (OtherDayRows{shown, leftOut}));
    }

    // On the card: an event line first, then as many names as fit and the rest counted.
    void otherDayColumnShowsItsRows() {
        QList<AttendanceEntry> entries;
        for (const QString& name : {u"가"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s, u"바"_s, u"사"_s, u"아"_s})
            entries.append(entry(name, name, u"absent"_s, u"20250410"_s));
        // One school event and one class event on Thursday share a single line: the first event
        // followed by "외 1".
        const QList<SchoolEvent> school{{u"20250410"_s, u"과학의 날 행사"_s, {}}};
        const QList<ClassEvent> own{{.date = u"20250410"_s, .text = u"학부모 상담"_s, .time = u"15:00"_s}};
        CardPage page({entries, kToday, school, own});
        // 230 high leaves a 202 content box, too short for eight names, so the column must count
        // some of them.
        page.show(QSize(1400, 230));
        const QStringList rows = page.column(u"20250410"_s)->rowTexts();
        QVERIFY2(rows.size() >= 3, qPrintable(rows.join(u'|')));
        QCOMPARE(rows.first(), u"· 과학의 날 행사 외 1"_s);
        QVERIFY(rows.last().startsWith(u"외 "_s));
        // Every row except the event line and the count line is a name, so the count is 8 minus
        // the names shown.
        const qsizetype names = rows.size() - 2;
        QCOMPARE(rows.last(), u"외 %1명"_s.arg(entries.size() - names));
    }

    // A fixed holiday on today: faded, red head with its name in place of "오늘", still today's wide column.
    void holidayToday() {
        // 5 May 2025 is a Monday, so the week of 5 to 9 May shows and today is its first column.
        const QString childrensDay = u"20250505"_s;
        CardPage page({{entry(u"1"_s, u"가"_s, u"field"_s, childrensDay)}, childrensDay, {}, {}});
        page.show(kWide);
        AttendanceDayColumn* today = page.column(childrensDay);
        QVERIFY(today->isToday());
        QVERIFY(today->isFaded());
        QCOMPARE(today->headText(), u"월 5"_s);
        QCOMPARE(today->headNote(), u"어린이날"_s);
        // The holiday head uses the same red as an absence chip; an ordinary day uses mutedInk.
        QCOMPARE(today->headColor(), QColor::fromRgba(0xFFD64545));
        AttendanceDayColumn* tuesday = page.column(u"20250506"_s);
        QVERIFY(!tuesday->isFaded());
        QCOMPARE(tuesday->headNote(), QString());
        QCOMPARE(tuesday->headColor(), BoardTheme{}.palette.mutedInk);
        // Today's column stays the wide one even though the day is faded.
        QVERIFY(today->width() > 2 * tuesday->width());
    }

    // A school day off from the school's calendar marks its column the same way; Saturday closures do not.
    void schoolDayOff() {
        // Both events have the same type, but only the first marks its column; the second, with a
        // different name, leaves Friday unfaded.
        const QList<SchoolEvent> school{{u"20250410"_s, u"재량휴업일"_s, u"휴업일"_s},
                                        {u"20250411"_s, u"토요휴업일"_s, u"휴업일"_s}};
        CardPage page({{}, kToday, school, {}});
        page.show(kWide);
        QCOMPARE(page.column(u"20250410"_s)->headNote(), u"재량휴업일"_s);
        QVERIFY(page.column(u"20250410"_s)->isFaded());
        QVERIFY(!page.column(u"20250411"_s)->isFaded());
        QCOMPARE(page.column(kToday)->headNote(), u"오늘"_s);
        QCOMPARE(page.column(kToday)->headColor(), BoardTheme{}.palette.accent);
    }

    // On a weekend the coming week shows, with no today column and no today count.
    void weekend() {
        // Today is Saturday 12 April, so the card shows the week of 14 April and no column is
        // today.
        CardPage page({{entry(u"1"_s, u"가"_s, u"absent"_s, u"20250414"_s)}, u"20250412"_s, {}, {}});
        page.show(kWide);
        QCOMPARE(page.labelText(u"attendance-week-range"_s), u"4월 14일 ~ 4월 18일"_s);
        QList<int> widths;
        for (AttendanceDayColumn* column : page.card->findChildren<AttendanceDayColumn*>()) {
            QVERIFY(!column->isToday());
            widths.append(column->width());
        }
        // With no wide today column, the five columns share the width to within one pixel.
        QVERIFY(*std::max_element(widths.begin(), widths.end()) - *std::min_element(widths.begin(), widths.end()) <= 1);
        QCOMPARE(page.column(u"20250414"_s)->rowTexts(), QStringList{u"가"_s});
    }

    // The card is on the classroom screen: each entry is named by its kind and period, never by its reason,
    // in today's chips, in today's column of the week and on the line of coming days.
    void showsTheKindAndNeverTheReason_data() {
        // Each row gives the kind, an optional reason and period, the chip expected in the narrow
        // layout, and the badge for today's column in the week. Rows that differ only in reason
        // expect the same chip.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<std::optional<qint64>>("period");
        QTest::addColumn<AttendanceChipText>("chip");
        QTest::addColumn<QString>("bigBadge");
        const QColor red = QColor::fromRgba(0xFFD64545);
        const QColor orange = QColor::fromRgba(0xFFE08A2E);
        const QColor blue = QColor::fromRgba(0xFF3E8FD0);
        const QColor green = QColor::fromRgba(0xFF3B9E5B);
        const std::optional<qint64> none;
        QTest::newRow("late, sick, period 2")
            << u"late"_s << std::optional(u"sick"_s) << std::optional<qint64>(2)
            << AttendanceChipText{u"박서준"_s, u"지각"_s, orange, u"2교시에 옴"_s} << u"지각 2교시"_s;
        QTest::newRow("absent, sick") << u"absent"_s << std::optional(u"sick"_s) << none
                                      << AttendanceChipText{u"박서준"_s, u"결석"_s, red, {}} << u"결석"_s;
        QTest::newRow("absent, unexcused") << u"absent"_s << std::optional(u"unexcused"_s) << none
                                           << AttendanceChipText{u"박서준"_s, u"결석"_s, red, {}} << u"결석"_s;
        QTest::newRow("early, excused, period 4")
            << u"early"_s << std::optional(u"excused"_s) << std::optional<qint64>(4)
            << AttendanceChipText{u"박서준"_s, u"조퇴"_s, blue, u"4교시에 감"_s} << u"조퇴 4교시"_s;
        QTest::newRow("field trip") << u"field"_s << std::optional<QString>() << none
                                    << AttendanceChipText{u"박서준"_s, u"체험학습"_s, green, {}} << u"체험학습"_s;
    }
    void showsTheKindAndNeverTheReason() {
        QFETCH(QString, kind);
        QFETCH(std::optional<QString>, reason);
        QFETCH(std::optional<qint64>, period);
        QFETCH(AttendanceChipText, chip);
        QFETCH(QString, bigBadge);
        // The same entry on today and on Thursday, so it shows both as today's chip and on the
        // line of coming days.
        const QList<AttendanceEntry> entries{entry(u"1"_s, u"박서준"_s, kind, kToday, {}, reason, period),
                                             entry(u"2"_s, u"박서준"_s, kind, u"20250410"_s, {}, reason, period)};
        CardPage page({entries, kToday, {}, {}});
        page.show(kNarrow);
        QCOMPARE(page.todayChips(), QList<AttendanceChipText>{chip});
        // The line of coming days reuses the chip's badge, period note excluded.
        QCOMPARE(page.labelText(u"attendance-upcoming"_s), u"다가오는 것 · 4월 10일 박서준 "_s + chip.badge);
        page.show(kWide);
        QCOMPARE(page.labelText(u"attendance-week-range"_s), u"4월 7일 ~ 4월 11일 · 오늘 1명"_s);
        // In the week, today's chip folds the period into its badge and carries no separate note.
        QCOMPARE(page.column(kToday)->todayBody()->chips(),
                 (QList<AttendanceChipText>{{chip.name, bigBadge, chip.color, {}}}));
        QCOMPARE(page.column(u"20250410"_s)->rowTexts(), QStringList{u"박서준"_s});
        const FitToCard* fit = page.column(kToday)->fit();
        // Today's column must have finished fitting its font, ending between fitMin and fitMax.
        QVERIFY(fit->isSettled());
        QVERIFY(fit->fontSize() >= AttendanceCard::fitMin && fit->fontSize() <= AttendanceCard::fitMax);
    }

    // Today's chips in the kinds' order (absent before late), counted one by one.
    void todayInTheKindsOrder() {
        // Late is given first and absent second; the chips must come out with absent first.
        CardPage page({{entry(u"1"_s, u"박서준"_s, u"late"_s, kToday), entry(u"2"_s, u"이도윤"_s, u"absent"_s, kToday)},
                       kToday,
                       {},
                       {}});
        page.show(kNarrow);
        QCOMPARE(page.labelText(u"attendance-count"_s), u"2명"_s);
        const QList<AttendanceChipText> chips = page.todayChips();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0].name, u"이도윤"_s);
        QCOMPARE(chips[1].name, u"박서준"_s);
    }

    // Only the layout that shows follows each change; the other one catches up when it shows again.
    void theHiddenLayoutCatchesUpWhenItShows() {
        CardPage page({{}, kToday, {}, {}});
        page.show(kWide);
        // Inputs change while the week shows, so the narrow layout has to pick up the change when
        // it shows again.
        page.card->setInputs({{entry(u"1"_s, u"가"_s, u"absent"_s, kToday)}, kToday, {}, {}});
        page.show(kNarrow);
        QCOMPARE(page.labelText(u"attendance-count"_s), u"1명"_s);
        QCOMPARE(page.todayChips().size(), 1);
        // The same check the other way: cleared while narrow, then the week must show the cleared
        // data.
        page.card->setInputs({{}, kToday, {}, {}});
        page.show(kWide);
        QCOMPARE(page.labelText(u"attendance-week-range"_s), u"4월 7일 ~ 4월 11일 · 오늘 모두 나왔어요"_s);
        QVERIFY(page.column(kToday)->todayBody()->chips().isEmpty());
    }

    // Today's column searches its size again only when its entries' ids or its event lines change.
    void refitsOnlyOnItsKey() {
        AttendanceCard::Inputs inputs{{entry(u"1"_s, u"가"_s, u"absent"_s, kToday)}, kToday, {}, {}};
        CardPage page(inputs);
        page.show(kWide);
        // Counts each time today's column announces a new fit key.
        QSignalSpy refits(page.column(kToday)->todayBody(), &FitContent::fitKeyChanged);
        // Identical inputs do not change the key.
        page.card->setInputs(inputs);
        QCOMPARE(refits.count(), 0);
        // An entry on Thursday leaves today's ids unchanged, so no refit.
        inputs.attendance.append(entry(u"2"_s, u"나"_s, u"absent"_s, u"20250410"_s));
        page.card->setInputs(inputs);
        QCOMPARE(refits.count(), 0);
        // A new id on today changes the key once.
        inputs.attendance.append(entry(u"3"_s, u"다"_s, u"late"_s, kToday));
        page.card->setInputs(inputs);
        QCOMPARE(refits.count(), 1);
        // A class event today adds an event line, which changes the key a second time.
        inputs.classEvents.append({.date = kToday, .text = u"현장체험"_s});
        page.card->setInputs(inputs);
        QCOMPARE(refits.count(), 2);
        QCOMPARE(page.column(kToday)->todayBody()->lines(), QStringList{u"현장체험"_s});
    }

    // A tap anywhere opens the tool, in both layouts.
    void tapOpens() {
        // Four taps (a chip, the card's corner, today's column and Thursday's column) must each
        // open once.
        CardPage page({{entry(u"1"_s, u"가"_s, u"absent"_s, kToday)}, kToday, {}, {}});
        page.show(kNarrow);
        QTest::mouseClick(page.card->findChild<AttendanceEntryChip*>(), Qt::LeftButton);
        QTest::mouseClick(page.card, Qt::LeftButton, {}, QPoint(5, 5));
        page.show(kWide);
        QTest::mouseClick(page.column(kToday), Qt::LeftButton);
        QTest::mouseClick(page.column(u"20250410"_s), Qt::LeftButton);
        QCOMPARE(page.opened, 4);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestAttendanceCard)
#include "tst_attendance_card.moc"
