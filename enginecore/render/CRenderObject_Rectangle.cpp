#include "render/CRenderObject_Rectangle.h"

#include <algorithm>

#include "common/CIArchive.h"
#include "graphics/CYOXDC.h"
#include "property/CIEditHook.h"

namespace {

int32_t Sat(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CRenderObject_Rectangle::CRenderObject_Rectangle() {
    SetPropertySink(ClassSink<CRenderObject_Rectangle>());
    // Fills the window.
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
}

void CRenderObject_Rectangle::Serial(CIArchive& ar) {
    YOXFieldRun<36> run(ar);
    for (YOXRenderColor* c : {&FillColor, &LeftColor, &TopColor, &RightColor, &BottomColor})
        YOXAddRenderColor(run, *c);
    if (run(IsFill)(IsDrawFrame)(nFrameWidth)(IsGradient).Transfer() && ar.IsLoading()) {
        // Stored booleans are true only when exactly 1.
        for (int32_t* b : {&IsFill, &IsDrawFrame, &IsGradient})
            *b = *b == 1 ? 1 : 0;
    }
}

void CRenderObject_Rectangle::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Rect", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditBOOL(&IsGradient, "IsGradient", PK_CHOICE_INDEX, "false|true|");
    sink->EditBOOL(&IsFill, "IsFill", PK_CHOICE_INDEX, "false|true|");
    sink->EditBOOL(&IsDrawFrame, "IsDrawFrame", PK_CHOICE_INDEX, "false|true|");
    sink->EditInt(&nFrameWidth, "nFrameWidth", PK_SLIDER, "0:255");
    YOXDeclareRenderColor(sink, FillColor, "FillColor");
    YOXDeclareRenderColor(sink, LeftColor, "LeftColor");
    YOXDeclareRenderColor(sink, TopColor, "TopColor");
    YOXDeclareRenderColor(sink, RightColor, "RightColor");
    YOXDeclareRenderColor(sink, BottomColor, "BottomColor");
    sink->PopGroup();
}

void CRenderObject_Rectangle::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc) return;
    YOXRect r = LayoutRect.GetRect(rect);
    r.Normalize();
    if (IsFill) {
        if (IsGradient)
            dc->FillRect(r, LeftColor.Get(), TopColor.Get(), RightColor.Get(), BottomColor.Get());
        else
            dc->FillRect(r, FillColor.Get());
    }
    if (IsDrawFrame) DrawFrame(*dc, r);
}

// The edges lie on the outermost rows and columns of r, centred across their width as
// every line is. The top and bottom edges span the full outer width (square corners);
// the side edges fill the rows between them, so every pixel is drawn once.
void CRenderObject_Rectangle::DrawFrame(CYOXDC& dc, const YOXRect& r) {
    const int64_t w = r.right - int64_t{r.left}, h = r.bottom - int64_t{r.top};
    if (w <= 0 || h <= 0) return;
    const int previous = dc.SetLineWidth(nFrameWidth);
    const int width = dc.GetLineWidth();
    // A line of that width covers from lo before to hi after its position.
    const int64_t lo = (width - 1) / 2, hi = width / 2;
    const int64_t x0 = r.left - lo, x1 = r.right + hi;
    const int32_t lastRow = Sat(int64_t{r.bottom} - 1), lastColumn = Sat(int64_t{r.right} - 1);
    dc.DrawHLine({Sat(x0), r.top}, Sat(x1 - x0), TopColor.Get());
    if (h > 1) dc.DrawHLine({Sat(x0), lastRow}, Sat(x1 - x0), BottomColor.Get());
    const int64_t y0 = r.top + hi + 1, y1 = h > 1 ? lastRow - lo : y0;
    if (y1 > y0) {
        dc.DrawVLine({r.left, Sat(y0)}, Sat(y1 - y0), LeftColor.Get());
        if (w > 1) dc.DrawVLine({lastColumn, Sat(y0)}, Sat(y1 - y0), RightColor.Get());
    }
    dc.SetLineWidth(previous);
}
