#pragma once
// How render objects call Lua: the host of the owner window's context, the four standard
// arguments (window, message name, message, sender) and the registry references the
// objects cache. A script keeps a window only as long as the window lives (its proxy is
// forgotten when the window is recycled) and a message only as long as the message does:
// the context's shared messages keep a reference, other messages without one are handed
// to the script for the call only.

#include <cstdint>
#include <string_view>

#include "script/CYOXCallArg.h"

class CYOXMessage;
class CYOXScriptHost;
class CYOXWindow;

namespace yox {

// The script host of window's context (created with the context); null without one.
CYOXScriptHost* ScriptHostOf(CYOXWindow* window);

// Whether the global named name is a Lua function in host's state.
bool IsGlobalFunction(CYOXScriptHost& host, std::string_view name);

// Calls the global function (functionRef caches a registry reference of its name; -1: not
// yet) with window, name, msg and sender (nil when null), with window's context current.
// Returns CallFunction's code.
int CallWithMessage(CYOXScriptHost& host, const char* function, int* functionRef,
                    CYOXWindow* window, const CYOXCallArg& name, CYOXMessage& msg,
                    CYOXWindow* sender);

// Registry references that an object caches, all made in one host. A reference from a
// host other than the one given is dropped (the object moved or the host was replaced).
class CYOXScriptRefOwner {
public:
    CYOXScriptRefOwner() = default;
    CYOXScriptRefOwner(const CYOXScriptRefOwner&) = delete;
    CYOXScriptRefOwner& operator=(const CYOXScriptRefOwner&) = delete;

    // Whether references made in host may be cached: host made them, or none exist yet.
    // Otherwise the caller releases its references before SetOwner.
    bool IsOwner(const CYOXScriptHost& host) const;
    void SetOwner(const CYOXScriptHost& host);
    // Releases ref in the owning host (when it still lives) and sets it to -1.
    void Release(int32_t& ref) const;

private:
    uint64_t m_nHostSerial = 0;
};

}  // namespace yox
