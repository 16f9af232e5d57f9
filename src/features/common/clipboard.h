#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace veltro {

// What the clipboard or a drop offers for collecting favourites, in the order it is taken: files win
// over a picture, a picture over text. At most one of files, a picture (its bytes or its pixels) and text
// is filled.
struct ClipboardOffer {
    QStringList files;        // native paths of the file references
    QByteArray picture;       // a picture as the bytes offered (PNG, GIF, JPEG, BMP …), still to check and decode
    QByteArray pictureFormat; // the decoder's name of those bytes: "png", "gif", "jpg" …
    QImage pixels;            // a picture offered only as pixels (what a screenshot key leaves), still to encode
    QString text;             // plain text, also the text of a link dragged from a browser

    [[nodiscard]] bool hasPicture() const { return !picture.isEmpty() || !pixels.isNull(); }
};

// Reads what `data` offers. Files are the file references among its URLs; a picture is taken as bytes
// from the registered "PNG" format of Windows, else "image/png", else the first other picture type offered
// that can be decoded, and only as pixels when it comes as nothing else; URLs that are not files (a dragged
// link) count as text. Nothing is decoded here: decoding a large picture holds the board for seconds.
[[nodiscard]] ClipboardOffer clipboardOfferOf(const QMimeData& data);
// The same for the system clipboard; none when there is no clipboard to read.
[[nodiscard]] std::optional<ClipboardOffer> readClipboardOffer();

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
