/*
 * Draws a frame from sprite pieces: nine pieces (corners, edges, center), or three pieces along a
 * horizontal or vertical strip. Each concrete class only picks its shape, and `CYOXFrameBase` does
 * the storing, property editing, drawing and zooming for all three. Editing `file` or `ImageName`
 * reassigns the pieces' sources. Each `Render` then optionally pushes a clip, cuts still-uncut
 * pieces into cells, and draws. `CRenderObject_Link` draws a line from its layout rect's center to
 * a target window's hot position. It caches the target's handle and drops the cache on load or
 * when the target properties change.
 */
#include "render/CRenderObject_Frame.h"

#include <algorithm>
#include <string>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/IYOXTexture.h"
#include "property/CIEditHook.h"
#include "window/CYOXWindow.h"

namespace {

// Choice texts for the boolean properties, picked by index, so false is 0 and true is 1.
constexpr const char* kBool = "false|true|";

// Pieces by stored position: property name and cell (row, column) in an evenly cut image.
using Cell = CYOXFrameBase::PieceInfo;
// `row` and `column` are the piece's cell in a 3x3 cut, so stored position 4 (LeftCenter) is row
// 1, column 0; `ApplyImageName` and `AutoCut` both read these cells.
constexpr Cell kNine[9] = {{"TopLeft", 0, 0},     {"TopRight", 0, 2},     {"BottomLeft", 2, 0},
                           {"BottomRight", 2, 2}, {"LeftCenter", 1, 0},   {"RightCenter", 1, 2},
                           {"TopCenter", 0, 1},   {"BottomCenter", 2, 1}, {"Center", 1, 1}};
// Horizontal pieces all sit in row 0; Right is stored second but its cell is column 2.
constexpr Cell kHorz[3] = {{"Left", 0, 0}, {"Right", 0, 2}, {"Center", 0, 1}};
// Vertical pieces all sit in column 0; Bottom is stored second but its cell is row 2.
constexpr Cell kVert[3] = {{"Top", 0, 0}, {"Bottom", 2, 0}, {"Center", 1, 0}};
// Order of the property description for the nine-piece frame (stored positions).
constexpr int kNineDeclared[9] = {0, 1, 6, 2, 3, 7, 4, 5, 8};

// Callers use only the width and height of the result, as the size the sprite takes inside R.
YOXRect SizeIn(Sprite& s, const YOXRect& R) {
    YOXRect t;
    s.ComputeTargetRect(R, t);
    return t;
}

bool Empty(const YOXRect& r) {
    return r.Width() <= 0 || r.Height() <= 0;
}

// Fills area with copies of s of size w x h from its top-left corner, clipped to area.
void Tile(CYOXDC& dc, Sprite& s, const YOXRect& area, int w, int h) {
    // Also keeps the divisions below from dividing by zero.
    if (w <= 0 || h <= 0 || area.Width() <= 0 || area.Height() <= 0) return;
    // Clipping cuts off the overhang of the last row and column of copies.
    dc.PushClipRect(area, false);
    // Ceiling division: an area 100 wide with w 30 gives (100+29)/30 = 4 copies, the last
    // overhanging by 20 and clipped; 64-bit math keeps width + w - 1 from overflowing.
    const int64_t nx = (int64_t{area.Width()} + w - 1) / w;
    const int64_t ny = (int64_t{area.Height()} + h - 1) / h;
    for (int64_t j = 0; j < ny; ++j)
        for (int64_t i = 0; i < nx; ++i) {
            const int32_t x = static_cast<int32_t>(area.left + i * w);
            const int32_t y = static_cast<int32_t>(area.top + j * h);
            s.Draw(&dc, {x, x + w, y, y + h});
        }
    dc.PopClipRect();
}

}  // namespace

// ---- Frame classes.

CYOXFrameBase::CYOXFrameBase(Shape shape) : m_shape(shape), m_nPieces(shape == NINE ? 9 : 3) {
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    // Zoom messages scale the pieces and the clip margins through `OnZoom`.
    RegisterHandler("OnZoom", Bind<&CYOXFrameBase::OnZoom>());
}

