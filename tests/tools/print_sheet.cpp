// Writes the page of one printed sheet, built from the arguments in a JSON file, to standard output,
// so a sheet can be looked at or checked in a browser without the board. Run without arguments for
// the forms it reads.
#include "print_sheet_args.h"

#include "core/store/atomic_file.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFailed = 2;
// Fixtures are small; a stray huge file is refused rather than read.
constexpr qint64 kMaxArgsBytes = 16 * 1024 * 1024;

int failWith(const QString& message) {
    std::fputs(qPrintable(message + u'\n'), stderr);
    return kFailed;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3)
        return failWith(veltro::print_args::usage());
    const QString builder = QString::fromLocal8Bit(argv[1]);
    if (!veltro::print_args::builderNames().contains(builder))
        return failWith(u"unknown builder: "_s + builder + u"\n\n"_s + veltro::print_args::usage());
    const veltro::FileRead read = veltro::readFileCapped(QString::fromLocal8Bit(argv[2]), kMaxArgsBytes);
    if (read.status != veltro::FileRead::Status::ok)
        return failWith(u"cannot read "_s + QString::fromLocal8Bit(argv[2]));
    const auto parsed = veltro::json::parse(read.bytes);
    if (!parsed.ok())
        return failWith(parsed.error());
    const auto page = veltro::print_args::buildPage(builder, parsed.value());
    if (!page.ok())
        return failWith(page.error());
    const QByteArray out = page.value().toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
