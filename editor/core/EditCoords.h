#pragma once
// View <-> engine coordinates of the canvas. The view shows the engine's surface of size
// (W, H) scaled by s about its centre and shifted down by the vertical offset oy; the
// horizontal offset is not applied to pointer positions.

#include "common/YOXPoint.h"

struct EditView {
    int width = 0;   // W: the drawing context's width
    int height = 0;  // H
    float scale = 1.0f;
    int offsetY = 0;
};

// The view of the current drawing context at a state's scale and vertical offset (an
// empty view without a drawing context).
EditView EditCurrentView(float scale, int offsetY);

// A view point in engine coordinates (truncated toward zero).
inline YOXPoint EditViewToEngine(const EditView& v, int x, int y) {
    const float s = v.scale != 0.0f ? v.scale : 1.0f;
    const float cx = v.width / 2.0f, cy = v.height / 2.0f;
    return {static_cast<int>(cx + (x - cx) / s), static_cast<int>(cy + ((y - v.offsetY) - cy) / s)};
}

// An engine point in view coordinates (the inverse, for drawing on top of the canvas).
inline YOXPoint EditEngineToView(const EditView& v, int x, int y) {
    const float cx = v.width / 2.0f, cy = v.height / 2.0f;
    return {static_cast<int>(cx + (x - cx) * v.scale),
            static_cast<int>(cy + (y - cy) * v.scale + v.offsetY)};
}
