// CYOXWindowMgr: the input entry points. Raw pointer and key events from the host become
// window messages; each event is then announced to the windows booked on the manager.
//
// Pointer messages carry (int32 x, int32 y) in the context's shared input message. Its
// execute count is reset before each send, so a recipient that increments it consumes
// the event (a consumed move starts no drag, a consumed click-up no drop).
#include <cstdlib>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXDCRegistry.h"
#include "services/CYOXSystemBridge.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXCharDecoder.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace {

CYOXWindow* Live(CYOXContext& context, uint32_t handle) {
    CYOXWindow* w = context.FromHandle(handle);
    return w && !w->IsDeleted() ? w : nullptr;
}

int Sum(int a, int64_t b) {
    const int64_t s = int64_t{a} + b;
    return s > INT32_MAX ? INT32_MAX : static_cast<int>(s);
}

}  // namespace

CYOXMessage& CYOXWindowMgr::InputMessage(std::initializer_list<int32_t> values) {
    CYOXMessage& msg = m_context.GetInputMessage();
    msg.setMode(SM_WRITE);
    msg.GetMemFile().Clear();
    for (int32_t v : values)
        msg.SerialInt(v);
    return msg;
}

int CYOXWindowMgr::SendXY(CYOXWindow* w, const char* name, int x, int y, CYOXWindow* sender) {
    CYOXMessage& msg = InputMessage({x, y});
    msg.SetExecuteCount(0);
    w->ProcMessage(name, msg, sender);
    return msg.getExecuteCount();
}

void CYOXWindowMgr::Announce(const char* name, int32_t a, int32_t b, int32_t c) {
    ProcessMessage(name, InputMessage({a, b, c}), GetRoot());
}

// ---- Left button and pointer.

// Returns 0.
int CYOXWindowMgr::InputLClickDown(int x, int y) {
    YOXCoreCfg& cfg = m_context.GetCfg();
    const uint32_t now = m_context.GetClock().Now();
    cfg.SetBool("IsClickDown", cfg.RefSlot(eRef_IsClickDown), true);
    cfg.SetInt("nClickDownX", cfg.RefSlot(eRef_nClickDownX), x);
    cfg.SetInt("nCurrentX", cfg.RefSlot(eRef_nCurrentX), x);
    cfg.SetInt("nClickDownY", cfg.RefSlot(eRef_nClickDownY), y);
    cfg.SetInt("nCurrentY", cfg.RefSlot(eRef_nCurrentY), y);
    cfg.SetInt("nUserSaveX", cfg.RefSlot(eRef_nUserSaveX), -1);
    cfg.SetInt("nUserSaveY", cfg.RefSlot(eRef_nUserSaveY), -1);
    cfg.SetInt("nMoveSum", cfg.RefSlot(eRef_nMoveSum), 0);
    cfg.SetUint("nClickDownTime", cfg.RefSlot(eRef_nClickDownTime), now);
    m_input.nClickDownTime = now;
    m_input.hDrag = 0;
    m_bClickPending = true;

    if (CYOXWindow* root = GetRoot()) {
        LeavePass(x, y);
        if ((root = GetRoot()))
            if (CYOXWindow* hit = root->HitTest(x, y, true); hit && !IsHovered(hit))
                Enter(hit, x, y);
        CursorUpkeep(x, y);

        if (CYOXWindow* h = GetWindowUnderPointer(x, y)) {
            const uint32_t hh = h->GetWindowHandle();
            SetCapture(h);
            if ((h = Live(m_context, hh))) {
                m_input.hPressed = hh;
                SendXY(h, YOXMsg::OnLClickDown, x, y, h);
                if ((h = Live(m_context, hh)) && !h->IsBitSet(STATUS_IsVisible)) {
                    DebugTraceText(YOXMsg::OnLClickDown);
                    DebugTraceText(h->GetName().view());
                }
            }
        } else if (CYOXWindow* modal = GetModal(); modal && modal->IsVisible()) {
            // No arguments: the shared message goes out empty.
            modal->ProcMessage(YOXMsg::OnClickOther, InputMessage({}), nullptr);
        }
        Announce(YOXMsg::OnSysLClickDown, x, y, 0);
    }
    YOXPresentDC();
    return 0;
}

