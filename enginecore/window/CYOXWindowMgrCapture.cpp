// CYOXWindowMgr: capture, focus and the input method.
//
// Capture and focus are kept by handle; every message below may delete windows, so each
// window is resolved again after a send.
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace {

CYOXWindow* Live(CYOXContext& context, uint32_t handle) {
    CYOXWindow* w = context.FromHandle(handle);
    return w && !w->IsDeleted() ? w : nullptr;
}

void SendEmpty(CYOXWindow& w, const char* name, CYOXWindow* sender) {
    CYOXMessage msg;
    w.ProcMessage(name, msg, sender);
}

// The text the input method starts from: the "EditBox:Text" attribute of the window's
// edit box, or "" without one.
std::string EditBoxText(CYOXWindow& w) {
    IRender* editBox = w.GetRender("EditBox");
    if (!editBox) return {};
    const int index = editBox->GetAttributeNameRef("EditBox:Text");
    return index >= 0 ? std::string(editBox->GetAttribute(index)) : std::string();
}

void CallInputMethod(CYOXContext& context, bool open, CYOXWindow& w) {
    CYOXSystemBridge& bridge = context.GetSystemBridge();
    if (!bridge.inputMethodHook) return;
    const CYOXSystemBridge::InputMethodHook hook = bridge.inputMethodHook;
    const std::string text = EditBoxText(w);
    hook(open, text.c_str());
}

}  // namespace

void CYOXWindowMgr::SetFocus(CYOXWindow* window) {
    if (!window || window->IsDeleted()) return;
    const uint32_t hw = window->GetWindowHandle();
    if (CYOXWindow* focus = Live(m_context, m_input.hFocus)) {
        if (focus == window) return;
        SendEmpty(*focus, YOXMsg::OnLostFocus, window);
    }
    if (CYOXWindow* w = Live(m_context, hw)) {
        SendEmpty(*w, YOXMsg::OnFocus, w);
        if (Live(m_context, hw)) m_input.hFocus = hw;
    }
}

void CYOXWindowMgr::SetCapture(CYOXWindow* window) {
    if (!window || window->IsDeleted()) return;
    const uint32_t hw = window->GetWindowHandle();

    // Capturing inside a frame window raises the frame and makes it modal.
    for (CYOXWindow* f = window; f; f = f->GetParent()) {
        if (!f->IsFrameWindow()) continue;
        f->TopMost();
        SetModal(f);
        break;
    }

    CYOXWindow* w = Live(m_context, hw);
    if (!w) return;
    CYOXWindow* previous = Live(m_context, m_input.hCapture);
    if (previous == w) return;

    if (previous) {
        SendEmpty(*previous, YOXMsg::OnLostCapture, previous);
        if (!(w = Live(m_context, hw))) return;
        SendEmpty(*w, YOXMsg::OnCapture, w);
        if ((w = Live(m_context, hw)) && w->IsCanFocus()) SetFocus(w);
        if (!(w = Live(m_context, hw))) return;
        m_input.hCapture = hw;

        // "OnIME" carries true when the input method should stay closed. A recipient that
        // attaches a result takes over; otherwise the host's hook and the root hear it.
        const bool keepClosed = !(w->IsCanFocus() && w->IsBitSet(STATUS_IsOpenIME));
        CYOXMessage ime;
        bool value = keepClosed;
        ime.SerialBool(value);
        w->ProcMessage(YOXMsg::OnIME, ime, w);
        if (!ime.getResult()) {
            if ((w = Live(m_context, hw))) CallInputMethod(m_context, !keepClosed, *w);
            if (CYOXWindow* root = GetRoot()) root->ProcMessage(YOXMsg::OnSysIME, ime, root);
        }
        if (CYOXWindow* focus = Live(m_context, m_input.hFocus);
            focus && focus->GetWindowHandle() != hw) {
            SendEmpty(*focus, YOXMsg::OnLostFocus, Live(m_context, hw));
            m_input.hFocus = 0;
        }
        return;
    }

    SendEmpty(*w, YOXMsg::OnCapture, w);
    if (!(w = Live(m_context, hw))) return;
    const bool canFocus = w->IsCanFocus();
    const bool openIME = w->IsBitSet(STATUS_IsOpenIME);
    if (canFocus) {
        SetFocus(w);
        if ((w = Live(m_context, hw))) CallInputMethod(m_context, openIME, *w);
    }
    CYOXMessage ime;
    bool keepClosed = !(canFocus && openIME);
    ime.SerialBool(keepClosed);
    if (CYOXWindow* root = GetRoot()) root->ProcMessage(YOXMsg::OnSysIME, ime, root);
    if (Live(m_context, hw)) m_input.hCapture = hw;
}
