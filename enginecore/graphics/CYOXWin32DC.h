/*
 * Declares a CYOXDC that draws in software into a plain 32-bit pixel array, which comes from the
 * host or is owned and is exposed by GetPixelBuffer. Drawing state is a clip stack, a blend mode
 * with its pixel function, a line width, and an invalidation region that InvalidateRect grows and
 * Flip presents. Records and the colour and transform stacks are stubs returning 0, or white for
 * GetColor. BeginScene, EndScene, ReleaseBuffers and ResetState do nothing. Resize makes a new
 * surface and empties the clip stack.
 */
#pragma once
// CYOXWin32DC ("Win32DC"): software drawing into an RGBA32 surface (red in the lowest
// byte, rows GetWidth() pixels long). Every drawing operation goes pixel by pixel through
// the pixel function of the current blend mode. The surface comes from the host's
// createBuffer callback or is the context's own. Vertex records and the colour and
// transform stacks are not supported (they return 0).

#include <vector>

#include "graphics/CYOXDC.h"
#include "graphics/CYOXDCHost.h"
#include "graphics/YOXBlendFunc.h"

class CYOXWin32DC final : public CYOXDC {
public:
    CYOXWin32DC();
    ~CYOXWin32DC() override;
    using CYOXDC::FillRect;

    void PushClipRect(const YOXRect& rect, bool replace) override;
    void PopClipRect() override;
    void GetClipRect(YOXRect& out) override { out = CurrentClip(); }

    int SetBlendMode(int mode) override;
    int GetBlendMode() override { return m_nBlendMode; }
    void SetXorColor(YOXColor colour) override { m_xorColour = colour; }

    void InvalidateRect(const YOXRect& rect, bool keepAccumulated) override;
    void GetInvalidateRect(YOXRect& out) override { out = m_invalid; }
    void GetLastInvalidateRect(YOXRect& out) override { out = m_lastInvalid; }
    void SetInvalidate(bool ignore) override { m_bIgnoreInvalidate = ignore; }
    int IsDirty() override { return m_bDirty ? 1 : 0; }
    void RequestRedraw() override;

    int DrawImage(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                  YOXColor colour) override;
    int DrawImageOutlined(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                          YOXColor outline, YOXColor colour) override;
    int DrawImageScaled(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                        YOXColor colour) override;
    int DrawImageRotated(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                         YOXColor colour, float angle) override;

    int IsRecordValid(YOXRecordHandle) override { return 0; }
    YOXRecordHandle CreateRecord() override { return 0; }
    void DeleteRecord(YOXRecordHandle) override {}
    void BeginRecord(YOXRecordHandle) override {}
    void EndRecord(YOXRecordHandle) override {}
    void DrawRecord(YOXRecordHandle) override {}

    int DrawRect(const YOXRect& rect, YOXColor colour) override;
    int FillRect(const YOXRect& rect, YOXColor topLeft, YOXColor topRight, YOXColor bottomRight,
                 YOXColor bottomLeft) override;
    int SetPixel(const YOXPoint& point, YOXColor colour) override;
    int DrawHLine(const YOXPoint& point, int length, YOXColor colour) override;
    int DrawVLine(const YOXPoint& point, int length, YOXColor colour) override;
    int DrawLine(const YOXPoint& from, const YOXPoint& to, YOXColor colour) override;
    int SetLineWidth(int width) override;
    int GetLineWidth() override { return m_nLineWidth; }
    int DrawEllipse(const YOXRect& rect, YOXColor colour) override;
    int FillEllipse(const YOXRect& rect, YOXColor colour) override;

    int PushColor(YOXColor) override { return 0; }
    int PopColor(YOXColor*) override { return 0; }
    YOXColor GetColor() override { return kYOXWhite; }
    int PushTransform(int, int, float, float) override { return 0; }
    int PopTransform() override { return 0; }

    void Clear() override;
    void BeginScene() override {}
    void EndScene() override {}
    int Flip() override;

    int Init(int width, int height, CYOXDCHost* host) override;
    void ReleaseBuffers() override {}
    void Resize(int width, int height) override;
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    uint32_t* GetPixelBuffer() override { return m_pPixels; }
    int GetPixelFormat() override { return 0; }
    void SetDepth(float depth) override { m_fDepth = depth; }
    float GetDepth() override { return m_fDepth; }
    void ResetState() override {}
    bool IsOpenGL() const override { return false; }

private:
    bool CreateSurface(int width, int height);
    void ReleaseSurface();
    YOXRect CurrentClip() const;
    // Current clip within the surface.
    YOXRect DrawArea() const;
    // Writes one pixel through the blend function with white as the third argument. Points outside
    // area are ignored, so callers need no bounds check of their own.
    void Plot(int x, int y, YOXColor colour, const YOXRect& area) {
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
        uint32_t& d = m_pPixels[static_cast<size_t>(y) * m_nWidth + x];
        d = m_pFunc(d, colour, kYOXWhite);
    }
    void FillSpan(int y, int x0, int x1, YOXColor colour, const YOXRect& area);
    // Image drawing: target pixel (x, y) takes the source pixel sample(x, y) wants.
    template <class Sample>
    int DrawMapped(ITextureObject* texture, const YOXRect& bounds, YOXColor colour, Sample sample);

    // A copy of the host's callbacks. Init sets it to empty callbacks when there is no host.
    CYOXDCHost m_host;
    bool m_bHasHost = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    // Points into the host buffer or into m_ownPixels; each row is m_nWidth pixels long.
    uint32_t* m_pPixels = nullptr;
    // Decides whether ReleaseSurface hands the buffer back to the host.
    bool m_bHostBuffer = false;
    std::vector<uint32_t> m_ownPixels;
    // Clip stack whose top is the current clip. It is cleared whenever a surface is made.
    std::vector<YOXRect> m_clips;
    int m_nBlendMode = BM_REPLACE;
    // The pixel function of m_nBlendMode; SetBlendMode changes both or neither.
    YOXPixelFunc m_pFunc;
    YOXColor m_xorColour = 0;
    // Kept in 1..255 by SetLineWidth.
    int m_nLineWidth = 1;
    float m_fDepth = 0;
    // Region invalidated since the last Flip, which presents and clears it.
    YOXRect m_invalid;
    // The latest invalidated rect that was not already inside the previous one.
    YOXRect m_lastInvalid;
    // Set by InvalidateRect and cleared by Flip.
    bool m_bDirty = false;
    // While set, InvalidateRect returns at once.
    bool m_bIgnoreInvalidate = false;
};
