#pragma once

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace veltro {

// One answer a choice dialog offers: its key (the button's object name, handed back when chosen) and its text.
struct ChoiceOption {
    QString key;
    QString label;
};

// Asks the teacher to pick one of a few answers without blocking the board: the title over one button per
// option, in order, and a last "그만두기" (key: the dialog's key followed by "-cancel"). Choosing an option
// closes the dialog and hands its key to `onChosen`, only while `opener` still exists and is shown;
// "그만두기" or dismissing the dialog calls nothing. The dialog deletes itself when closed.
QDialog* openChoiceDialog(QWidget* opener, const QString& key, const QString& title, const QList<ChoiceOption>& options,
                          std::function<void(const QString& chosenKey)> onChosen);

} // namespace veltro
