/*
 * Builds the printable HTML of the class tools: a two-column class list with tick boxes, seating
 * charts, group cards and role or club cards. Each sheet is first built as a body section from its
 * data. The section is then wrapped by framedPage with a SheetFrame giving the page title, paper,
 * margins and the sheet's CSS. The print functions hand the finished page to printHtml with a file
 * title and the clock. Seat and group prints take several sheets and make one section per sheet;
 * the roster and role prints make a single section.
 */
#include "core/print/class_sheets.h"

#include "core/logic/classroom/roster.h"
#include "core/print/print_html.h"
#include "core/print/print_page.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Number of empty tick boxes printed after each student's name on the roster.
constexpr int kCheckBoxes = 5;
// More groups than this get three card columns instead of two.
constexpr qsizetype kTwoColumnGroups = 4;

// Roster styling: the two halves of the list sit in one table, split by a borderless gap cell, and
// every name row ends in the small square boxes.
const QString kRosterCss =
    u".band h1{font-size:28pt}"
    ".band .sub{font-size:15pt}"
    ".topic{border-bottom:0.6pt solid #555;height:9mm;display:flex;align-items:flex-end;color:#bbb;font-size:10pt;"
    "padding-bottom:1mm;margin-bottom:3mm}"
    "table.roster{width:100%;border-collapse:collapse}"
    ".roster td{border-bottom:0.3pt solid #ddd;padding:1.2mm 1mm;vertical-align:middle}"
    ".roster td.no{width:8mm;text-align:right;font-size:10pt;color:#888}"
    ".roster td.nm{font-size:12.5pt;white-space:nowrap}"
    ".roster td.nm small{font-size:9pt;color:#888;margin-left:1.5mm}"
    ".roster td.boxes{text-align:right;white-space:nowrap}"
    ".roster td.gap{width:8mm;border:none}"
    ".box{display:inline-block;width:5mm;height:5mm;border:0.5pt solid #999;border-radius:0.8mm;margin-left:1mm;"
    "vertical-align:middle}"_s;

// Seating chart styling; the grid's column count is set inline per sheet, and blocked seats are
// drawn dashed and hatched.
const QString kSeatCss =
    u".band h1{font-size:24pt}"
    ".band .sub{font-size:14pt}"
    ".board{width:60%;margin:0 auto 4mm;background:#000;color:#fff;text-align:center;letter-spacing:1.2em;"
    "padding:1.5mm 0 1.5mm 1.2em;font-weight:bold}"
    ".seats{display:grid;gap:3mm}"
    ".seat{position:relative;min-height:17mm;border:0.6pt solid #888;border-radius:2mm;display:flex;"
    "align-items:center;justify-content:center;font-size:14pt;text-align:center;padding:4mm 1mm 1mm;"
    "overflow-wrap:anywhere}"
    ".seat .no{position:absolute;top:0.8mm;left:1.5mm;font-size:8pt;color:#999}"
    ".seat.blocked{border:0.6pt dashed #aaa;background:repeating-linear-gradient(45deg,#fff 0,#fff 2mm,"
    "#e4e4e4 2mm,#e4e4e4 3mm)}"_s;

// Card styling shared by the group and role sheets; the "wide" card spans every grid column and
// holds the empty-list note.
const QString kCardCss =
    u".band h1{font-size:28pt}"
    ".band .sub{font-size:15pt}"
    ".cards{display:grid;gap:4mm}"
    ".card{border:0.6pt solid #bbb;border-radius:3mm;padding:3mm;break-inside:avoid;page-break-inside:avoid}"
    ".card .top{display:flex;align-items:center;gap:2mm}"
    ".card .ttl{font-weight:bold}"
    ".card .detail{font-size:10pt;color:#777;margin-top:1mm}"
    ".card .badges{border-top:0.5pt dashed #999;margin-top:2mm;padding-top:2mm}"
    ".card.wide{grid-column:1/-1;text-align:center}"_s;

