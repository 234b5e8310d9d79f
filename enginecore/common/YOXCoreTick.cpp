// The engine tick, pause and resume, the language switch and automatic scaling.
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "common/YOXHostInfo.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXTextureMgr.h"
#include "services/CYOXStringTable.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDicMgr.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace {

// Frame length used when "nFixedDelta" holds no usable value.
constexpr int kDefaultFixedDelta = 33;
// A backlog of this many milliseconds or more is dropped.
constexpr uint32_t kMaxBacklog = 1000;

// Values of 0 or below fall back to the default, so the tick always compares against a positive
// frame length.
int FixedDelta(YOXCoreCfg& cfg) {
    const int f = cfg.GetInt("nFixedDelta", cfg.RefSlot(eRef_nFixedDelta));
    return f > 0 ? f : kDefaultFixedDelta;
}

// Sends the named message with an empty body and no target window.
void Broadcast(CYOXContext& ctx, const char* name) {
    CYOXMessage msg;
    ctx.GetWindowMgr().ProcessMessage(name, msg, nullptr);
}

void InvalidateRoot(CYOXContext& ctx) {
    if (CYOXWindow* root = ctx.GetWindowMgr().GetRoot()) root->Invalidate();
}

}  // namespace

// Returns 1 when no frame ran: no context, not enough time gathered, or paused. Returns 0 after a
// frame was processed.
int YOXCore_Tick() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return 1;
    YOXCoreCfg& cfg = ctx->GetCfg();
    const bool paused = cfg.GetBool("IsNotActive", cfg.RefSlot(eRef_IsNotActive));
    const uint32_t f = static_cast<uint32_t>(FixedDelta(cfg));
    uint32_t dt = cfg.GetUint("dt", cfg.RefSlot(eRef_dt));
    uint32_t t0 = cfg.GetUint("t0", cfg.RefSlot(eRef_t0));

    // At most one fixed frame per tick; the first tick only starts the count.
    CYOXClock& clock = ctx->GetClock();
    const uint32_t now = clock.Now();
    // A zero t0 (the first tick) or a clock that went back restarts the measurement at now. This
    // tick then adds 0 instead of a huge unsigned difference.
    if (t0 == 0 || now < t0) t0 = now;
    cfg.SetUint("t0", cfg.RefSlot(eRef_t0), now);
    // Example: f is 33, the stored dt is 20 and 15 ms passed since t0. dt becomes 35, so one frame
    // runs and 2 ms carry over.
    dt += now - t0;
    if (dt < f) {
        cfg.SetUint("dt", cfg.RefSlot(eRef_dt), dt);
        return 1;
    }
    // Only one frame is taken per tick, and a leftover of kMaxBacklog or more is dropped entirely.
    // Example: with f at 33, a dt of 1040 leaves 1007, which resets to 0.
    dt = dt - f >= kMaxBacklog ? 0 : dt - f;
    cfg.SetUint("dt", cfg.RefSlot(eRef_dt), dt);
    // Time is still accounted while paused, but no frame work runs.
    if (paused) return 1;

    // Engine time advances by one frame length per processed frame (so a frame length
    // changed while running never makes it jump or run backwards).
    ++clock.nFrameCount;
    const uint32_t diff = f;
    CYOXServiceHooks& hooks = ctx->GetServiceHooks();
    // HTTP completions are delivered before the windows update, and notifications, coroutines and
    // posted callbacks run after the timers advance.
    CYOXServiceHooks::Run(hooks.completeHttp);
    clock.nLastUpdate += diff;
    ctx->GetWindowMgr().Update(diff);
    // Windows deleted so far are flushed between the window update and the timer step.
    ctx->FlushDeletedWindows();
    if (hooks.advanceTimers) hooks.advanceTimers(diff);
    InvalidateRoot(*ctx);
    CYOXServiceHooks::Run(hooks.deliverNotifications);
    CYOXServiceHooks::Run(hooks.resumeCoroutines);
    CYOXServiceHooks::Run(hooks.runPostedCallbacks);
    // Asks the host for a frame only when the drawing context reports something dirty.
    YOXPresentDC();
    return 0;
}

void YOXCore_Render() {
    if (CYOXContext* ctx = CYOXContext::GetCurrent()) ctx->GetWindowMgr().Render();
}

void YOXCore_Pause() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    // Windows hear OnYOXPause first, while fonts, textures and buffers still exist. GPU resources
    // are then released, fonts before textures, and audio is paused last.
    Broadcast(*ctx, YOXMsg::OnYOXPause);
    CYOXServiceHooks& hooks = ctx->GetServiceHooks();
    CYOXServiceHooks::Run(hooks.pauseHttp);
    YOXCoreCfg& cfg = ctx->GetCfg();
    // Setting IsNotActive makes YOXCore_Tick skip frame work until YOXCore_Resume clears it.
    cfg.SetBool("IsNotActive", cfg.RefSlot(eRef_IsNotActive), true);
    CYOXServiceHooks::Run(hooks.suspendFonts);
    if (CYOXFontMgr* fonts = ctx->FindFontMgr()) fonts->ReleaseAllGL();
    if (CYOXTextureMgr* textures = ctx->FindTextureMgr()) textures->ReleaseAllGL();
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->ReleaseBuffers();
    CYOXServiceHooks::Run(hooks.pauseAudio);
}

