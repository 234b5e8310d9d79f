/*
 * Declares a colour field to an edit hook: a PK_COLOR group on the whole four-byte struct, nested
 * around one 0..255 slider per channel.
 */
#include "render/YOXRenderColor.h"

#include "property/CIEditHook.h"

static_assert(sizeof(YOXRenderColor) == 4, "the colour group's object is four bytes");

void YOXDeclareRenderColor(CIEditHook* sink, YOXRenderColor& c, const char* name) {
    sink->BeginGroup(&c, name, PK_COLOR);
    sink->PushGroup();
    sink->EditUChar(&c.red, "red", PK_SLIDER, "0:255");
    sink->EditUChar(&c.green, "green", PK_SLIDER, "0:255");
    sink->EditUChar(&c.blue, "blue", PK_SLIDER, "0:255");
    sink->EditUChar(&c.alpha, "alpha", PK_SLIDER, "0:255");
    sink->PopGroup();
}
