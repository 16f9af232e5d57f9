#pragma once

#include <QStringList>

class QWidget;

namespace veltro::test {

// The board's layout rules, checked on every shown widget under `root` (windows of its own that it opened
// included): a label or button whose words are wider or taller than its room without a cut mark, a control
// a finger taps (a button, a choice box, anything showing the pointing hand) smaller than kLeastTouch, and
// a button's words drawn under kLeastChipText. One line per fault, naming the widget by its key and class;
// empty when all hold. Pending layouts and paints are done first.
[[nodiscard]] QStringList layoutFaults(QWidget& root);

} // namespace veltro::test
