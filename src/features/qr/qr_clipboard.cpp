/*
 * Thin wrappers over the application clipboard for the QR tool: one reads plain text through a
 * reply callback, the others write text or PNG bytes and return false when no clipboard is
 * available. On Windows the PNG goes through a platform helper with the owner's top-level window
 * handle; elsewhere it is set as an image/png MIME item.
 */
#include "features/qr/qr_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#ifdef Q_OS_WIN
#include "platform/win/clipboard_png_win.h"
#endif

using namespace Qt::StringLiterals;

namespace veltro {

void readClipboardText(const ClipboardTextReply& reply) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasText()) {
        reply(std::nullopt);
        return;
    }
    // The reply is called synchronously, before this function returns.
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
