#pragma once

namespace veltro {

// A one-line field that is not being typed in shows the start of its text. Qt puts the cursor at the end
// of a text the program sets, so a field opening on a long stored value (a reward, a favourite's name)
// would show its end, the first visible letter cut in half. From this call on, every plain one-line field
// of the program goes back to its first letter when it is shown, when the program gives it a new text
// while the teacher is not typing in it, and when the teacher leaves it. A field the program hands the
// keyboard to still starts typing at the end of its text. Once is enough; later calls do nothing.
void keepFieldStartsShown();

} // namespace veltro
