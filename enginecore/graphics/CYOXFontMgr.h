#pragma once
// CYOXFontMgr: the fonts of one engine context, one font object per ".fnt" path, and the
// global text scale. Also keeps the emoji dictionaries (window dictionaries whose
// templates are drawn in place of "[name]" in text) and the glyph sink that a window's
// text cache installs while its text is drawn.

#include <memory>
#include <string>
#include <vector>

#include "graphics/YOXGlyphSource.h"

class CYOXContext;
class CYOXFont;
class CYOXWindow;
class CYOXWindowDic;
class IYOXGlyphSink;

class CYOXFontMgr {
public:
    explicit CYOXFontMgr(CYOXContext& context);
    ~CYOXFontMgr();
    CYOXFontMgr(const CYOXFontMgr&) = delete;
    CYOXFontMgr& operator=(const CYOXFontMgr&) = delete;

    // The font loaded from path (the same object for the same path), or null when path is
    // empty or the file cannot be read.
    CYOXFont* GetFont(const char* path, float zoom = 1.0f);
    // Multiplies the global text scale and the scale of every font by factor.
    void SetScale(float factor);
    float GetScale() const { return m_fScale; }
    int GetFontCount() const { return static_cast<int>(m_fonts.size()); }
    // Engine pause and resume: the GPU textures of every glyph page.
    void ReleaseAllGL();
    void RestoreAllGL();
    // The glyph source given to new fonts (the platform's unless replaced).
    void SetGlyphSource(const YOXGlyphSource& source) { m_source = source; }

    // ---- Emoji.
    // Loads the window dictionary of that name into the emoji list (once per name).
    bool LoadEmoji(const char* dictionaryName);
    // Adds window as a template of the first emoji dictionary; false when the list is
    // empty or some dictionary already has a template of that name.
    bool AddEmoji(CYOXWindow* window);
    // The template of that name in any emoji dictionary, or null.
    CYOXWindow* FindEmoji(const char16_t* first, const char16_t* last) const;
    CYOXWindow* FindEmoji(const char* name) const;
    int GetEmojiDicCount() const { return static_cast<int>(m_emoji.size()); }

    // ---- Glyph sink: while one is installed, drawn glyphs go to it.
    IYOXGlyphSink* GetGlyphSink() const { return m_pSink; }
    // Installs sink and returns the previous one.
    IYOXGlyphSink* SetGlyphSink(IYOXGlyphSink* sink) {
        IYOXGlyphSink* previous = m_pSink;
        m_pSink = sink;
        return previous;
    }

private:
    CYOXContext& m_context;
    std::vector<std::unique_ptr<CYOXFont>> m_fonts;
    std::vector<std::unique_ptr<CYOXWindowDic>> m_emoji;
    float m_fScale = 1.0f;
    YOXGlyphSource m_source;
    IYOXGlyphSink* m_pSink = nullptr;
};

// The current context's font manager (created on first use), or null without a context.
CYOXFontMgr* YOXGetFontMgr();
