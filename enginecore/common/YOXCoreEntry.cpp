// Flat entry points that forward to the window manager, to windows and to the
// drawing-context registry of the current context.
#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "graphics/CYOXDC.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// Every manager-bound entry point goes through here, so with no current context those calls do
// nothing and return 0 or null.
CYOXWindowMgr* Mgr() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    return ctx ? &ctx->GetWindowMgr() : nullptr;
}

}  // namespace

CYOXWindow* YOXCore_GetRoot() {
    CYOXWindowMgr* mgr = Mgr();
    return mgr ? mgr->GetRoot() : nullptr;
}

void YOXCore_SetRoot(CYOXWindow* window) {
    if (CYOXWindowMgr* mgr = Mgr()) mgr->SetRoot(window);
}

CYOXWindow* YOXCore_CreateWindow() {
    return CYOXWindow::Create();
}

void YOXCore_SetWindowName(CYOXWindow* window, const char* name) {
    if (window) window->SetName(name);
}

// A null window yields an empty string rather than null, so callers can always read the result.
const char* YOXCore_GetWindowName(CYOXWindow* window) {
    return window ? window->GetName().c_str() : "";
}

void YOXCore_SetWindowPos(CYOXWindow* window, int x, int y) {
    if (window) window->SetPos({x, y});
}

int YOXCore_GetWindowWidth(CYOXWindow* window) {
    return window ? window->GetWidth() : 0;
}

int YOXCore_GetWindowHeight(CYOXWindow* window) {
    return window ? window->GetHeight() : 0;
}

// A null window gives a value-initialised rectangle. Otherwise the engine rectangle is copied
// field by field into the flat struct.
YOXCoreRect YOXCore_GetWindowRect(CYOXWindow* window) {
    if (!window) return {};
    const YOXRect r = window->GetRect();
    return {r.left, r.top, r.right, r.bottom};
}

// Defines one entry point per mouse input. Each forwards (x, y) to the manager method of the same
// kind and returns its result, or 0 without a context.
#define YOX_FORWARD_XY(Entry, Method)       \
    int Entry(int x, int y) {               \
        CYOXWindowMgr* mgr = Mgr();         \
        return mgr ? mgr->Method(x, y) : 0; \
    }
YOX_FORWARD_XY(YOXCore_LClickDown, InputLClickDown)
YOX_FORWARD_XY(YOXCore_LClickUp, InputLClickUp)
YOX_FORWARD_XY(YOXCore_LDBClick, InputLDBClick)
YOX_FORWARD_XY(YOXCore_RClickDown, InputRClickDown)
YOX_FORWARD_XY(YOXCore_RClickUp, InputRClickUp)
YOX_FORWARD_XY(YOXCore_RDBClick, InputRDBClick)
YOX_FORWARD_XY(YOXCore_MouseMove, InputMouseMove)
#undef YOX_FORWARD_XY

int YOXCore_MouseWheel(int x, int y, int delta) {
    CYOXWindowMgr* mgr = Mgr();
    return mgr ? mgr->InputMouseWheel(x, y, delta) : 0;
}

int YOXCore_KeyDown(int key) {
    CYOXWindowMgr* mgr = Mgr();
    return mgr ? mgr->InputKeyDown(key) : 0;
}

int YOXCore_KeyUp(int key) {
    CYOXWindowMgr* mgr = Mgr();
    return mgr ? mgr->InputKeyUp(key) : 0;
}

int YOXCore_Char(int code) {
    CYOXWindowMgr* mgr = Mgr();
    return mgr ? mgr->InputChar(code) : 0;
}

// The drawing-context calls go to the process-wide registry and work without a current context.
std::unique_ptr<CYOXDC> YOXCore_CreateDC(const char* name) {
    return YOXCreateDC(name);
}

bool YOXCore_RegisterDC(const char* name, YOXDCFactory factory) {
    return YOXRegisterDC(name, std::move(factory));
}

// Returns the context that was current before, so callers can restore it.
CYOXDC* YOXCore_SetCurrentDC(CYOXDC* dc) {
    return YOXSetCurrentDC(dc);
}

CYOXDC* YOXCore_GetCurrentDC() {
    return YOXGetCurrentDC();
}
