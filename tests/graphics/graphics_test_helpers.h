/*
 * Declares the shared file helpers and gives the expected pixels of the 3 x 2 fixture picture. It
 * also defines a texture object that holds only a GL name and a size, so code that takes an
 * ITextureObject can be tested without a GL context.
 */
#pragma once
// Shared pieces of the graphics tests.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ITextureObject.h"
#include "graphics/YOXColor.h"

namespace yoxtest {

// The fixture picture (3 x 2): red, green, blue / white, black, (10, 20, 30, 128).
inline std::vector<YOXColor> FixturePixels(bool alpha) {
    // Row-major, top row first; with alpha false the last pixel is fully opaque, as formats that
    // drop alpha decode it as 255.
    return {YOXMakeColor(255, 0, 0), YOXMakeColor(0, 255, 0),
            YOXMakeColor(0, 0, 255), YOXMakeColor(255, 255, 255),
            YOXMakeColor(0, 0, 0),   YOXMakeColor(10, 20, 30, alpha ? 128 : 255)};
}

std::vector<uint8_t> ReadFile(const std::string& path);
std::string FixturePath(const std::string& name);

// A texture that only names an OpenGL texture (command-list tests without OpenGL).
class FakeTexture final : public ITextureObject {
public:
    // One width and height serve as both the image size and the texture size, and no pixel memory
    // is held.
    FakeTexture(uint32_t name, int width, int height) : m_name(name), m_w(width), m_h(height) {}
    uint32_t* GetPixels() override { return nullptr; }
    void Upload() override {}
    void Release() override {}
    void ReleasePixels() override {}
    int GetWidth() override { return m_w; }
    int GetHeight() override { return m_h; }
    void SetWidth(int w) override { m_w = w; }
    void SetHeight(int h) override { m_h = h; }
    int GetTextureWidth() override { return m_w; }
    int GetTextureHeight() override { return m_h; }
    bool CreateGLTexture() override { return true; }
    void DeleteGLTexture() override {}
    // YOXRect order is left, right, top, bottom, so this covers the whole m_w x m_h area.
    void GetImageRect(YOXRect& out) override { out = {0, m_w, 0, m_h}; }
    void SetImageOffset(int, int) override {}
    int BlitPixels(int, int, const uint32_t*, int, int, int, int, int) override { return 0; }
    // Nonzero, matching CreateGLTexture's success, so callers that ask see a GL texture named
    // m_name.
    int IsGLTexture() override { return 1; }
    void ShrinkTo(int, int) override {}
    uint32_t GetGLName() override { return m_name; }

private:
    // The GL name given back by GetGLName; nothing is created or deleted with it.
    uint32_t m_name;
    int m_w, m_h;
};

}  // namespace yoxtest
