// CYOXScriptHost: running files and chunks, calling global functions.

#include <lua.hpp>

#include <cmath>
#include <cstdint>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXMessageBox.h"
#include "script/YOXScriptFile.h"
#include "script/YOXScriptObject.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"

namespace {

// Toward zero; NaN gives 0 and values beyond int32 saturate.
int TruncateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= double(INT32_MIN)) return INT32_MIN;
    if (d >= double(INT32_MAX)) return INT32_MAX;
    // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3. The checks above keep the
    // cast defined, so 1e10 gives INT32_MAX.
    return static_cast<int>(d);
}

// Sets result from the value at index by its Lua type. Nil, tables, functions and threads leave
// result untouched, which CallFunction has already reset to its default.
void ConvertResult(lua_State* L, int index, CYOXCallResult& result) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            // Booleans are reported as kInt: true gives nValue 1 and fValue 1.0.
            result.kind = CYOXCallResult::kInt;
            result.nValue = lua_toboolean(L, index) ? 1 : 0;
            result.fValue = result.nValue;
            break;
        case LUA_TNUMBER:
            // The full double stays in fValue and the truncated int goes to nValue, so 2.5 gives
            // fValue 2.5 and nValue 2.
            result.kind = CYOXCallResult::kInt;
            result.fValue = lua_tonumber(L, index);
            result.nValue = TruncateToInt(result.fValue);
            break;
        case LUA_TSTRING: {
            // Copied: the Lua string may be collected once it leaves the stack.
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            result.kind = CYOXCallResult::kString;
            result.strValue.assign(text, length);
            break;
        }
        case LUA_TLIGHTUSERDATA:
        case LUA_TUSERDATA:
            result.kind = CYOXCallResult::kObject;
            result.pValue = yox::ToScriptObject(L, index, &result.typeName);
            break;
        default:
            break;
    }
}

}  // namespace

// Must run while the error value is still on top of the stack. It reads the message, restores the
// stack to top, runs a full collection and traces the message.
void CYOXScriptHost::Fail(int top) {
    lua_State* L = m_pState.get();
    SetLastError(ErrorText(-1));
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    DebugTraceText(m_strLastError);
}

bool CYOXScriptHost::DoFile(std::string_view path, bool force) {
    IFileSystem& fs = m_context.GetFileSystem();
    if (!force) {
        // Without force, only a resource whose size equals the size recorded at its last
        // successful load is skipped; in every other case the file is read and run again.
        auto it = m_loadedFiles.find(path);
        if (it != m_loadedFiles.end()) {
            YOXFilePtr file = fs.OpenResource(path, true);
            if (file && file->GetSize() == it->second) return true;
        }
    }
    std::string text;
    if (!yox::ReadScriptFile(fs, path, text)) return false;

    lua_State* L = m_pState.get();
    const int top = lua_gettop(L);
    // A chunk name starting with "@" makes Lua report the path in error messages.
    const std::string chunkName = "@" + std::string(path);
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    if (status == 0) {
        lua_settop(L, top);
        DebugTrace("DoFile:%.*s", static_cast<int>(path.size()), path.data());
        // The value that a later unforced DoFile compares with the resource size.
        m_loadedFiles[std::string(path)] = static_cast<int64_t>(text.size());
        m_bAnyFileLoaded = true;
        return true;
    }
    // A broken first file leaves the context without its scripts: stop.
    if (!m_bAnyFileLoaded) m_bStopped = true;
    // The error box is shown after the stack is restored and the message stored.
    Fail(top);
    yox::ShowMessageBox("DoFile", m_strLastError);
    return false;
}

bool CYOXScriptHost::RunBuffer(const char* text, size_t length) {
    lua_State* L = m_pState.get();
    const int top = lua_gettop(L);
    // A null text runs an empty chunk, which succeeds and returns true.
    int status = luaL_loadbuffer(L, text ? text : "", text ? length : 0, "");
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    if (status == 0) {
        lua_settop(L, top);
        return true;
    }
    Fail(top);
    return false;
}

// An argument holding a registry reference (ref other than -1) pushes that stored value whatever
// its kind. Kinds not listed push nil.
void CYOXScriptHost::PushArgs(std::span<const CYOXCallArg> args) {
    lua_State* L = m_pState.get();
    for (const CYOXCallArg& a : args) {
        if (a.ref != -1) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, a.ref);
            continue;
        }
        switch (a.kind) {
            case CYOXCallArg::kInt:
            case CYOXCallArg::kFloat:
                lua_pushnumber(L, a.number);
                break;
            case CYOXCallArg::kBool:
                // kBool keeps its value in number; any nonzero is true.
                lua_pushboolean(L, a.number != 0);
                break;
            case CYOXCallArg::kString:
                lua_pushlstring(L, a.text ? a.text : "", a.text ? a.length : 0);
                break;
            case CYOXCallArg::kObject:
                if (!yox::PushScriptObject(L, a.object, a.typeName))
                    DebugTrace("CallFunction: %s is not a script class",
                               a.typeName ? a.typeName : "(none)");
                break;
            default:
                lua_pushnil(L);
                break;
        }
    }
}

// Returns -1 while stopped, 0 on success, 1 when the global is not a function, and 2 when the
// stack has no room or the call raises an error. Codes 1 and 2 after the lookup stop the host, so
// every later call returns -1.
int CYOXScriptHost::CallFunction(const char* functionName, int* nameRef,
                                 std::span<const CYOXCallArg> args, CYOXCallResult* result) {
    if (m_bStopped) return -1;
    if (result) *result = CYOXCallResult{};
    lua_State* L = m_pState.get();
    const int top = lua_gettop(L);
    // The 2 leaves room for the name and the looked-up function on top of the arguments.
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 2)) {
        SetLastError("CallFunction: too many arguments");
        DebugTraceText(m_strLastError);
        return 2;
    }

    // The function: the name from its registry reference, looked up raw in the globals.
    if (nameRef) {
        // -1 means no reference yet. The first call stores the name string in the registry and
        // writes its reference back, and later calls reuse it.
        if (*nameRef == -1) {
            lua_pushstring(L, functionName ? functionName : "");
            *nameRef = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, *nameRef);
    } else {
        lua_pushstring(L, functionName ? functionName : "");
    }
    // A raw lookup in the globals table, so an __index metamethod on the globals is never
    // consulted.
    lua_rawget(L, LUA_GLOBALSINDEX);

    int code = 0;
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        std::string name = functionName ? functionName : "";
        // With only a reference given, the name for the message is read back from the registry.
        if (!functionName && nameRef) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, *nameRef);
            if (const char* s = lua_tostring(L, -1)) name = s;
            lua_settop(L, top);
        }
        SetLastError(name + " Find lua global function no exist");
        code = 1;
    } else {
        PushArgs(args);
        // One return value is kept only when the caller asked for a result.
        if (lua_pcall(L, static_cast<int>(args.size()), result ? 1 : 0, 0) == 0) {
            if (result && lua_gettop(L) > top) ConvertResult(L, -1, *result);
            lua_settop(L, top);
        } else {
            SetLastError(ErrorText(-1));
            lua_settop(L, top);
            code = 2;
        }
    }
    // Transient objects are forgotten after a lookup failure, a success or an error alike. Only
    // the early stack-room failure returns before this.
    for (const CYOXCallArg& a : args)
        if (a.transient) yox::ForgetScriptObject(L, a.object, a.typeName);
    if (code == 0) return 0;

    m_bStopped = true;
    DebugTraceText(m_strLastError);
    yox::ShowMessageBox("Debug", m_strLastError);
    return code;
}
