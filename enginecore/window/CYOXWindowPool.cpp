#include "window/CYOXWindowPool.h"

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "window/CYOXWindow.h"

namespace {
// Process-wide creation counter: window IDs are unique across contexts.
int g_nWindowCounter = 0;

constexpr char kWindowClass[] = "CYOXWindow";

// The window's script proxy: made when it is created (when the context has a Lua host)...
void CreateProxy(CYOXContext& context, CYOXWindow& w) {
    CYOXScriptHost* host = context.FindScriptHost();
    if (!host || w.GetLuaObjRef() != -1) return;
    int slot = -1;
    host->ObjectArg(&w, kWindowClass, slot);
    w.SetLuaObjRef(slot);
}

// ...and forgotten when it is recycled or destroyed: a script that kept it gets a Lua
// error instead of the window's next life.
void ForgetProxy(CYOXContext& context, CYOXWindow& w) {
    CYOXScriptHost* host = context.FindScriptHost();
    if (!host) return;  // no Lua state: no proxy and no reference to drop
    int slot = w.GetLuaObjRef();
    host->ForgetObject(&w, kWindowClass, &slot);
    w.SetLuaObjRef(-1);
    // The window's store goes with it: a script that kept it must not reach freed memory.
    if (YOXCoreCfg* cfg = w.FindCfg()) host->ForgetObject(cfg, "IYOXCoreCfg");
}
}  // namespace

CYOXWindowPool::CYOXWindowPool(CYOXContext& context) : m_context(context) {}

CYOXWindowPool::~CYOXWindowPool() {
    // Normally empty: the context flushes before it frees the pool.
    for (CYOXWindow* w : m_deleted) {
        ForgetProxy(m_context, *w);
        delete w;
    }
    m_deleted.clear();
}

CYOXWindow* CYOXWindowPool::Acquire() {
    ++g_nWindowCounter;
    std::unique_ptr<CYOXWindow> w;
    if (!m_pool.empty()) {
        w = std::move(m_pool.back());
        m_pool.pop_back();
    } else {
        w.reset(new CYOXWindow(m_context));
        ++m_nConstructed;
    }
    w->ResetFields();
    w->m_nID = g_nWindowCounter;
    CYOXWindow* window = w.release();  // owned through the handle table until flushed
    m_context.GetHandleTable().Alloc(window, window->m_nHandle);
    CreateProxy(m_context, *window);
    return window;
}

void CYOXWindowPool::Flush() {
    if (m_bFlushing) return;
    m_bFlushing = true;
    std::vector<CYOXWindow*> keep;
    // Resetting a window may delete leftovers that join the list: loop until it is empty.
    while (!m_deleted.empty()) {
        std::vector<CYOXWindow*> batch;
        batch.swap(m_deleted);
        for (CYOXWindow* w : batch) {
            if (w->IsBusy()) {
                keep.push_back(w);
                continue;
            }
            m_context.GetHandleTable().Free(w->m_nHandle);
            ForgetProxy(m_context, *w);
            w->ResetForPool();
            if (m_pool.size() < kMaxPooled)
                m_pool.emplace_back(w);
            else
                delete w;
        }
    }
    m_deleted.swap(keep);
    m_bFlushing = false;
}
