/*
 * Draws shapes and textures in software into a 32-bit pixel surface. Init stores the host
 * callbacks and makes the surface from the host's createBuffer, or else from an owned vector, and
 * ReleaseSurface hands it back the same way. Every draw first narrows to DrawArea, which is the
 * top of the clip stack kept within the surface. Each pixel is then written through m_pFunc, the
 * pixel function of the current blend mode. Image draws share DrawMapped, which asks a per-call
 * sampler for the source pixel of each target pixel, and InvalidateRect grows the region that Flip
 * presents and then clears.
 */
#include "graphics/CYOXWin32DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/ITextureObject.h"
#include "graphics/YOXDrawGeometry.h"

using yox::IntersectSpan;
using yox::IsSpanEmpty;
using yox::Normalized;

CYOXWin32DC::CYOXWin32DC() : m_pFunc(YOXGetPixelFunc(BM_REPLACE)) {}

CYOXWin32DC::~CYOXWin32DC() {
    ReleaseSurface();
}

// ---- Surface.

bool CYOXWin32DC::CreateSurface(int width, int height) {
    // A non-positive size on either axis gives a 64 x 64 surface, so the buffer is never empty.
    if (width <= 0 || height <= 0) width = height = 64;
    m_nWidth = width;
    m_nHeight = height;
    m_pPixels = nullptr;
    m_bHostBuffer = false;
    // The host buffer is preferred. With no host, no createBuffer, or a null result, an owned
    // zero-filled vector is used.
    if (m_bHasHost && m_host.createBuffer) m_pPixels = m_host.createBuffer(width, height, 32);
    if (m_pPixels) {
        m_bHostBuffer = true;
    } else {
        m_ownPixels.assign(static_cast<size_t>(width) * height, 0);
        m_pPixels = m_ownPixels.data();
    }
    m_clips.clear();
    return true;
}

void CYOXWin32DC::ReleaseSurface() {
    // Only a buffer that came from the host goes back to releaseBuffer. The swap frees the owned
    // vector's memory, not just its contents.
    if (m_bHostBuffer && m_host.releaseBuffer) m_host.releaseBuffer(m_pPixels);
    std::vector<uint32_t>().swap(m_ownPixels);
    m_pPixels = nullptr;
    m_bHostBuffer = false;
}

int CYOXWin32DC::Init(int width, int height, CYOXDCHost* host) {
    // The surface is released before m_host is replaced, so a host buffer goes back to the host
    // that made it.
    ReleaseSurface();
    m_bHasHost = host != nullptr;
    m_host = host ? *host : CYOXDCHost{};
    return CreateSurface(width, height) ? 1 : 0;
}

void CYOXWin32DC::Resize(int width, int height) {
    ReleaseSurface();
    CreateSurface(width, height);
}

// ---- State.

YOXRect CYOXWin32DC::CurrentClip() const {
    return m_clips.empty() ? YOXRect(0, m_nWidth, 0, m_nHeight) : m_clips.back();
}

YOXRect CYOXWin32DC::DrawArea() const {
    // A clip pushed with replace can reach past the surface, so it is intersected with the surface
    // again here.
    return IntersectSpan(CurrentClip(), {0, m_nWidth, 0, m_nHeight});
}

void CYOXWin32DC::PushClipRect(const YOXRect& rect, bool replace) {
    const YOXRect r = Normalized(rect);
    // With replace the current clip is discarded; otherwise the new rectangle can only narrow it.
    m_clips.push_back(replace ? r : IntersectSpan(r, CurrentClip()));
}

void CYOXWin32DC::PopClipRect() {
    if (!m_clips.empty()) m_clips.pop_back();
}

int CYOXWin32DC::SetBlendMode(int mode) {
    const int previous = m_nBlendMode;
    // A mode with no pixel function changes nothing, but the previous mode is still returned.
    if (YOXPixelFunc fn = YOXGetPixelFunc(mode)) {
        m_pFunc = fn;
        m_nBlendMode = mode;
    }
    return previous;
}

int CYOXWin32DC::SetLineWidth(int width) {
    const int previous = m_nLineWidth;
    // Widths are kept in 1..255: 0 becomes 1 and 300 becomes 255.
    m_nLineWidth = std::clamp(width, 1, 255);
    return previous;
}

