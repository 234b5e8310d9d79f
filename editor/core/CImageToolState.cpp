/*
 * Holds the view and input plumbing that both image tools build on. Pointer coordinates become
 * engine points through the current drawing context's size plus the tool's scale and vertical
 * offset. The wheel changes either that scale or the offset. HandleCommonEvent decodes the shared
 * messages and dispatches them to the popup menu, Wheel or the subclass's RunMenu. Edits become
 * single-action steps on the tool's own undo stack.
 */
#include "core/CImageToolState.h"

#include <algorithm>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXDCRegistry.h"
#include "core/EditCoords.h"
#include "core/IEditHost.h"
#include "graphics/CYOXDC.h"
#include "services/YOXCoreCfg.h"
#include "window/YOXKeyCodes.h"

namespace {

constexpr float kScaleStep = 0.01f, kMinScale = 0.5f, kMaxScale = 2.0f;
constexpr int kMaxOffset = 1024;

}  // namespace

void CImageToolState::OnTick() {
    if (CYOXDC* dc = YOXGetCurrentDC()) {
        // An empty rectangle with each tick, followed by a redraw request, keeps the view
        // repainting continuously.
        dc->InvalidateRect(YOXRect(0, 0, 0, 0), false);
        dc->RequestRedraw();
    }
}

unsigned CImageToolState::Mods() const {
    // Zero when no host is set, so Ctrl never counts as held.
    return m_pHost ? m_pHost->GetModifiers() : 0;
}

bool CImageToolState::CtrlHeld() const {
    return (Mods() & kModCtrl) != 0;
}

YOXPoint CImageToolState::ToEngine(int x, int y) const {
    // Without a current drawing context, the view keeps EditView's default size. Only the vertical
    // offset and scale are applied.
    EditView v;
    if (CYOXDC* dc = YOXGetCurrentDC()) {
        v.width = dc->GetWidth();
        v.height = dc->GetHeight();
    }
    v.scale = m_fScale;
    v.offsetY = m_nOffsetY;
    return EditViewToEngine(v, x, y);
}

void CImageToolState::Wheel(int delta) {
    if (CtrlHeld()) {
        // The step is fixed, whatever the wheel's magnitude, and any delta below 1 zooms out. From
        // 1.0, a Ctrl wheel of +120 gives 1.01.
        m_fScale += delta < 1 ? -kScaleStep : kScaleStep;
        m_fScale = std::clamp(m_fScale, kMinScale, kMaxScale);
    } else {
        // The offset moves by the raw delta: 1000 plus 120 is clamped to 1024.
        m_nOffsetY = std::clamp(m_nOffsetY + delta, -kMaxOffset, kMaxOffset);
    }
    RequestFrame();
}

bool CImageToolState::ArrowStep(uint32_t vk, int& dx, int& dy) {
    dx = dy = 0;
    // The native code is translated to an engine key first, so the arrows match on every platform.
    switch (YOXTranslateVirtualKey(static_cast<int>(vk))) {
        case YOXKEY_LEFT:
            dx = -1;
            return true;
        case YOXKEY_RIGHT:
            dx = 1;
            return true;
        case YOXKEY_UP:
            dy = -1;
            return true;
        case YOXKEY_DOWN:
            dy = 1;
            return true;
        default:
            return false;
    }
}

bool CImageToolState::ReadPoint(CYOXMessage& msg, int& x, int& y) {
    // Reads x, then y. On a short message, x and y are left untouched.
    int32_t a = 0, b = 0;
    if (!msg.SerialInt(a) || !msg.SerialInt(b)) return false;
    x = a;
    y = b;
    return true;
}

void CImageToolState::ApplyViewCfg() const {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    // With no current context, no configuration is written.
    if (!ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    cfg.SetBool("IsAutoScale", nullptr, true);
    cfg.SetInt("nAutoOffsetX", nullptr, m_nOffsetX);
    cfg.SetInt("nAutoOffsetY", nullptr, m_nOffsetY);
}

void CImageToolState::RequestFrame() const {
    if (m_pHost) m_pHost->RequestFrame();
}

bool CImageToolState::HandleCommonEvent(std::string_view name, CYOXMessage& msg) {
    int x = 0, y = 0;
    // Each of the three names is reported as handled even when its fields cannot be read, so a
    // malformed message does nothing and goes no further.
    if (name == "OnRClickDown") {
        if (ReadPoint(msg, x, y)) Tools().ShowPopupMenu(x, y, MenuItems());
    } else if (name == "OnMouseWheel") {
        int32_t delta = 0;
        if (ReadPoint(msg, x, y) && msg.SerialInt(delta)) Wheel(delta);
    } else if (name == "OnMenu") {
        uint32_t id = 0;
        if (msg.SerialUInt32(id)) RunMenu(id);
    } else {
        return false;
    }
    return true;
}

const std::string* CImageToolState::MenuText(const std::vector<EditMenuItem>& menu,
                                             uint32_t id) const {
    // The first item with a matching id wins.
    for (const EditMenuItem& m : menu)
        if (m.id == id) return &m.text;
    return nullptr;
}

void CImageToolState::RecordStep(const char* name, std::function<void(bool forward)> apply) {
    // Begin and End wrap the single action so that undo and redo treat it as one named step.
    m_undo.Begin(name);
    m_undo.Record(std::move(apply));
    m_undo.End();
}
