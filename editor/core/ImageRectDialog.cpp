/*
 * Applies the rectangle dialog's values: it checks the name and edges, removes the image of the
 * opened name when renamed, then adds the image.
 */
#include "core/ImageRectDialog.h"

#include "graphics/CYOXImageSet.h"

bool YOXApplyImageRect(CYOXImageSet& set, const ImageRectDialog& values) {
    const YOXRect& r = values.rect;
    if (values.name.empty() || r.right < r.left || r.bottom < r.top) return false;
    if (!values.openedName.empty() && values.openedName != values.name)
        set.RemoveImage(values.openedName.c_str());
    return set.AddImage(values.name.c_str(), r) != nullptr;
}
