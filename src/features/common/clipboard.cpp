#include "features/common/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_WIN
#include "platform/win/clipboard_png_win.h"
#endif

using namespace Qt::StringLiterals;

namespace veltro {

namespace clipboard_detail {

// How Qt names the format that Windows programs register as "PNG" (screenshots, browsers, Office).
constexpr QStringView kWindowsPngFormat = u"application/x-qt-windows-mime;value=\"PNG\"";

QByteArray pngOf(const QMimeData& data) {
    for (const QString& format : {kWindowsPngFormat.toString(), u"image/png"_s}) {
        if (data.hasFormat(format)) {
            QByteArray bytes = data.data(format);
            if (!bytes.isEmpty())
                return bytes;
        }
    }
    return {};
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
    offer.png = clipboard_detail::pngOf(data);
    if (offer.png.isEmpty() && data.hasImage())
        offer.picture = qvariant_cast<QImage>(data.imageData());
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

QByteArray offeredPng(const ClipboardOffer& offer) {
    if (!offer.png.isEmpty() || offer.picture.isNull())
        return offer.png;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !offer.picture.save(&buffer, "PNG"))
        return {};
    return bytes;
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
