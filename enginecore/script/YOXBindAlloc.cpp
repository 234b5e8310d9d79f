/*
 * Holds the IYOXAlloc script methods that read or push Lua values. set copies a prefix of a Lua
 * string into the buffer, buf and grow push the content back, and destroy frees through
 * YOXToluaDelete.
 */
#include "script/YOXBindAlloc.h"

#include "script/YOXBindSupport.h"
#include "script/bind/YOXToluaSupport.h"

void YOXAllocSet(IYOXAlloc* self, lua_State* L, int bytes, int n) {
    const std::string_view data = yox::CheckBytes(L, bytes, "set");
    // -1 means the whole string: for "abcd", n becomes 4.
    if (n == -1) n = static_cast<int>(data.size());
    if (n < 0 || static_cast<size_t>(n) > data.size())
        yox::BindError(L, "IYOXAlloc:set: length %d outside 0..%zu", n, data.size());
    self->Set(data.substr(0, n));
}

int YOXAllocBuf(IYOXAlloc* self, lua_State* L) {
    return yox::PushBytes(L, self->Data());
}

int YOXAllocGrow(IYOXAlloc* self, lua_State* L, int n) {
    return yox::PushBytes(L, self->Data());
}

void YOXAllocDestroy(IYOXAlloc* self, lua_State* L) {
    YOXToluaDelete(L, self);
}