// Gives the three cells of one half of a roster row; a null student gives three empty cells, so a
// short right half still keeps the table's shape.
QString studentCells(const Student* s) {
    // Null comes from the roster's last row when the student count is odd.
    if (!s)
        return u"<td class=\"no\"></td><td class=\"nm\"></td><td class=\"boxes\"></td>"_s;
    // Only the ids "m" and "f" add a small gender mark; any other value, including empty, adds
    // nothing.
    QString gender;
    if (s->gender == u"m"_s)
        gender = u"<small>남</small>"_s;
    else if (s->gender == u"f"_s)
        gender = u"<small>여</small>"_s;
    QString boxes;
    for (int i = 0; i < kCheckBoxes; ++i)
        boxes += u"<span class=\"box\"></span>"_s;
    return u"<td class=\"no\">"_s + QString::number(s->no) + u"</td><td class=\"nm\">"_s + escapeHtml(s->name) +
           gender + u"</td><td class=\"boxes\">"_s + boxes + u"</td>"_s;
}

// One seating chart section: the header band, the blackboard strip, then rows × cols seat boxes in
// index order, row 0 nearest the board.
QString seatSheetHtml(const QString& classLabel, const SeatSheet& sheet) {
    // At least one column, so the inline grid-template-columns repeat count is never zero or
    // negative; rows below zero become zero, which prints no seats.
    const qint64 cols = std::max<qint64>(1, sheet.cols);
    const qint64 rows = std::max<qint64>(0, sheet.rows);
    // Counts every name in the seat map that is not blank after trimming; this count is the head
    // count shown in the band.
    const auto named = std::count_if(sheet.seats.cbegin(), sheet.seats.cend(),
                                     [](const QString& name) { return !name.trimmed().isEmpty(); });
    const HeaderBand band{.title = u"자리표"_s,
                          .subLine = classLabel,
                          .dateLine = sheet.label,
                          .secondLine = QString::number(rows) + u"줄 · 한 줄 "_s + QString::number(cols) +
                                        u"자리 · "_s + QString::number(named) + u'명'};
    QString grid =
        u"<div class=\"seats\" style=\"grid-template-columns:repeat("_s + QString::number(cols) + u",1fr)\">"_s;
    // Example: 5 rows of 6 give indices 0 to 29; index 7 is printed as seat 8, second row, second
    // from the left.
    for (qint64 i = 0; i < rows * cols; ++i) {
        // A blocked seat is printed hatched with neither number nor name, even when the map holds
        // a name for it.
        if (sheet.blocked.contains(i)) {
            grid += u"<div class=\"seat blocked\"></div>"_s;
            continue;
        }
        // A seat missing from the map reads back as an empty string, so it prints as an empty
        // numbered box.
        grid += u"<div class=\"seat\"><span class=\"no\">"_s + QString::number(i + 1) + u"</span>"_s +
                escapeHtml(sheet.seats.value(i)) + u"</div>"_s;
    }
    grid += u"</div>"_s;
    return headerBandHtml(band) + u"<div class=\"board\">칠 판</div>"_s + grid +
           footerHtml(u"위쪽이 칠판입니다. 교실을 위에서 내려다본 그대로예요."_s, classLabel);
}

// Top line of a card: the position badge, the title, and a pill with a head count; titleHtml is
// inserted as given, so callers escape any text first.
QString cardTop(qsizetype position, const QString& titleHtml, qint64 pill) {
    return u"<div class=\"top\"><span class=\"num-badge\">"_s + QString::number(position) +
           u"</span><span class=\"ttl\">"_s + titleHtml + u"</span><span class=\"pill\">"_s + QString::number(pill) +
           u"명</span></div>"_s;
}

// Wraps the cards in a CSS grid whose column count is set inline.
QString cardsGrid(int columns, const QString& cards) {
    return u"<div class=\"cards\" style=\"grid-template-columns:repeat("_s + QString::number(columns) + u",1fr)\">"_s +
           cards + u"</div>"_s;
}