CRenderObject_Frame::CRenderObject_Frame() : CYOXFrameBase(NINE) {
    SetPropertySink(ClassSink<CRenderObject_Frame>());
}
CRenderObject_FrameHorz::CRenderObject_FrameHorz() : CYOXFrameBase(HORZ) {
    SetPropertySink(ClassSink<CRenderObject_FrameHorz>());
}
CRenderObject_FrameVert::CRenderObject_FrameVert() : CYOXFrameBase(VERT) {
    SetPropertySink(ClassSink<CRenderObject_FrameVert>());
}

// stored must be below `m_nPieces`; the table is chosen by shape.
const CYOXFrameBase::PieceInfo& CYOXFrameBase::Info(int stored) const {
    const Cell* table = m_shape == NINE ? kNine : m_shape == HORZ ? kHorz : kVert;
    return table[stored];
}

// A piece that fails to serialize stops the whole record, so nothing after it is read or written.
void CYOXFrameBase::Serial(CIArchive& ar) {
    for (int i = 0; i < m_nPieces; ++i)
        if (!m_pieces[i].Serial(ar)) return;
    // The && chain stops at the first failure; the margins are stored left, right, top, bottom,
    // not in the pane's order.
    ar.SerialUIBoolean(IsClip) && ar.Serial(Clip.left) && ar.Serial(Clip.right) &&
        ar.Serial(Clip.top) && ar.Serial(Clip.bottom) && ar.SerialUIBoolean(IsClipByParent) &&
        ar.SerialString(file) && ar.SerialString(ImageName);
}

void CYOXFrameBase::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this,
                     m_shape == NINE   ? "Frame"
                     : m_shape == HORZ ? "Horz"
                                       : "Vert",
                     PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    for (int k = 0; k < m_nPieces; ++k) {
        // The nine-piece pane lists TopLeft, TopRight, TopCenter, BottomLeft, BottomRight,
        // BottomCenter, LeftCenter, RightCenter, Center; three-piece frames list their pieces in
        // stored order.
        const int i = m_shape == NINE ? kNineDeclared[k] : k;
        m_pieces[i].DeclareProperties(sink, Info(i).name);
    }
    sink->EditBOOL(&IsClip, "IsClip", PK_CHOICE_INDEX, kBool);
    sink->BeginGroup(&Clip, "Clip", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Clip.left, "left", PK_EDIT);
    sink->EditInt(&Clip.top, "top", PK_EDIT);
    sink->EditInt(&Clip.right, "right", PK_EDIT);
    sink->EditInt(&Clip.bottom, "bottom", PK_EDIT);
    sink->PopGroup();
    sink->EditBOOL(&IsClipByParent, "IsClipByParent", PK_CHOICE_INDEX, kBool);
    sink->EditString(&file, "file", PK_FILE, "*.*", &OnFileChanged, this);
    // Vertical frames offer no ImageName; without a current context the choice list is empty.
    if (m_shape != VERT) {
        const char* names = "";
        if (CYOXContext* context = CYOXContext::GetCurrent())
            names = context->GetImageSetMgr().GetImageNameList(file.view());
        sink->EditString(&ImageName, "ImageName", PK_CHOICE_TEXT, names, &OnImageNameChanged, this);
    }
    sink->PopGroup();
}

// The frame arrives as userData; a null userData is ignored.
void CYOXFrameBase::OnImageNameChanged(void* self, const char*, void*, CYOXMessage*) {
    if (self) static_cast<CYOXFrameBase*>(self)->ApplyImageName();
}

void CYOXFrameBase::OnFileChanged(void* self, const char*, void*, CYOXMessage*) {
    if (self) static_cast<CYOXFrameBase*>(self)->ApplyFile();
}

// Each piece's image becomes ImageName_row_column, e.g. "btn" gives TopRight "btn_0_2" and
// vertical Bottom "btn_2_0".
void CYOXFrameBase::ApplyImageName() {
    for (int i = 0; i < m_nPieces; ++i) {
        const PieceInfo& info = Info(i);
        m_pieces[i].ImageName = (std::string(ImageName.view()) + "_" + std::to_string(info.row) +
                                 "_" + std::to_string(info.column))
                                    .c_str();
        m_pieces[i].Reset();
    }
}

