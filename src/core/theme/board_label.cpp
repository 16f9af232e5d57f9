/*
 * Draws plain text on one or several lines in the font and colour of the theme it sees, fitting
 * the text to the widget's width. Each size query and paint builds the font again from the current
 * theme, so setters that change size call changed() to ask the layout again and repaint, while
 * colour, tone and alignment setters only repaint. heightForWidth, cutsText and paintEvent all go
 * through fittedLines, so the lines measured are the lines drawn.
 */
#include "core/theme/board_label.h"

#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <limits>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The lines `text` takes at `width`, at most `maxLines`; the last one ends in an ellipsis when text is left.
QStringList fittedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    // Newlines become line separators so QTextLayout breaks at them as well as at the width.
    QString flowing = text;
    flowing.replace(u'\n', QChar::LineSeparator);
    const QFontMetricsF metrics(font);
    // A single line has no room for breaks: every break becomes a space and the whole text is
    // elided to the width. Zero or negative counts also land here.
    if (maxLines <= 1) {
        flowing.replace(QChar::LineSeparator, u' ');
        return {metrics.elidedText(flowing, Qt::ElideRight, width)};
    }
    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line takes all text left from its start and is elided, then layout
        // stops; with maxLines 3, two wrapped lines come first, then one cut tail.
        if (lines.size() == maxLines - 1) {
            QString rest = flowing.mid(line.textStart());
            rest.replace(QChar::LineSeparator, u' ');
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << flowing.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Empty text lays out no lines; one empty line keeps heightForWidth at one line rather than
    // zero.
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

// What a line cut short ends in. The toolkit's eliding takes "…" only from the font itself, and three full
// stops where the font has none (the built-in fonts have none), so a line is never cut in a second font.
QString elisionOf(const QFont& font) {
    // Checks whether the font itself has the ellipsis character before using it.
    return QRawFont::fromFont(font).supportsCharacter(QChar(0x2026)) ? u"…"_s : u"..."_s;
}

} // namespace

BoardLabel::BoardLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

BoardLabel::BoardLabel(const QString& text, qreal pixelSize, QWidget* parent) : BoardLabel(parent) {
    m_text = text;
    m_pixelSize = pixelSize;
}

void BoardLabel::setText(const QString& text) {
    if (text != m_text) {
        m_text = text;
        changed();
    }
}

void BoardLabel::setPixelSize(qreal pixelSize) {
    if (!qFuzzyCompare(pixelSize, m_pixelSize)) {
        m_pixelSize = pixelSize;
        changed();
    }
}

void BoardLabel::setTone(Tone tone) {
    if (tone != m_tone) {
        m_tone = tone;
        update();
    }
}

void BoardLabel::setColor(std::optional<QColor> color) {
    if (color != m_color) {
        m_color = color;
        update();
    }
}

QColor BoardLabel::effectiveColor() const {
    if (m_color) {
        return *m_color;
    }
    const Palette palette = BoardTheme::of(this).palette;
    return m_tone == Tone::ink ? palette.ink : palette.mutedInk;
}

void BoardLabel::setMaxLines(int lines) {
    // Clamped, so 0 or a negative count means one line.
    lines = std::max(1, lines);
    if (lines != m_maxLines) {
        m_maxLines = lines;
        // Several lines take the height their width gives them, so the height may not be fixed to one line.
        QSizePolicy policy(QSizePolicy::Preferred, m_maxLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
        // Matches hasHeightForWidth, so the layout asks heightForWidth only for labels of several
        // lines.
        policy.setHeightForWidth(m_maxLines > 1);
        setSizePolicy(policy);
        changed();
    }
}

void BoardLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment != m_alignment) {
        m_alignment = alignment;
        update();
    }
}

QFont BoardLabel::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(m_pixelSize, theme));
}

QSize BoardLabel::sizeHint() const {
    const QFont font = currentFont();
    // Measured again only when text or font differs; the font carries the scaled pixel size, so a
    // scale change also misses the cache. The answer is the width of the text on one line.
    return m_size.get(std::tuple(m_text, font), [this, &font] {
        const QFontMetricsF metrics(font);
        QString oneLine = m_text;
        oneLine.replace(u'\n', u' ');
        return QSize(qCeil(metrics.horizontalAdvance(oneLine)), qCeil(metrics.lineSpacing()));
    });
}

QSize BoardLabel::minimumSizeHint() const {
    // As narrow as the end of a line cut short.
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    // The narrowest useful width is that of the ellipsis alone, one line high.
    return {qCeil(metrics.horizontalAdvance(elisionOf(font))), qCeil(metrics.lineSpacing())};
}

int BoardLabel::heightForWidth(int width) const {
    const QFont font = currentFont();
    const auto lines = fittedLines(m_text, font, width, m_maxLines);
    // For example, a line spacing of 19.2 and 3 fitted lines gives ceil(57.6) = 58.
    return qCeil(QFontMetricsF(font).lineSpacing() * lines.size());
}

bool BoardLabel::cutsText() const {
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    if (m_maxLines <= 1) {
        QString oneLine = m_text;
        oneLine.replace(u'\n', u' ');
        return metrics.horizontalAdvance(oneLine) > width() || qCeil(metrics.lineSpacing()) > height();
    }
    // Fitted with no limit, so the real line count can be compared against maxLines.
    const auto needed = fittedLines(m_text, font, width(), std::numeric_limits<int>::max()).size();
    return needed > m_maxLines || qCeil(metrics.lineSpacing() * needed) > height();
}

void BoardLabel::paintEvent(QPaintEvent*) {
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    const QStringList lines = fittedLines(m_text, font, width(), m_maxLines);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal blockHeight = lineHeight * lines.size();
    qreal y = 0;
    // Top alignment leaves y at 0; a block taller than the widget gives a negative y when centred,
    // spilling evenly above and below.
    if (m_alignment & Qt::AlignVCenter) {
        y = (height() - blockHeight) / 2;
    } else if (m_alignment & Qt::AlignBottom) {
        y = height() - blockHeight;
    }
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(effectiveColor());
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        // Each line gets its own band of one line height, so lines keep even spacing whatever
        // their contents.
        painter.drawText(QRectF(0, y, width(), lineHeight), static_cast<int>(horizontal | Qt::AlignVCenter), line);
        y += lineHeight;
    }
}

bool BoardLabel::event(QEvent* event) {
    // A theme change can change font and scale, so the size is asked for again as well as
    // repainted.
    if (isBoardThemeChange(event)) {
        changed();
    }
    return QWidget::event(event);
}

void BoardLabel::changed() {
    updateGeometry();
    update();
}

} // namespace veltro
