/*
 * Holds three render objects that place other content in the owner window. Window draws a named
 * window of the same tree at its layout rectangle and forwards messages to it. Context owns a
 * second CYOXContext loaded from a start-up file and working directory; it draws that context's
 * windows and feeds it input, making it current through CYOXContextScope while doing so.
 * UserRender asks the owner's scripts to draw. The thread-local stacks t_drawing and t_contexts
 * record what outer containers are drawing, and t_forwardDepth counts nested forwards.
 */
#include "render/CRenderObject_Container.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"
#include "property/CIEditHook.h"
#include "services/CFileSystem.h"
#include "services/LoadStartupCfg.h"
#include "services/YOXCfgRef.h"
#include "services/YOXCoreCfg.h"
#include "services/YOXSystemHost.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// Windows and start-up files that containers are drawing right now, outermost first.
thread_local std::vector<const void*> t_drawing;
// Keys are workdir and cfg joined by "|", as built in CRenderObject_Context::Render.
thread_local std::vector<std::string> t_contexts;
// Messages forwarded through containers at once; deeper forwarding stops.
thread_local int t_forwardDepth = 0;
// Window forwards stop past 8 nested ones; Context renders stop at 4 nested start-up files.
constexpr int kMaxForwardDepth = 8;
constexpr int kMaxContextDepth = 4;

bool Drawing(const void* w) {
    return std::find(t_drawing.begin(), t_drawing.end(), w) != t_drawing.end();
}

// Pushes the given windows and, on destruction, removes the same number from the end, so scopes
// must close in the reverse order they opened.
struct DrawingScope {
    size_t n;
    DrawingScope(std::initializer_list<const void*> windows) : n(windows.size()) {
        t_drawing.insert(t_drawing.end(), windows.begin(), windows.end());
    }
    ~DrawingScope() { t_drawing.resize(t_drawing.size() - n); }
};

}  // namespace

// ---- Window.

CRenderObject_Window::CRenderObject_Window() {
    SetPropertySink(ClassSink<CRenderObject_Window>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    SetMessageHook(&Forward);
}

// Loading invalidates the cached handle so FindTarget looks the name up again.
void CRenderObject_Window::Serial(CIArchive& ar) {
    ar.SerialString(WindowName);
    if (ar.IsLoading()) m_hTarget = -1;
}

void CRenderObject_Window::OnNameChanged(void* self, const char*, void*, CYOXMessage*) {
    if (self) static_cast<CRenderObject_Window*>(self)->m_hTarget = -1;
}

void CRenderObject_Window::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Window", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditString(&WindowName, "WindowName", PK_EDIT, "", &OnNameChanged, this);
    sink->PopGroup();
}

// A cached handle is tried first. Only when it gives no window does the lookup search by name from
// the root of the owner's tree, caching the handle it finds. The owner or an ancestor of it would
// be drawn inside itself, so those results count as no target, although their handle stays cached.
CYOXWindow* CRenderObject_Window::FindTarget() {
    CYOXWindow* W = GetOwner();
    if (!W) return nullptr;
    CYOXWindow* target = nullptr;
    if (m_hTarget >= 0) target = CYOXWindow::FromHandle(static_cast<uint32_t>(m_hTarget));
    if (!target) {
        m_hTarget = -1;
        CYOXWindow* top = W;
        while (top->GetParent())
            top = top->GetParent();
        target = top->GetYOXWindow(WindowName.view());
        if (target) m_hTarget = target->GetWindowHandle();
    }
    if (!target || target == W || target->IsAncestorOf(W)) return nullptr;
    return target;
}

