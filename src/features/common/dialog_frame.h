#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace veltro {

// What the board's small dialogs share: the key, the help line over the field and the button texts.
// An empty confirm text leaves the confirm button out (the field then answers by itself).
struct DialogFrameRequest {
    QString key;
    QString helpText;
    QString cancelText = QStringLiteral("그만두기");
    QString confirmText;
};

// Opens a dialog over the opener's window without blocking: the help line, `field`, then "cancel" and
// "confirm" at the right (keys: the request's key followed by "-cancel" and "-confirm"). `onAccepted` runs
// only while the opener still exists and is shown, since the answer can come long after the tap and the
// screen that asked may have gone or be hidden by then. The dialog deletes itself when closed.
QDialog* openDialogFrame(QWidget* opener, const DialogFrameRequest& request, QWidget* field,
                         std::function<void()> onAccepted);

} // namespace veltro
