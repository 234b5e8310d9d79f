// Runs of sprite quads (particles): the texture is looked up once, and every quad that lies
// inside the clip area is written straight into the vertex arrays, with the same vertices
// DrawImage and DrawImageRotated would append. Quads that cross the clip edge take those
// primitives, which cut them.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/ITextureObject.h"
#include "graphics/YOXDrawGeometry.h"

namespace {

constexpr float kByte = 1.0f / 255.0f;

// The colour of six vertices as the arrays hold it. Whole vertices per store: the writes,
// not the arithmetic, are what a particle costs here.
inline void PutColours(float* out, YOXColor c) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(c));
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    const __m128 f = _mm_mul_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(kByte));
    for (int v = 0; v < 6; ++v)
        _mm_storeu_ps(out + v * 4, f);
#else
    const float r = float(YOXColorR(c)) * kByte, g = float(YOXColorG(c)) * kByte,
                b = float(YOXColorB(c)) * kByte, a = float(YOXColorA(c)) * kByte;
    for (int v = 0; v < 6; ++v) {
        out[v * 4] = r;
        out[v * 4 + 1] = g;
        out[v * 4 + 2] = b;
        out[v * 4 + 3] = a;
    }
#endif
}

// The corners of a quad in the order top-left, top-right, bottom-right, bottom-left, and
// the corner of each of its six vertices: DrawImage's two triangles, or DrawImageRotated's
// fan.
struct VertexOrder {
    int corner[6];
};
constexpr VertexOrder kStraight = {{0, 1, 3, 2, 3, 1}};
constexpr VertexOrder kFan = {{0, 1, 2, 0, 2, 3}};

// Texture coordinates of the six vertices for a source (u0, v0)-(u1, v1).
void FillTexcoords(const VertexOrder& order, float u0, float v0, float u1, float v1,
                   float out[12]) {
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 6; ++k) {
        out[k * 2] = u[order.corner[k]];
        out[k * 2 + 1] = v[order.corner[k]];
    }
}

// Six vertex positions (x, y, z as int16) from the corners packed into 64-bit words
// (x | y << 16 | z << 32): each vertex is one store; the two bytes a store writes beyond
// its vertex are overwritten by the next one, and the last vertex is stored exactly.
inline void PutPacked(int16_t* pos, const VertexOrder& order, const uint64_t packed[4]) {
    for (int v = 0; v < 5; ++v)
        std::memcpy(pos + v * 3, &packed[order.corner[v]], 8);
    std::memcpy(pos + 15, &packed[order.corner[5]], 6);
}

// The same from corner coordinates.
inline void PutPositions(int16_t* pos, const VertexOrder& order, const int16_t x[4],
                         const int16_t y[4], int16_t z) {
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t packed[4];
        for (int k = 0; k < 4; ++k)
            packed[k] = uint64_t(uint16_t(x[k])) | uint64_t(uint16_t(y[k])) << 16 |
                        uint64_t(uint16_t(z)) << 32;
        PutPacked(pos, order, packed);
    } else {
        for (int v = 0; v < 6; ++v) {
            pos[v * 3] = x[order.corner[v]];
            pos[v * 3 + 1] = y[order.corner[v]];
            pos[v * 3 + 2] = z;
        }
    }
}

