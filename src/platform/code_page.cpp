#include "platform/code_page.h"

#include <QStringDecoder>

namespace veltro::platform {

std::optional<QString> decodeSystemCodePage(QByteArrayView bytes) {
#ifdef Q_OS_WIN
    QStringDecoder decoder(QStringConverter::System);
#else
    QStringDecoder decoder("CP949");
#endif
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace veltro::platform