// ---- Invalidation and presenting.

void CYOXWin32DC::InvalidateRect(const YOXRect& rect, bool keepAccumulated) {
    if (m_bIgnoreInvalidate) return;
    // The rectangle is grown by one pixel on every side and clipped to the surface. One lying
    // wholly off the surface marks nothing dirty.
    YOXRect r = yox::GrowSpan(Normalized(rect), 1);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r = IntersectSpan(r, {0, m_nWidth, 0, m_nHeight});
    if (IsSpanEmpty(r)) return;
    m_bDirty = true;
    // With keepAccumulated set, the surface is still marked dirty and the last rect updated, but
    // m_invalid is left as it is.
    if (!keepAccumulated) {
        if (IsSpanEmpty(m_invalid))
            m_invalid = r;
        else
            m_invalid.Combine(r);
    }
    // The last rect changes only when r is not already inside it.
    if (!m_lastInvalid.IsIncludeRect(r)) m_lastInvalid = r;
}

void CYOXWin32DC::RequestRedraw() {
    if (m_host.requestRedraw) m_host.requestRedraw();
}

int CYOXWin32DC::Flip() {
    // The accumulated region is presented first with false, then the whole surface with true.
    // Without a present callback the state is still reset.
    if (m_host.present) {
        const YOXRect r = IntersectSpan(m_invalid, {0, m_nWidth, 0, m_nHeight});
        if (!IsSpanEmpty(r)) m_host.present(r, false);
        m_host.present({0, m_nWidth, 0, m_nHeight}, true);
    }
    m_invalid = {};
    m_bDirty = false;
    return 0;
}

void CYOXWin32DC::Clear() {
    // Opaque grey is written straight to every pixel, bypassing both the blend function and the
    // clip.
    std::fill(m_pPixels, m_pPixels + static_cast<size_t>(m_nWidth) * m_nHeight,
              YOXMakeColor(192, 192, 192, 255));
}

// ---- Shapes.

void CYOXWin32DC::FillSpan(int y, int x0, int x1, YOXColor colour, const YOXRect& area) {
    // Rows outside area are skipped and the columns are cut to it.
    if (y < area.top || y >= area.bottom) return;
    x0 = std::max(x0, area.left);
    x1 = std::min(x1, area.right);
    uint32_t* row = m_pPixels + static_cast<size_t>(y) * m_nWidth;
    for (int x = x0; x < x1; ++x)
        row[x] = m_pFunc(row[x], colour, kYOXWhite);
}

// Only the top-left colour is used, so the rectangle is filled in one colour through the blend
// function.
int CYOXWin32DC::FillRect(const YOXRect& rect, YOXColor topLeft, YOXColor, YOXColor, YOXColor) {
    const YOXRect r = IntersectSpan(Normalized(rect), DrawArea());
    if (IsSpanEmpty(r)) return 0;
    for (int y = r.top; y < r.bottom; ++y)
        FillSpan(y, r.left, r.right, topLeft, r);
    return 1;
}

int CYOXWin32DC::SetPixel(const YOXPoint& p, YOXColor colour) {
    const YOXRect area = DrawArea();
    // The extra checks keep points on the right and bottom edges out, since the area is half-open.
    if (!area.IsIncludePoint(p) || p.x == area.right || p.y == area.bottom) return 0;
    Plot(p.x, p.y, colour, area);
    return 1;
}

