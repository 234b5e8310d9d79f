/*
 * Passes the pixels and an allocated size of at least 1 x 1 to Assign.
 */
#include "graphics/CYOXImageTexture.h"

#include <algorithm>

CYOXImageTexture::CYOXImageTexture(const uint32_t* pixels, int width, int height, int stride) {
    Assign(pixels, width, height, stride, std::max(width, 1), std::max(height, 1));
}
