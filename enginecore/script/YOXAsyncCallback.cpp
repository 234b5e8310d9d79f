/*
 * Runs a chunk of Lua source later, on the tick of the target's queue, and hands its result to a
 * waiting coroutine. PostAsyncCallback puts the source and the coroutine reference into one shared
 * job that the queued entry captures. When the entry runs, it finds the host of the running
 * context and gets the chunk's result as text through RunForText. It then resumes the coroutine
 * with that text and releases the reference.
 */
#include "script/YOXAsyncCallback.h"

#include <lua.hpp>

#include <memory>
#include <utility>

#include "script/CYOXScriptHost.h"

namespace yox {
namespace {

// The posted closure holds this through a shared pointer, so the closure stays copyable and keeps
// the source and coroutine alive until it runs.
struct AsyncJob {
    std::string source;
    CYOXCoroutineRef coroutine;
};

// Runs source for one result; the result as text, "" on failure.
std::string RunForText(CYOXScriptHost& host, const std::string& source) {
    lua_State* L = host.GetState();
    const int top = lua_gettop(L);
    std::string text;
    int status = luaL_loadbuffer(L, source.data(), source.size(), "");
    if (status == 0) status = lua_pcall(L, 0, 1, 0);
    if (status == 0) {
        size_t length = 0;
        // The result is copied into text before lua_settop drops it. A result that is neither a
        // string nor a number leaves text empty.
        if (const char* s = lua_tolstring(L, -1, &length)) text.assign(s, length);
        lua_settop(L, top);
        return text;
    }
    size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    host.SetLastError(message ? std::string_view(message, length)
                              : std::string_view("(error object is not a string)"));
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return text;
}

}  // namespace

void PostAsyncCallback(CYOXScriptHost& target, std::string source, CYOXCoroutineRef coroutine) {
    auto job = std::make_shared<AsyncJob>(AsyncJob{std::move(source), std::move(coroutine)});
    target.GetPostQueue().Post("Lua", [job](std::string_view, CYOXContext* context) {
        CYOXScriptHost* host = CYOXScriptHost::ForContext(context);
        // A context with no script host runs nothing, and the coroutine is not resumed.
        if (!host) return;
        const std::string text = RunForText(*host, job->source);
        // text outlives the Resume call, so capturing it by reference is enough. The pusher
        // returns 1 for the one value it pushes.
        job->coroutine.Resume([&text](lua_State* co) {
            lua_pushlstring(co, text.data(), text.size());
            return 1;
        });
        job->coroutine.Release();
    });
}

}  // namespace yox
