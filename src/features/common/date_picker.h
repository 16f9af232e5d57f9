#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace veltro {

// The board's day chooser: a calendar in a small dialog with a title and two buttons, limited to a range
// of days. It opens with open(), so the board's clock keeps ticking, and answers only when a day is chosen.
struct DatePickerOptions {
    QDate initial;
    QDate first; // the earliest day offered
    QDate last;  // the latest day offered
    QString title;
    QString cancelText;
    QString confirmText;
};

// A starting day outside the range (an old stored day, a day typed by hand into the document) opens on the
// nearest end of the range instead of failing. `onChosen` runs at most once, and never after `parent` is gone.
// Returns the dialog, which deletes itself when it closes.
QDialog* openDatePicker(QWidget* parent, const DatePickerOptions& options, std::function<void(QDate)> onChosen);

// The starting day the picker shows for `initial` in [first, last]; an invalid day starts at `first`.
[[nodiscard]] QDate clampedDay(QDate initial, QDate first, QDate last);

} // namespace veltro
