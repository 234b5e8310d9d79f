#pragma once
// File-system functions of scripts (script/bind/YOXSvcFiles.pkg), on the file system of
// the calling script's engine context.

#include <cstdint>

struct lua_State;

const char* YOXBind_GetWritePath(lua_State* L);
void YOXBind_AddSearchPath(lua_State* L, const char* path);
// viaResources counts only when it is the boolean true.
double YOXBind_GetFileSize(lua_State* L, const char* path, int viaResources);
// The whole content of OpenResource(path, true) as a string; nil when the file is
// missing, empty, unreadable or larger than kMaxScriptFileContent.
int YOXBind_GetFileContent(lua_State* L, const char* path);

constexpr int64_t kMaxScriptFileContent = int64_t{256} << 20;
