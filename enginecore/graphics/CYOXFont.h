#pragma once
// CYOXFont: a font described by a ".fnt" file. A vector font rasterizes glyphs on demand
// into a cache of 512 x 512 texture pages; a bitmap font takes its glyphs from rectangles
// of one prepared texture. The font also measures, lays out and draws text.
//
// Text is UTF-16 code units given as [first, last). Rectangles are left, right, top,
// bottom.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/CYOXString.h"
#include "common/YOXRect.h"
#include "graphics/CYOXGlyphPage.h"
#include "graphics/IYOXFont.h"
#include "graphics/YOXColor.h"
#include "graphics/YOXGlyphSource.h"

class CIArchive;
class CYOXTextureMgr;
class IYOXTexture;
class CYOXWindow;

// A glyph ready to draw: its texture, its rectangle there and its size.
struct YOXGlyph {
    IYOXTexture* texture = nullptr;
    YOXRect source;
    int Width() const { return source.Width(); }
    int Height() const { return source.Height(); }
};

// Where emitted glyphs go instead of the drawing context (a window's text cache).
class IYOXGlyphSink {
public:
    virtual void AddGlyph(IYOXTexture* texture, const YOXRect& source, const YOXRect& target,
                          YOXColor colour) = 0;
    virtual ~IYOXGlyphSink() = default;
};

// Whether c is punctuation that closes a phrase and never starts a line (it hangs at the
// end of the line before instead): "。", "，", ")" and the like.
bool YOXIsClosingPunctuation(char16_t c);

// Draw modes of DrawText.
enum YOXTextMode : int {
    TEXT_LEFT = 0,
    TEXT_RIGHT = 1,
    TEXT_CENTER = 2,
    TEXT_JUSTIFIED = 3,
    TEXT_WRAP_LEFT = 4,
    TEXT_WRAP_RIGHT = 5,
    TEXT_WRAP_CENTER = 6,
    TEXT_WRAP_JUSTIFIED = 7,
};

class CYOXFont final : public IYOXFont {
public:
    // Most glyph pages one font keeps (32 MB of pixels); a full cache is emptied.
    static constexpr int kMaxGlyphPages = 32;

    // textures may be null: the current context's texture manager is used.
    explicit CYOXFont(CYOXTextureMgr* textures = nullptr);
    ~CYOXFont() override;

    // ---- IYOXFont.
    int GetHeight() override;
    const char* GetFaceName() override { return m_strFaceName.c_str(); }
    const char* GetFaceNameUtf8() override;
    const char* GetFontFile() override { return m_strFontFile.c_str(); }

    // ---- Creation and files.
    void SetGlyphSource(const YOXGlyphSource& source);
    void SetZoom(float zoom) { m_fZoom = zoom; }
    float GetZoom() const { return m_fZoom; }
    float GetScale() const { return m_fScale; }
    bool Create(const char* faceName, int pixelSize, bool hasFrame, const void* logFont);
    // Reads a ".fnt" file through the file system's resources; false when it cannot be
    // opened or read.
    bool LoadFromFile(const char* path);
    bool SaveToFile(const char* path);
    // The font file's fields in stored order (a damaged load returns false and keeps the
    // fields read so far).
    bool Serial(CIArchive& ar);
    const std::string& GetFilePath() const { return m_strFilePath; }
    void SetScale(float factor);

    // ---- Fields set by the font tools and text objects.
    void SetFontFile(const char* file) { m_strFontFile = file ? file : ""; }
    int GetSize() const { return m_nSize; }
    int GetCreatedSize() const { return m_nCreatedSize; }
    bool IsBitmap() const { return m_bBitmap; }
    void SetBitmap(bool bitmap) { m_bBitmap = bitmap; }
    bool HasFrame() const { return m_bHasFrame; }
    bool IsUseSystemFont() const { return m_bUseSystemFont; }
    void SetUseSystemFont(bool use) { m_bUseSystemFont = use; }
    bool IsBold() const { return m_bBold; }
    void SetBold(bool bold) { m_bBold = bold; }
    void SetLineHeight(int height) { m_nLineHeight = height; }
    int GetLineHeight() const { return m_nLineHeight; }
    void SetLetterSpacing(int spacing) { m_nLetterSpacing = spacing; }
    int GetLetterSpacing() const { return m_nLetterSpacing; }
    void SetOutline(bool outline, YOXColor colour) {
        m_bOutline = outline;
        m_nOutlineColor = colour;
    }
    bool IsOutline() const { return m_bOutline; }
    void SetPassword(bool password) { m_bPassword = password; }
    bool IsPassword() const { return m_bPassword; }

