#pragma once
// YOXColor: one pixel colour, bytes red, green, blue, alpha in memory order, so as a
// 32-bit value red is the lowest byte. Textures and surfaces store pixels this way.

#include <cstdint>

using YOXColor = uint32_t;

constexpr YOXColor YOXMakeColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | ((a & 0xFF) << 24);
}
constexpr uint32_t YOXColorR(YOXColor c) {
    return c & 0xFF;
}
constexpr uint32_t YOXColorG(YOXColor c) {
    return (c >> 8) & 0xFF;
}
constexpr uint32_t YOXColorB(YOXColor c) {
    return (c >> 16) & 0xFF;
}
constexpr uint32_t YOXColorA(YOXColor c) {
    return c >> 24;
}

// Channel-wise product of two colours, each channel (a * b) / 255 rounded down.
constexpr YOXColor YOXModulateColor(YOXColor a, YOXColor b) {
    return YOXMakeColor(YOXColorR(a) * YOXColorR(b) / 255, YOXColorG(a) * YOXColorG(b) / 255,
                        YOXColorB(a) * YOXColorB(b) / 255, YOXColorA(a) * YOXColorA(b) / 255);
}

constexpr YOXColor kYOXWhite = 0xFFFFFFFFu;