namespace {

// i * d / n for i >= 0 and n > 0, rounded to nearest (halves up) or down; 128-bit so no
// coordinate pair overflows.
int64_t RoundedStep(int64_t i, int64_t d, int64_t n, bool down = false) {
    // Rounding to nearest computes floor((2*i*d + n) / (2*n)). With i=1, n=2: d=1 gives 4/4 = 1,
    // so 0.5 rounds up, and d=-1 gives 0/4 = 0, so -0.5 also rounds up. The decrement below turns
    // truncation into floor for negatives, so down with i=1, d=-1, n=2 gives -1.
    __int128 a = static_cast<__int128>(i) * d, b = n;
    if (!down) {
        a = 2 * a + n;
        b = 2 * b;
    }
    __int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return static_cast<int64_t>(q);
}

// Steps i (0 <= i < n) for which v0 + i * dv / n may lie in [lo, hi); widened by one step.
void StepRange(int64_t v0, int64_t dv, int64_t n, int64_t lo, int64_t hi, int64_t& first,
               int64_t& last) {
    // A zero delta either keeps the range (value inside) or empties it by setting last to -1.
    if (dv == 0) {
        if (v0 < lo || v0 >= hi) last = -1;
        return;
    }
    // Solves v0 + i*dv/n = lo and = hi for i, then narrows [first, last] to that span plus one
    // step each side. Example: v0=0, dv=10, n=10, lo=3, hi=7 gives 2..8.
    const double a = double(lo - v0) * n / dv, b = double(hi - v0) * n / dv;
    first = std::max<int64_t>(first, static_cast<int64_t>(std::floor(std::min(a, b))) - 1);
    last = std::min<int64_t>(last, static_cast<int64_t>(std::ceil(std::max(a, b))) + 1);
}

}  // namespace

// Lines run from `from` up to, not including, `to` (as OpenGL draws them): n steps along
// the main direction with the other coordinate rounded. Wider lines add pixels across
// the main direction, centred on the line (an even width has its extra pixel after it). Only the
// steps near the area are visited.
int CYOXWin32DC::DrawLine(const YOXPoint& from, const YOXPoint& to, YOXColor colour) {
    const YOXRect area = DrawArea();
    // A zero-length line draws nothing, because the end point is excluded.
    if (IsSpanEmpty(area) || from == to) return 0;
    const int64_t x0 = from.x, y0 = from.y;
    const int64_t dx = int64_t{to.x} - x0, dy = int64_t{to.y} - y0;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const bool steep = std::llabs(dy) > std::llabs(dx);
    // lo..hi are the offsets across the line: width 1 gives 0..0, width 3 gives -1..1, width 4
    // gives -1..2.
    const int lo = -(m_nLineWidth - 1) / 2, hi = m_nLineWidth / 2;
    // Lines of even width grow from the pixel the line crosses, as OpenGL draws them;
    // the others from the nearest one.
    const bool down = m_nLineWidth % 2 == 0;
    // The visible range is widened by the line width on each side, so across pixels of steps just
    // outside the area are still drawn.
    const int64_t m = m_nLineWidth;
    int64_t first = 0, last = n - 1;
    StepRange(x0, dx, n, area.left - m, area.right + m, first, last);
    StepRange(y0, dy, n, area.top - m, area.bottom + m, first, last);
    int drawn = 0;
    for (int64_t i = std::max<int64_t>(first, 0); i <= std::min(last, n - 1); ++i) {
        // The minor coordinate is rounded to nearest, or down for even widths. The major one is
        // exact, since its delta is plus or minus n.
        const int64_t x = x0 + RoundedStep(i, dx, n, steep && down);
        const int64_t y = y0 + RoundedStep(i, dy, n, !steep && down);
        for (int k = lo; k <= hi; ++k) {
            const int64_t px = steep ? x + k : x, py = steep ? y : y + k;
            // This check makes drawn 1 only when some pixel falls inside the area.
            if (px < area.left || px >= area.right || py < area.top || py >= area.bottom) continue;
            Plot(static_cast<int>(px), static_cast<int>(py), colour, area);
            drawn = 1;
        }
    }
    return drawn;
}

int CYOXWin32DC::DrawHLine(const YOXPoint& p, int length, YOXColor colour) {
    const YOXRect area = DrawArea();
    // Both ends are clamped into the area, so a line wholly outside collapses to one point and
    // DrawLine returns 0. A negative length runs leftwards.
    const int64_t end = int64_t{p.x} + length;
    const int x0 = static_cast<int>(std::clamp<int64_t>(p.x, area.left, area.right));
    const int x1 = static_cast<int>(std::clamp<int64_t>(end, area.left, area.right));
    return DrawLine({x0, p.y}, {x1, p.y}, colour);
}

