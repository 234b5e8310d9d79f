// CYOXWindow: hit tests and the input operations that scripts call on a window.
#include "common/CYOXContext.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// The inner area left after the clip margins; points between it and the rectangle lie on the
// window's own border.
YOXRect ClipArea(const YOXRect& r, const uint16_t* clip) {
    // Clip offsets are stored left, right, top, bottom.
    return {r.left + clip[0], r.right - clip[1], r.top + clip[2], r.bottom - clip[3]};
}

}  // namespace

// Children are tried from last to first and the first hit wins, giving the deepest matching
// window. With clipping on, a point outside the rectangle rules out the whole subtree, and one in
// the margin hits only this window.
CYOXWindow* CYOXWindow::HitTest(int x, int y, bool includeSelf) {
    if (!IsBitSet(STATUS_IsVisible) || IsBitSet(STATUS_IsDisable)) return nullptr;
    const YOXRect r = GetRect();
    const bool hideChildren = IsBitSet(STATUS_IsHideChildren);
    if (IsBitSet(STATUS_IsClipChildren) && !hideChildren) {
        if (!r.IsIncludePoint(x, y)) return nullptr;
        if (!ClipArea(r, m_aClipOffset).IsIncludePoint(x, y)) return includeSelf ? this : nullptr;
    }
    if (!hideChildren && !IsBitSet(STATUS_IsDisableChildren)) {
        for (CYOXWindow* c = m_pLastChild; c; c = c->m_pPrev)
            if (CYOXWindow* hit = c->HitTest(x, y, true)) return hit;
    }
    // A window with an empty rectangle is returned for any point that its children missed.
    if (includeSelf && (r.IsIncludePoint(x, y) || r.IsEmpty())) return this;
    return nullptr;
}

// Unlike HitTest, this ignores the visible, disable, hidden-children and disable-children flags;
// only a locked window shuts out itself and its subtree.
CYOXWindow* CYOXWindow::HitTest0(int x, int y, bool includeSelf) {
    if (IsBitSet(STATUS_IsLocked)) return nullptr;
    const YOXRect r = GetRect();
    if (IsBitSet(STATUS_IsClipChildren)) {
        if (!r.IsIncludePoint(x, y)) return nullptr;
        if (!ClipArea(r, m_aClipOffset).IsIncludePoint(x, y)) return includeSelf ? this : nullptr;
    }
    for (CYOXWindow* c = m_pLastChild; c; c = c->m_pPrev)
        if (CYOXWindow* hit = c->HitTest0(x, y, true)) return hit;
    if (includeSelf && (r.IsIncludePoint(x, y) || r.IsEmpty())) return this;
    return nullptr;
}

void CYOXWindow::SetCapture() {
    if (!m_bDeleted) m_pContext->GetWindowMgr().SetCapture(this);
}

bool CYOXWindow::IsCapture() const {
    return !m_bDeleted && m_pContext->GetWindowMgr().GetCapture() == this;
}

void CYOXWindow::SetFocus() {
    if (!m_bDeleted) m_pContext->GetWindowMgr().SetFocus(this);
}

bool CYOXWindow::IsFocus() const {
    return !m_bDeleted && m_pContext->GetWindowMgr().GetFocus() == this;
}

// Sets the manager's modal window, which need not be this window; null clears it.
void CYOXWindow::SetModal(CYOXWindow* window) {
    m_pContext->GetWindowMgr().SetModal(window);
}

void CYOXWindow::EnableDrag() {
    if (!m_bDeleted) m_pContext->GetWindowMgr().SetDrag(this);
}
