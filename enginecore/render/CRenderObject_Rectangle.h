#pragma once
// CRenderObject_Rectangle ("Rectangle"): a filled and/or outlined rectangle. The fill is
// one colour, or with "IsGradient" four corner colours blended across (top-left LeftColor,
// top-right TopColor, bottom-right RightColor, bottom-left BottomColor); the outline has
// a colour per edge.

#include <cstdint>

#include "render/IRender.h"
#include "render/YOXRenderColor.h"

class CRenderObject_Rectangle final : public IRender {
public:
    CRenderObject_Rectangle();

    const char* GetID() const override { return "Rectangle"; }
    // Stored form: FillColor, LeftColor, TopColor, RightColor, BottomColor (each alpha, red,
    // blue, green), IsFill, IsDrawFrame, nFrameWidth, IsGradient.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    int32_t IsFill = 0;
    int32_t IsGradient = 0;
    int32_t IsDrawFrame = 0;
    int32_t nFrameWidth = 1;
    YOXRenderColor FillColor{100, 100, 100, 255};
    YOXRenderColor LeftColor;  // the edge colours are opaque white
    YOXRenderColor TopColor;
    YOXRenderColor RightColor;
    YOXRenderColor BottomColor;

private:
    void DrawFrame(CYOXDC& dc, const YOXRect& r);
};
