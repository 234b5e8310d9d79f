/*
 * Builds the canvas view from the current drawing context's size; without a context, width and
 * height stay zero.
 */
#include "core/EditCoords.h"

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"

EditView EditCurrentView(float scale, int offsetY) {
    EditView v;
    if (CYOXDC* dc = YOXGetCurrentDC()) {
        v.width = dc->GetWidth();
        v.height = dc->GetHeight();
    }
    v.scale = scale;
    v.offsetY = offsetY;
    return v;
}
