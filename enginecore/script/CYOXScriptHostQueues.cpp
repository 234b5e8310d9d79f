// CYOXScriptHost: work brought back to the engine thread, and the worker states.

#include <lua.hpp>

#include <algorithm>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXServiceHooks.h"
#include "script/CYOXScriptHost.h"
#include "script/CYOXThreadLua.h"
#include "services/CYOXSystemBridge.h"

// Brings finished work back to the engine thread: worker outcomes, drained notifications and
// posted callbacks, each run under a scope for m_context. InstallTickSteps gives the service hooks
// three steps that find the host by its serial and call DrainNotifications, UpdateWorkers or
// RunPostedCallbacks. The host owns its workers in m_workers. CreateWorker adds one, DeleteWorker
// removes and destroys one, and IsWorker tests membership. UpdateWorkers passes each live worker
// to DeliverCompleted, which resumes the waiting coroutine with (success, result) or calls the
// worker's result callback.
void CYOXScriptHost::DrainNotifications() {
    CYOXContextScope scope(&m_context);
    m_context.GetSystemBridge().DrainNotifications();
}

void CYOXScriptHost::UpdateWorkers() {
    CYOXContextScope scope(&m_context);
    // A resumed coroutine may create or delete workers: walk a copy of the list.
    std::vector<CYOXThreadLua*> workers;
    workers.reserve(m_workers.size());
    for (const auto& w : m_workers)
        workers.push_back(w.get());
    for (CYOXThreadLua* w : workers)
        if (IsWorker(w) && !w->IsQuitting()) DeliverCompleted(*w);
}

void CYOXScriptHost::RunPostedCallbacks() {
    CYOXContextScope scope(&m_context);
    m_postQueue.RunAll();
}

void CYOXScriptHost::InstallTickSteps(CYOXServiceHooks& hooks) {
    // By serial number: a step that outlives the host does nothing.
    const uint64_t serial = m_nSerial;
    hooks.deliverNotifications = [serial] {
        if (CYOXScriptHost* host = FromSerial(serial)) host->DrainNotifications();
    };
    hooks.resumeCoroutines = [serial] {
        if (CYOXScriptHost* host = FromSerial(serial)) host->UpdateWorkers();
    };
    hooks.runPostedCallbacks = [serial] {
        if (CYOXScriptHost* host = FromSerial(serial)) host->RunPostedCallbacks();
    };
}

CYOXThreadLua* CYOXScriptHost::CreateWorker() {
    auto worker = std::make_unique<CYOXThreadLua>(*this);
    // A worker whose state failed to open is destroyed here and never listed; the caller gets
    // null.
    if (!worker->IsValid()) return nullptr;
    m_workers.push_back(std::move(worker));
    return m_workers.back().get();
}

bool CYOXScriptHost::IsWorker(const CYOXThreadLua* worker) const {
    return std::any_of(m_workers.begin(), m_workers.end(),
                       [&](const auto& w) { return w.get() == worker; });
}

bool CYOXScriptHost::DeleteWorker(CYOXThreadLua* worker) {
    auto it = std::find_if(m_workers.begin(), m_workers.end(),
                           [&](const auto& w) { return w.get() == worker; });
    if (it == m_workers.end()) return false;
    // The entry leaves m_workers before the destructor runs, so IsWorker already reports false
    // while the thread is joined.
    std::unique_ptr<CYOXThreadLua> owned = std::move(*it);
    m_workers.erase(it);
    owned.reset();  // stops and joins
    return true;
}

bool CYOXScriptHost::DeliverCompleted(CYOXThreadLua& worker) {
    std::unique_ptr<CYOXThreadLuaRequest> request = worker.TakeCompleted();
    // Returns false when no outcome waits.
    if (!request) return false;
    // Nothing below touches worker after the script code runs: it may delete it.
    if (!request->coroutine.IsEmpty()) {
        // The coroutine gets two values: the success boolean and the result string (the returned
        // text or the error message).
        request->coroutine.Resume([&request](lua_State* co) {
            lua_pushboolean(co, request->success);
            lua_pushlstring(co, request->result.data(), request->result.size());
            return 2;
        });
    } else if (!worker.GetResultCallback().empty()) {
        // Copied because GetResultCallback returns a reference into a worker that the called
        // function may delete.
        const std::string name = worker.GetResultCallback();
        const CYOXCallArg args[] = {CYOXCallArg::Bool(request->success),
                                    CYOXCallArg::String(request->result)};
        // On the first call the reference is -1, and CallFunction stores the name in the registry
        // and writes the new reference back into the worker.
        CallFunction(name.c_str(), worker.GetResultCallbackRef(), args);
    }
    return true;
}
