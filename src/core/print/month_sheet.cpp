/*
 * Builds a standalone monthly attendance page in HTML: a Sunday-first calendar with each day's
 * marks, a legend, a per-student totals table and a list of every entry in the month. Unlike the
 * other sheets it writes its own document head and CSS instead of going through framedPage, and it
 * ends with a script that opens the print dialog on load. The month text is checked first, and
 * printMonth turns a bad month into a failed Result before handing the page to printHtml.
 */
#include "core/print/month_sheet.h"

#include "core/logic/homework/attendance.h"
#include "core/print/print_html.h"
#include "core/print/print_page.h"

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Cells per calendar row; the rows start on Sunday, matching the header.
constexpr qsizetype kWeekLength = 7;

// Plainer than the framed sheets: no band and no footer, and the paper is left to the printer.
const QString kMonthCss =
    u"@page{margin:12mm}"
    "*{box-sizing:border-box}"
    "html,body{margin:0}"
    "body{font-family:\"Malgun Gothic\",\"맑은 고딕\",sans-serif;color:#222;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "@media screen{body{padding:24px;background:#fff}}"
    "h1{font-size:16pt;margin:0 0 1mm}"
    "h2{font-size:12pt;margin:5mm 0 2mm}"
    ".who{font-size:10pt;color:#666;margin-bottom:3mm}"
    "table{width:100%;border-collapse:collapse}"
    "th,td{border:0.3mm solid #999}"
    ".cal{table-layout:fixed}"
    ".cal th{font-size:9pt;background:#eee;padding:1mm}"
    ".cal td{width:14.2857%;height:22mm;vertical-align:top;font-size:8pt;padding:1mm}"
    ".cal td.empty{border:none}"
    ".cal .day{font-size:8pt;color:#888}"
    ".cal .sun .day{color:#d64545}"
    ".mark{display:inline-block;max-width:100%;border:0.2mm solid #999;border-radius:1mm;padding:0 0.8mm;"
    "margin:0.5mm 0.5mm 0 0;overflow-wrap:anywhere}"
    ".legend{font-size:9pt;color:#666;margin-top:2mm}"
    ".sum th,.sum td,.detail th,.detail td{font-size:9pt;padding:1mm;text-align:center}"
    ".sum .left,.detail .left{text-align:left}"_s;

// Accepts exactly six digits whose last two lie between 01 and 12; example: "202403" passes,
// "202413" and "2024-3" both throw FormatError.
void requireMonth(const QString& month) {
    bool digits = month.size() == 6;
    for (const QChar c : month)
        digits = digits && c >= u'0' && c <= u'9';
    // The month number is read only when all six characters are digits; otherwise it stays 0,
    // which fails the range check.
    const int number = digits ? month.mid(4, 2).toInt() : 0;
    if (number < 1 || number > 12)
        throw FormatError(u"month text is not a month: "_s + month);
}

// Calendar table: the day cells from monthDays, broken into rows of seven, where an empty cell
// text means a blank padding cell.
QString calendarHtml(const QList<AttendanceEntry>& entries, const QString& month) {
    QString out = u"<table class=\"cal\"><thead><tr>"_s;
    for (const QString& day : {u"일"_s, u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s, u"토"_s})
        out += u"<th>"_s + day + u"</th>"_s;
    out += u"</tr></thead><tbody>"_s;
    const QStringList cells = monthDays(month);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // A new row opens at every seventh cell; the previous one is closed first, except before
        // the very first row.
        if (i % kWeekLength == 0)
            out += (i > 0 ? u"</tr><tr>"_s : u"<tr>"_s);
        const QString& ymd = cells.at(i);
        if (ymd.isEmpty()) {
            out += u"<td class=\"empty\"></td>"_s;
            continue;
        }
        // The first cell of each row is Sunday and takes the "sun" class, which colours its day
        // number.
        out += (i % kWeekLength == 0 ? u"<td class=\"sun\">"_s : u"<td>"_s);
        // Characters 6 and 7 of the cell text are the day; toInt drops the leading zero, so "05"
        // prints as 5.
        out += u"<div class=\"day\">"_s + QString::number(ymd.mid(6, 2).toInt()) + u"</div>"_s;
        // Each entry of that day prints as a small box with the student and the entry's short
        // mark.
        for (const AttendanceEntry& e : entriesOn(entries, ymd))
            out += u"<span class=\"mark\">"_s + escapeHtml(e.student + u' ' + shortMark(e)) + u"</span>"_s;
        out += u"</td>"_s;
    }
    // The last row is closed only when some row was opened.
    if (!cells.isEmpty())
        out += u"</tr>"_s;
    return out + u"</tbody></table>"_s;
}

// Legend built from the kind and reason tables as short mark = label, plus two fixed examples of
// marks that carry a period.
QString legendHtml() {
    QStringList kinds;
    for (const AttendanceKindInfo& k : attendanceKinds())
        kinds.append(k.shortMark + u'=' + k.label);
    QStringList reasons;
    for (const AttendanceReasonInfo& r : attendanceReasons())
        reasons.append(r.shortMark + u'=' + r.label);
    const QString bar = u"&nbsp;|&nbsp;"_s;
    return u"<div class=\"legend\">"_s + escapeHtml(kinds.join(u" · "_s)) + bar + escapeHtml(reasons.join(u" · "_s)) +
           bar + u"지3=3교시 지각 · 조5=5교시 조퇴</div>"_s;
}

// Zero prints as an empty cell, so the totals show only the counts that occur.
QString countCell(qint64 n) {
    return n == 0 ? u"<td></td>"_s : u"<td>"_s + QString::number(n) + u"</td>"_s;
}

// Totals table with a row per student who has any away day or any non-zero kind count in the
// month; columns follow attendanceKinds order, with the away days last.
QString totalsHtml(const QList<AttendanceEntry>& entries, const QString& month, const QStringList& names) {
    QString rows;
    for (const AttendanceCount& c : monthCounts(entries, month, names)) {
        bool any = c.awayDays > 0;
        for (const auto& kind : c.byKind)
            any = any || kind.second > 0;
        if (!any)
            continue;
        rows += u"<tr><td class=\"left\">"_s + escapeHtml(c.student) + u"</td>"_s;
        for (const AttendanceKindInfo& k : attendanceKinds())
            rows += countCell(c.byKind.value(k.id));
        rows += countCell(c.awayDays) + u"</tr>"_s;
    }
    QString out = u"<h2>이 달 합계</h2>"_s;
    // When no student passes the filter, only the heading and a sentence saying nothing was
    // written for the month are returned.
    if (rows.isEmpty())
        return out + u"<p>이 달에는 적어 둔 출결이 없습니다.</p>"_s;
    out += u"<table class=\"sum\"><thead><tr><th class=\"left\">이름</th>"_s;
    for (const AttendanceKindInfo& k : attendanceKinds())
        out += u"<th>"_s + k.label + u"</th>"_s;
    return out + u"<th>못 나온 날</th></tr></thead><tbody>"_s + rows + u"</tbody></table>"_s;
}

// Lists every entry of the month with its span, student, kind, period and note; a month without
// entries gives an empty string, so not even the heading appears.
QString detailHtml(const QList<AttendanceEntry>& entries, const QString& month) {
    const QList<AttendanceEntry> inMonth = monthEntries(entries, month);
    if (inMonth.isEmpty())
        return {};
    QString out = u"<h2>적어 둔 것</h2><table class=\"detail\"><thead><tr><th>날짜</th><th>이름</th>"
                  "<th>종류</th><th>교시</th><th class=\"left\">까닭</th></tr></thead><tbody>"_s;
    for (const AttendanceEntry& e : inMonth) {
        out += u"<tr><td>"_s + escapeHtml(spanLabel(e)) + u"</td><td>"_s + escapeHtml(e.student) + u"</td><td>"_s +
               escapeHtml(fullLabel(e)) + u"</td><td>"_s + escapeHtml(periodLabel(e)) + u"</td><td class=\"left\">"_s +
               escapeHtml(e.note) + u"</td></tr>"_s;
    }
    return out + u"</tbody></table>"_s;
}

} // namespace

