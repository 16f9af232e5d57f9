#include "core/data/favorite_import.h"

#include "core/data/backup_bundle.h"
#include "core/data/picture_layout.h"
#include "core/data/windows_paths.h"
#include "core/logic/links/favorites.h"
#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <optional>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

bool looksLikeFavoriteTarget(const QString& text) {
    const QString lower = text.toLower();
    // Only a full path is looked up: a bare word such as "국어" must not turn into a favourite because
    // a file of that name happens to lie in the program's working folder.
    return lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s) || startsWithDrive(text) ||
           text.startsWith(u"\\\\"_s) || (QDir::isAbsolutePath(text) && QFileInfo::exists(text));
}

// The scheme of an address ("file" of "FILE:///C:/a"), lower-cased; empty when the text has none.
QString schemeOf(const QString& text) {
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.\\-]*):"_s);
    const QRegularExpressionMatch match = scheme.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The picture as a PNG file's bytes; none when it could not be encoded.
std::optional<QByteArray> pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "png");
    if (!writer.write(picture) || png.isEmpty())
        return std::nullopt;
    return png;
}

} // namespace

QStringList favoriteTargetsFromText(const QString& text) {
    static const QRegularExpression lineBreaks(u"[\\r\\n]+"_s);
    QStringList targets;
    for (const QString& piece : text.split(lineBreaks)) {
        QString target = normalizePath(piece);
        if (target.isEmpty())
            continue;
        if (schemeOf(target) == u"file") {
            const std::optional<QString> path = windowsPathOfFileUrl(target);
            if (!path)
                continue;
            target = *path;
        } else if (target.toLower().startsWith(u"www."_s)) {
            target = u"https://"_s + target;
        }
        if (!looksLikeFavoriteTarget(target))
            continue;
        if (std::any_of(targets.cbegin(), targets.cend(), [&](const QString& t) { return isSamePath(t, target); }))
            continue;
        targets.append(target);
    }
    return targets;
}

bool pictureSizeAllowed(QSize size) {
    return size.isValid() && size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide &&
           qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

Result<QByteArray> pastedPictureAsPng(QByteArrayView bytes, QByteArrayView format) {
    const auto refuse = [](QStringView why) { return Result<QByteArray>::failure(why.toString()); };
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toByteArray());
    // The decoders make a picture of a cut-off GIF, JPEG or BMP and of a PNG without its end, so the file's
    // own structure is read first; the decoders of other types refuse a cut-off file themselves.
    const std::optional<PictureLayout> layout = pictureLayoutOf(bytes, format);
    const QSize size = layout ? layout->size : reader.size();
    if (!size.isValid())
        return refuse(kPastedImageBroken);
    if (!pictureSizeAllowed(size))
        return refuse(kPastedImageTooLarge);
    if (layout && !layout->whole)
        return refuse(kPastedImageBroken);
    // A picture within the bounds may still take more than the reader's usual allowance, at eight bytes
    // a pixel for sixteen-bit colour.
    reader.setAllocationLimit(int(kMaxPicturePixels * 8 / (1024 * 1024)) + 1);
    // Damaged data inside a file that reaches its end is found only by decoding it all.
    const QImage picture = reader.read();
    if (picture.isNull())
        return refuse(kPastedImageBroken);
    if (format == "png")
        return bytes.toByteArray();
    return pastedPixelsAsPng(picture);
}

Result<QByteArray> pastedPixelsAsPng(const QImage& pixels) {
    if (!pictureSizeAllowed(pixels.size()))
        return Result<QByteArray>::failure(kPastedImageTooLarge.toString());
    std::optional<QByteArray> png = pngOf(pixels);
    if (!png)
        return Result<QByteArray>::failure(kPasteFailed.toString());
    return *std::move(png);
}

Result<QString> savePastedFavoriteImage(QByteArrayView png, const Clock& clock) {
    if (png.isEmpty())
        return Result<QString>::failure(kPastedImageEmpty.toString());
    const QString folder = pastedImagesFolder(AppPaths::dataDir());
    if (!QDir().mkpath(folder))
        return Result<QString>::failure(u"사진 폴더를 만들지 못했어요: "_s + QDir::toNativeSeparators(folder));
    // Named by the time; two pastes within one tick must not land on one file.
    qint64 micros = clock.nowMs() * 1000;
    QString path;
    do {
        path = QDir(folder).filePath(kPastedImagePrefix + QString::number(micros++) + u".png"_s);
    } while (QFileInfo::exists(path));
    if (const FileResult written = writeFileAtomically(path, png); !written)
        return Result<QString>::failure(written.error().detail);
    return QDir::toNativeSeparators(path);
}

Result<QString> shrinkToDataUrl(QByteArrayView picture) {
    QByteArray bytes = picture.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    QSize size;
    {
        QImageReader probe(&buffer);
        size = probe.size();
        if (!size.isValid()) {
            const QImage full = probe.read();
            if (full.isNull())
                return Result<QString>::failure(probe.errorString());
            size = full.size();
        }
    }
    buffer.seek(0);
    QImageReader reader(&buffer);
    const int longer = std::max(size.width(), size.height());
    if (longer > kShrunkPictureSide) {
        const auto follow = [&](int side, int other) {
            return std::max(1, qRound(double(side) * kShrunkPictureSide / double(other)));
        };
        reader.setScaledSize(size.width() >= size.height()
                                 ? QSize(kShrunkPictureSide, follow(size.height(), size.width()))
                                 : QSize(follow(size.width(), size.height()), kShrunkPictureSide));
    }
    const QImage image = reader.read();
    if (image.isNull())
        return Result<QString>::failure(reader.errorString());

    const std::optional<QByteArray> png = pngOf(image);
    if (!png)
        return Result<QString>::failure(kPngEncodeFailed.toString());
    return QString(u"data:image/png;base64,"_s + QString::fromLatin1(png->toBase64()));
}

} // namespace veltro
