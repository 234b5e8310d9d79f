/*
 * Runs the design live inside the editor. OnEnter keeps the root window's serialized record, sets
 * the "IsEditing" config flag and asks for a frame. OnTick drives the engine, and OnMessage turns
 * the host's pointer and key messages into engine input, mapping view coordinates to engine
 * coordinates through GetView. OnRender draws the window tree centered on the device context and
 * scaled by m_fScale, while wheel events over empty space pan or zoom the view. OnLeave rebuilds a
 * root from the kept record and swaps it in.
 */
#include "core/CEditTestState.h"

#include <algorithm>
#include <string_view>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "common/YOXDCRegistry.h"
#include "core/IEditHost.h"
#include "graphics/CYOXDC.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXKeyCodes.h"

namespace {

// Ctrl+wheel changes the scale by 0.01 per event within [0.5, 2.0]; a plain wheel moves the
// vertical offset by the raw delta within ±1024.
constexpr float kScaleStep = 0.01f, kMinScale = 0.5f, kMaxScale = 2.0f;
constexpr int kMaxOffset = 1024;

// On a failed read v is left unchanged, and the false return makes the caller drop the whole
// message.
bool ReadInt(CYOXMessage& msg, int& v) {
    int32_t x = 0;
    if (!msg.SerialInt(x)) return false;
    v = x;
    return true;
}

}  // namespace

CEditTestState::CEditTestState() : IEditState("CEditTestState") {}

void CEditTestState::OnEnter() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    // Cleared first, so a failed SerialRecord leaves no snapshot and OnLeave then keeps the tree
    // as it is.
    m_snapshot.clear();
    if (CYOXWindow* root = ctx->GetWindowMgr().GetRoot()) {
        CYOXMessage msg;
        if (root->SerialRecord(msg))
            m_snapshot.assign(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
    }
    ctx->GetCfg().SetBool("IsEditing", nullptr, true);
    if (CYOXWindow* root = ctx->GetWindowMgr().GetRoot()) root->Invalidate();
    if (m_pHost) m_pHost->RequestFrame();
}

void CEditTestState::OnLeave() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    // With no snapshot there is nothing to put back, and the tree as run stays in place.
    if (!ctx || m_snapshot.empty()) return;
    CYOXMessage msg;
    // The kept bytes are written into a fresh message, which is then switched to read mode so
    // SerialRecord reads them back.
    for (uint8_t b : m_snapshot)
        msg.SerialUInt8(b);
    msg.setMode(SM_READ);
    // The snapshot is used once: HasSnapshot is false from here on, even if the rebuild below
    // fails and the run-time tree stays.
    m_snapshot.clear();
    CYOXWindow* root = ctx->CreateWindow();
    if (!root) return;
    // A record that cannot be read leaves the current root in place, and the half-built window is
    // deleted.
    if (!root->SerialRecord(msg)) {
        root->Delete();
        return;
    }
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    // Whatever the run left captured, focused or modal belongs to the replaced tree.
    mgr.SetModal(nullptr);
    mgr.DeleteRoot();
    mgr.SetRoot(root);
    root->SetDirty();
    root->OnLoad();
    root->Invalidate();
    ctx->FlushDeletedWindows();
    if (m_pHost) m_pHost->RequestFrame();
}

void CEditTestState::OnTick() {
    YOXCore_Tick();
}

EditView CEditTestState::GetView() const {
    EditView v;
    if (CYOXDC* dc = YOXGetCurrentDC()) {
        v.width = dc->GetWidth();
        v.height = dc->GetHeight();
    }
    v.scale = m_fScale;
    v.offsetY = m_nOffsetY;
    return v;
}

