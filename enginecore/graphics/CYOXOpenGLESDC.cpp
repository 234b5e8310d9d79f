/*
 * Keeps the OpenGL context's clip, colour, transform and blend state and writes vertices into its
 * batch. A clip push either intersects with the current top or replaces it, then refreshes m_area
 * (the clip cut to the int16 guard square), which Prepare copies into line runs. Prepare flushes a
 * full batch before setting the run state. PutQuad and PutVertex then fill the slots the batch's
 * Append returns, flipping y against the height when m_bFlip is set and writing the current depth.
 * Flush closes the run, saves open records and executes the batch.
 */
#include "graphics/CYOXOpenGLESDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/CYOXContext.h"
#include "graphics/ITextureObject.h"
#include "graphics/YOXDrawGeometry.h"
#include "graphics/YOXHeadlessGL.h"
#include "graphics/YOXVertexRecord.h"
#include "services/YOXCoreCfg.h"

using yox::IntersectSpan;
using yox::IsSpanEmpty;
using yox::Normalized;

namespace {

// Vertex positions are int16: drawing is limited to this square around the origin.
constexpr YOXRect kGuard(-16384, 16384, -16384, 16384);

}  // namespace

CYOXOpenGLESDC::CYOXOpenGLESDC() : m_pBatch(std::make_unique<CYOXGLBatch>()) {}

// Without an own context, the buffers are released on whatever context is current. With one, it is
// made current first so its own buffers are the ones released.
CYOXOpenGLESDC::~CYOXOpenGLESDC() {
    if (!m_pOwnGL) {
        ReleaseBuffers();
        return;
    }
    // The buffers belong to the own context; another context current now stays current.
    YOXKeepCurrentGL keep;
    keep.Exclude(m_pOwnGL->GetHandle());
    m_pOwnGL->MakeCurrent();
    ReleaseBuffers();
    m_pOwnGL.reset();
}

// Falls back to the global configuration when none was set. CfgBool gives false when neither
// exists.
IYOXCoreCfg* CYOXOpenGLESDC::Cfg() const {
    return m_pCfg ? m_pCfg : YOXGetCfg();
}

bool CYOXOpenGLESDC::CfgBool(const char* name) const {
    IYOXCoreCfg* cfg = Cfg();
    return cfg && cfg->GetBool(name);
}

// ---- Clipping.

YOXRect CYOXOpenGLESDC::CurrentClip() const {
    // With no clip pushed, the clip is the whole surface: 0..width by 0..height.
    return m_clips.empty() ? YOXRect(0, m_nWidth, 0, m_nHeight) : m_clips.back();
}

void CYOXOpenGLESDC::UpdateArea() {
    // Must run after every clip change, because Prepare and the primitives read m_area rather than
    // the stack.
    m_area = IntersectSpan(CurrentClip(), kGuard);
}

void CYOXOpenGLESDC::PushClipRect(const YOXRect& rect, bool replace) {
    const YOXRect r = Normalized(rect);
    // Rectangles are (left, right, top, bottom). Pushing (50, 200, 50, 200) over (0, 100, 0, 100)
    // stores (50, 100, 50, 100). With replace, it is stored as given, even beyond the parent.
    m_clips.push_back(replace ? r : IntersectSpan(r, CurrentClip()));
    UpdateArea();
}

void CYOXOpenGLESDC::PopClipRect() {
    // An unbalanced pop leaves the stack empty, so the clip returns to the full surface.
    if (!m_clips.empty()) m_clips.pop_back();
    UpdateArea();
}

// ---- State.

int CYOXOpenGLESDC::SetBlendMode(int mode) {
    const int previous = m_nBlendMode;
    // An out-of-range mode is ignored, but the current mode is still returned.
    if (mode >= 0 && mode < BM_COUNT) m_nBlendMode = mode;
    return previous;
}

int CYOXOpenGLESDC::SetLineWidth(int width) {
    const int previous = m_nLineWidth;
    // For example, 0 becomes 1 and 300 becomes 255. The result fits the uint16 run parameter.
    m_nLineWidth = std::clamp(width, 1, 255);
    return previous;
}

int CYOXOpenGLESDC::PushColor(YOXColor colour) {
    // The new colour is the old one modulated by the argument, so nested pushes accumulate. The
    // old one is saved for PopColor.
    m_colours.push_back(m_colour);
    m_colour = YOXModulateColor(m_colour, colour);
    return 1;
}

