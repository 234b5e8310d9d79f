#pragma once
// Helpers that the generated value-type binding calls where a script signature
// differs from the C++ one.

#include "common/YOXPoint.h"
#include "common/YOXRect.h"

// YOXRect:new(left, top, right, bottom) and new_local(...): scripts pass the corners
// in that order; the struct stores left, right, top, bottom. The object of new is
// owned by the script (freed with delete); new_local returns a value that tolua++
// copies into a collected object.
inline YOXRect* YOXRectNew(int left, int top, int right, int bottom) {
    return new YOXRect(left, right, top, bottom);
}
inline YOXRect YOXRectNewLocal(int left, int top, int right, int bottom) {
    return YOXRect(left, right, top, bottom);
}
