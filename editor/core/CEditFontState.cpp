/*
 * Edits the glyph rectangles of a bitmap font as the items of an image set, drawn over the font's
 * texture. LoadFont and NewFont replace the set and reset the selection and undo history. SaveFont
 * writes the set back as glyphs keyed by the first UTF-16 unit of each item name. OnMessage turns
 * key, wheel and mouse events into picks, rubber-band creation, moves and view changes, and
 * RunMenuCommand dispatches the popup commands; the edit paths call Remember before they change
 * anything, so Undo can restore the whole item list. The selection holds item names, and its first
 * entry is the anchor that Align measures against and the item dialog follows.
 */
#include "core/CEditFontState.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/CYOXString.h"
#include "core/IEditHost.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/ITextureObject.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXColor.h"
#include "window/YOXKeyCodes.h"

namespace {

// With Ctrl held, one wheel event changes the scale by exactly this step, whatever the size of the
// delta; the scale is then clamped to the range from kMinScale to kMaxScale.
constexpr float kScaleStep = 0.01f;
constexpr float kMinScale = 0.5f;
constexpr float kMaxScale = 2.0f;
// The vertical scroll offset is clamped to the range from -kMaxOffset to kMaxOffset.
constexpr int kMaxOffset = 1024;
constexpr int kMinBand = 4;         // a narrower rubber band makes nothing
constexpr int kMinFontHeight = 15;  // "save font" writes at least this height
// Once the history grows past this many snapshots, Remember drops the oldest one.
constexpr size_t kMaxUndoSteps = 100;

// The frame colours used by OnRender for plain items, selected items, the anchor (the first
// selected item) and the rubber band.
constexpr YOXColor kItemColour = YOXMakeColor(0, 255, 0, 255);
constexpr YOXColor kSelectedColour = YOXMakeColor(0, 0, 255, 255);
constexpr YOXColor kAnchorColour = YOXMakeColor(100, 0, 255, 255);
constexpr YOXColor kBandColour = YOXMakeColor(255, 0, 0, 255);

const char* const kFontFilter = "(*.fnt)fnt||";
const char* const kPngFilter = "(*.png)png||";

// Puts the smaller coordinates on the left and top, so a band dragged up or to the left still has
// a positive width; for example, press (50,40) and release (10,60) give left 10, right 50, top 40,
// bottom 60.
YOXRect Normalized(const YOXPoint& a, const YOXPoint& b) {
    return YOXRect(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y));
}

// The item name of a character: the character in the engine's code page.
std::string NameOfCode(uint32_t code) {
    CYOXString s;
    // Only the low 16 bits of the code are converted; a failed or empty conversion returns an
    // empty name, and LoadFont skips that glyph.
    const char16_t c = static_cast<char16_t>(code);
    if (!s.ConstructWithUtf16(std::u16string_view(&c, 1)) || s.str().empty()) return {};
    return s.str();
}

// The first UTF-16 code unit of an item name in the engine's code page (0: none).
uint32_t CodeOfName(const std::string& name) {
    // Only the first UTF-16 unit counts, so the names "AB" and "A" give the same code; an empty
    // name gives 0, and SaveFont skips it.
    const std::u16string wide = CYOXString(name.c_str()).GetUtf16();
    return wide.empty() ? 0 : wide[0];
}

}  // namespace

CEditFontState::CEditFontState() : IEditState("FontState") {}

CEditFontState::~CEditFontState() = default;

unsigned CEditFontState::Mods() const {
    // Without a host this returns 0, so Ctrl+Z, Ctrl+wheel zoom and Ctrl-click picking never
    // happen.
    return m_pHost ? m_pHost->GetModifiers() : 0;
}

EditView CEditFontState::GetView() const {
    // ToEngine, DrawFrame and OnRender all map coordinates through this view, so hit tests and
    // drawing agree at any zoom and scroll.
    return EditCurrentView(m_fScale, m_nOffsetY);
}

void CEditFontState::Redraw() const {
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->RequestRedraw();
    if (m_pHost) m_pHost->RequestFrame();
}

