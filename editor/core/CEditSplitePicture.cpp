/*
 * Edits an image set over its picture: rectangles are picked, dragged, nudged or resized with
 * arrow keys, arranged against each other, sliced into a grid or entered through a dialog. The
 * image-set manager owns the set. This state keeps a pointer to it, the selected names, and the
 * one name whose edge the arrow keys adjust, and it reaches rectangles by name through RectOf. For
 * undo, the whole set is serialized into a Doc before a change and the bytes are compared
 * afterwards, so any change to the set records a step while selection changes alone do not.
 * Loading another set empties the undo stack.
 */
#include "core/CEditSplitePicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXDCRegistry.h"
#include "core/ImageRectDialog.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"

namespace {

// Distance in engine pixels from an edge within which a Ctrl-click picks that edge for arrow-key
// resizing.
constexpr int kEdgeZone = 5;
// A band drag must span more than this many pixels horizontally to open the new-image dialog.
constexpr int kMinBand = 4;
constexpr const char* kSetFilter = "(*.set)set||";

bool Contains(const YOXRect& r, const YOXPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Example: "ui/a.set" becomes "ui/a", and a path not ending in ".set" is returned unchanged.
std::string WithoutSetExtension(std::string path) {
    static constexpr std::string_view kExt = ".set";
    if (path.size() >= kExt.size() &&
        std::string_view(path).substr(path.size() - kExt.size()) == kExt)
        path.resize(path.size() - kExt.size());
    return path;
}

}  // namespace

CEditSplitePicture::CEditSplitePicture() : CImageToolState("CEditSplitePicture") {}

// ---- Undo.

CEditSplitePicture::Doc CEditSplitePicture::Snapshot() const {
    // doc.set stays empty when there is no set or serializing fails, and Restore then leaves the
    // set as it is.
    Doc doc{{}, m_selection, m_adjusted, m_nEdgeMode};
    if (m_pSet) {
        CYOXMessage msg;
        msg.setMode(SM_WRITE);
        if (m_pSet->Serial(msg)) doc.set.assign(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
    }
    return doc;
}

void CEditSplitePicture::Restore(const Doc& doc) {
    if (m_pSet && !doc.set.empty()) {
        CYOXMessage msg;
        msg.setMode(SM_WRITE);
        // The bytes are written into a message and the mode is flipped to reading, so the set
        // reads back the state it had at the snapshot.
        msg.WriteRaw(doc.set.data(), int(doc.set.size()));
        msg.setMode(SM_READ);
        m_pSet->Serial(msg);
    }
    m_selection.clear();
    // Names that no longer exist in the restored set are dropped from the selection, and the
    // adjusted name and its edge mode are cleared the same way.
    for (const std::string& name : doc.selection)
        if (RectOf(name)) m_selection.push_back(name);
    m_adjusted = RectOf(doc.adjusted) ? doc.adjusted : std::string();
    m_nEdgeMode = m_adjusted.empty() ? kEdgeNone : doc.edgeMode;
    m_bDragging = false;
    RequestFrame();
}

void CEditSplitePicture::Commit(const char* name, const Doc& before) {
    Doc after = Snapshot();
    // Only the set's bytes are compared, so a click that only changes the selection adds no step.
    if (after.set == before.set) return;
    auto shared = std::make_shared<std::pair<Doc, Doc>>(before, std::move(after));
    RecordStep(name,
               [this, shared](bool forward) { Restore(forward ? shared->second : shared->first); });
}

YOXRect* CEditSplitePicture::RectOf(const std::string& name) const {
    // Null without a set or for an empty name. The pointer points into the set, and callers edit
    // the rectangle in place through it.
    return m_pSet && !name.empty() ? m_pSet->GetImageRect(name.c_str()) : nullptr;
}

// ---- Commands.

void CEditSplitePicture::SetSet(CYOXImageSet* set) {
    m_pSet = set;
    m_selection.clear();
    m_adjusted.clear();
    m_nEdgeMode = kEdgeNone;
    m_bDragging = false;
    // Undo steps belong to the set they were made on.
    m_undo.Clear();
    Tools().HideImageDlg();
}

bool CEditSplitePicture::NewImageSet(const std::string& path) {
    if (path.empty()) return false;
    // The path is passed as chosen, unlike LoadImageSet, which strips ".set" first.
    CYOXImageSet* set = YOXGetImageSetMgr().LoadImageSet(path.c_str(), false);
    if (!set) return false;
    SetSet(set);
    m_sprite.SetFile(set->GetPicture());
    // The sprite's Rect is not set here, so OnRender falls back to the whole picture if it is
    // empty.
    m_sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    RequestFrame();
    return true;
}

bool CEditSplitePicture::LoadImageSet(const std::string& setPath) {
    const std::string picture = WithoutSetExtension(setPath);
    if (picture.empty()) return false;
    CYOXImageSet* set = YOXGetImageSetMgr().LoadImageSet(picture.c_str(), true);
    if (!set) return false;
    SetSet(set);
    m_sprite.SetFile(set->GetPicture());
    if (IYOXTexture* t = PictureTexture()) {
        m_sprite.Rect = YOXRect(0, t->GetTextureWidth(), 0, t->GetTextureHeight());
        m_sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
        // The canvas that OnRender draws and clips to becomes a square the width of the picture.
        m_nCanvas = t->GetTextureWidth();
    }
    RequestFrame();
    return true;
}

bool CEditSplitePicture::SaveImageSet(const std::string& path) const {
    return m_pSet && !path.empty() && m_pSet->Save(path.c_str());
}

// The picture is looked up by file in the texture manager, not through the sprite's image
// lookup: that would add an image covering the whole picture to the set being edited.
IYOXTexture* CEditSplitePicture::PictureTexture() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || m_sprite.file.empty()) return nullptr;
    CYOXTextureMgr& mgr = ctx->GetTextureMgr();
    return mgr.GetTexture(mgr.LoadTexture(m_sprite.file.view()));
}

