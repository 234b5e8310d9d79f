// CYOXWindowMgr: the per-tick update and long-click detection.
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

void CYOXWindowMgr::Update(uint32_t elapsed) {
    YOXCoreCfg& cfg = m_context.GetCfg();
    if (cfg.GetBool("IsNotUpdate", cfg.RefSlot(eRef_IsNotUpdate))) return;
    if (CYOXWindow* root = GetRoot()) root->SendUpdate(elapsed);

    // Long click: the button held on a window that allows it, for longer than
    // "nLongClickTime", without moving more than 2 pixels. The release then sends nothing.
    CYOXWindow* pressed = GetPressed();
    if (!pressed || m_input.nClickDownTime == -1 || !pressed->IsBitSet(STATUS_IsLongClick)) return;
    const uint32_t longClick =
        cfg.GetUint("nLongClickTime", cfg.RefSlot(eRef_nLongClickTime), nullptr, 1000);
    const int64_t now = m_context.GetClock().Now();
    if (now <= m_input.nClickDownTime + int64_t{longClick}) return;
    if (cfg.GetInt("nMoveSum", cfg.RefSlot(eRef_nMoveSum)) > 2) return;
    m_input.nClickDownTime = -1;
    m_bClickPending = false;
    CYOXMessage& msg = InputMessage({});
    uint32_t time = longClick;
    msg.SerialUInt32(time);
    pressed->ProcMessage(YOXMsg::OnLongClick, msg, pressed);
}
