#pragma once
// Pieces shared by the picture and sprite tests: textures made from pixels and the stored
// form of a sprite written by hand.

#include <string>
#include <vector>

#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXColor.h"
#include "render/test_bytes.h"

namespace yoxtest {

// Registers a w x h texture of the given pixels (row by row) under name in the current
// context's texture manager; returns its handle.
uint32_t AddTexture(const std::string& name, int w, int h, const std::vector<YOXColor>& pixels);

// A texture of w x h cells of cellW x cellH pixels, cell (row, column) in colours[row * w +
// column].
uint32_t AddCellTexture(const std::string& name, int w, int h, int cellW, int cellH,
                        const std::vector<YOXColor>& colours);

// The stored sprite fields, in stored order.
struct SpriteBytes {
    std::string file;
    int32_t rect[4] = {0, 0, 0, 0};  // left, right, top, bottom
    int32_t align = 2;
    uint8_t colour[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    int32_t hotX = 0, hotY = 0;
    float scaleX = 1, scaleY = 1, angle = 0;
    bool byWindow = false;
    int32_t offsetX = 0, offsetY = 0;
    std::string image, clone;
    int32_t frameWidth = 0;
    uint8_t frameColour[4] = {255, 255, 255, 255};
    int32_t scaleType = 0;
    uint8_t replace[4] = {1, 2, 3, 4};
    bool release = false;
    bool withReplace = true;  // false: the older form, ending after the scale type

    Bytes Inner() const;
    // The nested message as it lies in a record.
    Bytes Nested() const { return Bytes().nested(Inner()); }
};

}  // namespace yoxtest
