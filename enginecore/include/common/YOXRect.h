#pragma once
// YOXRect: four int32 in the order left, right, top, bottom. Both bounds belong to
// the rectangle; left = right and top = bottom is the empty rectangle. Arithmetic
// saturates at the int32 limits.

#include <algorithm>
#include <cstdint>

#include "common/YOXPoint.h"

struct YOXRect {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    constexpr YOXRect() = default;
    // Fields in stored order: left, right, top, bottom.
    constexpr YOXRect(int32_t l, int32_t r, int32_t t, int32_t b)
        : left(l), right(r), top(t), bottom(b) {}

    constexpr bool operator==(const YOXRect& o) const = default;

    constexpr int32_t Width() const { return YOXSatSub(right, left); }
    constexpr int32_t Height() const { return YOXSatSub(bottom, top); }
    constexpr bool IsEmpty() const { return left == right && top == bottom; }

    constexpr YOXPoint TopLeft() const { return {left, top}; }
    constexpr YOXPoint TopRight() const { return {right, top}; }
    constexpr YOXPoint BottomLeft() const { return {left, bottom}; }
    constexpr YOXPoint BottomRight() const { return {right, bottom}; }
    constexpr YOXPoint Center() const {
        return {static_cast<int32_t>((int64_t{left} + right) >> 1),
                static_cast<int32_t>((int64_t{top} + bottom) >> 1)};
    }

    constexpr void Normalize() {
        if (right < left) std::swap(left, right);
        if (bottom < top) std::swap(top, bottom);
    }
    constexpr bool IsIncludePoint(int32_t x, int32_t y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    constexpr bool IsIncludePoint(const YOXPoint& p) const { return IsIncludePoint(p.x, p.y); }
    constexpr bool IsIncludeRect(const YOXRect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    // Overlap or touch (inclusive bounds).
    constexpr bool IsInterset(const YOXRect& r) const {
        return !(r.right < left || r.bottom < top || r.left > right || bottom < r.top);
    }
    // The intersection, or (0, 0, 0, 0) when the two do not overlap.
    constexpr YOXRect Interset(const YOXRect& r) const {
        if (!IsInterset(r)) return {};
        return {std::max(left, r.left), std::min(right, r.right), std::max(top, r.top),
                std::min(bottom, r.bottom)};
    }
    // Becomes r when this rectangle is empty, else the bounding rectangle of both.
    constexpr void Combine(const YOXRect& r) {
        if (IsEmpty()) {
            *this = r;
            return;
        }
        left = std::min(left, r.left);
        right = std::max(right, r.right);
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    // Grows along the shared axis of two rectangles that line up; otherwise nothing.
    constexpr void Union(const YOXRect& r) {
        if (left == r.left && right == r.right) {
            top = std::min(top, r.top);
            bottom = std::max(bottom, r.bottom);
        } else if (top == r.top && bottom == r.bottom) {
            left = std::min(left, r.left);
            right = std::max(right, r.right);
        }
    }
    constexpr void Inflate(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = YOXSatSub(left, l);
        top = YOXSatSub(top, t);
        right = YOXSatAdd(right, r);
        bottom = YOXSatAdd(bottom, b);
    }
    constexpr void Deflate(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = YOXSatAdd(left, l);
        top = YOXSatAdd(top, t);
        right = YOXSatSub(right, r);
        bottom = YOXSatSub(bottom, b);
    }
    constexpr void OffsetPoint(const YOXPoint& p) {
        left = YOXSatAdd(left, p.x);
        right = YOXSatAdd(right, p.x);
        top = YOXSatAdd(top, p.y);
        bottom = YOXSatAdd(bottom, p.y);
    }
};
