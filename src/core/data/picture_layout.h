#pragma once

#include <QByteArrayView>
#include <QSize>
#include <optional>

namespace veltro {

// What a picture file's own structure says of it, read without decoding a pixel: the size its header claims
// and whether the bytes reach the end of its picture data and the file's end mark. The GIF, JPEG and BMP
// decoders fill what is missing of a cut-off file with black or grey and call it a picture, so only this
// tells that it is not whole.
struct PictureLayout {
    QSize size;         // invalid when the bytes do not even hold a header of their type
    bool whole = false; // the bytes hold all of the picture's data and the file's end mark where it has one
};

// The layout of a PNG, GIF, JPEG or BMP file (`format` as the decoders name it: "png", "gif", "jpg", "jpeg",
// "bmp"); none for other types, and for the rare BMP kinds whose data this does not measure: their decoders
// judge. For a GIF the first frame, the one a picture is made of, must give all of its pixels.
[[nodiscard]] std::optional<PictureLayout> pictureLayoutOf(QByteArrayView bytes, QByteArrayView format);

} // namespace veltro
