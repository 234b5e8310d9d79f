#pragma once
// CYOXWindowDicMgr: the window dictionaries loaded in a context, by file name, with the
// scale factor they are zoomed by.

#include <memory>
#include <string_view>
#include <vector>

class CYOXContext;
class CYOXWindow;
class CYOXWindowDic;

class CYOXWindowDicMgr {
public:
    explicit CYOXWindowDicMgr(CYOXContext& context);
    ~CYOXWindowDicMgr();
    CYOXWindowDicMgr(const CYOXWindowDicMgr&) = delete;
    CYOXWindowDicMgr& operator=(const CYOXWindowDicMgr&) = delete;

    // The dictionary loaded from file, loaded on first request (null when that fails). A
    // new dictionary hears "OnLanguage" when "language" differs from "DefaultLanguage" and
    // is zoomed by the scale factor.
    CYOXWindowDic* GetDicByName(const char* file);
    // "file:class" (split at the first ':' within the first 256 characters): a copy of that
    // template, or null.
    CYOXWindow* CloneClass(const char* text);

    // "OnLanguage" to the templates of every loaded dictionary.
    void SendLanguage();
    // Multiplies the scale factor by f and zooms every loaded dictionary by f.
    void Zoom(float f);
    float GetScale() const { return m_fScale; }
    int GetCount() const { return static_cast<int>(m_dics.size()); }
    void Clear();

private:
    CYOXContext& m_context;
    std::vector<std::unique_ptr<CYOXWindowDic>> m_dics;
    float m_fScale = 1.0f;
};