// The area to slice is the first selected rectangle, named after that image, or else the whole
// picture, named after its file. Example: picture "ui/icons.big.png" with nothing selected gives
// prefix "icons".
bool CEditSplitePicture::SliceArea(YOXRect& area, std::string& prefix) {
    IYOXTexture* t = PictureTexture();
    if (!t || !m_pSet) return false;
    if (const YOXRect* anchor = m_selection.empty() ? nullptr : RectOf(m_selection.front())) {
        area = *anchor;
        prefix = m_selection.front();
    } else {
        area = YOXRect(0, t->GetTextureWidth(), 0, t->GetTextureHeight());
        // Named after the picture's file (folders left out) up to its first ".".
        const std::string file = std::filesystem::path(m_pSet->GetPicture()).filename().string();
        prefix = file.substr(0, file.find('.'));
    }
    return true;
}

bool CEditSplitePicture::Slice(const SliceParams& params) {
    IYOXTexture* t = PictureTexture();
    YOXRect area;
    std::string prefix;
    if (!t || !SliceArea(area, prefix)) return false;
    // Row and column counts are clamped to 1..256, so a zero from the dialog cannot divide by zero
    // and a huge value cannot flood the set.
    const int rows = std::clamp(params.rows, 1, 256), columns = std::clamp(params.columns, 1, 256);
    const Doc before = Snapshot();
    // When transparent is set, opaque white in the texture becomes fully transparent white before
    // slicing, and Upload below sends the changed pixels.
    if (params.transparent)
        t->ReplaceColor(YOXMakeColor(255, 255, 255, 255), YOXMakeColor(255, 255, 255, 0), true);
    else
        m_sprite.replacecolor = YOXRenderColor{1, 2, 3, 4};
    // Cell sizes are fractional and each edge is truncated on its own, so the cells tile without
    // gaps. Example: width 100 in 3 columns gives 0–33, 33–66 and 66–100.
    const float cw = float(area.Width()) / float(columns);
    const float ch = float(area.Height()) / float(rows);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const float X = float(area.left) + float(j) * cw;
            const float Y = float(area.top) + float(i) * ch;
            const YOXRect r(int(X), int(X + cw), int(Y), int(Y + ch));
            char name[64];
            // Example: prefix "icons" with suffixStart 1, row 0 and column 2 names the cell
            // "icons_1_3".
            std::snprintf(name, sizeof name, "_%d_%d", params.suffixStart + i,
                          params.suffixStart + j);
            m_pSet->AddImage((prefix + name).c_str(), r);
        }
    }
    if (ITextureObject* object = t->GetTextureObject()) object->Upload();
    Commit("auto slice", before);
    RequestFrame();
    return true;
}

