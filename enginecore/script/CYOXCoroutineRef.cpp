/*
 * Pins a Lua coroutine in the registry of its host's state and records the host by serial number.
 * Every later use first looks the host up by that serial, so once the host is gone the thread
 * pointer is never returned and the reference is never unref'd. Moves hand the reference over and
 * leave the source empty.
 */
#include "script/CYOXCoroutineRef.h"

#include <lua.hpp>

#include <utility>

#include "script/CYOXScriptHost.h"
#include "script/YOXMessageBox.h"

CYOXCoroutineRef CYOXCoroutineRef::FromStack(lua_State* L, int index) {
    CYOXCoroutineRef ref;
    if (lua_type(L, index) != LUA_TTHREAD) return ref;
    CYOXScriptHost* host = CYOXScriptHost::FromState(L);
    if (!host) return ref;
    ref.m_nHost = host->GetSerial();
    ref.m_pThread = lua_tothread(L, index);
    // luaL_ref pops the value it stores, so a copy is pushed and the value at index stays on L's
    // stack.
    lua_pushvalue(L, index);
    ref.m_nRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return ref;
}

CYOXCoroutineRef::CYOXCoroutineRef(CYOXCoroutineRef&& other) noexcept
    : m_nHost(other.m_nHost), m_pThread(other.m_pThread), m_nRef(other.m_nRef) {
    other.m_pThread = nullptr;
    other.m_nRef = -1;
}

CYOXCoroutineRef& CYOXCoroutineRef::operator=(CYOXCoroutineRef&& other) noexcept {
    if (this != &other) {
        // Drops this object's own reference before taking the other's, so the old one is not left
        // in the registry.
        Release();
        m_nHost = other.m_nHost;
        m_pThread = std::exchange(other.m_pThread, nullptr);
        m_nRef = std::exchange(other.m_nRef, -1);
    }
    return *this;
}

lua_State* CYOXCoroutineRef::GetThread() const {
    if (m_nRef < 0 || !CYOXScriptHost::FromSerial(m_nHost)) return nullptr;
    return m_pThread;
}

bool CYOXCoroutineRef::IsSuspended() const {
    lua_State* co = GetThread();
    if (!co) return false;
    const int status = lua_status(co);
    if (status == LUA_YIELD) return true;
    // Any other non-zero status means the coroutine died in an error and cannot be resumed.
    if (status != 0) return false;  // ended in an error
    // Not started: the function waits on the stack and no call is active. A running
    // coroutine, or one that resumed another, has an active call.
    lua_Debug ar;
    // lua_getstack at level 0 fails only when no call is active. An unstarted coroutine still has
    // its function on the stack (gettop > 0), while a finished one has an empty stack.
    return lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) > 0;
}

bool CYOXCoroutineRef::Resume(const std::function<int(lua_State* co)>& pushArgs) {
    if (!IsSuspended()) return false;
    CYOXScriptHost* host = CYOXScriptHost::FromSerial(m_nHost);
    lua_State* co = m_pThread;
    // Makes room for the values pushArgs pushes, so they cannot overflow the coroutine's stack.
    if (!lua_checkstack(co, 8)) return false;
    const int count = pushArgs ? pushArgs(co) : 0;
    const int status = lua_resume(co, count);
    if (status == 0 || status == LUA_YIELD) {
        // Drops returned or yielded values, so the next Resume starts with only its own arguments.
        lua_settop(co, 0);
        return true;
    }
    size_t length = 0;
    const char* text = lua_tolstring(co, -1, &length);
    const std::string message = text ? std::string(text, length) : "(error object is not a string)";
    lua_settop(co, 0);
    if (host) host->SetLastError(message);
    yox::ShowMessageBox("LuaResume", "ERROR: " + message);
    return false;
}

void CYOXCoroutineRef::Release() {
    if (m_nRef >= 0) {
        if (CYOXScriptHost* host = CYOXScriptHost::FromSerial(m_nHost))
            luaL_unref(host->GetState(), LUA_REGISTRYINDEX, m_nRef);
    }
    m_nRef = -1;
    m_pThread = nullptr;
}
