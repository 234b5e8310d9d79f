#pragma once
// The script bindings of the engine's services, and the system APIs of this platform.
//
// OpenServiceBindings registers, in this order: the global functions (commands, host
// queries, OpenGL frame to BMP, file system, MD5, cipher, ZIP), the log (CYOXLogSystem),
// CYOXHMAC, CYOXLock and CYOXEvent, the texture functions, the configuration store class
// IYOXCoreCfg, the buffer IYOXAlloc, and the easing module "tween".

struct lua_State;
class CYOXSystemBridge;

namespace yox {

// A lua_CFunction (run it protected, e.g. CYOXScriptHost::OpenModule), meant to run after
// the core bindings (yox::OpenCoreBindings), which give YOXGetCfg and the other global
// functions of the engine core; tolua++ must be open in the state.
int OpenServiceBindings(lua_State* L);

// Registers the system APIs that scripts call through YOXAPI_CallSystemAPI:
// "getDPI" (4 bytes, little-endian int32: the host's DPI, 163 without one),
// "getCurrentLanguage" (two-letter code of the host's language: ar, zh, de, es, fr, hu,
// it, ja, ko, pt, ru, otherwise en), "OpenFolder" and "OpenPhotoFolder" (the host's
// open-file dialog; a chosen path is posted as a notification of the same name, kind 0),
// "OpenWebView" (xdg-open with the URL or file as its one argument) and "getMac" (the
// first network adapter's hardware address). Names already registered keep their
// functions.
void RegisterLinuxSystemAPIs(CYOXSystemBridge& bridge);

}  // namespace yox
