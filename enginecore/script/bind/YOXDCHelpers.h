#pragma once
// Wrappers that the generated drawing-context binding calls. Scripts reach the current
// drawing context (YOXAPI_GetDC); a context that is no longer current may be gone, so
// every call first checks that it still is. Colours are numbers holding the four bytes
// red, green, blue, alpha (red in the lowest byte).

#include <cstdint>

#include "common/YOXCore.h"
#include "graphics/CYOXDC.h"
#include "script/YOXCoreBindSupport.h"

struct lua_State;

// Largest width or height a script may give the drawing context.
inline constexpr int kYOXMaxDCSize = 16384;

// The drawing context of a script call; a Lua error when it is no longer current.
CYOXDC& YOXDCCheck(CYOXDC* dc, lua_State* L);

inline YOXColor YOXDCColour(double colour) {
    return static_cast<YOXColor>(static_cast<uint64_t>(yox::BindToInt64(colour)));
}

inline CYOXDC* YOXScriptGetDC() {
    return YOXCore_GetCurrentDC();
}
inline int YOXDCDrawHLine(CYOXDC* dc, lua_State* L, const YOXPoint& point, int length,
                          double colour) {
    return YOXDCCheck(dc, L).DrawHLine(point, length, YOXDCColour(colour));
}
inline int YOXDCDrawVLine(CYOXDC* dc, lua_State* L, const YOXPoint& point, int length,
                          double colour) {
    return YOXDCCheck(dc, L).DrawVLine(point, length, YOXDCColour(colour));
}
inline int YOXDCDrawLine(CYOXDC* dc, lua_State* L, const YOXPoint& from, const YOXPoint& to,
                         double colour) {
    return YOXDCCheck(dc, L).DrawLine(from, to, YOXDCColour(colour));
}
inline int YOXDCDrawRect(CYOXDC* dc, lua_State* L, const YOXRect& rect, double colour) {
    return YOXDCCheck(dc, L).DrawRect(rect, YOXDCColour(colour));
}
// One colour for the whole rectangle, or one per corner (top left, top right, bottom
// right, bottom left).
inline int YOXDCFillRect(CYOXDC* dc, lua_State* L, const YOXRect& rect, double colour) {
    const YOXColor c = YOXDCColour(colour);
    return YOXDCCheck(dc, L).FillRect(rect, c, c, c, c);
}
inline int YOXDCFillRect4(CYOXDC* dc, lua_State* L, const YOXRect& rect, double topLeft,
                          double topRight, double bottomRight, double bottomLeft) {
    return YOXDCCheck(dc, L).FillRect(rect, YOXDCColour(topLeft), YOXDCColour(topRight),
                                      YOXDCColour(bottomRight), YOXDCColour(bottomLeft));
}
inline void YOXDCInvalidateRect(CYOXDC* dc, lua_State* L, const YOXRect& rect, bool keep) {
    YOXDCCheck(dc, L).InvalidateRect(rect, keep);
}
inline void YOXDCSetInvalidate(CYOXDC* dc, lua_State* L, bool ignore) {
    YOXDCCheck(dc, L).SetInvalidate(ignore);
}
inline int YOXDCSetBlendMode(CYOXDC* dc, lua_State* L, int mode) {
    return YOXDCCheck(dc, L).SetBlendMode(mode);
}
// Sizes outside 1..kYOXMaxDCSize are script errors (a surface that size cannot be made).
inline void YOXDCResize(CYOXDC* dc, lua_State* L, int width, int height) {
    CYOXDC& checked = YOXDCCheck(dc, L);
    if (width < 1 || width > kYOXMaxDCSize)
        yox::BindRangeError(L, "Resize", "width", width, kYOXMaxDCSize);
    if (height < 1 || height > kYOXMaxDCSize)
        yox::BindRangeError(L, "Resize", "height", height, kYOXMaxDCSize);
    checked.Resize(width, height);
}
