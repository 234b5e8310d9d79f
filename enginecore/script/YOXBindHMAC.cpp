/*
 * The script side of CYOXHMAC. Every key and data argument goes through Prefix, which cuts the Lua
 * string to the given length. new returns the object to the generated code, and new_local pushes
 * one that the collector frees.
 */
#include "script/YOXBindHMAC.h"

#include "script/YOXBindSupport.h"

namespace {

// The first length bytes of the string at index (-1: all); a length outside the string
// is a Lua error.
std::string_view Prefix(lua_State* L, int index, int length, const char* function) {
    const std::string_view bytes = yox::CheckBytes(L, index, function);
    // Example: for "abcdef", length 3 gives "abc", -1 gives all six bytes, and 7 raises an error.
    if (length == -1) return bytes;
    if (length < 0 || static_cast<size_t>(length) > bytes.size())
        yox::BindError(L, "CYOXHMAC:%s: length %d outside 0..%zu", function, length, bytes.size());
    return bytes.substr(0, length);
}

}  // namespace

CYOXHMAC* YOXHMACNew(lua_State* L, int key, int keyLength, int digest) {
    return new CYOXHMAC(Prefix(L, key, keyLength, "new"), digest);
}

int YOXHMACNewLocal(lua_State* L, int key, int keyLength, int digest) {
    return yox::PushCollected(L, new CYOXHMAC(Prefix(L, key, keyLength, "new_local"), digest),
                              "CYOXHMAC");
}

bool YOXHMACUpdate(CYOXHMAC* self, lua_State* L, int data, int length) {
    return self->Update(Prefix(L, data, length, "Update"));
}

int YOXHMACHexDigest(CYOXHMAC* self, lua_State* L) {
    return yox::PushBytes(L, self->HexDigest());
}