void CEditFontState::RefreshItem() {
    // Pushes the anchor's current rectangle to the modeless dialog after moves, alignment and
    // undo; it does nothing when the selection is empty or the anchor is no longer in the set.
    if (m_selection.empty() || !m_pSet) return;
    if (const YOXRect* r = m_pSet->GetImageRect(m_selection[0].c_str()))
        m_pUi->UpdateItem(m_selection[0], *r);
}

bool CEditFontState::IsImageItem(const std::string& name) const {
    if (!m_pSet) return false;
    // The picture may be stored as a path, a filename or a bare stem, so an item with any of these
    // names counts as the image itself and is left out of picking, drawing and saving; for
    // example, "fonts/a.png" matches "fonts/a.png", "a.png" and "a".
    const std::string picture = m_pSet->GetPicture();
    return name == picture || name == std::filesystem::path(picture).filename().string() ||
           name == std::filesystem::path(picture).stem().string();
}

bool CEditFontState::IsSelected(const std::string& name) const {
    return std::find(m_selection.begin(), m_selection.end(), name) != m_selection.end();
}

// ---- Undo.

CEditFontState::Snapshot CEditFontState::Take() const {
    // Copies every item's name and rectangle in list order, so Undo can rebuild the set from
    // scratch.
    Snapshot s;
    if (m_pSet)
        for (const _Image* image : m_pSet->GetImageList())
            s.emplace_back(image->name, image->rect);
    return s;
}

void CEditFontState::Remember() {
    if (!m_pSet) return;
    // Each call stores a full copy of the item list; erasing from the front keeps at most
    // kMaxUndoSteps snapshots.
    m_undo.push_back(Take());
    if (m_undo.size() > kMaxUndoSteps) m_undo.erase(m_undo.begin());
}

bool CEditFontState::Undo() {
    if (m_undo.empty() || !m_pSet) return false;
    const Snapshot s = std::move(m_undo.back());
    m_undo.pop_back();
    // The set is cleared and refilled, so items added after the snapshot disappear and items
    // deleted since then come back.
    m_pSet->Clear();
    for (const auto& [name, rect] : s)
        m_pSet->AddImage(name.c_str(), rect);
    // Names missing after the restore are dropped from the selection, so later lookups by name do
    // not act on items that are gone.
    std::erase_if(m_selection, [&](const std::string& n) { return !m_pSet->FindImage(n); });
    RefreshItem();
    Redraw();
    return true;
}

// ---- Files.

bool CEditFontState::LoadFont(const std::string& path) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || path.empty()) return false;
    // The path is made absolute so that the font's folder is known when a relative image name is
    // resolved.
    const std::filesystem::path file = std::filesystem::absolute(path);
    CYOXFont font(&ctx->GetTextureMgr());
    if (!font.LoadFromFile(file.string().c_str())) return false;
    // The image lies beside the font (its name is relative to the font's folder).
    std::string image = font.GetGlyphTextureName();
    // A relative image name is resolved against the font's folder; for example, /d/f.fnt with the
    // image "f.png" gives /d/f.png. An absolute name is kept as it is.
    if (!image.empty() && !std::filesystem::path(image).is_absolute())
        image = (file.parent_path() / image).string();
    CYOXImageSetMgr& sets = YOXGetImageSetMgr();
    // The selection and undo history name items of the old set, so they are reset before the set
    // named kSetName is replaced.
    m_selection.clear();
    m_undo.clear();
    sets.RemoveImageSet(kSetName);
    m_pSet = sets.LoadImageSet(kSetName, false);
    m_strSetName = kSetName;
    // The set stores the image name as the font wrote it, not the resolved path, so SaveFont
    // writes the same name back.
    m_pSet->SetPicture(font.GetGlyphTextureName().c_str());
    for (const auto& [code, rect] : font.GetGlyphRects()) {
        const std::string name = NameOfCode(code);
        // Glyphs whose code has no name in the code page are left out of the set.
        if (!name.empty()) m_pSet->AddImage(name.c_str(), rect);
    }
    m_strImage = image;
    // With no image name, the handle is set to kInvalidHandle instead of loading anything.
    m_hTexture =
        image.empty() ? CYOXTextureMgr::kInvalidHandle : ctx->GetTextureMgr().LoadTexture(image);
    m_pUi->HideItem();
    Redraw();
    return true;
}

