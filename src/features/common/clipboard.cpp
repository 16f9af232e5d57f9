#include "features/common/clipboard.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#ifdef Q_OS_WIN
#include "platform/win/clipboard_png_win.h"
#endif

using namespace Qt::StringLiterals;

namespace veltro {

namespace clipboard_detail {

// A picture type the clipboard may offer as bytes, with the decoder's name of those bytes.
struct PictureFormat {
    QString format;
    QByteArray decoder;
};

// How Qt names the formats that Windows programs register for pictures (screenshots, browsers, Office);
// Windows calls JPEG "JFIF". PNG comes first of all.
const QString kWindowsPngFormat = u"application/x-qt-windows-mime;value=\"PNG\""_s;
const QList<PictureFormat> kWindowsPictureFormats{
    {u"application/x-qt-windows-mime;value=\"GIF\""_s, "gif"},
    {u"application/x-qt-windows-mime;value=\"JFIF\""_s, "jpg"},
};

// The picture types to try, in order: PNG, then the others `data` offers in its own order.
QList<PictureFormat> pictureFormatsOf(const QMimeData& data) {
    QList<PictureFormat> formats{{kWindowsPngFormat, "png"}, {u"image/png"_s, "png"}};
    for (const QString& format : data.formats()) {
        const auto same = [&format](const PictureFormat& known) { return known.format == format; };
        if (std::any_of(formats.cbegin(), formats.cend(), same))
            continue;
        if (const auto windows = std::find_if(kWindowsPictureFormats.cbegin(), kWindowsPictureFormats.cend(), same);
            windows != kWindowsPictureFormats.cend()) {
            formats.append(*windows);
        } else if (format.startsWith(u"image/"_s)) {
            const QList<QByteArray> decoders = QImageReader::imageFormatsForMimeType(format.toLatin1());
            if (!decoders.isEmpty())
                formats.append({format, decoders.first()});
        }
    }
    return formats;
}

} // namespace clipboard_detail

ClipboardOffer clipboardOfferOf(const QMimeData& data) {
    ClipboardOffer offer;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            offer.files.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    if (!offer.files.isEmpty())
        return offer;
    // Bytes are only read here, as the toolkit requires; the platform's pixels of the same picture would be
    // decoded from them on this thread.
    for (const clipboard_detail::PictureFormat& format : clipboard_detail::pictureFormatsOf(data)) {
        if (!data.hasFormat(format.format))
            continue;
        offer.picture = data.data(format.format);
        if (!offer.picture.isEmpty()) {
            offer.pictureFormat = format.decoder;
            return offer;
        }
    }
    if (data.hasImage())
        offer.pixels = qvariant_cast<QImage>(data.imageData());
    if (offer.hasPicture())
        return offer;
    if (data.hasText()) {
        offer.text = data.text();
    } else if (data.hasUrls()) {
        QStringList links;
        for (const QUrl& url : data.urls())
            links.append(url.toString());
        offer.text = links.join(u'\n');
    }
    return offer;
}

std::optional<ClipboardOffer> readClipboardOffer() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr)
        return std::nullopt;
    return clipboardOfferOf(*data);
}

void readClipboardText(const ClipboardTextReply& reply) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasText()) {
        reply(std::nullopt);
        return;
    }
    reply(data->text());
}

bool copyTextToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text);
    return true;
}

bool copyPngToClipboard(const QByteArray& png, const QWidget* owner) {
    if (png.isEmpty()) {
        return false;
    }
#ifdef Q_OS_WIN
    if (owner == nullptr) {
        return false;
    }
    return platform::win::setClipboardPng(reinterpret_cast<void*>(owner->window()->winId()),
                                          reinterpret_cast<const unsigned char*>(png.constData()),
                                          std::size_t(png.size()));
#else
    Q_UNUSED(owner);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    auto* data = new QMimeData;
    data->setData(u"image/png"_s, png);
    clipboard->setMimeData(data); // the clipboard owns it
    return true;
#endif
}

} // namespace veltro
