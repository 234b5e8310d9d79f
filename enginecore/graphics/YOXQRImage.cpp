// QR images through libqrencode.
#include <qrencode.h>

#include <memory>
#include <string>

#include "graphics/CYOXTextureMgr.h"

namespace {

// Deleter that frees the encoder's result on every return.
struct QRFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

// Renders text as a size x size texture with a quiet zone of 3 modules on each side. Each module
// is m = size / (modules + 6) pixels; for size 256 and 21 modules, m is about 9.48. Returns the
// texture's handle, or kInvalidHandle on failure.
uint32_t CYOXTextureMgr::GenerateQRImage(std::string_view name, std::string_view text, int size) {
    if (name.empty() || size <= 0) return kInvalidHandle;
    // The encoder needs a zero-terminated copy of the text.
    const std::string data(text);
    // Automatic version, lowest correction level, 8-bit data, case kept.
    std::unique_ptr<QRcode, QRFree> code(
        QRcode_encodeString(data.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
    if (!code || code->width <= 0) return kInvalidHandle;
    const int modules = code->width;
    const float m = static_cast<float>(size) / static_cast<float>(modules + 6);
    // Fewer than one pixel per module is refused.
    if (m < 1.0f) return kInvalidHandle;
    // The old texture of this name is removed before the new target is created under it.
    RemoveTexture(name);
    IYOXTexture* entry = GetTexture(CreateTargetTexture(name, size));
    ITextureObject* t = entry ? entry->PeekTextureObject() : nullptr;
    if (!t || !t->GetPixels()) return kInvalidHandle;
    uint32_t* pixels = t->GetPixels();
    // Rows are addressed by the texture's width, not by size.
    const int stride = t->GetTextureWidth();
    for (int i = 0; i < modules; ++i) {
        // Cell edges are truncated from (i + 3) * m, so neighbouring cells meet without gaps: with
        // m = 9.48, module 0 covers rows 28 to 36 and module 1 starts at row 37.
        const int y0 = static_cast<int>((i + 3) * m), y1 = static_cast<int>((i + 3) * m + m);
        for (int j = 0; j < modules; ++j) {
            // Bit 0 of a module byte marks it dark; only dark modules are written.
            if (!(code->data[i * modules + j] & 1)) continue;
            const int x0 = static_cast<int>((j + 3) * m), x1 = static_cast<int>((j + 3) * m + m);
            for (int y = y0; y < y1 && y < size; ++y)
                for (int x = x0; x < x1 && x < size; ++x)
                    pixels[static_cast<size_t>(y) * stride + x] = 0xFF000000u;
        }
    }
    // Uploads the pixels after all modules are drawn.
    t->Upload();
    return entry->GetHandle();
}
