#pragma once

#include <QString>

class QLineEdit;

namespace veltro {

// Puts the icon `icon` (a name of the icon set) at the start of a one-line field, as a mark of what the field
// is for. It is no button: a tap on it lands in the field.
void addFieldMark(QLineEdit* field, const QString& icon);

} // namespace veltro

namespace veltro {

// Puts a round clear button at the end of a one-line field, shown while the field holds text; a tap on it
// empties the field. `key` names the button.
void addFieldClear(QLineEdit* field, const QString& key);

} // namespace veltro
