// Reads a configuration document (the bare document or the stored {"config": …, "updatedAt": …}
// envelope) from the file named by its one argument and prints the document as the program would
// write it. On a failed read it prints the error to standard error and exits with 2.
#include "core/model/app_config.h"
#include "core/store/atomic_file.h"
#include "core/store/automatic_backups.h"

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

constexpr int kReadFailed = 2;

int failWith(const QString& message) {
    std::fputs(qPrintable(message + u'\n'), stderr);
    return kReadFailed;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2)
        return failWith(u"usage: config_roundtrip FILE"_s);
    // Read like the program reads: only a plain file (a pipe would block), and no more than the cap.
    const QString path = QString::fromLocal8Bit(argv[1]);
    const veltro::FileRead read = veltro::readFileCapped(path, veltro::kMaxConfigBytes);
    switch (read.status) {
    case veltro::FileRead::Status::ok:
        break;
    case veltro::FileRead::Status::missing:
        return failWith(path + u": no such file"_s);
    case veltro::FileRead::Status::tooLarge:
        return failWith(path + u": larger than a stored document may be"_s);
    case veltro::FileRead::Status::unreadable:
        return failWith(read.fault.detail);
    }
    auto parsed = veltro::json::parse(read.bytes);
    if (!parsed.ok())
        return failWith(parsed.error());
    const veltro::Json& doc = parsed.value();
    const bool envelope = doc.is_object() && doc.contains("config") && doc.contains("updatedAt");
    try {
        auto config = veltro::AppConfig::read(envelope ? doc["config"] : doc);
        if (!config.ok())
            return failWith(config.error());
        const QByteArray out = veltro::json::dump(config.value().toJson()) + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    } catch (const std::exception& e) {
        return failWith(QString::fromUtf8(e.what()));
    }
    return 0;
}
