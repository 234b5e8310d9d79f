#pragma once
// Fixtures for the font and text tests: an engine context with its resource root in a
// temporary folder holding DejaVu Sans and WenQuanYi Micro Hei, ".fnt" files written byte
// by byte, a fixed-size glyph source for layout tables and a glyph sink that records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "render/test_bytes.h"
#include "render/test_context.h"

inline const char* kDejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kWqyFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The bytes of a ".fnt" file of a vector face.
Bytes VectorFontBytes(const std::string& face, const std::string& file, int size, int bold = 0);

// A glyph source whose glyphs are opaque boxes: width = the code's entry in widths (or
// defaultWidth), height = the pixel size. Codes in missing have no pixels.
struct FakeGlyphs {
    static void Reset();
    static YOXGlyphSource Source();
    static inline int defaultWidth = 10;
    static inline std::vector<std::pair<uint32_t, int>> widths;
    static inline std::vector<uint32_t> missing;
    static inline int renderCount = 0;
    static inline int fixedHeight = 0;  // nonzero: every glyph this high
};

// Records emitted glyphs.
struct RecordingSink : IYOXGlyphSink {
    struct Quad {
        IYOXTexture* texture;
        YOXRect source, target;
        YOXColor colour;
    };
    std::vector<Quad> quads;
    void AddGlyph(IYOXTexture* t, const YOXRect& s, const YOXRect& d, YOXColor c) override {
        quads.push_back({t, s, d, c});
    }
};

class FontTest : public ContextTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A font of the fake source, size pixels, no file behind it.
    std::unique_ptr<CYOXFont> FakeFont(int size);
    // Writes bytes as dir/name.
    void Put(const std::string& name, const Bytes& bytes) { WriteFile(dir + name, bytes.text()); }
    std::u16string U(const char* utf8);

    RecordingSink sink;
    IYOXGlyphSink* previousSink = nullptr;
};
