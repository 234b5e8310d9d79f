// CYOXWindow: status bits, visibility, state, selection, appearance and ext margins.
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"
#include "window/YOXWindowWalk.h"

namespace {

// A message with no payload, sent with the given sender.
void SendEmpty(CYOXWindow& w, const char* name, CYOXWindow* sender) {
    CYOXMessage msg;
    w.ProcMessage(name, msg, sender);
}

// "OnShow" to x when it is effectively visible, then into its children whose own
// visible bit is set.
void ShowWalk(CYOXWindow& x) {
    if (!x.IsVisible()) return;
    CYOXWindow::BusyScope busy(x);
    SendEmpty(x, YOXMsg::OnShow, &x);
    YOXForEachChild(x, [](CYOXWindow& c) {
        if (c.IsBitSet(STATUS_IsVisible)) ShowWalk(c);
    });
}

// Unlike ShowWalk, this does not check effective visibility: every child whose own visible bit is
// set gets "OnHide".
void HideWalk(CYOXWindow& x) {
    CYOXWindow::BusyScope busy(x);
    SendEmpty(x, YOXMsg::OnHide, &x);
    YOXForEachChild(x, [](CYOXWindow& c) {
        if (c.IsBitSet(STATUS_IsVisible)) HideWalk(c);
    });
}

}  // namespace

// Bit numbers outside 0..31 are ignored; the unsigned shift keeps bit 31 well defined.
void CYOXWindow::SetBit(int n) {
    if (n >= 0 && n < 32) m_nStatus |= 1u << n;
}

void CYOXWindow::DelBit(int n) {
    if (n >= 0 && n < 32) m_nStatus &= ~(1u << n);
}

// Effective visibility: this window and every ancestor must have the visible bit, and no ancestor
// may hide its children. A visible child of a visible parent with STATUS_IsHideChildren set is not
// visible.
bool CYOXWindow::IsVisible() const {
    const CYOXWindow* w = this;
    for (;;) {
        if (!w->IsBitSet(STATUS_IsVisible)) return false;
        const CYOXWindow* p = w->m_pParent;
        if (!p) return true;
        if (p->IsBitSet(STATUS_IsHideChildren)) return false;
        w = p;
    }
}

void CYOXWindow::Show() {
    if (m_bDeleted || IsBitSet(STATUS_IsVisible)) return;
    BusyScope busy(*this);
    // The bit is set before the walk, so ShowWalk's IsVisible check can pass for this window.
    SetBit(STATUS_IsVisible);
    ShowWalk(*this);
    Invalidate();
    // m_bDeleted is checked again because an "OnShow" handler may have deleted the window.
    if (IsFrameWindow() && !m_bDeleted) {
        TopMost();
        m_pContext->GetWindowMgr().SetModal(this);
    }
}

void CYOXWindow::Hide() {
    if (m_bDeleted || !IsBitSet(STATUS_IsVisible)) return;
    BusyScope busy(*this);
    DelBit(STATUS_IsVisible);
    HideWalk(*this);
    Invalidate();
    // Hiding this window may hide the modal window if it is this one or a descendant; the modal is
    // then cleared.
    CYOXWindowMgr& mgr = m_pContext->GetWindowMgr();
    if (CYOXWindow* modal = mgr.GetModal(); modal && !modal->IsVisible()) mgr.SetModal(nullptr);
}

void CYOXWindow::HideChildren(bool hide) {
    if (m_bDeleted) return;
    // The frame before and after the change are combined, so the area children leave or newly
    // cover is repainted.
    YOXRect frame = GetVisualFrame(true, true);
    if (hide)
        SetBit(STATUS_IsHideChildren);
    else
        DelBit(STATUS_IsHideChildren);
    frame.Combine(GetVisualFrame(true, true));
    InvalidateRect(frame);
}

