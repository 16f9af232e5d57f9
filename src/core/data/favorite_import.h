#pragma once

#include "core/model/result.h"
#include "core/store/clock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class QImage;

// Turning what the teacher pastes or drops into favourites: lines of text into web addresses and
// paths, a pasted picture into a file of its own, and any picture into a small PNG data address for
// the companion character.

namespace veltro {

inline constexpr QStringView kPastedImageEmpty = u"붙여 넣은 사진이 비어 있어요";
inline constexpr QStringView kPasteFailed = u"붙여 넣지 못했어요. 파일을 끌어 놓거나 주소를 직접 적어 주세요";
inline constexpr QStringView kPngEncodeFailed = u"그림을 PNG로 못 바꿨습니다";
inline constexpr QStringView kPictureUnreadable = u"그림을 못 읽었어요. PNG나 JPG로 다시 해 보세요";
inline constexpr QStringView kPastedImageBroken =
    u"붙여 넣은 사진이 깨져 있어 넣지 않았어요. 사진을 다시 복사해 주세요";
inline constexpr QStringView kPastedImageTooLarge =
    u"붙여 넣은 사진이 너무 커서 넣지 않았어요. 줄여서 다시 붙여 넣어 주세요";
inline constexpr QStringView kPastedImagePrefix = u"붙여넣은-사진-";
inline constexpr int kShrunkPictureSide = 240;
// The largest picture the program decodes: a few bytes of header can claim gigabytes of pixels.
inline constexpr int kMaxPictureSide = 12'000;
inline constexpr qint64 kMaxPicturePixels = 50'000'000;

// The web addresses, Windows paths, network paths and existing files or folders in the text, one
// per line, in order and without repeats. "file:" addresses become Windows paths and "www." gets
// "https://" in front. Looks at the file system for full paths that are neither; a bare name is
// never looked up.
[[nodiscard]] QStringList favoriteTargetsFromText(const QString& text);

// Whether a picture of this size may be decoded: within kMaxPictureSide on each side and
// kMaxPicturePixels in all.
[[nodiscard]] bool pictureSizeAllowed(QSize size);

// A pasted picture as the PNG bytes to keep, or why it is not kept: the bytes are no picture of `format`
// ("png", "gif", "jpeg" …) or a cut-off one (kPastedImageBroken), their picture is too large to decode
// (kPastedImageTooLarge), or it could not be made PNG (kPasteFailed). PNG bytes are kept as they came; any
// other picture is decoded and encoded as PNG. The size is read from the header before anything is
// decoded; the decoding itself takes a while for a large picture, so this runs on a worker.
[[nodiscard]] Result<QByteArray> pastedPictureAsPng(QByteArrayView bytes, QByteArrayView format);
// The same for a picture offered only as pixels (what a screenshot key leaves): too large beyond the same
// bounds, else encoded as PNG, which takes seconds for a large screenshot.
[[nodiscard]] Result<QByteArray> pastedPixelsAsPng(const QImage& pixels);

// Keeps a pasted PNG picture as a new file in the pasted-pictures folder of the data folder and
// returns its full path. The bytes are written as they are: pastedPictureAsPng makes them first.
[[nodiscard]] Result<QString> savePastedFavoriteImage(QByteArrayView png, const Clock& clock);

// "data:image/png;base64,…" of the picture as a PNG whose longer side is at most 240 pixels; the
// decoder's error when the bytes are not a picture.
[[nodiscard]] Result<QString> shrinkToDataUrl(QByteArrayView picture);

} // namespace veltro
