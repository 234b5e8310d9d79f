// PNG through libpng's simplified interface (it catches libpng's errors itself).
#include <png.h>

#include <cstring>

#include "graphics/YOXImage.h"

bool YOXDecodePNG(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return yox::ImageFail(error, "damaged PNG header");
    if (!yox::CheckImageSize(image.width, image.height, error)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return yox::ImageFail(error, "damaged PNG data");
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> YOXEncodePNG(const uint32_t* pixels, int width, int height, int stride) {
    std::vector<uint8_t> bytes;
    if (!pixels || width <= 0 || height <= 0 || stride < width) return bytes;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 rowStride = stride * 4;  // in components
    // One pass into a buffer of the largest size the image can take (asking for the exact
    // size first would compress it twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, rowStride, nullptr)) {
        bytes.clear();
        return bytes;
    }
    bytes.resize(size);
    return bytes;
}
