#pragma once
// CYOXImageTexture: the software texture kind, used with the software drawing context.
// The allocated size is the image's own size; there is no GPU side.

#include "graphics/CYOXTexturePixels.h"

class CYOXImageTexture final : public CYOXTexturePixels {
public:
    // width x height pixels, rows stride pixels apart (null: blank).
    CYOXImageTexture(const uint32_t* pixels, int width, int height, int stride);

    void Upload() override {}
    void Release() override { std::vector<uint32_t>().swap(m_pixels); }
    // The image kind keeps its pixels: they are all it has.
    void ReleasePixels() override {}
    bool CreateGLTexture() override { return false; }
    void DeleteGLTexture() override {}
    int IsGLTexture() override { return 0; }
    void ShrinkTo(int, int) override {}
    uint32_t GetGLName() override { return 0; }
};
