#pragma once
// CRenderObject_SliderLogic ("SliderLogic"): dragging the pointer after a press on the
// object's rectangle moves its window (or the window's parent) along one or both axes,
// kept within the parent's rectangle inset by the slider area. On release the window may
// spring back to where it was first pressed, or snap to the nearer end of its range.
// Sends "OnSliderBegin", "OnSliderMove", and "OnSliderEnd" or "OnSliderReset".

#include <cstdint>

#include "common/YOXPoint.h"
#include "render/CRenderObject_LayoutLogic.h"
#include "render/IRender.h"

class CRenderObject_SliderLogic final : public IRender {
public:
    CRenderObject_SliderLogic();

    const char* GetID() const override { return "SliderLogic"; }
    // Stored form: SliderX, SliderY, AutoReset; MinSlider x, y; MoveParent, IsMoveWin32,
    // IsDisable; SliderArea left, right, top, bottom; four extent values kept as read.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    // Drops a press whose button is no longer down; lets the moved window be dragged.
    void Render(CYOXDC*, const YOXRect&) override;

    bool IsPressed() const { return m_bPressed; }
    YOXPoint GetOrigin() const { return m_ptOrigin; }

    int32_t MoveParent = 0;
    int32_t SliderX = 1;
    int32_t SliderY = 0;
    int32_t AutoReset = 0;
    int32_t IsMoveWin32 = 0;
    int32_t IsDisable = 0;
    YOXPoint MinSlider{0, 0};
    YOXMargins SliderArea;

private:
    void OnLClickDown(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnLClickUp(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnMouseMove(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnZoom(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    CYOXWindow* Moved(CYOXWindow* window) const;
    bool Inside(CYOXWindow* window, int x, int y);
    // The position p kept within the range of w inside its parent.
    YOXPoint Clamp(CYOXWindow* w, YOXPoint p) const;
    // Moves w to p; false when w is gone afterwards.
    bool MoveTo(CYOXWindow* w, const YOXPoint& p);
    void SendEnd(CYOXWindow* w, const char* name, float dx, float dy);

    YOXPoint m_ptOrigin{0, 0};
    YOXPoint m_ptStart{0, 0};
    YOXPoint m_ptLast{0, 0};
    YOXPoint m_ptPressPos{0, 0};
    int32_t m_aExtent[4] = {};
    bool m_bPressed = false;
    bool m_bMoving = false;
};