    // Bitmap glyph set: texture name and the rectangle of each code.
    const std::string& GetGlyphTextureName() const { return m_strGlyphTexture; }
    void SetGlyphTexture(const char* name);
    // Only the name (writers of font files, which have no texture to load).
    void SetGlyphTextureName(const char* name) { m_strGlyphTexture = name ? name : ""; }
    void SetGlyphRect(uint32_t code, const YOXRect& rect) { m_glyphRects[code] = rect; }
    const std::map<uint32_t, YOXRect>& GetGlyphRects() const { return m_glyphRects; }

    // ---- Glyphs.
    // Glyph scale: zoom times scale for a bitmap font, zoom alone for a vector font.
    float GlyphScale() const { return m_bBitmap ? m_fZoom * m_fScale : m_fZoom; }
    // The texture entry holding the glyph, or null; out receives texture and rectangle.
    IYOXTexture* GetGlyph(uint32_t code, bool outline, YOXGlyph* out);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const CYOXGlyphPage* GetPage(int index) const {
        return index >= 0 && index < GetPageCount() ? m_pages[index].get() : nullptr;
    }
    // Forgets every cached glyph (pages are kept, emptied).
    void EmptyGlyphCache();
    void ReleaseGL();
    void RestoreGL();

    // ---- Text.
    int MeasureText(const char16_t* first, const char16_t* last, int* maxHeight = nullptr);
    void DrawRun(const char16_t* first, const char16_t* last, const YOXPoint& position,
                 YOXColor colour);
    void DrawJustified(const char16_t* first, const char16_t* last, const YOXRect& rect,
                       const YOXPoint& position, YOXColor colour);
    int DrawText(const char16_t* first, const char16_t* last, const YOXRect& rect, YOXColor colour,
                 int mode);
    int DrawWrapped(const char16_t* first, const char16_t* last, const YOXRect& rect,
                    YOXColor colour, int alignment);
    int HitTest(const char16_t* first, const char16_t* last, int startIndex, int x);
    // Lines of DrawWrapped without drawing: [start, end) offsets of every line.
    std::vector<std::pair<int, int>> WrapLines(const char16_t* first, const char16_t* last,
                                               int width);

    // Advance of one character in pixels (glyph width times the glyph scale), 0 without
    // a glyph.
    int Advance(char16_t c);
    // Height of one line as drawn: the line box height at the font's zoom.
    int GetLineStep() const { return LineStep(); }

private:
    struct Face {
        int key;
        void* face;
        int pixelSize;
    };
    CYOXTextureMgr& Textures() const;
    Face* FaceFor(int key);
    void ReleaseFaces();
    IYOXTexture* Replacement(uint32_t code, bool outline, YOXGlyph* out);
    void DrawRunSpaced(const char16_t* first, const char16_t* last, const YOXPoint& position,
                       YOXColor colour, int extraPerBlank);
    void Emit(IYOXTexture* texture, const YOXRect& source, const YOXRect& target, YOXColor colour);
    // The width of text when it is a single emoji token, else -1.
    int EmojiWidth(const char16_t* first, const char16_t* last, int* height);
    int LineStep() const;

    CYOXTextureMgr* m_pTextures;
    YOXGlyphSource m_source;
    CYOXString m_strFaceName;
    std::string m_strFaceNameUtf8;
    std::string m_strFontFile;
    std::string m_strFilePath;
    int32_t m_nCreatedSize = 0;
    int32_t m_nSize = 0;
    int32_t m_nLineHeight = 0;
    int32_t m_nLetterSpacing = 0;
    float m_fZoom = 1.0f;
    float m_fScale = 1.0f;
    std::vector<Face> m_faces;
    std::vector<std::unique_ptr<CYOXGlyphPage>> m_pages;
    // Every cached glyph by key, so that a lookup costs one probe however many pages
    // the cache has.
    struct CachedGlyph {
        CYOXGlyphPage* page;
        YOXRect rect;
    };
    std::unordered_map<uint64_t, CachedGlyph> m_cached;
    std::unordered_set<uint64_t> m_missing;  // keys the face has no glyph for
    std::string m_strGlyphTexture;
    uint32_t m_hGlyphTexture = 0xFFFFFFFFu;
    std::map<uint32_t, YOXRect> m_glyphRects;
    bool m_bBitmap = false;
    bool m_bOutline = false;
    YOXColor m_nOutlineColor = 0xFF000000u;
    bool m_bPassword = false;
    bool m_bHasFrame = false;
    bool m_bUseSystemFont = false;
    bool m_bBold = false;
};
