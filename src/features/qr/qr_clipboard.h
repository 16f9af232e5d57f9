#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace veltro {

// What the QR tool hands its clipboard reader: called once with the clipboard's plain text, or none.
using ClipboardTextReply = std::function<void(std::optional<QString>)>;

// Reads the clipboard's plain text; none when it holds no text or cannot be read.
void readClipboardText(const ClipboardTextReply& reply);
// Puts the text on the clipboard. False when there is no clipboard.
bool copyTextToClipboard(const QString& text);
// Puts a PNG picture on the clipboard as its one item, in the format the platform's other programs paste:
// "image/png" here, the registered "PNG" format on Windows, where `owner` (the program's window) owns it.
// False when that failed.
bool copyPngToClipboard(const QByteArray& png, const QWidget* owner);

} // namespace veltro
