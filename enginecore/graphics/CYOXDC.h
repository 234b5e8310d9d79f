#pragma once
// CYOXDC: the drawing context. All engine drawing goes through one object of a class
// derived from it: "OpenGLESDC" (CYOXOpenGLESDC, the OpenGL batch renderer) or "Win32DC"
// (CYOXWin32DC, software drawing into an RGBA32 surface).
//
// Conventions:
// - Colours are YOXColor (red in the lowest byte).
// - Rectangles are pixel spans: (left, right, top, bottom) covers the pixels x with
//   left <= x < right and y with top <= y < bottom. Clip rectangles use the same rule, so
//   the whole surface is (0, width, 0, height) and its last row and column are drawn.
// - Source rectangles of images are in pixels of the texture's allocated area.
// - Operations that draw return 1 when something was drawn, 0 when it clipped to nothing.

#include <cstdint>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "graphics/YOXColor.h"
#include "graphics/YOXSpriteQuad.h"

class ITextureObject;
class IYOXCoreCfg;
struct CYOXDCHost;

// Blend modes; the same values are every render object's "nBlendMode".
enum YOXBlendMode : int {
    BM_REPLACE = 0,
    BM_BLEND = 1,
    BM_RGB_ONLY = 2,
    BM_ALPHA_ONLY = 3,
    BM_TRANSPARENT = 4,
    BM_AND = 5,
    BM_NOT = 6,
    BM_XOR = 7,
    BM_XOR_DEST = 8,
    BM_ADDITIVE = 9,
    BM_SET = 10,
    BM_COUNT = 11,
};

// Handle of a vertex record: 24-bit slot index, 8-bit generation; 0 is never valid.
using YOXRecordHandle = uint32_t;

class CYOXDC {
public:
    CYOXDC() = default;
    CYOXDC(const CYOXDC&) = delete;
    CYOXDC& operator=(const CYOXDC&) = delete;
    virtual ~CYOXDC() = default;

    // ---- Queries without drawing effect (kept for callers that probe the context).
    virtual int GetCaps() { return 0; }
    virtual int GetCaps2() { return 0; }

    // ---- Clipping. The current clip is the top of the stack, or the whole surface.
    // Pushes rect (intersected with the previous top unless replace is set).
    virtual void PushClipRect(const YOXRect& rect, bool replace) = 0;
    virtual void PopClipRect() = 0;
    virtual void GetClipRect(YOXRect& out) = 0;

    // ---- State. SetBlendMode returns the previous mode.
    virtual int SetBlendMode(int mode) = 0;
    virtual int GetBlendMode() = 0;
    virtual void SetXorColor(YOXColor colour) = 0;

    // ---- Invalidation and presenting.
    // Marks rect (grown by one pixel, clamped at 0) dirty; unless keepAccumulated is set
    // it is merged into the accumulated invalid rectangle. Ignored while SetInvalidate(true).
    virtual void InvalidateRect(const YOXRect& rect, bool keepAccumulated) = 0;
    virtual void GetInvalidateRect(YOXRect& out) = 0;
    // The last rectangle passed to InvalidateRect that was not inside the one before.
    virtual void GetLastInvalidateRect(YOXRect& out) = 0;
    virtual void SetInvalidate(bool ignore) = 0;
    virtual int IsDirty() = 0;
    // Asks the host for a frame.
    virtual void RequestRedraw() = 0;

    // ---- Images. texture may be null (nothing is drawn).
    virtual int DrawImage(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                          YOXColor colour) = 0;
    // Six copies in outline colour offset by one pixel, then the image in colour.
    virtual int DrawImageOutlined(ITextureObject* texture, const YOXRect& source,
                                  const YOXRect& target, YOXColor outline, YOXColor colour) = 0;
    // Scales source onto target.
    virtual int DrawImageScaled(ITextureObject* texture, const YOXRect& source,
                                const YOXRect& target, YOXColor colour) = 0;
    // Scales source onto target, turned by angle radians (counter-clockwise on screen)
    // about the target's centre.
    virtual int DrawImageRotated(ITextureObject* texture, const YOXRect& source,
                                 const YOXRect& target, YOXColor colour, float angle) = 0;
    // One quad as a sprite draws it: turned when its angle is not 0, otherwise copied when
    // target and source have the same size and scaled when they differ.
    int DrawSpriteQuad(ITextureObject* texture, const YOXRect& source, const YOXSpriteQuad& quad);
    // A run of quads of one texture and source rectangle (the particles of an emitter),
    // drawn exactly as DrawSpriteQuad draws each in turn. Returns 1 when any was drawn.
    virtual int DrawSpriteQuads(ITextureObject* texture, const YOXRect& source,
                                const YOXSpriteQuad* quads, int count);

