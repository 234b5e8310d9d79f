/*
 * Keeps template windows by handle, in file order, plus a name tree from class name to handle for
 * lookup. Load reads a design file into a view archive, and LoadFrom builds every window before
 * Clear drops the old set, so a failed read keeps the previous templates. Each query resolves
 * handles through the context via GetTemplates or Find and skips windows already deleted. Clear,
 * Remove and the destructor delete the template windows themselves.
 */
#include "window/CYOXWindowDic.h"

#include <algorithm>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"
#include "window/YOXDesignFile.h"
#include "window/YOXRecordView.h"

CYOXWindowDic::CYOXWindowDic(CYOXContext& context) : m_context(context) {}

CYOXWindowDic::~CYOXWindowDic() {
    Clear();
}

std::vector<CYOXWindow*> CYOXWindowDic::GetTemplates() const {
    std::vector<CYOXWindow*> list;
    for (uint32_t h : m_templates)
        if (CYOXWindow* w = m_context.FromHandle(h); w && !w->IsDeleted()) list.push_back(w);
    return list;
}

void CYOXWindowDic::Clear() {
    // The live windows are gathered before both containers are emptied, then deleted one by one.
    std::vector<CYOXWindow*> list = GetTemplates();
    m_templates.clear();
    m_byClass.Clear();
    for (CYOXWindow* w : list)
        w->Delete();
}

bool CYOXWindowDic::Load(const char* file) {
    std::vector<uint8_t> bytes;
    if (!yox::ReadDesignFile(m_context.GetFileSystem(), file, bytes)) return false;
    CYOXViewArchive ar(bytes.data(), static_cast<int>(bytes.size()), kArchiveVersion);
    return LoadFrom(ar, file);
}

bool CYOXWindowDic::LoadFrom(CIArchive& ar, const char* name) {
    std::vector<CYOXWindow*> loaded;
    // On failure, the windows already built are deleted and the current templates are left
    // untouched.
    if (!yox::ReadWindowList(ar, m_context, loaded)) {
        yox::DeleteWindows(loaded);
        return false;
    }
    Clear();
    for (CYOXWindow* w : loaded) {
        m_templates.push_back(w->GetWindowHandle());
        // With two templates of one class, both stay in m_templates, but only the later one is
        // reachable by name.
        m_byClass.FindOrInsert(w->GetClassName().view()) = w->GetWindowHandle();
    }
    // A null name is stored as an empty string.
    m_strFileName = name ? name : "";
    // OnLoad is sent only after every template is registered, so one template's OnLoad can Find
    // another.
    for (CYOXWindow* w : GetTemplates())
        w->OnLoad();
    return true;
}

bool CYOXWindowDic::Save(const char* file) {
    CYOXMessage& msg = yox::DesignScratch();
    yox::WriteWindowList(msg, GetTemplates());
    return yox::WriteDesignFile(m_context.GetFileSystem(), file, msg, true);
}

CYOXWindow* CYOXWindowDic::Find(const char* className) const {
    if (!className) return nullptr;
    const uint32_t* h = m_byClass.Find(className);
    if (!h) return nullptr;
    CYOXWindow* w = m_context.FromHandle(*h);
    return w && !w->IsDeleted() ? w : nullptr;
}

CYOXWindow* CYOXWindowDic::CloneClass(const char* className) {
    CYOXWindow* t = Find(className);
    if (!t) return nullptr;
    // The template itself is marked dirty before cloning; Clone also marks the copy dirty.
    t->SetDirty();
    return t->Clone();
}

void CYOXWindowDic::Zoom(float f) {
    for (CYOXWindow* w : GetTemplates())
        w->Zoom(f);
}

void CYOXWindowDic::SendLanguage() {
    for (CYOXWindow* w : GetTemplates())
        w->SendLanguage();
}

CYOXWindow* CYOXWindowDic::Add(CYOXWindow* window) {
    if (!window || window->IsDeleted()) return nullptr;
    // For a duplicate class name, the caller keeps ownership of window.
    if (CYOXWindow* existing = Find(window->GetClassName().c_str())) return existing;
    m_templates.push_back(window->GetWindowHandle());
    m_byClass.FindOrInsert(window->GetClassName().view()) = window->GetWindowHandle();
    return window;
}

bool CYOXWindowDic::Remove(const char* className) {
    CYOXWindow* w = Find(className);
    if (!w) return false;
    const uint32_t h = w->GetWindowHandle();
    m_templates.erase(std::remove(m_templates.begin(), m_templates.end(), h), m_templates.end());
    // The name tree cannot drop one entry: rebuild it from the remaining templates.
    m_byClass.Clear();
    for (CYOXWindow* t : GetTemplates())
        m_byClass.FindOrInsert(t->GetClassName().view()) = t->GetWindowHandle();
    // The window is deleted only after it has left both containers.
    w->Delete();
    return true;
}
