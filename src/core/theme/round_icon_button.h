#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace veltro {

// A round button showing one line icon: the speaker of the companion's bubble, the music window's stop, the
// board's quit and minimise, the remove and star of a list row. A disabled one is drawn faint.
class RoundIconButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundIconButton)

public:
    static constexpr qreal padding = 8;
    static constexpr qreal ringWidth = 2;

    // What the circle is filled with; each look gives the icon its colour.
    enum class Look {
        bare,    // no circle, the icon in muted ink; a shade while pressed
        bareInk, // the same with the icon in ink
        soft,    // the soft accent, the icon in ink
        surface, // the surface colour, for a button on a coloured row
        ringed,  // the soft accent inside a muted ring, the icon in muted ink
        warning, // a pale warning red inside a ring of it, the icon in it
    };

    // `iconSize` in logical pixels at scale 1; the icon follows the theme's scale.
    RoundIconButton(const QString& icon, qreal iconSize, QWidget* parent = nullptr);

    void setLook(Look look);
    void setIconName(const QString& icon);
    // The icon's colour instead of the one its look gives; none returns to that.
    void setIconColor(std::optional<QColor> color);
    // The side in logical pixels at scale 1, for a circle wider than the icon and its padding.
    void setSide(qreal side);
    // The room around the icon in logical pixels, whatever the scale (`padding` unless set).
    void setPadding(qreal room);
    // The button's side at the theme's present scale.
    [[nodiscard]] int side() const;

    [[nodiscard]] QSize sizeHint() const override { return {side(), side()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon; // a name of the shared line icons
    qreal m_iconSize;
    std::optional<qreal> m_side;
    qreal m_padding = padding;
    Look m_look = Look::bare;
    std::optional<QColor> m_iconColor;
};

} // namespace veltro
