#pragma once
// YOXPoint: two int32, x then y.

#include <cstdint>

struct YOXPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr YOXPoint() = default;
    constexpr YOXPoint(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr YOXPoint operator+(const YOXPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr YOXPoint operator-(const YOXPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr YOXPoint operator*(const YOXPoint& o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const YOXPoint& o) const = default;
};
