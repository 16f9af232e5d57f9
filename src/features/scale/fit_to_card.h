#pragma once

#include <QScrollArea>
#include <QStringList>
#include <optional>

class QFont;

namespace veltro {

// How content lays out at one font size in a box of a given width.
struct FitMeasure {
    qreal height = 0;
    // The largest quotient of the width a paragraph needs to stand on one line and the width it got.
    qreal widthRatio = 0;
    // Some paragraph needs more than its width to stand on one line.
    bool overflowsSideways = false;
};

// Measures paragraphs of plain text set in `font` at `width`, wrapping where they must.
[[nodiscard]] FitMeasure measureParagraphs(const QStringList& paragraphs, const QFont& font, qreal width);

// Content whose font size a FitToCard chooses. It lays itself out at the chosen size and can say, without
// being shown, how it would lay out at any other size.
class FitContent : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FitContent)

public:
    // Its height follows its width, so a scroll area around it scrolls when it is taller than the box.
    explicit FitContent(QWidget* parent = nullptr);

    virtual void setFitFontSize(int fontSize) = 0;
    [[nodiscard]] virtual FitMeasure measureFit(int fontSize, int width) const = 0;

Q_SIGNALS:
    // The content changed so that the size must be searched again (a new notice text, other dishes).
    void fitKeyChanged();
};

// Shows its content at the largest whole font size between `min` and `max` at which it fits the box: no
// taller than the box and every paragraph on one line. Each measurement lays the content out with Qt's text
// layout on the spot, so no trial size is ever painted. Content that does not fit even at `min` scrolls.
class FitToCard final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FitToCard)

public:
    explicit FitToCard(QWidget* parent = nullptr);

    // The content is owned by the FitToCard; a new content replaces and deletes the old one.
    void setContent(FitContent* content);
    [[nodiscard]] FitContent* content() const;
    // The first trial size and the bounds, in logical pixels; a change starts a new search.
    void setRange(int start, int min, int max);

    [[nodiscard]] int fontSize() const { return m_size; }
    [[nodiscard]] bool isSettled() const { return m_settled; }

public Q_SLOTS:
    // Searches again from the last size (the very first search starts at `start`).
    void startOver();

Q_SIGNALS:
    // The first search has ended at this size; later searches end silently.
    void settled(int fontSize);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void search();
    [[nodiscard]] int nextSize();

    int m_start = 45;
    int m_min = 20;
    int m_max = 90;
    int m_size = 45;
    int m_fits = 20;
    int m_spills = 91;
    bool m_fitting = true;
    bool m_settled = false;
    std::optional<QSize> m_box;
    QString m_fontId;
};

// Plain text (paragraphs split at line breaks) in the board's font, for fitting into a card.
class FitText final : public FitContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FitText)

public:
    explicit FitText(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_paragraphs.join(u'\n'); }
    // Ink by default; the notice spotlight's chalkboard passes its own colour.
    void setColor(std::optional<QColor> color);
    void setAlignment(Qt::Alignment alignment);

    void setFitFontSize(int fontSize) override;
    [[nodiscard]] int fitFontSize() const { return m_fontSize; }
    [[nodiscard]] FitMeasure measureFit(int fontSize, int width) const override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont fontAt(int fontSize) const;

    QStringList m_paragraphs;
    std::optional<QColor> m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_fontSize = 20;
};

} // namespace veltro
