/*
 * Computes ruler ticks: a major step from the 1-2-5 series that is wide enough on screen, a minor
 * step dividing it, and ticks found by mapping the ruler's two ends back to design coordinates and
 * walking minor multiples between them.
 */
#include "core/EditRuler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Zero, negative, infinite or NaN scales count as 1.
float SafeScale(float s) {
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

// A view position along the ruler back to the design coordinate (as a real number).
double ToDesign(const EditView& v, bool horizontal, double at) {
    const double s = SafeScale(v.scale);
    if (horizontal) {
        const double cx = v.width / 2.0;
        return cx + (at - cx) / s;
    }
    const double cy = v.height / 2.0;
    return cy + ((at - v.offsetY) - cy) / s;
}

}  // namespace

// Returns the first of 1, 2, 5, 10, 20, 50 and so on whose screen length reaches minSpacing: at
// scale 0.5 and spacing 40, 50 gives 25 and 100 gives 50, so 100.
int EditRulerStep(float scale, int minSpacing) {
    const double s = SafeScale(scale);
    static const int kMantissa[3] = {1, 2, 5};
    for (int64_t power = 1; power <= 100000000; power *= 10)
        for (int m : kMantissa)
            if (double(m * power) * s >= minSpacing) return static_cast<int>(m * power);
    return 1000000000;
}

// Tries 10, 5, 4 and 2 parts in that order and keeps the first that divides step evenly and is at
// least minGap on screen; step 100 at scale 0.5 with gap 5 gives 10.
int EditRulerMinorStep(int step, float scale, int minGap) {
    const double s = SafeScale(scale);
    for (int parts : {10, 5, 4, 2})
        if (step % parts == 0 && double(step / parts) * s >= minGap) return step / parts;
    return step;
}

int EditRulerPos(const EditView& v, bool horizontal, int value) {
    // As EditEngineToView, rounded down so that values left of the view stay left of it.
    const double s = SafeScale(v.scale);
    const double at = horizontal ? v.width / 2.0 + (value - v.width / 2.0) * s
                                 : v.height / 2.0 + (value - v.height / 2.0) * s + v.offsetY;
    return static_cast<int>(std::clamp(std::floor(at), -1e9, 1e9));
}

std::vector<EditRulerTick> EditRulerTicks(const EditView& v, bool horizontal, int length,
                                          int minSpacing) {
    std::vector<EditRulerTick> ticks;
    if (length <= 0) return ticks;
    const int step = EditRulerStep(v.scale, minSpacing);
    const int minor = EditRulerMinorStep(step, v.scale);
    const double first = ToDesign(v, horizontal, 0), last = ToDesign(v, horizontal, length);
    // Whole multiples of the minor step from the first one at or before the ruler's start.
    int64_t value = static_cast<int64_t>(std::floor(first / minor)) * minor;
    for (; value <= static_cast<int64_t>(std::ceil(last)); value += minor) {
        if (value < INT32_MIN || value > INT32_MAX) continue;
        const int at = EditRulerPos(v, horizontal, static_cast<int>(value));
        if (at < 0 || at >= length) continue;
        EditRulerTick t;
        t.at = at;
        t.value = static_cast<int>(value);
        // Step 100, minor 10: 300 is level 0, 350 level 1, 320 level 2; an odd step has no level
        // 1.
        t.level = value % step == 0 ? 0 : (step % 2 == 0 && value % (step / 2) == 0) ? 1 : 2;
        ticks.push_back(t);
    }
    return ticks;
}
