#pragma once
// YOXImage: a decoded picture, RGBA32 pixels (red in the lowest byte), rows top to bottom,
// and the image decoders and PNG encoder. Decoders take the whole file in memory, never
// read outside it, and refuse pictures larger than kYOXMaxImagePixels; on failure they
// return false and say why in error (when given), leaving out untouched.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct YOXImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Largest accepted side and pixel count of a decoded picture.
constexpr int kYOXMaxImageSide = 16384;
constexpr int64_t kYOXMaxImagePixels = int64_t{1} << 24;

enum class YOXImageFormat { Unknown, PNG, JPEG, GIF, BMP, PCX, TGA };

// Format by signature (TGA, which has none, by a plausible header).
YOXImageFormat YOXDetectImageFormat(const uint8_t* data, size_t size);
// Detects the format and decodes.
bool YOXDecodeImage(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);

bool YOXDecodePNG(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);
bool YOXDecodeJPEG(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);
bool YOXDecodeGIF(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);
bool YOXDecodeBMP(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);
bool YOXDecodePCX(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);
bool YOXDecodeTGA(const uint8_t* data, size_t size, YOXImage& out, std::string* error = nullptr);

// PNG bytes of width x height pixels (rows stride pixels apart); empty on failure.
std::vector<uint8_t> YOXEncodePNG(const uint32_t* pixels, int width, int height, int stride);

namespace yox {
// Shared by the decoders: checks the size and sets error.
bool CheckImageSize(int64_t width, int64_t height, std::string* error);
inline bool ImageFail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}
}  // namespace yox
