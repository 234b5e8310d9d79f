/*
 * Owns the fonts and emoji dictionaries of one context. GetFont finds a loaded font by file path,
 * or creates one with the context's texture manager, the manager's glyph source and the given
 * zoom, loads it and applies the global scale. SetScale updates the global factor and every loaded
 * font, so earlier and later fonts agree. Emoji dictionaries are searched in load order, and added
 * templates go into the first one.
 */
#include "graphics/CYOXFontMgr.h"

#include <string>

#include "common/CYOXContext.h"
#include "graphics/CYOXFont.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"

CYOXFontMgr::CYOXFontMgr(CYOXContext& context)
    : m_context(context), m_source(YOXPlatformGlyphSource()) {}

CYOXFontMgr::~CYOXFontMgr() {
    m_emoji.clear();
    m_fonts.clear();
}

CYOXFont* CYOXFontMgr::GetFont(const char* path, float zoom) {
    if (!path || !*path) return nullptr;
    // Matching uses the path stored on a successful load. Zoom applies only at creation, so a
    // later call with another zoom returns the same font unchanged.
    for (auto& font : m_fonts)
        if (font->GetFilePath() == path) return font.get();
    auto font = std::make_unique<CYOXFont>(&m_context.GetTextureMgr());
    font->SetZoom(zoom);
    font->SetGlyphSource(m_source);
    // A failed load discards the font, so the next call with that path tries again.
    if (!font->LoadFromFile(path)) return nullptr;
    // A new font starts at scale 1; multiplying by the accumulated global scale brings it level
    // with fonts that saw every SetScale.
    font->SetScale(m_fScale);
    // The list grows five entries at a time.
    if (m_fonts.size() == m_fonts.capacity()) m_fonts.reserve(m_fonts.size() + 5);
    m_fonts.push_back(std::move(font));
    return m_fonts.back().get();
}

void CYOXFontMgr::SetScale(float factor) {
    m_fScale *= factor;
    for (auto& font : m_fonts)
        font->SetScale(factor);
}

void CYOXFontMgr::ReleaseAllGL() {
    for (auto& font : m_fonts)
        font->ReleaseGL();
}

void CYOXFontMgr::RestoreAllGL() {
    for (auto& font : m_fonts)
        font->RestoreGL();
}

bool CYOXFontMgr::LoadEmoji(const char* dictionaryName) {
    if (!dictionaryName || !*dictionaryName) return false;
    // A name already loaded returns true without reloading.
    for (auto& dic : m_emoji)
        if (dic->GetName() == dictionaryName) return true;
    auto dic = std::make_unique<CYOXWindowDic>(m_context);
    if (!dic->Load(dictionaryName)) return false;
    m_emoji.push_back(std::move(dic));
    return true;
}

bool CYOXFontMgr::AddEmoji(CYOXWindow* window) {
    if (!window || m_emoji.empty()) return false;
    // Duplicates are checked by the window's class name across every dictionary. Success also
    // needs Add to hand back the same window.
    for (auto& dic : m_emoji)
        if (dic->Find(window->GetClassName().c_str())) return false;
    return m_emoji.front()->Add(window) == window;
}

CYOXWindow* CYOXFontMgr::FindEmoji(const char* name) const {
    if (!name || !*name) return nullptr;
    for (auto& dic : m_emoji)
        if (CYOXWindow* w = dic->Find(name)) return w;
    return nullptr;
}

CYOXWindow* CYOXFontMgr::FindEmoji(const char16_t* first, const char16_t* last) const {
    // Empty names and names longer than 255 UTF-16 units are rejected before conversion.
    if (m_emoji.empty() || !first || last <= first || last - first > 255) return nullptr;
    CYOXString name;
    if (!name.ConstructWithUtf16(std::u16string_view(first, static_cast<size_t>(last - first))))
        return nullptr;
    return FindEmoji(name.c_str());
}

CYOXFontMgr* YOXGetFontMgr() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetFontMgr() : nullptr;
}
