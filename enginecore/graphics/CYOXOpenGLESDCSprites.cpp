// Runs of sprite quads (particles): the texture is looked up once, and every quad that lies
// inside the clip area is written straight into the vertex arrays, with the same vertices
// DrawImage and DrawImageRotated would append. Quads that cross the clip edge take those
// primitives, which cut them.
#include <cmath>
#include <cstring>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/ITextureObject.h"
#include "graphics/YOXDrawGeometry.h"

namespace {

constexpr float kByte = 1.0f / 255.0f;

// The colour of six vertices as the arrays hold it. Stores straight from registers: a
// local array copied over would be read back right after its narrow stores were made,
// which stalls the CPU.
inline void PutColours(float* out, YOXColor c) {
    const float r = float(YOXColorR(c)) * kByte, g = float(YOXColorG(c)) * kByte,
                b = float(YOXColorB(c)) * kByte, a = float(YOXColorA(c)) * kByte;
    for (int v = 0; v < 6; ++v) {
        out[v * 4] = r;
        out[v * 4 + 1] = g;
        out[v * 4 + 2] = b;
        out[v * 4 + 3] = a;
    }
}

// One vertex: position and texture coordinates.
inline void PutPoint(int16_t* pos, float* uv, int v, int16_t x, int16_t y, int16_t z, float u,
                     float w) {
    pos[v * 3] = x;
    pos[v * 3 + 1] = y;
    pos[v * 3 + 2] = z;
    uv[v * 2] = u;
    uv[v * 2 + 1] = w;
}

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
    const double al = area.left, ar = area.right, at = area.top, ab = area.bottom;
    CYOXGLBatch& batch = *m_pBatch;
    const int16_t z = m_nDepthZ;
    const bool flip = m_bFlip;
    const int height = m_nHeight;
    const YOXColor tint = m_colour;
    const bool plainColour = tint == kYOXWhite;
    // Run state and texture scale, set again after anything that may have executed the
    // batch or changed the run.
    bool ready = false;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    int drawn = 0;
    for (int q = 0; q < count; ++q) {
        const YOXSpriteQuad& quad = quads[q];
        const YOXRect& t = quad.target;
        const bool turned = quad.angle != 0.0f;
        bool inside =
            t.left < t.right && t.top < t.bottom && (!turned || std::isfinite(quad.angle));
        yox::YOXPointF c[4];
        if (inside && turned) {
            yox::RotatedCorners(t, quad.turn, c);
            for (const auto& p : c)
                inside = inside && double(p.x) >= al && double(p.x) <= ar && double(p.y) >= at &&
                         double(p.y) <= ab;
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
            u0 = sl * m_fInvTexW, u1 = sr * m_fInvTexW;
            v0 = st * m_fInvTexH, v1 = sb * m_fInvTexH;
            ready = true;
        }
        const int i = batch.Append(6);
        int16_t* pos = &batch.positions[i * 3];
        float* uv = &batch.texcoords[i * 2];
        drawn = 1;
        if (turned) {
            // A triangle fan over the turned corners, as DrawImageRotated appends it.
            int16_t x[4], y[4];
            for (int k = 0; k < 4; ++k) {
                x[k] = static_cast<int16_t>(yox::RoundHalfAway(c[k].x));
                y[k] = static_cast<int16_t>(
                    yox::RoundHalfAway(flip ? float(height) - c[k].y : c[k].y));
            }
            PutPoint(pos, uv, 0, x[0], y[0], z, u0, v0);
            PutPoint(pos, uv, 1, x[1], y[1], z, u1, v0);
            PutPoint(pos, uv, 2, x[2], y[2], z, u1, v1);
            PutPoint(pos, uv, 3, x[0], y[0], z, u0, v0);
            PutPoint(pos, uv, 4, x[2], y[2], z, u1, v1);
            PutPoint(pos, uv, 5, x[3], y[3], z, u0, v1);
            PutColours(&batch.colours[i * 4], YOXModulateColor(quad.colour, tint));
        } else {
            // Two triangles as DrawImage appends them.
            const int16_t x0 = int16_t(t.left), x1 = int16_t(t.right);
            const int16_t y0 = int16_t(flip ? height - t.top : t.top);
            const int16_t y1 = int16_t(flip ? height - t.bottom : t.bottom);
            PutPoint(pos, uv, 0, x0, y0, z, u0, v0);
            PutPoint(pos, uv, 1, x1, y0, z, u1, v0);
            PutPoint(pos, uv, 2, x0, y1, z, u0, v1);
            PutPoint(pos, uv, 3, x1, y1, z, u1, v1);
            PutPoint(pos, uv, 4, x0, y1, z, u0, v1);
            PutPoint(pos, uv, 5, x1, y0, z, u1, v0);
            PutColours(&batch.colours[i * 4],
                       plainColour ? quad.colour : YOXModulateColor(quad.colour, tint));
        }
    }
    return drawn;
}
