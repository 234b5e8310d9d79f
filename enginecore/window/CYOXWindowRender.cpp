// CYOXWindow: the render list.
#include "common/CYOXContext.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

// Refuses a null object and any window already deleted; the window takes ownership only on
// success.
bool CYOXWindow::AddRender(std::unique_ptr<IRender> ro) {
    if (!ro || m_bDeleted) return false;
    ro->SetOwner(this);
    m_renders.push_back(std::move(ro));
    return true;
}

// The position counts empty slots, so it can differ from the index GetRenderByIndex accepts.
int CYOXWindow::FindRender(const IRender* ro) const {
    if (!ro) return -1;
    for (size_t i = 0; i < m_renders.size(); ++i)
        if (m_renders[i].get() == ro) return static_cast<int>(i);
    return -1;
}

bool CYOXWindow::DelRender(IRender* ro) {
    const int i = FindRender(ro);
    if (i < 0) return false;
    // The area repainted is the object's layout rectangle inside the window, or the whole window
    // when that rectangle is empty.
    const YOXRect window = GetRect();
    YOXRect covered = ro->LayoutRect.GetRect(window);
    if (covered.IsEmpty()) covered = window;
    if (m_nBusy > 0) {
        // A dispatch may be walking the list, or ro may be running: keep the object alive
        // and the slot in place until the window is idle.
        m_renderGraveyard.push_back(std::move(m_renders[i]));
        m_bIdleWork = true;
    } else {
        std::unique_ptr<IRender> dead = std::move(m_renders[i]);
        m_renders.erase(m_renders.begin() + i);
    }
    InvalidateRect(covered);
    return true;
}

// For each object in list order, its name is compared before its ID; the first object matching
// either wins.
IRender* CYOXWindow::GetRender(std::string_view text) const {
    for (const auto& r : m_renders) {
        if (!r) continue;
        if (r->GetName().view() == text) return r.get();
        const char* id = r->GetID();
        if (id && text == id) return r.get();
    }
    return nullptr;
}

// Counts only occupied slots: index 0 is the first live object, even after an empty slot.
IRender* CYOXWindow::GetRenderByIndex(int index) const {
    if (index < 0) return nullptr;
    for (const auto& r : m_renders) {
        if (!r) continue;
        if (index-- == 0) return r.get();
    }
    return nullptr;
}

std::vector<IRender*> CYOXWindow::GetRenderList() const {
    std::vector<IRender*> list;
    list.reserve(m_renders.size());
    for (const auto& r : m_renders)
        if (r) list.push_back(r.get());
    return list;
}

// Counts occupied slots only; WriteRecord stores this count and then writes only the occupied
// slots, so the two agree.
int CYOXWindow::GetRenderCount() const {
    int n = 0;
    for (const auto& r : m_renders)
        n += r != nullptr;
    return n;
}
