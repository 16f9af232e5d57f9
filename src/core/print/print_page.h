#pragma once

#include <QString>
#include <QStringList>

// The common ground of every printed sheet: escaping of the teacher's texts, the document around a
// sheet (paper, type, header band, footer, printing on load) and the few pieces several sheets share.
// All of it is pure text building, so the sheets can be checked without a browser.

namespace veltro {

// "&", "<", ">", the double quote and the apostrophe as entities, so a name can never become markup
// or leave an attribute, whichever quotes the attribute uses.
[[nodiscard]] QString escapeHtml(const QString& text);

// A class name that comes from data, kept only when it holds nothing but ASCII letters, digits, "-"
// and "_" (and starts with a letter); anything else gives the fallback.
[[nodiscard]] QString safeCssClass(const QString& name, const QString& fallback);

// How one framed sheet looks: its paper and margins, the texts of its header band and footer.
// Every text here is raw; the frame escapes it.
struct SheetFrame {
    QString pageTitle{};
    QString paper{};   // "A4 portrait", "A4 landscape"
    QString margins{}; // the CSS margin of the page rule, e.g. "15mm 14mm"
    QString css{};     // the sheet's own rules, after the shared ones
};

struct HeaderBand {
    QString title{};   // the big h1
    QString subLine{}; // beside the title (the class label) or under it; empty for none
    bool subUnder = false;
    QString dateLine{}; // the two right-hand lines
    QString secondLine{};
};

// The framed document around the given sections' bodies. Several sections make one page each.
[[nodiscard]] QString framedPage(const SheetFrame& frame, const QStringList& sections);
[[nodiscard]] QString headerBandHtml(const HeaderBand& band);
// The footer: a note at the left (already HTML) and the class label signed at the right.
[[nodiscard]] QString footerHtml(const QString& noteHtml, const QString& classLabel);

// Name badges in a wrapping row; `blanks` more badges drawn as lines to write a name on.
[[nodiscard]] QString nameBadgesHtml(const QStringList& names, qsizetype blanks = 0);

} // namespace veltro
