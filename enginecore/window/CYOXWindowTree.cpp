// CYOXWindow: tree operations and lookups.
#include <cstring>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindow.h"
#include "window/YOXMessageNames.h"

namespace {

// Message carrying a typed pointer to a window.
void WriteWindowPtr(CYOXMessage& msg, CYOXWindow* w) {
    // The pointer is written with its type tag, so handlers can read it back as a window.
    void* p = w;
    msg.SerialPtr(p, YOXMsg::kWindowPtrType);
}

}  // namespace

// Links the child without detaching it from any previous parent and without checks; callers must
// pass a detached child.
void CYOXWindow::LinkChild(CYOXWindow* child, bool last) {
    child->m_pParent = this;
    if (last) {
        child->m_pPrev = m_pLastChild;
        child->m_pNext = nullptr;
        if (m_pLastChild)
            m_pLastChild->m_pNext = child;
        else
            m_pFirstChild = child;
        m_pLastChild = child;
    } else {
        child->m_pPrev = nullptr;
        child->m_pNext = m_pFirstChild;
        if (m_pFirstChild)
            m_pFirstChild->m_pPrev = child;
        else
            m_pLastChild = child;
        m_pFirstChild = child;
    }
}

// Fixes the siblings and this window's ends only; the child's own links are left for the caller to
// clear.
void CYOXWindow::SpliceOutChild(CYOXWindow* child) {
    if (child->m_pPrev)
        child->m_pPrev->m_pNext = child->m_pNext;
    else
        m_pFirstChild = child->m_pNext;
    if (child->m_pNext)
        child->m_pNext->m_pPrev = child->m_pPrev;
    else
        m_pLastChild = child->m_pPrev;
}

void CYOXWindow::UnlinkChild(CYOXWindow* child) {
    if (!child || child->m_pParent != this) return;
    // Taken before the splice, since the splice leaves the child's links and clearing them would
    // lose it.
    CYOXWindow* next = child->m_pNext;
    SpliceOutChild(child);
    child->m_pParent = child->m_pPrev = child->m_pNext = nullptr;
    // The window after it now hangs on another previous sibling.
    DirtyPreviewChain(next);
}

// Strict: w itself is not counted, and a null w has no ancestors.
bool CYOXWindow::IsAncestorOf(const CYOXWindow* w) const {
    for (const CYOXWindow* p = w ? w->m_pParent : nullptr; p; p = p->m_pParent)
        if (p == this) return true;
    return false;
}

bool CYOXWindow::AddChild(CYOXWindow* child, bool last) {
    // Refusing a child that is an ancestor of this window keeps the tree free of cycles.
    if (!child || child == this || m_bDeleted || m_bDeleting || child->m_bDeleted ||
        child->m_bDeleting || child->IsAncestorOf(this))
        return false;
    BusyScope busy(*this);
    BusyScope busyChild(*child);
    if (child->m_pParent) {
        // Moving between parents: the old parent hears "OnDeleteChild" first.
        child->m_pParent->DeleteChild(child, false);
        if (child->m_pParent || child->m_bDeleted || child->m_bDeleting || m_bDeleted ||
            m_bDeleting || child->IsAncestorOf(this))
            return false;  // a handler took it elsewhere or deleted one of us
    }
    LinkChild(child, last);
    // Runs after linking, so load handlers already see the new parent.
    child->OnLoad();
    // A load handler may have deleted or moved either of us.
    if (child->m_pParent != this) return false;
    child->SetDirty();
    {
        CYOXMessage msg;
        WriteWindowPtr(msg, child);
        ProcMessage(YOXMsg::OnAddChild, msg, this);
    }
    // The system bridge is told after the "OnAddChild" handlers have run.
    m_pContext->GetSystemBridge().CallAddChild(this, child);
    ClearCharCache();
    Invalidate();
    return true;
}

