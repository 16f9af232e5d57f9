#pragma once

#include <QAbstractButton>
#include <QMarginsF>
#include <functional>

namespace veltro {

struct Palette;

// A small painted button of the notice screens and the weekday picker: text on a rounded fill, both colours
// taken from the palette through the given pickers so the chip follows palette changes.
class NoticeChip final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeChip)

public:
    using ColorOf = std::function<QColor(const Palette&)>;

    struct Look {
        ColorOf fill;
        ColorOf ink;
        qreal pixelSize = 16; // at scale 1
        qreal radius = 10;    // negative: fully rounded
        QMarginsF inset{12, 6, 12, 6};
        qreal fixedSide = 0; // a circle of this size (logical pixels) instead of text-sized

        [[nodiscard]] static Look chip();   // ink on soft accent, radius 10, inset 12 × 6
        [[nodiscard]] static Look filled(); // white on accent
    };

    NoticeChip(const QString& text, Look look, QWidget* parent = nullptr);

    void setLook(Look look);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    Look m_look;
};

} // namespace veltro