bool CEditFontState::SaveFont(const std::string& path) {
    if (!m_pSet || path.empty()) return false;
    CYOXFont font;
    font.SetBitmap(true);
    // The height starts at kMinFontHeight and grows to the tallest glyph; for example, glyph
    // heights 12 and 20 give 20, and glyphs that are all under 15 give 15.
    int height = kMinFontHeight;
    std::map<uint32_t, YOXRect> glyphs;
    for (const _Image* image : m_pSet->GetImageList()) {
        if (IsImageItem(image->name)) continue;
        const uint32_t code = CodeOfName(image->name);
        if (code == 0) continue;
        // Glyphs are keyed by code, so two items whose names start with the same unit give a
        // single glyph, and the later one in list order wins; the map also hands the glyphs to the
        // font in ascending code order.
        glyphs[code] = image->rect;
        height = std::max(height, image->rect.Height());
    }
    font.Create("", height, false, nullptr);
    font.SetGlyphTextureName(m_pSet->GetPicture());
    for (const auto& [code, rect] : glyphs)
        font.SetGlyphRect(code, rect);
    return font.SaveToFile(std::filesystem::absolute(path).string().c_str());
}

bool CEditFontState::NewFont(const std::string& picture) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || picture.empty()) return false;
    const std::string image = std::filesystem::absolute(picture).string();
    // The texture is loaded first, so a picture that cannot be loaded fails before the current
    // set, selection or history is touched.
    const uint32_t texture = ctx->GetTextureMgr().LoadTexture(image);
    if (texture == CYOXTextureMgr::kInvalidHandle) return false;
    // The set is named after the picture's filename rather than kSetName, and any existing set of
    // that name is removed before it is loaded.
    const std::string name = std::filesystem::path(picture).filename().string();
    CYOXImageSetMgr& sets = YOXGetImageSetMgr();
    sets.RemoveImageSet(name);
    m_pSet = sets.LoadImageSet(name.c_str(), false);
    m_strSetName = name;
    m_selection.clear();
    m_undo.clear();
    m_strImage = image;
    m_hTexture = texture;
    m_pUi->HideItem();
    Redraw();
    return true;
}

// ---- Items.

void CEditFontState::PickAt(const YOXPoint& p, bool ctrl, bool doubleClick) {
    const _Image* hit = nullptr;
    // The first non-image item in list order whose half-open rectangle contains p wins, so where
    // items overlap, the earlier one is picked.
    if (m_pSet)
        for (const _Image* image : m_pSet->GetImageList()) {
            if (IsImageItem(image->name)) continue;
            const YOXRect& r = image->rect;
            if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
                hit = image;
                break;
            }
        }
    if (!hit) {
        // A click on empty space clears the selection unless Ctrl is held, in which case the
        // selection is kept.
        if (!ctrl) m_selection.clear();
        return;
    }
    const std::string name = hit->name;
    // A plain click selects only the hit item. Ctrl toggles it, appending at the end, so the
    // anchor stays first unless the anchor itself is the item removed.
    if (!ctrl) {
        m_selection.assign(1, name);
    } else if (IsSelected(name)) {
        std::erase(m_selection, name);
    } else {
        m_selection.push_back(name);
    }
    if (!doubleClick) {
        // A single click shows the hit item in the modeless dialog, even when Ctrl has just
        // removed it from the selection.
        m_pUi->ShowItem(name, hit->rect);
        return;
    }
    // The dialog edits copies, so cancelling leaves the item unchanged; ApplyItem gets the
    // original name so that a rename removes the old item.
    std::string edited = name;
    YOXRect rect = hit->rect;
    if (m_pUi->EditItem(edited, rect)) ApplyItem(name, edited, rect);
}

