#include "features/scale/fit_to_card.h"

#include "features/common/scroll_fade.h"

#include "core/theme/app_theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A size counts as too big when the content is this much taller than the box (or wider than a line) …
constexpr qreal heightTolerance = 1.001;
// … or when a paragraph needs this many pixels more than its width to stand on one line.
constexpr qreal widthTolerance = 0.01;
// The bounds narrow with every measurement; this only guards against a content that measures erratically.
constexpr int maxSteps = 64;

// Lays out one paragraph at `width` from `top`; returns its height. `draw` paints it when given.
qreal layOutParagraph(const QString& paragraph, const QFont& font, qreal width, qreal top,
                      Qt::Alignment alignment = Qt::AlignLeft, QPainter* draw = nullptr,
                      qreal* naturalWidth = nullptr) {
    QTextLayout layout(paragraph, font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (paragraph.isEmpty()) {
        height = QFontMetricsF(font).lineSpacing();
    }
    if (naturalWidth != nullptr) {
        *naturalWidth = layout.maximumWidth();
    }
    if (draw != nullptr) {
        layout.draw(draw, QPointF(0, top));
    }
    return height;
}

} // namespace

FitMeasure measureParagraphs(const QStringList& paragraphs, const QFont& font, qreal width) {
    FitMeasure measure;
    for (const QString& paragraph : paragraphs) {
        qreal natural = 0;
        measure.height += layOutParagraph(paragraph, font, width, 0, Qt::AlignLeft, nullptr, &natural);
        if (width > 0) {
            measure.widthRatio = std::max(measure.widthRatio, natural / width);
            measure.overflowsSideways = measure.overflowsSideways || natural > width + widthTolerance;
        }
    }
    return measure;
}

FitContent::FitContent(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

FitToCard::FitToCard(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Cards stand on the surface colour; what does not fit even at the least size fades out at the edge.
    new ScrollFade(this, [this] { return BoardTheme::of(this).palette.surface; });
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &FitToCard::startOver);
}

void FitToCard::setContent(FitContent* content) {
    if (content == widget()) {
        return;
    }
    delete takeWidget();
    if (content != nullptr) {
        setWidget(content);
        content->setAutoFillBackground(false); // the card shows through (setWidget turns it on)
        connect(content, &FitContent::fitKeyChanged, this, &FitToCard::startOver);
    }
    startOver();
}

FitContent* FitToCard::content() const {
    return static_cast<FitContent*>(widget());
}

void FitToCard::setRange(int start, int min, int max) {
    max = std::max(min, max);
    if (start == m_start && min == m_min && max == m_max) {
        return;
    }
    if (!m_settled) {
        m_size = start;
    }
    m_start = start;
    m_min = min;
    m_max = max;
    startOver();
}

void FitToCard::startOver() {
    m_fits = m_min;
    m_spills = m_max + 1;
    // A new search starts from the last result, kept inside the current bounds.
    m_size = std::clamp(m_size, m_min, m_max);
    m_fitting = true;
    search();
}

void FitToCard::search() {
    FitContent* fitContent = content();
    if (fitContent == nullptr || !m_box || !m_fitting) {
        return; // measured once the content has its box
    }
    m_fontId = BoardTheme::of(this).font;
    for (int step = 0; step < maxSteps; ++step) {
        const int next = nextSize();
        if (next == m_size) {
            break;
        }
        m_size = next;
    }
    m_fitting = false;
    // Only content that spills even at the least size scrolls; above it the content fits by the search,
    // and a bar there would only take width and make the text wrap taller.
    setVerticalScrollBarPolicy(m_size <= m_min ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    fitContent->setFitFontSize(m_size);
    if (!m_settled) {
        m_settled = true;
        Q_EMIT settled(m_size);
    }
}

int FitToCard::nextSize() {
    const qreal boxHeight = m_box->height();
    if (boxHeight <= 0 || m_box->width() <= 0) {
        return m_size;
    }
    const FitMeasure measure = content()->measureFit(m_size, m_box->width());
    if (measure.height <= 0) {
        return m_size;
    }
    const qreal ratio = std::max(measure.height / boxHeight, measure.widthRatio);
    if (ratio > heightTolerance || measure.overflowsSideways) {
        m_spills = std::min(m_spills, m_size);
        if (m_fits >= m_size) {
            m_fits = m_min; // the earlier fit no longer holds
        }
    } else {
        m_fits = std::max(m_fits, m_size);
    }
    if (m_spills - m_fits <= 1) {
        return m_fits;
    }
    const auto between = [this](int guess) { return m_fits < guess && guess < m_spills; };
    int guess = static_cast<int>(std::floor(m_size / ratio));
    if (!between(guess)) {
        guess = (m_fits + m_spills) / 2;
    }
    return between(guess) ? guess : m_fits;
}

void FitToCard::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (m_box != event->size()) {
        m_box = event->size();
        startOver();
    }
}

bool FitToCard::event(QEvent* event) {
    if (isBoardThemeChange(event) && m_box && BoardTheme::of(this).font != m_fontId) {
        startOver();
    }
    return QScrollArea::event(event);
}

FitText::FitText(QWidget* parent) : FitContent(parent) {
    repaintOnThemeChange(this);
}

void FitText::setText(const QString& text) {
    // No text is no content: it has no height, and the search ends where it stands.
    const QStringList paragraphs = text.isEmpty() ? QStringList() : text.split(u'\n');
    if (paragraphs != m_paragraphs) {
        m_paragraphs = paragraphs;
        updateGeometry();
        update();
        Q_EMIT fitKeyChanged();
    }
}

void FitText::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

void FitText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void FitText::setFitFontSize(int fontSize) {
    if (fontSize != m_fontSize) {
        m_fontSize = fontSize;
        updateGeometry();
        update();
    }
}

QFont FitText::fontAt(int fontSize) const {
    return BoardTheme::of(this).textFont(fontSize);
}

FitMeasure FitText::measureFit(int fontSize, int width) const {
    return measureParagraphs(m_paragraphs, fontAt(fontSize), width);
}

QSize FitText::sizeHint() const {
    const int width = std::max(1, this->width());
    return {width, heightForWidth(width)};
}

int FitText::heightForWidth(int width) const {
    return qCeil(measureFit(m_fontSize, width).height);
}

void FitText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_color.value_or(BoardTheme::of(this).palette.ink));
    const QFont font = fontAt(m_fontSize);
    qreal top = 0;
    for (const QString& paragraph : std::as_const(m_paragraphs)) {
        top += layOutParagraph(paragraph, font, width(), top, m_alignment, &painter);
    }
}

} // namespace veltro
