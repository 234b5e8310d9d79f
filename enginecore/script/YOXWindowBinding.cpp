// Hand-written parts of CYOXWindow and IRender: the render list (objects cross between
// windows and scripts here), window equality, creating and cloning render objects, and
// the wrappers of bind/YOXWindowHelpers.h that need more than one line.
// Before tolua++.h: the bindings free objects through YOXToluaDelete.
#include "script/bind/YOXToluaSupport.h"

#include <tolua++.h>
#include <lua.hpp>

#include <memory>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "script/YOXBindSupport.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXCoreBindingParts.h"
#include "script/YOXRenderGuard.h"
#include "script/YOXScriptObject.h"
#include "script/YOXScriptWndArray.h"
#include "script/YOXToluaSupport.h"
#include "script/bind/YOXWindowHelpers.h"
#include "window/CYOXWindow.h"
#include "window/YOXDesignFile.h"
#include "window/YOXRecordView.h"

namespace {

constexpr const char* kWindow = "CYOXWindow";
constexpr const char* kRender = "IRender";

CYOXWindow& WindowSelf(lua_State* L, const char* function) {
    return *static_cast<CYOXWindow*>(yox::BindSelf(L, kWindow, function));
}

// A render-object argument that must still exist.
IRender* RenderArg(lua_State* L, int index, const char* function, CYOXWindow** window) {
    tolua_Error err;
    if (lua_isnoneornil(L, index) || !tolua_isusertype(L, index, kRender, 0, &err))
        yox::ArgError(L, index, function, kRender);
    IRender* ro = yox::CheckRender(L, index, window);
    if (!ro) luaL_error(L, "invalid render object in function '%s'", function);
    return ro;
}

// AddRender(ro): the window takes a render object that the script made. False for an
// object that already belongs to a window, or when the window is deleted (the object is
// then destroyed).
int AddRender(lua_State* L) {
    CYOXWindow& self = WindowSelf(L, "AddRender");
    CYOXWindow* owner = nullptr;
    IRender* ro = RenderArg(L, 2, "AddRender", &owner);
    if (owner || !yox::IsScriptOwned(L, 2, kRender)) {
        lua_pushboolean(L, false);
        return 1;
    }
    yox::ReleaseScriptOwnership(L, ro);
    if (self.IsDeleted()) {
        yox::ForgetRender(L, ro);
        yox::ToluaForgetAt(L, 2, ro);
    }
    const bool added = self.AddRender(std::unique_ptr<IRender>(ro));
    if (added) yox::RecordRenderOwner(L, ro, &self);
    lua_pushboolean(L, added);
    return 1;
}

// DelRender(ro): removes and destroys a render object of this window; the script's
// userdata of it is emptied.
int DelRender(lua_State* L) {
    CYOXWindow& self = WindowSelf(L, "DelRender");
    CYOXWindow* owner = nullptr;
    IRender* ro = RenderArg(L, 2, "DelRender", &owner);
    if (owner != &self) {
        lua_pushboolean(L, false);
        return 1;
    }
    yox::ForgetAs(L, ro->GetCfg(), "IYOXCoreCfg");
    yox::ForgetRender(L, ro);
    yox::ToluaForgetAt(L, 2, ro);
    lua_pushboolean(L, self.DelRender(ro));
    return 1;
}

int GetRender(lua_State* L) {
    CYOXWindow& self = WindowSelf(L, "GetRender");
    const std::string text = yox::BindString(L, 2, "GetRender");
    yox::PushScriptRender(L, self.GetRender(text), &self);
    return 1;
}

int GetRenderByIndex(lua_State* L) {
    CYOXWindow& self = WindowSelf(L, "GetRenderByIndex");
    const int64_t i = yox::BindToInt64(yox::BindNumber(L, 2, "GetRenderByIndex"));
    IRender* ro = i >= 0 && i < INT32_MAX ? self.GetRenderByIndex(static_cast<int>(i)) : nullptr;
    yox::PushScriptRender(L, ro, &self);
    return 1;
}

// GetRenderList: the render objects in list order, in a table indexed from 1.
int GetRenderList(lua_State* L) {
    CYOXWindow& self = WindowSelf(L, "GetRenderList");
    const std::vector<IRender*> list = self.GetRenderList();
    lua_createtable(L, static_cast<int>(list.size()), 0);
    int n = 0;
    for (IRender* ro : list) {
        yox::PushScriptRender(L, ro, &self);
        lua_rawseti(L, -2, ++n);
    }
    return 1;
}

// .eq: the same window.
int WindowEq(lua_State* L) {
    void* a = yox::BindOptObject(L, 1, kWindow, ".eq");
    void* b = yox::BindOptObject(L, 2, kWindow, ".eq");
    lua_pushboolean(L, a == b);
    return 1;
}

// IRender:CreateRender(typeName): a new object of that class, owned by the script until a
// window takes it; nil for a name that is not registered.
int CreateRender(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertable(L, 1, kRender, 0, &err)) yox::ArgError(L, 1, "CreateRender", kRender);
    const std::string name = yox::BindString(L, 2, "CreateRender");
    yox::PushOwnedRender(L, IRender::CreateRender(name.c_str()).release());
    return 1;
}

