#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace veltro {

// A round button showing one line icon: the speaker of the companion's bubble, the music window's stop.
class RoundIconButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundIconButton)

public:
    static constexpr qreal padding = 8;

    // `iconSize` in logical pixels at scale 1; the icon follows the theme's scale.
    RoundIconButton(const QString& icon, qreal iconSize, QWidget* parent = nullptr);

    // Filled with the soft accent and the icon in ink; otherwise bare with the icon in muted ink.
    void setFilled(bool filled);
    // The icon's colour instead of the one its fill gives; none returns to that.
    void setIconColor(std::optional<QColor> color);
    // The button's side at the theme's present scale.
    [[nodiscard]] int side() const;

    [[nodiscard]] QSize sizeHint() const override { return {side(), side()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon; // a name of the shared line icons
    qreal m_iconSize;
    bool m_filled = false;
    std::optional<QColor> m_iconColor;
};

} // namespace veltro
