/*
 * Builds the HTML text that each printed sheet is made of. A sheet builds its body from the
 * fragment builders (headerBandHtml, footerHtml, nameBadgesHtml). framedPage then wraps each body
 * in a section.sheet element inside a full document whose style block holds the @page rule, the
 * shared kFrameCss and the sheet's own css. escapeHtml is applied to every raw text these builders
 * take, except the footer note, which arrives as HTML. safeCssClass keeps a class name taken from
 * data from breaking out of its attribute.
 */
#include "core/print/print_page.h"

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Shared by the seven framed sheets: the type, the band at the top, the footer and the screen view.
// Colours must survive printing (grey cells, badges, hatching), hence print-color-adjust.
const QString kFrameCss = u"*{box-sizing:border-box}"
                          "html,body{margin:0}"
                          "body{font-family:\"Malgun Gothic\",\"맑은 고딕\",sans-serif;color:#1a1a1a;"
                          "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
                          "@media screen{body{padding:24px;background:#fff}"
                          ".sheet+.sheet{border-top:1px dashed #999;margin-top:24px;padding-top:24px}}"
                          ".sheet{break-after:page;page-break-after:always}"
                          ".sheet:last-child{break-after:auto;page-break-after:auto}"
                          ".band{display:flex;align-items:flex-end;gap:4mm;border-bottom:2.5pt solid #000;"
                          "padding-bottom:2mm;margin-bottom:4mm}"
                          ".band h1{margin:0;line-height:1.1}"
                          ".band .sub{font-weight:bold}"
                          ".band .lead.under{display:flex;flex-direction:column}"
                          ".band .lead.under .sub{font-weight:normal;color:#666;font-size:12pt;margin-top:1mm}"
                          ".band .meta{margin-left:auto;text-align:right;font-size:10pt;color:#666;line-height:1.4}"
                          ".foot{display:flex;border-top:0.5pt solid #aaa;margin-top:5mm;padding-top:1.5mm;"
                          "font-size:9pt;color:#666}"
                          ".foot .sign{margin-left:auto}"
                          ".badges{display:flex;flex-wrap:wrap;gap:1.5mm}"
                          ".badge{display:inline-block;max-width:100%;background:#eee;border-radius:1.5mm;"
                          "padding:1mm 2mm;text-align:center;overflow-wrap:anywhere}"
                          ".badge.blank{background:none;border-bottom:0.5pt solid #555;border-radius:0}"
                          ".empty-note{color:#888;padding:4mm 0}"
                          ".num-badge{display:inline-flex;align-items:center;justify-content:center;width:7mm;"
                          "height:7mm;border-radius:50%;background:#000;color:#fff;font-weight:bold;flex:none}"
                          ".pill{margin-left:auto;background:#e6e6e6;border-radius:3mm;padding:0.5mm 2.5mm;"
                          "font-size:9pt;color:#444;white-space:nowrap}"_s;

// Only plain ASCII letters count, since QChar::isLetter would also let Hangul and other scripts
// into a CSS class name.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QString escapeHtml(const QString& text) {
    QString out;
    // Reserves an eighth more for entities: a 40-character name gets room for 45. More escapes
    // than that only make the string grow.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // Every other character passes unchanged, including Hangul and line breaks. For example,
        // the text Kim & "Lee" becomes Kim &amp; &quot;Lee&quot;.
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case u'\'':
            out += u"&#39;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString safeCssClass(const QString& name, const QString& fallback) {
    // The first character must be a letter: "2col" gives the fallback even though digits are
    // allowed later, and an empty name gives it too.
    if (name.isEmpty() || !isAsciiLetter(name.front()))
        return fallback;
    for (const QChar c : name) {
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_')
            return fallback;
    }
    return name;
}

QString framedPage(const SheetFrame& frame, const QStringList& sections) {
    QString body;
    for (const QString& section : sections)
        body += u"<section class=\"sheet\">"_s + section + u"</section>"_s;
    // The sheet's own css comes after kFrameCss, so at equal specificity its rules (a sheet's
    // .band h1 size, for one) override the shared ones. The onload call opens the print dialog
    // once the page has loaded.
    return u"<!doctype html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>"_s +
           escapeHtml(frame.pageTitle) + u"</title>\n<style>\n@page{size:"_s + frame.paper + u";margin:"_s +
           frame.margins + u"}\n"_s + kFrameCss + u'\n' + frame.css + u"\n</style>\n</head>\n"_s +
           u"<body onload=\"window.print()\">\n"_s + body + u"\n</body>\n</html>\n"_s;
}

QString headerBandHtml(const HeaderBand& band) {
    QString lead = u"<h1>"_s + escapeHtml(band.title) + u"</h1>"_s;
    if (!band.subLine.isEmpty())
        lead += u"<div class=\"sub\">"_s + escapeHtml(band.subLine) + u"</div>"_s;
    // With subUnder, the title and sub line are wrapped in a "lead under" div, which kFrameCss
    // turns into a column with a grey 12pt sub line. Without it, both sit side by side as flex
    // children of the band.
    const QString leadClass = band.subUnder ? u"lead under"_s : u"lead"_s;
    const QString leadHtml = band.subUnder ? u"<div class=\""_s + leadClass + u"\">"_s + lead + u"</div>"_s : lead;
    // Both right-hand lines are always written with a <br> between them, even when one is empty.
    // The meta block's margin-left:auto pushes it to the right edge.
    return u"<header class=\"band\">"_s + leadHtml + u"<div class=\"meta\">"_s + escapeHtml(band.dateLine) + u"<br>"_s +
           escapeHtml(band.secondLine) + u"</div></header>"_s;
}

QString footerHtml(const QString& noteHtml, const QString& classLabel) {
    // noteHtml goes in unescaped, so any teacher's text in it must already be escaped by the
    // caller; only classLabel is escaped here.
    return u"<footer class=\"foot\"><span class=\"note\">"_s + noteHtml + u"</span><span class=\"sign\">"_s +
           escapeHtml(classLabel) + u"</span></footer>"_s;
}

QString nameBadgesHtml(const QStringList& names, qsizetype blanks) {
    QString out = u"<div class=\"badges\">"_s;
    for (const QString& name : names)
        out += u"<span class=\"badge\">"_s + escapeHtml(name) + u"</span>"_s;
    // A blanks of zero or less draws no blank badges.
    for (qsizetype i = 0; i < blanks; ++i)
        out += u"<span class=\"badge blank\">&nbsp;</span>"_s;
    return out + u"</div>"_s;
}

} // namespace veltro