void CYOXFrameBase::ApplyFile() {
    for (int i = 0; i < m_nPieces; ++i)
        m_pieces[i].SetFile(file.c_str());
    // Only horizontal frames go on to cut the first piece's texture into three source rects by
    // width.
    if (m_shape != HORZ) return;
    IYOXTexture* texture = m_pieces[0].Resolve() != -1 ? m_pieces[0].GetTexture() : nullptr;
    if (!texture) return;
    // With a width of 100 the third is 33.33, giving Left 0..33, Center 33..66 and Right 66..100,
    // so Right takes the remainder.
    const float third = static_cast<float>(texture->GetWidth()) / 3.0f;
    const int32_t h = texture->GetHeight();
    m_pieces[CRenderObject_FrameHorz::Left].Rect = {0, static_cast<int32_t>(third), 0, h};
    m_pieces[CRenderObject_FrameHorz::Center].Rect = {static_cast<int32_t>(third),
                                                      static_cast<int32_t>(third * 2), 0, h};
    m_pieces[CRenderObject_FrameHorz::Right].Rect = {static_cast<int32_t>(third * 2),
                                                     texture->GetWidth(), 0, h};
}

// Pieces that all still show the whole image are cut into equal cells.
void CYOXFrameBase::AutoCut() {
    // Runs on every `Render`; needs a file and a first piece that resolves to a texture.
    if (file.empty()) return;
    Sprite& first = m_pieces[0];
    if (first.Resolve() == -1) return;
    IYOXTexture* texture = first.GetTexture();
    if (!texture) return;
    YOXRect a, b;
    m_pieces[0].GetSourceRect(a);
    m_pieces[1].GetSourceRect(b);
    // Only the first two pieces are compared; equal source rects are taken to mean the pieces are
    // still uncut.
    if (a != b) return;
    const int rows = m_shape == HORZ ? 1 : 3, columns = m_shape == VERT ? 1 : 3;
    // Integer division: a 100x60 nine-piece image gives 33x20 cells and leaves a 1-pixel column
    // unused.
    const int cw = texture->GetWidth() / columns, ch = texture->GetHeight() / rows;
    for (int i = 0; i < m_nPieces; ++i) {
        const PieceInfo& info = Info(i);
        // Forcing row 0 or column 0 reduces the 3x3 cells to a single strip for three-piece
        // frames.
        const int row = m_shape == HORZ ? 0 : info.row;
        const int column = m_shape == VERT ? 0 : info.column;
        // The piece shows its cell of the whole image, not a named image.
        m_pieces[i].ImageName = "";
        m_pieces[i].Reset();
        // Rects are {left, right, top, bottom}: BottomCenter (row 2, column 1) with 33x20 cells
        // gets {33, 66, 40, 60}.
        m_pieces[i].Rect = {column * cw, (column + 1) * cw, row * ch, (row + 1) * ch};
    }
}

void CYOXFrameBase::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc) return;
    const YOXRect R = LayoutRect.GetRect(rect);
    bool pushed = false;
    // Margins inset from the given rect, or from the parent's rect with IsClipByParent; base
    // 10..110 with 5-pixel margins clips to 15..105.
    if (IsClip) {
        YOXRect base = rect;
        CYOXWindow* parent = GetOwner() ? GetOwner()->GetParent() : nullptr;
        // When IsClipByParent is set but there is no parent, nothing is clipped at all.
        if (!IsClipByParent || parent) {
            if (IsClipByParent) base = parent->GetRect();
            dc->PushClipRect({base.left + Clip.left, base.right - Clip.right, base.top + Clip.top,
                              base.bottom - Clip.bottom},
                             false);
            pushed = true;
        }
    }
    // Cutting before each draw lets a newly set file be cut the first time it is drawn.
    AutoCut();
    if (m_shape == NINE)
        DrawNine(*dc, R);
    else
        DrawThree(*dc, R);
    // Pops only a clip this call pushed, keeping the dc's clip stack balanced.
    if (pushed) dc->PopClipRect();
}

