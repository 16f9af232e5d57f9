#pragma once

#include "core/theme/pill.h"

namespace veltro {

// The board's text button: a pill in ink on the soft accent, larger and roomier than a choice. Close buttons
// of tool pages, drawers and spotlights use it.
class SoftButton final : public Pill {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoftButton)

public:
    static constexpr qreal defaultPixelSize = 20;
    static constexpr qreal defaultPaddingH = 16;
    static constexpr qreal defaultPaddingV = 8;

    explicit SoftButton(const QString& text, QWidget* parent = nullptr);
};

} // namespace veltro
