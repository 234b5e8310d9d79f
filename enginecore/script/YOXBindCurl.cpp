/*
 * Connects scripts to the context's HTTP client. It finds the client, hands requests to it, and
 * reads response bodies and errors as byte strings. It also registers YOXAPI_Download, which
 * starts a download and can wake a coroutine.
 */
#include "script/YOXBindCurl.h"

#include <lua.hpp>

#include "common/CYOXContext.h"
#include "script/CYOXCoroutineRef.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXBindSupport.h"
#include "script/YOXScriptObject.h"
#include "services/CYOXServices.h"

CYOXCurl* YOXCurlInstance(lua_State* L) {
    CYOXContext* context = yox::BindContext(L);
    return context ? &context->GetServices().GetCurl() : nullptr;
}

void YOXCurlSend(CYOXCurl* curl, lua_State* L, _urlRequest* request) {
    if (!request) return;
    // The request's userdata is detached before send, so the script cannot use or free the request
    // once the client owns it.
    yox::ForgetScriptObject(L, request, "_urlRequest");
    curl->send(request);
}

int YOXResponseData(_urlResponse* response, lua_State* L) {
    return yox::PushBytes(L, response->body);
}

int YOXResponseError(_urlResponse* response, lua_State* L) {
    return yox::PushBytes(L, response->error);
}

namespace {

int Download(lua_State* L) {
    const std::string url(yox::CheckBytes(L, 1, "YOXAPI_Download"));
    const std::string file(yox::CheckBytes(L, 2, "YOXAPI_Download"));
    const std::string name(yox::CheckBytes(L, 3, "YOXAPI_Download"));
    std::unique_ptr<CYOXCoroutineRef> coroutine;
    // Argument 4 is used only when it is a coroutine; anything else means no coroutine is resumed.
    if (lua_type(L, 4) == LUA_TTHREAD)
        coroutine = std::make_unique<CYOXCoroutineRef>(CYOXCoroutineRef::FromStack(L, 4));
    // kind is 1 only for the number 1; any other value, including 2 or a string, gives 0.
    const int kind = lua_type(L, 5) == LUA_TNUMBER && lua_tonumber(L, 5) == 1 ? 1 : 0;
    CYOXCurl* curl = YOXCurlInstance(L);
    // Pushes false when there is no context or the client's Download returns false.
    lua_pushboolean(L, curl && curl->Download(url, file, name, std::move(coroutine), kind));
    return 1;
}

}  // namespace

namespace yox {

void RegisterCurlExtras(lua_State* L) {
    lua_register(L, "YOXAPI_Download", &Download);
}

}  // namespace yox
