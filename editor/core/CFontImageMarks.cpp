/*
 * Keeps the glyph rectangles a designer marks on a decoded picture, and turns them into or out of
 * a bitmap font. Press, Move and Release form one gesture: Press records the band's anchor and may
 * change the current glyph, Move stretches the band, and Release either aligns the overlapped
 * glyphs or adds a new glyph shrunk to the band's inked pixels. The current glyph is an index into
 * the glyph list, so RemoveAt and LoadFont adjust or reset it to keep it pointing at the same
 * glyph or at none. SaveFont and LoadFont convert between these marks and a font's glyph
 * rectangles.
 */
#include "core/CFontImageMarks.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/CYOXContext.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXTextureMgr.h"

namespace {

constexpr int kMinBandHeight = 10;  // a lower band makes nothing

// Half-open test: a point on the left or top edge is inside, one on the right or bottom edge is
// not.
bool Contains(const YOXRect& r, const YOXPoint& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Zero when the rectangles only touch or are apart. The product is taken in 64 bits so large
// rectangles cannot overflow int.
int64_t OverlapArea(const YOXRect& a, const YOXRect& b) {
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? int64_t(w) * h : 0;
}

}  // namespace

bool CFontImageMarks::LoadImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The whole file is read into memory before decoding, and m_image is replaced only when
    // decoding succeeds.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    YOXImage image;
    if (!YOXDecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image))
        return false;
    m_image = std::move(image);
    return true;
}

const FontImageGlyph* CFontImageMarks::GetCurrentGlyph() const {
    return m_nCurrent >= 0 && m_nCurrent < int(m_glyphs.size()) ? &m_glyphs[size_t(m_nCurrent)]
                                                                : nullptr;
}

// Glyphs are searched in list order, so where marks overlap, the earliest one wins.
int CFontImageMarks::GlyphAt(const YOXPoint& p) const {
    for (size_t i = 0; i < m_glyphs.size(); ++i)
        if (Contains(m_glyphs[i].rect, p)) return int(i);
    return -1;
}

// The band starts with zero size at p even when no glyph is hit. The return is false both for
// empty space and for a click on the glyph that is already current.
bool CFontImageMarks::Press(const YOXPoint& p) {
    m_bBand = true;
    m_ptBand = m_ptFar = p;
    const int hit = GlyphAt(p);
    if (hit < 0 || hit == m_nCurrent) return false;
    m_nCurrent = hit;
    return true;
}

void CFontImageMarks::Move(const YOXPoint& p) {
    if (m_bBand) m_ptFar = p;
}

YOXRect CFontImageMarks::GetBand() const {
    return YOXRect(std::min(m_ptBand.x, m_ptFar.x), std::max(m_ptBand.x, m_ptFar.x),
                   std::min(m_ptBand.y, m_ptFar.y), std::max(m_ptBand.y, m_ptFar.y));
}

// Starts as the band's centre point and grows to hold every pixel whose top byte is nonzero. The
// scan is clipped to the image: a band from x = -5 to 30 on a 20-pixel-wide image scans x = 0 to
// 19.
YOXRect CFontImageMarks::Shrink(const YOXRect& band) const {
    const int cx = (band.left + band.right) / 2, cy = (band.top + band.bottom) / 2;
    YOXRect r(cx, cx, cy, cy);
    const int x0 = std::max(0, band.left), x1 = std::min(m_image.width, band.right);
    const int y0 = std::max(0, band.top), y1 = std::min(m_image.height, band.bottom);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if ((m_image.pixels[size_t(y) * m_image.width + x] >> 24) == 0) continue;
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
        }
    return r;
}

