/*
 * Hooks a window's drawing so that glyphs are recorded once and replayed later. Begin installs a
 * new cache as the font manager's glyph sink and AddGlyph collects quads. Replay then restores the
 * previous sink and either draws the quads or forwards them to an enclosing sink.
 */
#include "graphics/CYOXTextCache.h"

#include <memory>

#include "graphics/CYOXDC.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/IYOXTexture.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

void CYOXTextCache::AddGlyph(IYOXTexture* texture, const YOXRect& source, const YOXRect& target,
                             YOXColor colour) {
    if (m_bRecording) m_quads.push_back({texture, source, target, colour});
}

void CYOXTextCache::Begin(CYOXWindow& window, CYOXDC& /*dc*/) {
    CYOXFontMgr* fonts = YOXGetFontMgr();
    if (!fonts) return;
    // A window that already has a cache keeps it, so only the first draw records.
    if (window.GetCharCache()) return;
    auto fresh = std::make_unique<CYOXTextCache>();
    CYOXTextCache* cache = fresh.get();
    cache->m_bRecording = true;
    // The window owns the cache; the raw pointer stays valid as long as the window keeps it.
    window.SetCharCache(std::move(fresh));
    cache->m_pPrevious = fonts->SetGlyphSink(cache);
    cache->m_bInstalled = true;
}

void CYOXTextCache::Replay(CYOXWindow& window, CYOXDC& dc) {
    auto* cache = dynamic_cast<CYOXTextCache*>(window.GetCharCache());
    if (!cache) return;
    CYOXFontMgr* fonts = YOXGetFontMgr();
    // Only the first Replay after Begin restores the sink; later replays just draw.
    if (cache->m_bInstalled) {
        if (fonts) fonts->SetGlyphSink(cache->m_pPrevious);
        cache->m_bInstalled = false;
        cache->m_pPrevious = nullptr;
    }
    cache->m_bRecording = false;
    // Inside another caching window the replayed glyphs become part of its record.
    IYOXGlyphSink* outer = fonts ? fonts->GetGlyphSink() : nullptr;
    for (const Quad& q : cache->m_quads) {
        if (outer)
            outer->AddGlyph(q.texture, q.source, q.target, q.colour);
        else if (q.texture)
            dc.DrawImageScaled(q.texture->GetTextureObject(), q.source, q.target, q.colour);
    }
}

bool CYOXTextCache::IsReplayed(CYOXWindow* window) {
    for (CYOXWindow* w = window; w; w = w->GetParent()) {
        if (!w->IsBitSet(STATUS_IsCharCache)) continue;
        auto* cache = dynamic_cast<CYOXTextCache*>(w->GetCharCache());
        // The nearest caching window decides; windows further up are not consulted.
        return cache && !cache->m_bRecording;
    }
    return false;
}

void CYOXTextCache::Install(CYOXWindowMgr& windows) {
    windows.SetCharCacheHooks({&CYOXTextCache::Begin, &CYOXTextCache::Replay});
}
