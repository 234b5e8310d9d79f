#pragma once
// ZIP functions of scripts (script/bind/YOXSvcZip.pkg). A handle is light user data
// naming an archive of the calling Lua state; a value that names none (never made, or
// closed) is a Lua error. Archives a script leaves open are closed with its state.
// Zip paths are native paths used as they are.

struct lua_State;

// YOXAPI_CreateZip(path, password): nil when the file cannot be created.
void* YOXBind_CreateZip(lua_State* L, const char* path, const char* password);
// YOXAPI_OpenZip(path, password): base folder = the current folder now; nil on failure.
void* YOXBind_OpenZip(lua_State* L, const char* path, const char* password);
// YOXAPI_AddZip(handle, file, name): stores the disk file under name (default: file).
bool YOXBind_AddZip(lua_State* L, void* handle, const char* file, const char* name);
bool YOXBind_SetUnzipBaseDir(lua_State* L, void* handle, const char* dir);
// Extracts every entry; false when any entry was refused or failed.
bool YOXBind_UnZip(lua_State* L, void* handle);
bool YOXBind_CloseZip(lua_State* L, void* handle);
