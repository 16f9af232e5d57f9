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

// Every control a finger taps (as the rules above tell them) inside a scroll area under `root` that cannot be
// scrolled fully into view: once its nearest scroll area has scrolled to it, part of it still lies outside
// the area's view or outside a widget between them (a control larger than the view need only fill it). One
// line per control, naming it and its scroll area; empty when every one can be reached. The scroll areas
// are left where they scrolled last.
[[nodiscard]] QStringList unreachableInScrollAreas(QWidget& root);

} // namespace veltro::test
