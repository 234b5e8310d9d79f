#pragma once
// Script side of the HTTP client (script/bind/YOXSvcCurl.pkg) and the global
// YOXAPI_Download (registered by RegisterCurlExtras).

#include "services/CYOXCurl.h"

struct lua_State;

CYOXCurl* YOXCurlInstance(lua_State* L);
// Hands request to the client; the script's userdata of it is emptied (the client owns
// and frees it).
void YOXCurlSend(CYOXCurl* curl, lua_State* L, _urlRequest* request);
int YOXResponseData(_urlResponse* response, lua_State* L);
int YOXResponseError(_urlResponse* response, lua_State* L);

namespace yox {

// YOXAPI_Download(url, file, notifyName, coroutine, kind).
void RegisterCurlExtras(lua_State* L);

}  // namespace yox
