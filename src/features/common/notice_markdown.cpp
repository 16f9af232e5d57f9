/*
 * Reads a small Markdown subset into blocks (rules, headings, lists with check boxes, paragraphs)
 * and inline runs (bold, italic, strike, code), lays them out at a width and font size, and paints
 * them. noticeBlocks groups the lines into blocks, and noticeRuns splits each text into styled
 * runs. NoticeLayout places every piece in its constructor, and draw only paints the stored
 * pieces. NoticeMarkdown caches one layout for its current width and drops it when the text, the
 * font size or the theme changes. measureFit builds a throwaway layout so the fitting code can try
 * sizes without touching that cache.
 */
#include "features/common/notice_markdown.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Sizes relative to the body size, and the fixed spacing in logical pixels.
constexpr qreal lineHeightFactor = 1.4;
// Size of the placeholder shown when there is nothing to show.
constexpr qreal emptyFactor = 0.55;
// Indexed by heading level 1 to 3.
constexpr qreal headingFactors[] = {1.35, 1.18, 1.08};
constexpr qreal boxFactor = 0.8;
constexpr qreal boxRadiusFactor = 0.2;
constexpr qreal tickFactor = 0.48;
constexpr qreal markerGapFactor = 0.3;
constexpr qreal blockGap = 16;
constexpr qreal rowGap = 8;
constexpr qreal ruleHeight = 3;
constexpr qreal boxTop = 4;
constexpr int headingWeight = 600;
constexpr int strikeAlpha = 153;  // 60 %
constexpr int checkedAlpha = 128; // 50 %
constexpr int codeAlpha = 38;     // 15 %

const QString emptyText = u"아직 적은 내용이 없어요."_s;

QRegularExpression pattern(const QString& source) {
    return QRegularExpression(source, QRegularExpression::UseUnicodePropertiesOption);
}

// Only the end is trimmed, so leading indentation still reaches the list patterns, which allow it.
// A heading, by contrast, must start at column 0: "  # x" is read as a paragraph.
QString withoutTrailingSpace(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) {
        --end;
    }
    return line.left(end);
}

// Appends to the last block when it is of the same kind, so bullets and check items share one
// bulletList. A numbered item after bullets starts a new block.
void addItem(QList<NoticeBlock>& blocks, NoticeBlock::Kind kind, NoticeListItem item) {
    if (blocks.isEmpty() || blocks.last().kind != kind) {
        blocks.append(NoticeBlock{.kind = kind});
    }
    blocks.last().items.append(std::move(item));
}

} // namespace

// The order of the tests matters: a check item also matches bulletItem, so it is tried first.
// "#### x" fits no heading and falls through to a paragraph.
QList<NoticeBlock> noticeBlocks(const QString& text) {
    static const QRegularExpression rule = pattern(u"^-{3,}$"_s);
    static const QRegularExpression heading = pattern(u"^(#{1,3})\\s+(.*)$"_s);
    static const QRegularExpression checkItem = pattern(u"^\\s*[-*]\\s+\\[([ xX])\\]\\s+(.*)$"_s);
    static const QRegularExpression bulletItem = pattern(u"^\\s*[-*]\\s+(.*)$"_s);
    static const QRegularExpression numberItem = pattern(u"^\\s*\\d+[.)]\\s+(.*)$"_s);

    QList<NoticeBlock> blocks;
    const auto lastIs = [&blocks](NoticeBlock::Kind kind) { return !blocks.isEmpty() && blocks.last().kind == kind; };
    for (const QString& source : text.split(u'\n')) {
        const QString line = withoutTrailingSpace(source);
        const QString trimmed = line.trimmed();
        QRegularExpressionMatch match;
        if (trimmed.isEmpty()) {
            // A blank line closes a paragraph but lets a list go on.
            if (lastIs(NoticeBlock::Kind::paragraph)) {
                // The empty paragraph acts as a closer: the next text line is appended to it,
                // which starts a fresh paragraph. Repeated blank lines pile up empty paragraphs,
                // which the removeIf below drops.
                blocks.append(NoticeBlock{.kind = NoticeBlock::Kind::paragraph});
            }
        } else if (rule.match(trimmed).hasMatch()) {
            blocks.append(NoticeBlock{.kind = NoticeBlock::Kind::rule});
        } else if ((match = heading.match(line)).hasMatch()) {
            blocks.append(NoticeBlock{.kind = NoticeBlock::Kind::heading,
                                      .level = static_cast<int>(match.capturedLength(1)),
                                      .lines = {match.captured(2)}});
        } else if ((match = checkItem.match(line)).hasMatch()) {
            // Both x and X count as checked.
            addItem(blocks, NoticeBlock::Kind::bulletList, {match.captured(2), match.captured(1) != u" "_s});
        } else if ((match = bulletItem.match(line)).hasMatch()) {
            addItem(blocks, NoticeBlock::Kind::bulletList, {match.captured(1), std::nullopt});
        } else if ((match = numberItem.match(line)).hasMatch()) {
            addItem(blocks, NoticeBlock::Kind::numberedList, {match.captured(1), std::nullopt});
        } else if (lastIs(NoticeBlock::Kind::paragraph)) {
            blocks.last().lines.append(line);
        } else {
            blocks.append(NoticeBlock{.kind = NoticeBlock::Kind::paragraph, .lines = {line}});
        }
    }
    blocks.removeIf(
        [](const NoticeBlock& block) { return block.kind == NoticeBlock::Kind::paragraph && block.lines.isEmpty(); });
    return blocks;
}

