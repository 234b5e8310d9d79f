#pragma once
// CYOXThreadLua: a worker Lua state with its own thread. Scripts send it Lua source
// (Execute); the worker runs each request in its own state and queues the outcome;
// the engine thread takes the outcomes back one at a time (CYOXScriptHost) and resumes
// the coroutine that waits for each. The worker never touches the main state.
//
// The worker state has the standard libraries, LuaSocket, LuaFileSystem, the value
// types, the global functions luaopen_sqlite3 and luaopen_cjson, the modules added with
// AddWorkerModule, and YOXMessageBox (its boxes are shown on the engine thread).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "script/CYOXCoroutineRef.h"
#include "script/YOXLuaState.h"
class CYOXScriptHost;

struct CYOXThreadLuaRequest {
    std::string source;
    std::string result;  // the returned string, or the error message
    bool success = false;
    bool wantResult = false;  // keep a returned string
    CYOXCoroutineRef coroutine;
};

class CYOXThreadLua {
public:
    // Opens the state and starts the thread; check IsValid.
    explicit CYOXThreadLua(CYOXScriptHost& owner);
    // Stops the worker (a request that is running is interrupted), joins its thread
    // and frees the waiting requests.
    ~CYOXThreadLua();
    CYOXThreadLua(const CYOXThreadLua&) = delete;
    CYOXThreadLua& operator=(const CYOXThreadLua&) = delete;

    // A module opened in every worker state created afterwards (message archive classes);
    // adding the same module again does nothing.
    static void AddWorkerModule(int (*open)(lua_State*));

    bool IsValid() const { return m_pState != nullptr; }
    lua_State* GetState() const { return m_pState.get(); }
    CYOXScriptHost& GetOwner() const { return m_owner; }

    // Engine thread: queues source; coroutine (may be empty) waits for the outcome.
    void Execute(std::string_view source, CYOXCoroutineRef coroutine);
    // The worker ends after its current request; requests still queued are not run.
    bool Stop();
    bool IsQuitting() const { return m_bQuit.load(); }
    // While paused the worker takes no request.
    void SetPaused(bool paused);
    // Engine thread: runs a file (OpenResource(path, true)) in the worker state, waiting
    // for a running request to finish. An error is shown in a box titled "DoFile".
    bool DoFile(std::string_view path);
    // Global function of the main state called with (success, text) for requests that
    // have no coroutine; empty: none.
    void SetResultCallback(std::string_view functionName);
    const std::string& GetResultCallback() const { return m_strResultCallback; }
    int* GetResultCallbackRef() { return &m_nResultCallbackRef; }

    // Engine thread: the oldest completed request, or null.
    std::unique_ptr<CYOXThreadLuaRequest> TakeCompleted();
    // Blocks until count completed requests wait or timeout passes; true when they do.
    bool WaitCompleted(std::chrono::milliseconds timeout, size_t count = 1);
    // Requests not taken by the worker yet, and completed ones not taken back yet.
    size_t GetPendingCount() const;
    size_t GetCompletedCount() const;

    // A message box of this worker's state: shown at once on the engine thread, else
    // posted to the owner's queue and shown by the tick.
    void ShowBox(std::string_view title, std::string_view text);

private:
    void Run();
    void RunRequest(CYOXThreadLuaRequest& request);
    bool OpenState();

    CYOXScriptHost& m_owner;
    const std::thread::id m_engineThread;
    YOXLuaStatePtr m_pState;
    std::string m_strResultCallback;
    int m_nResultCallbackRef = -1;

    // Requests and the wake-up of the worker.
    mutable std::mutex m_requestMutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<CYOXThreadLuaRequest>> m_requests;
    // Completed requests.
    mutable std::mutex m_doneMutex;
    std::condition_variable m_doneCv;
    std::deque<std::unique_ptr<CYOXThreadLuaRequest>> m_completed;
    // Held while the worker state runs code (a request or DoFile).
    std::mutex m_stateMutex;

    std::atomic<bool> m_bQuit{false};
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bAbort{false};
    std::thread m_thread;
};