void CEditTestState::OnRender() {
    CYOXDC* dc = YOXGetCurrentDC();
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!dc || !ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    // The engine's auto scale and offsets are written on every frame from this state's values, so
    // a wheel pan shows on the next render.
    cfg.SetBool("IsAutoScale", nullptr, true);
    cfg.SetInt("nAutoOffsetX", nullptr, m_nOffsetX);
    cfg.SetInt("nAutoOffsetY", nullptr, m_nOffsetY);
    // The return value says whether a transform was pushed, and it is popped only in that case.
    const int pushed =
        dc->PushTransform(dc->GetWidth() / 2, dc->GetHeight() / 2, m_fScale, m_fScale);
    ctx->GetWindowMgr().Render(*dc);
    if (pushed) dc->PopTransform();
}

void CEditTestState::OnMouseWheel(int x, int y, int delta) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    CYOXWindow* root = ctx ? ctx->GetWindowMgr().GetRoot() : nullptr;
    // A wheel over a window is engine input; only over empty space does it change the view.
    if (root && root->HitTest(x, y, true)) {
        YOXCore_MouseWheel(x, y, delta);
        return;
    }
    const unsigned mods = m_pHost ? m_pHost->GetModifiers() : 0;
    if (mods & kModCtrl) {
        // Any delta below 1, zero included, zooms out. For example, scale 1.0 with delta 120
        // becomes 1.01, and with delta 0 becomes 0.99.
        m_fScale =
            std::clamp(m_fScale + (delta < 1 ? -kScaleStep : kScaleStep), kMinScale, kMaxScale);
    } else {
        // For example, offset 1000 with delta 120 gives 1120, which is clamped to 1024.
        m_nOffsetY = std::clamp(m_nOffsetY + delta, -kMaxOffset, kMaxOffset);
    }
    if (root) root->Invalidate();
}

void CEditTestState::OnMessage(const char* name, CYOXMessage& msg) {
    if (!name) return;
    const std::string_view n(name);
    using Entry = int (*)(int, int);
    // Each of these messages carries x and y in view space; they are mapped through the current
    // view before the engine entry gets them.
    static constexpr std::pair<std::string_view, Entry> kPointer[] = {
        {"OnLDBClick", YOXCore_LDBClick},     {"OnLClickDown", YOXCore_LClickDown},
        {"OnLClickUp", YOXCore_LClickUp},     {"OnRDBClick", YOXCore_RDBClick},
        {"OnRClickDown", YOXCore_RClickDown}, {"OnRClickUp", YOXCore_RClickUp},
        {"OnMouseMove", YOXCore_MouseMove}};
    for (const auto& [text, entry] : kPointer) {
        if (n != text) continue;
        int x = 0, y = 0;
        if (!ReadInt(msg, x) || !ReadInt(msg, y)) return;
        const YOXPoint p = EditViewToEngine(GetView(), x, y);
        entry(p.x, p.y);
        if (m_pHost) m_pHost->RequestFrame();
        return;
    }
    if (n == "OnMouseWheel") {
        int x = 0, y = 0, delta = 0;
        if (!ReadInt(msg, x) || !ReadInt(msg, y) || !ReadInt(msg, delta)) return;
        const YOXPoint p = EditViewToEngine(GetView(), x, y);
        OnMouseWheel(p.x, p.y, delta);
    } else if (n == "OnKeyDown") {
        uint32_t vk = 0;
        if (!msg.SerialUInt32(vk)) return;
        // Key-down codes are translated from virtual keys, and a result of 0 or below has no
        // engine key and is dropped.
        const int key = YOXTranslateVirtualKey(static_cast<int>(vk));
        if (key > 0) YOXCore_KeyDown(key);
    } else if (n == "OnKeyUp") {
        uint32_t key = 0;
        // Unlike key-down, the key-up code is passed on untranslated; a zero code is dropped.
        if (msg.SerialUInt32(key) && key > 0) YOXCore_KeyUp(static_cast<int>(key));
    } else if (n == "OnChar") {
        uint32_t code = 0;
        if (msg.SerialUInt32(code)) YOXCore_Char(static_cast<int>(code));
    }
    // Names that match none of the branches also reach here, so they still request a frame.
    if (m_pHost) m_pHost->RequestFrame();
}