// Markers cannot nest or contain their own character, and an unmatched marker stays as plain text.
// Example: "a **b** c" gives plain "a ", bold "b" and plain " c".
QList<NoticeRun> noticeRuns(const QString& text) {
    // Alternatives in this order, so "**" is read as bold before a single "*" as italic.
    static const QRegularExpression marks = pattern(u"\\*\\*[^*]+\\*\\*|\\*[^*]+\\*|~~[^~]+~~|`[^`]+`"_s);
    QList<NoticeRun> runs;
    qsizetype at = 0;
    for (auto it = marks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > at) {
            runs.append({text.mid(at, match.capturedStart() - at), NoticeRun::Style::plain});
        }
        const QString found = match.captured();
        // Two marker characters come off each end for ** and ~~, one for * and `.
        if (found.startsWith(u"**"_s)) {
            runs.append({found.mid(2, found.size() - 4), NoticeRun::Style::bold});
        } else if (found.startsWith(u"~~"_s)) {
            runs.append({found.mid(2, found.size() - 4), NoticeRun::Style::strike});
        } else if (found.startsWith(u'`')) {
            runs.append({found.mid(1, found.size() - 2), NoticeRun::Style::code});
        } else {
            runs.append({found.mid(1, found.size() - 2), NoticeRun::Style::italic});
        }
        at = match.capturedEnd();
    }
    if (at < text.size()) {
        runs.append({text.mid(at), NoticeRun::Style::plain});
    }
    return runs;
}

// One painted element of a laid-out notice, at its place relative to the notice's top left corner.
struct NoticeLayout::Piece {
    // text holds a QTextLayout; rule and box are painted from rect alone, and a box uses checked.
    enum class Kind { text, rule, box };

    Kind kind = Kind::text;
    QRectF rect;
    std::unique_ptr<QTextLayout> text;
    bool checked = false;
};

namespace {

struct TextStyle {
    QFont font;
    QColor color;
    bool struck = false;
};

// Lays out rich text at `width`, one line per source line unless a line has to wrap. Lines are
// `lineHeightFactor` times the text size apart, with the extra space split above and below.
std::unique_ptr<QTextLayout> layOutText(const QString& source, const TextStyle& style, const QColor& accent,
                                        qreal width, qreal& height, qreal& natural) {
    // Builds the shown text without markers and records each run's format range by its offset in
    // that text.
    QString shown;
    QList<QTextLayout::FormatRange> formats;
    for (const NoticeRun& run : noticeRuns(source)) {
        QTextCharFormat format;
        format.setForeground(style.color);
        format.setFontStrikeOut(style.struck);
        switch (run.style) {
        case NoticeRun::Style::plain:
            break;
        case NoticeRun::Style::bold:
            format.setFontWeight(headingWeight);
            format.setForeground(accent);
            break;
        case NoticeRun::Style::italic:
            format.setFontItalic(true);
            break;
        case NoticeRun::Style::strike: {
            QColor faded = style.color;
            // The strike colour keeps 60 % of the style's alpha, e.g. 255 → 153.
            faded.setAlpha(faded.alpha() * strikeAlpha / 255);
            format.setFontStrikeOut(true);
            format.setForeground(faded);
            break;
        }
        case NoticeRun::Style::code: {
            QColor shade = accent;
            shade.setAlpha(codeAlpha);
            format.setBackground(shade);
            break;
        }
        }
        formats.append({static_cast<int>(shown.size()), static_cast<int>(run.text.size()), format});
        shown += run.text;
    }
    // Paragraph lines are joined with '\n'; as line separators they make QTextLayout break there,
    // one line per source line.
    shown.replace(u'\n', QChar::LineSeparator);

    auto layout = std::make_unique<QTextLayout>(shown, style.font);
    layout->setFormats(formats);
    // Example: 20 px text gives 28 px lines; a taller line keeps its own height and is not
    // squeezed.
    const qreal lineHeight = lineHeightFactor * style.font.pixelSize();
    const auto layOut = [&](QTextOption::WrapMode wrap) {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(wrap);
        layout->setTextOption(option);
        layout->beginLayout();
        height = 0;
        natural = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The huge width keeps the no-wrap pass from breaking lines, so it measures each
            // line's natural width.
            line.setLineWidth(wrap == QTextOption::NoWrap ? 1e6 : width);
            const qreal own = std::max(lineHeight, line.height());
            line.setPosition(QPointF(0, height + (own - line.height()) / 2));
            height += own;
            natural = std::max(natural, line.naturalTextWidth());
        }
        layout->endLayout();
    };
    // The first pass measures without wrapping, and only text wider than width is laid out again
    // wrapped. natural keeps the unwrapped width, so the caller can see how much room the text
    // wanted.
    layOut(QTextOption::NoWrap);
    if (natural > width) {
        const qreal unbroken = natural;
        layOut(QTextOption::WrapAtWordBoundaryOrAnywhere);
        natural = unbroken;
    }
    return layout;
}

} // namespace

