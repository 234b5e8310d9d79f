#pragma once
// The script binding of the engine core: value types and containers, strings, messages
// and archives with the clipboard objects, windows and render objects, window
// dictionaries, the window manager, the drawing context, the core global functions and every
// constant (archive modes, blend modes, alignment, sides, status bits, HTTP request kinds, key
// codes).

struct lua_State;

namespace yox {

// Opens every core module into L in the engine's order. A lua_CFunction: it may raise
// a Lua error (out of memory), so run it protected (CYOXScriptHost::OpenModule).
int OpenCoreBindings(lua_State* L);

// Only the message and archive classes (CIArchive, CYOXMessage, YOXShareObject), for
// states that need nothing else, such as worker states. Also a lua_CFunction.
int OpenArchiveBindings(lua_State* L);

}  // namespace yox
