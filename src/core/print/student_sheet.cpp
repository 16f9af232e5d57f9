/*
 * Builds one student's single-page meeting sheet as HTML and hands it to printHtml.
 * studentPrintHtml stacks a header band, a grid of figures, four headed lists, a memo box and a
 * footer, then framedPage wraps them as one A4 portrait section. Each list is first turned from
 * the StudentReport into ListRow triples of when, kind and what, and listHtml renders them all the
 * same way. includeBad decides three things together: the "살펴볼 일" figure, the filtering of notes
 * whose kind has the bad tone, and the footer's wording.
 */
#include "core/print/student_sheet.h"

#include "core/logic/homework/attendance.h"
#include "core/print/print_html.h"
#include "core/print/print_page.h"

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// A list longer than this would push the handwriting box off the single page.
constexpr qsizetype kMaxListRows = 12;

// Five grid columns: with includeBad there are eight figures, which wrap as 5 then 3; without it,
// seven figures wrap as 5 then 2.
const QString kStudentCss =
    u".band h1{font-size:30pt}"
    ".band .sub{font-size:14pt}"
    ".figures{display:grid;grid-template-columns:repeat(5,1fr);gap:2mm;margin-bottom:3mm}"
    ".fig{border:0.5pt solid #ccc;border-radius:2mm;padding:1.5mm 2mm}"
    ".fig .k{font-size:8.5pt;color:#777}"
    ".fig .v{font-size:14pt;font-weight:bold}"
    "h2{font-size:11.5pt;margin:4mm 0 1mm;padding-bottom:0.8mm;border-bottom:0.8pt solid #000}"
    ".row{display:flex;font-size:10pt;border-bottom:0.3pt solid #e2e2e2;padding:0.7mm 0}"
    ".row .when{width:26mm;flex:none;color:#777}"
    ".row .kind{width:18mm;flex:none;font-size:9pt;color:#777}"
    ".row .what{flex:1}"
    ".row.more{justify-content:center;color:#888}"
    ".none{font-size:10pt;color:#888;padding:0.7mm 0}"
    ".memo{border:0.5pt solid #999;border-radius:2mm;min-height:32mm;margin-top:4mm;padding:1.5mm 2mm;"
    "font-size:8.5pt;color:#888}"_s;

// Separator placed between the parts of a row's "what" column by joinedNonEmpty.
const QString kJoin = u"  ·  "_s;

struct ListRow {
    QString when;
    QString kind;
    QString what;
};

QString listHtml(const QList<ListRow>& rows) {
    if (rows.isEmpty())
        return u"<div class=\"none\">없음</div>"_s;
    QString out;
    // At most kMaxListRows rows are printed. For example, 15 rows print the first 12 followed by a
    // "그 밖 3건" row.
    for (qsizetype i = 0; i < rows.size() && i < kMaxListRows; ++i) {
        const ListRow& r = rows.at(i);
        out += u"<div class=\"row\"><span class=\"when\">"_s + escapeHtml(r.when) + u"</span><span class=\"kind\">"_s +
               escapeHtml(r.kind) + u"</span><span class=\"what\">"_s + escapeHtml(r.what) + u"</span></div>"_s;
    }
    if (rows.size() > kMaxListRows)
        out += u"<div class=\"row more\">그 밖 "_s + QString::number(rows.size() - kMaxListRows) + u"건</div>"_s;
    return out;
}

// Empty parts are skipped, so no separator dangles: {"책 읽기", ""} gives just "책 읽기".
QString joinedNonEmpty(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.isEmpty())
            kept.append(p);
    }
    return kept.join(kJoin);
}

QString figureHtml(const QString& label, const QString& value) {
    return u"<div class=\"fig\"><div class=\"k\">"_s + escapeHtml(label) + u"</div><div class=\"v\">"_s +
           escapeHtml(value) + u"</div></div>"_s;
}

QString figuresHtml(bool includeBad, const QString& passTerm, const StudentReport& report) {
    const auto n = [](qint64 v) { return QString::number(v); };
    QString out = u"<div class=\"figures\">"_s;
    out += figureHtml(u"좋은 일"_s, n(report.goodCount) + u'건');
    if (includeBad)
        out += figureHtml(u"살펴볼 일"_s, n(report.badCount) + u'건');
    // A student with no counted homework shows a dash rather than "0/0".
    out += figureHtml(u"숙제"_s, report.submitted.counted == 0
                                     ? u"—"_s
                                     : n(report.submitted.handedIn) + u'/' + n(report.submitted.counted));
    out += figureHtml(u"안 낸 숙제"_s, n(report.markTally.value(HomeworkMark::missing)) + u'건');
    out += figureHtml(u"결석"_s, n(report.attendance.awayDays()) + u'일');
    out += figureHtml(u"지각·조퇴"_s, n(lateOrEarlyDays(report.attendance)) + u'일');
    out += figureHtml(u"남은 "_s + passTerm, n(report.passBalance) + u'장');
    out += figureHtml(u"곁에 있던 친구"_s, n(report.partnersMet) + u'명');
    return out + u"</div>"_s;
}

