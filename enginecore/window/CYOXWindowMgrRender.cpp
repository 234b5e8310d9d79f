// CYOXWindowMgr: the render pass. Windows draw in tree order, each window's render objects
// in list order; layers order the children of a window that sets "nMaxLayer".
#include "common/CYOXContext.h"
#include "common/YOXDCRegistry.h"
#include "common/YOXProfile.h"
#include "graphics/CYOXDC.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXWindowWalk.h"

namespace {

// Layer passes beyond this count are taken for garbage.
constexpr int kMaxLayerPasses = 256;

YOXRect ClipArea(const YOXRect& r, const uint16_t* clip) {
    // Clip offsets are stored left, right, top, bottom.
    return {r.left + clip[0], r.right - clip[1], r.top + clip[2], r.bottom - clip[3]};
}

}  // namespace

void CYOXWindowMgr::Render() {
    if (CYOXDC* dc = YOXGetCurrentDC()) Render(*dc);
}

void CYOXWindowMgr::Render(CYOXDC& dc) {
    CYOXProfileSection profile("CYOXWindowMgr::Render", &m_context);
    if (CYOXWindow* root = GetRoot()) RenderWindow(*root, dc, -1);
    // The cursor window lies above everything.
    if (CYOXWindow* cursor = GetCursor()) RenderWindow(*cursor, dc, -1);
}

void CYOXWindowMgr::RenderWindow(CYOXWindow& w, CYOXDC& dc, int layer, const YOXRect* rect) {
    if (!w.IsBitSet(STATUS_IsVisible) || w.IsDeleted()) return;
    CYOXWindow::BusyScope busy(w);
    const YOXRect r = rect ? *rect : w.GetRect();

    // Mask and scale apply to everything the window draws, children included.
    const uint8_t* mask = w.GetMask();
    dc.PushColor(YOXMakeColor(mask[0], mask[1], mask[2], mask[3]));
    const YOXPoint anchor = CYOXLayout::HotAnchor(r, w.GetHotAlign());
    dc.PushTransform(anchor.x, anchor.y, w.GetScaleX(), w.GetScaleY());

    const bool clipSelf = w.IsBitSet(STATUS_IsClipSelf);
    if (clipSelf) dc.PushClipRect(ClipArea(r, w.GetClipOffset()), false);
    const bool charCache = w.IsBitSet(STATUS_IsCharCache);
    if (charCache && !w.GetCharCache() && m_charCache.build) m_charCache.build(w, dc);

    YOXRect clip;
    dc.GetClipRect(clip);
    if (r.IsInterset(clip)) {
        for (IRender* ro : w.GetRenderList()) {
            if (!ro->IsDrawnIn(layer, w.GetState(), w.GetSubState())) continue;
            dc.SetBlendMode(ro->nBlendMode);
            ro->Render(&dc, r);
            if (w.IsDeleted()) break;
        }
    }

    if (w.IsBitSet(STATUS_IsHideChildren)) {
        if (charCache && m_charCache.draw) m_charCache.draw(w, dc);
    } else {
        const bool clipChildren = w.IsBitSet(STATUS_IsClipChildren);
        if (clipChildren) dc.PushClipRect(ClipArea(r, w.GetClipOffset()), false);
        int maxLayer = w.GetMaxLayer();
        if (maxLayer > kMaxLayerPasses || maxLayer < 0) maxLayer = 0;
        // With one pass every child draws all its objects; with several, pass i draws the
        // objects of layer i, and a parent-render child joins every pass.
        for (int pass = 0; pass <= maxLayer; ++pass) {
            const int childLayer = maxLayer < 1 ? -1 : pass;
            YOXForEachChild(w, [&](CYOXWindow& c) {
                if (c.GetLayer() != pass && !c.IsBitSet(STATUS_IsParentRender)) return;
                if (clipChildren && !c.GetRect().IsInterset(r)) return;
                RenderWindow(c, dc, childLayer);
            });
        }
        if (charCache && m_charCache.draw) m_charCache.draw(w, dc);
        if (clipChildren) dc.PopClipRect();
    }

    if (clipSelf) dc.PopClipRect();
    dc.PopTransform();
    dc.PopColor(nullptr);
}
