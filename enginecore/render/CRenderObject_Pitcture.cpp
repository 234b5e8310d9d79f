/*
 * Implements three image render objects. Picture draws a sprite into its layout rectangle and can
 * resize the owner window to the sprite's source size. It can also draw inside a clip rectangle
 * inset from its own rectangle or its parent's. PictureMix draws a picture the same way. While the
 * click-down setting is on, each OnBrush message makes it paint a brush texture into the picture's
 * pixels along a line from the last point, limited by a mask texture, and upload the result.
 * PictureFrame draws a region of an image set as a horizontal or vertical three-part strip or as a
 * nine-cell frame with tiled edges.
 */
#include "render/CRenderObject_Pitcture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXBlendFunc.h"
#include "property/CIEditHook.h"
#include "services/YOXCfgRef.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

namespace {

constexpr const char* kBool = "false|true|";

// A group of four edges: "left", "top", "right", "bottom".
void DeclareEdges(CIEditHook* sink, void* group, const char* name, int32_t& left, int32_t& top,
                  int32_t& right, int32_t& bottom) {
    // The group itself is read-only while its four members stay editable; PictureFrame's Rect
    // reuses this helper.
    sink->BeginGroup(group, name, PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&left, "left", PK_EDIT);
    sink->EditInt(&top, "top", PK_EDIT);
    sink->EditInt(&right, "right", PK_EDIT);
    sink->EditInt(&bottom, "bottom", PK_EDIT);
    sink->PopGroup();
}

void DeclareClip(CIEditHook* sink, YOXClipMargins& clip) {
    DeclareEdges(sink, &clip, "Clip", clip.left, clip.top, clip.right, clip.bottom);
}

// IsClip, the margins (left, right, top, bottom) and IsClipByParent, as both pictures
// store them.
void SerialClip(CIArchive& ar, int32_t& isClip, YOXClipMargins& clip, int32_t& byParent) {
    // The stored order is left, right, top, bottom, which differs from the editor's left, top,
    // right, bottom; loading reads the same order.
    ar.SerialUIBoolean(isClip);
    ar.Serial(clip.left);
    ar.Serial(clip.right);
    ar.Serial(clip.top);
    ar.Serial(clip.bottom);
    ar.SerialUIBoolean(byParent);
}

// Pushes the clip of a picture; returns whether one was pushed.
bool PushClip(CYOXDC& dc, CYOXWindow* owner, const YOXRect& W, int32_t isClip, int32_t byParent,
              const YOXClipMargins& m) {
    // With byParent the margins are measured from the parent window's rectangle, and a missing
    // parent means no clip. Otherwise they are measured from W.
    if (!isClip) return false;
    YOXRect base = W;
    if (byParent) {
        CYOXWindow* parent = owner ? owner->GetParent() : nullptr;
        if (!parent) return false;
        base = parent->GetRect();
    }
    // The margins inset each edge: a base of 0..100 with left 5 and right 10 gives 5..90. The
    // caller must pop the clip only when this returns true.
    dc.PushClipRect(
        {base.left + m.left, base.right - m.right, base.top + m.top, base.bottom - m.bottom},
        false);
    return true;
}

float ReadFactor(CYOXMessage& msg) {
    // Defaults to 1, so a message without a factor leaves scales unchanged.
    float factor = 1.0f;
    msg.SerialFloat(factor);
    return factor;
}

}  // namespace

// ---- Picture.

CRenderObject_Pitcture::CRenderObject_Pitcture() {
    SetPropertySink(ClassSink<CRenderObject_Pitcture>());
    nBlendMode = 1;
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    RegisterHandler("OnZoom", Bind<&CRenderObject_Pitcture::OnZoom>());
}

void CRenderObject_Pitcture::Serial(CIArchive& ar) {
    sprite.Serial(ar);
    SerialClip(ar, IsClip, Clip, IsClipByParent);
    ar.SerialUIBoolean(SetWindowSize);
}

