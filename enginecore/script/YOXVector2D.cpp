/*
 * Vector math kept out of line: length and normalize both use hypot, while angle works in double,
 * returns 0 for a zero-length operand and clamps the cosine to [-1, 1] so that rounding cannot
 * make acos return NaN.
 */
#include "script/YOXVector2D.h"

#include <algorithm>
#include <cmath>

float YOXVector2D::length() const {
    return std::hypot(x, y);
}

float YOXVector2D::angle(const YOXVector2D& o) const {
    const double la = std::hypot(double(x), double(y));
    const double lb = std::hypot(double(o.x), double(o.y));
    if (la == 0.0 || lb == 0.0) return 0.0f;
    const double c = (double(x) * o.x + double(y) * o.y) / (la * lb);
    return static_cast<float>(std::acos(std::clamp(c, -1.0, 1.0)));
}

float YOXVector2D::normalize() {
    const float len = length();
    if (len > 0.0f) {
        x /= len;
        y /= len;
    }
    return len;
}