// One grouping section: a card per group, numbered from 1, with the group's members as name
// badges.
QString groupSheetHtml(const QString& classLabel, const GroupSheet& sheet) {
    qsizetype people = 0;
    QString cards;
    for (qsizetype i = 0; i < sheet.groups.size(); ++i) {
        const QStringList& members = sheet.groups.at(i);
        // People is the sum of every group's size and feeds the band's total.
        people += members.size();
        cards += u"<div class=\"card group\">"_s + cardTop(i + 1, QString::number(i + 1) + u"모둠"_s, members.size()) +
                 nameBadgesHtml(members) + u"</div>"_s;
    }
    // With no groups the loop added nothing, so a single wide note card takes the place of the
    // cards.
    if (sheet.groups.isEmpty())
        cards = u"<div class=\"card wide empty-note\">아직 짠 모둠이 없습니다</div>"_s;
    const HeaderBand band{.title = u"모둠"_s,
                          .subLine = classLabel,
                          .dateLine = sheet.label,
                          .secondLine = QString::number(sheet.groups.size()) + u"모둠 · 모두 "_s +
                                        QString::number(people) + u'명'};
    // Without absent students a fixed note is printed; otherwise the whole joined list is escaped
    // as one text.
    const QString note = sheet.absent.isEmpty() ? u"모둠 안에서 서로 돕고 이야기를 나눕니다."_s
                                                : escapeHtml(u"오늘 빠진 사람: "_s + sheet.absent.join(u", "_s));
    // Example: 5 groups print in 3 columns and 4 groups in 2, since only more than
    // kTwoColumnGroups switches.
    return headerBandHtml(band) + cardsGrid(sheet.groups.size() > kTwoColumnGroups ? 3 : 2, cards) +
           footerHtml(note, classLabel);
}

// Builds one section per sheet with the given builder, keeping the sheets' order; no sheets give
// no sections.
template <class Sheet>
QStringList sectionsOf(const QString& classLabel, const QList<Sheet>& sheets,
                       QString (*build)(const QString&, const Sheet&)) {
    QStringList sections;
    for (const Sheet& sheet : sheets)
        sections.append(build(classLabel, sheet));
    return sections;
}

// One sheet is named by its label, several by how many there are.
template <class Sheet> QString severalSheetsTitle(const QString& prefix, const QList<Sheet>& sheets) {
    // Example: one sheet gives the prefix and its label; three sheets give the prefix and "3장"; no
    // sheets give a count of 0.
    if (sheets.size() == 1)
        return prefix + sheets.front().label;
    return prefix + QString::number(sheets.size()) + u'장';
}

} // namespace

// Roster page: students whose line has a name, split into a left and a right half that both read
// downward.
QString rosterPrintHtml(const QString& classLabel, const QString& todayLabel, const QStringList& lines) {
    QStringList named;
    // Lines for which studentName gives nothing are dropped before parsing, so blank lines never
    // become rows.
    for (const QString& line : lines) {
        if (!studentName(line).isEmpty())
            named.append(line);
    }
    const QList<Student> students = parseStudents(named);
    // Rows rounds up; example: 7 students give 4 rows, students 0 to 3 on the left and 4 to 6 on
    // the right, leaving the last right half empty.
    const qsizetype rows = (students.size() + 1) / 2;
    QString table;
    if (students.isEmpty()) {
        table = u"<p class=\"empty-note\">명단이 비어 있습니다</p>"_s;
    } else {
        table = u"<table class=\"roster\"><tbody>"_s;
        for (qsizetype i = 0; i < rows; ++i) {
            // The right half of row i is student i + rows, and null once that index runs past the
            // list.
            const Student* right = i + rows < students.size() ? &students.at(i + rows) : nullptr;
            table += u"<tr>"_s + studentCells(&students.at(i)) + u"<td class=\"gap\"></td>"_s + studentCells(right) +
                     u"</tr>"_s;
        }
        table += u"</tbody></table>"_s;
    }
    const HeaderBand band{.title = u"학급 명단"_s,
                          .subLine = classLabel,
                          .dateLine = todayLabel,
                          .secondLine = u"모두 "_s + QString::number(students.size()) + u'명'};
    const SheetFrame frame{
        .pageTitle = classLabel + u" 명단"_s, .paper = u"A4 portrait"_s, .margins = u"14mm 12mm"_s, .css = kRosterCss};
    return framedPage(frame,
                      {headerBandHtml(band) + u"<div class=\"topic\">무엇을 확인하는 표인지 여기에 적으세요</div>"_s +
                       table + footerHtml(u"이름 뒤 네모에 표시하며 씁니다."_s, classLabel)});
}

// Prints the roster under the file title of the class label followed by the roster word.
Result<QString> printRoster(const QString& classLabel, const QString& todayLabel, const QStringList& lines,
                            const Clock& clock) {
    return printHtml(rosterPrintHtml(classLabel, todayLabel, lines), classLabel + u" 명단"_s, clock);
}

// All seating charts go onto one landscape page, one section per chart.
QString seatSheetsPrintHtml(const QString& classLabel, const QList<SeatSheet>& sheets) {
    const QStringList sections = sectionsOf(classLabel, sheets, seatSheetHtml);
    const SheetFrame frame{
        .pageTitle = classLabel + u" 자리표"_s, .paper = u"A4 landscape"_s, .margins = u"12mm"_s, .css = kSeatCss};
    return framedPage(frame, sections);
}

