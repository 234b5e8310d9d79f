// Primitives of the OpenGL context: each clips on the CPU and appends its vertices.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/ITextureObject.h"
#include "graphics/YOXDrawGeometry.h"

using yox::IntersectSpan;
using yox::IsSpanEmpty;
using yox::Normalized;

namespace {

// Line end points up to this far from the origin are drawn as given.
constexpr int kMaxLineCoord = 16000;

}  // namespace

int CYOXOpenGLESDC::AppendQuad(ITextureObject* texture, const YOXRect& target, float sl, float sr,
                               float st, float sb, YOXColor colour) {
    const YOXRect r = IntersectSpan(target, DrawArea());
    if (IsSpanEmpty(r)) return 0;
    const uint32_t name = texture->GetGLName();
    if (name == 0) return 0;
    // Move the source edges by as much as clipping moved the target's (scaled).
    float l = sl, rr = sr, t = st, b = sb;
    if (!(r == target)) {
        const float fx = (sr - sl) / float(yox::SpanWidth(target));
        const float fy = (sb - st) / float(yox::SpanHeight(target));
        l = sl + float(int64_t{r.left} - target.left) * fx,
        rr = sr - float(int64_t{target.right} - r.right) * fx;
        t = st + float(int64_t{r.top} - target.top) * fy,
        b = sb - float(int64_t{target.bottom} - r.bottom) * fy;
    }
    Prepare(6, YOX_PRIM_TEXTURED, name);
    SelectTexture(texture, name);
    const float u0 = l * m_fInvTexW, u1 = rr * m_fInvTexW;
    const float v0 = t * m_fInvTexH, v1 = b * m_fInvTexH;
    const YOXColor c = m_colour == kYOXWhite ? colour : YOXModulateColor(colour, m_colour);
    PutQuad(m_pBatch->Append(6), r.left, r.top, r.right, r.bottom, u0, v0, u1, v1, c, c, c, c);
    return 1;
}

int CYOXOpenGLESDC::DrawImage(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                              YOXColor colour) {
    if (!texture) return 0;
    const YOXRect s = Normalized(source);
    const YOXRect t =
        IsIdentityTransform() ? Normalized(target) : TransformRect(Normalized(target));
    if (IsSpanEmpty(t)) return 0;
    // A target given right to left (bottom to top) mirrors the picture: the texture
    // coordinates run the other way (clipping follows them).
    const bool flipX = target.left > target.right, flipY = target.top > target.bottom;
    return AppendQuad(texture, t, float(flipX ? s.right : s.left), float(flipX ? s.left : s.right),
                      float(flipY ? s.bottom : s.top), float(flipY ? s.top : s.bottom), colour);
}

int CYOXOpenGLESDC::DrawImageScaled(ITextureObject* texture, const YOXRect& source,
                                    const YOXRect& target, YOXColor colour) {
    return DrawImage(texture, source, target, colour);
}

int CYOXOpenGLESDC::DrawImageOutlined(ITextureObject* texture, const YOXRect& source,
                                      const YOXRect& target, YOXColor outline, YOXColor colour) {
    static constexpr int kOffsets[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
    int drawn = 0;
    for (const auto& o : kOffsets) {
        drawn |= DrawImage(texture, source, yox::OffsetSpan(target, o[0], o[1]), outline);
    }
    return drawn | DrawImage(texture, source, target, colour);
}

namespace {

struct ClipVertex {
    double x, y, u, v;
};

// A polygon on the stack: each cut at most doubles the corners, so the four cuts of a
// quad stay within 64 (a convex one gains at most one corner per cut).
struct ClipPoly {
    static constexpr size_t kCapacity = 64;
    ClipVertex v[kCapacity];
    size_t n = 0;
    void push_back(const ClipVertex& c) {
        if (n < kCapacity) v[n++] = c;
    }
};

// Sutherland-Hodgman against one boundary: keeps the side where inside(v) holds.
template <class Inside, class Cross>
void ClipPolygon(ClipPoly& poly, Inside inside, Cross cross) {
    ClipPoly out;
    for (size_t i = 0; i < poly.n; ++i) {
        const ClipVertex& a = poly.v[i];
        const ClipVertex& b = poly.v[i + 1 == poly.n ? 0 : i + 1];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina != inb) {
            const double t = cross(a, b);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                           a.v + (b.v - a.v) * t});
        }
    }
    poly.n = out.n;
    std::copy(out.v, out.v + out.n, poly.v);
}

}  // namespace

