#pragma once
// Shared pieces of the hand-written parts of the core script binding: argument checks
// that fail the way tolua++ does, and who owns an object that a script holds.
//
// Ownership: an object made by a script's `new` (marked here) or `new_local` (registered
// for collection by tolua++) belongs to the script. Everything else a script sees belongs
// to the engine (windows, messages handed to handlers, render objects in a window, stores).
// `delete` of an engine object and handing an engine object over as if it were the
// script's (a message as a result, a render object to a window) are refused.

#include <cstdint>
#include <string>

class CYOXWindow;
struct lua_State;

namespace yox {

// ---- Errors (each raises a Lua error and does not return; argument errors: ArgError in
// script/YOXBindSupport.h).
// An index or length the script got wrong.
[[noreturn]] void BindRangeError(lua_State* L, const char* function, const char* what,
                                 int64_t value, int64_t limit);

// ---- Arguments of hand-written functions.
// self at index 1 of type className (a Lua error for anything else).
void* BindSelf(lua_State* L, const char* className, const char* function);
// Object of type className at index, or null for nil or a missing argument.
void* BindOptObject(lua_State* L, int index, const char* className, const char* function);
// String at index (binary-safe); nil or a missing argument reads as "".
std::string BindString(lua_State* L, int index, const char* function);
// Number at index; nil or a missing argument reads as def.
double BindNumber(lua_State* L, int index, const char* function, double def = 0);
// Boolean at index: true only for the value true; nil or missing reads as def.
bool BindBool(lua_State* L, int index, const char* function, bool def = false);
// A Lua number as the engine's integers take it: truncated toward zero, NaN as 0,
// values beyond int64 saturated.
int64_t BindToInt64(double value);

// ---- Ownership.
// Marks the object of the userdata at index as made by the script (its `new`).
void MarkScriptOwned(lua_State* L, int index);
// Whether the object of the userdata at index, seen as className, belongs to the script.
bool IsScriptOwned(lua_State* L, int index, const char* className);
// The script gives the object up (to the engine): no collection, no `delete`.
void ReleaseScriptOwnership(lua_State* L, const void* object);
// Replaces `new` and `delete` of a class (in its class table) so that `new` marks the
// object as the script's and `delete` refuses objects the script does not own.
void GuardOwnership(lua_State* L, const char* className);

// ---- Objects that go away.
// Forgets object under each of the given type names (see ForgetScriptObject).
void ForgetAs(lua_State* L, const void* object, const char* typeName,
              const char* otherTypeName = nullptr);
// The window at address p when it is a window of the current context (its handle table
// still holds it), else null. Lets a pointer that may be stale be used safely.
CYOXWindow* FindLiveWindow(const void* p);

// Adds a C function to the class table of className (after its module was opened).
void AddClassFunction(lua_State* L, const char* className, const char* name, int (*fn)(lua_State*));

}  // namespace yox
