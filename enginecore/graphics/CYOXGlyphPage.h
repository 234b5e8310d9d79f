#pragma once
// CYOXGlyphPage: one 512 x 512 texture of the glyph cache. Glyphs are packed by the
// rectangle packer (best-area rule, no rotation) and found again by their key (code,
// pixel size, outline). The page owns its texture entry; it is not registered with the
// texture manager.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/YOXRect.h"
#include "graphics/CYOXRectPacker.h"

class CYOXTextureMgr;
class IYOXTexture;

class CYOXGlyphPage {
public:
    static constexpr int kSize = 512;

    explicit CYOXGlyphPage(CYOXTextureMgr& textures);
    ~CYOXGlyphPage();
    CYOXGlyphPage(const CYOXGlyphPage&) = delete;
    CYOXGlyphPage& operator=(const CYOXGlyphPage&) = delete;

    static uint64_t Key(uint32_t code, int pixelSize, bool outline) {
        return (uint64_t{code} << 32) | (uint64_t(uint32_t(pixelSize) & 0x7FFFFFFF) << 1) |
               (outline ? 1 : 0);
    }
    // Whether a glyph of width x height fits into an empty page at all.
    static bool Fits(int width, int height, bool outline);

    // The glyph's rectangle in the texture (left, right, top, bottom), or null.
    const YOXRect* Find(uint64_t key) const;
    // Packs a width x height glyph (rows rowLength pixels apart, RGBA32) under key; an
    // outline glyph is stored dilated by one pixel (2 pixels wider and higher). Returns the
    // stored rectangle, or null when the page has no room.
    const YOXRect* Add(uint64_t key, const uint32_t* pixels, int width, int height, int rowLength,
                       bool outline);
    // Forgets every glyph and starts over with a new texture.
    void Empty();

    // The texture (null when the current texture kind cannot make one).
    IYOXTexture* GetTexture() const { return m_pTexture.get(); }
    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }

    // Engine pause and resume.
    void ReleaseGL();
    void RestoreGL();

private:
    CYOXTextureMgr& m_textures;
    std::unique_ptr<IYOXTexture> m_pTexture;
    CYOXRectPacker m_packer;
    std::unordered_map<uint64_t, YOXRect> m_glyphs;
};
