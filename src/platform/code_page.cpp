#include "platform/code_page.h"

#include <QStringDecoder>

namespace veltro::platform {

std::optional<QString> decodeSystemCodePage(QByteArrayView bytes) {
#ifdef Q_OS_WIN
    QStringDecoder decoder(QStringConverter::System);
#else
    // Excel and Notepad write Windows' table of the code page: "CP949" names IBM's here, which reads only
    // the syllables of KS X 1001 right and turns the rest into other characters.
    QStringDecoder decoder("windows-949");
#endif
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace veltro::platform