void CRenderObject_Pitcture::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Picture", PK_COMMANDS);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditBOOL(&IsClip, "IsClip", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsClipByParent, "IsClipByParent", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&SetWindowSize, "SetWindowSize", PK_CHOICE_INDEX, kBool);
    DeclareClip(sink, Clip);
    sprite.DeclareProperties(sink, nullptr);
    sink->PopGroup();
}

void CRenderObject_Pitcture::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc) return;
    CYOXWindow* owner = GetOwner();
    // When SetWindowSize is on, the owner is resized to the source region whenever the sizes
    // differ; an empty source leaves the owner alone.
    if (SetWindowSize && owner) {
        YOXRect source;
        sprite.GetSourceRect(source);
        if (!source.IsEmpty() &&
            (owner->GetWidth() != source.Width() || owner->GetHeight() != source.Height())) {
            owner->SetWidth(source.Width());
            owner->SetHeight(source.Height());
        }
    }
    const YOXRect r = LayoutRect.GetRect(rect);
    // The clip is based on rect itself, not on the layout rectangle r that the sprite is drawn
    // into.
    const bool pushed = PushClip(*dc, owner, rect, IsClip, IsClipByParent, Clip);
    sprite.Draw(dc, r);
    // Popping only what was pushed keeps the DC's clip stack balanced.
    if (pushed) dc->PopClipRect();
}

void CRenderObject_Pitcture::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    const float factor = ReadFactor(msg);
    sprite.fScaleX *= factor;
    sprite.fScaleY *= factor;
}

// ---- PictureMix.

CRenderObject_PitctureMix::CRenderObject_PitctureMix() {
    SetPropertySink(ClassSink<CRenderObject_PitctureMix>());
    nBlendMode = 1;
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    RegisterHandler("OnZoom", Bind<&CRenderObject_PitctureMix::OnZoom>());
    RegisterHandler("OnBeginBrush", Bind<&CRenderObject_PitctureMix::OnBeginBrush>());
    RegisterHandler("OnBrush", Bind<&CRenderObject_PitctureMix::OnBrush>());
}

void CRenderObject_PitctureMix::Serial(CIArchive& ar) {
    // Stored order: picture, clip block, mask, brush, hot point, brush mode, then the colour as
    // red, green, blue, alpha.
    picture.Serial(ar);
    SerialClip(ar, IsClip, Clip, IsClipByParent);
    mask.Serial(ar);
    brush.Serial(ar);
    ar.Serial(BrushHotPos.x);
    ar.Serial(BrushHotPos.y);
    ar.Serial(nBrushMode);
    ar.Serial(color.red);
    ar.Serial(color.green);
    ar.Serial(color.blue);
    ar.Serial(color.alpha);
}

void CRenderObject_PitctureMix::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Picture", PK_COMMANDS);
    sink->PushGroup();
    DeclareBase(sink);
    picture.DeclareProperties(sink, nullptr);
    mask.DeclareProperties(sink, "mask");
    brush.DeclareProperties(sink, "brush");
    sink->BeginGroup(&BrushHotPos, "BrushHotPos", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&BrushHotPos.x, "x", PK_EDIT);
    sink->EditInt(&BrushHotPos.y, "y", PK_EDIT);
    sink->PopGroup();
    YOXDeclareRenderColor(sink, color, "color");
    // nBrushMode is shown under the label nBlendMode; its index picks the pixel function that
    // Stamp gets from YOXGetPixelFunc.
    sink->EditInt(&nBrushMode, "nBlendMode", PK_CHOICE_INDEX,
                  "Replace|Blend|RGBOnly|AlphaOnly|Transparent|And|Not|Xor|XorDest|Additive|");
    sink->EditBOOL(&IsClip, "IsClip", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsClipByParent, "IsClipByParent", PK_CHOICE_INDEX, kBool);
    DeclareClip(sink, Clip);
    sink->PopGroup();
}

