#pragma once
// CYOXContext: all the state of one engine instance. Engine code reaches its singletons
// through the current context, which hosts switch (the editor runs its canvas in one
// context and embedded tools in others). Every member is created on first use and owned
// by the context.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/CYOXClock.h"
#include "common/CYOXServiceHooks.h"
#include "common/YOXDCRegistry.h"
#include "common/YOXHandle.h"
#include "common/YOXRect.h"

class CFileSystem;
class CYOXMessage;
class CYOXPackageState;
class CYOXScriptHost;
class CYOXServices;
class CYOXStartupCfg;
class CYOXTextureMgr;
class CYOXImageSetMgr;
class CYOXStringTable;
class CYOXSystemBridge;
class CYOXWindow;
class CYOXWindowMgr;
class CYOXWindowPool;
class YOXCoreCfg;

class CYOXContext {
public:
    // ---- Context holder (one per process).
    // Creates a context (not made current).
    static CYOXContext* Create();
    // Shuts a context down and frees it; when it was current there is no current context
    // afterwards.
    static void Free(CYOXContext* context);
    // Makes context current and returns the previous one.
    static CYOXContext* SetCurrent(CYOXContext* context);
    // The current context; the first use of the holder creates the first context.
    static CYOXContext* GetCurrent();
    // Whether context is one of the holder's living contexts.
    static bool IsAlive(const CYOXContext* context);

    CYOXContext(const CYOXContext&) = delete;
    CYOXContext& operator=(const CYOXContext&) = delete;

    // ---- Members.
    YOXHandle<CYOXWindow>& GetHandleTable() {
        if (!m_pHandles) m_pHandles = std::make_unique<YOXHandle<CYOXWindow>>();
        return *m_pHandles;
    }
    CYOXWindow* FromHandle(uint32_t handle) {
        return m_pHandles ? m_pHandles->FromHandle(handle) : nullptr;
    }
    // Window pool and the list of windows deleted since the last flush.
    CYOXWindowPool& GetWindowPool();
    CYOXWindowMgr& GetWindowMgr() {
        if (!m_pWindowMgr) CreateWindowMgr();
        return *m_pWindowMgr;
    }
    CYOXSystemBridge& GetSystemBridge();
    // Shared message reused by input events.
    CYOXMessage& GetInputMessage();
    // Second shared message, used for "OnLoad", "OnUnload" and "OnUpdate".
    CYOXMessage& GetSecondMessage();

    // ---- Windows.
    // A new window in this context (from the pool when one waits there).
    CYOXWindow* CreateWindow();
    // Recycles the windows deleted since the last flush.
    void FlushDeletedWindows();

    // ---- Invalidation. Windows report the screen rectangles to redraw here; the drawing
    // context installs the receiver. Returns the previous receiver.
    using InvalidateFn = std::function<void(const YOXRect& rect)>;
    InvalidateFn SetInvalidateCallback(InvalidateFn fn);
    // Without a receiver the rectangle goes to the current drawing context.
    void Invalidate(const YOXRect& rect) {
        if (m_invalidate)
            m_invalidate(rect);
        else
            YOXInvalidateDC(rect);
    }

    // Scratch stack of window handles used by tree walks (each walk pushes a level and
    // truncates back to where it started, so walks nest).
    std::vector<uint32_t>& GetWalkStack() { return m_walkStack; }
    // Nesting depth of message delivery (a handler sending another message).
    int& DispatchDepth() { return m_nDispatchDepth; }

    // ---- Services and clock (each created on first use, the file system at creation).
    // The global configuration store, with its defaults.
    YOXCoreCfg& GetCfg();
    // The store when it exists (never creates it).
    YOXCoreCfg* FindCfg() const { return m_pCfg.get(); }
    CFileSystem& GetFileSystem();
    // The current-package record shared with the file system.
    CYOXPackageState& GetPackageState();
    CYOXStartupCfg& GetStartupCfg();
    CYOXStringTable& GetStringTable();
    CYOXClock& GetClock() { return m_clock; }
    CYOXServiceHooks& GetServiceHooks() { return m_serviceHooks; }
    // The Lua host, created on first use (start-up creates it) with its tick steps; null
    // when no Lua state can be opened or another host already serves this context.
    CYOXScriptHost* GetScriptHost();
    // The Lua host when it exists (never creates it).
    CYOXScriptHost* FindScriptHost() const { return m_pScriptHost.get(); }
    // Timers, HTTP client, configuration tables, path lines and audio
    // (services/CYOXServices.h).
    CYOXServices& GetServices();
    CYOXServices* FindServices() const { return m_pServices.get(); }

    // ---- Graphics (enginecore/graphics/CYOXContextGraphics.cpp).
    // The texture manager, created on first use with this context's file system and store.
    CYOXTextureMgr& GetTextureMgr();
    CYOXTextureMgr* FindTextureMgr() const { return m_pTextureMgr.get(); }
    // The image sets, created on first use with this context's file system.
    CYOXImageSetMgr& GetImageSetMgr();

private:
    CYOXContext();
    ~CYOXContext();
    void CreateWindowMgr();
    void Shutdown();
    friend struct std::default_delete<CYOXContext>;

    // Declaration order is the reverse of destruction order: services that windows call
    // into must outlive the window manager and its tree.
    std::unique_ptr<CYOXPackageState> m_pPackageState;
    std::unique_ptr<YOXCoreCfg> m_pCfg;
    std::unique_ptr<CFileSystem> m_pFileSystem;
    std::unique_ptr<CYOXStartupCfg> m_pStartupCfg;
    std::unique_ptr<CYOXStringTable> m_pStringTable;
    std::unique_ptr<CYOXScriptHost> m_pScriptHost;
    std::unique_ptr<CYOXServices> m_pServices;  // freed before the Lua host
    CYOXClock m_clock;
    CYOXServiceHooks m_serviceHooks;
    std::unique_ptr<CYOXSystemBridge> m_pSystemBridge;
    std::unique_ptr<YOXHandle<CYOXWindow>> m_pHandles;
    std::unique_ptr<CYOXWindowPool> m_pWindowPool;
    std::unique_ptr<CYOXMessage> m_pInputMessage;
    std::unique_ptr<CYOXMessage> m_pSecondMessage;
    std::unique_ptr<CYOXWindowMgr> m_pWindowMgr;
    InvalidateFn m_invalidate;
    std::vector<uint32_t> m_walkStack;
    int m_nDispatchDepth = 0;
    // Graphics: freed first (textures hold no windows).
    struct TextureMgrDeleter {
        void operator()(CYOXTextureMgr* mgr) const;
    };
    std::unique_ptr<CYOXTextureMgr, TextureMgrDeleter> m_pTextureMgr;
    struct ImageSetMgrDeleter {
        void operator()(CYOXImageSetMgr* mgr) const;
    };
    std::unique_ptr<CYOXImageSetMgr, ImageSetMgrDeleter> m_pImageSetMgr;
};

// The global configuration store of the current context (created on first use); null
// without a current context.
YOXCoreCfg* YOXGetCfg();

// Makes a context current for the lifetime of the scope and restores the previous one.
class CYOXContextScope {
public:
    explicit CYOXContextScope(CYOXContext* context)
        : m_pPrevious(CYOXContext::SetCurrent(context)) {}
    ~CYOXContextScope() { CYOXContext::SetCurrent(m_pPrevious); }
    CYOXContextScope(const CYOXContextScope&) = delete;
    CYOXContextScope& operator=(const CYOXContextScope&) = delete;

private:
    CYOXContext* m_pPrevious;
};