bool CYOXWindow::DeleteChild(CYOXWindow* child, bool free) {
    if (!child || child->m_pParent != this) return false;
    BusyScope busy(*this);
    BusyScope busyChild(*child);
    // The rectangle is taken while the child is still linked, so the area it covered under this
    // parent is repainted.
    const YOXRect had = child->GetRect();
    UnlinkChild(child);
    {
        CYOXMessage msg;
        WriteWindowPtr(msg, child);
        // Unlike "OnAddChild", the child is the sender here.
        ProcMessage(YOXMsg::OnDeleteChild, msg, child);
    }
    m_pContext->GetSystemBridge().CallDeleteChild(this, child);
    if (free) child->Delete();  // routes through a new parent if a handler adopted it
    InvalidateRect(had);
    return true;
}

void CYOXWindow::ClearChilds() {
    if (m_bDeleted) return;
    // Each pass takes the current first child, so the loop ends only when no child is left.
    BusyScope busy(*this);
    // Children added by handlers meanwhile are cleared too.
    while (CYOXWindow* c = m_pFirstChild)
        DeleteChild(c, true);
}

// Starts from the parent: this window's own name is never matched.
CYOXWindow* CYOXWindow::GetParent(std::string_view name) const {
    for (CYOXWindow* p = m_pParent; p; p = p->m_pParent)
        if (p->m_strName.view() == name) return p;
    return nullptr;
}

CYOXWindow* CYOXWindow::GetRoot() {
    CYOXWindow* w = this;
    while (w->m_pParent)
        w = w->m_pParent;
    return w;
}

CYOXWindow* CYOXWindow::GetChild(std::string_view name) const {
    for (CYOXWindow* c = m_pFirstChild; c; c = c->m_pNext)
        if (c->m_strName.view() == name) return c;
    return nullptr;
}

// Follows ':'-separated child names from this window: "a:b" is child a, then a's child b. An empty
// part ("a::b", a trailing ':') or a missing name gives null.
CYOXWindow* CYOXWindow::GetYOXWindow(std::string_view path) const {
    if (path.empty()) return nullptr;
    const CYOXWindow* w = this;
    while (w) {
        const size_t colon = path.find(':');
        const std::string_view part = path.substr(0, colon);
        if (part.empty()) return nullptr;
        w = w->GetChild(part);
        if (colon == std::string_view::npos) break;
        path.remove_prefix(colon + 1);
    }
    return const_cast<CYOXWindow*>(w);
}

// Zero-based; an index past the last child gives null.
CYOXWindow* CYOXWindow::GetChildByIndex(int index) const {
    if (index < 0) return nullptr;
    CYOXWindow* c = m_pFirstChild;
    while (c && index-- > 0)
        c = c->m_pNext;
    return c;
}

// -1 for a window without a parent.
int CYOXWindow::GetChildIndex() const {
    if (!m_pParent) return -1;
    int i = 0;
    for (CYOXWindow* c = m_pParent->m_pFirstChild; c; c = c->m_pNext, ++i)
        if (c == this) return i;
    return -1;
}

int CYOXWindow::GetChildCount() const {
    int n = 0;
    for (CYOXWindow* c = m_pFirstChild; c; c = c->m_pNext)
        ++n;
    return n;
}

// The root has depth 0.
int CYOXWindow::GetDepth() const {
    int n = 0;
    for (CYOXWindow* p = m_pParent; p; p = p->m_pParent)
        ++n;
    return n;
}

// Joins names from below the root down to this window, such as "a:b" for root > a > b, which
// GetYOXWindow on the root resolves back to this window. The result is capped at 1023 characters.
CYOXString CYOXWindow::GetLongName() const {
    constexpr size_t kMaxLongName = 1023;
    // Collect the names from this window up to (not including) the root.
    std::vector<const CYOXWindow*> chain;
    for (const CYOXWindow* w = this; w->m_pParent; w = w->m_pParent)
        chain.push_back(w);
    if (chain.empty()) return m_strName;  // the root itself
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) text += ':';
        text += (*it)->m_strName.view();
        if (text.size() >= kMaxLongName) break;
    }
    if (text.size() > kMaxLongName) text.resize(kMaxLongName);
    return CYOXString(std::move(text));
}
