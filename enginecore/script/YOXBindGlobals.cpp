/*
 * Global functions for scripts: running a shell command, fixed host answers, the input-method
 * hook, a frame capture under the write path, and registration of functions that do nothing. The
 * calls that need a context do nothing, or return false, without one.
 */
#include "script/YOXBindGlobals.h"

#include <sys/wait.h>
#include <tolua++.h>
#include <lua.hpp>

#include <cstdlib>

#include "common/CYOXContext.h"
#include "graphics/YOXSaveGLImage.h"
#include "script/YOXBindSupport.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"

namespace {

int Ignore(lua_State*) {
    return 0;
}

int ReturnZero(lua_State* L) {
    lua_pushnumber(L, 0);
    return 1;
}

}  // namespace

int YOXBind_CallDosCommand(const char* command) {
    if (!command) return -1;
    // std::system returns -1 when the command could not be run at all.
    const int status = std::system(command);
    if (status == -1) return -1;
    // Only a normal exit gives its code, so exit 3 returns 3; ending by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* YOXBind_GetOS() {
    return "WIN32";
}

const char* YOXBind_getCurrentLanguage() {
    return "cn";
}

void YOXBind_setIMEState(lua_State* L, bool open, const char* text) {
    CYOXContext* context = yox::BindContext(L);
    if (!context) return;
    // The hook is copied from the bridge and called only when one is set; a null text is passed as
    // "".
    CYOXSystemBridge::InputMethodHook hook = context->GetSystemBridge().inputMethodHook;
    if (hook) hook(open, text ? text : "");
}

bool YOXBind_SaveGLToImage(lua_State* L, const char* file) {
    CYOXContext* context = yox::BindContext(L);
    if (!context || !file || !*file) return false;
    // The file name is appended to the write path as it is, with no separator added.
    return YOXSaveGLToImage(context->GetFileSystem().GetWritePath() + file);
}

namespace yox {

void RegisterIgnoredGlobals(lua_State* L) {
    for (const char* name : {"AndroidPowerOff", "CallAndroidStaticAPI", "SetScreenBrightness",
                             "YOXAPI_PostWin32Message", "YOXAPI_Win32SetCursor"})
        lua_register(L, name, Ignore);
    // This is registered separately from the loop because it must push a 0 result rather than
    // nothing.
    lua_register(L, "GetScreenBrightness", ReturnZero);
}

}  // namespace yox