    // ---- Vertex records: a recorded run of drawing replayed as it was.
    virtual int IsRecordValid(YOXRecordHandle handle) = 0;
    virtual YOXRecordHandle CreateRecord() = 0;
    virtual void DeleteRecord(YOXRecordHandle handle) = 0;
    virtual void BeginRecord(YOXRecordHandle handle) = 0;
    virtual void EndRecord(YOXRecordHandle handle) = 0;
    virtual void DrawRecord(YOXRecordHandle handle) = 0;

    // ---- Shapes.
    virtual int DrawRect(const YOXRect& rect, YOXColor colour) = 0;
    // Corner colours top-left, top-right, bottom-right, bottom-left (interpolated where the
    // context can; the software context fills with the first).
    virtual int FillRect(const YOXRect& rect, YOXColor topLeft, YOXColor topRight,
                         YOXColor bottomRight, YOXColor bottomLeft) = 0;
    int FillRect(const YOXRect& rect, YOXColor colour) {
        return FillRect(rect, colour, colour, colour, colour);
    }
    virtual int SetPixel(const YOXPoint& point, YOXColor colour) = 0;
    // Lines of length pixels from point, to the right or downwards.
    virtual int DrawHLine(const YOXPoint& point, int length, YOXColor colour) = 0;
    virtual int DrawVLine(const YOXPoint& point, int length, YOXColor colour) = 0;
    virtual int DrawLine(const YOXPoint& from, const YOXPoint& to, YOXColor colour) = 0;
    // Returns the previous width.
    virtual int SetLineWidth(int width) = 0;
    virtual int GetLineWidth() = 0;
    virtual int DrawEllipse(const YOXRect& rect, YOXColor colour) = 0;
    virtual int FillEllipse(const YOXRect& rect, YOXColor colour) = 0;

    // ---- Colour and transform stacks (the software context does not support them and
    // returns 0).
    // The new current colour is the old one modulated by colour.
    virtual int PushColor(YOXColor colour) = 0;
    // Restores the previous colour; out (optional) receives the colour that was current.
    virtual int PopColor(YOXColor* out) = 0;
    virtual YOXColor GetColor() = 0;
    // Scales by (scaleX, scaleY) about (x, y), on top of the current transform.
    virtual int PushTransform(int x, int y, float scaleX, float scaleY) = 0;
    virtual int PopTransform() = 0;

    // ---- Frame.
    virtual void Clear() = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Presents; returns 1 when presenting was skipped, 0 otherwise.
    virtual int Flip() = 0;

    // ---- Surface.
    // Returns 1 on success, 0 on failure. host may be null.
    virtual int Init(int width, int height, CYOXDCHost* host) = 0;
    virtual void ReleaseBuffers() = 0;
    virtual void Resize(int width, int height) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual int GetBytesPerPixel() { return 4; }
    // Pixels of a software surface (rows of GetWidth() pixels), or null.
    virtual uint32_t* GetPixelBuffer() { return nullptr; }
    virtual int GetPixelFormat() { return 516; }
    virtual void SetDepth(float depth) = 0;
    virtual float GetDepth() = 0;
    // Recreates the GPU objects (after the host lost its OpenGL context).
    virtual void ResetState() = 0;
    // True for the OpenGL context (textures are made of the OpenGL kind for it).
    virtual bool IsOpenGL() const = 0;

    // ---- Plain settings kept for hosts and scripts; no drawing effect.
    void SetIntSetting(int slot, int32_t value) {
        if (slot >= 0 && slot < kSettingCount) m_aSettings[slot] = value;
    }
    int32_t GetIntSetting(int slot) const {
        return slot >= 0 && slot < kSettingCount ? m_aSettings[slot] : 0;
    }

    // ---- Configuration read by the context ("IsCocos2D", "IsInitGLed", "IsNotActive", ...)
    // and written ("batch_count"). Without a store every key reads as its default.
    void SetCfg(IYOXCoreCfg* cfg) { m_pCfg = cfg; }
    IYOXCoreCfg* GetCfg() const { return m_pCfg; }

protected:
    static constexpr int kSettingCount = 4;
    int32_t m_aSettings[kSettingCount] = {};
    IYOXCoreCfg* m_pCfg = nullptr;
};
