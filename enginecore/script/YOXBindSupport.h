#pragma once
// Helpers of the hand-written parts of the service bindings (script/bind/YOXSvc*.pkg).
// Functions that return an int stack index are used as tolua++ lua_Object results: they
// push one value and return its index, which the generated code returns to the script.

#include <string_view>

struct lua_State;
class CYOXContext;

namespace yox {

// The engine context a script call works on: its host's, else the current one.
CYOXContext* BindContext(lua_State* L);

// The string (or number) at index as bytes; anything else raises tolua++'s error for
// function ("#ferror in function 'name'."). index 0 means "argument missing".
std::string_view CheckBytes(lua_State* L, int index, const char* function);
// The same, but none and nil give an empty view and *given is set to whether a string
// was there.
std::string_view OptBytes(lua_State* L, int index, const char* function, bool* given = nullptr);
// Raises tolua++'s argument error for function: argument index (0: the first missing one)
// is not of type expected. The error record is filled here, never by a tolua++ check
// (those accept nil without saying why).
[[noreturn]] void ArgError(lua_State* L, int index, const char* function,
                           const char* expected = "string");
// Raises a Lua error with a formatted message (never returns).
[[noreturn]] void BindError(lua_State* L, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// ---- lua_Object results.
int PushBytes(lua_State* L, std::string_view bytes);
int PushNil(lua_State* L);
// Pushes object as user data of type that the garbage collector frees.
int PushCollected(lua_State* L, void* object, const char* type);

}  // namespace yox