// The target is drawn at the layout rectangle's size and at the owner's hot position. Its own size
// and hot position are saved first and put back afterwards.
void CRenderObject_Window::Render(CYOXDC* dc, const YOXRect& rect) {
    CYOXWindow* W = GetOwner();
    CYOXWindow* T = FindTarget();
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!dc || !W || !T || !context) return;
    // A window drawn by an outer container is not drawn again inside it.
    if (Drawing(T)) return;
    const YOXRect R = LayoutRect.GetRect(rect);
    const YOXPoint hot = T->GetHotPos(true);
    const int width = T->GetWidth(), height = T->GetHeight();
    T->SetWidth(R.Width());
    T->SetHeight(R.Height());
    T->SetHotPos(W->GetHotPos(true), true);
    {
        // Both windows stay on the stack while drawing, so a container met inside the target that
        // points at either of them draws nothing.
        DrawingScope scope{W, T};
        context->GetWindowMgr().RenderWindow(*T, *dc, nLayer);
    }
    T->SetWidth(width);
    T->SetHeight(height);
    T->SetHotPos(hot, true);
}

// The target gets its own message object, with the read position back at 0 and itself as sender.
// The depth counter stops chains of containers forwarding into each other after 8 levels.
void CRenderObject_Window::Forward(IRender* self, const char* name, CYOXWindow*, CYOXMessage& msg,
                                   CYOXWindow*) {
    auto* me = static_cast<CRenderObject_Window*>(self);
    CYOXWindow* T = me->FindTarget();
    if (!T || t_forwardDepth >= kMaxForwardDepth) return;
    ++t_forwardDepth;
    CYOXMessage copy(msg);
    copy.setMsgPos(0);
    T->ProcMessage(name, copy, T, false);
    --t_forwardDepth;
}

// ---- Context.

namespace {
constexpr const char* kContextMessages[] = {
    "OnZoom",       "OnYOXPause", "OnYOXResume", "OnMove",       "OnUpdate",       "OnLDBClick",
    "OnLClickDown", "OnLClickUp", "OnRDBClick",  "OnRClickDown", "OnRClickUp",     "OnMouseMove",
    "OnMouseWheel", "OnKeyDown",  "OnKeyUp",     "OnChar",       "OnSetResolution"};
}

CRenderObject_Context::CRenderObject_Context() {
    SetPropertySink(ClassSink<CRenderObject_Context>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    for (const char* name : kContextMessages)
        RegisterHandler(name, &Dispatch);
}

CRenderObject_Context::~CRenderObject_Context() {
    FreeEmbedded();
}

// Freeing may change the current context. If another context was current, it is made current
// again; if the embedded one was current, the state Free leaves is kept.
void CRenderObject_Context::FreeEmbedded() {
    if (!m_pEmbedded) return;
    CYOXContext* previous = CYOXContext::GetCurrent();
    CYOXContext::Free(m_pEmbedded);
    if (previous != m_pEmbedded) CYOXContext::SetCurrent(previous);
    m_pEmbedded = nullptr;
}

void CRenderObject_Context::Serial(CIArchive& ar) {
    // If reading cfg fails, workdir is skipped. Loading clears IsLoaded so the next Render loads
    // from the new source.
    ar.SerialString(cfg) && ar.SerialString(workdir);
    if (ar.IsLoading()) IsLoaded = 0;
}

void CRenderObject_Context::OnSourceChanged(void* self, const char*, void*, CYOXMessage*) {
    if (self) static_cast<CRenderObject_Context*>(self)->IsLoaded = 0;
}

void CRenderObject_Context::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Context", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditBOOL(&IsLoaded, "IsLoaded", PK_READONLY, "false|true|");
    sink->EditString(&cfg, "cfg", PK_FILE, "*.cfg", &OnSourceChanged, this);
    sink->EditString(&workdir, "workdir", PK_EDIT, "", &OnSourceChanged, this);
    sink->PopGroup();
}

