#pragma once

#include <QAbstractButton>

namespace veltro {

// The board's text button: a stadium filled with the soft accent, its text in ink. Close buttons of tool
// pages, drawers and spotlights use it.
class SoftButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoftButton)

public:
    static constexpr qreal defaultPixelSize = 20;

    explicit SoftButton(const QString& text, QWidget* parent = nullptr);

    // Text size in logical pixels at scale 1.
    void setPixelSize(qreal pixelSize);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    qreal m_pixelSize = defaultPixelSize;
};

} // namespace veltro