// y runs down the notice. Each block adds blockGap after it, the last one too, so the height ends
// 16 px below the last block.
NoticeLayout::NoticeLayout(const QString& text, qreal fontSize, const BoardTheme& theme, qreal width) {
    const Palette& palette = theme.palette;
    const auto fontAt = [&theme](qreal size, int weight = QFont::Normal) {
        QFont font = theme.textFont(size);
        font.setWeight(QFont::Weight(weight));
        return font;
    };
    const TextStyle base{fontAt(fontSize), palette.ink};
    m_fontSize = fontSize;
    m_palette = palette;
    m_tickFont = fontAt(tickFactor * fontSize);
    // Clamped to 1, so a zero or negative width still lays out.
    width = std::max<qreal>(width, 1);
    qreal y = 0;

    const auto addText = [&](const QString& source, const TextStyle& style, qreal left, qreal available) {
        qreal height = 0;
        qreal natural = 0;
        auto piece = std::make_unique<Piece>();
        piece->text = layOutText(source, style, palette.accent, available, height, natural);
        piece->rect = QRectF(left, y, available, height);
        // The widest text relative to its room, over all text pieces: 300 px of text in 250 px
        // gives 1.2. measureFit returns it.
        m_widthRatio = std::max(m_widthRatio, natural / std::max<qreal>(available, 1));
        m_pieces.push_back(std::move(piece));
        return height;
    };

    const QList<NoticeBlock> blocks = noticeBlocks(text);
    if (blocks.isEmpty()) {
        m_height = addText(emptyText, {fontAt(emptyFactor * fontSize), palette.mutedInk}, 0, width);
        return;
    }
    for (const NoticeBlock& block : blocks) {
        switch (block.kind) {
        case NoticeBlock::Kind::rule: {
            auto piece = std::make_unique<Piece>();
            piece->kind = Piece::Kind::rule;
            piece->rect = QRectF(0, y, width, ruleHeight);
            m_pieces.push_back(std::move(piece));
            y += ruleHeight;
            break;
        }
        case NoticeBlock::Kind::heading: {
            // The level is clamped to 1–3 before indexing headingFactors.
            const qreal size = headingFactors[std::clamp(block.level, 1, 3) - 1] * fontSize;
            y += addText(block.lines.value(0), {fontAt(size, headingWeight), palette.ink}, 0, width);
            break;
        }
        case NoticeBlock::Kind::paragraph:
            y += addText(block.lines.join(u'\n'), base, 0, width);
            break;
        case NoticeBlock::Kind::bulletList:
        case NoticeBlock::Kind::numberedList: {
            const bool numbered = block.kind == NoticeBlock::Kind::numberedList;
            int number = 0;
            for (const NoticeListItem& item : block.items) {
                ++number;
                qreal markerWidth = 0;
                qreal rowHeight = 0;
                if (item.checked) {
                    // Example: at font size 20 the box is 16 px square and 4 px down, so its row
                    // is 20 px high.
                    const qreal side = boxFactor * fontSize;
                    auto box = std::make_unique<Piece>();
                    box->kind = Piece::Kind::box;
                    box->rect = QRectF(0, y + boxTop, side, side);
                    box->checked = *item.checked;
                    m_pieces.push_back(std::move(box));
                    markerWidth = side;
                    rowHeight = boxTop + side;
                } else {
                    // Numbers count the items in this block, so they restart in each numbered
                    // block and ignore the numbers written in the source.
                    const QString marker = numbered ? QString::number(number) + u'.' : u"•"_s;
                    qreal natural = 0;
                    auto piece = std::make_unique<Piece>();
                    piece->text =
                        layOutText(marker, {base.font, palette.accent}, palette.accent, width, rowHeight, natural);
                    markerWidth = natural;
                    piece->rect = QRectF(0, y, markerWidth, rowHeight);
                    m_pieces.push_back(std::move(piece));
                }
                // The item text is indented past the marker plus 0.3 of the font size and gets the
                // rest of the width.
                const qreal left = markerWidth + markerGapFactor * fontSize;
                TextStyle style = base;
                // A checked item is struck through and half transparent; an unchecked box leaves
                // the text as it is.
                if (item.checked.value_or(false)) {
                    style.struck = true;
                    style.color.setAlpha(checkedAlpha);
                }
                // A row is as tall as the taller of its marker and its text.
                rowHeight = std::max(rowHeight, addText(item.text, style, left, width - left));
                y += rowHeight + rowGap;
            }
            break;
        }
        }
        y += blockGap;
    }
    m_height = y;
}