// The whole quad turns about the target's centre; the turned quad is then clipped as a
// polygon (texture coordinates follow the cut) and drawn as a triangle fan.
int CYOXOpenGLESDC::DrawImageRotated(ITextureObject* texture, const YOXRect& source,
                                     const YOXRect& target, YOXColor colour, float angle) {
    if (!texture) return 0;
    const YOXRect s = Normalized(source), t = TransformRect(Normalized(target));
    if (IsSpanEmpty(t) || !std::isfinite(angle)) return 0;
    const YOXRect area = DrawArea();
    if (IsSpanEmpty(area)) return 0;
    // A target given right to left (bottom to top) mirrors the picture before it turns.
    const bool flipX = target.left > target.right, flipY = target.top > target.bottom;
    const double ul = flipX ? s.right : s.left, ur = flipX ? s.left : s.right;
    const double vt = flipY ? s.bottom : s.top, vb = flipY ? s.top : s.bottom;
    // Whole-pixel corners cannot hold the turned shape of a quad of a few pixels: rounded
    // one by one they cut a 2 x 2 particle down to a sliver of one or two pixels. When the
    // turn changes none of its pixels, the target is drawn in place with the texture turned
    // inside it (the texture coordinates of its corners turned back about its centre).
    if (t.left >= area.left && t.right <= area.right && t.top >= area.top &&
        t.bottom <= area.bottom && yox::TurnKeepsPixels(t, angle)) {
        const uint32_t name = texture->GetGLName();
        if (name == 0) return 0;
        Prepare(6, YOX_PRIM_TEXTURED, name);
        SelectTexture(texture, name);
        const YOXColor col = YOXModulateColor(colour, m_colour);
        const double cx = (double(t.left) + t.right) * 0.5, cy = (double(t.top) + t.bottom) * 0.5;
        const double cs = std::cos(angle), sn = std::sin(-angle);
        const double w = double(yox::SpanWidth(t)), h = double(yox::SpanHeight(t));
        int i = m_pBatch->Append(6);
        auto put = [&](int x, int y) {
            const double dx = x - cx, dy = y - cy;
            const double ux = cx + dx * cs + dy * sn, uy = cy - dx * sn + dy * cs;
            const double u = ul + (ux - t.left) / w * (ur - ul),
                         v = vt + (uy - t.top) / h * (vb - vt);
            PutVertex(i++, float(x), float(y), float(u) * m_fInvTexW, float(v) * m_fInvTexH, col);
        };
        // The fan of the turned path: top-left, top-right, bottom-right; top-left,
        // bottom-right, bottom-left.
        put(t.left, t.top), put(t.right, t.top), put(t.right, t.bottom);
        put(t.left, t.top), put(t.right, t.bottom), put(t.left, t.bottom);
        return 1;
    }
    yox::YOXPointF c[4];
    yox::RotatedCorners(t, angle, c);
    ClipPoly poly;
    poly.n = 4;
    poly.v[0] = {c[0].x, c[0].y, ul, vt};
    poly.v[1] = {c[1].x, c[1].y, ur, vt};
    poly.v[2] = {c[2].x, c[2].y, ur, vb};
    poly.v[3] = {c[3].x, c[3].y, ul, vb};
    const double l = area.left, r = area.right, tp = area.top, b = area.bottom;
    // A quad inside the area comes through the cuts unchanged: they are skipped.
    bool inside = true;
    for (size_t k = 0; k < 4; ++k)
        inside =
            inside && poly.v[k].x >= l && poly.v[k].x <= r && poly.v[k].y >= tp && poly.v[k].y <= b;
    if (!inside) {
        ClipPolygon(
            poly, [&](const ClipVertex& v) { return v.x >= l; },
            [&](const ClipVertex& a, const ClipVertex& e) { return (l - a.x) / (e.x - a.x); });
        ClipPolygon(
            poly, [&](const ClipVertex& v) { return v.x <= r; },
            [&](const ClipVertex& a, const ClipVertex& e) { return (r - a.x) / (e.x - a.x); });
        ClipPolygon(
            poly, [&](const ClipVertex& v) { return v.y >= tp; },
            [&](const ClipVertex& a, const ClipVertex& e) { return (tp - a.y) / (e.y - a.y); });
        ClipPolygon(
            poly, [&](const ClipVertex& v) { return v.y <= b; },
            [&](const ClipVertex& a, const ClipVertex& e) { return (b - a.y) / (e.y - a.y); });
    }
    if (poly.n < 3) return 0;
    const uint32_t name = texture->GetGLName();
    if (name == 0) return 0;
    const int count = static_cast<int>(poly.n - 2) * 3;
    Prepare(count, YOX_PRIM_TEXTURED, name);
    SelectTexture(texture, name);
    const YOXColor col = YOXModulateColor(colour, m_colour);
    int i = m_pBatch->Append(count);
    // Cut points of far-away corners carry rounding: keep them on the clip edge.
    auto put = [&](const ClipVertex& v) {
        PutVertex(i++, float(std::clamp(v.x, l, r)), float(std::clamp(v.y, tp, b)),
                  float(v.u) * m_fInvTexW, float(v.v) * m_fInvTexH, col);
    };
    for (size_t k = 1; k + 1 < poly.n; ++k) {
        put(poly.v[0]);
        put(poly.v[k]);
        put(poly.v[k + 1]);
    }
    return 1;
}

