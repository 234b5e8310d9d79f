#pragma once
// Wrappers that the generated window and render-object binding calls where the script
// form differs from the engine's: names cross as Lua strings, a missing string is "",
// window lists are script WndArrays, stores are pushed as IYOXCoreCfg.

#include <cstdint>
#include <string>

#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXScriptWndArray.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

struct lua_State;

inline const char* YOXText(const char* text) {
    return text ? text : "";
}

// ---- CYOXWindow.
inline CYOXWindow* YOXWindowNew() {
    return CYOXWindow::Create();
}
inline CYOXWindow* YOXWindowFromHandle(double handle) {
    return CYOXWindow::FromHandle(static_cast<uint32_t>(yox::BindToInt64(handle)));
}
// A window read from a UI file (one stored window) without parent; null when the file
// cannot be read whole.
CYOXWindow* YOXWindowLoadWindow(const char* file);

inline int YOXWindowBookMsg(CYOXWindow* w, const char* messageName, const char* handlerName,
                            CYOXWindow* target) {
    return w->BookMsg(YOXText(messageName), YOXText(handlerName), target);
}
inline int YOXWindowUnbookMsg(CYOXWindow* w, const char* messageName, const char* handlerName,
                              CYOXWindow* target) {
    return w->UnbookMsg(YOXText(messageName), YOXText(handlerName), target);
}
// Without a message the window receives an empty one.
inline int YOXWindowProcMessage(CYOXWindow* w, const char* name, CYOXMessage* msg,
                                CYOXWindow* sender) {
    if (msg) return w->ProcMessage(YOXText(name), *msg, sender);
    CYOXMessage empty;
    return w->ProcMessage(YOXText(name), empty, sender);
}

inline void YOXWindowSetClassName(CYOXWindow* w, const char* name) {
    w->SetClassName(YOXText(name));
}
inline const char* YOXWindowGetClassName(CYOXWindow* w) {
    return w->GetClassName().c_str();
}
inline void YOXWindowSetAddString(CYOXWindow* w, const char* text) {
    w->SetAddString(YOXText(text));
}
inline const char* YOXWindowGetAddString(CYOXWindow* w) {
    return w->GetAddString().c_str();
}
inline void YOXWindowSetName(CYOXWindow* w, const char* name) {
    w->SetName(YOXText(name));
}
inline const char* YOXWindowGetName(CYOXWindow* w) {
    return w->GetName().c_str();
}
inline std::string YOXWindowGetLongName(CYOXWindow* w) {
    return w->GetLongName().str();
}

inline CYOXWindow* YOXWindowGetParentNamed(CYOXWindow* w, const char* name) {
    return w->GetParent(std::string_view(YOXText(name)));
}
inline CYOXWindow* YOXWindowGetChild(CYOXWindow* w, const char* name) {
    return w->GetChild(YOXText(name));
}
inline CYOXWindow* YOXWindowGetYOXWindow(CYOXWindow* w, const char* path) {
    return w->GetYOXWindow(YOXText(path));
}
// The script form always deletes the child.
inline bool YOXWindowDeleteChild(CYOXWindow* w, CYOXWindow* child) {
    return w->DeleteChild(child, true);
}

inline void YOXWindowSetPosXY(CYOXWindow* w, int x, int y) {
    w->SetPos(YOXPoint(x, y));
}
inline void YOXWindowSetHotPosXY(CYOXWindow* w, int x, int y, bool absolute) {
    w->SetHotPos(YOXPoint(x, y), absolute);
}
inline YOXPoint YOXWindowGetHotPosByRect(CYOXWindow* w, const YOXRect& rect, bool absolute) {
    YOXPoint p;
    w->GetHotPosByRect(rect, p, absolute);
    return p;
}
// The form that fills the caller's point (and also returns a copy).
inline YOXPoint YOXWindowGetHotPosByRectInto(CYOXWindow* w, const YOXRect& rect, YOXPoint& point,
                                             bool absolute) {
    w->GetHotPosByRect(rect, point, absolute);
    return point;
}

inline void YOXWindowSetMask(CYOXWindow* w, int r, int g, int b, int a) {
    w->SetMask(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
               static_cast<uint8_t>(a));
}
// Add data is a uint32; scripts often write -1.
inline void YOXWindowSetAddData(CYOXWindow* w, double data) {
    w->SetAddData(static_cast<uint32_t>(static_cast<uint64_t>(yox::BindToInt64(data))));
}

inline int YOXWindowGetAttributeNameRef(CYOXWindow* w, const char* path) {
    return w->GetAttributeNameRef(YOXText(path));
}
inline const char* YOXWindowGetAttribute(CYOXWindow* w, int index) {
    return YOXText(w->GetAttribute(index));
}
inline void YOXWindowSetAttribute(CYOXWindow* w, int index, const char* text) {
    w->SetAttribute(index, text);
}
inline void YOXWindowNotifyVariableChange(CYOXWindow* w, const char* name, const char* value) {
    w->NotifyVariableChange(YOXText(name), YOXText(value));
}

// Appends the close siblings to a script WndArray (entries already there take part in
// the nearest-first ordering as they would in an engine list).
void YOXWindowGetCloseSiblings(CYOXWindow* w, const char* className, float distance,
                               YOXScriptWndArray* array);
bool YOXWindowLoadChildsFromFile(CYOXWindow* w, const char* file, YOXScriptWndArray* array);
inline bool YOXWindowSaveChildsToFile(CYOXWindow* w, const char* file) {
    return w->SaveChildsToFile(YOXText(file));
}

inline IYOXCoreCfg* YOXWindowGetCfg(CYOXWindow* w) {
    return w->GetCfg();
}

// ---- IRender (the binding checks that the object still exists before any of these).
inline int YOXRenderGetAttributeNameRef(IRender* ro, const char* name, int index) {
    return ro->GetAttributeNameRef(YOXText(name), index);
}
inline const char* YOXRenderGetAttribute(IRender* ro, int index) {
    return YOXText(ro->GetAttribute(index));
}
inline void YOXRenderSetAttribute(IRender* ro, int index, const char* text) {
    ro->SetAttribute(index, text);
}
inline const char* YOXRenderGetName(IRender* ro) {
    return ro->GetName().c_str();
}
inline void YOXRenderSetName(IRender* ro, const char* name) {
    ro->SetName(YOXText(name));
}
inline const char* YOXRenderGetID(IRender* ro) {
    return YOXText(ro->GetID());
}
inline IYOXCoreCfg* YOXRenderGetCfg(IRender* ro) {
    return ro->GetCfg();
}
// The class's own fields (lists of logic records included) read from or written to ar, by
// its mode; false when the archive failed.
inline bool YOXRenderSerial(IRender* ro, CIArchive& ar) {
    ro->Serial(ar);
    return ar.GetError() == 0;
}
// The owner window while it is still a window of the current context.
CYOXWindow* YOXRenderGetOwner(IRender* ro);

// Preferred over the generic YOXToluaDelete of the tolua++ prelude: a render object that
// goes away takes its script-side record and its store's userdata with it.
void YOXToluaDelete(lua_State* L, IRender* ro);
