#include "graphics/CYOXGlyphPage.h"

#include <algorithm>
#include <climits>

#include "graphics/CYOXDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXBlendFunc.h"

CYOXGlyphPage::CYOXGlyphPage(CYOXTextureMgr& textures) : m_textures(textures) {
    Empty();
}

CYOXGlyphPage::~CYOXGlyphPage() = default;

bool CYOXGlyphPage::Fits(int width, int height, bool outline) {
    const int pad = outline ? 4 : 2;
    return width >= 0 && height >= 0 && width <= kSize - pad && height <= kSize - pad;
}

const YOXRect* CYOXGlyphPage::Find(uint64_t key) const {
    auto it = m_glyphs.find(key);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

void CYOXGlyphPage::Empty() {
    m_glyphs.clear();
    m_free.assign(1, YOXRect{0, kSize, 0, kSize});
    // The entry stays (text caches refer to it); its pixels are cleared.
    if (ITextureObject* object = m_pTexture ? m_pTexture->PeekTextureObject() : nullptr;
        object && object->GetPixels()) {
        static const std::vector<uint32_t> blank(static_cast<size_t>(kSize) * kSize, 0);
        object->BlitPixels(0, 0, blank.data(), kSize, kSize, kSize, BM_REPLACE, YOX_PIXEL_RGBA32);
        return;
    }
    m_pTexture.reset();
    if (auto object = m_textures.CreateTextureObject(nullptr, kSize, kSize, kSize, true))
        m_pTexture = std::make_unique<IYOXTexture>(m_textures, std::move(object));
}

const YOXRect* CYOXGlyphPage::Add(uint64_t key, const uint32_t* pixels, int width, int height,
                                  int rowLength, bool outline) {
    if (const YOXRect* found = Find(key)) return found;
    if (!m_pTexture || !Fits(width, height, outline) || rowLength < width) return nullptr;
    const int pad = outline ? 4 : 2;
    YOXRect slot;
    if (!Pack(width + pad, height + pad, slot)) return nullptr;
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
                        uint32_t& d = scratch[static_cast<size_t>(y + dy) * w + x + dx];
                        d = set(d, pixels[static_cast<size_t>(y) * rowLength + x], kYOXWhite);
                    }
        texture->BlitPixels(slot.left + 1, slot.top + 1, scratch.data(), w, h, w, BM_REPLACE,
                            YOX_PIXEL_RGBA32);
    }
    const YOXRect rect{slot.left + 1, slot.left + 1 + w, slot.top + 1, slot.top + 1 + h};
    return &m_glyphs.emplace(key, rect).first->second;
}

bool CYOXGlyphPage::Pack(int width, int height, YOXRect& out) {
    int bestArea = INT_MAX, bestShort = INT_MAX;
    const YOXRect* best = nullptr;
    for (const YOXRect& f : m_free) {
        const int fw = f.Width(), fh = f.Height();
        if (fw < width || fh < height) continue;
        const int area = fw * fh - width * height;
        const int shortSide = std::min(fw - width, fh - height);
        if (area < bestArea || (area == bestArea && shortSide < bestShort)) {
            best = &f;
            bestArea = area;
            bestShort = shortSide;
        }
    }
    if (!best) return false;
    out = {best->left, best->left + width, best->top, best->top + height};
    SplitFree(out);
    PruneFree();
    return true;
}

void CYOXGlyphPage::SplitFree(const YOXRect& used) {
    std::vector<YOXRect> next;
    next.reserve(m_free.size() + 4);
    for (const YOXRect& f : m_free) {
        if (used.left >= f.right || used.right <= f.left || used.top >= f.bottom ||
            used.bottom <= f.top) {
            next.push_back(f);
            continue;
        }
        if (used.left > f.left) next.push_back({f.left, used.left, f.top, f.bottom});
        if (used.right < f.right) next.push_back({used.right, f.right, f.top, f.bottom});
        if (used.top > f.top) next.push_back({f.left, f.right, f.top, used.top});
        if (used.bottom < f.bottom) next.push_back({f.left, f.right, used.bottom, f.bottom});
    }
    m_free.swap(next);
}

void CYOXGlyphPage::PruneFree() {
    auto contains = [](const YOXRect& a, const YOXRect& b) {
        return b.left >= a.left && b.right <= a.right && b.top >= a.top && b.bottom <= a.bottom;
    };
    std::vector<bool> dead(m_free.size(), false);
    for (size_t i = 0; i < m_free.size(); ++i) {
        if (dead[i]) continue;
        for (size_t j = 0; j < m_free.size(); ++j) {
            if (i == j || dead[j]) continue;
            if (contains(m_free[j], m_free[i])) {
                dead[i] = true;
                break;
            }
        }
    }
    size_t k = 0;
    for (size_t i = 0; i < m_free.size(); ++i)
        if (!dead[i]) m_free[k++] = m_free[i];
    m_free.resize(k);
}

void CYOXGlyphPage::ReleaseGL() {
    if (m_pTexture && m_pTexture->PeekTextureObject())
        m_pTexture->PeekTextureObject()->DeleteGLTexture();
}

void CYOXGlyphPage::RestoreGL() {
    if (m_pTexture && m_pTexture->PeekTextureObject())
        m_pTexture->PeekTextureObject()->CreateGLTexture();
}
