// CYOXWindow: drawing order of children and of render objects.
#include <utility>

#include "render/IRender.h"
#include "window/CYOXWindow.h"

void CYOXWindow::MoveChildBefore(CYOXWindow* child, CYOXWindow* before) {
    if (child == before) return;
    CYOXWindow* oldNext = child->m_pNext;
    // Take it out of the sibling list (the parent link stays).
    SpliceOutChild(child);
    // Put it back in front of before.
    child->m_pNext = before;
    child->m_pPrev = before ? before->m_pPrev : m_pLastChild;
    if (child->m_pPrev)
        child->m_pPrev->m_pNext = child;
    else
        m_pFirstChild = child;
    if (before)
        before->m_pPrev = child;
    else
        m_pLastChild = child;
    // Windows laid out from their previous sibling may now hang on another one.
    DirtyPreviewChain(child);
    DirtyPreviewChain(child->m_pNext);
    DirtyPreviewChain(oldNext);
}

void CYOXWindow::LayerUp(CYOXWindow* child) {
    if (!IsChild(child) || !child->m_pNext) return;
    MoveChildBefore(child, child->m_pNext->m_pNext);
    child->Invalidate();
}

void CYOXWindow::LayerDown(CYOXWindow* child) {
    if (!IsChild(child) || !child->m_pPrev) return;
    MoveChildBefore(child, child->m_pPrev);
    child->Invalidate();
}

void CYOXWindow::LayerTop(CYOXWindow* child) {
    if (!IsChild(child)) return;
    if (child != m_pLastChild) MoveChildBefore(child, nullptr);
    child->Invalidate();
}

void CYOXWindow::LayerBottom(CYOXWindow* child) {
    if (!IsChild(child)) return;
    if (child != m_pFirstChild) MoveChildBefore(child, m_pFirstChild);
    child->Invalidate();
}

void CYOXWindow::TopMost() {
    if (m_pParent) m_pParent->LayerTop(this);
}

void CYOXWindow::RenderLayerUp(IRender* ro) {
    const int i = FindRender(ro);
    if (i < 0) return;
    for (size_t j = i + 1; j < m_renders.size(); ++j) {
        if (!m_renders[j]) continue;
        std::swap(m_renders[i], m_renders[j]);
        break;
    }
    Invalidate();
}

void CYOXWindow::RenderLayerDown(IRender* ro) {
    const int i = FindRender(ro);
    if (i < 0) return;
    for (int j = i - 1; j >= 0; --j) {
        if (!m_renders[j]) continue;
        std::swap(m_renders[i], m_renders[j]);
        break;
    }
    Invalidate();
}