QString seatSheetsFileTitle(const QString& classLabel, const QList<SeatSheet>& sheets) {
    return severalSheetsTitle(classLabel + u" 자리표 "_s, sheets);
}

// The file title comes from seatSheetsFileTitle, so a single chart is named by its label and
// several by their count.
Result<QString> printSeatSheets(const QString& classLabel, const QList<SeatSheet>& sheets, const Clock& clock) {
    return printHtml(seatSheetsPrintHtml(classLabel, sheets), seatSheetsFileTitle(classLabel, sheets), clock);
}

// Group sheets use the card CSS plus larger titles and badges for the group cards.
QString groupSheetsPrintHtml(const QString& classLabel, const QList<GroupSheet>& sheets) {
    const QStringList sections = sectionsOf(classLabel, sheets, groupSheetHtml);
    const SheetFrame frame{.pageTitle = classLabel + u" 모둠"_s,
                           .paper = u"A4 portrait"_s,
                           .margins = u"15mm 14mm"_s,
                           .css =
                               kCardCss + u".group .ttl{font-size:15pt}.group .badge{min-width:20mm;font-size:13pt}"_s};
    return framedPage(frame, sections);
}

QString groupSheetsFileTitle(const QString& classLabel, const QList<GroupSheet>& sheets) {
    return severalSheetsTitle(classLabel + u" 모둠 "_s, sheets);
}

Result<QString> printGroupSheets(const QString& classLabel, const QList<GroupSheet>& sheets, const Clock& clock) {
    return printHtml(groupSheetsPrintHtml(classLabel, sheets), groupSheetsFileTitle(classLabel, sheets), clock);
}

// Role or club page: a card per assignment with its place count, an optional detail line, and its
// members.
QString rolesPrintHtml(const QString& classLabel, const QString& todayLabel, const QList<Assignment>& assignments,
                       const QString& title) {
    qint64 places = 0;
    QString cards;
    for (qsizetype i = 0; i < assignments.size(); ++i) {
        const Assignment& a = assignments.at(i);
        // Places sums every assignment's count, whether or not it is filled, for the band's total.
        places += a.count;
        // Unfilled places, never below zero; example: count 3 with 1 member gives 2, and count 2
        // with 4 members gives 0. The number is passed on to nameBadgesHtml.
        const qsizetype open = std::max<qsizetype>(0, qsizetype(a.count) - a.members.size());
        cards += u"<div class=\"card role\">"_s + cardTop(i + 1, escapeHtml(a.name), a.count);
        // The detail line is printed only when the assignment has one.
        if (!a.detail.isEmpty())
            cards += u"<div class=\"detail\">"_s + escapeHtml(a.detail) + u"</div>"_s;
        cards += nameBadgesHtml(a.members, open) + u"</div>"_s;
    }
    // No assignments: the one wide note card replaces the cards.
    if (assignments.isEmpty())
        cards = u"<div class=\"card wide empty-note\">넣은 역할이 없습니다</div>"_s;
    const HeaderBand band{.title = title,
                          .subLine = classLabel,
                          .dateLine = todayLabel,
                          .secondLine = QString::number(assignments.size()) + u"가지 · 모두 "_s +
                                        QString::number(places) + u"자리"_s};
    const SheetFrame frame{.pageTitle = classLabel + u' ' + title,
                           .paper = u"A4 portrait"_s,
                           .margins = u"15mm 14mm"_s,
                           .css =
                               kCardCss + u".role .ttl{font-size:14pt}.role .badge{min-width:18mm;font-size:11.5pt}"_s};
    // Role cards always sit in two columns, whatever their number.
    return framedPage(frame, {headerBandHtml(band) + cardsGrid(2, cards) +
                              footerHtml(u"우리 반 모두가 한 가지씩 맡아 교실을 함께 돌봅니다."_s, classLabel)});
}

// The file title is the class label and the given title, joined by a space.
Result<QString> printRoles(const QString& classLabel, const QString& todayLabel, const QList<Assignment>& assignments,
                           const QString& title, const Clock& clock) {
    return printHtml(rolesPrintHtml(classLabel, todayLabel, assignments, title), classLabel + u' ' + title, clock);
}

} // namespace veltro
