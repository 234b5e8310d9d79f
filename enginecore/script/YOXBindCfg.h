#pragma once
// Script side of the configuration stores (script/bind/YOXSvcCfg.pkg). Scripts create
// stores of their own with IYOXCoreCfg:new() / new_local(); the engine's stores (the
// global one, those of windows and render objects) are pushed without ownership, and
// deleting one of them from a script is a Lua error.

#include "services/IYOXCoreCfg.h"

struct lua_State;

// new(): a store the script owns. new_local(): one the collector frees.
IYOXCoreCfg* YOXCfgNew();
int YOXCfgNewLocal(lua_State* L);
// The generated delete and collector free stores through this overload of the
// tolua++ prelude's YOXToluaDelete: only stores made by new / new_local are freed.
void YOXToluaDelete(lua_State* L, IYOXCoreCfg* cfg);
// Whether a script created cfg (and it still lives).
bool YOXCfgIsScriptOwned(const IYOXCoreCfg* cfg);

namespace yox {

// After the generated class is open: the 19 property variables of the store
// (fScreenScale, IsEditTool, ..., nDPI), and nil accepted for `ref` in the accessors.
void RegisterCfgExtras(lua_State* L);

}  // namespace yox
