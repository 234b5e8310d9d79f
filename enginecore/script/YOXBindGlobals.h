#pragma once
// Global script functions of the engine (script/bind/YOXSvcGlobals.pkg): commands, host
// queries, the input method, re-typing objects, and the functions this platform ignores.

struct lua_State;

// Runs command through the system's command interpreter (/bin/sh -c) and waits for it;
// its exit status, or -1 when it could not be run.
int YOXBind_CallDosCommand(const char* command);
const char* YOXBind_GetOS();
const char* YOXBind_getCurrentLanguage();
// Forwards to the host's input-method hook when one is installed.
void YOXBind_setIMEState(lua_State* L, bool open, const char* text);
// YOXAPI_SaveGLToImage(file): the OpenGL frame (inside a one-pixel border) as a 32-bit
// BMP file at write path + file; false without a current OpenGL context.
bool YOXBind_SaveGLToImage(lua_State* L, const char* file);

namespace yox {

// The functions that are accepted and do nothing on this platform, and
// GetScreenBrightness (always 0); each takes any arguments.
void RegisterIgnoredGlobals(lua_State* L);

}  // namespace yox
