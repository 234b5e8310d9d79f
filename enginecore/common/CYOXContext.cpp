#include "common/CYOXContext.h"

#include <algorithm>

#include "common/CYOXMessage.h"
#include "script/CYOXScriptHost.h"
#include "script/CYOXThreadLua.h"
#include "script/YOXCoreBindings.h"
#include "script/YOXServiceBindings.h"
#include "services/CFileSystem.h"
#include "services/CYOXPackageState.h"
#include "services/CYOXServices.h"
#include "services/CYOXStartupCfg.h"
#include "services/CYOXStringTable.h"
#include "services/CYOXSystemBridge.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/CYOXWindowPool.h"

namespace {

struct Holder {
    std::vector<std::unique_ptr<CYOXContext>> contexts;
    CYOXContext* current = nullptr;
    bool used = false;
};

Holder& GetHolder() {
    static Holder holder = [] {
        // Debug text reads "IsDebuging" from the current context's store, when it has one.
        // Looking does not create the first context.
        SetDebugTraceCfgSource([]() -> IYOXCoreCfg* {
            CYOXContext* c = GetHolder().current;
            return c ? c->FindCfg() : nullptr;
        });
        return Holder{};
    }();
    return holder;
}

}  // namespace

CYOXContext::CYOXContext() = default;

CYOXContext::~CYOXContext() {
    Shutdown();
}

CYOXContext* CYOXContext::Create() {
    Holder& h = GetHolder();
    h.used = true;
    h.contexts.push_back(std::unique_ptr<CYOXContext>(new CYOXContext()));
    CYOXContext* context = h.contexts.back().get();
    context->GetFileSystem();
    return context;
}

void CYOXContext::Free(CYOXContext* context) {
    Holder& h = GetHolder();
    h.used = true;
    auto it = std::find_if(h.contexts.begin(), h.contexts.end(),
                           [&](const auto& p) { return p.get() == context; });
    if (it == h.contexts.end()) return;
    {
        // Engine code run by the shut-down (messages to render objects) sees this context.
        CYOXContextScope scope(context);
        context->Shutdown();
    }
    if (h.current == context) h.current = nullptr;
    // Erase by pointer again: the shut-down may have created or freed other contexts.
    it = std::find_if(h.contexts.begin(), h.contexts.end(),
                      [&](const auto& p) { return p.get() == context; });
    if (it != h.contexts.end()) h.contexts.erase(it);
}

CYOXContext* CYOXContext::SetCurrent(CYOXContext* context) {
    Holder& h = GetHolder();
    h.used = true;
    CYOXContext* previous = h.current;
    h.current = context;
    return previous;
}

CYOXContext* CYOXContext::GetCurrent() {
    Holder& h = GetHolder();
    if (!h.used) {
        h.used = true;
        h.current = Create();
    }
    return h.current;
}

bool CYOXContext::IsAlive(const CYOXContext* context) {
    if (!context) return false;
    for (const auto& c : GetHolder().contexts)
        if (c.get() == context) return true;
    return false;
}

CYOXWindowPool& CYOXContext::GetWindowPool() {
    if (!m_pWindowPool) m_pWindowPool = std::make_unique<CYOXWindowPool>(*this);
    return *m_pWindowPool;
}

void CYOXContext::CreateWindowMgr() {
    m_pWindowMgr = std::make_unique<CYOXWindowMgr>(*this);
}

CYOXSystemBridge& CYOXContext::GetSystemBridge() {
    if (!m_pSystemBridge) m_pSystemBridge = std::make_unique<CYOXSystemBridge>();
    return *m_pSystemBridge;
}

CYOXMessage& CYOXContext::GetInputMessage() {
    if (!m_pInputMessage) m_pInputMessage = std::make_unique<CYOXMessage>();
    return *m_pInputMessage;
}

CYOXMessage& CYOXContext::GetSecondMessage() {
    if (!m_pSecondMessage) m_pSecondMessage = std::make_unique<CYOXMessage>();
    return *m_pSecondMessage;
}

YOXCoreCfg& CYOXContext::GetCfg() {
    if (!m_pCfg) m_pCfg = YOXCoreCfg::CreateGlobal(&GetFileSystem());
    return *m_pCfg;
}