int CYOXOpenGLESDC::PopColor(YOXColor* out) {
    // On an empty stack this returns 0 and leaves out untouched. Otherwise out gets the colour
    // being removed.
    if (m_colours.empty()) return 0;
    if (out) *out = m_colour;
    m_colour = m_colours.back();
    m_colours.pop_back();
    return 1;
}

// Composes with the current map p -> offset + (p - origin) * scale. From identity, push(10, 20, 2,
// 2) gives offsetX 10 and originX 10, so x = 15 maps to 10 + 5 * 2 = 20.
int CYOXOpenGLESDC::PushTransform(int x, int y, float scaleX, float scaleY) {
    m_transforms.push_back(m_transform);
    Transform& t = m_transform;
    t.offsetX = (x - t.originX) * t.scaleX + t.offsetX;
    t.offsetY = (y - t.originY) * t.scaleY + t.offsetY;
    t.originX = static_cast<float>(x);
    t.originY = static_cast<float>(y);
    t.scaleX *= scaleX;
    t.scaleY *= scaleY;
    UpdateIdentity();
    return 1;
}

int CYOXOpenGLESDC::PopTransform() {
    if (m_transforms.empty()) return 0;
    m_transform = m_transforms.back();
    m_transforms.pop_back();
    UpdateIdentity();
    return 1;
}

void CYOXOpenGLESDC::UpdateIdentity() {
    const Transform& t = m_transform;
    // True only when the map sends every point to itself. TransformPoint and TransformRect then
    // return at once.
    m_bIdentity =
        t.scaleX == 1 && t.scaleY == 1 && t.offsetX == t.originX && t.offsetY == t.originY;
}

YOXPoint CYOXOpenGLESDC::TransformPoint(const YOXPoint& p) const {
    if (IsIdentityTransform()) return p;
    const Transform& t = m_transform;
    // Rounds half up via floor(v + 0.5): 1.5 gives 2. The clamp to +-1e9 keeps the int32 cast in
    // range for far points or large scales.
    auto map = [](double v, double origin, double offset, double scale) {
        return static_cast<int32_t>(
            std::clamp(std::floor(offset + (v - origin) * scale + 0.5), -1e9, 1e9));
    };
    return {map(p.x, t.originX, t.offsetX, t.scaleX), map(p.y, t.originY, t.offsetY, t.scaleY)};
}

YOXRect CYOXOpenGLESDC::TransformRect(const YOXRect& r) const {
    if (IsIdentityTransform()) return r;
    const YOXPoint a = TransformPoint({r.left, r.top}), b = TransformPoint({r.right, r.bottom});
    // A negative scale swaps the edges, so the result is normalized.
    return Normalized({a.x, b.x, a.y, b.y});
}

// ---- Invalidation.

void CYOXOpenGLESDC::InvalidateRect(const YOXRect& rect, bool keepAccumulated) {
    if (m_bIgnoreInvalidate) return;
    // Grows by a pixel and clamps at zero: (0, 10, 0, 10) becomes (-1, 11, -1, 11), then (0, 11,
    // 0, 11).
    YOXRect r = yox::GrowSpan(Normalized(rect), 1);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::max(r.right, 0);
    r.bottom = std::max(r.bottom, 0);
    m_bDirty = true;
    // With keepAccumulated, the union is left alone, but the context is still marked dirty and the
    // last rectangle is still updated.
    if (!keepAccumulated) {
        if (IsSpanEmpty(m_invalid))
            m_invalid = r;
        else
            m_invalid.Combine(r);
    }
    // The last rectangle is kept when it already contains r, and replaced otherwise.
    if (!m_lastInvalid.IsIncludeRect(r)) m_lastInvalid = r;
}

void CYOXOpenGLESDC::RequestRedraw() {
    if (m_host.requestRedraw) m_host.requestRedraw();
}

// ---- Appending.

void CYOXOpenGLESDC::Prepare(int vertices, uint8_t kind, uint32_t texture) {
    // Flushing before the state is set makes a primitive that does not fit start its run in an
    // empty batch.
    if (!m_pBatch->Fits(vertices)) Flush();
    YOXDrawCommand state;
    state.kind = kind;
    state.blend = static_cast<uint8_t>(m_nBlendMode);
    if (kind == YOX_PRIM_TEXTURED) state.texture = texture;
    if (kind == YOX_PRIM_LINES) {
        // The area lies inside the int16 guard square.
        state.param = static_cast<uint16_t>(m_nLineWidth);
        state.clip = {int16_t(m_area.left), int16_t(m_area.right), int16_t(m_area.top),
                      int16_t(m_area.bottom)};
    }
    m_pBatch->SetState(state);
}

