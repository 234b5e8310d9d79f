/*
 * Captures the OpenGL frame as a 32-bit BMP. Put16 and Put32 append little-endian fields,
 * YOXMakeBMP32 puts both headers in front of the given rows, and YOXSaveGLToImage reads the
 * framebuffer, swaps red and blue and writes the result through a CYOXAtomicFile.
 */
#include "graphics/YOXSaveGLImage.h"

#include <utility>

#include "graphics/YOXGL.h"
#include "services/CYOXAtomicFile.h"
#include "services/DebugTrace.h"

namespace {

// Low byte first, as BMP fields require.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<uint8_t> YOXMakeBMP32(const uint8_t* bgra, int width, int height) {
    // Four bytes per pixel already meet BMP's 4-byte row alignment, so rows need no padding: 100 x
    // 50 gives 20000 bytes and a file of 20054.
    const uint32_t imageSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    constexpr uint32_t kHeaders = 14 + 40;
    std::vector<uint8_t> out;
    out.reserve(kHeaders + imageSize);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + imageSize);
    Put32(out, 0);  // reserved
    // Pixel data starts right after the 54 header bytes.
    Put32(out, kHeaders);
    // BITMAPINFOHEADER
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));  // positive: rows bottom-up
    Put16(out, 1);                              // planes
    Put16(out, 32);                             // bits per pixel
    Put32(out, 0);                              // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 DPI
    Put32(out, 2835);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // important colours
    out.insert(out.end(), bgra, bgra + imageSize);
    return out;
}

bool YOXSaveGLToImage(const std::string& path) {
    // Without a current context the GL dispatch answers null here.
    if (!glGetString(GL_VERSION)) {
        DebugTrace("YOXAPI_SaveGLToImage: no current OpenGL context");
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Leaves out a one-pixel border on every side of the viewport.
    const int width = viewport[2] - 2;
    const int height = viewport[3] - 2;
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // With 4-byte pixels, an alignment of 4 packs the rows with no gaps, which matches the buffer
    // size.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // glReadPixels returns rows bottom-up, the same order a positive BMP height expects, so no
    // flip is needed.
    glReadPixels(viewport[0] + 1, viewport[1] + 1, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // Swaps the red and blue bytes of each pixel to turn RGBA into BGRA.
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    const std::vector<uint8_t> bmp = YOXMakeBMP32(pixels.data(), width, height);
    CYOXAtomicFile file(path);
    if (!file.IsOpen() || !file.Write(bmp.data(), bmp.size()) || !file.Commit()) {
        DebugTrace("YOXAPI_SaveGLToImage: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
