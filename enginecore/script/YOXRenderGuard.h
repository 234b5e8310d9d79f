#pragma once
// Render objects in a script. A render object lives in its window's render list, or
// belongs to the script that created it (CreateRender, Clone) until a window takes it.
// Either way it can go away while a script still holds it, so every use from a script
// first checks that it still exists: an object of a script is alive while the script
// owns it; an object of a window is alive while the window (resolved by handle) still
// lists it. A render object that is gone is a Lua error, never freed memory.

struct lua_State;
class CYOXWindow;
class IRender;

namespace yox {

// Pushes ro (nil for null) as an "IRender" of window, which lists it.
void PushScriptRender(lua_State* L, IRender* ro, CYOXWindow* window);
// Pushes a new render object that the script owns (collected unless a window takes it).
void PushOwnedRender(lua_State* L, IRender* ro);
// Notes that window now lists ro (it was handed over by the script).
void RecordRenderOwner(lua_State* L, IRender* ro, CYOXWindow* window);
// Drops what the state knows about ro (it is being destroyed).
void ForgetRender(lua_State* L, const IRender* ro);

// The object of the "IRender" userdata at index when it still exists. Returns null for
// a value that is no render object; raises a Lua error (and empties the userdata) when
// the object is gone. *window receives the window that lists it (null for an object of
// the script).
IRender* CheckRender(lua_State* L, int index, CYOXWindow** window = nullptr);

// Makes every method and variable of the "IRender" class check its object first.
void GuardRenderClass(lua_State* L);

}  // namespace yox
