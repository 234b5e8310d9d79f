/*
 * Runs Lua source on a worker thread that has its own state. Execute queues requests under
 * m_requestMutex and wakes the thread through m_wake. Run takes them one at a time and runs each
 * in RunRequest under m_stateMutex. It then moves the request to m_completed under m_doneMutex and
 * signals m_doneCv, and the engine thread takes it back with TakeCompleted. DoFile shares the
 * state with requests through m_stateMutex. Destruction raises the abort flag that a count hook
 * reads, so a running request ends with a Lua error; the thread is then joined before requests and
 * state are freed.
 */
#include "script/CYOXThreadLua.h"

#include <algorithm>

#include <lua.hpp>

#include <mutex>
#include <utility>
#include <vector>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXLuaModules.h"
#include "script/YOXMessageBox.h"
#include "script/YOXScriptFile.h"
#include "script/YOXToluaSupport.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"

namespace {

// Only its address is used, as a unique registry key; its value is never read.
char g_workerKey;  // registry key of the worker that owns a state (its address)

// The abort flag of the worker running on this thread (null on other threads).
thread_local const std::atomic<bool>* t_abort = nullptr;

// The mutex guards the shared module list, which AddWorkerModule writes and OpenState copies.
std::mutex& ModulesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<int (*)(lua_State*)>& WorkerModules() {
    static std::vector<int (*)(lua_State*)> modules;
    return modules;
}

// A request that runs on while its worker is being freed is ended with a Lua error.
void AbortHook(lua_State* L, lua_Debug*) {
    // Runs every 1000 instructions. t_abort is null on any thread other than a worker running Run,
    // so code run by DoFile on the engine thread is never aborted here.
    if (t_abort && t_abort->load(std::memory_order_relaxed)) luaL_error(L, "worker stopped");
}

// YOXMessageBox(text) of a worker state: shown on the engine thread.
int WorkerMessageBox(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_optlstring(L, 1, "", &length);
    // Reads the owning worker that OpenState stored; without it no box is shown.
    lua_pushlightuserdata(L, &g_workerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* worker = static_cast<CYOXThreadLua*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!worker) return 0;
    worker->ShowBox("Debug", std::string_view(text, length));
    return 0;
}

std::string ErrorValueText(lua_State* L, int index, const char* otherwise) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    // Strings and numbers give their text; tables, nil and other error values give otherwise.
    return text ? std::string(text, length) : std::string(otherwise);
}

}  // namespace

void CYOXThreadLua::AddWorkerModule(int (*open)(lua_State*)) {
    if (!open) return;
    std::lock_guard lock(ModulesMutex());
    auto& modules = WorkerModules();
    // Only states opened afterwards get the module, since OpenState copies the list when it runs.
    if (std::find(modules.begin(), modules.end(), open) == modules.end()) modules.push_back(open);
}

CYOXThreadLua::CYOXThreadLua(CYOXScriptHost& owner)
    : m_owner(owner), m_engineThread(std::this_thread::get_id()) {
    // When opening fails no thread starts, IsValid is false and the destructor finds nothing to
    // join.
    if (!OpenState()) return;
    m_thread = std::thread([this] { Run(); });
}

