#pragma once
// Global texture functions of scripts (script/bind/YOXSvcTextures.pkg), on the texture
// manager of the calling script's engine context. Each loads the named texture first
// (LoadTexture); a name that cannot be loaded gives nothing (nil), except
// SumTextureColor, which then answers 4294967295. Colours are 32-bit numbers with red in
// the lowest byte.

struct lua_State;

// YOXAPI_PreloadImageFile(name): whether the texture is loaded.
bool YOXBind_PreloadImageFile(lua_State* L, const char* name);
// RemoveTexture(name): removes the texture under every name it has; false when none.
bool YOXBind_RemoveTexture(lua_State* L, const char* name);
// CloneTexture(name, newName): a copy of the whole allocated area as newName (an
// existing newName is kept); whether newName names a texture afterwards.
int YOXBind_CloneTexture(lua_State* L, const char* name, const char* newName);
int YOXBind_SumTextureColor(lua_State* L, const char* name, double colour);
// ReplaceTextureColor(name, from, to, replaceAlpha): the number of pixels changed.
int YOXBind_ReplaceTextureColor(lua_State* L, const char* name, double from, double to,
                                bool replaceAlpha);
// TextureAddFrame(name, _, _, _, width): arguments 2 to 4 are ignored.
int YOXBind_TextureAddFrame(lua_State* L, const char* name, int, int, int, int width);

namespace yox {

// GetTexturePixelColor(name, x, y): red, green, blue, alpha of the pixel, or nothing
// outside the texture (four results, so registered by hand).
void RegisterTextureExtras(lua_State* L);

}  // namespace yox
