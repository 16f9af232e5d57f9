/*
 * Builds the two printable homework sheets as HTML: a landscape grid with students down and
 * homework across, and a portrait check sheet of one homework with its students in blocks. Mark
 * ids are turned into glyphs through one table, which the grid's cells use and the legend text
 * describes. Both sheets are wrapped by framedPage with their own CSS, and the print functions
 * hand the page to printHtml with a file title and the clock.
 */
#include "core/print/homework_sheets.h"

#include "core/print/print_html.h"
#include "core/print/print_page.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Grid styling: fixed table layout so every homework column gets an equal width, homework text cut
// to three lines, and a darker rule under every second student row.
const QString kGridCss =
    u".band{border-bottom-width:2pt}"
    ".band h1{font-size:18pt}"
    ".band .meta{font-size:9.5pt}"
    "table.grid{width:100%;table-layout:fixed;border-collapse:collapse}"
    ".grid th,.grid td{border:0.3pt solid #bbb;font-size:10pt;text-align:center;padding:0.8mm 0.5mm}"
    ".grid th.name{width:20mm;text-align:left;font-weight:normal}"
    ".grid thead th{vertical-align:bottom;font-weight:normal}"
    ".grid .d{font-size:8pt;color:#888}"
    ".grid .t{font-size:8pt;line-height:1.25;max-height:3.75em;overflow:hidden;display:-webkit-box;"
    "-webkit-line-clamp:3;-webkit-box-orient:vertical;word-break:break-all}"
    ".grid th.count{width:14mm;font-size:9pt}"
    ".grid td.none{background:#e6e6e6}"
    ".grid td.missing{font-weight:bold}"
    ".grid td.count{font-size:9pt}"
    ".grid tbody tr:nth-child(2n)>*{border-bottom:0.9pt solid #555}"
    ".foot.legend{border-top:none}"_s;

// Check sheet styling; a block whose class is "care" gets a heavy black border and outlined
// badges.
const QString kCheckCss = u".band h1{font-size:26pt}"
                          ".block{border:0.5pt solid #ccc;border-radius:3mm;padding:3mm 4mm;margin-bottom:4mm;"
                          "break-inside:avoid;page-break-inside:avoid}"
                          ".block.care{border:1.6pt solid #000}"
                          ".block h2{font-size:14pt;margin:0 0 2mm;padding-bottom:2mm;border-bottom:0.5pt dashed #999}"
                          ".block h2 small{font-size:10pt;color:#777;font-weight:normal;margin-left:2mm}"
                          ".block .badge{min-width:19mm;font-size:12pt}"
                          ".block.care .badge{background:#fff;border:0.5pt solid #999}"_s;

// Mark id to grid glyph; the legend text in homeworkGridPrintHtml spells out the same symbols, so
// changing a glyph here means changing that text as well.
constexpr std::array<std::pair<char16_t const*, char16_t const*>, 6> kGlyphs{{
    {u"done", u"○"},
    {u"madeUp", u"△"},
    {u"pass", u"면"},
    {u"absent", u"결"},
    {u"missing", u"✕"},
    {u"waiting", u"·"},
}};

// A cell with no mark is the grey "none" cell for homework that is not the student's.
QString gridCell(const std::optional<QString>& mark) {
    if (!mark)
        return u"<td class=\"none\"></td>"_s;
    // Unknown ids keep their class so the sheet can tell them apart, but only in a harmless form.
    return u"<td class=\""_s + safeCssClass(*mark, u"unknown"_s) + u"\">"_s + homeworkGridGlyph(*mark) + u"</td>"_s;
}

} // namespace

// Linear search over the six entries; an id not in the table gives an empty string, so its cell
// prints blank.
QString homeworkGridGlyph(const QString& markId) {
    for (const auto& [id, glyph] : kGlyphs) {
        if (markId == QStringView(id))
            return QString::fromUtf16(glyph);
    }
    return {};
}