// ---- Shapes.

int CYOXOpenGLESDC::FillRect(const YOXRect& rect, YOXColor tl, YOXColor tr, YOXColor br,
                             YOXColor bl) {
    const YOXRect t = TransformRect(Normalized(rect));
    const YOXRect r = IntersectSpan(t, DrawArea());
    if (IsSpanEmpty(r)) return 0;
    // Corner colours of the clipped rectangle, interpolated across the whole one.
    auto at = [&](int x, int y) {
        const float fx = float(int64_t{x} - t.left) / float(yox::SpanWidth(t));
        const float fy = float(int64_t{y} - t.top) / float(yox::SpanHeight(t));
        uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            auto c = [ch](YOXColor v) { return float((v >> (8 * ch)) & 0xFF); };
            const float top = c(tl) + (c(tr) - c(tl)) * fx, bottom = c(bl) + (c(br) - c(bl)) * fx;
            out |= static_cast<uint32_t>(std::lround(top + (bottom - top) * fy)) << (8 * ch);
        }
        return YOXModulateColor(out, m_colour);
    };
    const bool uniform = tl == tr && tr == br && br == bl;
    const YOXColor cTL = uniform ? YOXModulateColor(tl, m_colour) : at(r.left, r.top);
    const YOXColor cTR = uniform ? cTL : at(r.right, r.top);
    const YOXColor cBR = uniform ? cTL : at(r.right, r.bottom);
    const YOXColor cBL = uniform ? cTL : at(r.left, r.bottom);
    Prepare(6, YOX_PRIM_TRIANGLES, 0);
    PutQuad(m_pBatch->Append(6), r.left, r.top, r.right, r.bottom, 0, 0, 0, 0, cTL, cTR, cBR, cBL);
    return 1;
}

// A single pixel is a 1 x 1 quad of untextured triangles, so it joins the triangle runs
// around it instead of interrupting them.
int CYOXOpenGLESDC::SetPixel(const YOXPoint& p, YOXColor colour) {
    return FillRect({p.x, p.x + 1, p.y, p.y + 1}, colour);
}

int CYOXOpenGLESDC::AppendSpan(int y, int x0, int x1, YOXColor colour, const YOXRect& area) {
    if (y < area.top || y >= area.bottom) return 0;
    x0 = std::max(x0, area.left);
    x1 = std::min(x1, area.right);
    if (x0 >= x1) return 0;
    Prepare(6, YOX_PRIM_TRIANGLES, 0);
    PutQuad(m_pBatch->Append(6), x0, y, x1, y + 1, 0, 0, 0, 0, colour, colour, colour, colour);
    return 1;
}

