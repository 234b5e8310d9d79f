#include "render/YOXRenderScript.h"

#include <lua.hpp>

#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXToluaSupport.h"
#include "window/CYOXWindow.h"

namespace yox {
namespace {

constexpr char kWindowClass[] = "CYOXWindow";
constexpr char kMessageClass[] = "CYOXMessage";

// Whether the state already has a userdata for object as typeName: a script holds it,
// so it must outlive this call.
bool HasUserdata(lua_State* L, const void* object, const char* typeName) {
    if (!yox::PushKeptUserdata(L, object, typeName)) return false;
    lua_pop(L, 1);
    return true;
}

CYOXCallArg WindowArg(CYOXScriptHost& host, CYOXWindow* window) {
    if (!window) return CYOXCallArg::Object(nullptr, kWindowClass);
    int slot = window->GetLuaObjRef();
    CYOXCallArg arg = host.ObjectArg(window, kWindowClass, slot);
    window->SetLuaObjRef(slot);
    return arg;
}

CYOXCallArg MessageArg(CYOXScriptHost& host, CYOXMessage& msg) {
    if (msg.GetScriptRef() != -1) return CYOXCallArg::Ref(msg.GetScriptRef());
    // The context's shared messages (input; "OnLoad", "OnUnload", "OnUpdate") live as
    // long as the host: they keep their reference from the first call on.
    CYOXContext& context = host.GetContext();
    if (&msg == &context.GetInputMessage() || &msg == &context.GetSecondMessage())
        return host.MessageArg(msg);
    if (HasUserdata(host.GetState(), &msg, kMessageClass))
        return CYOXCallArg::Object(&msg, kMessageClass);
    return CYOXCallArg::Transient(&msg, kMessageClass);
}

}  // namespace

CYOXScriptHost* ScriptHostOf(CYOXWindow* window) {
    CYOXContext* context = window ? window->GetContext() : CYOXContext::GetCurrent();
    if (!context) return nullptr;
    if (CYOXScriptHost* host = context->FindScriptHost()) return host;
    // A host made for the context by its embedder serves it as well.
    if (CYOXScriptHost* host = CYOXScriptHost::ForContext(context)) return host;
    return context->GetScriptHost();
}

bool IsGlobalFunction(CYOXScriptHost& host, std::string_view name) {
    lua_State* L = host.GetState();
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    const bool function = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return function;
}

int CallWithMessage(CYOXScriptHost& host, const char* function, int* functionRef,
                    CYOXWindow* window, const CYOXCallArg& name, CYOXMessage& msg,
                    CYOXWindow* sender) {
    CYOXContextScope scope(window ? window->GetContext() : CYOXContext::GetCurrent());
    const CYOXCallArg args[] = {WindowArg(host, window), name, MessageArg(host, msg),
                                WindowArg(host, sender)};
    return host.CallFunction(function, functionRef, args);
}

bool CYOXScriptRefOwner::IsOwner(const CYOXScriptHost& host) const {
    return m_nHostSerial == 0 || m_nHostSerial == host.GetSerial();
}

void CYOXScriptRefOwner::SetOwner(const CYOXScriptHost& host) {
    m_nHostSerial = host.GetSerial();
}

void CYOXScriptRefOwner::Release(int32_t& ref) const {
    if (ref != -1 && m_nHostSerial != 0)
        if (CYOXScriptHost* host = CYOXScriptHost::FromSerial(m_nHostSerial)) host->Unref(ref);
    ref = -1;
}

}  // namespace yox