bool CFontImageMarks::Release(const YOXPoint& p, bool aligned) {
    if (!m_bBand) return false;
    m_ptFar = p;
    m_bBand = false;
    const YOXRect band = GetBand();
    // A band of height 10 or less ends the gesture without changing anything.
    if (band.Height() <= kMinBandHeight) return false;
    if (aligned) {
        // The aligned top and bottom start as the band's own top and bottom, then take in each
        // overlapped glyph's. All hit glyphs end up spanning the union, not just the band.
        int top = band.top, bottom = band.bottom;
        std::vector<size_t> hit;
        for (size_t i = 0; i < m_glyphs.size(); ++i)
            if (OverlapArea(m_glyphs[i].rect, band) > 0) {
                hit.push_back(i);
                top = std::min(top, m_glyphs[i].rect.top);
                bottom = std::max(bottom, m_glyphs[i].rect.bottom);
            }
        for (size_t i : hit) {
            m_glyphs[i].rect.top = top;
            m_glyphs[i].rect.bottom = bottom;
        }
        return !hit.empty();
    }
    const YOXRect r = Shrink(band);
    for (const FontImageGlyph& g : m_glyphs) {
        const int64_t area = int64_t(g.rect.Width()) * g.rect.Height();
        // The new glyph is refused when it covers more than a quarter of any existing glyph. For a
        // 10 x 10 glyph (area 100), an overlap of 26 gives 104 > 100 and is refused, while 25
        // gives 100 and is accepted.
        if (OverlapArea(r, g.rect) * 4 > area) return false;
    }
    FontImageGlyph g;
    g.rect = r;
    m_glyphs.push_back(g);
    // The added glyph becomes current.
    m_nCurrent = int(m_glyphs.size()) - 1;
    return true;
}

bool CFontImageMarks::RemoveAt(const YOXPoint& p) {
    const int hit = GlyphAt(p);
    if (hit < 0) return false;
    m_glyphs.erase(m_glyphs.begin() + hit);
    // Keeps the index on the same glyph: with current 3, removing glyph 1 makes current 2.
    if (m_nCurrent == hit)
        m_nCurrent = -1;
    else if (m_nCurrent > hit)
        --m_nCurrent;
    return true;
}

void CFontImageMarks::SetCurrentFields(uint32_t code, int offsetX, int offsetY) {
    // Ignored when there is no current glyph.
    if (m_nCurrent < 0 || m_nCurrent >= int(m_glyphs.size())) return;
    FontImageGlyph& g = m_glyphs[size_t(m_nCurrent)];
    g.code = code;
    g.offsetX = offsetX;
    g.offsetY = offsetY;
}

uint32_t CFontImageMarks::CodeOfText(const std::u16string& text) {
    return text.empty() ? 0 : text[0];
}

bool CFontImageMarks::SaveFont(const std::string& path, const std::string& imageName,
                               int height) const {
    CYOXFont font;
    font.SetBitmap(true);
    font.Create("", height, false, nullptr);
    font.SetGlyphTextureName(imageName.c_str());
    for (const FontImageGlyph& g : m_glyphs) {
        // The stored rectangle is shifted by the offset. A glyph at left 40 with offset x 3 is
        // saved from 37 to 37 + width.
        const int left = g.rect.left - g.offsetX, top = g.rect.top - g.offsetY;
        font.SetGlyphRect(g.code, YOXRect(left, left + g.rect.Width(), top, top + g.rect.Height()));
    }
    return font.SaveToFile(path.c_str());
}

bool CFontImageMarks::LoadFont(const std::string& path, std::string* imageName, int* height) {
    // Needs a current context for its texture manager. Without one, nothing is read and false is
    // returned.
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return false;
    CYOXFont font(&ctx->GetTextureMgr());
    if (!font.LoadFromFile(path.c_str())) return false;
    // The glyphs are cleared only after the file has been read, so a failed load keeps the marks.
    // Loaded rectangles carry any saved offset baked in, since offsets come back as 0.
    m_glyphs.clear();
    for (const auto& [code, rect] : font.GetGlyphRects())
        m_glyphs.push_back({rect, code, 0, 0});
    // An old index could point past the new list, so the current glyph is reset.
    m_nCurrent = -1;
    if (imageName) *imageName = font.GetGlyphTextureName();
    if (height) *height = font.GetSize();
    return true;
}
