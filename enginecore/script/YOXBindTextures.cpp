/*
 * Texture calls for scripts, made on the calling context's texture manager. Most go through Load,
 * which loads a texture on first request and returns null without a context or a name. Results are
 * pushed as lua_Object values. GetTexturePixelColor is registered as a plain global that returns
 * the pixel's four channels.
 */
#include "script/YOXBindTextures.h"

#include <tolua++.h>
#include <lua.hpp>

#include <cstdint>

#include "common/CYOXContext.h"
#include "graphics/CYOXTextureMgr.h"
#include "script/YOXBindSupport.h"

namespace {

CYOXTextureMgr* Textures(lua_State* L) {
    CYOXContext* context = yox::BindContext(L);
    return context ? &context->GetTextureMgr() : nullptr;
}

// The texture of name, loaded on first request; null when it cannot be.
IYOXTexture* Load(lua_State* L, const char* name) {
    CYOXTextureMgr* mgr = Textures(L);
    // An empty name is refused before the manager sees it.
    if (!mgr || !name || !*name) return nullptr;
    return mgr->GetTexture(mgr->LoadTexture(name));
}

// A Lua number as a colour: its low 32 bits (negative numbers wrap).
YOXColor ToColour(double n) {
    // NaN and values outside the 64-bit ranges give 0. Otherwise the low 32 bits are kept: -1
    // wraps to 4294967295, and 4294967296 gives 0.
    if (!(n == n) || n >= 18446744073709551616.0 || n <= -9223372036854775808.0) return 0;
    return static_cast<YOXColor>(n < 0 ? static_cast<uint64_t>(static_cast<int64_t>(n))
                                       : static_cast<uint64_t>(n));
}

int GetTexturePixelColor(lua_State* L) {
    tolua_Error err;
    // The call takes exactly three arguments, a string and two numbers; a fourth argument raises
    // the same error.
    if (!tolua_isstring(L, 1, 0, &err) || !tolua_isnumber(L, 2, 0, &err) ||
        !tolua_isnumber(L, 3, 0, &err) || !tolua_isnoobj(L, 4, &err))
        tolua_error(L, "#ferror in function 'GetTexturePixelColor'.", &err);
    IYOXTexture* texture = Load(L, lua_tostring(L, 1));
    // The call returns no values when the texture or the pixel is missing.
    if (!texture) return 0;
    const auto pixel = texture->GetPixelColor(static_cast<int>(lua_tonumber(L, 2)),
                                              static_cast<int>(lua_tonumber(L, 3)));
    if (!pixel) return 0;
    for (uint8_t channel : *pixel)
        lua_pushnumber(L, channel);
    return 4;
}

}  // namespace

bool YOXBind_PreloadImageFile(lua_State* L, const char* name) {
    return Load(L, name) != nullptr;
}

bool YOXBind_RemoveTexture(lua_State* L, const char* name) {
    CYOXTextureMgr* mgr = Textures(L);
    return mgr && name && mgr->RemoveTexture(name);
}

int YOXBind_CloneTexture(lua_State* L, const char* name, const char* newName) {
    IYOXTexture* texture = Load(L, name);
    if (!texture || !newName || !*newName) return yox::PushNil(L);
    // Textures(L) is non-null here because Load succeeded. The pushed boolean says whether the
    // returned handle names a texture.
    const uint32_t handle = Textures(L)->CloneTexture(texture->GetHandle(), newName, nullptr);
    lua_pushboolean(L, Textures(L)->GetTexture(handle) != nullptr);
    return lua_gettop(L);
}

int YOXBind_SumTextureColor(lua_State* L, const char* name, double colour) {
    IYOXTexture* texture = Load(L, name);
    // 4294967295 is pushed when the texture cannot be loaded.
    lua_pushnumber(L, texture ? texture->SumColor(ToColour(colour)) : 4294967295.0);
    return lua_gettop(L);
}

int YOXBind_ReplaceTextureColor(lua_State* L, const char* name, double from, double to,
                                bool replaceAlpha) {
    IYOXTexture* texture = Load(L, name);
    if (!texture) return yox::PushNil(L);
    lua_pushnumber(L, texture->ReplaceColor(ToColour(from), ToColour(to), replaceAlpha));
    return lua_gettop(L);
}

int YOXBind_TextureAddFrame(lua_State* L, const char* name, int, int, int, int width) {
    if (!Load(L, name)) return yox::PushNil(L);
    // Only name and width reach the manager, and only after the texture has loaded.
    lua_pushboolean(L, Textures(L)->TextureAddFrame(name, width));
    return lua_gettop(L);
}

namespace yox {

void RegisterTextureExtras(lua_State* L) {
    lua_register(L, "GetTexturePixelColor", GetTexturePixelColor);
}

}  // namespace yox
