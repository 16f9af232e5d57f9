#pragma once

#include <QString>
#include <QTime>
#include <functional>

class QDialog;
class QWidget;

namespace veltro {

// A small dialog for one time of day (hours and minutes), opened with open(); `onChosen` runs only when the
// teacher confirms, and never after `parent` is gone. The dialog deletes itself when it closes.
struct TimePickerOptions {
    QTime initial;
    QString title;
    QString cancelText;
    QString confirmText;
};

QDialog* openTimePicker(QWidget* parent, const TimePickerOptions& options, std::function<void(QTime)> onChosen);

} // namespace veltro
