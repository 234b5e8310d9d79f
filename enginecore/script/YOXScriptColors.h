#pragma once
// The colour value types of scripts: RGBA (four bytes, red first, as colours lie in
// memory) and YOXColor (four floats). Scripts know them under those names; in C++ the
// engine's YOXColor is the packed 32-bit pixel, so these carry a script prefix.

#include <cstdint>

struct YOXScriptRGBA {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    YOXScriptRGBA() = default;
    YOXScriptRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : red(r), green(g), blue(b), alpha(a) {}
};
static_assert(sizeof(YOXScriptRGBA) == 4, "RGBA is the four bytes of a colour");

struct YOXScriptColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    YOXScriptColor() = default;
    YOXScriptColor(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
};
