#include "graphics/YOXDrawGeometry.h"

#include <vector>

namespace yox {

namespace {

int64_t ISqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

}  // namespace

bool EllipseSpans(const YOXRect& r, bool outline,
                  const std::function<void(int y, int x0, int x1)>& span) {
    const YOXRect rect = Normalized(r);
    const int64_t w = int64_t{rect.right} - rect.left, h = int64_t{rect.bottom} - rect.top;
    if (w <= 0 || h <= 0 || w > kMaxEllipseExtent || h > kMaxEllipseExtent) return false;
    // Pixel (i, j) is inside when ((2i+1-w)/w)^2 + ((2j+1-h)/h)^2 <= 1.
    std::vector<int32_t> a(h), b(h);  // inclusive column range per row; a > b when empty
    const int64_t w2 = w * w, h2 = h * h;
    for (int64_t j = 0; j < h; ++j) {
        const int64_t dy = 2 * j + 1 - h;
        const int64_t q = w2 * h2 - dy * dy * w2;
        if (q < 0) {
            a[j] = 1;
            b[j] = 0;
            continue;
        }
        const int64_t s = ISqrt(q / h2);         // |2i + 1 - w| <= s
        const int64_t lo = (w - 1 - s + 1) / 2;  // ceil((w - 1 - s) / 2)
        const int64_t hi = (w - 1 + s) / 2;
        a[j] = static_cast<int32_t>(std::max<int64_t>(lo, 0));
        b[j] = static_cast<int32_t>(std::min<int64_t>(hi, w - 1));
    }
    for (int64_t j = 0; j < h; ++j) {
        if (a[j] > b[j]) continue;
        const int y = static_cast<int>(rect.top + j);
        if (!outline) {
            span(y, rect.left + a[j], rect.left + b[j] + 1);
            continue;
        }
        // Columns also inside both neighbouring rows are interior.
        int32_t innerA = a[j] + 1, innerB = b[j] - 1;
        for (int64_t n : {j - 1, j + 1}) {
            if (n < 0 || n >= h || a[n] > b[n]) {
                innerA = 1;
                innerB = 0;
                break;
            }
            innerA = std::max(innerA, a[n]);
            innerB = std::min(innerB, b[n]);
        }
        if (innerA > innerB) {
            span(y, rect.left + a[j], rect.left + b[j] + 1);
            continue;
        }
        span(y, rect.left + a[j], rect.left + innerA);
        span(y, rect.left + innerB + 1, rect.left + b[j] + 1);
    }
    return true;
}

}  // namespace yox