bool CEditSplitePicture::ApplyImageDlg(const ImageRectDialog& values) {
    if (!m_pSet) return false;
    const Doc before = Snapshot();
    // Fails without recording a step when the dialog values cannot be applied.
    if (!YOXApplyImageRect(*m_pSet, values)) return false;
    // A rename changes the key that names are looked up by, so the selection and the adjusted name
    // are renamed too; otherwise RectOf would lose them.
    if (values.openedName != values.name) {
        for (std::string& s : m_selection)
            if (s == values.openedName) s = values.name;
        if (m_adjusted == values.openedName) m_adjusted = values.name;
    }
    Commit("image", before);
    RequestFrame();
    return true;
}

bool CEditSplitePicture::ArrangeSelection(const std::string& text) {
    std::vector<YOXRect*> rects;
    for (const std::string& name : m_selection)
        if (YOXRect* r = RectOf(name)) rects.push_back(r);
    if (rects.empty()) return false;
    // The first selected rectangle is copied before any change and serves as the anchor that every
    // other rectangle is aligned or joined to.
    const YOXRect anchor = *rects.front();
    if (text == "auto fix in" || text == "auto fix out") {
        if (rects.size() != 1) return false;
        IYOXTexture* t = PictureTexture();
        ITextureObject* object = t ? t->GetTextureObject() : nullptr;
        const uint32_t* px = object ? object->GetPixels() : nullptr;
        // Both fix commands need the picture's pixels in memory.
        if (!px) return false;
        const int W = object->GetTextureWidth(), H = object->GetTextureHeight();
        const YOXRect old = anchor;
        // Rows and columns outside the picture hold nothing.
        auto opaque = [&](int x, int y) {
            // A pixel counts as opaque when the top byte of its 32-bit value is non-zero.
            return x >= 0 && y >= 0 && x < W && y < H && (px[size_t(y) * W + x] >> 24) != 0;
        };
        // Rows are scanned only across the old rectangle's columns, and columns only across its
        // old rows.
        auto row = [&](int y) {
            for (int x = old.left; x < old.right; ++x)
                if (opaque(x, y)) return true;
            return false;
        };
        auto column = [&](int x) {
            for (int y = old.top; y < old.bottom; ++y)
                if (opaque(x, y)) return true;
            return false;
        };
        YOXRect& r = *rects.front();
        if (text == "auto fix in") {
            // Fix in moves each edge inward while the row or column under it holds no opaque
            // pixel, never past the opposite old edge.
            while (r.top < old.bottom && !row(r.top))
                ++r.top;
            while (r.bottom > old.top && !row(r.bottom))
                --r.bottom;
            while (r.left < old.right && !column(r.left))
                ++r.left;
            while (r.right > old.left && !column(r.right))
                --r.right;
        } else {
            // Fix out moves each edge outward while the row or column under it still holds an
            // opaque pixel, stopping at the picture's border.
            while (r.top > 0 && row(r.top))
                --r.top;
            while (r.bottom < H && row(r.bottom))
                ++r.bottom;
            while (r.left > 0 && column(r.left))
                --r.left;
            while (r.right < W && column(r.right))
                ++r.right;
        }
        // Returns true whether or not an edge moved, and RunMenu's Commit then records nothing if
        // the set is unchanged.
        object->Upload();
        return true;
    }
    if (rects.size() < 2) return false;
    // The join cursor starts at the anchor's right edge (its bottom for join y) and advances past
    // each placed rectangle. Example: anchor right 40 with widths 10 and 20 gives 40–50 and 50–70,
    // leaving vertical positions untouched.
    int e = text == "array join y" ? anchor.bottom : anchor.right;
    for (size_t i = 1; i < rects.size(); ++i) {
        YOXRect& r = *rects[i];
        const int w = r.Width(), h = r.Height();
        if (text == "align left") {
            r.left = anchor.left;
            r.right = r.left + w;
        } else if (text == "align right") {
            r.right = anchor.right;
            r.left = r.right - w;
        } else if (text == "align top") {
            r.top = anchor.top;
            r.bottom = r.top + h;
        } else if (text == "align bottom") {
            r.bottom = anchor.bottom;
            r.top = r.bottom - h;
        } else if (text == "fix height") {
            // Keeps each rectangle's top and gives it the anchor's height.
            r.bottom = r.top + anchor.Height();
        } else if (text == "fix width") {
            r.right = r.left + anchor.Width();
        } else if (text == "array join x") {
            r.left = e;
            r.right = e + w;
            e = r.right;
        } else if (text == "array join y") {
            r.top = e;
            r.bottom = e + h;
            e = r.bottom;
        } else {
            // Every rectangle gets the same command, so an unknown one is rejected on the first
            // rectangle, before anything changes.
            return false;
        }
    }
    return true;
}

