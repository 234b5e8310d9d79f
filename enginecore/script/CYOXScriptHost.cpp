/*
 * Implements the script host. Each host takes a serial number from a process-wide table when
 * constructed and leaves it in its destructor, so FromSerial and ForContext find only living
 * hosts. Init also stores the host's address in its Lua registry, which FromState reads. Create
 * refuses a second host for a context already in the table and returns null when Init fails.
 * Object and string references live in the state's registry; ObjectArg and MessageArg make one on
 * first use and keep it in the caller's slot or in the message.
 */
#include "script/CYOXScriptHost.h"

#include <lua.hpp>

#include <algorithm>
#include <mutex>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "script/CYOXThreadLua.h"
#include "script/YOXHostFunctions.h"
#include "script/YOXLuaModules.h"
#include "script/YOXScriptObject.h"
#include "script/YOXToluaSupport.h"
#include "services/DebugTrace.h"

namespace {

// Only its address is used, as a light-userdata key in the Lua registry.
char g_hostKey;  // registry key of the host that owns a state (its address)

// Every living host by serial number.
struct HostRegistry {
    std::mutex mutex;
    // Read and written only while mutex is held, because lookups may come from other threads.
    std::map<uint64_t, CYOXScriptHost*> hosts;
    // Serials start at 1 and only grow, so 0 never names a host and a freed host's serial is never
    // given out again.
    uint64_t next = 1;
};

HostRegistry& Registry() {
    static HostRegistry registry;
    return registry;
}

// Lets native code call a method f on an object o.
constexpr char kCallMethodChunk[] = "function __xxff(o,f,...) return f(o,...)end";

}  // namespace

CYOXScriptHost::CYOXScriptHost(CYOXContext& context) : m_context(context), m_postQueue(&context) {
    HostRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    m_nSerial = r.next++;
    r.hosts.emplace(m_nSerial, this);
}

CYOXScriptHost::~CYOXScriptHost() {
    // Workers first (stopped and joined; their requests release coroutine references),
    // then callbacks that never ran, while the state is still open and the host listed.
    while (!m_workers.empty()) {
        std::unique_ptr<CYOXThreadLua> worker = std::move(m_workers.back());
        m_workers.pop_back();
        worker.reset();
    }
    // Clear frees entries outside its lock, and freeing one may post again. It is repeated, up to
    // 16 rounds, until the queue is empty.
    for (int i = 0; i < 16 && m_postQueue.Size() > 0; ++i)
        m_postQueue.Clear();
    {
        HostRegistry& r = Registry();
        std::lock_guard lock(r.mutex);
        // Unlisted before the state closes. From here on, FromSerial returns null, so references
        // released afterwards skip Unref.
        r.hosts.erase(m_nSerial);
    }
    m_pState.reset();
}

std::unique_ptr<CYOXScriptHost> CYOXScriptHost::Create(CYOXContext& context) {
    // Checks every listed host, so Create makes at most one host per context.
    if (ForContext(&context)) {
        DebugTrace("CYOXScriptHost: the context already has a script host");
        return nullptr;
    }
    std::unique_ptr<CYOXScriptHost> host(new CYOXScriptHost(context));
    if (!host->Init()) {
        DebugTrace("CYOXScriptHost: %s", host->m_strLastError.c_str());
        return nullptr;
    }
    return host;
}

bool CYOXScriptHost::Init() {
    m_pState.reset(luaL_newstate());
    lua_State* L = m_pState.get();
    if (!L) {
        SetLastError("cannot create a Lua state");
        return false;
    }
    // Coroutines share the main state's registry, so FromState finds this host from any of them.
    lua_pushlightuserdata(L, &g_hostKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    std::string error;
    if (!yox::OpenScriptLibraries(L, &error) ||
        !yox::CallProtected(L, yox::LuaOpenHostFunctions, &error)) {
        SetLastError(error);
        return false;
    }
    yox::GuardClassEvents(L);
    // Defines the global __xxff, which calls f with o as its first argument. Init succeeds only if
    // this chunk runs.
    return RunBuffer(kCallMethodChunk, sizeof(kCallMethodChunk) - 1);
}

CYOXScriptHost* CYOXScriptHost::ForContext(const CYOXContext* context) {
    if (!context) return nullptr;
    HostRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [serial, host] : r.hosts)
        if (&host->m_context == context) return host;
    return nullptr;
}

CYOXScriptHost* CYOXScriptHost::FromState(lua_State* L) {
    if (!L) return nullptr;
    lua_pushlightuserdata(L, &g_hostKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // Gives null when nothing is stored under the key, for a state that belongs to no host.
    auto* host = static_cast<CYOXScriptHost*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return host;
}

CYOXScriptHost* CYOXScriptHost::FromSerial(uint64_t serial) {
    HostRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.hosts.find(serial);
    return it == r.hosts.end() ? nullptr : it->second;
}

bool CYOXScriptHost::OpenModule(int (*open)(lua_State*)) {
    std::string error;
    if (yox::CallProtected(m_pState.get(), open, &error)) {
        yox::GuardClassEvents(m_pState.get());
        return true;
    }
    SetLastError(error);
    DebugTraceText(m_strLastError);
    return false;
}

void CYOXScriptHost::SetLastError(std::string_view text) {
    m_bError = true;
    // Example: a 300-byte message keeps its first 255 bytes.
    m_strLastError.assign(text.substr(0, kMaxErrorLength));
}

std::string CYOXScriptHost::ErrorText(int index) const {
    lua_State* L = m_pState.get();
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    if (text) return std::string(text, length);
    // A value that is neither a string nor a number, such as a table, gives "(error object is a
    // table value)".
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

int64_t CYOXScriptHost::GetLoadedSize(std::string_view path) const {
    auto it = m_loadedFiles.find(path);
    return it == m_loadedFiles.end() ? -1 : it->second;
}

// ---- References.

int CYOXScriptHost::RefObject(void* object, const char* typeName) {
    lua_State* L = m_pState.get();
    // A null object gets no reference (-1), and nothing is pushed.
    if (!object) return -1;
    if (!yox::PushScriptObject(L, object, typeName)) {
        // On a failed push, one stack slot is popped and -1 is returned.
        lua_pop(L, 1);
        return -1;
    }
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

int CYOXScriptHost::RefString(std::string_view text) {
    lua_State* L = m_pState.get();
    lua_pushlstring(L, text.data(), text.size());
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void CYOXScriptHost::Unref(int ref) {
    if (ref >= 0) luaL_unref(m_pState.get(), LUA_REGISTRYINDEX, ref);
}

CYOXCallArg CYOXScriptHost::ObjectArg(void* object, const char* typeName, int& slot) {
    // A reference is made only while slot holds -1 and the object is non-null; later calls reuse
    // it. Example: slot -1 with a live object becomes a new registry reference, while a null
    // object leaves slot at -1.
    if (slot == -1 && object) slot = RefObject(object, typeName);
    return CYOXCallArg::Object(object, typeName, slot);
}

CYOXCallArg CYOXScriptHost::MessageArg(CYOXMessage& message) {
    int slot = message.GetScriptRef();
    CYOXCallArg arg = ObjectArg(&message, "CYOXMessage", slot);
    // Writes the slot back, so the message keeps its reference for later calls.
    message.SetScriptRef(slot);
    return arg;
}

void CYOXScriptHost::ForgetObject(const void* object, const char* typeName, int* slot) {
    if (slot) {
        // Unref ignores negative values, so an empty slot is simply reset to -1.
        Unref(*slot);
        *slot = -1;
    }
    yox::ForgetScriptObject(m_pState.get(), object, typeName);
}
