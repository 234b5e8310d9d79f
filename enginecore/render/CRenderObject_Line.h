#pragma once
// CRenderObject_Line ("Line"): one straight line across the object's rectangle, clipped to
// it: a diagonal rising or falling from the left edge, or the vertical or horizontal
// middle line.

#include <cstdint>

#include "render/IRender.h"
#include "render/YOXRenderColor.h"

class CRenderObject_Line final : public IRender {
public:
    enum LineType : int32_t { Ascend = 0, Descend = 1, Vertical = 2, Horizon = 3 };

    CRenderObject_Line();

    const char* GetID() const override { return "Line"; }
    // Stored form: LineColor (alpha, red, blue, green), nLineWidth, nLineType.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // End points of the line in the (ordered) rectangle r, as the drawing context takes
    // them: the pixels from `from` up to, not including, `to`. False for an unknown type.
    static bool GetEndPoints(int32_t type, const YOXRect& r, YOXPoint& from, YOXPoint& to);

    int32_t nLineType = Ascend;
    int32_t nLineWidth = 1;
    YOXRenderColor LineColor;  // opaque white
};
