// Image sets for scripts (helpers of script/bind/YOXImageSet.pkg).
#include <lua.hpp>

#include "script/bind/YOXImageSetHelpers.h"

namespace {

// Pushes a copy of image that the collector frees, so the script never holds the set's own object.
int PushImage(lua_State* L, const _Image& image) {
    return yox::PushCollected(L, new _Image(image), "_Image");
}

}  // namespace

int YOXImageSetAddImage(CYOXImageSet* set, lua_State* L, const char* name, const YOXRect& rect) {
    return PushImage(L, *set->AddImage(name, rect));
}

// Pushes nil when the set has no rect of that name.
int YOXImageSetGetImageRect(CYOXImageSet* set, lua_State* L, const char* name) {
    const YOXRect* rect = set->GetImageRect(name);
    if (!rect) return yox::PushNil(L);
    return yox::PushCollected(L, new YOXRect(*rect), "YOXRect");
}

// Builds an array of copies indexed 1..n in list order and returns the table's stack index as the
// lua_Object result.
int YOXImageSetGetImageList(CYOXImageSet* set, lua_State* L) {
    const std::vector<_Image*> list = set->GetImageList();
    lua_createtable(L, static_cast<int>(list.size()), 0);
    const int table = lua_gettop(L);
    int i = 0;
    for (const _Image* image : list) {
        PushImage(L, *image);
        lua_rawseti(L, table, ++i);
    }
    return table;
}
