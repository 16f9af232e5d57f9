/*
 * Tests the sheet builders that turn class data into standalone printable HTML pages (month
 * attendance, homework grid and check list, student record, roster, seats, groups and roles) and
 * the print functions that write those pages through printHtml. Some tests call builders directly
 * with hand-made data; others go through print_args::buildPage with a builder name and a JSON
 * fixture from test::printFixture, whose output the last tests compare with the print-sheet tool's
 * standard output. The helpers at the top slice and count fragments of the generated HTML, because
 * the checks match exact markup.
 */
#include "core/print/class_sheets.h"
#include "core/print/homework_sheets.h"
#include "core/print/month_sheet.h"
#include "core/print/student_sheet.h"
#include "print_fixtures.h"
#include "print_sheet_args.h"
#include "support/fake_clock.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kClass = u"3학년 1반"_s;
const QString kToday = u"2026년 3월 20일 금요일"_s;
// Markup-laden text placed in every field a sheet prints; it must only ever come out escaped.
const QString kHostile = u"<script>x</script>"_s;

qsizetype countOf(const QString& html, const QString& needle) {
    return html.count(needle);
}

// Counts matches by stepping the global-match iterator to its end; each match consumes its text,
// so matches do not overlap.
qsizetype countMatches(const QString& html, const QString& pattern) {
    qsizetype n = 0;
    auto it = QRegularExpression(pattern).globalMatch(html);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// The text between the first `from` and the next `to` after it.
QString between(const QString& html, const QString& from, const QString& to) {
    // The slice keeps `from` itself at its start, so callers can test startsWith on the opening
    // tag; a missing `from` gives an empty string.
    const qsizetype start = html.indexOf(from);
    if (start < 0)
        return {};
    // The search for `to` starts after `from`, so a `to` that also occurs inside `from` is not
    // found at offset zero; a missing `to` gives the rest of the text.
    const qsizetype end = html.indexOf(to, start + from.size());
    return html.mid(start, end < 0 ? -1 : end - start);
}

// Builds an attendance entry for one pupil from a kind and a yyyyMMdd from/to span, the form the
// month tests pass.
AttendanceEntry entry(const QString& student, const QString& kind, const QString& from, const QString& to) {
    AttendanceEntry e;
    e.student = student;
    e.kind = kind;
    e.from = from;
    e.to = to;
    return e;
}

// Every note belongs to 김민준 unless the caller changes the student afterwards; `with` fills the
// list of other pupils shown as "함께: …".
StudentNote note(const QString& kind, const QString& text, const QString& ymd, const QStringList& with = {}) {
    StudentNote n;
    n.student = u"김민준"_s;
    n.kind = kind;
    n.text = text;
    n.ymd = ymd;
    n.withStudents = with;
    return n;
}

// The base report the student-sheet tests reuse: one praise note counted as good and two notes
// (conflict, scold) counted as bad, so hiding quarrels must drop exactly those two.
StudentReport smallReport() {
    StudentReport r;
    r.student = u"김민준"_s;
    r.span = RecordSpan::month;
    r.range = {u"20260301"_s, u"20260331"_s};
    r.notes = {note(u"praise"_s, u"청소를 도움"_s, u"20260305"_s), note(u"conflict"_s, u"말다툼"_s, u"20260306"_s),
               note(u"scold"_s, u"복도에서 뜀"_s, u"20260307"_s)};
    r.goodCount = 1;
    r.badCount = 2;
    // Every mark in kHomeworkMarks gets a zero entry, so the tally has a key for each mark.
    for (const HomeworkMark m : kHomeworkMarks)
        r.markTally.insert(m, 0);
    // Figures picked so derived totals can be checked: 2 absences, and 1 late plus 3 early, which
    // sum to 4.
    r.attendance.byKind = {{u"field"_s, 0}, {u"absent"_s, 2}, {u"late"_s, 1}, {u"early"_s, 3}};
    r.passBalance = 2;
    r.partnersMet = 7;
    return r;
}

} // namespace

class TestPrintSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What every sheet shares: it stands alone, prints itself and keeps the teacher's texts as text.
    void everySheetIsASelfPrintingPageWithItsTextsEscaped_data() {
        // Each row names a builder, the @page rule its sheet must carry and the expected escaped
        // <title>; the fixtures carry the markup-laden texts whose escaping the slot checks.
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("pageRule");
        QTest::addColumn<QString>("pageTitle");
        QTest::newRow("month") << u"monthPrintHtml"_s << u"@page{margin:12mm}"_s << u"2026년 3월 출결"_s;
        QTest::newRow("grid") << u"homeworkGridPrintHtml"_s << u"@page{size:A4 landscape;margin:10mm}"_s
                              << u"3학년 1반 숙제 기록표"_s;
        QTest::newRow("check") << u"homeworkPrintHtml"_s << u"@page{size:A4 portrait;margin:15mm 14mm}"_s
                               << u"3학년 1반 독서록 &lt;1권&gt; &amp; 일기"_s;
        QTest::newRow("student") << u"studentPrintHtml"_s << u"@page{size:A4 portrait;margin:13mm 12mm}"_s
                                 << u"&lt;script&gt;x&lt;/script&gt; 기록"_s;
        QTest::newRow("roster") << u"rosterPrintHtml"_s << u"@page{size:A4 portrait;margin:14mm 12mm}"_s
                                << u"3학년 1반 명단"_s;
        QTest::newRow("seats") << u"seatSheetsPrintHtml"_s << u"@page{size:A4 landscape;margin:12mm}"_s
                               << u"3학년 1반 자리표"_s;
        QTest::newRow("groups") << u"groupSheetsPrintHtml"_s << u"@page{size:A4 portrait;margin:15mm 14mm}"_s
                                << u"3학년 1반 모둠"_s;
        QTest::newRow("roles") << u"rolesPrintHtml"_s << u"@page{size:A4 portrait;margin:15mm 14mm}"_s
                               << u"3학년 1반 1인 1역"_s;
    }
    void everySheetIsASelfPrintingPageWithItsTextsEscaped() {
        QFETCH(QString, builder);
        QFETCH(QString, pageRule);
        QFETCH(QString, pageTitle);
        // buildPage takes the builder's name and its JSON fixture; on failure the error text
        // becomes the check's message.
        const Result<QString> page = print_args::buildPage(builder, test::printFixture(builder));
        QVERIFY2(page.ok(), qPrintable(page.error()));
        const QString& html = page.value();
        // Every page begins with the same doctype and Korean-language html tag and declares UTF-8,
        // so it stands alone when opened from disk.
        QVERIFY(html.startsWith(u"<!doctype html>\n<html lang=\"ko\">"_s));
        QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
        QVERIFY2(html.contains(u"<title>"_s + pageTitle + u"</title>"_s), qPrintable(html.left(400)));
        QVERIFY(html.contains(pageRule));
        QVERIFY(html.contains(u"print-color-adjust:exact"_s));
        // Each sheet calls window.print() itself and asks the browser to keep its colours exactly
        // when printing.
        QVERIFY(html.contains(u"window.print()"_s));
        // Nothing comes from outside the page.
        for (const QString& outside : {u"src="_s, u"href="_s, u"url("_s, u"@import"_s, u"<link"_s})
            QVERIFY2(!html.contains(outside), qPrintable(outside));
        // Hostile names stay text: the only script is the page's own print call.
        QCOMPARE(countOf(html, u"<script"_s), builder == u"monthPrintHtml"_s ? 1 : 0);
        // The check sheet's fixture is exempt from carrying the escaped tag; its escaping shows in
        // the title row instead.
        QVERIFY(html.contains(u"&lt;script&gt;x&lt;/script&gt;"_s) || builder == u"homeworkPrintHtml"_s);
        // No raw quote-apostrophe-ampersand run may survive; finding one would mean a text was
        // printed without escaping.
        QVERIFY(!html.contains(u"\"'&"_s));
        QVERIFY(!html.contains(u"onclick"_s));
    }

    void hostileTextsStayTextInEverySheet() {
        const QString quotes = u"\"'&"_s;
        const QStringList hostile{kHostile, quotes};
        // Each builder is called directly with the hostile tag and the raw quotes in every text
        // slot it has, including a mark and a block class that try to close their attribute and
        // add onclick.
        const QString grid =
            homeworkGridPrintHtml(kHostile, {{quotes, kHostile}}, quotes, {{kHostile, {u"x\" onclick=\"y"_s}, quotes}});
        const QString check =
            homeworkPrintHtml(kHostile, quotes, {{kHostile, hostile, u"care\" onclick=\"y"_s}}, kHostile, kHostile);
        const QString roster = rosterPrintHtml(kHostile, quotes, {u"1 "_s + kHostile, u"2 "_s + quotes});
        const QString seats = seatSheetsPrintHtml(kHostile, {{{{0, kHostile}, {1, quotes}}, 2, 1, kHostile, {}}});
        const QString groups = groupSheetsPrintHtml(kHostile, {{{hostile}, kHostile, hostile}});
        Assignment role;
        role.name = kHostile;
        role.detail = quotes;
        role.members = hostile;
        const QString roles = rolesPrintHtml(kHostile, quotes, {role}, kHostile);
        StudentReport report = smallReport();
        report.student = kHostile;
        report.notes = {note(u"praise"_s, kHostile, u"20260305"_s, hostile)};
        report.roles = hostile;
        const QString student = studentPrintHtml(kHostile, quotes, true, kHostile, report);
        const QString month = monthPrintHtml({entry(kHostile, u"absent"_s, u"20260303"_s, u"20260303"_s)}, u"202603"_s,
                                             hostile, kHostile, QDate(2026, 3, 20));
        // All eight pages must lack both raw texts and carry the escaped tag; at most one <script>
        // is allowed, matching the single print-call script the first test expects on the month
        // sheet.
        for (const QString& html : {grid, check, roster, seats, groups, roles, student, month}) {
            QVERIFY(!html.contains(kHostile));
            QVERIFY(!html.contains(quotes));
            QVERIFY(!html.contains(u"onclick"_s));
            QVERIFY(html.contains(u"&lt;script&gt;x&lt;/script&gt;"_s));
            QVERIFY(countOf(html, u"<script"_s) <= 1);
        }
        // A mark that fails the class-name filter prints as an empty cell with class "unknown",
        // and a block class that fails becomes "plain".
        QVERIFY(grid.contains(u"<td class=\"unknown\"></td>"_s));
        QVERIFY(check.contains(u"class=\"block plain\""_s));
    }

    // Each row gives how many blank cells precede day 1, how many week rows follow and how many
    // cells the last week has.
    void monthSheetCalendarFollowsTheMonth_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("emptyCells");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("lastWeekDays");
        // February 2026 starts on a Sunday and has 28 days: four full weeks and no blanks, so the
        // last week has all 7 days.
        QTest::newRow("starts on a Sunday, 28 days") << u"202602"_s << 0 << 4 << 7;
        // March 2026 also starts on a Sunday; 31 days are four full weeks plus 3, giving 5 rows
        // with 3 cells in the last.
        QTest::newRow("starts on a Sunday, 31 days") << u"202603"_s << 0 << 5 << 3;
        // August 2026 starts on a Saturday: 6 blanks plus 31 days make 37 cells, that is 5 full
        // weeks and 2 over, so 6 rows with 2 in the last.
        QTest::newRow("starts on a Saturday") << u"202608"_s << 6 << 6 << 2;
    }
    void monthSheetCalendarFollowsTheMonth() {
        QFETCH(QString, month);
        QFETCH(int, emptyCells);
        QFETCH(int, weeks);
        QFETCH(int, lastWeekDays);
        // No entries and no roster, so only the calendar layout is checked; the printed date is
        // fixed so the output does not depend on today.
        const QString html = monthPrintHtml({}, month, {}, kClass, QDate(2026, 3, 20));
        const QString calendar = between(html, u"<tbody>"_s, u"</tbody>"_s);
        QCOMPARE(countOf(calendar, u"<td class=\"empty\">"_s), emptyCells);
        QCOMPARE(countOf(calendar, u"<tr>"_s), weeks);
        // The last week runs from the final <tr> to the end of the slice; a short last week has no
        // trailing blank cells.
        const QString lastWeek = calendar.mid(calendar.lastIndexOf(u"<tr>"_s));
        QCOMPARE(countOf(lastWeek, u"<td"_s), lastWeekDays);
        // Each week row has one Sunday cell, except that when day 1 falls later in the week the
        // first row's Sunday is a blank instead; August gives 6 − 1 = 5.
        QCOMPARE(countOf(calendar, u"<td class=\"sun\">"_s), weeks - (emptyCells > 0 ? 1 : 0));
    }

    void monthSheetShowsMarksTotalsAndDetail() {
        const Result<QString> page =
            print_args::buildPage(u"monthPrintHtml"_s, test::printFixture(u"monthPrintHtml"_s));
        QVERIFY(page.ok());
        const QString& html = page.value();
        QVERIFY(html.contains(u"<h1>2026년 3월 출결</h1>"_s));
        QVERIFY(html.contains(u"3학년 1반 · 출력일 2026. 3. 20."_s));
        QVERIFY(html.contains(u"<span class=\"mark\">이서연 지질3</span>"_s));
        QVERIFY(html.contains(u"<span class=\"mark\">김민준 결질</span>"_s));
        QVERIFY(html.contains(u"<td>질병 지각</td><td>3교시에 옴</td>"_s));
        QVERIFY(
            html.contains(u"체=체험학습 · 결=결석 · 지=지각 · 조=조퇴&nbsp;|&nbsp;질=질병 · 인=출석인정 · 기=기타 · "
                          "미=미인정&nbsp;|&nbsp;지3=3교시 지각 · 조5=5교시 조퇴"_s));
        // Totals: the roster in order, those with nothing left out, a leaver after them. The field trip
        // from the 30th counts only its two weekdays in March.
        const QString totals = between(html, u"<table class=\"sum\">"_s, u"</table>"_s);
        QCOMPARE(countMatches(totals, u"<tr><td class=\"left\">"_s), 4);
        QVERIFY(totals.indexOf(u"김민준"_s) < totals.indexOf(u"&lt;script&gt;"_s));
        QVERIFY(totals.indexOf(u"이서연"_s) < totals.indexOf(u"전학간학생"_s));
        QVERIFY(totals.contains(u"<td class=\"left\">&lt;script&gt;x&lt;/script&gt;</td><td>2</td><td></td><td></td>"
                                "<td></td><td>2</td>"_s));
        QVERIFY(totals.contains(u"<td class=\"left\">김민준</td><td></td><td>2</td><td></td><td></td><td>2</td>"_s));
        const QString detail = between(html, u"<table class=\"detail\">"_s, u"</table>"_s);
        // Each detail row opens with "<tr><td>", so this counts the entries listed for the month.
        QCOMPARE(countOf(detail, u"<tr><td>"_s), 4);
        // The field trip from Monday 2026-03-30 to 04-02 is listed with its full span here,
        // although only the 30th and 31st count toward the March totals.
        QVERIFY(detail.contains(u"<td>3월 30일~4월 2일</td>"_s));
    }

    // 2026-03-07 is a Saturday, so the only entry adds no day to any total: the totals table gives
    // way to the "nothing recorded" line, yet the entry is still marked on the calendar and
    // listed. With no entries at all the listing heading disappears too.
    void monthSheetWithOnlyAWeekendEntryHasNoTotals() {
        const QString html = monthPrintHtml({entry(u"김민준"_s, u"absent"_s, u"20260307"_s, u"20260307"_s)},
                                            u"202603"_s, {u"김민준"_s}, kClass, QDate(2026, 3, 20));
        QVERIFY(html.contains(u"<p>이 달에는 적어 둔 출결이 없습니다.</p>"_s));
        QVERIFY(!html.contains(u"class=\"sum\""_s));
        QVERIFY(html.contains(u"<h2>적어 둔 것</h2>"_s));
        QVERIFY(html.contains(u"<span class=\"mark\">김민준 결</span>"_s));
        const QString empty = monthPrintHtml({}, u"202603"_s, {u"김민준"_s}, kClass, QDate(2026, 3, 20));
        QVERIFY(!empty.contains(u"적어 둔 것"_s));
    }

    void aMonthThatIsNotAMonthIsRefused() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // A month must be six digits, yyyyMM, with a real month; a dash, month 13, five digits or
        // an empty string each make the builder throw FormatError.
        for (const QString& month : {u"2026-3"_s, u"202613"_s, u"20260"_s, QString()})
            QVERIFY_THROWS_EXCEPTION(FormatError, (void)monthPrintHtml({}, month, {}, kClass, QDate(2026, 3, 1)));
        // The fake clock sits in April, so the printed date on the page can be told apart from
        // both the printed month and the real date.
        const test::FakeClock clock(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        // printMonth turns that throw into an error result naming the attendance sheet, and
        // nothing reaches the launcher.
        const Result<QString> printed = printMonth({}, u"2026-3"_s, {}, kClass, clock);
        QVERIFY(!printed.ok());
        QVERIFY(printed.error().contains(u"출결표"_s));
        QVERIFY(launcher.opened.isEmpty());
        const Result<QString> good = printMonth({}, u"202603"_s, {}, kClass, clock);
        QVERIFY(good.ok());
        QCOMPARE(QFileInfo(good.value()).fileName(), u"202603 출결.html"_s);
        // The who-line carries the board's day, not the wall's.
        QFile page(good.value());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(u"출력일 2026. 4. 2."_s));
    }

    // The first row's second mark is std::nullopt and prints as an empty "none" cell; the second
    // row has one mark for two columns, and its well-formed but unknown mark "weird" is kept as
    // its own class.
    void homeworkGridMarksEachCell() {
        const QString html = homeworkGridPrintHtml(
            kClass, {{u"3/16(월)"_s, u"수학"_s}, {QString(), u"통신문"_s}}, kToday,
            {{u"김민준"_s, {u"missing"_s, std::nullopt}, u"0/1"_s}, {u"이서연"_s, {u"weird"_s}, QString()}});
        QVERIFY(html.contains(u"<th class=\"name\">김민준</th><td class=\"missing\">✕</td><td class=\"none\"></td>"
                              "<td class=\"count\">0/1</td>"_s));
        // A row shorter than the columns leaves the rest as not concerned.
        QVERIFY(html.contains(u"<th class=\"name\">이서연</th><td class=\"weird\"></td><td class=\"none\"></td>"_s));
        // A column whose date is null still gets its date div, left empty, above the subject.
        QVERIFY(html.contains(u"<div class=\"d\"></div><div class=\"t\">통신문</div>"_s));
        QVERIFY(html.contains(u"<footer class=\"foot legend\">○ 냄 · △ 늦게 냄"_s));
        // The grid carries a legend footer but no signature area.
        QVERIFY(!html.contains(u"class=\"sign\""_s));

        // With no columns and no rows the table keeps its name and count headers and an empty
        // body.
        const QString bare = homeworkGridPrintHtml(kClass, {}, kToday, {});
        QVERIFY(bare.contains(u"<tr><th class=\"name\">이름</th><th class=\"count\">낸 수</th></tr></thead><tbody>"
                              "</tbody>"_s));
    }

    void homeworkCheckSheetShowsOnlyFilledBlocks() {
        const Result<QString> page =
            print_args::buildPage(u"homeworkPrintHtml"_s, test::printFixture(u"homeworkPrintHtml"_s));
        QVERIFY(page.ok());
        const QString& html = page.value();
        // Three block divs are expected from the fixture; the "안 냄" block carries its pupil count,
        // 2명, in its heading.
        QCOMPARE(countOf(html, u"<div class=\"block "_s), 3);
        QVERIFY(html.contains(u"<div class=\"block care\"><h2>안 냄<small>2명</small></h2>"_s));
        QVERIFY(html.contains(u"3학년 1반 · 대상 6명"_s));
        QVERIFY(
            html.contains(u"<h1>독서록 &lt;1권&gt; &amp; 일기</h1><div class=\"sub\">숙제 · 3/18(수) 마감</div>"_s));

        // One group with no pupils: no block is printed, the page says no pupil is concerned, and
        // the target count is 0.
        const QString none = homeworkPrintHtml(kClass, kToday, {{u"냈음"_s, {}, u"plain"_s}}, QString(), u"일기"_s);
        QVERIFY(none.contains(u"대상인 아이가 없습니다"_s));
        QVERIFY(none.contains(u"· 대상 0명"_s));
    }

    void studentSheetLeavesOutQuarrelsWhenAsked() {
        const StudentReport report = smallReport();
        // With quarrels left out (false), the two bad notes vanish, the "살펴볼 일" figure is dropped,
        // 7 figures instead of 8, and the heading and footnote say only praise and help are shown.
        const QString kind = studentPrintHtml(kClass, kToday, false, u"숙제 면제권"_s, report);
        QCOMPARE(countOf(kind, u"<div class=\"fig\">"_s), 7);
        QVERIFY(!kind.contains(u"살펴볼 일"_s));
        QVERIFY(kind.contains(u"<h2>생활 기록 (칭찬·도움)</h2>"_s));
        QVERIFY(!kind.contains(u"말다툼"_s) && !kind.contains(u"복도에서 뜀"_s));
        QVERIFY(kind.contains(u"칭찬·도움만 담았습니다."_s));

        // With quarrels included, the eighth figure shows badCount as "2건", and a line asking that
        // the sheet not leave the classroom appears.
        const QString all = studentPrintHtml(kClass, kToday, true, u"숙제 면제권"_s, report);
        QCOMPARE(countOf(all, u"<div class=\"fig\">"_s), 8);
        QVERIFY(all.contains(u"<div class=\"k\">살펴볼 일</div><div class=\"v\">2건</div>"_s));
        QVERIFY(all.contains(u"<h2>생활 기록</h2>"_s));
        QVERIFY(all.contains(u"말다툼"_s) && all.contains(u"복도에서 뜀"_s));
        QVERIFY(all.contains(u"교실 밖으로 나가지 않게 해 주세요."_s));
    }

    void studentSheetFiguresAndLists() {
        StudentReport report = smallReport();
        QString html = studentPrintHtml(kClass, kToday, true, u"면제권"_s, report);
        // submitted is left unset in smallReport, so the homework figure shows a dash rather than
        // a count.
        QVERIFY(html.contains(u"<div class=\"k\">숙제</div><div class=\"v\">—</div>"_s));
        // absent 2 gives "2일"; late 1 plus early 3 give "4일" in the combined late and early
        // figure.
        QVERIFY(html.contains(u"<div class=\"k\">결석</div><div class=\"v\">2일</div>"_s));
        QVERIFY(html.contains(u"<div class=\"k\">지각·조퇴</div><div class=\"v\">4일</div>"_s));
        // passBalance 2 and partnersMet 7 come straight through as "2장" and "7명"; with no roles
        // the roles section shows "없음".
        QVERIFY(html.contains(u"<div class=\"k\">남은 면제권</div><div class=\"v\">2장</div>"_s));
        QVERIFY(html.contains(u"<div class=\"k\">곁에 있던 친구</div><div class=\"v\">7명</div>"_s));
        QVERIFY(html.contains(u"<h2>1인 1역</h2><div class=\"none\">없음</div>"_s));
        QVERIFY(html.contains(u"<span class=\"when\">3월 5일</span><span class=\"kind\">칭찬</span>"_s));
        // A month span prints its label with the raw yyyyMMdd range in brackets.
        QVERIFY(html.contains(u"이번 달 (20260301 ~ 20260331)"_s));

        // The all-time span prints whatever range it is given, here the 00000000 and 99999999
        // bounds.
        report.span = RecordSpan::all;
        report.range = {u"00000000"_s, u"99999999"_s};
        report.submitted = {3, 4};
        report.notes = {note(u"help"_s, QString(), u"20260305"_s, {u"이서연"_s, u"박지호"_s})};
        // One help note plus 14 praise notes make 15; the list stops short and sums what is left
        // in a "그 밖 3건" row, so a later note such as "칭찬 11" is not printed.
        for (int i = 0; i < 14; ++i)
            report.notes.append(note(u"praise"_s, u"칭찬 "_s + QString::number(i), u"20260306"_s));
        report.roles = {u"칠판"_s, u"우유"_s};
        report.pastRoles = {{u"화분"_s, u"20260302"_s}};
        html = studentPrintHtml(kClass, kToday, true, u"면제권"_s, report);
        QVERIFY(html.contains(u" (00000000 ~ 99999999)"_s));
        QVERIFY(html.contains(u"<div class=\"k\">숙제</div><div class=\"v\">3/4</div>"_s));
        // A note with empty text but companions prints only its "함께:" list.
        QVERIFY(html.contains(u"<span class=\"what\">함께: 이서연, 박지호</span>"_s));
        QVERIFY(html.contains(u"<div class=\"row more\">그 밖 3건</div>"_s));
        QVERIFY(!html.contains(u"칭찬 11"_s));
        // Current roles are joined with " · " in a "지금" row; each past role gets its own row
        // showing its date as "3월 2일".
        QVERIFY(html.contains(u"<span class=\"when\">지금</span><span class=\"kind\">1인 1역</span>"
                              "<span class=\"what\">칠판 · 우유</span>"_s));
        QVERIFY(html.contains(u"<span class=\"when\">3월 2일</span><span class=\"kind\">맡았던 역할</span>"_s));
    }

    void studentSheetFromTheRecords() {
        const Result<QString> page =
            print_args::buildPage(u"studentPrintHtml"_s, test::printFixture(u"studentPrintHtml"_s));
        QVERIFY2(page.ok(), qPrintable(page.error()));
        const QString& html = page.value();
        // The fixture-driven sheet shows how several parts of one record are joined with a spaced
        // middle dot into one line, and how a note's text is escaped before its companions are
        // added.
        QVERIFY(html.contains(u"<div class=\"k\">숙제</div><div class=\"v\">1/2</div>"_s));
        QVERIFY(html.contains(u"<span class=\"what\">질병 지각  ·  2교시에 옴  ·  병원</span>"_s));
        QVERIFY(html.contains(u"<span class=\"what\">&quot;&#39;&amp; 말다툼  ·  함께: 김민준</span>"_s));
        QVERIFY(html.contains(u"<span class=\"what\">칠판 지우기</span>"_s));
        QVERIFY(html.contains(u"<div class=\"k\">안 낸 숙제</div><div class=\"v\">1건</div>"_s));
    }

    // 25 lines fill two columns, 13 and 12: the left runs 1 to 13 and the right 14 to 25, so the
    // 13th row's right half is blank cells.
    void rosterRunsDownTheLeftThenTheRight() {
        QStringList lines;
        for (int i = 1; i <= 25; ++i)
            lines.append(QString::number(i) + u" 학생"_s + QString::number(i));
        const QString html = rosterPrintHtml(kClass, kToday, lines);
        const QString table = between(html, u"<tbody>"_s, u"</tbody>"_s);
        QCOMPARE(countOf(table, u"<tr>"_s), 13);
        QVERIFY(table.startsWith(u"<tbody><tr><td class=\"no\">1</td><td class=\"nm\">학생1</td>"_s));
        QVERIFY(table.contains(u"<td class=\"gap\"></td><td class=\"no\">14</td><td class=\"nm\">학생14</td>"_s));
        QVERIFY(table.contains(u"<td class=\"no\">13</td><td class=\"nm\">학생13</td>"_s));
        QVERIFY(table.endsWith(u"<td class=\"gap\"></td><td class=\"no\"></td><td class=\"nm\"></td>"
                               "<td class=\"boxes\"></td></tr>"_s));
        // Each of the 25 pupils gets five empty check boxes; the blank right half of the last row
        // gets none.
        QCOMPARE(countOf(table, u"<span class=\"box\"></span>"_s), 25 * 5);
        QVERIFY(html.contains(u"모두 25명"_s));
        // The page keeps a placeholder line where the teacher writes what the sheet is for.
        QVERIFY(html.contains(u"무엇을 확인하는 표인지 여기에 적으세요"_s));

        // Lines are "number name gender"; the blank middle line is skipped and the list renumbered
        // by position, so "3 이서연 여" prints as 2, with the gender in <small>.
        const QString gap = rosterPrintHtml(kClass, kToday, {u"1 김민준 남"_s, QString(), u"3 이서연 여"_s});
        QVERIFY(gap.contains(u"<td class=\"no\">2</td><td class=\"nm\">이서연<small>여</small></td>"_s));
        QVERIFY(gap.contains(u"<td class=\"nm\">김민준<small>남</small></td>"_s));
        // A list whose only line is blank counts as empty.
        QVERIFY(rosterPrintHtml(kClass, kToday, {QString()}).contains(u"명단이 비어 있습니다"_s));
    }

    void seatSheetsLayTheClassroomOut() {
        // Two rows of two seats: seat 0 holds 김민준, seat 3 is named but listed as blocked, and seat
        // 4 lies outside the 2×2 grid.
        const SeatSheet sheet{{{0, u"김민준"_s}, {3, u"숨은이름"_s}, {4, u"  "_s}}, 2, 2, u"3/20(금)"_s, {3}};
        const QString html = seatSheetsPrintHtml(kClass, {sheet});
        QVERIFY(html.contains(u"grid-template-columns:repeat(2,1fr)"_s));
        // Three open seats and one blocked seat; the blocked seat's name is never printed.
        QCOMPARE(countOf(html, u"<div class=\"seat\">"_s), 3);
        QCOMPARE(countOf(html, u"<div class=\"seat blocked\"></div>"_s), 1);
        QVERIFY(!html.contains(u"숨은이름"_s));
        QVERIFY(html.contains(u"3/20(금)<br>2줄 · 한 줄 2자리 · 2명"_s));
        // Seat 0 prints as number 1, with the pupil's name after it.
        QVERIFY(html.contains(u"<div class=\"seat\"><span class=\"no\">1</span>김민준</div>"_s));
        QVERIFY(html.contains(u"<div class=\"board\">칠 판</div>"_s));
        // One sheet puts its label into the file title; two sheets give the count "2장" instead.
        QCOMPARE(seatSheetsFileTitle(kClass, {sheet}), u"3학년 1반 자리표 3/20(금)"_s);
        QCOMPARE(seatSheetsFileTitle(kClass, {sheet, sheet}), u"3학년 1반 자리표 2장"_s);

        // Zero columns are treated as one, so three rows give three seats; zero rows give no seats
        // at all, while the board and its note still print.
        const QString noColumns = seatSheetsPrintHtml(kClass, {{{}, 0, 3, QString(), {}}});
        QVERIFY(noColumns.contains(u"grid-template-columns:repeat(1,1fr)"_s));
        QCOMPARE(countOf(noColumns, u"<div class=\"seat\">"_s), 3);
        const QString noRows = seatSheetsPrintHtml(kClass, {{{}, 4, 0, QString(), {}}});
        QCOMPARE(countMatches(noRows, u"class=\"seat( blocked)?\""_s), 0);
        QVERIFY(noRows.contains(u"칠 판"_s) && noRows.contains(u"위쪽이 칠판입니다."_s));
    }

    // Each sheet is its own section, and the CSS breaks the page after every section but the last,
    // so two sheets print on two pages with no blank page after them.
    void severalSheetsBreakPagesBetweenThem() {
        const QString html = seatSheetsPrintHtml(kClass, {{}, {}});
        QCOMPARE(countOf(html, u"<section class=\"sheet\">"_s), 2);
        QVERIFY(html.contains(u".sheet{break-after:page;page-break-after:always}"_s));
        QVERIFY(html.contains(u".sheet:last-child{break-after:auto;page-break-after:auto}"_s));
    }

    void groupSheetsPickTheirColumns() {
        // Four groups lay out in two columns and five in three; the subtitle counts groups and all
        // members, here 1+1+1+2 = 5.
        const QList<QStringList> four{{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s, u"e"_s}};
        const QString html = groupSheetsPrintHtml(kClass, {{four, u"3/6(금)"_s, {}}});
        QVERIFY(html.contains(u"grid-template-columns:repeat(2,1fr)"_s));
        QVERIFY(html.contains(u"3/6(금)<br>4모둠 · 모두 5명"_s));
        QVERIFY(html.contains(u"<span class=\"ttl\">4모둠</span><span class=\"pill\">2명</span>"_s));
        QVERIFY(html.contains(u"모둠 안에서 서로 돕고 이야기를 나눕니다."_s));
        QList<QStringList> five = four;
        five.append({u"f"_s});
        // Absent pupils are listed on a line of their own.
        const QString more = groupSheetsPrintHtml(kClass, {{five, QString(), {u"박지호"_s, u"최유나"_s}}});
        QVERIFY(more.contains(u"grid-template-columns:repeat(3,1fr)"_s));
        QVERIFY(more.contains(u"오늘 빠진 사람: 박지호, 최유나"_s));
        // A single sheet with no groups says that no groups are made yet.
        QVERIFY(groupSheetsPrintHtml(kClass, QList<GroupSheet>{GroupSheet{}}).contains(u"아직 짠 모둠이 없습니다"_s));
        // The file title uses the sheet's date label as given; pageFileTitle later turns "3/6(금)"
        // into "3_6_금_".
        QCOMPARE(groupSheetsFileTitle(kClass, {{four, u"3/6(금)"_s, {}}}), u"3학년 1반 모둠 3/6(금)"_s);
    }

    void roleCardsLeaveLinesForOpenPlaces() {
        const Result<QString> page =
            print_args::buildPage(u"rolesPrintHtml"_s, test::printFixture(u"rolesPrintHtml"_s));
        QVERIFY(page.ok());
        const QString& html = page.value();
        // Splitting on the card's opening tag and dropping the first piece leaves one string per
        // role card, each running up to the next card or the end of the page.
        const QStringList cards = html.split(u"<div class=\"card role\">"_s).mid(1);
        QCOMPARE(cards.size(), 3);
        // Open places show as "badge blank" spans: the first and third cards have two each, while
        // the second has none, two named badges and no detail line.
        QCOMPARE(countOf(cards.at(0), u"badge blank"_s), 2);
        QVERIFY(cards.at(0).contains(u"<div class=\"detail\">쉬는 시간마다</div>"_s));
        QCOMPARE(countOf(cards.at(1), u"badge blank"_s), 0);
        QCOMPARE(countOf(cards.at(1), u"<span class=\"badge\">"_s), 2);
        QVERIFY(!cards.at(1).contains(u"class=\"detail\""_s));
        QCOMPARE(countOf(cards.at(2), u"badge blank"_s), 2);
        QVERIFY(html.contains(u"3가지 · 모두 6자리"_s));
        // A sheet with no roles says that no roles were added.
        QVERIFY(rolesPrintHtml(kClass, kToday, {}, u"동아리"_s).contains(u"넣은 역할이 없습니다"_s));
    }

    void printFunctionsNameTheirFiles() {
        test::TempAppFolder folder;
        test::RecordingPageLauncher launcher;
        // Gives the file name on success and the error text otherwise, so a failure shows up in
        // the QCOMPARE message.
        const auto name = [](const Result<QString>& r) { return r.ok() ? QFileInfo(r.value()).fileName() : r.error(); };
        QCOMPARE(name(printHomeworkGrid(kClass, {}, kToday, {}, Clock::system())), u"3학년 1반 숙제 기록표.html"_s);
        QCOMPARE(name(printHomework(kClass, kToday, {}, QString(), u"독서록 1/2"_s, Clock::system())),
                 u"3학년 1반 독서록 1_2.html"_s);
        // The student sheet's file title comes from the clock, "기록-" plus yyyyMMdd-HHmmss, and not
        // from the pupil's name.
        const test::FakeClock clock(QDateTime(QDate(2025, 3, 6), QTime(9, 5, 7)));
        QCOMPARE(name(printStudentSheet(kClass, kToday, false, QString(), smallReport(), clock)),
                 u"기록-20250306-090507.html"_s);
        QCOMPARE(name(printRoster(kClass, kToday, {}, Clock::system())), u"3학년 1반 명단.html"_s);
        // Two empty seat sheets still count as "2장" in the file title.
        QCOMPARE(name(printSeatSheets(kClass, {{}, {}}, Clock::system())), u"3학년 1반 자리표 2장.html"_s);
        QCOMPARE(name(printGroupSheets(kClass, {{{}, u"3/6(금)"_s, {}}}, Clock::system())),
                 u"3학년 1반 모둠 3_6_금_.html"_s);
        QCOMPARE(name(printRoles(kClass, kToday, {}, u"동아리"_s, Clock::system())), u"3학년 1반 동아리.html"_s);
        // Each of the seven print calls handed its page to the launcher.
        QCOMPARE(launcher.opened.size(), 7);
    }

    void theToolWritesAPageOrExitsWithTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // VELTRO_FIXTURES_DIR and PRINT_SHEET_TOOL are compile-time definitions naming the fixture
        // folder and the tool to run.
        const QString dir = QStringLiteral(VELTRO_FIXTURES_DIR) + u"/print/"_s;
        QTest::newRow("roster") << QStringList{u"rosterPrintHtml"_s, dir + u"rosterPrintHtml.json"_s} << 0;
        QTest::newRow("unknown builder") << QStringList{u"menuPrintHtml"_s, dir + u"rosterPrintHtml.json"_s} << 2;
        QTest::newRow("missing file") << QStringList{u"rosterPrintHtml"_s, dir + u"none.json"_s} << 2;
        QTest::newRow("not JSON") << QStringList{u"rosterPrintHtml"_s, dir + u"../../CMakeLists.txt"_s} << 2;
        // The seat-sheet builder given the roster fixture still exits with 0; its output is
        // compared below with buildPage on that same fixture.
        QTest::newRow("wrong kind") << QStringList{u"seatSheetsPrintHtml"_s, dir + u"rosterPrintHtml.json"_s} << 0;
        // The month builder given the roster fixture is refused, and the tool exits with 2.
        QTest::newRow("bad month") << QStringList{u"monthPrintHtml"_s, dir + u"rosterPrintHtml.json"_s} << 2;
        QTest::newRow("no arguments") << QStringList{} << 2;
    }
    void theToolWritesAPageOrExitsWithTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QProcess tool;
        tool.start(QStringLiteral(PRINT_SHEET_TOOL), arguments);
        // Allows up to 60 s for the tool; a crash fails the NormalExit check instead of yielding
        // an exit code.
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), exitCode);
        // On success stdout must equal buildPage's output for the same builder; the roster fixture
        // is loaded here because every exit-0 row uses it.
        if (exitCode == 0) {
            const Result<QString> page =
                print_args::buildPage(arguments.at(0), test::printFixture(u"rosterPrintHtml"_s));
            QVERIFY(page.ok());
            QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), page.value());
        } else {
            // On failure the reason goes to stderr, and stdout must stay empty, so no part of a
            // page is written out.
            QVERIFY(!tool.readAllStandardError().trimmed().isEmpty());
            QVERIFY(tool.readAllStandardOutput().isEmpty());
        }
    }

    void theToolRefusesArgumentsOfTheWrongKind() {
        // A number where the roster expects a list of lines is refused with an error naming the
        // field; an array in place of an object is refused too, as is a month job whose printedAt
        // is "x".
        const Result<QString> page = print_args::buildPage(u"rosterPrintHtml"_s, Json::parse("{\"lines\": 3}"));
        QVERIFY(!page.ok());
        QVERIFY(page.error().contains(u"lines"_s));
        QVERIFY(!print_args::buildPage(u"rosterPrintHtml"_s, Json::array()).ok());
        QVERIFY(
            !print_args::buildPage(u"monthPrintHtml"_s, Json::parse("{\"month\": \"202603\", \"printedAt\": \"x\"}"))
                 .ok());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPrintSheets)
#include "tst_print_sheets.moc"
