#pragma once
// YOXVector2D: a 2D vector of floats for scripts.

struct YOXVector2D {
    float x = 0.0f;
    float y = 0.0f;

    YOXVector2D() = default;
    YOXVector2D(float px, float py) : x(px), y(py) {}

    YOXVector2D operator+(const YOXVector2D& o) const { return {x + o.x, y + o.y}; }
    YOXVector2D operator-(const YOXVector2D& o) const { return {x - o.x, y - o.y}; }
    // Component-wise product (a number as factor is handled by the binding).
    YOXVector2D operator*(const YOXVector2D& o) const { return {x * o.x, y * o.y}; }
    YOXVector2D operator*(float k) const { return {x * k, y * k}; }
    bool operator==(const YOXVector2D& o) const { return x == o.x && y == o.y; }

    float length() const;
    float dot(const YOXVector2D& o) const { return x * o.x + y * o.y; }
    // Angle between the two vectors in radians, 0 to pi; 0 when one of them is zero.
    float angle(const YOXVector2D& o) const;
    // Scales the vector to length 1 (a zero vector stays zero); returns the old length.
    float normalize();
};