// Everything taken from the outer context (owner size and screen position, host DPI, current DC,
// application directory) is read before the embedded context becomes current. A workdir containing
// ':' or starting with '/' is used as given. Any other workdir is appended to the application
// directory with a trailing '/', so "skin" becomes that directory followed by "skin/".
bool CRenderObject_Context::Load() {
    CYOXWindow* W = GetOwner();
    CYOXContext* outer = CYOXContext::GetCurrent();
    if (!W || !outer || cfg.empty() || workdir.empty()) return false;
    const int width = W->GetWidth(), height = W->GetHeight();
    const YOXPoint at = W->GetScreenPos();
    YOXCoreCfg& outerCfg = outer->GetCfg();
    const int hostDPI =
        outerCfg.GetInt("nDPI", outerCfg.RefSlot(eRef_nDPI), "dpi", YOXGetHostDPI());
    CYOXDC* dc = YOXGetCurrentDC();
    const std::string appDir = outer->GetFileSystem().GetAppDir();

    FreeEmbedded();
    m_pEmbedded = CYOXContext::Create();
    {
        CYOXContextScope scope(m_pEmbedded);
        CFileSystem& fs = m_pEmbedded->GetFileSystem();
        const std::string dir(workdir.view());
        fs.SetRoot(dir.find(':') != std::string::npos || dir.front() == '/' ? dir
                                                                            : appDir + dir + "/");
        YOXCoreCfg& inner = m_pEmbedded->GetCfg();
        LoadStartupCfg(cfg.c_str(), fs, m_pEmbedded->GetStartupCfg(), inner);
        // The embedded screen takes the owner's size, replacing what the start-up file set.
        inner.SetInt("nScreenWidth", inner.RefSlot(eRef_nScreenWidth), width);
        inner.SetInt("nScreenHeight", inner.RefSlot(eRef_nScreenHeight), height);
        if (dc) YOXSetCurrentDC(dc);
        YOXCore_StartMainUI(0);
        const int dpi = inner.GetInt("nDPI", inner.RefSlot(eRef_nDPI), "dpi", hostDPI);
        // The scale is host DPI over embedded DPI, or 1 when the embedded DPI is 0; 144 and 96
        // give 1.5.
        const float scale = dpi ? float(hostDPI) / float(dpi) : 1.0f;
        if (CYOXWindow* root = m_pEmbedded->GetWindowMgr().GetRoot()) {
            YOXCore_SetWindowPos(root, at.x, at.y);
            IsLoaded = 1;
            YOXCoreCfg* own = GetCfg();
            // The root's size from the start-up file is recorded as the default before AutoScale
            // runs and before the root is resized to the owner.
            own->SetInt("DefaultWidth", nullptr, root->GetWidth());
            own->SetInt("DefaultHeight", nullptr, root->GetHeight());
            own->SetFloat("DefaultScale", nullptr, scale);
            YOXCore_AutoScale();
            root->SetWidth(width);
            root->SetHeight(height);
        }
    }
    // The embedded context is published in this object's cfg even when no root window came up, in
    // which case the result is false.
    GetCfg()->SetObj("Context", nullptr, m_pEmbedded);
    return IsLoaded != 0;
}

void CRenderObject_Context::Render(CYOXDC* dc, const YOXRect&) {
    if (!dc) return;
    const std::string key = std::string(workdir.view()) + "|" + std::string(cfg.view());
    // A start-up file already being drawn by an outer container is not loaded again.
    if (std::find(t_contexts.begin(), t_contexts.end(), key) != t_contexts.end() ||
        t_contexts.size() >= kMaxContextDepth)
        return;
    // The key is pushed before Load, so a container inside the embedded context with the same
    // workdir and cfg draws nothing. If loading fails, IsLoaded stays 0 and the next Render tries
    // again.
    t_contexts.push_back(key);
    if (!IsLoaded) Load();
    if (m_pEmbedded) {
        CYOXContextScope scope(m_pEmbedded);
        m_pEmbedded->GetWindowMgr().Render(*dc);
    }
    t_contexts.pop_back();
}

