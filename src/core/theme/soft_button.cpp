/*
 * A Pill whose constructor applies the larger text and padding.
 */
#include "core/theme/soft_button.h"

namespace veltro {

SoftButton::SoftButton(const QString& text, QWidget* parent) : Pill(text, parent) {
    setPixelSize(defaultPixelSize);
    setPadding(defaultPaddingH, defaultPaddingV);
}

} // namespace veltro