void CYOXFrameBase::DrawThree(CYOXDC& dc, const YOXRect& R) {
    const bool horz = m_shape == HORZ;
    Sprite& a = m_pieces[0];
    Sprite& b = m_pieces[1];
    Sprite& c = m_pieces[2];
    const YOXRect sa = SizeIn(a, R);
    // Stops at the first piece without size, so the later pieces are not drawn.
    if (Empty(sa)) return;
    // Both shapes put the first piece at R's top-left with its own size.
    YOXRect at = horz ? YOXRect{R.left, R.left + sa.Width(), R.top, R.top + sa.Height()}
                      : YOXRect{R.left, R.left + sa.Width(), R.top, R.top + sa.Height()};
    a.Draw(&dc, at);
    const YOXRect sb = SizeIn(b, R);
    if (Empty(sb)) return;
    const YOXRect bt = horz
                           ? YOXRect{R.right - sb.Width(), R.right, R.top, R.top + sb.Height()}
                           : YOXRect{R.left, R.left + sb.Width(), R.bottom - sb.Height(), R.bottom};
    b.Draw(&dc, bt);
    const YOXRect sc = SizeIn(c, R);
    if (Empty(sc)) return;
    // The third piece is tiled between the other two: horizontally, with R 0..200 and end widths
    // 20 and 30, the gap 20..170 holds four 40-wide copies, the last one clipped.
    if (horz)
        Tile(dc, c, {at.right, bt.left, R.top, R.top + sc.Height()}, sc.Width(), sc.Height());
    else
        Tile(dc, c, {R.left, R.left + sc.Width(), at.bottom, bt.top}, sc.Width(), sc.Height());
}

void CYOXFrameBase::DrawNine(CYOXDC& dc, const YOXRect& R) {
    using F = CRenderObject_Frame;
    YOXRect s[9];
    // Drawing order; stops at the first piece without size.
    const int order[9] = {F::TopLeft,    F::TopRight,    F::TopCenter,
                          F::BottomLeft, F::BottomRight, F::BottomCenter,
                          F::LeftCenter, F::Center,      F::RightCenter};
    // Each piece reads only the sizes of pieces earlier in this order, so returning at the first
    // empty piece keeps every read of s set.
    for (int i : order) {
        s[i] = SizeIn(m_pieces[i], R);
        if (Empty(s[i])) return;
        Sprite& p = m_pieces[i];
        const int w = s[i].Width(), h = s[i].Height();
        // For TopLeft itself these use the size just computed.
        const int innerLeft = R.left + s[F::TopLeft].Width();
        const int innerTop = R.top + s[F::TopLeft].Height();
        switch (i) {
            case F::TopLeft:
                p.Draw(&dc, {R.left, R.left + w, R.top, R.top + h});
                break;
            case F::TopRight:
                p.Draw(&dc, {R.right - w, R.right, R.top, R.top + h});
                break;
            case F::BottomLeft:
                p.Draw(&dc, {R.left, R.left + w, R.bottom - h, R.bottom});
                break;
            case F::BottomRight:
                p.Draw(&dc, {R.right - w, R.right, R.bottom - h, R.bottom});
                break;
            case F::TopCenter:
                // The top edge fills the gap between the two top corners.
                Tile(dc, p, {innerLeft, R.right - s[F::TopRight].Width(), R.top, R.top + h}, w, h);
                break;
            case F::BottomCenter:
                Tile(dc, p,
                     {R.left + s[F::BottomLeft].Width(), R.right - s[F::BottomRight].Width(),
                      R.bottom - h, R.bottom},
                     w, h);
                break;
            case F::LeftCenter:
                Tile(dc, p, {R.left, R.left + w, innerTop, R.bottom - s[F::BottomLeft].Height()}, w,
                     h);
                break;
            case F::RightCenter:
                Tile(dc, p,
                     {R.right - w, R.right, R.top + s[F::TopRight].Height(),
                      R.bottom - s[F::BottomRight].Height()},
                     w, h);
                break;
            // The center spans from LeftCenter's width to TopRight's width across, and from
            // TopLeft's height to BottomLeft's height down.
            case F::Center:
                Tile(dc, p,
                     {R.left + s[F::LeftCenter].Width(), R.right - s[F::TopRight].Width(), innerTop,
                      R.bottom - s[F::BottomLeft].Height()},
                     w, h);
                break;
        }
    }
}

void CYOXFrameBase::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float factor = 1.0f;
    // The factor starts at 1 before it is read from the message.
    msg.SerialFloat(factor);
    for (int i = 0; i < m_nPieces; ++i) {
        m_pieces[i].fScaleX *= factor;
        m_pieces[i].fScaleY *= factor;
    }
    // Margins are clamped to the int32 range before the conversion, which truncates: 7 at a factor
    // of 0.5 gives 3.
    for (int32_t* m : {&Clip.left, &Clip.top, &Clip.right, &Clip.bottom})
        *m = static_cast<int32_t>(
            std::clamp(static_cast<double>(*m) * factor, -2147483648.0, 2147483647.0));
}

// ---- Link.

