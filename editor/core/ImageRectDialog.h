#pragma once
// What the rectangle dialog's OK does to the image set it edits: when the name differs
// from the one the dialog was opened with, the image of the old name goes; then the image
// of the new name gets the edges (or is added with them).

#include "core/IImageToolHost.h"

class CYOXImageSet;

// False (nothing changed) for an empty name or a rectangle with negative width or height.
bool YOXApplyImageRect(CYOXImageSet& set, const ImageRectDialog& values);