// Returns 1 when an "OnDrag" handler consumed the move, else 0.
int CYOXWindowMgr::InputMouseMove(int x, int y) {
    YOXCoreCfg& cfg = m_context.GetCfg();
    const int oldX = cfg.GetInt("nCurrentX", cfg.RefSlot(eRef_nCurrentX));
    const int oldY = cfg.GetInt("nCurrentY", cfg.RefSlot(eRef_nCurrentY));
    if (x == oldX && y == oldY) return 0;
    const int64_t travel = std::llabs(int64_t{x} - oldX) + std::llabs(int64_t{y} - oldY);
    int* sumRef = cfg.RefSlot(eRef_nMoveSum);
    cfg.SetInt("nMoveSum", sumRef, Sum(cfg.GetInt("nMoveSum", sumRef), travel));
    cfg.SetInt("nCurrentX", cfg.RefSlot(eRef_nCurrentX), x);
    cfg.SetInt("nCurrentY", cfg.RefSlot(eRef_nCurrentY), y);

    int consumed = 0;
    if (GetRoot()) {
        LeavePass(x, y);
        CYOXWindow* h = GetWindowUnderPointer(x, y);
        const uint32_t hh = h ? h->GetWindowHandle() : 0;
        if (h && !IsHovered(h)) Enter(h, x, y);
        CursorUpkeep(x, y);
        h = Live(m_context, hh);  // the enter handlers may have deleted it
        if (CYOXWindow* pressed = GetPressed()) h = pressed;
        if (h) consumed = SendXY(h, YOXMsg::OnMouseMove, x, y, h);
    }

    if (consumed == 0 && cfg.GetBool("IsClickDown", cfg.RefSlot(eRef_IsClickDown))) {
        // No distance threshold: the first unconsumed move with the button down starts a
        // drag at the nearest draggable window above the pressed one.
        CYOXWindow* pressed = GetPressed();
        if (pressed && !GetDrag()) {
            uint32_t h = pressed->GetWindowHandle();
            while (CYOXWindow* w = Live(m_context, h)) {
                if (w->IsBitSet(STATUS_IsCanFocus) || w->IsBitSet(STATUS_IsDisable)) break;
                const bool isRoot = w == GetRoot();
                if (w->IsBitSet(STATUS_EnableDrag)) {
                    m_input.hDrag = h;
                    if (SendXY(w, YOXMsg::OnDrag, x, y, w) != 0) return 1;
                    if (GetDrag()) break;
                    // A handler that cleared the drag lets the walk go on to the parent.
                    if (!(w = Live(m_context, h))) break;
                }
                if (isRoot || !w->GetParent()) break;
                h = w->GetParent()->GetWindowHandle();
            }
        }
        if (CYOXWindow* drag = GetDrag()) SendXY(drag, YOXMsg::OnDragging, x, y, drag);
    }
    if (GetRoot()) Announce(YOXMsg::OnSysMouseMove, x, y, 0);
    return 0;
}

// Returns 0.
int CYOXWindowMgr::InputLClickUp(int x, int y) {
    const uint32_t hPressed = m_input.hPressed;
    const uint32_t hDrag = m_input.hDrag;
    m_input.hPressed = 0;
    m_input.hDrag = 0;
    YOXCoreCfg& cfg = m_context.GetCfg();
    cfg.SetBool("IsClickDown", cfg.RefSlot(eRef_IsClickDown), false);

    // After a long click the release sends nothing to windows.
    if (m_bClickPending && GetRoot()) {
        m_bClickPending = false;
        LeavePass(x, y);
        if (CYOXWindow* h = GetWindowUnderPointer(x, y); h && !IsHovered(h)) Enter(h, x, y);
        CYOXWindow* target = Live(m_context, hPressed);
        if (!target) target = GetWindowUnderPointer(x, y);
        const int consumed = target ? SendXY(target, YOXMsg::OnLClickUp, x, y, target) : 0;
        if (consumed == 0) {
            if (CYOXWindow* source = Live(m_context, hDrag)) {
                if (CYOXWindow* root = GetRoot())
                    if (CYOXWindow* d = root->HitTest(x, y, true))
                        SendXY(d, YOXMsg::OnDrop, x, y, source);
                if ((source = Live(m_context, hDrag)))
                    SendXY(source, YOXMsg::OnDragged, x, y, source);
            }
        }
    }
    if (GetRoot()) Announce(YOXMsg::OnSysLClickUp, x, y, 0);
    m_bClickPending = false;
    YOXPresentDC();
    return 0;
}

// ---- Double clicks and the right button. Double clicks come from the host; they take
// no part in the click-down bookkeeping.

