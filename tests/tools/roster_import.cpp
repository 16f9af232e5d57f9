// Reads a roster file (CSV, text or ".xlsx") as the student manager's import does and prints what
// it gives as JSON: {"lines": [...], "message": "..."}, with exit code 0. When the file gives no
// students it prints the Korean reason to standard error and exits with 3; a file that cannot be
// opened, or a wrong call, exits with 2.
#include "core/data/roster_import.h"

#include <QFileInfo>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

constexpr int kUsage = 2;
constexpr int kNoStudents = 3;

int failWith(const QString& message, int code) {
    const QByteArray text = (message + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    return code;
}

std::string jsonText(const QString& text) {
    return nlohmann::json(text.toStdString()).dump();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2)
        return failWith(u"usage: roster_import FILE"_s, kUsage);
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo(path).isFile())
        return failWith(u"파일이 없어요: "_s + path, kUsage);
    const veltro::RosterRead read = veltro::readRosterFile(path);
    if (!read.isOk())
        return failWith(read.message.value_or(QString()), kNoStudents);
    std::string out = "{\"lines\": [";
    for (qsizetype i = 0; i < read.rows.size(); ++i)
        out += (i ? ", " : "") + jsonText(read.rows[i]);
    out += "], \"message\": " + jsonText(read.message.value_or(QString())) + "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