bool CEditFontState::ApplyItem(const std::string& oldName, const std::string& name,
                               const YOXRect& rect) {
    if (!m_pSet || name.empty()) return false;
    // The snapshot is taken before any change, so one Undo reverts both the rename and the new
    // rectangle.
    Remember();
    // An empty oldName means a new item, as on the rubber-band path; a rename removes the old item
    // and renames the selection entry in place, so the anchor keeps its position.
    if (name != oldName && !oldName.empty()) {
        m_pSet->RemoveImage(oldName.c_str());
        for (std::string& s : m_selection)
            if (s == oldName) s = name;
    }
    m_pSet->AddImage(name.c_str(), rect);
    Redraw();
    return true;
}

void CEditFontState::MoveSelected(int dx, int dy) {
    if (!m_pSet) return;
    // Each rectangle is changed in place through the pointer the set returns, and names no longer
    // in the set are skipped; callers record the undo step and refresh the dialog.
    for (const std::string& name : m_selection)
        if (YOXRect* r = m_pSet->GetImageRect(name.c_str())) {
            r->left += dx;
            r->right += dx;
            r->top += dy;
            r->bottom += dy;
        }
}

void CEditFontState::Align(const std::string& command) {
    // The first selected item is the anchor, and every other selected item is moved or resized
    // relative to the anchor's rectangle, which is copied before the loop.
    if (!m_pSet || m_selection.size() < 2) return;
    const YOXRect* anchorRect = m_pSet->GetImageRect(m_selection[0].c_str());
    if (!anchorRect) return;
    const YOXRect anchor = *anchorRect;
    // The join cursors start at the anchor's far edges and advance by the size of each placed
    // item, so the items are laid end to end in selection order; for example, with the anchor's
    // right edge at 40 and widths 10 and 12, the items get left edges 40 and 50.
    int nextX = anchor.right, nextY = anchor.bottom;
    for (size_t i = 1; i < m_selection.size(); ++i) {
        YOXRect* r = m_pSet->GetImageRect(m_selection[i].c_str());
        if (!r) continue;
        const int w = r->Width(), h = r->Height();
        int dx = 0, dy = 0;
        if (command == "align left") {
            dx = anchor.left - r->left;
        } else if (command == "align right") {
            dx = anchor.right - r->right;
        } else if (command == "align top") {
            dy = anchor.top - r->top;
        } else if (command == "align bottom") {
            dy = anchor.bottom - r->bottom;
        } else if (command == "fix width") {
            // The size commands move only the far edge, so dx and dy stay 0 for them.
            r->right = r->left + anchor.Width();
        } else if (command == "fix height") {
            r->bottom = r->top + anchor.Height();
        } else if (command == "array join x") {
            dx = nextX - r->left;
            dy = anchor.top - r->top;
            nextX += w;
        } else if (command == "array join y") {
            dx = anchor.left - r->left;
            dy = nextY - r->top;
            nextY += h;
        }
        // This shift is shared by all commands; for fix width, fix height and any unknown command,
        // dx and dy are 0, so only the edge set above changes.
        r->left += dx;
        r->right += dx;
        r->top += dy;
        r->bottom += dy;
    }
}

std::vector<std::string> CEditFontState::MenuTexts() const {
    // Empty strings sit between groups of commands; RunMenuCommand treats them as unknown and
    // returns false.
    if (m_selection.empty()) return {"load font", "save font", "new font"};
    if (m_selection.size() == 1) return {"delete", "", "save font"};
    return {"align left", "align right", "align top", "align bottom", "",
            "fix width",  "fix height",  "",          "array join x", "array join y",
            "",           "delete"};
}

