// CYOXWindowMgr: the hovered list (enter and leave) and the cursor window.
#include <algorithm>
#include <climits>

#include "common/CYOXContext.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace {

CYOXWindow* Live(CYOXContext& context, uint32_t handle) {
    CYOXWindow* w = context.FromHandle(handle);
    return w && !w->IsDeleted() ? w : nullptr;
}

}  // namespace

bool CYOXWindowMgr::IsHovered(const CYOXWindow* window) const {
    const uint32_t h = window->GetWindowHandle();
    return std::find(m_input.hovered.begin(), m_input.hovered.end(), h) != m_input.hovered.end();
}

void CYOXWindowMgr::SortHovered() {
    // Ancestors have a smaller depth, so a stable sort by depth puts every window after
    // its ancestors; windows that are gone sink to the end.
    std::vector<std::pair<int, uint32_t>> keyed;
    keyed.reserve(m_input.hovered.size());
    for (uint32_t h : m_input.hovered) {
        CYOXWindow* w = Live(m_context, h);
        keyed.emplace_back(w ? w->GetDepth() : INT_MAX, h);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_input.hovered[i] = keyed[i].second;
}

void CYOXWindowMgr::LeavePass(int x, int y) {
    std::vector<uint32_t>& list = m_input.hovered;
    const std::vector<uint32_t> snapshot = list;  // handlers may change the list
    bool changed = false;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        auto pos = std::find(list.begin(), list.end(), *it);
        if (pos == list.end()) continue;
        CYOXWindow* w = Live(m_context, *it);
        if (w && w->HitTest(x, y, true)) continue;
        // Dropped before the message, so a nested pass does not send it twice.
        list.erase(pos);
        changed = true;
        if (w) SendXY(w, YOXMsg::OnMouseLeave, x, y, w);
    }
    if (changed) SortHovered();
}

void CYOXWindowMgr::Enter(CYOXWindow* window, int x, int y) {
    std::vector<uint32_t> chain;
    for (CYOXWindow* w = window; w; w = w->GetParent()) {
        if (IsHovered(w)) break;
        chain.push_back(w->GetWindowHandle());
    }
    for (uint32_t h : chain) {
        CYOXWindow* w = Live(m_context, h);
        if (!w || IsHovered(w)) continue;
        m_input.hovered.push_back(h);
        SendXY(w, YOXMsg::OnMouseEnter, x, y, w);
    }
    if (!chain.empty()) SortHovered();
}

void CYOXWindowMgr::CursorUpkeep(int x, int y) {
    CYOXWindow* cursor = GetCursor();
    if (!cursor) return;
    const uint32_t hCursor = cursor->GetWindowHandle();
    cursor->SetHotPos({x, y}, true);
    // The deepest hovered window that answers the hit test is the one under the cursor.
    for (size_t i = m_input.hovered.size(); i-- > 0;) {
        if (i >= m_input.hovered.size()) continue;
        CYOXWindow* w = Live(m_context, m_input.hovered[i]);
        if (!w) return;
        if (CYOXWindow* hit = w->HitTest(x, y, true)) {
            if (CYOXWindow* c = Live(m_context, hCursor))
                SendXY(c, YOXMsg::OnCursorMove, x, y, hit);
            return;
        }
    }
}
