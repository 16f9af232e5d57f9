#pragma once

#include "core/theme/app_theme.h"
#include "features/scale/fit_to_card.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace veltro {

// Teachers type notices as plain text with a handful of marks (headings, bullets, numbers, check boxes, a
// rule, emphasis). One source line is one unit: blocks never nest, emphasis never combines, and anything
// that is not one of these marks is shown exactly as typed, so no notice can turn into a link or markup.

struct NoticeListItem {
    QString text;
    std::optional<bool> checked; // none for a bullet or numbered item

    friend bool operator==(const NoticeListItem&, const NoticeListItem&) = default;
};

struct NoticeBlock {
    enum class Kind { heading, paragraph, bulletList, numberedList, rule };

    Kind kind = Kind::paragraph;
    int level = 0;               // headings: 1 to 3
    QStringList lines;           // a heading's text, or a paragraph's lines as typed (trailing space removed)
    QList<NoticeListItem> items; // lists

    friend bool operator==(const NoticeBlock&, const NoticeBlock&) = default;
};

[[nodiscard]] QList<NoticeBlock> noticeBlocks(const QString& text);

struct NoticeRun {
    enum class Style { plain, bold, italic, strike, code };

    QString text;
    Style style = Style::plain;

    friend bool operator==(const NoticeRun&, const NoticeRun&) = default;
};

// Splits one block's text into emphasis runs, the marks removed; an unpaired mark stays as typed.
[[nodiscard]] QList<NoticeRun> noticeRuns(const QString& text);

// A notice laid out at one body size and width; cheap enough to be built once per trial size.
class NoticeLayout final {
public:
    NoticeLayout(const QString& text, qreal fontSize, const BoardTheme& theme, qreal width);
    ~NoticeLayout();
    NoticeLayout(NoticeLayout&&) noexcept;
    NoticeLayout& operator=(NoticeLayout&&) noexcept;

    [[nodiscard]] qreal height() const { return m_height; }
    // The widest unbroken line of any block divided by the width it gets (above 1: some line must wrap).
    [[nodiscard]] qreal widthRatio() const { return m_widthRatio; }
    void draw(QPainter& painter, QPointF origin) const;

    struct Piece;

private:
    std::vector<std::unique_ptr<Piece>> m_pieces;
    Palette m_palette;
    QFont m_tickFont;
    qreal m_fontSize = 0;
    qreal m_height = 0;
    qreal m_widthRatio = 0;
};

// The notice view that FitToCard sizes: the whole notice in the theme seen by the widget.
class NoticeMarkdown final : public FitContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeMarkdown)

public:
    explicit NoticeMarkdown(QWidget* parent = nullptr);
    ~NoticeMarkdown() override;

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }

    void setFitFontSize(int fontSize) override;
    [[nodiscard]] int fitFontSize() const { return m_fontSize; }
    [[nodiscard]] FitMeasure measureFit(int fontSize, int width) const override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] const NoticeLayout& layoutAt(int width) const;

    QString m_text;
    int m_fontSize = 20;
    mutable std::optional<NoticeLayout> m_layout; // for the shown size and width only
    mutable int m_layoutWidth = -1;
};

} // namespace veltro