bool CEditFontState::RunMenuCommand(const std::string& text) {
    // Each branch sets ok; a cancelled file dialog gives an empty path, which returns false
    // without calling the loader.
    bool ok = true;
    if (text == "load font") {
        const std::string path = m_pUi->OpenFileName(kFontFilter);
        ok = !path.empty() && LoadFont(path);
    } else if (text == "save font") {
        const std::string path = m_pUi->SaveFileName(kFontFilter);
        ok = !path.empty() && SaveFont(path);
    } else if (text == "new font") {
        const std::string path = m_pUi->OpenFileName(kPngFilter);
        ok = !path.empty() && NewFont(path);
    } else if (text == "delete") {
        ok = m_pSet && !m_selection.empty();
        if (ok) {
            // One snapshot covers the whole delete, so a single Undo restores every removed item.
            Remember();
            for (const std::string& name : m_selection)
                m_pSet->RemoveImage(name.c_str());
            m_selection.clear();
            m_pUi->HideItem();
        }
    } else if (text == "align left" || text == "align right" || text == "align top" ||
               text == "align bottom" || text == "fix width" || text == "fix height" ||
               text == "array join x" || text == "array join y") {
        // These are the same checks Align makes itself, tested first so that no undo step is
        // recorded when nothing would change.
        ok = m_pSet && m_selection.size() >= 2;
        if (ok) {
            Remember();
            Align(text);
            RefreshItem();
        }
    } else {
        ok = false;
    }
    // The redraw happens even when the command failed.
    Redraw();
    return ok;
}

// ---- Events.

void CEditFontState::OnMessage(const char* name, CYOXMessage& msg) {
    // A null event name becomes empty, matches no event and returns without a redraw.
    const std::string event = name ? name : "";
    if (event == "OnKeyDown") {
        uint32_t vk = 0;
        // A key event carries only the virtual key, which is translated to the engine's key code.
        msg.SerialUInt32(vk);
        const int key = YOXTranslateVirtualKey(static_cast<int>(vk));
        // Ctrl+Z undoes; any other key, even with Ctrl held, goes on to the arrow handling.
        if (key == YOXKEY_Z && (Mods() & kModCtrl)) {
            Undo();
            return;
        }
        int dx = 0, dy = 0;
        if (key == YOXKEY_LEFT) dx = -1;
        if (key == YOXKEY_RIGHT) dx = 1;
        if (key == YOXKEY_UP) dy = -1;
        if (key == YOXKEY_DOWN) dy = 1;
        // Each arrow press moves the selection by one engine unit and is its own undo step.
        if ((dx || dy) && !m_selection.empty() && m_pSet) {
            Remember();
            MoveSelected(dx, dy);
            RefreshItem();
            Redraw();
        }
        return;
    }
    // Every non-key event carries x and y first, read before the events are told apart; the wheel
    // adds a delta after them.
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    if (event == "OnMouseWheel") {
        int32_t delta = 0;
        msg.SerialInt(delta);
        // Ctrl+wheel zooms by a fixed step: a delta of 0 or less zooms out and a positive delta
        // zooms in. Without Ctrl the delta scrolls directly; for example, offset 1000 plus delta
        // 120 is clamped to 1024.
        if (Mods() & kModCtrl) {
            m_fScale =
                std::clamp(m_fScale + (delta < 1 ? -kScaleStep : kScaleStep), kMinScale, kMaxScale);
        } else {
            m_nOffsetY = std::clamp(m_nOffsetY + delta, -kMaxOffset, kMaxOffset);
        }
        Redraw();
        return;
    }
    // Mouse positions arrive in view pixels and are turned into engine units; only the menu
    // position stays in view pixels.
    const YOXPoint p = ToEngine(x, y);
    if (event == "OnLClickDown") {
        // A press starts a possible drag and picks; whether the drag then moves items or draws a
        // band depends on whether the pick left anything selected.
        m_ptPress = m_ptCurrent = p;
        m_bDragging = true;
        m_bMoved = false;
        PickAt(p, (Mods() & kModCtrl) != 0, false);
    } else if (event == "OnMouseMove") {
        // Each move shifts the items by the step from the last seen point, so the total shift
        // equals the distance from the press. Only the first step of a drag records an undo step,
        // so one Undo reverts the whole drag.
        if (m_bDragging && !m_selection.empty() && (p.x != m_ptCurrent.x || p.y != m_ptCurrent.y)) {
            if (!m_bMoved) Remember();
            m_bMoved = true;
            MoveSelected(p.x - m_ptCurrent.x, p.y - m_ptCurrent.y);
            RefreshItem();
        }
        // The point is tracked even when nothing moves, because OnRender draws the band up to it.
        m_ptCurrent = p;
    } else if (event == "OnLClickUp") {
        m_ptCurrent = p;
        const bool wasDragging = m_bDragging;
        m_bDragging = false;
        const YOXRect band = Normalized(m_ptPress, m_ptCurrent);
        // A band is offered only when nothing is selected and the band is wider than kMinBand; its
        // height is not checked. The dialog starts with an empty name and the band's rectangle,
        // and a name that already exists is rejected, so a band never overwrites an item.
        if (wasDragging && m_selection.empty() && m_pSet && band.Width() > kMinBand) {
            std::string itemName;
            YOXRect rect = band;
            if (m_pUi->EditItem(itemName, rect) && !itemName.empty() &&
                !m_pSet->FindImage(itemName)) {
                ApplyItem({}, itemName, rect);
            }
        }
    } else if (event == "OnLDBClick") {
        PickAt(p, (Mods() & kModCtrl) != 0, true);
    } else if (event == "OnRClickDown") {
        // The menu opens at the raw view coordinates, shifted by two pixels.
        m_pUi->ShowMenu(x - 2, y - 2, MenuTexts());
    } else {
        return;
    }
    Redraw();
}