std::vector<EditMenuItem> CEditSplitePicture::MenuItems() const {
    std::vector<EditMenuItem> menu = {{kMenuNewSet, "New Image Set"}, {kMenuLoad, "Load"}};
    if (m_pSet) {
        menu.push_back({kMenuSave, "Save"});
        menu.push_back({kMenuAutoSlice, "auto slice"});
    }
    // Arranging needs two or more selected images, and the fix commands need exactly one.
    const size_t n = m_selection.size();
    if (n >= 2) {
        menu.insert(menu.end(), {{kMenuAlignLeft, "align left"},
                                 {kMenuAlignRight, "align right"},
                                 {kMenuAlignTop, "align top"},
                                 {kMenuAlignBottom, "align bottom"},
                                 {kMenuFixHeight, "fix height"},
                                 {kMenuFixWidth, "fix width"},
                                 {kMenuJoinX, "array join x"},
                                 {kMenuJoinY, "array join y"}});
    }
    if (n >= 1) menu.push_back({kMenuDelete, "delete"});
    if (n == 1) {
        menu.push_back({kMenuFixIn, "auto fix in"});
        menu.push_back({kMenuFixOut, "auto fix out"});
    }
    return menu;
}

bool CEditSplitePicture::RunMenu(uint32_t id) {
    const std::vector<EditMenuItem> menu = MenuItems();
    const std::string* found = MenuText(menu, id);
    // Ids not in the current menu are refused, which keeps commands that need a set or a selection
    // from running without one.
    if (!found) return false;
    const std::string text = *found;
    IImageToolHost& tools = Tools();
    std::string path;
    if (text == "New Image Set")
        return tools.AskOpenFile({"*.*", "(*.*)*||"}, path) && NewImageSet(path);
    if (text == "Load") return tools.AskOpenFile({"*.set", kSetFilter}, path) && LoadImageSet(path);
    if (text == "Save") {
        // Suggests the picture's name plus ".set" as the file name.
        return tools.AskSaveFile({std::string(m_pSet->GetPicture()) + ".set", kSetFilter}, path) &&
               SaveImageSet(path);
    }
    if (text == "auto slice") {
        SliceParams params;
        // The area and prefix are filled in before the dialog so that it can show them.
        if (!SliceArea(params.area, params.prefix)) return false;
        if (!tools.AskSlice(params)) return false;
        return Slice(params);
    }
    // One snapshot covers delete and every arrange command, and it is committed as a single step
    // named after the command.
    const Doc before = Snapshot();
    if (text == "delete") {
        for (const std::string& name : m_selection)
            m_pSet->RemoveImage(name.c_str());
        m_nEdgeMode = kEdgeNone;
        m_adjusted.clear();
        m_selection.clear();
        // The dialog may be showing a rectangle that was just removed.
        Tools().HideImageDlg();
    } else if (!ArrangeSelection(text)) {
        return false;
    }
    Commit(text.c_str(), before);
    RequestFrame();
    return true;
}

// ---- Events.

void CEditSplitePicture::OnEnter() {
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->Clear();
    // The image dialog is created once and then hidden on every entry.
    if (!m_bDialogMade) {
        Tools().CreateImageDlg();
        m_bDialogMade = true;
    }
    Tools().HideImageDlg();
}

void CEditSplitePicture::OnLeave() {
    Tools().HideImageDlg();
}

