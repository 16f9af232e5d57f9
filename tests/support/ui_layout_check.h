#pragma once

#include <QStringList>

class QWidget;

namespace veltro::test {

// The board's layout rules, checked on every shown widget under `root` (windows of its own that it opened
// included): a label whose words are wider or taller than its room without a cut mark; a control a finger
// taps (a button, a choice box, anything showing the pointing hand) smaller than kLeastTouch, shown smaller
// than it asks for with its words cut without a mark, or with words drawn under kLeastChipText. A control's
// words are read as it paints them, so the rules hold for controls that paint their own words too. One line
// per fault, naming the widget by its class and key; empty when all hold. Pending layouts are done first.
[[nodiscard]] QStringList layoutFaults(QWidget& root);

} // namespace veltro::test