QList<ListRow> noteRows(bool includeBad, const StudentReport& report) {
    QList<ListRow> rows;
    for (const StudentNote& note : report.notes) {
        const NoteKindInfo& kind = noteKind(note.kind);
        // Notes are filtered by their kind's tone text "bad", matching the figure left out in
        // figuresHtml, so the good-only sheet shows no such note anywhere.
        if (!includeBad && kind.tone == u"bad"_s)
            continue;
        // Classmates join the text as one part, e.g. the text "도움" with two students becomes "도움
        // ·  함께: 가, 나".
        const QString with = note.withStudents.isEmpty() ? QString() : u"함께: "_s + note.withStudents.join(u", "_s);
        rows.append({shortDate(note.ymd), kind.label, joinedNonEmpty({note.text, with})});
    }
    return rows;
}

QList<ListRow> homeworkRows(const StudentReport& report) {
    QList<ListRow> rows;
    for (const HomeworkLog& log : report.homeworkLog) {
        // An entry without a date shows "날짜 없음" instead of passing an empty text to shortDate.
        const QString ymd = log.ymd();
        rows.append(
            {ymd.isEmpty() ? u"날짜 없음"_s : shortDate(ymd), homeworkMarkLabel(log.mark),
             joinedNonEmpty({homeworkKindLabel(log.homework.kind) + u' ' + log.homework.text, log.absenceLabel})});
    }
    return rows;
}

QList<ListRow> attendanceRows(const StudentReport& report) {
    QList<ListRow> rows;
    for (const AttendanceEntry& e : report.attendance.entries)
        rows.append(
            {spanLabel(e), attendanceKind(e.kind).label, joinedNonEmpty({fullLabel(e), periodLabel(e), e.note})});
    return rows;
}

QList<ListRow> roleRows(const StudentReport& report) {
    QList<ListRow> rows;
    // Current roles come first as a single row marked "지금", joined by " · "; each past role
    // follows with its own date.
    if (!report.roles.isEmpty())
        rows.append({u"지금"_s, u"1인 1역"_s, report.roles.join(u" · "_s)});
    for (const PastRole& role : report.pastRoles)
        rows.append({shortDate(role.ymd), u"맡았던 역할"_s, role.role});
    return rows;
}

} // namespace

qint64 lateOrEarlyDays(const AttendanceTally& tally) {
    // Adds the two kind tallies: 2 late days and 1 early day print as 3일.
    return tally.byKind.value(u"late"_s) + tally.byKind.value(u"early"_s);
}

QString studentPrintHtml(const QString& classLabel, const QString& todayLabel, bool includeBad, const QString& passTerm,
                         const StudentReport& report) {
    // The class label sits beside the name because subUnder stays false. The second meta line
    // shows the span label followed by the range's from and to in brackets.
    const HeaderBand band{.title = report.student,
                          .subLine = classLabel,
                          .dateLine = todayLabel,
                          .secondLine = recordSpanLabel(report.span) + u" ("_s + report.range.from + u" ~ "_s +
                                        report.range.to + u')'};
    // The heading names the good-only content so a reader knows other notes were left out.
    const QString notesHeading = includeBad ? u"생활 기록"_s : u"생활 기록 (칭찬·도움)"_s;
    const QString body =
        headerBandHtml(band) + figuresHtml(includeBad, passTerm, report) + u"<h2>"_s + notesHeading + u"</h2>"_s +
        listHtml(noteRows(includeBad, report)) + u"<h2>숙제</h2>"_s + listHtml(homeworkRows(report)) +
        u"<h2>출결</h2>"_s + listHtml(attendanceRows(report)) + u"<h2>1인 1역</h2>"_s + listHtml(roleRows(report)) +
        u"<div class=\"memo\">상담하며 적기</div>"_s +
        footerHtml(includeBad ? u"다툼·훈계가 함께 적힌 종이입니다. 교실 밖으로 나가지 않게 해 주세요."_s
                              : u"칭찬·도움만 담았습니다."_s,
                   classLabel);
    // The page title carries the student's name and shows in the browser tab, while the file name
    // does not.
    const SheetFrame frame{.pageTitle = report.student + u" 기록"_s,
                           .paper = u"A4 portrait"_s,
                           .margins = u"13mm 12mm"_s,
                           .css = kStudentCss};
    return framedPage(frame, {body});
}

Result<QString> printStudentSheet(const QString& classLabel, const QString& todayLabel, bool includeBad,
                                  const QString& passTerm, const StudentReport& report, const Clock& clock) {
    // The file title holds the time to the second; a second print in the same second gets "-2"
    // from printHtml rather than overwriting the first.
    return printHtml(studentPrintHtml(classLabel, todayLabel, includeBad, passTerm, report),
                     u"기록-"_s + clock.now().toString(u"yyyyMMdd-HHmmss"_s), clock);
}

} // namespace veltro
