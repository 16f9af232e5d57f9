#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace veltro {

// Asks one yes-or-no question without blocking the board: `onYes` runs only when the teacher
// confirms and `parent` still exists. The dialog deletes itself when answered.
void confirmAction(QWidget* parent, const QString& title, const QString& text, const QString& yesLabel,
                   std::function<void()> onYes);

} // namespace veltro
