#pragma once
// CFontImageMarks: the glyphs a designer marks on a picture in the font generator, for a
// bitmap font made from an image. A press picks the glyph under the point and starts a
// rubber band; releasing a band more than 10 pixels high either aligns the glyphs it
// overlaps ("Alinged") or becomes a new glyph, shrunk to the band's inked pixels; a double
// click removes a glyph. Each glyph carries its character code and an offset.

#include <cstdint>
#include <string>
#include <vector>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "graphics/YOXImage.h"

struct FontImageGlyph {
    YOXRect rect;
    uint32_t code = 0;
    int offsetX = 0;
    int offsetY = 0;
};

class CFontImageMarks {
public:
    // The picture (RGBA) the glyphs are marked on; false when it cannot be read.
    bool LoadImage(const std::string& path);
    void SetImage(YOXImage image) { m_image = std::move(image); }
    const YOXImage& GetImage() const { return m_image; }

    const std::vector<FontImageGlyph>& GetGlyphs() const { return m_glyphs; }
    // -1 when there is no current glyph.
    int GetCurrent() const { return m_nCurrent; }
    const FontImageGlyph* GetCurrentGlyph() const;

    // Left button down: the glyph under p becomes current (when there is one); a band
    // starts at p. Returns whether the current glyph changed.
    bool Press(const YOXPoint& p);
    void Move(const YOXPoint& p);
    // Left button up: returns true when glyphs changed (aligned or one added).
    bool Release(const YOXPoint& p, bool aligned);
    bool IsBanding() const { return m_bBand; }
    YOXRect GetBand() const;
    // Double click: removes the glyph under p.
    bool RemoveAt(const YOXPoint& p);

    // The fields of the current glyph.
    void SetCurrentFields(uint32_t code, int offsetX, int offsetY);
    // The code the "char" field gives: its first UTF-16 code unit (0 when empty).
    static uint32_t CodeOfText(const std::u16string& text);

    // Writes a bitmap font of the marked glyphs: picture imageName, height, each glyph at
    // (left - offset x, top - offset y) with the glyph's size. False when no file.
    bool SaveFont(const std::string& path, const std::string& imageName, int height) const;
    // Reads a bitmap font: the glyphs become its glyphs (offsets 0); imageName and height
    // receive the font's picture and height. False (glyphs kept) when it cannot be read.
    bool LoadFont(const std::string& path, std::string* imageName, int* height);

private:
    int GlyphAt(const YOXPoint& p) const;
    // The smallest rectangle holding the band's centre and its inked pixels.
    YOXRect Shrink(const YOXRect& band) const;

    YOXImage m_image;
    std::vector<FontImageGlyph> m_glyphs;
    int m_nCurrent = -1;
    bool m_bBand = false;
    YOXPoint m_ptBand{};
    YOXPoint m_ptFar{};
};
