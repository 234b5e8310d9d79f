/*
 * Holds the size limit shared by the decoders, and the format dispatch. YOXDecodeImage refuses
 * empty input, lets YOXDetectImageFormat choose a format from the leading bytes, and passes the
 * same buffer, image and error on to that decoder.
 */
#include <cstring>

#include "graphics/YOXImage.h"

namespace yox {

bool CheckImageSize(int64_t width, int64_t height, std::string* error) {
    if (width <= 0 || height <= 0) return ImageFail(error, "image has no pixels");
    // Both sides must be 1..16384 and their product at most 2^24: 16384 x 1024 passes, 16384 x
    // 1025 fails. The side tests come first, so the product is taken only from values no larger
    // than 16384.
    if (width > kYOXMaxImageSide || height > kYOXMaxImageSide ||
        width * height > kYOXMaxImagePixels)
        return ImageFail(error, "image too large");
    return true;
}

}  // namespace yox

namespace {

// TGA has no signature, so the header is tested instead: colour-map type 0 or 1, a raw or
// run-length colour-mapped, true-colour or grey image type, a map present exactly for the
// colour-mapped types, and a usual depth at byte 16.
bool IsPlausibleTGA(const uint8_t* d, size_t size) {
    if (size < 18) return false;
    const int mapType = d[1], type = d[2];
    if (mapType > 1) return false;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    if ((type == 1 || type == 9) != (mapType == 1)) return false;
    const int depth = d[16];
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

}  // namespace

YOXImageFormat YOXDetectImageFormat(const uint8_t* d, size_t size) {
    // PCX needs its full 128-byte header, a version byte up to 5 and encoding byte 1. TGA, tested
    // only by plausibility, comes last so that signed formats win.
    if (size >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return YOXImageFormat::PNG;
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return YOXImageFormat::JPEG;
    if (size >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
        return YOXImageFormat::GIF;
    if (size >= 2 && d[0] == 'B' && d[1] == 'M') return YOXImageFormat::BMP;
    if (size >= 128 && d[0] == 0x0A && d[1] <= 5 && d[2] == 1) return YOXImageFormat::PCX;
    if (IsPlausibleTGA(d, size)) return YOXImageFormat::TGA;
    return YOXImageFormat::Unknown;
}

bool YOXDecodeImage(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    // Null or empty input fails here, before detection reads any byte.
    if (!data || size == 0) return yox::ImageFail(error, "empty file");
    switch (YOXDetectImageFormat(data, size)) {
        case YOXImageFormat::PNG:
            return YOXDecodePNG(data, size, out, error);
        case YOXImageFormat::JPEG:
            return YOXDecodeJPEG(data, size, out, error);
        case YOXImageFormat::GIF:
            return YOXDecodeGIF(data, size, out, error);
        case YOXImageFormat::BMP:
            return YOXDecodeBMP(data, size, out, error);
        case YOXImageFormat::PCX:
            return YOXDecodePCX(data, size, out, error);
        case YOXImageFormat::TGA:
            return YOXDecodeTGA(data, size, out, error);
        case YOXImageFormat::Unknown:
            break;
    }
    return yox::ImageFail(error, "unknown image format");
}
