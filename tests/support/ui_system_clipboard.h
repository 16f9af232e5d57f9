#pragma once

#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <atomic>

namespace veltro::test {

// A picture on the clipboard as the system's clipboard offers it: its bytes under their own type and, like
// every platform does for any picture type it knows, the same picture as pixels, decoded from those bytes
// by whoever asks for them. Counts how often the pixels were asked for.
class SystemClipboardPicture final : public QMimeData {
public:
    SystemClipboardPicture(QString format, QByteArray bytes) : m_format(std::move(format)), m_bytes(std::move(bytes)) {}

    [[nodiscard]] int pixelReads() const { return m_pixelReads; }

    [[nodiscard]] QStringList formats() const override { return {m_format, QStringLiteral("application/x-qt-image")}; }
    [[nodiscard]] bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    [[nodiscard]] QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (format == QStringLiteral("application/x-qt-image")) {
            ++m_pixelReads;
            return QImage::fromData(m_bytes);
        }
        if (format == m_format)
            return m_bytes;
        return QMimeData::retrieveData(format, type);
    }

private:
    QString m_format;
    QByteArray m_bytes;
    mutable std::atomic<int> m_pixelReads = 0;
};

} // namespace veltro::test
