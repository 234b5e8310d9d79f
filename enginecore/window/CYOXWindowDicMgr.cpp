/*
 * Keeps the window dictionaries of one context, each loaded once from its file and then found by
 * name on later requests. GetDicByName loads a missing dictionary. It then sends it the language
 * message when the configured language differs from the default, and zooms it by the accumulated
 * scale so that it matches dictionaries loaded earlier. CloneClass splits a "file:class" reference
 * and asks the matching dictionary for a copy, while SendLanguage and Zoom pass on to every loaded
 * dictionary.
 */
#include "window/CYOXWindowDicMgr.h"

#include <cstring>
#include <string>

#include "common/CYOXContext.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"

CYOXWindowDicMgr::CYOXWindowDicMgr(CYOXContext& context) : m_context(context) {}

CYOXWindowDicMgr::~CYOXWindowDicMgr() = default;

void CYOXWindowDicMgr::Clear() {
    m_dics.clear();
}

CYOXWindowDic* CYOXWindowDicMgr::GetDicByName(const char* file) {
    if (!file || !*file) return nullptr;
    for (const auto& d : m_dics)
        if (d->GetName() == file) return d.get();
    // A failed load discards the new dictionary and stores nothing, so the next request for the
    // same file tries to load it again.
    auto dic = std::make_unique<CYOXWindowDic>(m_context);
    if (!dic->Load(file)) return nullptr;
    if (YOXCoreCfg* cfg = m_context.FindCfg()) {
        const std::string language = cfg->GetCString("language");
        if (language != cfg->GetCString("DefaultLanguage")) dic->SendLanguage();
    }
    // m_fScale is the product of every Zoom factor so far; after Zoom(2) and Zoom(0.5) a newly
    // loaded dictionary is zoomed by 1.0.
    dic->Zoom(m_fScale);
    m_dics.push_back(std::move(dic));
    return m_dics.back().get();
}

CYOXWindow* CYOXWindowDicMgr::CloneClass(const char* text) {
    if (!text) return nullptr;
    // Only the first 256 characters are searched for the colon; the class part after it is passed
    // on without that limit. "a:Button" gives file "a" and class "Button".
    const size_t length = strnlen(text, 256);
    const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
    if (!colon) return nullptr;
    const std::string file(text, static_cast<size_t>(colon - text));
    CYOXWindowDic* dic = GetDicByName(file.c_str());
    return dic ? dic->CloneClass(colon + 1) : nullptr;
}

void CYOXWindowDicMgr::SendLanguage() {
    for (const auto& d : m_dics)
        d->SendLanguage();
}

void CYOXWindowDicMgr::Zoom(float f) {
    m_fScale *= f;
    for (const auto& d : m_dics)
        d->Zoom(f);
}