// Lines cover the pixels from `from` up to, not including, `to`. The CPU cuts them to
// the clip area (horizontal and vertical lines exactly along their length, others a little
// outside it, so the edge pixels are the rasteriser's as for the whole line); the scissor
// of their command clips the rest, across the width of wide lines too.
int CYOXOpenGLESDC::DrawLine(const YOXPoint& from, const YOXPoint& to, YOXColor colour) {
    const YOXPoint a = TransformPoint(from), e = TransformPoint(to);
    const YOXRect clip = DrawArea();
    if (IsSpanEmpty(clip) || a == e) return 0;
    // The pixels of a line lie within half its width (and a pixel of rounding) of it.
    const YOXRect area = yox::GrowSpan(clip, m_nLineWidth / 2 + 1);
    float x0 = float(a.x), y0 = float(a.y), x1 = float(e.x), y1 = float(e.y);
    if (a.y == e.y || a.x == e.x) {
        const bool horizontal = a.y == e.y;
        // Across its length the line covers fixed - (width - 1) / 2 .. fixed + width / 2.
        const int64_t fixed = horizontal ? a.y : a.x;
        const int64_t lo = horizontal ? clip.top : clip.left,
                      hi = horizontal ? clip.bottom : clip.right;
        if (fixed + m_nLineWidth / 2 < lo || fixed - (m_nLineWidth - 1) / 2 >= hi) return 0;
        const int p0 = horizontal ? a.x : a.y, p1 = horizontal ? e.x : e.y;
        // Pixels [first, last) in increasing order.
        int64_t first = p0 < p1 ? p0 : int64_t{p1} + 1, last = p0 < p1 ? p1 : int64_t{p0} + 1;
        first = std::max<int64_t>(first, horizontal ? clip.left : clip.top);
        last = std::min<int64_t>(last, horizontal ? clip.right : clip.bottom);
        if (first >= last) return 0;
        if (horizontal) {
            x0 = float(first), x1 = float(last);
        } else {
            y0 = float(first), y1 = float(last);
        }
    } else {
        // Liang-Barsky against the clip area (in double: end points may be far away).
        double t0 = 0, t1 = 1;
        const double ax = a.x, ay = a.y, dx = double(e.x) - a.x, dy = double(e.y) - a.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {ax - area.left, area.right - ax, ay - area.top, area.bottom - ay};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0) return 0;
                continue;
            }
            const double r = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        if (t0 >= t1) return 0;
        // Vertex positions are int16 and a cut point would be rounded, turning the line a
        // little: only end points beyond that range are moved.
        auto inRange = [](const YOXPoint& p) {
            return std::llabs(p.x) <= kMaxLineCoord && std::llabs(p.y) <= kMaxLineCoord;
        };
        if (!inRange(a) || !inRange(e)) {
            auto clampX = [&](double v) {
                return float(std::clamp<double>(v, area.left, area.right));
            };
            auto clampY = [&](double v) {
                return float(std::clamp<double>(v, area.top, area.bottom));
            };
            x0 = std::round(clampX(ax + dx * t0)), y0 = std::round(clampY(ay + dy * t0));
            x1 = std::round(clampX(ax + dx * t1)), y1 = std::round(clampY(ay + dy * t1));
        }
    }
    Prepare(2, YOX_PRIM_LINES, 0);
    const YOXColor c = YOXModulateColor(colour, m_colour);
    const int i = m_pBatch->Append(2);
    PutVertex(i, x0, y0, 0, 0, c);
    PutVertex(i + 1, x1, y1, 0, 0, c);
    return 1;
}

int CYOXOpenGLESDC::DrawHLine(const YOXPoint& p, int length, YOXColor colour) {
    return DrawLine(
        p,
        {static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.x} + length, INT32_MIN, INT32_MAX)),
         p.y},
        colour);
}

int CYOXOpenGLESDC::DrawVLine(const YOXPoint& p, int length, YOXColor colour) {
    return DrawLine(p,
                    {p.x, static_cast<int32_t>(
                              std::clamp<int64_t>(int64_t{p.y} + length, INT32_MIN, INT32_MAX))},
                    colour);
}

int CYOXOpenGLESDC::DrawRect(const YOXRect& rect, YOXColor colour) {
    return yox::RectBorderLines(
        rect, [&](const YOXPoint& a, const YOXPoint& b) { return DrawLine(a, b, colour); });
}

// Ellipses are drawn where they meet the accumulated invalid rectangle (all of them
// while nothing is invalid, so a full redraw keeps them).
int CYOXOpenGLESDC::DrawEllipse(const YOXRect& rect, YOXColor colour) {
    const YOXRect t = TransformRect(Normalized(rect));
    if (!IsSpanEmpty(m_invalid) && IsSpanEmpty(IntersectSpan(t, m_invalid))) return 0;
    const YOXRect area = DrawArea();
    const YOXColor c = YOXModulateColor(colour, m_colour);
    int drawn = 0;
    yox::EllipseSpans(t, true,
                      [&](int y, int x0, int x1) { drawn |= AppendSpan(y, x0, x1, c, area); });
    return drawn;
}

int CYOXOpenGLESDC::FillEllipse(const YOXRect& rect, YOXColor colour) {
    const YOXRect t = TransformRect(Normalized(rect));
    if (!IsSpanEmpty(m_invalid) && IsSpanEmpty(IntersectSpan(t, m_invalid))) return 0;
    const YOXRect area = DrawArea();
    const YOXColor c = YOXModulateColor(colour, m_colour);
    int drawn = 0;
    yox::EllipseSpans(t, false,
                      [&](int y, int x0, int x1) { drawn |= AppendSpan(y, x0, x1, c, area); });
    return drawn;
}
