#pragma once
// YOXSpriteQuad: one picture of a run drawn with the same texture and source rectangle
// (the particles of an emitter): where it lands, its tint and how far it is turned.

#include <cmath>

#include "common/YOXRect.h"
#include "graphics/YOXColor.h"

// The cosine of an angle and the sine of its negative: what turning a quad on the screen
// (y downwards) by the angle needs. Every turned quad takes them from YOXTurnOf, so a turn
// kept from an earlier frame gives the same corners as one computed now.
struct YOXTurn {
    float c = 1.0f;
    float s = 0.0f;
};

inline YOXTurn YOXTurnOf(float angle) {
    // Unturned quads spare the library calls: sin(x) is x at zero.
    if (angle == 0.0f) return {1.0f, -angle};
    return {std::cos(angle), std::sin(-angle)};
}

struct YOXSpriteQuad {
    YOXRect target;  // left <= right, top <= bottom
    YOXColor colour = kYOXWhite;
    float angle = 0;  // radians, counter-clockwise on screen; 0 draws unturned
    YOXTurn turn;     // YOXTurnOf(angle)
};
