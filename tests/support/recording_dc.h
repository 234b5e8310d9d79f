/*
 * A CYOXDC for tests that draws nothing but records what callers do with it. Clip, colour and
 * transform pushes and pops are logged as text while logState is set, and redraw, release and
 * reset are always logged. Invalidated rectangles are kept in order and set dirty. Clips are kept
 * on a real stack: a push is either the given rect or that rect combined with the current top
 * through Interset, and an empty stack stands for the whole width × height surface, so GetClipRect
 * answers as a working context would. Drawing and record calls return 0 or do nothing, and Init
 * and Resize only store the size.
 */
#pragma once
// RecordingDC: a drawing context for tests. It draws nothing; it keeps a clip stack (so
// callers see the clip they pushed) and logs every call that matters to the engine's
// render pass, invalidation and presenting.

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/CYOXDC.h"

class RecordingDC : public CYOXDC {
public:
    std::vector<std::string> log;
    // The back element is the current clip; PopClipRect removes it.
    std::vector<YOXRect> clips;  // the stack; empty means the whole surface
    // Every InvalidateRect in call order; only the last one is reported back.
    std::vector<YOXRect> invalidated;
    int width = 1024, height = 768;
    // Set to 1 by InvalidateRect and never reset.
    int dirty = 0;
    int redrawRequests = 0;
    int blend = 0;
    bool logState = true;  // colour, transform and clip calls

    static std::string Rect(const YOXRect& r) {
        char b[64];
        // Fields are printed in the order left, right, top, bottom, e.g. "(0,1024,0,768)" for the
        // whole default surface.
        std::snprintf(b, sizeof(b), "(%d,%d,%d,%d)", r.left, r.right, r.top, r.bottom);
        return b;
    }

    void PushClipRect(const YOXRect& rect, bool replace) override {
        YOXRect top = Current();
        // Without replace the new clip is computed against the current top, so an empty stack
        // combines with the full surface.
        clips.push_back(replace ? rect : rect.Interset(top));
        if (logState) log.push_back("clip" + Rect(clips.back()));
    }
    void PopClipRect() override {
        // A pop on an empty stack changes nothing but is still logged.
        if (!clips.empty()) clips.pop_back();
        if (logState) log.push_back("unclip");
    }
    void GetClipRect(YOXRect& out) override { out = Current(); }
    int SetBlendMode(int mode) override {
        const int previous = blend;
        blend = mode;
        return previous;
    }
    int GetBlendMode() override { return blend; }
    void SetXorColor(YOXColor) override {}
    void InvalidateRect(const YOXRect& rect, bool) override {
        invalidated.push_back(rect);
        dirty = 1;
    }
    void GetInvalidateRect(YOXRect& out) override {
        // An empty list answers with a default-constructed rect.
        out = invalidated.empty() ? YOXRect{} : invalidated.back();
    }
    void GetLastInvalidateRect(YOXRect& out) override { GetInvalidateRect(out); }
    void SetInvalidate(bool) override {}
    int IsDirty() override { return dirty; }
    void RequestRedraw() override {
        ++redrawRequests;
        log.push_back("redraw");
    }
    int DrawImage(ITextureObject*, const YOXRect&, const YOXRect&, YOXColor) override { return 0; }
    int DrawImageOutlined(ITextureObject*, const YOXRect&, const YOXRect&, YOXColor,
                          YOXColor) override {
        return 0;
    }
    int DrawImageScaled(ITextureObject*, const YOXRect&, const YOXRect&, YOXColor) override {
        return 0;
    }
    int DrawImageRotated(ITextureObject*, const YOXRect&, const YOXRect&, YOXColor,
                         float) override {
        return 0;
    }
    int IsRecordValid(YOXRecordHandle) override { return 0; }
    YOXRecordHandle CreateRecord() override { return 0; }
    void DeleteRecord(YOXRecordHandle) override {}
    void BeginRecord(YOXRecordHandle) override {}
    void EndRecord(YOXRecordHandle) override {}
    void DrawRecord(YOXRecordHandle) override {}
    int DrawRect(const YOXRect&, YOXColor) override { return 0; }
    int FillRect(const YOXRect&, YOXColor, YOXColor, YOXColor, YOXColor) override { return 0; }
    int SetPixel(const YOXPoint&, YOXColor) override { return 0; }
    int DrawHLine(const YOXPoint&, int, YOXColor) override { return 0; }
    int DrawVLine(const YOXPoint&, int, YOXColor) override { return 0; }
    int DrawLine(const YOXPoint&, const YOXPoint&, YOXColor) override { return 0; }
    // Line width is fixed at 1 whatever is set.
    int SetLineWidth(int) override { return 1; }
    int GetLineWidth() override { return 1; }
    int DrawEllipse(const YOXRect&, YOXColor) override { return 0; }
    int FillEllipse(const YOXRect&, YOXColor) override { return 0; }
    int PushColor(YOXColor colour) override {
        if (logState) {
            char b[32];
            std::snprintf(b, sizeof(b), "colour(%08x)", colour);
            log.push_back(b);
        }
        return 1;
    }
    int PopColor(YOXColor*) override {
        if (logState) log.push_back("uncolour");
        return 1;
    }
    // The colour stack is not kept; callers always read white.
    YOXColor GetColor() override { return kYOXWhite; }
    int PushTransform(int x, int y, float sx, float sy) override {
        if (logState) {
            char b[64];
            std::snprintf(b, sizeof(b), "transform(%d,%d,%g,%g)", x, y, sx, sy);
            log.push_back(b);
        }
        return 1;
    }
    int PopTransform() override {
        if (logState) log.push_back("untransform");
        return 1;
    }
    void Clear() override {}
    void BeginScene() override {}
    void EndScene() override {}
    int Flip() override { return 0; }
    int Init(int w, int h, CYOXDCHost*) override {
        width = w;
        height = h;
        return 1;
    }
    void ReleaseBuffers() override { log.push_back("release"); }
    void Resize(int w, int h) override {
        width = w;
        height = h;
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void SetDepth(float) override {}
    float GetDepth() override { return 0; }
    void ResetState() override { log.push_back("reset"); }
    bool IsOpenGL() const override { return false; }

private:
    // Uses the same left, right, top, bottom order as Rect, so an empty stack gives
    // (0,width,0,height).
    YOXRect Current() const { return clips.empty() ? YOXRect{0, width, 0, height} : clips.back(); }
};