int CYOXWin32DC::DrawVLine(const YOXPoint& p, int length, YOXColor colour) {
    const YOXRect area = DrawArea();
    const int64_t end = int64_t{p.y} + length;
    const int y0 = static_cast<int>(std::clamp<int64_t>(p.y, area.top, area.bottom));
    const int y1 = static_cast<int>(std::clamp<int64_t>(end, area.top, area.bottom));
    return DrawLine({p.x, y0}, {p.x, y1}, colour);
}

int CYOXWin32DC::DrawRect(const YOXRect& rect, YOXColor colour) {
    return yox::RectBorderLines(
        rect, [&](const YOXPoint& a, const YOXPoint& b) { return DrawLine(a, b, colour); });
}

int CYOXWin32DC::DrawEllipse(const YOXRect& rect, YOXColor colour) {
    const YOXRect area = DrawArea();
    int drawn = 0;
    // With true, EllipseSpans gives outline spans. drawn becomes 1 for any span, even one FillSpan
    // clips away entirely.
    yox::EllipseSpans(rect, true, [&](int y, int x0, int x1) {
        FillSpan(y, x0, x1, colour, area);
        drawn = 1;
    });
    return drawn;
}

int CYOXWin32DC::FillEllipse(const YOXRect& rect, YOXColor colour) {
    const YOXRect area = DrawArea();
    int drawn = 0;
    yox::EllipseSpans(rect, false, [&](int y, int x0, int x1) {
        FillSpan(y, x0, x1, colour, area);
        drawn = 1;
    });
    return drawn;
}

// ---- Images.

template <class Sample>
int CYOXWin32DC::DrawMapped(ITextureObject* texture, const YOXRect& bounds, YOXColor colour,
                            Sample sample) {
    if (!texture || !texture->GetPixels()) return 0;
    const YOXRect r = IntersectSpan(bounds, DrawArea());
    if (IsSpanEmpty(r)) return 0;
    const uint32_t* pixels = texture->GetPixels();
    const int tw = texture->GetTextureWidth(), th = texture->GetTextureHeight();
    int drawn = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = m_pPixels + static_cast<size_t>(y) * m_nWidth;
        for (int x = r.left; x < r.right; ++x) {
            int64_t sx = 0, sy = 0;
            if (!sample(x, y, sx, sy)) continue;
            // Source coordinates come from files and scripts: outside the texture, nothing.
            if (sx < 0 || sy < 0 || sx >= tw || sy >= th) continue;
            // Source coordinates index the allocated texture area, not the image rect. colour goes
            // to the pixel function as its third argument, where shapes pass white.
            row[x] = m_pFunc(row[x], pixels[static_cast<size_t>(sy) * tw + sx], colour);
            drawn = 1;
        }
    }
    return drawn;
}

int CYOXWin32DC::DrawImage(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                           YOXColor colour) {
    const YOXRect s = Normalized(source), t = Normalized(target);
    // Copies 1:1 without scaling, using the smaller of the two sizes: a 10-wide source into a
    // 6-wide target copies 6 columns.
    const int64_t w = std::min(yox::SpanWidth(s), yox::SpanWidth(t));
    const int64_t h = std::min(yox::SpanHeight(s), yox::SpanHeight(t));
    if (w <= 0 || h <= 0) return 0;
    // A target given right to left (bottom to top) mirrors the copied block.
    const bool flipX = target.left > target.right, flipY = target.top > target.bottom;
    const YOXRect bounds(t.left, static_cast<int32_t>(std::min<int64_t>(t.left + w, INT32_MAX)),
                         t.top, static_cast<int32_t>(std::min<int64_t>(t.top + h, INT32_MAX)));
    return DrawMapped(texture, bounds, colour, [&](int x, int y, int64_t& sx, int64_t& sy) {
        const int64_t i = int64_t{x} - t.left, j = int64_t{y} - t.top;
        sx = int64_t{s.left} + (flipX ? w - 1 - i : i);
        sy = int64_t{s.top} + (flipY ? h - 1 - j : j);
        return true;
    });
}

