#pragma once
// Scroll bars ("HorzScrollBar", "VertScrollBar") and the progress bar ("ProgressControl").
//
// A scroll bar splits its rectangle into a first arrow, a track and a second arrow. Arrow
// clicks step Pos by TrackPos and keep stepping on a 30 ms timer while the button is held;
// the thumb can be dragged; a click into the track puts the thumb's near edge on the
// pointer. Position changes made by dragging, track clicks and "OnSetScrollPosition" are
// reported to the owner window. Both bars share one implementation; the vertical bar works
// on y, height and top where the horizontal one works on x, width and left.

#include <cstdint>

#include "common/CYOXString.h"
#include "common/YOXRect.h"
#include "graphics/Sprite.h"
#include "render/IRender.h"

class CYOXScrollBarBase : public IRender {
public:
    // Stored form: first arrow sprite, second arrow sprite, thumb sprite, Min, Max, Page,
    // TrackPos, Pos.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;
    ~CYOXScrollBarBase() override;

    // Clamps p into Min..Max; a changed position is stored and reported to the owner.
    void SetPos(int p);
    // Part rectangles relative to the bar's rectangle (recomputed for a bar of size w x h).
    void ComputeParts(int w, int h);
    // The thumb rectangle on screen for the bar rectangle R.
    YOXRect ThumbRect(const YOXRect& R);

    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Page = 5;
    int32_t Pos = 0;
    int32_t TrackPos = 1;
    Sprite First;   // left or top arrow
    Sprite Second;  // right or bottom arrow
    Sprite Thumb;

    YOXRect m_rcFirst, m_rcSecond, m_rcTrack;
    bool m_bDragging = false;
    int32_t m_nGrab = 0;
    CYOXString m_strTimer;  // name of the running arrow timer; empty when none
    uint32_t m_hFirstTimer = 0;
    uint32_t m_hSecondTimer = 0;

protected:
    CYOXScrollBarBase(bool vertical);

private:
    // Coordinates along the bar's axis.
    int32_t Along(int x, int y) const { return m_bVertical ? y : x; }
    int32_t Near(const YOXRect& r) const { return m_bVertical ? r.top : r.left; }
    int32_t Far(const YOXRect& r) const { return m_bVertical ? r.bottom : r.right; }
    int32_t Length(const YOXRect& r) const { return m_bVertical ? r.Height() : r.Width(); }
    int64_t Span();
    YOXRect BarRect() const;
    void Step(int direction);
    void StopTimers();
    void OnLClickDown(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnMouseMove(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnLClickUp(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*);
    void OnFirstTimer(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) { Step(-1); }
    void OnSecondTimer(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) { Step(1); }
    void OnSetScrollPosition(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);

    bool m_bVertical;
    const char* m_szGroup;
    const char* m_szFirst;
    const char* m_szSecond;
    const char* m_szThumb;
    const char* m_szFirstTimer;
    const char* m_szSecondTimer;
    const char* m_szChanged;
};

class CRenderObject_HorzScrollBar final : public CYOXScrollBarBase {
public:
    CRenderObject_HorzScrollBar();
    const char* GetID() const override { return "HorzScrollBar"; }
};

class CRenderObject_VertScrollBar final : public CYOXScrollBarBase {
public:
    CRenderObject_VertScrollBar();
    const char* GetID() const override { return "VertScrollBar"; }
};

// Repeats its sprite along x or y over the done part of the rectangle.
class CRenderObject_ProgressControl final : public IRender {
public:
    enum Mode : int { FixWidthX = 0, FixHeightY = 1, JionX = 2, JionY = 3 };

    CRenderObject_ProgressControl();
    const char* GetID() const override { return "ProgressControl"; }
    // Stored form: mode, FixWidth, FixHeight, nCurrentProgress, nTotalProgress,
    // IsRightToLeft, IsBottomToTop, sprite.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    YOXPoint Offset;  // edited only
    int32_t mode = JionX;
    int32_t FixWidth = 50;
    int32_t FixHeight = 50;
    int32_t IsRightToLeft = 0;
    int32_t IsBottomToTop = 0;
    int32_t nTotalProgress = 100;
    int32_t nCurrentProgress = 0;
    Sprite sprite;
};