#if defined(__SSE2__)
// Corner coordinates in four int32 lanes (cut to int16) packed as PutPacked takes them.
inline void Pack4(__m128i x, __m128i y, __m128i zLanes, uint64_t packed[4]) {
    const __m128i xy =
        _mm_or_si128(_mm_and_si128(x, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(y, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(packed), _mm_unpacklo_epi32(xy, zLanes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + 2), _mm_unpackhi_epi32(xy, zLanes));
}
#endif

}  // namespace

int CYOXOpenGLESDC::DrawSpriteQuads(ITextureObject* texture, const YOXRect& source,
                                    const YOXSpriteQuad* quads, int count) {
    if (!texture || !quads || count <= 0) return 0;
    const uint32_t name = texture->GetGLName();
    const YOXRect& area = DrawArea();
    // Under a transform, or without a texture or a clip area, every quad goes the long way
    // (and draws what that way draws).
    if (name == 0 || !IsIdentityTransform() || yox::IsSpanEmpty(area))
        return CYOXDC::DrawSpriteQuads(texture, source, quads, count);

    const YOXRect s = yox::Normalized(source);
    const float sl = float(s.left), sr = float(s.right), st = float(s.top), sb = float(s.bottom);
#if !defined(__SSE2__)
    const double al = area.left, ar = area.right, at = area.top, ab = area.bottom;
#endif
    CYOXGLBatch& batch = *m_pBatch;
    const int16_t z = m_nDepthZ;
    const bool flip = m_bFlip;
    const int height = m_nHeight;
    const YOXColor tint = m_colour;
    const bool plainColour = tint == kYOXWhite;
    // Run state and texture scale, set again after anything that may have executed the
    // batch or changed the run.
    bool ready = false;
    float fanUV[12] = {}, straightUV[12] = {};
    int drawn = 0;
#if defined(__SSE2__)
    const __m128 aL = _mm_set1_ps(float(area.left)), aR = _mm_set1_ps(float(area.right));
    const __m128 aT = _mm_set1_ps(float(area.top)), aB = _mm_set1_ps(float(area.bottom));
    const __m128 flipBase = _mm_set1_ps(float(height));
    // Corners inside the area lie within the int16 guard; flipped ones stay below 2^31
    // while the surface height does.
    const bool laneRounding = !flip || std::abs(height) < (1 << 28);
    const __m128i zLanes = _mm_set1_epi32(uint16_t(z));
#endif
    for (int q = 0; q < count; ++q) {
        const YOXSpriteQuad& quad = quads[q];
        const YOXRect& t = quad.target;
        const bool turned = quad.angle != 0.0f;
        // Small turned quads may be drawn in place (DrawImageRotated decides): they go the
        // long way.
        bool inside = t.left < t.right && t.top < t.bottom &&
                      (!turned ||
                       (std::isfinite(quad.angle) && (yox::SpanWidth(t) > yox::kSmallTurnExtent ||
                                                      yox::SpanHeight(t) > yox::kSmallTurnExtent)));
        int16_t x[4], y[4];
        alignas(16) uint64_t packed[4];
        bool havePacked = false;
        if (inside && turned) {
#if defined(__SSE2__)
            const yox::YOXCorners4 k = yox::RotatedCorners4(t, quad.turn);
            const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(k.x, aL), _mm_cmple_ps(k.x, aR)),
                                         _mm_and_ps(_mm_cmpge_ps(k.y, aT), _mm_cmple_ps(k.y, aB)));
            inside = _mm_movemask_ps(in) == 0xF;
            if (inside && laneRounding) {
                Pack4(yox::RoundHalfAway4(k.x),
                      yox::RoundHalfAway4(flip ? _mm_sub_ps(flipBase, k.y) : k.y), zLanes, packed);
                havePacked = true;
            } else if (inside) {
                alignas(16) float xf[4], yf[4];
                _mm_store_ps(xf, k.x);
                _mm_store_ps(yf, k.y);
                for (int j = 0; j < 4; ++j) {
                    x[j] = static_cast<int16_t>(yox::RoundHalfAway(xf[j]));
                    y[j] = static_cast<int16_t>(yox::RoundHalfAway(float(height) - yf[j]));
                }
            }
#else
            yox::YOXPointF c[4];
            yox::RotatedCorners(t, quad.turn, c);
            for (const auto& p : c)
                inside = inside && double(p.x) >= al && double(p.x) <= ar && double(p.y) >= at &&
                         double(p.y) <= ab;
            for (int j = 0; inside && j < 4; ++j) {
                x[j] = static_cast<int16_t>(yox::RoundHalfAway(c[j].x));
                y[j] = static_cast<int16_t>(
                    yox::RoundHalfAway(flip ? float(height) - c[j].y : c[j].y));
            }
#endif
        } else if (inside) {
            inside = t.left >= area.left && t.right <= area.right && t.top >= area.top &&
                     t.bottom <= area.bottom;
        }
        if (!inside) {
            drawn |= DrawSpriteQuad(texture, source, quad);
            ready = false;
            continue;
        }
        if (!ready || !batch.Fits(6)) {
            Prepare(6, YOX_PRIM_TEXTURED, name);
            SelectTexture(texture, name);
            const float u0 = sl * m_fInvTexW, u1 = sr * m_fInvTexW;
            const float v0 = st * m_fInvTexH, v1 = sb * m_fInvTexH;
            FillTexcoords(kFan, u0, v0, u1, v1, fanUV);
            FillTexcoords(kStraight, u0, v0, u1, v1, straightUV);
            ready = true;
        }
        const int i = batch.Append(6);
        drawn = 1;
        if (turned) {
            if (havePacked)
                PutPacked(&batch.positions[i * 3], kFan, packed);
            else
                PutPositions(&batch.positions[i * 3], kFan, x, y, z);
            std::memcpy(&batch.texcoords[i * 2], fanUV, sizeof fanUV);
            PutColours(&batch.colours[i * 4], YOXModulateColor(quad.colour, tint));
        } else {
            x[0] = x[3] = int16_t(t.left), x[1] = x[2] = int16_t(t.right);
            y[0] = y[1] = int16_t(flip ? height - t.top : t.top);
            y[2] = y[3] = int16_t(flip ? height - t.bottom : t.bottom);
            PutPositions(&batch.positions[i * 3], kStraight, x, y, z);
            std::memcpy(&batch.texcoords[i * 2], straightUV, sizeof straightUV);
            PutColours(&batch.colours[i * 4],
                       plainColour ? quad.colour : YOXModulateColor(quad.colour, tint));
        }
    }
    return drawn;
}