CYOXThreadLua::~CYOXThreadLua() {
    // Abort is raised before quit, so a running request stops at its next hook call instead of
    // running to the end. Stop sets only quit.
    m_bAbort = true;
    {
        std::lock_guard lock(m_requestMutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    // After the join no other thread touches the queues, so they are cleared without their locks.
    if (m_thread.joinable()) m_thread.join();
    // Requests (and their coroutine references) go on the engine thread, before the
    // state they ran in.
    m_requests.clear();
    m_completed.clear();
    m_pState.reset();
}

bool CYOXThreadLua::OpenState() {
    YOXLuaStatePtr state(luaL_newstate());
    if (!state) return false;
    lua_State* L = state.get();
    std::string error;
    // On any failure, state frees the Lua state as it goes out of scope.
    if (!yox::OpenScriptLibraries(L, &error)) {
        DebugTrace("CYOXThreadLua: %s", error.c_str());
        return false;
    }
    std::vector<int (*)(lua_State*)> modules;
    {
        std::lock_guard lock(ModulesMutex());
        // Copied under the lock so module code runs without holding it.
        modules = WorkerModules();
    }
    for (auto open : modules) {
        // One failing module makes the whole worker invalid.
        if (!yox::CallProtected(L, open, &error)) {
            DebugTrace("CYOXThreadLua: %s", error.c_str());
            return false;
        }
    }
    lua_pushlightuserdata(L, &g_workerKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_register(L, "YOXMessageBox", WorkerMessageBox);
    yox::GuardClassEvents(L);
    lua_sethook(L, AbortHook, LUA_MASKCOUNT, 1000);
    // Stored only after every step succeeded, so IsValid is true only for a fully opened state.
    m_pState = std::move(state);
    return true;
}

void CYOXThreadLua::ShowBox(std::string_view title, std::string_view text) {
    if (std::this_thread::get_id() == m_engineThread) {
        yox::ShowMessageBox(title, text);
        return;
    }
    // The strings are copied into the callback because the views may be gone when the tick runs
    // it.
    m_owner.GetPostQueue().Post(
        "MessageBox", [title = std::string(title), text = std::string(text)](
                          std::string_view, CYOXContext*) { yox::ShowMessageBox(title, text); });
}

void CYOXThreadLua::Execute(std::string_view source, CYOXCoroutineRef coroutine) {
    auto request = std::make_unique<CYOXThreadLuaRequest>();
    request->source.assign(source);
    // Decided at queue time: a result callback set later does not make an already queued request
    // keep its string.
    request->wantResult = !coroutine.IsEmpty() || !m_strResultCallback.empty();
    request->coroutine = std::move(coroutine);
    {
        std::lock_guard lock(m_requestMutex);
        m_requests.push_back(std::move(request));
    }
    m_wake.notify_one();
}

bool CYOXThreadLua::Stop() {
    {
        std::lock_guard lock(m_requestMutex);
        // A running request finishes; queued requests stay unrun until the destructor frees them.
        m_bQuit = true;
    }
    m_wake.notify_all();
    return true;
}

void CYOXThreadLua::SetPaused(bool paused) {
    {
        std::lock_guard lock(m_requestMutex);
        // Pausing stops only the taking of new requests; a running one continues.
        m_bPaused = paused;
    }
    m_wake.notify_all();
}

void CYOXThreadLua::SetResultCallback(std::string_view functionName) {
    m_strResultCallback.assign(functionName);
    m_nResultCallbackRef = -1;
}

void CYOXThreadLua::Run() {
    t_abort = &m_bAbort;
    for (;;) {
        std::unique_ptr<CYOXThreadLuaRequest> request;
        {
            std::unique_lock lock(m_requestMutex);
            // Quit wakes the thread even while paused, and it wins over waiting requests, which
            // stay queued.
            m_wake.wait(lock, [this] { return m_bQuit || (!m_bPaused && !m_requests.empty()); });
            if (m_bQuit) break;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        // Runs outside the request lock, so Execute can queue more while this one runs.
        RunRequest(*request);
        {
            std::lock_guard lock(m_doneMutex);
            // Every taken request is queued as completed, whether it succeeded or not.
            m_completed.push_back(std::move(request));
        }
        m_doneCv.notify_all();
    }
    t_abort = nullptr;
}

void CYOXThreadLua::RunRequest(CYOXThreadLuaRequest& request) {
    std::lock_guard stateLock(m_stateMutex);
    lua_State* L = m_pState.get();
    const int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, request.source.data(), request.source.size(), "");
    // All return values are kept, but only the topmost is used. `return 1, "a"` gives "a"; `return
    // "a", {}` gives success with an empty result.
    if (status == 0) status = lua_pcall(L, 0, request.wantResult ? LUA_MULTRET : 0, 0);
    if (status != 0) {
        request.result = ErrorValueText(L, -1, "(error object is not a string)");
        request.success = false;
        lua_settop(L, top);
        lua_gc(L, LUA_GCCOLLECT, 0);
        return;
    }
    request.success = true;
    // lua_isstring is also true for numbers, so `return 42` gives the text lua_tolstring makes of
    // it.
    if (request.wantResult && lua_gettop(L) > top && lua_isstring(L, -1)) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        request.result.assign(text, length);
    }
    lua_settop(L, top);
}

bool CYOXThreadLua::DoFile(std::string_view path) {
    if (!m_pState) return false;
    std::string text;
    if (!yox::ReadScriptFile(m_owner.GetContext().GetFileSystem(), path, text)) return false;

    std::string error;
    {
        std::lock_guard stateLock(m_stateMutex);
        lua_State* L = m_pState.get();
        const int top = lua_gettop(L);
        const std::string name = "@" + std::string(path);
        int status = luaL_loadbuffer(L, text.data(), text.size(), name.c_str());
        if (status == 0) status = lua_pcall(L, 0, 0, 0);
        if (status == 0) return true;
        // The message is copied before settop drops it, and the box is shown only after the state
        // lock is released.
        error = ErrorValueText(L, -1, "TestError");
        lua_settop(L, top);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    m_owner.SetLastError(error);
    yox::ShowMessageBox("DoFile", error);
    return false;
}

std::unique_ptr<CYOXThreadLuaRequest> CYOXThreadLua::TakeCompleted() {
    std::lock_guard lock(m_doneMutex);
    // Oldest first; null when nothing waits.
    if (m_completed.empty()) return nullptr;
    std::unique_ptr<CYOXThreadLuaRequest> request = std::move(m_completed.front());
    m_completed.pop_front();
    return request;
}

bool CYOXThreadLua::WaitCompleted(std::chrono::milliseconds timeout, size_t count) {
    std::unique_lock lock(m_doneMutex);
    // Returns the predicate's value. With count 3 and two waiting, it blocks until a third arrives
    // or the timeout passes, then returns false.
    return m_doneCv.wait_for(lock, timeout, [&] { return m_completed.size() >= count; });
}

size_t CYOXThreadLua::GetCompletedCount() const {
    std::lock_guard lock(m_doneMutex);
    return m_completed.size();
}

size_t CYOXThreadLua::GetPendingCount() const {
    // The request being run has already left m_requests and is not counted.
    std::lock_guard lock(m_requestMutex);
    return m_requests.size();
}
