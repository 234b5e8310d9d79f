/*
 * Each string argument goes through YOXDicText before it reaches the engine, so a null string from
 * the script arrives as an empty name. The global lookups go through CYOXWindowMgr::Instance and
 * return null when there is no manager. A new dictionary needs a current context. When a script
 * sends no message, an empty stack message stands in for the call's duration.
 */
#pragma once
// Wrappers that the generated binding of the window dictionaries and the window manager
// calls: the current context's objects, and "" for a missing string.

#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"
#include "window/CYOXWindowDicMgr.h"
#include "window/CYOXWindowMgr.h"

// An empty string literal has static storage, so the returned pointer stays valid after the call.
inline const char* YOXDicText(const char* text) {
    return text ? text : "";
}

// ---- CYOXWindowDic (a script's own dictionary lives in the current context).
inline CYOXWindowDic* YOXWindowDicNew() {
    CYOXContext* context = CYOXContext::GetCurrent();
    // Without a current context no dictionary is built, and the script receives null instead.
    return context ? new CYOXWindowDic(*context) : nullptr;
}
inline bool YOXWindowDicLoad(CYOXWindowDic* d, const char* file) {
    return d->Load(YOXDicText(file));
}
inline bool YOXWindowDicSave(CYOXWindowDic* d, const char* file) {
    return d->Save(YOXDicText(file));
}
inline CYOXWindow* YOXWindowDicCloneClass(CYOXWindowDic* d, const char* className) {
    return d->CloneClass(YOXDicText(className));
}
inline const char* YOXWindowDicGetName(CYOXWindowDic* d) {
    return d->GetName().c_str();
}

// ---- CYOXWindowDicMgr: the current context's dictionaries.
inline CYOXWindowDic* YOXWindowDicMgrGetDicByName(const char* file) {
    CYOXWindowMgr* mgr = CYOXWindowMgr::Instance();
    // Both manager lookups share this guard: with no window manager instance they return null
    // rather than dereferencing one.
    return mgr ? mgr->GetWindowDicMgr().GetDicByName(YOXDicText(file)) : nullptr;
}
inline CYOXWindow* YOXWindowDicMgrCloneClass(const char* text) {
    CYOXWindowMgr* mgr = CYOXWindowMgr::Instance();
    return mgr ? mgr->GetWindowDicMgr().CloneClass(YOXDicText(text)) : nullptr;
}

// ---- CYOXWindowMgr.
inline bool YOXWindowMgrLoad(CYOXWindowMgr* m, const char* file) {
    return m->Load(YOXDicText(file));
}
inline bool YOXWindowMgrSave(CYOXWindowMgr* m, const char* file) {
    return m->Save(YOXDicText(file));
}
inline void YOXWindowMgrRevisePosInfo(CYOXWindowMgr* m, const char* file) {
    m->RevisePosInfo(YOXDicText(file));
}
inline int YOXWindowMgrBookMessage(CYOXWindowMgr* m, CYOXWindow* w, const char* name) {
    return m->BookMessage(w, YOXDicText(name));
}
inline int YOXWindowMgrUnBookMessage(CYOXWindowMgr* m, CYOXWindow* w, const char* name) {
    return m->UnBookMessage(w, YOXDicText(name));
}
// Without a message the listeners receive an empty one.
inline int YOXWindowMgrProcessMessage(CYOXWindowMgr* m, const char* name, CYOXMessage* msg,
                                      CYOXWindow* sender) {
    // A message supplied by the script is passed by reference, so any changes the listeners make
    // stay visible to the script.
    if (msg) return m->ProcessMessage(YOXDicText(name), *msg, sender);
    // The empty message lives on this frame and is gone once ProcessMessage returns.
    CYOXMessage empty;
    return m->ProcessMessage(YOXDicText(name), empty, sender);
}
inline const char* YOXWindowMgrGetKeyValue(CYOXWindowMgr* m, const char* key) {
    // Only the key is replaced by "" when null; the engine's result is returned as it is.
    return m->GetKeyValue(YOXDicText(key));
}
inline void YOXWindowMgrSetKeyValue(CYOXWindowMgr* m, const char* key, const char* text) {
    m->SetKeyValue(YOXDicText(key), YOXDicText(text));
}
