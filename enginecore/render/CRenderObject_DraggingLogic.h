#pragma once
// CRenderObject_DraggingLogic ("DraggingLogic"): makes its window a scrolling view. Pointer
// drags move the children by changing the window's child offset ("nExtX", "nExtY") within
// limits; after release the content keeps moving (inertia) over a page or until a limit,
// optionally snapping to pages or wrapping children around. A drag along the other axis is
// handed to the nearest scrolling ancestor.

#include <cstdint>

#include "common/YOXPoint.h"
#include "render/CRenderObject_LayoutLogic.h"
#include "render/IRender.h"

class CRenderObject_DraggingLogic final : public IRender {
public:
    CRenderObject_DraggingLogic();

    const char* GetID() const override { return "DraggingLogic"; }
    // Stored form: Margin left, right, top, bottom; DraggingX, DraggingY; fSpeed,
    // fAccelerate; IsPages; fMinSpeed; Trigger x, y; PageScrollLen (whole pixels, uint32);
    // IsLoopMove, IsMaxZeroX, IsMaxZeroY, CannotResetExt.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    // One frame: marks the window draggable and scrolling, runs the inertia.
    void Render(CYOXDC*, const YOXRect&) override;

    bool IsEngaged() const { return m_bEngaged; }
    bool IsMoving() const { return m_bInertia; }
    float GetSpeed() const { return m_fCurSpeed; }
    float GetRemaining() const { return m_fRemaining; }

    YOXMargins Margin;
    int32_t IsMaxZeroX = 0;
    int32_t IsMaxZeroY = 0;
    int32_t DraggingX = 0;
    int32_t DraggingY = 1;
    int32_t CannotResetExt = 0;
    float fMinSpeed = 0.0f;
    float fSpeed = 0.0f;
    float fAccelerate = 0.0f;
    YOXPoint Trigger{0, 0};
    int32_t IsPages = 0;
    int32_t IsLoopMove = 0;
    float PageScrollLen = 0.0f;

private:
    void OnDrag(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnDragging(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnDragged(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnReset(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnDeleteChild(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnMouseWheel(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnZoom(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);

    struct Limits {
        bool valid = false;
        double lowX = 0, highX = 0, lowY = 0, highY = 0;
    };
    Limits ComputeLimits(CYOXWindow* w) const;
    // Sets the window's offset from the float offset, within the limits; returns whether
    // both dragged axes hit a limit.
    bool ApplyOffset(CYOXWindow* w, bool* hitX = nullptr, bool* hitY = nullptr);
    // The nearest ancestor that scrolls, below the first focusable one.
    CYOXWindow* OuterScroller(CYOXWindow* w) const;
    void PassOn(CYOXWindow* w, const char* name, int x, int y);
    // Moves the first or last visible child to the other end when the content left the
    // window on one side.
    void ApplyLoop(CYOXWindow* w);
    void StartInertia(float dx, float dy, float speed, float distance);
    void EndInertia(CYOXWindow* w);
    void SendXY(CYOXWindow* w, const char* name, int x, int y);

    int32_t m_nFrames = 0;
    bool m_bInertia = false;
    bool m_bEngaged = false;
    YOXPoint m_ptLast{0, 0};
    YOXPoint m_ptStart{0, 0};
    YOXPoint m_ptStartOffset{0, 0};
    float m_fOffsetX = 0.0f, m_fOffsetY = 0.0f;
    float m_fDirX = 0.0f, m_fDirY = 0.0f;
    float m_fCurSpeed = 0.0f;
    float m_fRemaining = 0.0f;
};
