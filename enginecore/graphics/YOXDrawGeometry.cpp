/*
 * Exact integer spans for ellipses, and a check for whether a small turned target keeps its
 * pixels. EllipseSpans first fills a column range for each row and then gives spans from that
 * table. Outline rows are trimmed by their neighbours' ranges, so the table must be complete
 * before any span is given.
 */
#include "graphics/YOXDrawGeometry.h"

#include <cmath>
#include <vector>

namespace yox {

namespace {

// Integer square root rounded down. The double estimate can be one off either way for large v, and
// the two loops correct it.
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
        // q / h2 bounds (2i+1-w)^2 for this row. E.g. w = h = 4, j = 0: dy = -3, q = 256 - 144 =
        // 112, q / 16 = 7, s = 2, lo = 1, hi = 2, so columns 1..2.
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
        // A row is split only when both neighbours exist and are non-empty. The first and last
        // rows, and rows beside an empty one, are given whole.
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

bool TurnKeepsPixels(const YOXRect& t, float angle) {
    const int64_t w = SpanWidth(t), h = SpanHeight(t);
    if (w <= 0 || h <= 0 || w > kSmallTurnExtent || h > kSmallTurnExtent) return false;
    const double cx = (double(t.left) + t.right) * 0.5, cy = (double(t.top) + t.bottom) * 0.5;
    const double c = std::cos(angle), sn = std::sin(-angle);
    // Pixel centres farther from the centre than the corners are never covered.
    const double reach = std::sqrt(double(w * w + h * h)) * 0.5;
    // The scanned square reaches the corners' distance from the centre on every side, so every
    // pixel the turned target could cover gets tested.
    const int64_t x0 = int64_t(std::floor(cx - reach - 0.5)), x1 = int64_t(std::ceil(cx + reach));
    const int64_t y0 = int64_t(std::floor(cy - reach - 0.5)), y1 = int64_t(std::ceil(cy + reach));
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const double dx = double(x) + 0.5 - cx, dy = double(y) + 0.5 - cy;
            const double ux = cx + dx * c + dy * sn, uy = cy - dx * sn + dy * c;
            const bool covered = !(ux < t.left || ux >= t.right || uy < t.top || uy >= t.bottom);
            // covered tests the turned-back centre the way the software context does. own is
            // membership in the unturned target, so any pixel where they disagree means the turn
            // moves pixels.
            const bool own = x >= t.left && x < t.right && y >= t.top && y < t.bottom;
            if (covered != own) return false;
        }
    return true;
}

}  // namespace yox