CYOXPackageState& CYOXContext::GetPackageState() {
    if (!m_pPackageState) m_pPackageState = std::make_unique<CYOXPackageState>();
    return *m_pPackageState;
}

CFileSystem& CYOXContext::GetFileSystem() {
    if (!m_pFileSystem) m_pFileSystem = std::make_unique<CFileSystem>(&GetPackageState());
    return *m_pFileSystem;
}

CYOXStartupCfg& CYOXContext::GetStartupCfg() {
    if (!m_pStartupCfg) m_pStartupCfg = std::make_unique<CYOXStartupCfg>();
    return *m_pStartupCfg;
}

CYOXStringTable& CYOXContext::GetStringTable() {
    if (!m_pStringTable) m_pStringTable = std::make_unique<CYOXStringTable>(&GetFileSystem());
    return *m_pStringTable;
}

CYOXScriptHost* CYOXContext::GetScriptHost() {
    if (!m_pScriptHost) {
        m_pScriptHost = CYOXScriptHost::Create(*this);
        if (!m_pScriptHost) return nullptr;
        m_pScriptHost->InstallTickSteps(m_serviceHooks);
        // The script API, core first (a module that fails leaves its reason in the debug
        // output).
        m_pScriptHost->OpenModule(&yox::OpenCoreBindings);
        m_pScriptHost->OpenModule(&yox::OpenServiceBindings);
        // Worker states get the message and archive classes.
        CYOXThreadLua::AddWorkerModule(&yox::OpenArchiveBindings);
        // The platform functions scripts reach through YOXAPI_CallSystemAPI.
        yox::RegisterLinuxSystemAPIs(GetSystemBridge());
    }
    return m_pScriptHost.get();
}

CYOXServices& CYOXContext::GetServices() {
    if (!m_pServices) m_pServices = std::make_unique<CYOXServices>(*this);
    return *m_pServices;
}

YOXCoreCfg* YOXGetCfg() {
    CYOXContext* c = CYOXContext::GetCurrent();
    return c ? &c->GetCfg() : nullptr;
}

CYOXWindow* CYOXContext::CreateWindow() {
    return GetWindowPool().Acquire();
}

void CYOXContext::FlushDeletedWindows() {
    if (m_pWindowPool) m_pWindowPool->Flush();
}

CYOXContext::InvalidateFn CYOXContext::SetInvalidateCallback(InvalidateFn fn) {
    InvalidateFn previous = std::move(m_invalidate);
    m_invalidate = std::move(fn);
    return previous;
}

void CYOXContext::Shutdown() {
    // 1. Windows deleted during the last frame, then the services that hang on the
    //    context (they may still hold windows by handle, never by pointer); the Lua host
    //    stays until the windows are gone.
    FlushDeletedWindows();
    if (m_pServices) m_pServices->Stop();
    m_serviceHooks = {};
    m_pStringTable.reset();
    m_pStartupCfg.reset();
    // 2. The window manager and its tree, then every window that still lives outside
    //    the tree (created and never attached, or detached and kept).
    if (m_pWindowMgr) m_pWindowMgr->DeleteRoot();
    if (m_pHandles) {
        for (uint32_t i = 0; i < m_pHandles->GetCount(); ++i) {
            CYOXWindow* w = m_pHandles->GetAt(i);
            if (w && !w->GetParent() && !w->IsDeleted()) w->Delete();
        }
    }
    FlushDeletedWindows();
    m_pWindowMgr.reset();
    // 3. Pooled windows, the Lua host (windows and render objects release their script
    //    references as they go, so it outlives them), shared messages, the handle table
    //    and the bridge.
    m_pWindowPool.reset();
    m_pServices.reset();
    m_pScriptHost.reset();
    m_pSecondMessage.reset();
    m_pInputMessage.reset();
    m_pHandles.reset();
    m_pSystemBridge.reset();
    m_invalidate = nullptr;
    // 4. The file system and the configuration store last: window and render-object
    //    destructors may still read settings.
    m_pFileSystem.reset();
    m_pCfg.reset();
    m_pPackageState.reset();
}
