#pragma once

#include "core/theme/colors.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>

class QPainter;

namespace veltro {

// The class coupons against their goal, shared by the header battery, the coupon panel and the drawer.
namespace coupon_look {

inline const QColor track{0xD6, 0xEE, 0xDD};
inline const QColor green = QColor::fromRgba(kGoodGreen);

// A goal below 1 counts as 1.
[[nodiscard]] qint64 goalOf(qint64 target);
// The share of the goal reached, in per cent, 0 … 100.
[[nodiscard]] qreal percentOf(qint64 count, qint64 target);
// Red, orange, light green or green by that share.
[[nodiscard]] QColor colorOf(qint64 count, qint64 target);

// A rounded bar on the pale green track, filled from the left over `fraction` (0 … 1) in `fill`; an outline
// of `outline` width in the fill colour when it is above 0.
void paintBar(QPainter& painter, const QRectF& box, qreal fraction, const QColor& fill, qreal radius,
              qreal innerRadius, qreal outline);

} // namespace coupon_look

// The header's class coupons: the name, the count against the goal and a small battery, all one button that
// opens the coupon panel.
class CouponBattery final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CouponBattery)

public:
    struct Inputs {
        qint64 count = 0;
        qint64 goal = 10; // the stored target
        QString term;     // as stored, may be empty
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onOpen;
    };

    explicit CouponBattery(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // The colour the count and the battery are drawn in now.
    [[nodiscard]] QColor color() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Fonts;
    [[nodiscard]] Fonts fonts() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_shown = false;
};

} // namespace veltro