// Throws FormatError for a bad month before anything else, so the title's month.mid(4, 2) below
// always reads two digits.
QString monthPrintHtml(const QList<AttendanceEntry>& entries, const QString& month, const QStringList& names,
                       const QString& classLabel, const QDate& printedOn) {
    requireMonth(month);
    // Example: "202403" becomes the year 2024 with month 3, without the leading zero.
    const QString title = month.first(4) + u"년 "_s + QString::number(month.mid(4, 2).toInt()) + u"월 출결"_s;
    // The printed-on date is year, month and day joined by ". ", each without leading zeros.
    const QString printed = QString::number(printedOn.year()) + u". "_s + QString::number(printedOn.month()) + u". "_s +
                            QString::number(printedOn.day()) + u'.';
    return u"<!doctype html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>"_s + escapeHtml(title) +
           u"</title>\n<style>\n"_s + kMonthCss + u"\n</style>\n</head>\n<body>\n<h1>"_s + escapeHtml(title) +
           u"</h1>\n<div class=\"who\">"_s + escapeHtml(classLabel + u" · 출력일 "_s + printed) + u"</div>\n"_s +
           calendarHtml(entries, month) + u'\n' + legendHtml() + u'\n' + totalsHtml(entries, month, names) + u'\n' +
           detailHtml(entries, month) + u"\n<script>window.onload=function(){window.print();};</script>\n"_s +
           u"</body>\n</html>\n"_s;
}

// Only FormatError from a bad month becomes a failed Result; any other exception passes on to the
// caller. The page is dated from the clock's current date.
Result<QString> printMonth(const QList<AttendanceEntry>& entries, const QString& month, const QStringList& names,
                           const QString& classLabel, const Clock& clock) {
    QString html;
    try {
        html = monthPrintHtml(entries, month, names, classLabel, clock.now().date());
    } catch (const FormatError&) {
        return Result<QString>::failure(u"출결표를 만들 달을 알 수 없어 인쇄하지 못했습니다."_s);
    }
    return printHtml(html, month + u" 출결"_s, clock);
}

} // namespace veltro
