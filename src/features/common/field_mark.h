#pragma once

#include <QString>

class QLineEdit;

namespace veltro {

// Puts the icon `icon` (a name of the icon set) at the start of a one-line field, as a mark of what the field
// is for. It is no button: a tap on it lands in the field.
void addFieldMark(QLineEdit* field, const QString& icon);

} // namespace veltro
