#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace veltro {

// The settings' switch and action tile: an icon (or a small turning ring while something runs) and a
// text, in white on the accent when on, in ink on the soft accent when off. As wide as its content.
class SettingsTile final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsTile)

public:
    static constexpr qreal kTextPx = 17.6;

    SettingsTile(const QString& icon, const QString& text, QWidget* parent);

    void setIcon(const QString& icon);
    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }
    // The ring turns instead of the icon.
    void setSpinning(bool spinning);
    [[nodiscard]] bool isSpinning() const { return m_spin != nullptr; }
    [[nodiscard]] QString iconName() const { return m_icon; }

    // The colours the tile is drawn in now, for tests and pictures.
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor textColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    QString m_icon;
    bool m_on = false;
    QVariantAnimation* m_spin = nullptr;
    qreal m_angle = 0;
};

} // namespace veltro