int CYOXWindowMgr::SendButton(const char* message, const char* announcement, bool announceFirst,
                              int x, int y) {
    if (announceFirst) Announce(announcement, x, y, 0);
    CYOXWindow* h = GetWindowUnderPointer(x, y);
    if (h) SendXY(h, message, x, y, h);
    if (!announceFirst) Announce(announcement, x, y, 0);
    YOXPresentDC();
    return h ? 1 : 0;
}

// Returns 0.
int CYOXWindowMgr::InputLDBClick(int x, int y) {
    if (!GetRoot()) {
        YOXPresentDC();
        return 0;
    }
    SendButton(YOXMsg::OnLDBClick, YOXMsg::OnSysLDBClick, false, x, y);
    return 0;
}

// Returns 1 when a window was hit.
int CYOXWindowMgr::InputRClickDown(int x, int y) {
    return SendButton(YOXMsg::OnRClickDown, YOXMsg::OnSysRClickDown, true, x, y);
}

// Returns 0.
int CYOXWindowMgr::InputRClickUp(int x, int y) {
    SendButton(YOXMsg::OnRClickUp, YOXMsg::OnSysRClickUp, true, x, y);
    return 0;
}

// Returns 1 when a window was hit.
int CYOXWindowMgr::InputRDBClick(int x, int y) {
    return SendButton(YOXMsg::OnRDClick, YOXMsg::OnSysRDBClick, true, x, y);
}

// Returns 0.
int CYOXWindowMgr::InputMouseWheel(int x, int y, int delta) {
    if (GetRoot()) {
        for (CYOXWindow* w = GetCapture(); w; w = w->GetParent()) {
            if (!w->IsBitSet(STATUS_EnableDrag)) continue;
            w->ProcMessage(YOXMsg::OnMouseWheel, InputMessage({x, y, delta}), w);
            break;
        }
    }
    Announce(YOXMsg::OnSysMouseWheel, x, y, delta);
    YOXPresentDC();
    return 0;
}

// ---- Keys and characters.

int CYOXWindowMgr::SendKey(const char* message, const char* announcement, int key, bool down) {
    CYOXSystemBridge& bridge = m_context.GetSystemBridge();
    if (bridge.keyTranslationHook) {
        const CYOXSystemBridge::KeyTranslationHook hook = bridge.keyTranslationHook;
        key = hook(key);
    }
    if (key >= 1 && key <= 255) bridge.keyState[static_cast<size_t>(key - 1)] = down ? 255 : 0;
    if (CYOXWindow* c = GetCapture(); c && !c->IsDeleted() && c->IsVisible()) {
        CYOXMessage& msg = InputMessage({});
        uint32_t code = static_cast<uint32_t>(key);
        msg.SerialUInt32(code);
        c->ProcMessage(message, msg, c);
    }
    Announce(announcement, key, 0, 0);
    YOXPresentDC();
    return 0;
}

// Returns 0.
int CYOXWindowMgr::InputKeyDown(int key) {
    return SendKey(YOXMsg::OnKeyDown, YOXMsg::OnSysKeyDown, key, true);
}

// Returns 0.
int CYOXWindowMgr::InputKeyUp(int key) {
    return SendKey(YOXMsg::OnKeyUp, YOXMsg::OnSysKeyUp, key, false);
}

// Characters are completed byte by byte in the "locale" code page. Each UTF-16 unit of a
// completed character goes to the capture window as "OnChar". Characters completed while
// no visible capture window can take them are dropped (as keys pressed then are); the
// bytes of an unfinished character always wait for the next byte.
int CYOXWindowMgr::InputChar(int byte) {
    if (!m_pCharDecoder) m_pCharDecoder = std::make_unique<CYOXCharDecoder>();
    YOXCoreCfg& cfg = m_context.GetCfg();
    const char* locale = cfg.GetCString("locale", cfg.RefSlot(eRef_locale), nullptr, "GB2312");
    const std::vector<char16_t> units = m_pCharDecoder->Push(static_cast<uint8_t>(byte), locale);
    CYOXWindow* capture = GetCapture();
    if (units.empty() || !capture || capture->IsDeleted() || !capture->IsVisible()) return 0;
    const uint32_t hCapture = capture->GetWindowHandle();
    for (char16_t unit : units) {
        CYOXWindow* c = Live(m_context, hCapture);
        if (!c) break;
        CYOXMessage& msg = InputMessage({});
        uint32_t code = unit;
        msg.SerialUInt32(code);
        c->ProcMessage(YOXMsg::OnChar, msg, c);
    }
    return 1;
}