// Only notify == 1 sends messages and updates m_nOldState; any other value just stores the state.
// The state is kept as a byte: 300 is stored as 44.
void CYOXWindow::SetState(int state, int notify) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    const uint8_t s = static_cast<uint8_t>(state);
    // The comparison uses the truncated byte, so 256 equals state 0 and sends nothing.
    if (notify != 1) {
        m_nState = s;
    } else if (s != m_nState) {
        {
            CYOXMessage msg;
            uint8_t current = m_nState;
            int32_t next = state;
            // "OnStateExit" carries the current byte, then the requested int; "OnStateEnter" below
            // carries the int first, then the new byte.
            msg.SerialUInt8(current);
            msg.SerialInt(next);
            ProcMessage(YOXMsg::OnStateExit, msg, this);
        }
        m_nState = s;
        {
            CYOXMessage msg;
            int32_t next = state;
            uint8_t now = m_nState;
            msg.SerialInt(next);
            msg.SerialUInt8(now);
            ProcMessage(YOXMsg::OnStateEnter, msg, this);
        }
        // The state as the enter handlers left it.
        m_nOldState = m_nState;
    }
    // Repaints even when nothing changed.
    Invalidate();
}

bool CYOXWindow::SetSelected(bool selected) {
    // A deleted or unselectable window keeps its selection; the result is the current value.
    if (m_bDeleted || !IsBitSet(STATUS_IsCanBeSelected)) return IsSelected();
    BusyScope busy(*this);
    if (selected && !IsBitSet(STATUS_IsSelected)) {
        SetBit(STATUS_IsSelected);
        SendEmpty(*this, YOXMsg::OnSelected, this);
        if (m_pParent) SendEmpty(*m_pParent, YOXMsg::OnChildSelected, this);
    } else if (!selected && IsBitSet(STATUS_IsSelected)) {
        DelBit(STATUS_IsSelected);
        SendEmpty(*this, YOXMsg::OnUnselected, this);
    }
    return IsSelected();
}

void CYOXWindow::SetMask(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    m_aMask[0] = r;
    m_aMask[1] = g;
    m_aMask[2] = b;
    m_aMask[3] = a;
    Invalidate();
}

void CYOXWindow::SetScale(float x, float y) {
    m_fScaleX = x;
    m_fScaleY = y;
    SetDirty();
    Invalidate();
}

// Stored as left, right, top, bottom, the order SerialHead writes them.
void CYOXWindow::SetClipOffset(int left, int top, int right, int bottom) {
    m_aClipOffset[0] = static_cast<uint16_t>(left);
    m_aClipOffset[1] = static_cast<uint16_t>(right);
    m_aClipOffset[2] = static_cast<uint16_t>(top);
    m_aClipOffset[3] = static_cast<uint16_t>(bottom);
}

namespace {

// A message holding one int, sent by the window to itself.
void SendInt(CYOXWindow& w, const char* name, int32_t a) {
    CYOXMessage msg;
    msg.SerialInt(a);
    w.ProcMessage(name, msg, &w);
}

}  // namespace

void CYOXWindow::SetExtX(int v) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    // Stored before the message, so "OnExtX" handlers read the new value.
    m_nExtX = v;
    SendInt(*this, YOXMsg::OnExtX, v);
    Invalidate();
    SetDirty();
}

void CYOXWindow::SetExtY(int v) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    m_nExtY = v;
    SendInt(*this, YOXMsg::OnExtY, v);
    Invalidate();
    SetDirty();
}

namespace {

// Carries both ext width and height, whichever of them changed.
void SendExtSized(CYOXWindow& w) {
    CYOXMessage msg;
    int32_t ew = w.GetExtW(), eh = w.GetExtH();
    msg.SerialInt(ew);
    msg.SerialInt(eh);
    w.ProcMessage(YOXMsg::OnExtSized, msg, &w);
}

}  // namespace

void CYOXWindow::SetExtW(int v) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    m_nExtW = v;
    SendExtSized(*this);
    // Ext size changes clear the char cache rather than invalidating the window.
    ClearCharCache();
}

void CYOXWindow::SetExtH(int v) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    m_nExtH = v;
    SendExtSized(*this);
    ClearCharCache();
}