int CYOXWin32DC::DrawImageOutlined(ITextureObject* texture, const YOXRect& source,
                                   const YOXRect& target, YOXColor outline, YOXColor colour) {
    // Draws the image six times, each offset by one pixel, in the outline colour, then once on top
    // in the main colour.
    static constexpr int kOffsets[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
    int drawn = 0;
    for (const auto& o : kOffsets) {
        drawn |= DrawImage(texture, source, yox::OffsetSpan(target, o[0], o[1]), outline);
    }
    return drawn | DrawImage(texture, source, target, colour);
}

int CYOXWin32DC::DrawImageScaled(ITextureObject* texture, const YOXRect& source,
                                 const YOXRect& target, YOXColor colour) {
    const YOXRect s = Normalized(source), t = Normalized(target);
    if (IsSpanEmpty(s) || IsSpanEmpty(t)) return 0;
    // 16.16 fixed-point source step per target pixel. A 4-wide source on an 8-wide target gives
    // 32768, so target column 3 reads (3*32768)>>16 = 1.
    const int64_t stepX = (yox::SpanWidth(s) << 16) / yox::SpanWidth(t);
    const int64_t stepY = (yox::SpanHeight(s) << 16) / yox::SpanHeight(t);
    // A target given right to left (bottom to top) mirrors the picture.
    const bool flipX = target.left > target.right, flipY = target.top > target.bottom;
    return DrawMapped(texture, t, colour, [&](int x, int y, int64_t& sx, int64_t& sy) {
        // When flipped, i counts from the right edge, so the rightmost target column reads source
        // column 0.
        const int64_t i = flipX ? int64_t{t.right} - 1 - x : x - int64_t{t.left};
        const int64_t j = flipY ? int64_t{t.bottom} - 1 - y : y - int64_t{t.top};
        sx = s.left + ((i * stepX) >> 16);
        sy = s.top + ((j * stepY) >> 16);
        return true;
    });
}

// Every pixel of the turned quad's bounding box is mapped back into the target rectangle
// and sampled from the source there.
int CYOXWin32DC::DrawImageRotated(ITextureObject* texture, const YOXRect& source,
                                  const YOXRect& target, YOXColor colour, float angle) {
    const YOXRect s = Normalized(source), t = Normalized(target);
    if (IsSpanEmpty(s) || IsSpanEmpty(t)) return 0;
    yox::YOXPointF corners[4];
    yox::RotatedCorners(t, angle, corners);
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // The box is clamped to plus or minus 1e9 before the cast so large corner values fit in int32.
    const YOXRect bounds(static_cast<int32_t>(std::floor(std::max(minX, -1e9f))),
                         static_cast<int32_t>(std::ceil(std::min(maxX, 1e9f))),
                         static_cast<int32_t>(std::floor(std::max(minY, -1e9f))),
                         static_cast<int32_t>(std::ceil(std::min(maxY, 1e9f))));
    const double cx = (double(t.left) + t.right) * 0.5, cy = (double(t.top) + t.bottom) * 0.5;
    const double c = std::cos(angle), sn = std::sin(-angle);
    // Source pixels per target pixel on each axis, used to turn an unrotated target position into
    // a source column and row.
    const double ratioX = double(yox::SpanWidth(s)) / double(yox::SpanWidth(t));
    const double ratioY = double(yox::SpanHeight(s)) / double(yox::SpanHeight(t));
    // A target given right to left (bottom to top) mirrors the picture before it turns.
    const bool flipX = target.left > target.right, flipY = target.top > target.bottom;
    const double lastX = double(yox::SpanWidth(s) - 1), lastY = double(yox::SpanHeight(s) - 1);
    return DrawMapped(texture, bounds, colour, [&](int x, int y, int64_t& sx, int64_t& sy) {
        // Turn the pixel centre back by the inverse rotation.
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double ux = cx + dx * c + dy * sn, uy = cy - dx * sn + dy * c;
        // Box pixels whose centre maps outside the target rectangle are skipped, leaving the
        // corners around the turned quad untouched.
        if (ux < t.left || ux >= t.right || uy < t.top || uy >= t.bottom) return false;
        // Clamping to the last source column and row keeps positions at the far edge inside the
        // source.
        const double i = std::clamp(std::floor((ux - t.left) * ratioX), 0.0, lastX);
        const double j = std::clamp(std::floor((uy - t.top) * ratioY), 0.0, lastY);
        sx = s.left + static_cast<int64_t>(flipX ? lastX - i : i);
        sy = s.top + static_cast<int64_t>(flipY ? lastY - j : j);
        return true;
    });
}
