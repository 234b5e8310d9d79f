#pragma once
// Wrappers that the generated image-set binding calls. Images and rectangles reach scripts
// as copies that the garbage collector frees, so a script that keeps one after the set
// changed or was deleted holds no dangling pointer.

#include "graphics/CYOXImageSet.h"
#include "script/YOXBindSupport.h"

struct lua_State;

inline bool YOXImageSetLoad(CYOXImageSet* set, const char* file) {
    return set->Load(file);
}
inline bool YOXImageSetSave(CYOXImageSet* set, const char* file) {
    return set->Save(file);
}
// The added (or changed) image.
int YOXImageSetAddImage(CYOXImageSet* set, lua_State* L, const char* name, const YOXRect& rect);
// The image's rectangle, or nil.
int YOXImageSetGetImageRect(CYOXImageSet* set, lua_State* L, const char* name);
// A table of the images in list order (1-based).
int YOXImageSetGetImageList(CYOXImageSet* set, lua_State* L);