CRenderObject_Link::CRenderObject_Link() {
    SetPropertySink(ClassSink<CRenderObject_Link>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    RegisterHandler("OnZoom", Bind<&CRenderObject_Link::OnZoom>());
}

void CRenderObject_Link::Serial(CIArchive& ar) {
    // The color is stored alpha, red, blue, green.
    ar.Serial(nObjectID) && ar.SerialString(YOXWindowName) && ar.Serial(LineColor.alpha) &&
        ar.Serial(LineColor.red) && ar.Serial(LineColor.blue) && ar.Serial(LineColor.green) &&
        ar.Serial(LineWidth);
    // A newly loaded record drops the cached handle, so the target is searched for again by the
    // new ID and name.
    if (ar.IsLoading()) m_hTarget = 0;
}

void CRenderObject_Link::OnTargetChanged(void* self, const char*, void*, CYOXMessage*) {
    if (self) static_cast<CRenderObject_Link*>(self)->m_hTarget = 0;
}

void CRenderObject_Link::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Link", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    // The choices are listed Window, Parent, Child, Sibling, in index order.
    sink->EditInt(&nObjectID, "nObjectID", PK_CHOICE_INDEX, "Window|Parent|Child|Sibling|",
                  &OnTargetChanged, this);
    sink->EditString(&YOXWindowName, "YOXWindowName", PK_EDIT, "", &OnTargetChanged, this);
    sink->EditInt(&LineWidth, "LineWidth", PK_SLIDER, "0:255");
    YOXDeclareRenderColor(sink, LineColor, "LineColor");
    sink->PopGroup();
}

CYOXWindow* CRenderObject_Link::FindTarget() {
    // The cached handle is reused while `FromHandle` still finds its window; otherwise it is
    // cleared and the search runs.
    if (m_hTarget)
        if (CYOXWindow* cached = CYOXWindow::FromHandle(m_hTarget)) return cached;
    m_hTarget = 0;
    CYOXWindow* W = GetOwner();
    if (!W) return nullptr;
    const std::string_view name = YOXWindowName.view();
    CYOXWindow* found = nullptr;
    switch (nObjectID) {
        case ToWindow:
            found = W;
            break;
        case ToParent:
            // With an empty name, Parent means the direct parent.
            if (name.empty()) {
                found = W->GetParent();
                break;
            }
            // Walks up to the first ancestor whose name prefixes YOXWindowName and looks the rest
            // up under it, after one optional ':'; "Main:Panel" with ancestor "Main" looks up
            // "Panel". A name equal to the ancestor's finds nothing, and the walk ends at the
            // first prefix match even when the lookup fails.
            for (CYOXWindow* a = W->GetParent(); a; a = a->GetParent()) {
                const std::string_view an = a->GetName().view();
                if (an.size() > name.size() || name.substr(0, an.size()) != an) continue;
                std::string_view rest = name.substr(an.size());
                if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
                found = rest.empty() ? nullptr : a->GetYOXWindow(rest);
                break;
            }
            break;
        case ToChild:
            found = W->GetYOXWindow(name);
            break;
        case ToSibling:
            if (W->GetParent() && !name.empty()) found = W->GetParent()->GetYOXWindow(name);
            break;
        default:
            break;
    }
    // Only hits are cached; a miss searches again on the next call.
    if (found) m_hTarget = found->GetWindowHandle();
    return found;
}

void CRenderObject_Link::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc) return;
    CYOXWindow* W = GetOwner();
    CYOXWindow* target = FindTarget();
    // Drawing needs the owner, a target and the owner's parent; the line is clipped to the
    // parent's rect.
    if (!W || !target || !W->GetParent()) return;
    YOXRect R = LayoutRect.GetRect(rect);
    R.Normalize();
    dc->PushClipRect(W->GetParent()->GetRect(), true);
    // The dc's previous line width is restored after the line is drawn.
    const int previous = dc->SetLineWidth(LineWidth);
    dc->DrawLine(R.Center(), target->GetHotPos(true), LineColor.Get());
    dc->SetLineWidth(previous);
    dc->PopClipRect();
}

void CRenderObject_Link::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float factor = 1.0f;
    msg.SerialFloat(factor);
    // Clamped to the int32 range before truncation, as with the frame's margins.
    LineWidth = static_cast<int32_t>(
        std::clamp(static_cast<double>(LineWidth) * factor, -2147483648.0, 2147483647.0));
}
