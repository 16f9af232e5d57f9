#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace veltro {

// Small drawing pieces shared by the weather tile, its details and the chart.

// The width of `text` with every digit in a cell as wide as the widest digit, so numbers line up and
// do not shift the text after them when they change.
[[nodiscard]] qreal tabularWidth(const QFont& font, const QString& text);
// Draws one line of `text` with tabular digits in `box`, vertically centred; text wider than the box is cut
// with an ellipsis. Returns the width drawn.
qreal drawTabular(QPainter& painter, const QRectF& box, Qt::Alignment horizontal, const QString& text);

// The font for the weather's emoji at `pixelSize`: the colour-emoji fonts first, so a sun is never drawn as
// a plain outline from a text font that happens to hold the symbol.
[[nodiscard]] QFont emojiFont(qreal pixelSize);

// An emoji on its own, centred in the widget (the weather icon of the details' head).
class EmojiIcon final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmojiIcon)

public:
    // `pixelSize` is at scale 1 and follows the theme.
    EmojiIcon(const QString& emoji, qreal pixelSize, QWidget* parent = nullptr);

    [[nodiscard]] QString emoji() const { return m_emoji; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    QString m_emoji;
    qreal m_pixelSize;
};

// The colour of a stored ARGB value (the level colours of the weather records).
[[nodiscard]] inline QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// A circular progress spinner: an arc turning while the widget is shown.
class BusySpinner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusySpinner)

public:
    static constexpr int side = 18;
    static constexpr qreal strokeWidth = 2;

    explicit BusySpinner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn;
};

// A round icon button in muted ink. While busy it shows the spinner in place of the icon and cannot be
// pressed.
class IconButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconButton)

public:
    static constexpr int side = 40;
    static constexpr int iconSide = 22;

    IconButton(const QString& iconName, const QString& tip, QWidget* parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_iconName;
    BusySpinner* m_spinner;
    bool m_busy = false;
};

} // namespace veltro
