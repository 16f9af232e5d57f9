#pragma once

class QLineEdit;

namespace veltro {

// Korean is typed by composing syllables, and the syllable being composed is not yet part of the field's
// text. A field that acts on Enter (adding a rule, giving a coupon) would lose the last syllable when Enter
// reaches it first, so this commits a syllable still being composed into `field` before its Enter is
// handled. The watcher is owned by the field.
void commitCompositionOnEnter(QLineEdit* field);

} // namespace veltro