// ro:Clone(): a copy without owner, owned by the script until a window takes it.
int CloneRender(lua_State* L) {
    IRender* ro = RenderArg(L, 1, "Clone", nullptr);
    yox::PushOwnedRender(L, ro->Clone().release());
    return 1;
}

// ro:ProcMessage(window, name, msg, sender): delivers a message to the object. An object
// of a window is always handed its own window (nil stands for it); passing another
// window is an error, since the object would take that window as its owner.
int RenderProcMessage(lua_State* L) {
    CYOXWindow* owner = nullptr;
    IRender* ro = RenderArg(L, 1, "ProcMessage", &owner);
    auto* window = static_cast<CYOXWindow*>(yox::BindOptObject(L, 2, kWindow, "ProcMessage"));
    const std::string name = yox::BindString(L, 3, "ProcMessage");
    auto* msg = static_cast<CYOXMessage*>(yox::BindOptObject(L, 4, "CYOXMessage", "ProcMessage"));
    auto* sender = static_cast<CYOXWindow*>(yox::BindOptObject(L, 5, kWindow, "ProcMessage"));
    if (owner) {
        if (window && window != owner)
            luaL_error(L,
                       "error in function 'ProcMessage': the render object belongs to "
                       "another window");
        window = owner;
    }
    if (!window) return 0;  // nothing to deliver through
    CYOXMessage empty;
    ro->ProcMessage(window, name.c_str(), msg ? *msg : empty, sender);
    return 0;
}

}  // namespace

// ---- Wrappers declared in bind/YOXWindowHelpers.h.

CYOXWindow* YOXWindowLoadWindow(const char* file) {
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context || !file) return nullptr;
    std::vector<uint8_t> bytes;
    if (!yox::ReadDesignFile(context->GetFileSystem(), file, bytes) || bytes.empty())
        return nullptr;
    CYOXWindow* w = context->CreateWindow();
    if (!w) return nullptr;
    CYOXViewArchive ar(bytes.data(), static_cast<int>(bytes.size()), kArchiveVersion);
    if (!w->SerialRecord(ar)) {
        w->Delete();
        return nullptr;
    }
    return w;
}

void YOXWindowGetCloseSiblings(CYOXWindow* w, const char* className, float distance,
                               YOXScriptWndArray* array) {
    if (!array) return;
    WndArray list = array->ToWindows();
    w->GetCloseSiblings(YOXText(className), distance, list);
    array->Assign(list);
}

bool YOXWindowLoadChildsFromFile(CYOXWindow* w, const char* file, YOXScriptWndArray* array) {
    if (!file) return false;
    WndArray loaded;
    const bool ok = w->LoadChildsFromFile(file, array ? &loaded : nullptr);
    if (array)
        for (CYOXWindow* child : loaded)
            array->PushWindow(child);
    return ok;
}

CYOXWindow* YOXRenderGetOwner(IRender* ro) {
    return yox::FindLiveWindow(ro->GetOwner());
}

void YOXToluaDelete(lua_State* L, IRender* ro) {
    if (!ro) return;
    yox::ForgetAs(L, ro->GetCfg(), "IYOXCoreCfg");
    yox::ForgetRender(L, ro);
    YOXToluaForget(L, ro);
    delete ro;
}

namespace yox {

void RegisterWindowExtras(lua_State* L) {
    AddClassFunction(L, kWindow, "AddRender", AddRender);
    AddClassFunction(L, kWindow, "DelRender", DelRender);
    AddClassFunction(L, kWindow, "GetRender", GetRender);
    AddClassFunction(L, kWindow, "GetRenderByIndex", GetRenderByIndex);
    AddClassFunction(L, kWindow, "GetRenderList", GetRenderList);
    AddClassFunction(L, kWindow, ".eq", WindowEq);
    AddClassFunction(L, kRender, "CreateRender", CreateRender);
    AddClassFunction(L, kRender, "Clone", CloneRender);
    AddClassFunction(L, kRender, "ProcMessage", RenderProcMessage);
    GuardOwnership(L, kRender);
    GuardRenderClass(L);
}

}  // namespace yox
