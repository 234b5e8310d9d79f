// Start-up: the start-up file, the class registries, the drawing context and the main UI.
#include "common/CYOXContext.h"
#include "common/CYOXString.h"
#include "common/YOXCore.h"
#include "graphics/CYOXDC.h"
#include "render/CYOXRenderRegistry.h"
#include "services/CFileSystem.h"
#include "services/CYOXStartupCfg.h"
#include "services/LoadStartupCfg.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// Frame length that YOXCore_Init writes to nFixedDelta at its end, overriding any start-up value.
constexpr int kStartFixedDelta = 33;

struct Renderer {
    std::unique_ptr<CYOXDC> owned;  // the drawing context start-up created
    int code = 0;                   // 0 "Win32DC", 1 "OpenGLESDC", 2 "D3D9X"
};

Renderer& GetRenderer() {
    static Renderer renderer;
    return renderer;
}

// Makes a newly created drawing context current and keeps it for the process.
CYOXDC* Adopt(std::unique_ptr<CYOXDC> dc, YOXCoreCfg& cfg) {
    if (!dc) return nullptr;
    dc->SetCfg(&cfg);
    Renderer& r = GetRenderer();
    CYOXDC* raw = dc.get();
    YOXSetCurrentDC(raw);
    // Replacing owned destroys any context an earlier Adopt created. The new context is already
    // current at this point, so the current pointer never names the destroyed one.
    r.owned = std::move(dc);
    return raw;
}

}  // namespace

// Returns 0 only when no context is current. Otherwise it returns 1, even when no drawing context
// could be created.
int YOXCore_Init(int rendererKind, int skipMainUI, const char* startupFile) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return 0;
    YOXCoreCfg& cfg = ctx->GetCfg();
    // Called only for its effect on the context; the result is unused.
    ctx->GetScriptHost();

    // The engine's text code page is its own "locale" setting; nothing depends on the C
    // library's process locale.
    LoadStartupCfg(startupFile, ctx->GetFileSystem(), ctx->GetStartupCfg(), cfg);
    // The code page is set right after the start-up file is read, so all later string conversions
    // use it.
    CYOXString::SetCodePage(cfg.GetCString("locale", cfg.RefSlot(eRef_locale), nullptr, "GB2312"));

    // Both registries are filled before any drawing context is created, since YOXCreateDC finds
    // only registered names.
    YOXRegisterRenderClasses();
    YOXRegisterEngineDCs();

    Renderer& r = GetRenderer();
    // Kind 1 creates the software context sized from nScreenWidth and nScreenHeight. Kind 2 asks
    // for D3D9X, which no registered class answers, so nothing is created. Any other kind creates
    // OpenGLESDC only when no context is current yet, which keeps a host-supplied one. The stored
    // code differs from the kind, so kind 1 is code 0.
    switch (rendererKind) {
        case 1:
            r.code = 0;
            if (CYOXDC* dc = Adopt(YOXCreateDC("Win32DC"), cfg))
                dc->Init(cfg.GetInt("nScreenWidth", cfg.RefSlot(eRef_nScreenWidth)),
                         cfg.GetInt("nScreenHeight", cfg.RefSlot(eRef_nScreenHeight)), nullptr);
            break;
        case 2:
            r.code = 2;
            Adopt(YOXCreateDC("D3D9X"), cfg);
            break;
        default:
            if (!YOXGetCurrentDC()) {
                r.code = 1;
                Adopt(YOXCreateDC("OpenGLESDC"), cfg);
            }
            break;
    }

    cfg.SetInt("nFixedDelta", cfg.RefSlot(eRef_nFixedDelta), kStartFixedDelta);
    YOXCore_StartMainUI(skipMainUI);
    return 1;
}

int YOXCore_GetRendererCode() {
    return GetRenderer().code;
}

void YOXCore_StartMainUI(int skipMainUI) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    YOXCoreCfg& cfg = ctx->GetCfg();
    CYOXStartupCfg& startup = ctx->GetStartupCfg();
    CFileSystem& fs = ctx->GetFileSystem();

    std::string file;
    int* debugRef = cfg.RefSlot(eRef_DebugUI);
    const std::string debugUI =
        cfg.Ref("DebugUI") >= 0 ? cfg.GetCString("DebugUI", debugRef) : std::string();
    if (!debugUI.empty()) {
        fs.SetCurrentPackage("NULL");
        file = debugUI;
    } else {
        const std::string& packet = startup.Get("Game", "Packet");
        const std::string& mainUI = startup.Get("Game", "MainUI");
        // Without DebugUI, nothing loads when skipMainUI is set or when either Game entry is
        // empty.
        if (skipMainUI || packet.empty() || mainUI.empty()) return;
        fs.SetCurrentPackage(packet);
        file = mainUI;
    }
    if (CYOXWindow* root = YOXCore_LoadRoot(file.c_str())) YOXCore_SetWindowPos(root, 0, 0);
}

CYOXWindow* YOXCore_LoadRoot(const char* file) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || !file) return nullptr;
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    // A failed load returns null.
    if (!mgr.Load(file)) return nullptr;
    CYOXWindow* root = mgr.GetRoot();
    if (root) root->OnLoad();
    // The root is read again after OnLoad, so the caller gets whatever root is set once OnLoad has
    // run.
    return mgr.GetRoot();
}