// Defined here, where Piece is complete, because destroying the unique_ptr<Piece> members needs
// the full type.
NoticeLayout::~NoticeLayout() = default;
NoticeLayout::NoticeLayout(NoticeLayout&&) noexcept = default;
NoticeLayout& NoticeLayout::operator=(NoticeLayout&&) noexcept = default;

void NoticeLayout::draw(QPainter& painter, QPointF origin) const {
    // save and restore keep this draw's pen, brush, font and hints from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& piece : m_pieces) {
        const QRectF rect = piece->rect.translated(origin);
        switch (piece->kind) {
        case Piece::Kind::text:
            piece->text->draw(&painter, rect.topLeft());
            break;
        case Piece::Kind::rule:
            painter.fillRect(rect, m_palette.softAccent);
            break;
        case Piece::Kind::box: {
            const qreal radius = boxRadiusFactor * m_fontSize;
            painter.setPen(Qt::NoPen);
            painter.setBrush(piece->checked ? m_palette.accent : m_palette.softAccent);
            painter.drawRoundedRect(rect, radius, radius);
            if (piece->checked) {
                painter.setPen(Qt::white);
                painter.setFont(m_tickFont);
                painter.drawText(rect, Qt::AlignCenter, u"✓"_s);
            }
            break;
        }
        }
    }
    painter.restore();
}

NoticeMarkdown::NoticeMarkdown(QWidget* parent) : FitContent(parent) {}

NoticeMarkdown::~NoticeMarkdown() = default;

// Setting the same text again does nothing. Only text changes emit fitKeyChanged; a font-size
// change does not.
void NoticeMarkdown::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    m_layout.reset();
    updateGeometry();
    update();
    Q_EMIT fitKeyChanged();
}

void NoticeMarkdown::setFitFontSize(int fontSize) {
    if (fontSize == m_fontSize) {
        return;
    }
    m_fontSize = fontSize;
    m_layout.reset();
    updateGeometry();
    update();
}

// A fresh layout at the trial size, so trying sizes never replaces the cached layout.
FitMeasure NoticeMarkdown::measureFit(int fontSize, int width) const {
    const NoticeLayout layout(m_text, fontSize, BoardTheme::of(this), width);
    return {layout.height(), layout.widthRatio(), false};
}

// The cache is keyed by width alone, so the text, font-size and theme setters must reset it
// themselves.
const NoticeLayout& NoticeMarkdown::layoutAt(int width) const {
    if (!m_layout || m_layoutWidth != width) {
        m_layout.emplace(m_text, m_fontSize, BoardTheme::of(this), width);
        m_layoutWidth = width;
    }
    return *m_layout;
}

// The hint uses the current width (at least 1), since the height depends on it.
QSize NoticeMarkdown::sizeHint() const {
    const int width = std::max(1, this->width());
    return {width, heightForWidth(width)};
}

int NoticeMarkdown::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(layoutAt(width).height()));
}

void NoticeMarkdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    layoutAt(width()).draw(painter, QPointF(0, 0));
}

void NoticeMarkdown::resizeEvent(QResizeEvent* event) {
    FitContent::resizeEvent(event);
    // The layout depends on the width, so a resize needs a repaint.
    update();
}

bool NoticeMarkdown::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // The layout holds fonts and a copy of the palette, so a theme change must rebuild it.
        m_layout.reset();
        updateGeometry();
        update();
    }
    return FitContent::event(event);
}

} // namespace veltro