// The allocated size is asked for every quad: ShrinkTo changes it, and a freed texture's
// name and address may come back with another size within one batch.
void CYOXOpenGLESDC::SelectTexture(ITextureObject* texture, uint32_t name) {
    const int w = texture->GetTextureWidth(), h = texture->GetTextureHeight();
    // Same name and size keep the reciprocals. max(w, 1) avoids dividing by zero for a zero-sized
    // texture.
    if (name == m_nTexName && w == m_nTexW && h == m_nTexH) return;
    m_nTexName = name;
    m_nTexW = w;
    m_nTexH = h;
    m_fInvTexW = 1.0f / std::max(w, 1);
    m_fInvTexH = 1.0f / std::max(h, 1);
}

void CYOXOpenGLESDC::PutQuad(int i, int l, int t, int r, int b, float u0, float v0, float u1,
                             float v1, YOXColor tl, YOXColor tr, YOXColor br, YOXColor bl) {
    CYOXGLBatch& batch = *m_pBatch;
    if (m_bFlip) {
        // With height 100, t = 10 becomes 90.
        t = m_nHeight - t;
        b = m_nHeight - b;
    }
    // Plain stores from registers: reading back what was just written stalls the CPU.
    const int16_t x0 = int16_t(l), x1 = int16_t(r), y0 = int16_t(t), y1 = int16_t(b), z = m_nDepthZ;
    // Triangles (x0,y0)(x1,y0)(x0,y1) and (x1,y1)(x0,y1)(x1,y0). The texture coordinates and
    // corner colours follow the same vertex order.
    const int16_t pos[18] = {x0, y0, z, x1, y0, z, x0, y1, z, x1, y1, z, x0, y1, z, x1, y0, z};
    std::memcpy(&batch.positions[i * 3], pos, sizeof pos);
    const float uv[12] = {u0, v0, u1, v0, u0, v1, u1, v1, u0, v1, u1, v0};
    std::memcpy(&batch.texcoords[i * 2], uv, sizeof uv);
    constexpr float k = 1.0f / 255.0f;
    auto toFloat = [](YOXColor c, float out[4]) {
        out[0] = YOXColorR(c) * k;
        out[1] = YOXColorG(c) * k;
        out[2] = YOXColorB(c) * k;
        out[3] = YOXColorA(c) * k;
    };
    float* out = &batch.colours[i * 4];
    float c0[4];
    toFloat(tl, c0);
    // A uniform quad converts one colour and copies it to all six vertices.
    if (tl == tr && tr == br && br == bl) {
        for (int v = 0; v < 6; ++v)
            std::memcpy(out + v * 4, c0, sizeof c0);
        return;
    }
    float c1[4], c2[4], c3[4];
    toFloat(tr, c1);
    toFloat(br, c2);
    toFloat(bl, c3);
    const float* order[6] = {c0, c1, c3, c2, c3, c1};
    for (int v = 0; v < 6; ++v)
        std::memcpy(out + v * 4, order[v], sizeof c0);
}

using yox::RoundHalfAway;

void CYOXOpenGLESDC::PutVertex(int i, float x, float y, float u, float v, YOXColor colour) {
    CYOXGLBatch& b = *m_pBatch;
    int16_t* p = &b.positions[i * 3];
    // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
    p[0] = static_cast<int16_t>(RoundHalfAway(x));
    p[1] = static_cast<int16_t>(RoundHalfAway(m_bFlip ? m_nHeight - y : y));
    p[2] = m_nDepthZ;
    b.texcoords[i * 2] = u;
    b.texcoords[i * 2 + 1] = v;
    float* c = &b.colours[i * 4];
    constexpr float k = 1.0f / 255.0f;
    c[0] = YOXColorR(colour) * k;
    c[1] = YOXColorG(colour) * k;
    c[2] = YOXColorB(colour) * k;
    c[3] = YOXColorA(colour) * k;
}

void CYOXOpenGLESDC::Flush() {
    // The open run is closed before records are saved and the batch is executed.
    m_pBatch->Close();
    SaveOpenRecords();
    ExecuteBatch();
}