void CRenderObject_PitctureMix::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc) return;
    const YOXRect r = LayoutRect.GetRect(rect);
    const bool pushed = PushClip(*dc, GetOwner(), rect, IsClip, IsClipByParent, Clip);
    picture.Draw(dc, r);
    if (pushed) dc->PopClipRect();
}

void CRenderObject_PitctureMix::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    const float factor = ReadFactor(msg);
    // fZoom holds the latest factor, while the picture's scale is multiplied, so zooms accumulate.
    fZoom = factor;
    picture.fScaleX *= factor;
    picture.fScaleY *= factor;
}

void CRenderObject_PitctureMix::OnBeginBrush(const char*, CYOXWindow*, CYOXMessage& msg,
                                             CYOXWindow*) {
    int32_t x = 0, y = 0;
    // LastPoint changes only when both coordinates were read.
    if (msg.SerialInt(x) && msg.SerialInt(y)) LastPoint = {x, y};
}

void CRenderObject_PitctureMix::OnBrush(const char*, CYOXWindow* window, CYOXMessage& msg,
                                        CYOXWindow*) {
    YOXCoreCfg* cfg = YOXGetCfg();
    // Strokes are painted only while the IsClickDown setting is true.
    if (!cfg || !cfg->GetBool("IsClickDown", cfg->RefSlot(eRef_IsClickDown))) return;
    int32_t x = 0, y = 0;
    if (!msg.SerialInt(x) || !msg.SerialInt(y)) return;
    // All three sprites must resolve before Stamp uses their textures.
    if (picture.Resolve() == -1 || brush.Resolve() == -1 || mask.Resolve() == -1) return;
    CYOXWindow* owner = window ? window : GetOwner();
    if (!owner) return;
    YOXRect drawn;
    // drawn is where the picture lands inside the owner's layout rectangle; Stamp maps event
    // points through it to picture pixels.
    picture.ComputeTargetRect(LayoutRect.GetRect(owner->GetRect()), drawn);
    // A LastPoint of (0,0) counts as no previous point, so the stroke starts at (x, y) and stamps
    // once.
    if (LastPoint.x == 0 && LastPoint.y == 0) LastPoint = {x, y};
    // Bresenham from the last point to (x, y), both ends included.
    int x0 = LastPoint.x, y0 = LastPoint.y;
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    // Trace from (2,1) to (5,3): dx 3, dy -2, err 1, and the stamps land on (2,1), (3,2), (4,2),
    // (5,3). guard caps the loop at dx - dy + 2 passes, at least one more than the number of
    // points on the line.
    for (int guard = 0; guard <= dx - dy + 1; ++guard) {
        Stamp(x0, y0, drawn);
        if (x0 == x && y0 == y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    // The end point becomes the start of the next OnBrush segment.
    LastPoint = {x, y};
    // Stamp writes into the picture's pixel buffer; Upload is then called once per stroke, and
    // Invalidate repaints the owner.
    if (IYOXTexture* t = picture.GetTexture())
        if (ITextureObject* object = t->PeekTextureObject()) object->Upload();
    owner->Invalidate();
}

void CRenderObject_PitctureMix::Stamp(int x, int y, const YOXRect& drawn) {
    IYOXTexture* pt = picture.GetTexture();
    IYOXTexture* mt = mask.GetTexture();
    IYOXTexture* bt = brush.GetTexture();
    if (!pt || !mt || !bt) return;
    ITextureObject* po = pt->PeekTextureObject();
    ITextureObject* mo = mt->PeekTextureObject();
    ITextureObject* bo = bt->PeekTextureObject();
    if (!po || !mo || !bo || !po->GetPixels() || !mo->GetPixels() || !bo->GetPixels()) return;
    // The brush mode indexes a pixel function; a mode with no function paints nothing.
    const YOXPixelFunc func = YOXGetPixelFunc(nBrushMode);
    if (!func) return;
    const YOXRect ps = picture.Rect, ms = mask.Rect, bs = brush.Rect;
    // A target with no width or height would divide by zero below, so the call returns first.
    if (drawn.Width() <= 0 || drawn.Height() <= 0) return;
    // Scales the event point from the drawn rectangle to picture source pixels. For example, drawn
    // left 50, drawn width 100, source width 200 and x 75 give px = 25 * 200 / 100 = 50.
    const int64_t px = int64_t(x - drawn.left) * ps.Width() / drawn.Width();
    const int64_t py = int64_t(y - drawn.top) * ps.Height() / drawn.Height();
    if (px < 0 || py < 0) return;
    const int pw = po->GetTextureWidth(), ph = po->GetTextureHeight();
    const int mw = mo->GetTextureWidth(), mh = mo->GetTextureHeight();
    const int bw = bo->GetTextureWidth(), bh = bo->GetTextureHeight();
    uint32_t* pp = po->GetPixels();
    const uint32_t* mp = mo->GetPixels();
    const uint32_t* bp = bo->GetPixels();
    // A colour with nonzero alpha limits painting to picture pixels that equal that colour exactly
    // and are not fully transparent.
    const bool matchColour = color.alpha != 0;
    for (int by = 0; by < bs.Height(); ++by) {
        for (int bx = 0; bx < bs.Width(); ++bx) {
            // Picture-relative position of this brush pixel.
            const int64_t rx = px + bx - BrushHotPos.x, ry = py + by - BrushHotPos.y;
            // Brush pixels that fall outside the picture's source region are skipped.
            if (rx < 0 || ry < 0 || rx >= ps.Width() || ry >= ps.Height()) continue;
            const int64_t tx = ps.left + rx, ty = ps.top + ry;
            const int64_t mx = ms.left + rx, my = ms.top + ry;
            const int64_t sx = bs.left + bx, sy = bs.top + by;
            // The mask is sampled at the same offset from its own region. Each index is checked
            // against its texture, and the mask position against the mask region, before any pixel
            // is read.
            if (tx >= pw || ty >= ph || mx < 0 || my < 0 || mx >= mw || my >= mh || sx < 0 ||
                sy < 0 || sx >= bw || sy >= bh || mx >= ms.right || my >= ms.bottom)
                continue;
            // A fully transparent mask pixel leaves the picture pixel under it unchanged.
            if (YOXColorA(mp[my * mw + mx]) == 0) continue;
            uint32_t& target = pp[ty * pw + tx];
            if (matchColour && (target != color.Get() || YOXColorA(target) == 0)) continue;
            // The new picture pixel is the mode function applied to the old pixel, the brush pixel
            // and white.
            target = func(target, bp[sy * bw + sx], kYOXWhite);
        }
    }
}

// ---- PictureFrame.

CRenderObject_PictureFrame::CRenderObject_PictureFrame() {
    SetPropertySink(ClassSink<CRenderObject_PictureFrame>());
    IsVisible = 1;
    nBlendMode = 0;
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
}

void CRenderObject_PictureFrame::Serial(CIArchive& ar) {
    // The stored mask channels go alpha, red, blue, green, and loading reads them in this same
    // order.
    ar.SerialString(file);
    ar.Serial(mask.alpha);
    ar.Serial(mask.red);
    ar.Serial(mask.blue);
    ar.Serial(mask.green);
    ar.Serial(type);
    ar.Serial(Rect.left);
    ar.Serial(Rect.right);
    ar.Serial(Rect.top);
    ar.Serial(Rect.bottom);
    ar.SerialUIBoolean(IsDrawFrameOnly);
    ar.SerialString(name);
    // Loading drops the texture handle so that Render loads the file again on its next draw.
    if (ar.IsLoading()) nTexture = -1;
}

void CRenderObject_PictureFrame::OnFileChanged(void* self, const char*, void*, CYOXMessage*) {
    // Editing file or name drops the texture handle so that the next Render reloads it.
    if (self) static_cast<CRenderObject_PictureFrame*>(self)->nTexture = -1;
}

void CRenderObject_PictureFrame::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "PictureFrame", PK_COMMANDS);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditString(&file, "file", PK_FILE, "*.png", &OnFileChanged, this);
    const char* names = "";
    // The name choices come from the image set of the current file; with no context the list is
    // empty.
    if (CYOXContext* context = CYOXContext::GetCurrent())
        names = context->GetImageSetMgr().GetImageNameList(file.view());
    sink->EditString(&name, "name", PK_CHOICE_TEXT, names, &OnFileChanged, this);
    sink->EditBOOL(&IsDrawFrameOnly, "IsDrawFrameOnly", PK_CHOICE_INDEX, kBool);
    sink->EditInt(&type, "type", PK_CHOICE_INDEX, "3x3|H3|V3|");
    YOXDeclareRenderColor(sink, mask, "mask");
    DeclareEdges(sink, &Rect, "Rect", Rect.left, Rect.top, Rect.right, Rect.bottom);
    sink->PopGroup();
}

