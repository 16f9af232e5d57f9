// Reads a configuration document (the bare document or the stored {"config": …, "updatedAt": …}
// envelope) from the file named by its one argument and prints the document as the program would
// write it. On a failed read it prints the error to standard error and exits with 2.
#include "core/model/app_config.h"

#include <QFile>
#include <cstdio>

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
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return failWith(file.errorString());
    auto parsed = veltro::json::parse(file.readAll());
    if (!parsed.ok())
        return failWith(parsed.error());
    const veltro::Json& doc = parsed.value();
    const bool envelope = doc.is_object() && doc.contains("config") && doc.contains("updatedAt");
    auto config = veltro::AppConfig::read(envelope ? doc["config"] : doc);
    if (!config.ok())
        return failWith(config.error());
    const QByteArray out = veltro::json::dump(config.value().toJson()) + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