// Grid page: a header row of homework columns, one row per student, and a final column of the
// handed-in count.
QString homeworkGridPrintHtml(const QString& classLabel, const QList<HomeworkGridColumn>& columns,
                              const QString& todayLabel, const QList<HomeworkGridRow>& rows) {
    QString table = u"<table class=\"grid\"><thead><tr><th class=\"name\">이름</th>"_s;
    for (const HomeworkGridColumn& c : columns)
        table += u"<th><div class=\"d\">"_s + escapeHtml(c.dayLabel) + u"</div><div class=\"t\">"_s +
                 escapeHtml(c.text) + u"</div></th>"_s;
    table += u"<th class=\"count\">낸 수</th></tr></thead><tbody>"_s;
    for (const HomeworkGridRow& r : rows) {
        table += u"<tr><th class=\"name\">"_s + escapeHtml(r.name) + u"</th>"_s;
        // Cells follow the columns, not the marks: a row with fewer marks than columns is padded
        // with grey cells, and marks beyond the last column are never printed.
        for (qsizetype i = 0; i < columns.size(); ++i)
            table += gridCell(i < r.marks.size() ? r.marks.at(i) : std::optional<QString>());
        // Count is ready-made text, printed escaped as given; it may be empty.
        table += u"<td class=\"count\">"_s + escapeHtml(r.count) + u"</td></tr>"_s;
    }
    table += u"</tbody></table>"_s;
    // Fixed legend matching the glyph table; it also states that absence and "not yet" are left
    // out of the count.
    const QString legend = u"<footer class=\"foot legend\">○ 냄 · △ 늦게 냄 · 면 면제권 · 결 결석 · ✕ 안 냄 · · 아직 · "
                           "회색 칸은 대상이 아님. 결석과 아직은 낸 수에 세지 않습니다.</footer>"_s;
    const SheetFrame frame{
        .pageTitle = classLabel + u" 숙제 기록표"_s, .paper = u"A4 landscape"_s, .margins = u"10mm"_s, .css = kGridCss};
    const HeaderBand band{.title = u"숙제 기록표"_s, .dateLine = todayLabel, .secondLine = classLabel};
    return framedPage(frame, {headerBandHtml(band) + table + legend});
}

// Prints the grid under the class label followed by the grid's title word.
Result<QString> printHomeworkGrid(const QString& classLabel, const QList<HomeworkGridColumn>& columns,
                                  const QString& todayLabel, const QList<HomeworkGridRow>& rows, const Clock& clock) {
    return printHtml(homeworkGridPrintHtml(classLabel, columns, todayLabel, rows), classLabel + u" 숙제 기록표"_s,
                     clock);
}

// Check sheet of one homework: one block per non-empty group, each headed by its label and head
// count, with the names as badges.
QString homeworkPrintHtml(const QString& classLabel, const QString& todayLabel, const QList<HomeworkPrintGroup>& groups,
                          const QString& subtitle, const QString& title) {
    qsizetype total = 0;
    QString blocks;
    for (const HomeworkPrintGroup& g : groups) {
        // Total counts names before empty groups are skipped; an empty group adds nothing to it
        // anyway.
        total += g.names.size();
        if (g.names.isEmpty())
            continue;
        // The block's class passes through safeCssClass with "plain" as its fallback, and only
        // "care" has its own style.
        blocks += u"<div class=\"block "_s + safeCssClass(g.cssClass, u"plain"_s) + u"\"><h2>"_s + escapeHtml(g.label) +
                  u"<small>"_s + QString::number(g.names.size()) + u"명</small></h2>"_s + nameBadgesHtml(g.names) +
                  u"</div>\n"_s;
    }
    // When every group is empty no block was written, and a single note paragraph is shown in
    // their place.
    if (blocks.isEmpty())
        blocks = u"<p class=\"empty-note\">대상인 아이가 없습니다</p>"_s;
    const SheetFrame frame{
        .pageTitle = classLabel + u' ' + title, .paper = u"A4 portrait"_s, .margins = u"15mm 14mm"_s, .css = kCheckCss};
    const HeaderBand band{.title = title,
                          .subLine = subtitle,
                          .subUnder = true,
                          .dateLine = todayLabel,
                          .secondLine = classLabel + u" · 대상 "_s + QString::number(total) + u'명'};
    return framedPage(frame, {headerBandHtml(band) + blocks +
                              footerHtml(u"학교에 못 온 날은 안 낸 것으로 세지 않습니다."_s, classLabel)});
}

// The file title is the class label and the given title, joined by a space.
Result<QString> printHomework(const QString& classLabel, const QString& todayLabel,
                              const QList<HomeworkPrintGroup>& groups, const QString& subtitle, const QString& title,
                              const Clock& clock) {
    return printHtml(homeworkPrintHtml(classLabel, todayLabel, groups, subtitle, title), classLabel + u' ' + title,
                     clock);
}

} // namespace veltro