int CRenderObject_PictureFrame::ChooseCut(int type, const YOXRect& S, const YOXRect& W) {
    // Types 1 and 2 force a strip. Type 0 chooses: a source as tall as the target or taller gives
    // H3; otherwise a narrower source gives 3x3 and a source at least as wide gives V3. For
    // example, a 30x20 source drawn into 100x50 gives 3x3.
    if (type == 1) return FRAME_CUT_H3;
    if (type == 2) return FRAME_CUT_V3;
    if (S.Height() >= W.Height()) return FRAME_CUT_H3;
    if (S.Width() < W.Width()) return FRAME_CUT_3X3;
    return FRAME_CUT_V3;
}

namespace {

struct FrameDrawer {
    CYOXDC& dc;
    ITextureObject* texture;
    YOXColor colour;

    // A cell drawn at its own size from (x, y), cut to w x h.
    void Place(const YOXRect& cell, int x, int y, int w, int h) const {
        // The source is the top-left w x h of cell, so a cut keeps the cell's left and top part.
        if (w <= 0 || h <= 0) return;
        const YOXRect source(cell.left, cell.left + w, cell.top, cell.top + h);
        dc.DrawImage(texture, source, {x, x + w, y, y + h}, colour);
    }
    // The cell repeated over area from its top-left corner; the last row and column are
    // cut to the area, the source cell by the same amounts.
    void Tile(const YOXRect& cell, const YOXRect& area) const {
        const int cw = cell.Width(), ch = cell.Height();
        if (cw <= 0 || ch <= 0 || area.Width() <= 0 || area.Height() <= 0) return;
        // A 10-wide cell over an 85-wide area draws eight full tiles and a last one cut to 5,
        // taken from the cell's left 5 columns.
        for (int y = area.top; y < area.bottom; y += ch) {
            const int h = std::min(ch, area.bottom - y);
            for (int x = area.left; x < area.right; x += cw) {
                const int w = std::min(cw, area.right - x);
                dc.DrawImageScaled(texture, {cell.left, cell.left + w, cell.top, cell.top + h},
                                   {x, x + w, y, y + h}, colour);
            }
        }
    }
};

}  // namespace