// ---- Drawing.

void CEditFontState::DrawFrame(const YOXRect& r, uint32_t colour) const {
    CYOXDC* dc = YOXGetCurrentDC();
    // Both corners are mapped through the view, so frames scale and scroll together with the
    // texture.
    const EditView v = GetView();
    const YOXPoint a = EditEngineToView(v, r.left, r.top);
    const YOXPoint b = EditEngineToView(v, r.right, r.bottom);
    dc->DrawRect(YOXRect(a.x, b.x, a.y, b.y), colour);
}

void CEditFontState::OnRender() {
    CYOXDC* dc = YOXGetCurrentDC();
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!dc || !ctx) return;
    // The whole DC is cleared first, then the texture, its outline, the item frames and the band
    // are drawn in that order, so later ones lie on top.
    dc->FillRect(YOXRect(0, dc->GetWidth(), 0, dc->GetHeight()), YOXMakeColor(0x40, 0x40, 0x48));
    const EditView v = GetView();
    if (IYOXTexture* texture = ctx->GetTextureMgr().GetTexture(m_hTexture)) {
        if (ITextureObject* object = texture->GetTextureObject()) {
            const int w = texture->GetTextureWidth(), h = texture->GetTextureHeight();
            // The texture is drawn from the engine origin at its own size, so one engine unit is
            // one texture pixel scaled by the view.
            const YOXPoint a = EditEngineToView(v, 0, 0);
            const YOXPoint b = EditEngineToView(v, w, h);
            // Blending is switched on for the texture only, and the previous mode is restored
            // afterwards.
            const int old = dc->SetBlendMode(BM_BLEND);
            dc->DrawImageScaled(object, YOXRect(0, w, 0, h), YOXRect(a.x, b.x, a.y, b.y),
                                YOXMakeColor(255, 255, 255, 255));
            dc->SetBlendMode(old);
            DrawFrame(YOXRect(0, w, 0, h), YOXMakeColor(90, 90, 100, 255));
        }
    }
    if (m_pSet) {
        for (const _Image* image : m_pSet->GetImageList()) {
            if (IsImageItem(image->name)) continue;
            YOXColor c = kItemColour;
            // The anchor colour takes precedence over the selected colour.
            if (!m_selection.empty() && image->name == m_selection[0])
                c = kAnchorColour;
            else if (IsSelected(image->name))
                c = kSelectedColour;
            DrawFrame(image->rect, c);
        }
    }
    // The band is drawn only while dragging with an empty selection, which is the same condition
    // under which releasing the button can create an item.
    if (m_bDragging && m_selection.empty())
        DrawFrame(Normalized(m_ptPress, m_ptCurrent), kBandColour);
}