void CRenderObject_Context::Dispatch(IRender* self, const char* name, CYOXWindow*, CYOXMessage& msg,
                                     CYOXWindow*) {
    auto* me = static_cast<CRenderObject_Context*>(self);
    CYOXContext* inner = me->m_pEmbedded;
    // Without an embedded context nothing happens. Each input reads its own arguments in order:
    // three ints for the wheel, one uint32 for keys, two ints for resolution and pointer messages.
    // A failed read drops the message, and OnZoom is registered but takes no action here.
    if (!inner || !name) return;
    CYOXContext* outer = CYOXContext::GetCurrent();
    const std::string_view n = name;
    int32_t offsetX = 0, offsetY = 0;
    // The outer offsets are read before the scope below makes the embedded context current.
    if (n == "OnMove" && outer) {
        YOXCoreCfg& o = outer->GetCfg();
        offsetX = o.GetInt("nAutoOffsetX", o.RefSlot(eRef_nAutoOffsetX));
        offsetY = o.GetInt("nAutoOffsetY", o.RefSlot(eRef_nAutoOffsetY));
    }
    CYOXContextScope scope(inner);
    CYOXWindowMgr& mgr = inner->GetWindowMgr();
    int32_t a = 0, b = 0, c = 0;
    if (n == "OnYOXPause") {
        YOXCore_Pause();
    } else if (n == "OnYOXResume") {
        YOXCore_Resume();
    } else if (n == "OnMove") {
        YOXCoreCfg& i = inner->GetCfg();
        i.SetInt("nAutoOffsetX", i.RefSlot(eRef_nAutoOffsetX), offsetX);
        i.SetInt("nAutoOffsetY", i.RefSlot(eRef_nAutoOffsetY), offsetY);
    } else if (n == "OnUpdate") {
        YOXCore_Tick();
    } else if (n == "OnMouseWheel") {
        if (msg.SerialInt(a) && msg.SerialInt(b) && msg.SerialInt(c)) mgr.InputMouseWheel(a, b, c);
    } else if (n == "OnKeyDown" || n == "OnKeyUp" || n == "OnChar") {
        uint32_t key = 0;
        if (!msg.SerialUInt32(key)) return;
        if (n == "OnKeyDown")
            mgr.InputKeyDown(int(key));
        else if (n == "OnKeyUp")
            mgr.InputKeyUp(int(key));
        else
            mgr.InputChar(int(key));
    } else if (n == "OnSetResolution") {
        if (!msg.SerialInt(a) || !msg.SerialInt(b)) return;
        if (CYOXWindow* root = mgr.GetRoot()) {
            // The root keeps its screen position while its size changes.
            const YOXPoint at = root->GetScreenPos();
            root->SetWidth(a);
            root->SetHeight(b);
            YOXCore_SetWindowPos(root, at.x, at.y);
        }
    } else if (n != "OnZoom") {
        if (!msg.SerialInt(a) || !msg.SerialInt(b)) return;
        if (n == "OnLDBClick")
            mgr.InputLDBClick(a, b);
        else if (n == "OnLClickDown")
            mgr.InputLClickDown(a, b);
        else if (n == "OnLClickUp")
            mgr.InputLClickUp(a, b);
        else if (n == "OnRDBClick")
            mgr.InputRDBClick(a, b);
        else if (n == "OnRClickDown")
            mgr.InputRClickDown(a, b);
        else if (n == "OnRClickUp")
            mgr.InputRClickUp(a, b);
        else if (n == "OnMouseMove")
            mgr.InputMouseMove(a, b);
    }
}

// ---- UserRender.

CRenderObject_UserRender::CRenderObject_UserRender() {
    SetPropertySink(ClassSink<CRenderObject_UserRender>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
}

void CRenderObject_UserRender::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "UserRender", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->PopGroup();
}

// The owner's scripts draw through "OnUserRender", sent as an empty message in read mode with the
// owner as sender. dc and rect are not used.
void CRenderObject_UserRender::Render(CYOXDC*, const YOXRect&) {
    CYOXWindow* owner = GetOwner();
    if (!owner) return;
    CYOXMessage empty;
    empty.setMode(SM_READ);
    owner->ProcMessage("OnUserRender", empty, owner);
}
