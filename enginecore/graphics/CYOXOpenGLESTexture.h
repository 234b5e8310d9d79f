#pragma once
// CYOXOpenGLESTexture: the OpenGL texture kind. The CPU copy is kept at power-of-two
// width and height; the OpenGL texture is made lazily, on the first GetGLName, so
// textures can be loaded before a rendering context exists.

#include <functional>

#include "graphics/CYOXTexturePixels.h"

class CYOXOpenGLESTexture final : public CYOXTexturePixels {
public:
    // Answers whether OpenGL work must wait (the engine is paused: "IsNotActive").
    using InactiveFn = std::function<bool()>;

    // width x height pixels (rows stride pixels apart; null for a blank texture) into an
    // allocation of the next powers of two, shrunk to the OpenGL maximum when larger.
    CYOXOpenGLESTexture(const uint32_t* pixels, int width, int height, int stride,
                        InactiveFn inactive = {});
    // Same, with an allocation of exactly texWidth x texHeight (kind conversion).
    CYOXOpenGLESTexture(const uint32_t* pixels, int width, int height, int stride, int texWidth,
                        int texHeight, InactiveFn inactive = {});
    ~CYOXOpenGLESTexture() override;

    void Upload() override;
    void Release() override;
    bool CreateGLTexture() override;
    void DeleteGLTexture() override;
    int IsGLTexture() override { return 1; }
    void ShrinkTo(int maxWidth, int maxHeight) override;
    uint32_t GetGLName() override;

    // The smallest power of two not below n (1 for n <= 1).
    static int NextPowerOfTwo(int n);
    // OpenGL's largest texture size, asked once a context is current; 0 while unknown.
    static int GetMaxTextureSize();

private:
    void OnPixelsChanged(const YOXRect& changed) override;
    void LogError(const char* what);

    uint32_t m_nName = 0;  // 0: no OpenGL texture
    InactiveFn m_inactive;
};
