/*
 * Packs glyph bitmaps into one texture page and finds them again by key. Add reserves a padded
 * slot from the packer, blits the pixels (dilated for outlines) one pixel inside it and records
 * the inner rectangle. Empty resets the map and packer, then clears the existing texture's pixels
 * or makes a new texture. ReleaseGL and RestoreGL only drop and rebuild the GL side.
 */
#include "graphics/CYOXGlyphPage.h"

#include <algorithm>

#include "graphics/CYOXDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXBlendFunc.h"

CYOXGlyphPage::CYOXGlyphPage(CYOXTextureMgr& textures) : m_textures(textures) {
    Empty();
}

CYOXGlyphPage::~CYOXGlyphPage() = default;

bool CYOXGlyphPage::Fits(int width, int height, bool outline) {
    // One pixel of padding per side, plus two more for outlines because dilation grows the glyph:
    // a 510-wide plain glyph fits, but a 509-wide outline glyph does not.
    const int pad = outline ? 4 : 2;
    return width >= 0 && height >= 0 && width <= kSize - pad && height <= kSize - pad;
}

const YOXRect* CYOXGlyphPage::Find(uint64_t key) const {
    auto it = m_glyphs.find(key);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

void CYOXGlyphPage::Empty() {
    m_glyphs.clear();
    m_packer.Init(kSize, kSize, false);
    // The entry stays (text caches refer to it); its pixels are cleared.
    if (ITextureObject* object = m_pTexture ? m_pTexture->PeekTextureObject() : nullptr;
        object && object->GetPixels()) {
        // One zeroed buffer is built on first use and shared by every page.
        static const std::vector<uint32_t> blank(static_cast<size_t>(kSize) * kSize, 0);
        object->BlitPixels(0, 0, blank.data(), kSize, kSize, kSize, BM_REPLACE, YOX_PIXEL_RGBA32);
        return;
    }
    // With no texture to clear, a new one is made; if creation fails, m_pTexture stays null and
    // Add refuses every glyph.
    m_pTexture.reset();
    if (auto object = m_textures.CreateTextureObject(nullptr, kSize, kSize, kSize, true))
        m_pTexture = std::make_unique<IYOXTexture>(m_textures, std::move(object));
}

const YOXRect* CYOXGlyphPage::Add(uint64_t key, const uint32_t* pixels, int width, int height,
                                  int rowLength, bool outline) {
    if (const YOXRect* found = Find(key)) return found;
    if (!m_pTexture || !Fits(width, height, outline) || rowLength < width) return nullptr;
    const int pad = outline ? 4 : 2;
    // A 10 x 12 outline glyph asks for a 14 x 16 slot: the 12 x 14 dilated image plus a one-pixel
    // border.
    const YOXPackRect placed = m_packer.Insert(width + pad, height + pad, PACK_BEST_AREA_FIT);
    if (placed.height == 0) return nullptr;
    const YOXRect slot{placed.x, placed.x + placed.width, placed.y, placed.y + placed.height};
    ITextureObject* texture = m_pTexture->GetTextureObject();
    int w = width, h = height;
    if (!outline) {
        if (w > 0 && h > 0)
            texture->BlitPixels(slot.left + 1, slot.top + 1, pixels, w, h, rowLength, BM_REPLACE,
                                YOX_PIXEL_RGBA32);
    } else {
        // The glyph set at the nine offsets of a 3 x 3 square: dilated by one pixel.
        w = width + 2;
        h = height + 2;
        std::vector<uint32_t> scratch(static_cast<size_t>(w) * h, 0);
        const YOXPixelFunc set = YOXGetPixelFunc(BM_SET);
        for (int dy = 0; dy <= 2; ++dy)
            for (int dx = 0; dx <= 2; ++dx)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        // Each source pixel is written at nine shifted positions, combined through
                        // the BM_SET pixel function with kYOXWhite.
                        uint32_t& d = scratch[static_cast<size_t>(y + dy) * w + x + dx];
                        d = set(d, pixels[static_cast<size_t>(y) * rowLength + x], kYOXWhite);
                    }
        texture->BlitPixels(slot.left + 1, slot.top + 1, scratch.data(), w, h, w, BM_REPLACE,
                            YOX_PIXEL_RGBA32);
    }
    // The border is excluded and right and bottom are exclusive, so a plain 10 x 12 glyph in a
    // slot at 0,0 gives 1, 11, 1, 13.
    const YOXRect rect{slot.left + 1, slot.left + 1 + w, slot.top + 1, slot.top + 1 + h};
    return &m_glyphs.emplace(key, rect).first->second;
}

void CYOXGlyphPage::ReleaseGL() {
    if (m_pTexture && m_pTexture->PeekTextureObject())
        m_pTexture->PeekTextureObject()->DeleteGLTexture();
}

void CYOXGlyphPage::RestoreGL() {
    if (m_pTexture && m_pTexture->PeekTextureObject())
        m_pTexture->PeekTextureObject()->CreateGLTexture();
}
