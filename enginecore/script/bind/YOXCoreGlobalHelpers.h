#pragma once
// The global functions of the core binding: configuration, engine time, debug text and
// new engine contexts, all on the current engine context.

#include <cstdint>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXFontMgr.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/YOXKeyCodes.h"

// The current context's global configuration store.
inline IYOXCoreCfg* YOXScriptGetCfg() {
    return YOXGetCfg();
}
// Engine time in milliseconds: one frame length per processed frame.
inline double YOXScriptTimeGetTime() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? context->GetClock().nLastUpdate : 0;
}
inline int YOXScriptGetFrameTime() {
    return YOXCore_GetFixedDelta();
}
// Milliseconds since the context's clock was first read.
inline double YOXScriptTimeGetSystemTime() {
    return YOXCore_GetTime();
}
inline void YOXScriptOutputDebugStr(const char* text) {
    DebugTraceText(text ? text : "");
}
// Emoji dictionaries of the current context's font manager.
inline bool YOXScriptLoadEmoji(const char* dictionaryName) {
    CYOXFontMgr* fonts = YOXGetFontMgr();
    return fonts && fonts->LoadEmoji(dictionaryName);
}
inline bool YOXScriptAddEmoji(CYOXWindow* window) {
    CYOXFontMgr* fonts = YOXGetFontMgr();
    return fonts && fonts->AddEmoji(window);
}
// A new engine context (not made current), as light user data.
inline void* YOXScriptNewContext() {
    return CYOXContext::Create();
}
