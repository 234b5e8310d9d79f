#pragma once
// YOXPoint: two int32, x then y. Arithmetic saturates at the int32 limits (scripts and
// stored files may give any coordinate).

#include <cstdint>

// a + b, a - b, a * b computed in 64 bits and clamped to int32.
constexpr int32_t YOXSat32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
constexpr int32_t YOXSatAdd(int32_t a, int32_t b) {
    return YOXSat32(int64_t{a} + b);
}
constexpr int32_t YOXSatSub(int32_t a, int32_t b) {
    return YOXSat32(int64_t{a} - b);
}
constexpr int32_t YOXSatMul(int32_t a, int32_t b) {
    return YOXSat32(int64_t{a} * b);
}

struct YOXPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr YOXPoint() = default;
    constexpr YOXPoint(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr YOXPoint operator+(const YOXPoint& o) const {
        return {YOXSatAdd(x, o.x), YOXSatAdd(y, o.y)};
    }
    constexpr YOXPoint operator-(const YOXPoint& o) const {
        return {YOXSatSub(x, o.x), YOXSatSub(y, o.y)};
    }
    constexpr YOXPoint operator*(const YOXPoint& o) const {
        return {YOXSatMul(x, o.x), YOXSatMul(y, o.y)};
    }
    constexpr bool operator==(const YOXPoint& o) const = default;
};
