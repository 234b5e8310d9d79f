#pragma once
// CYOXTextCache: a window's cache of laid-out text. The first time a caching window
// (STATUS_IsCharCache) is drawn, the glyphs its text objects and children draw are
// recorded instead of drawn; every frame then replays the record after the children, and
// text objects under a replayed cache draw no glyphs of their own (IsReplayed). Any
// geometry change drops the cache, so the next frame records again.

#include <vector>

#include "common/YOXRect.h"
#include "graphics/CYOXFont.h"
#include "window/IYOXCharCache.h"

class CYOXDC;
class CYOXWindowMgr;

class CYOXTextCache final : public IYOXCharCache, public IYOXGlyphSink {
public:
    struct Quad {
        IYOXTexture* texture;
        YOXRect source;
        YOXRect target;
        YOXColor colour;
    };

    void AddGlyph(IYOXTexture* texture, const YOXRect& source, const YOXRect& target,
                  YOXColor colour) override;
    const std::vector<Quad>& GetQuads() const { return m_quads; }

    // The window manager's hooks: begin (record or swallow) and replay.
    static void Begin(CYOXWindow& window, CYOXDC& dc);
    static void Replay(CYOXWindow& window, CYOXDC& dc);
    static void Install(CYOXWindowMgr& windows);
    // Whether the glyphs drawn for window come from a recorded cache of it or of the
    // nearest caching window above it (text objects then leave their glyphs out).
    static bool IsReplayed(CYOXWindow* window);

private:
    std::vector<Quad> m_quads;
    bool m_bRecording = false;
    bool m_bInstalled = false;
    IYOXGlyphSink* m_pPrevious = nullptr;
};
