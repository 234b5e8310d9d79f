#pragma once
// Wrappers that the generated archive binding calls, and how its `delete` and collectors
// free messages and clipboard objects: the objects those own (a message's result, a
// clipboard object's archive) are forgotten by the script first, so a script that kept
// them gets a Lua error rather than freed memory.

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "script/YOXCoreBindSupport.h"
#include "window/YOXShareObject.h"

struct lua_State;

// Preferred over the generic YOXToluaDelete of the tolua++ prelude.
void YOXToluaDelete(lua_State* L, CYOXMessage* msg);
void YOXToluaDelete(lua_State* L, YOXShareObject* object);

// setMsgPos: a position outside 0..kMaxNestedMessageSize is a script error (a write there
// would try to grow the message to that size).
inline void YOXMessageSetMsgPos(CYOXMessage* msg, lua_State* L, int position) {
    if (position < 0 || static_cast<uint32_t>(position) > kMaxNestedMessageSize)
        yox::BindRangeError(L, "setMsgPos", "position", position, kMaxNestedMessageSize);
    msg->setMsgPos(position);
}

inline YOXShareObject* YOXShareObjectNew(const char* name, bool write) {
    return new YOXShareObject(name ? name : "", write);
}