void CEditSplitePicture::Pick(const YOXPoint& p) {
    if (!m_pSet) return;
    Tools().HideImageDlg();
    _Image* hit = nullptr;
    // The hit is the first image in the set's list whose rectangle contains the point.
    for (_Image* image : m_pSet->GetImageList()) {
        if (Contains(image->rect, p)) {
            hit = image;
            break;
        }
    }
    const bool ctrl = CtrlHeld();
    if (!hit) {
        // A plain click on empty space clears the selection, while a Ctrl-click there keeps it.
        if (!ctrl) {
            m_nEdgeMode = kEdgeNone;
            m_adjusted.clear();
            m_selection.clear();
        }
        return;
    }
    if (ctrl) {
        if (std::find(m_selection.begin(), m_selection.end(), hit->name) == m_selection.end())
            m_selection.push_back(hit->name);
        if (m_selection.size() == 1) {
            m_adjusted = hit->name;
            const YOXRect& r = hit->rect;
            // Edges are tested left, right, top, bottom, and the first within kEdgeZone wins.
            // Example: with left 100, a click at x 103 picks the left edge, and a click well
            // inside picks the whole rectangle.
            m_nEdgeMode = std::abs(p.x - r.left) < kEdgeZone     ? kEdgeLeft
                          : std::abs(p.x - r.right) < kEdgeZone  ? kEdgeRight
                          : std::abs(p.y - r.top) < kEdgeZone    ? kEdgeTop
                          : std::abs(p.y - r.bottom) < kEdgeZone ? kEdgeBottom
                                                                 : kEdgeWhole;
        } else {
            // With several images selected, the arrow keys edit nothing until the selection is
            // back to one.
            m_nEdgeMode = kEdgeNone;
            m_adjusted.clear();
        }
        return;
    }
    // A plain click selects only the hit image and opens the dialog with its rectangle. The name
    // is passed twice so that ApplyImageDlg can tell whether it was renamed.
    m_selection = {hit->name};
    Tools().ShowImageDlg(m_pSet, ImageRectDialog{hit->rect, hit->name, hit->name});
}

void CEditSplitePicture::OnMouseMove(int x, int y) {
    if (!m_bDragging) return;
    const YOXPoint p = ToEngine(x, y);
    // The delta is measured from the previous move and m_ptCurrent advances each time, so the
    // steps add up to the whole drag.
    const int dx = p.x - m_ptCurrent.x, dy = p.y - m_ptCurrent.y;
    // Every selected rectangle moves together.
    for (const std::string& name : m_selection) {
        if (YOXRect* r = RectOf(name)) {
            r->left += dx;
            r->right += dx;
            r->top += dy;
            r->bottom += dy;
        }
    }
    m_ptCurrent = p;
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->InvalidateRect(YOXRect(0, 0, 0, 0), false);
    RequestFrame();
}

void CEditSplitePicture::OnLClickUp() {
    if (m_bDragging) {
        m_bDragging = false;
        if (m_pDragStart) {
            const Doc before = std::move(*m_pDragStart);
            m_pDragStart.reset();
            Commit("move", before);
        }
        // Only the horizontal distance is checked. A wider drag over empty space opens the dialog
        // for a new image covering the band. Example: a press at x 10 and release at x 16 span 6,
        // which exceeds kMinBand.
        if (m_selection.empty() && m_pSet && std::abs(m_ptCurrent.x - m_ptPress.x) > kMinBand) {
            const YOXRect band(
                std::min(m_ptPress.x, m_ptCurrent.x), std::max(m_ptPress.x, m_ptCurrent.x),
                std::min(m_ptPress.y, m_ptCurrent.y), std::max(m_ptPress.y, m_ptCurrent.y));
            Tools().ShowImageDlg(m_pSet, ImageRectDialog{band, "NewTmpImage", ""});
        }
    }
    RequestFrame();
}