void YOXCore_Resume() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    // The flag is cleared first, and textures are restored before fonts. The drawing context then
    // recreates its GPU objects, and only after that do windows get OnYOXResume and the root get
    // redrawn.
    cfg.SetBool("IsNotActive", cfg.RefSlot(eRef_IsNotActive), false);
    CYOXServiceHooks& hooks = ctx->GetServiceHooks();
    CYOXServiceHooks::Run(hooks.resumeHttp);
    CYOXServiceHooks::Run(hooks.restoreFonts);
    if (CYOXTextureMgr* textures = ctx->FindTextureMgr()) textures->RestoreAllGL();
    if (CYOXFontMgr* fonts = ctx->FindFontMgr()) fonts->RestoreAllGL();
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->ResetState();
    CYOXServiceHooks::Run(hooks.resumeAudio);
    Broadcast(*ctx, YOXMsg::OnYOXResume);
    InvalidateRoot(*ctx);
}

namespace {

void SendLanguage(CYOXContext& ctx) {
    CYOXWindowMgr& mgr = ctx.GetWindowMgr();
    // The language notice goes both to the root's tree and to the dictionary windows.
    if (CYOXWindow* root = mgr.GetRoot()) root->SendLanguage();
    mgr.GetWindowDicMgr().SendLanguage();
}

}  // namespace

void YOXCore_ApplyLanguage() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    const std::string host = YOXGetHostLanguage();
    const std::string current = cfg.GetCString("language", cfg.RefSlot(eRef_language));
    const std::string base = cfg.GetCString("DefaultLanguage", cfg.RefSlot(eRef_DefaultLanguage));
    // Nothing happens when the host language is already current or when the edit tool flag is set.
    if (host == current || cfg.GetBool("IsEditTool", cfg.RefSlot(eRef_IsEditTool))) return;
    CYOXStringTable& table = ctx->GetStringTable();
    if (base != current) {
        // Texts shown in the current language map back to their keys first.
        table.Load(CYOXStringTable::FileName(current).c_str(), true);
        SendLanguage(*ctx);
    }
    // The host's table loads and language is updated before the second notice, so windows
    // translate from keys into the host language. Example: default en, current de, host fr: de
    // texts map back to keys, then fr applies.
    table.Load(CYOXStringTable::FileName(host).c_str(), false);
    cfg.SetCString("language", cfg.RefSlot(eRef_language), host.c_str());
    SendLanguage(*ctx);
}

void YOXCore_AutoScale() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    if (!cfg.GetBool("IsAutoScale", cfg.RefSlot(eRef_IsAutoScale))) return;
    // YOXAutoScaleFactor returns an int, so the scale applied below is always a whole number.
    const int factor = YOXAutoScaleFactor(cfg.GetInt("nWinDPI", cfg.RefSlot(eRef_nWinDPI)),
                                          cfg.GetInt("nDPI", cfg.RefSlot(eRef_nDPI), "dpi"));
    if (ctx->GetServiceHooks().scaleFonts) ctx->GetServiceHooks().scaleFonts(factor);
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    mgr.GetWindowDicMgr().Zoom(static_cast<float>(factor));
    CYOXWindow* root = mgr.GetRoot();
    if (root) {
        // The root is kept by handle and looked up again after Zoom and SetWidth. A root that is
        // gone by then gives null, and that step is skipped.
        const uint32_t h = root->GetWindowHandle();
        root->Zoom(static_cast<float>(factor));
        const int width = cfg.GetInt("nScreenWidth", cfg.RefSlot(eRef_nScreenWidth));
        const int height = cfg.GetInt("nScreenHeight", cfg.RefSlot(eRef_nScreenHeight));
        // A screen size that was never set leaves the root's size alone.
        if ((root = ctx->FromHandle(h)) && width > 0) root->SetWidth(width);
        if ((root = ctx->FromHandle(h)) && height > 0) root->SetHeight(height);
    }
    CYOXMessage msg;
    float scale = static_cast<float>(factor);
    msg.SerialFloat(scale);
    // OnAutoZoom carries the factor as one float and goes to whatever is the root after the
    // resize.
    mgr.ProcessMessage(YOXMsg::OnAutoZoom, msg, mgr.GetRoot());
}

int YOXCore_GetFixedDelta() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return 0;
    YOXCoreCfg& cfg = ctx->GetCfg();
    // Returns the stored value as is, which may be 0 or negative. The tick falls back to 33 for
    // those.
    return cfg.GetInt("nFixedDelta", cfg.RefSlot(eRef_nFixedDelta));
}

void YOXCore_SetFixedDelta(int ms) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    // No check is made here; FixedDelta handles non-positive values at the next tick.
    cfg.SetInt("nFixedDelta", cfg.RefSlot(eRef_nFixedDelta), ms);
}

uint32_t YOXCore_GetTime() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    // Returns the clock's raw time, not the frame-stepped nLastUpdate.
    return ctx ? ctx->GetClock().Now() : 0;
}
