#pragma once

#include "core/model/result.h"
#include "core/store/clock.h"

#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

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

// Why pasted bytes are not kept as a picture: they are no PNG picture or a cut-off one
// (kPastedImageBroken), or their picture is too large to decode (kPastedImageTooLarge); nothing when
// they decode whole. The size is read from the header before anything is decoded; the decoding itself
// takes a while for a large picture, so this runs on a worker.
[[nodiscard]] std::optional<QString> refusePastedPicture(QByteArrayView png);

// Keeps a pasted PNG picture as a new file in the pasted-pictures folder of the data folder and
// returns its full path. The bytes are written as they are: refusePastedPicture checks them first.
[[nodiscard]] Result<QString> savePastedFavoriteImage(QByteArrayView png, const Clock& clock);

// "data:image/png;base64,…" of the picture as a PNG whose longer side is at most 240 pixels; the
// decoder's error when the bytes are not a picture.
[[nodiscard]] Result<QString> shrinkToDataUrl(QByteArrayView picture);

} // namespace veltro
