// JPEG through libjpeg. libjpeg reports errors through a handler that must not return;
// the handler jumps back here, and only plain data lives across the jump.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "graphics/YOXImage.h"

namespace {

struct ErrorMgr {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool damaged;
};

void OnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1);
}
// libjpeg repairs damaged data with a warning (level -1) and goes on; such a picture is
// refused rather than shown half grey.
void OnEmit(j_common_ptr cinfo, int level) {
    if (level < 0) reinterpret_cast<ErrorMgr*>(cinfo->err)->damaged = true;
}
void OnMessage(j_common_ptr) {}

// Runs the decode; returns false on a libjpeg error. pixels is sized before any jump can
// happen past its construction.
bool Decode(jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size,
            std::vector<uint32_t>& pixels, int& width, int& height, std::string* error) {
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return yox::ImageFail(error, "damaged JPEG header");
    if (!yox::CheckImageSize(cinfo.image_width, cinfo.image_height, error)) return false;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) return yox::ImageFail(error, "unsupported JPEG colours");
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    pixels.resize(static_cast<size_t>(width) * height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(&pixels[static_cast<size_t>(cinfo.output_scanline) * width]);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    if (cmyk) {
        // Adobe writes CMYK inverted: each channel is already 255 - ink.
        for (uint32_t& p : pixels) {
            const uint32_t c = p & 0xFF, m = (p >> 8) & 0xFF, y = (p >> 16) & 0xFF, k = p >> 24;
            p = (c * k / 255) | ((m * k / 255) << 8) | ((y * k / 255) << 16) | 0xFF000000u;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

bool YOXDecodeJPEG(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = OnMessage;
    err.base.emit_message = OnEmit;
    err.damaged = false;
    // Declared before setjmp so nothing with a destructor is skipped by the jump.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool ok = false;
    if (setjmp(err.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        ok = Decode(cinfo, data, size, pixels, width, height, error);
    } else {
        ok = yox::ImageFail(error, "damaged JPEG data");
    }
    jpeg_destroy_decompress(&cinfo);
    if (ok && err.damaged) ok = yox::ImageFail(error, "damaged JPEG data");
    if (!ok) return false;
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}