void CEditSplitePicture::OnKeyDown(uint32_t vk) {
    int dx = 0, dy = 0;
    YOXRect* r = RectOf(m_adjusted);
    // Nothing happens without an adjusted name or an arrow key.
    if (!ArrowStep(vk, dx, dy) || !r) return;
    const Doc before = Snapshot();
    // kEdgeWhole moves the rectangle, and each edge mode moves only its side; any other mode
    // returns before a step is recorded.
    switch (m_nEdgeMode) {
        case kEdgeWhole:
            r->left += dx;
            r->right += dx;
            r->top += dy;
            r->bottom += dy;
            break;
        case kEdgeLeft:
            r->left += dx;
            break;
        case kEdgeTop:
            r->top += dy;
            break;
        case kEdgeRight:
            r->right += dx;
            break;
        case kEdgeBottom:
            r->bottom += dy;
            break;
        default:
            return;
    }
    Commit("nudge", before);
    RequestFrame();
}

void CEditSplitePicture::OnMessage(const char* name, CYOXMessage& msg) {
    if (!name) return;
    const std::string_view n(name);
    if (HandleCommonEvent(n, msg)) return;
    int x = 0, y = 0;
    if (n == "OnLClickDown") {
        if (!ReadPoint(msg, x, y)) return;
        // The press snapshot is taken before Pick, so a drag's undo step returns to the layout
        // before the drag, and Commit at release drops it if nothing moved.
        m_ptPress = m_ptCurrent = ToEngine(x, y);
        m_bDragging = true;
        m_pDragStart = std::make_unique<Doc>(Snapshot());
        Pick(m_ptPress);
        RequestFrame();
    } else if (n == "OnLDBClick") {
        if (!ReadPoint(msg, x, y)) return;
        Pick(ToEngine(x, y));
        RequestFrame();
    } else if (n == "OnMouseMove") {
        if (ReadPoint(msg, x, y)) OnMouseMove(x, y);
    } else if (n == "OnLClickUp") {
        OnLClickUp();
    } else if (n == "OnKeyDown") {
        uint32_t vk = 0;
        if (msg.SerialUInt32(vk)) OnKeyDown(vk);
    }
}

// ---- Drawing.

void CEditSplitePicture::OnRender() {
    CYOXDC* dc = YOXGetCurrentDC();
    if (!dc) return;
    ApplyViewCfg();
    dc->SetBlendMode(BM_BLEND);
    // The canvas is a square of m_nCanvas pixels at the origin, and drawing is clipped to it.
    const YOXRect canvas(0, m_nCanvas, 0, m_nCanvas);
    dc->PushClipRect(canvas, true);
    const int pushed =
        dc->PushTransform(dc->GetWidth() / 2, dc->GetHeight() / 2, m_fScale, m_fScale);
    if (IYOXTexture* t = PictureTexture()) {
        YOXRect source = m_sprite.Rect;
        // An empty sprite rectangle means the whole picture.
        if (source.IsEmpty()) source = YOXRect(0, t->GetWidth(), 0, t->GetHeight());
        const YOXRect target(0, source.Width(), 0, source.Height());
        dc->DrawImage(t->GetTextureObject(), source, target, YOXMakeColor(255, 255, 255, 255));
    }
    dc->DrawRect(canvas, YOXMakeColor(255, 0, 0, 255));
    if (m_pSet) {
        for (_Image* image : m_pSet->GetImageList()) {
            const auto at = std::find(m_selection.begin(), m_selection.end(), image->name);
            // Unselected rectangles are green, the first selected one (the anchor for arranging)
            // has its own colour, and the other selected ones are blue.
            const YOXColor colour = at == m_selection.end()     ? YOXMakeColor(0, 255, 0, 255)
                                    : at == m_selection.begin() ? YOXMakeColor(100, 0, 255, 255)
                                                                : YOXMakeColor(0, 0, 255, 255);
            dc->DrawRect(image->rect, colour);
        }
        // The band is shown while dragging over empty space, once the pointer has moved.
        if (m_bDragging && m_selection.empty() &&
            (m_ptCurrent.x != m_ptPress.x || m_ptCurrent.y != m_ptPress.y)) {
            const YOXRect band(
                std::min(m_ptPress.x, m_ptCurrent.x), std::max(m_ptPress.x, m_ptCurrent.x),
                std::min(m_ptPress.y, m_ptCurrent.y), std::max(m_ptPress.y, m_ptCurrent.y));
            dc->DrawRect(band, YOXMakeColor(255, 0, 0, 255));
        }
    }
    if (pushed) dc->PopTransform();
    // The clip is popped after the transform, in reverse order of the pushes.
    dc->PopClipRect();
}
