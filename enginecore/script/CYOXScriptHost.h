#pragma once
// CYOXScriptHost: the Lua state of one engine context and everything that calls into
// it. Loads script files through the context's file system, calls named global
// functions with engine values, keeps the last error, and brings the work of other
// threads back to the engine thread: posted callbacks, the results of worker states
// (CYOXThreadLua) and the coroutines that wait for them.
//
// A failed call stops the host: every later CallFunction returns -1 until the context
// is recreated. Failures are kept as the last error text (at most 255 characters) and
// set the error flag; message boxes go to yox::ShowMessageBox.
//
// Engine thread only, except CYOXPostQueue::Post.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/CYOXCallArg.h"
#include "script/CYOXPostQueue.h"
#include "script/YOXLuaState.h"

class CYOXContext;
class CYOXMessage;
class CYOXThreadLua;
struct CYOXServiceHooks;

class CYOXScriptHost {
public:
    static constexpr size_t kMaxErrorLength = 255;

    // The host of context: a new Lua state with the standard libraries, LuaSocket,
    // LuaFileSystem, SQLite, JSON, the value types and the host's script functions.
    // Null when the state cannot be opened (the reason goes to the debug output).
    static std::unique_ptr<CYOXScriptHost> Create(CYOXContext& context);
    ~CYOXScriptHost();
    CYOXScriptHost(const CYOXScriptHost&) = delete;
    CYOXScriptHost& operator=(const CYOXScriptHost&) = delete;

    // ---- Finding hosts. Each compares pointers only, so stale pointers are safe to ask.
    // The host of context, or null (the context is gone or has no host).
    static CYOXScriptHost* ForContext(const CYOXContext* context);
    // The host whose state L is (its main state or a coroutine of it), or null.
    static CYOXScriptHost* FromState(lua_State* L);
    // The host with that serial number while it lives.
    static CYOXScriptHost* FromSerial(uint64_t serial);
    uint64_t GetSerial() const { return m_nSerial; }

    // ---- Script API modules: runs open protected; false (last error set) on failure.
    bool OpenModule(int (*open)(lua_State*));

    // ---- Running scripts.
    // Runs a file found through OpenResource(path, true). Unless force, a file already
    // run whose size is unchanged is not run again (returns true).
    bool DoFile(std::string_view path, bool force);
    bool RunBuffer(const char* text, size_t length);
    // Calls the global function functionName. nameRef caches a registry reference of
    // the name (-1: not yet; may be null). Returns 0 after a call, 1 when the global is
    // not a function, 2 when the call raised an error, -1 when the host is stopped.
    int CallFunction(const char* functionName, int* nameRef, std::span<const CYOXCallArg> args,
                     CYOXCallResult* result = nullptr);

    // ---- References (registry of the state).
    // Reference of object pushed as typeName; -1 when typeName is not a script class.
    int RefObject(void* object, const char* typeName);
    int RefString(std::string_view text);
    void Unref(int ref);
    // An argument for an object that keeps its reference in slot (created on first use).
    CYOXCallArg ObjectArg(void* object, const char* typeName, int& slot);
    // The same for a message, whose reference lives in the message.
    CYOXCallArg MessageArg(CYOXMessage& message);
    // The object goes away: drops the reference in slot (when given) and empties the
    // object's userdata, so scripts that kept it get a Lua error.
    void ForgetObject(const void* object, const char* typeName, int* slot = nullptr);

    // ---- State.
    lua_State* GetState() const { return m_pState.get(); }
    CYOXContext& GetContext() const { return m_context; }
    const std::string& GetLastError() const { return m_strLastError; }
    bool HasError() const { return m_bError; }
    bool IsStopped() const { return m_bStopped; }
    // Records a failure: the error flag and the last error text (cut to 255 characters).
    void SetLastError(std::string_view text);
    // The size recorded for path at its last successful run, -1 when none.
    int64_t GetLoadedSize(std::string_view path) const;

    // ---- Work brought back to the engine thread (run by the tick, in this order).
    // Queued system notifications to their hooks (the context's system bridge).
    void DrainNotifications();
    // One completed request of every worker that is not quitting.
    void UpdateWorkers();
    // Every callback posted before this call.
    void RunPostedCallbacks();
    // Fills the tick's slots with the three steps above.
    void InstallTickSteps(CYOXServiceHooks& hooks);
    CYOXPostQueue& GetPostQueue() { return m_postQueue; }

    // ---- Worker states, owned by the host; freed (stopped and joined) with it.
    CYOXThreadLua* CreateWorker();
    bool IsWorker(const CYOXThreadLua* worker) const;
    // Stops, joins and frees a worker; false when the host does not own it.
    bool DeleteWorker(CYOXThreadLua* worker);
    // Takes one completed request of worker and resumes its coroutine (or calls the
    // worker's result callback). Returns false when none was waiting.
    bool DeliverCompleted(CYOXThreadLua& worker);
    size_t GetWorkerCount() const { return m_workers.size(); }

private:
    explicit CYOXScriptHost(CYOXContext& context);
    bool Init();
    // Text of the error value at index.
    std::string ErrorText(int index) const;
    // Records the error at the top of the stack, restores the stack to top, collects
    // garbage after a failed call, writes the text to the debug output.
    void Fail(int top);
    void PushArgs(std::span<const CYOXCallArg> args);

    CYOXContext& m_context;
    uint64_t m_nSerial = 0;
    YOXLuaStatePtr m_pState;
    std::string m_strLastError;
    bool m_bError = false;
    bool m_bStopped = false;
    bool m_bAnyFileLoaded = false;
    std::map<std::string, int64_t, std::less<>> m_loadedFiles;
    // Declared after the state: destroyed first, while the state is still open.
    CYOXPostQueue m_postQueue;
    std::vector<std::unique_ptr<CYOXThreadLua>> m_workers;
};
