/*
 * Implements each easing kind as three free functions of (t, b, c, d) and publishes them in a
 * constant table indexed by kind, so YOXGetEasing is a bounds check and an address. Most in-out
 * forms rescale t by half the duration so that it runs from 0 to 2. They apply the in curve below
 * 1 and the shifted out curve above it, each covering c / 2. Time is not clamped, and d must be
 * non-zero because most equations divide by it.
 */
#include "services/YOXEasing.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// ---- Linear
float LinearAny(float t, float b, float c, float d) {
    // The same function fills all three slots of the linear kind. For example, t=1, b=10, c=20,
    // d=4 gives 15.
    return c * t / d + b;
}

// ---- Sine
float SineIn(float t, float b, float c, float d) {
    // At t=0 the cosine is 1 and the value is b. At t=d it is 0 and the value is b + c.
    return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
float SineOut(float t, float b, float c, float d) {
    return c * std::sin(t / d * (kPi / 2)) + b;
}
float SineInOut(float t, float b, float c, float d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}

// ---- Quint
float QuintIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float QuintOut(float t, float b, float c, float d) {
    // Shifting t into -1..0 mirrors the in curve, so t=d gives c * (0 + 1) + b = b + c.
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float QuintInOut(float t, float b, float c, float d) {
    t /= d / 2;
    // The first half reaches b + c/2. For example, t = d/4 scales to 0.5 and gives b + c/2 *
    // 0.03125.
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    // In the second half, t - 2 runs from -1 to 0, so t=d gives c/2 * (0 + 2) + b = b + c.
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

// ---- Quart
float QuartIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float QuartOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return -c * (t * t * t * t - 1) + b;
}
float QuartInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

// ---- Quad
float QuadIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float QuadOut(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
float QuadInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    // Unlike the other in-out forms, the shift here is 1. At t=d, t becomes 1, t*(t-2)-1 = -2, and
    // the value is b + c.
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

// ---- Expo (exact end points, as the equations jump there)
float ExpoIn(float t, float b, float c, float d) {
    // The formula alone would give b + c * 2^-10 at t=0, so b is returned exactly there.
    return t == 0 ? b : c * std::pow(2.0f, 10 * (t / d - 1)) + b;
}
float ExpoOut(float t, float b, float c, float d) {
    // The formula alone would give b + c * (1 - 2^-10) at t=d, so b + c is returned exactly there.
    return t == d ? b + c : c * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float ExpoInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + b;
}

// ---- Elastic: amplitude c, period d * 0.3 (d * 0.45 in-out)
float ElasticIn(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    // s shifts the sine by a quarter period, so at the end (t=0 after the shift below) the sine is
    // -1 and the value reaches b + c.
    const float s = p / 4;
    t -= 1;
    const float post = c * std::pow(2.0f, 10 * t);
    return -(post * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float ElasticOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    // The factor pow(2, -10t) damps the oscillation around b + c. The early returns give exact
    // ends, which the formula only comes near.
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
float ElasticInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    // This check runs after the rescaling, so the end shows as t == 2, not 1.
    if (t == 2) return b + c;
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4;
    t -= 1;
    // Now t runs from -1 to 1. Negative t takes the growing in curve, the rest the decaying out
    // curve, each halved.
    if (t < 0) {
        const float post = c * std::pow(2.0f, 10 * t);
        return -0.5f * (post * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    const float post = c * std::pow(2.0f, -10 * t);
    return post * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

// ---- Cubic
float CubicIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float CubicOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float CubicInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

// ---- Circ
float CircIn(float t, float b, float c, float d) {
    t /= d;
    // The root is only real for t within 0..d. Outside that range the square root of a negative
    // number gives NaN.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float CircOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
float CircInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

// ---- Bounce: segments of 1/2.75, parabolas of 7.5625
float BounceOut(float t, float b, float c, float d) {
    t /= d;
    // Four parabolas over 0..1 with widths 1, 1, 0.5 and 0.25 in units of 1/2.75. Each reaches 1
    // at its edges, and the last three dip to 0.75, 0.9375 and 0.984375 at their middles.
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
float BounceIn(float t, float b, float c, float d) {
    // Mirrors the out curve in time and in value. At t=0, BounceOut(d) is c and the result is b.
    // At t=d, BounceOut(0) is 0 and the result is b + c.
    return c - BounceOut(d - t, 0, c, d) + b;
}
float BounceInOut(float t, float b, float c, float d) {
    // Each half runs its curve at double speed with base 0 and halves the result. The second half
    // adds c/2 so it starts at the midpoint.
    if (t < d / 2) return BounceIn(t * 2, 0, c, d) * 0.5f + b;
    return BounceOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

// ---- Back: overshoot 1.70158 (times 1.525 in-out)
constexpr float kBackOvershoot = 1.70158f;

float BackIn(float t, float b, float c, float d) {
    const float s = kBackOvershoot;
    t /= d;
    // (s+1)t - s is negative for t below s/(s+1), about 0.63, so the value first moves away from b
    // + c before overshooting it.
    return c * t * t * ((s + 1) * t - s) + b;
}
float BackOut(float t, float b, float c, float d) {
    const float s = kBackOvershoot;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
float BackInOut(float t, float b, float c, float d) {
    const float s = kBackOvershoot * 1.525f;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

// Rows are addressed by YOXEaseKind, so their order must follow the enum values.
constexpr YOXEasing kEasings[eEaseKindCount] = {
    {LinearAny, LinearAny, LinearAny},      // eEaseLinear
    {SineIn, SineOut, SineInOut},           // eEaseSine
    {QuintIn, QuintOut, QuintInOut},        // eEaseQuint
    {QuartIn, QuartOut, QuartInOut},        // eEaseQuart
    {QuadIn, QuadOut, QuadInOut},           // eEaseQuad
    {ExpoIn, ExpoOut, ExpoInOut},           // eEaseExpo
    {ElasticIn, ElasticOut, ElasticInOut},  // eEaseElastic
    {CubicIn, CubicOut, CubicInOut},        // eEaseCubic
    {CircIn, CircOut, CircInOut},           // eEaseCirc
    {BounceIn, BounceOut, BounceInOut},     // eEaseBounce
    {BackIn, BackOut, BackInOut},           // eEaseBack
};

}  // namespace

const YOXEasing* YOXGetEasing(int kind) {
    if (kind < 0 || kind >= eEaseKindCount) return nullptr;
    return &kEasings[kind];
}