void CRenderObject_PictureFrame::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc || file.empty()) return;
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context) return;
    CYOXTextureMgr& textures = context->GetTextureMgr();
    // The cached handle is reloaded when it is unset or when the manager no longer has a texture
    // for it. A failed load stores -1, and nothing is drawn.
    if (nTexture == -1 || !textures.GetTexture(static_cast<uint32_t>(nTexture))) {
        const uint32_t h = textures.LoadTexture(file.view());
        nTexture = h == CYOXTextureMgr::kInvalidHandle ? -1 : static_cast<int32_t>(h);
    }
    IYOXTexture* texture =
        nTexture == -1 ? nullptr : textures.GetTexture(static_cast<uint32_t>(nTexture));
    _Image* image = context->GetImageSetMgr().FindImage(file.c_str(), name.c_str(), true);
    if (!texture || !image) return;
    ITextureObject* object = texture->GetTextureObject();
    if (!object) return;
    YOXRect S = image->rect;
    // An image with an empty region stands for the whole texture, and that region is written back
    // into Rect.
    if (S.IsEmpty()) {
        S = YOXRect(0, texture->GetWidth(), 0, texture->GetHeight());
        Rect = S;
    }
    const YOXRect W = LayoutRect.GetRect(rect);
    const FrameDrawer draw{*dc, object, mask.Get()};
    const int cut = ChooseCut(type, S, W);
    if (cut == FRAME_CUT_H3) {
        // The source is split into three equal columns, and each end cap shrinks to half the
        // target width when the target is narrow. For example, source width 30 and target width 12
        // give cw 10 and c 6: the left cap takes the source's first 6 columns, the right cap its
        // last 6, and the middle area is empty, so Tile draws nothing.
        const int cw = S.Width() / 3, chh = S.Height();
        const int c = std::min(W.Width() / 2, cw);
        const YOXRect left(S.left, S.left + cw, S.top, S.top + chh);
        const YOXRect middle(S.left + cw, S.left + 2 * cw, S.top, S.top + chh);
        // The right cap is cut from the right end of the source, so a shrunk cap keeps the outer
        // edge.
        const YOXRect right(S.left + 3 * cw - c, S.left + 3 * cw, S.top, S.top + chh);
        draw.Place(left, W.left, W.top, c, chh);
        draw.Tile(middle, {W.left + c, W.right - c, W.top, W.top + chh});
        draw.Place(right, W.right - c, W.top, c, chh);
    } else if (cut == FRAME_CUT_V3) {
        // The vertical case mirrors H3 with rows. Each cap is the smaller of half the target
        // height and a third of the source height, the middle is tiled between the caps, and every
        // part is drawn at the source's full width.
        const int cwd = S.Width(), ch = S.Height() / 3;
        const int c = std::min(W.Height() / 2, ch);
        const YOXRect top(S.left, S.left + cwd, S.top, S.top + ch);
        const YOXRect middle(S.left, S.left + cwd, S.top + ch, S.top + 2 * ch);
        const YOXRect bottom(S.left, S.left + cwd, S.top + 3 * ch - c, S.top + 3 * ch);
        draw.Place(top, W.left, W.top, cwd, c);
        draw.Tile(middle, {W.left, W.left + cwd, W.top + c, W.bottom - c});
        draw.Place(bottom, W.left, W.bottom - c, cwd, c);
    } else {
        // Nine equal cells are drawn at source size. With a 30x30 source and a 100x50 target, the
        // corners are 10x10, the top and bottom edges tile over 80 columns, and the side edges
        // tile over the 30 rows between them. The 80x30 centre is tiled only when IsDrawFrameOnly
        // is off.
        const int cw = S.Width() / 3, ch = S.Height() / 3;
        auto cell = [&](int row, int column) {
            return YOXRect(S.left + column * cw, S.left + (column + 1) * cw, S.top + row * ch,
                           S.top + (row + 1) * ch);
        };
        const int x1 = W.left + cw, x2 = W.right - cw, y1 = W.top + ch, y2 = W.bottom - ch;
        draw.Place(cell(0, 0), W.left, W.top, cw, ch);
        draw.Place(cell(0, 2), x2, W.top, cw, ch);
        draw.Place(cell(2, 0), W.left, y2, cw, ch);
        draw.Place(cell(2, 2), x2, y2, cw, ch);
        draw.Tile(cell(0, 1), {x1, x2, W.top, y1});
        draw.Tile(cell(2, 1), {x1, x2, y2, W.bottom});
        draw.Tile(cell(1, 0), {W.left, x1, y1, y2});
        draw.Tile(cell(1, 2), {x2, W.right, y1, y2});
        if (!IsDrawFrameOnly) draw.Tile(cell(1, 1), {x1, x2, y1, y2});
    }
}
