/*
 * Arranges separate pictures into one square texture and writes them out as one picture with an
 * image set. Items enter through ImportFiles or LoadList, which pass them to PackAndAppend to take
 * places from m_packer. The mouse and arrow keys then move them, and Output blits each picture's
 * pixels into the target texture and adds its rectangle to the set. Each command snapshots the
 * items, selection, bin size and packer before changing them, and hands that snapshot to Commit,
 * which records an undo step only when the items or the bin size differ. Pictures are looked up by
 * file name through the current context's texture manager, so importing, loading and output fail
 * without a context.
 */
#include "core/CEditImageFilesState.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/CIArchive.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/YOXAtlasPack.h"
#include "graphics/YOXGlyphSource.h"
#include "services/CFileSystem.h"
#include "services/CYOXAtomicFile.h"
#include "services/DebugTrace.h"

namespace fs = std::filesystem;

namespace {

// These are the only two bin sizes SetBinSize accepts, and MenuItems offers whichever one is not
// in use.
constexpr int kSmallBin = 512, kLargeBin = 1024;
// Smallest stored item: an empty engine string (8 bytes) and four int32.
constexpr int64_t kMinItemBytes = 8 + 16;
// Upper bound on the count read from a list; it is checked before any allocation, together with
// the bytes left in the stream.
constexpr int32_t kMaxItems = 1 << 20;
constexpr int kLabelFontSize = 20;
constexpr const char* kLabelFace = "宋体";
constexpr const char* kListFilter = "(*.fs)fs||";

// Null when no engine context is current, and callers treat that as nothing being loadable.
CYOXTextureMgr* Textures() {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    return ctx ? &ctx->GetTextureMgr() : nullptr;
}

// The texture entry of a picture, loading it when needed; null when it cannot be loaded.
IYOXTexture* Picture(std::string_view name) {
    CYOXTextureMgr* mgr = Textures();
    if (!mgr) return nullptr;
    return mgr->GetTexture(mgr->LoadTexture(name));
}

// The name an item's image gets in the output set: the file name up to its first ".".
std::string ImageNameOf(const std::string& name) {
    // Example: "btn.ok.png" gives "btn", and a name without a dot is kept whole, so two files
    // sharing a stem map to the same image name.
    return name.substr(0, name.find('.'));
}

bool Contains(const YOXRect& r, const YOXPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Each size is the item's rectangle enlarged by extra on both axes, so a 30x20 picture with extra
// 2 asks the packer for 32x22.
std::vector<YOXPackItem> SizesOf(const std::vector<ImageFileItem>& items, int extra) {
    std::vector<YOXPackItem> sizes;
    sizes.reserve(items.size());
    for (const ImageFileItem& it : items)
        sizes.push_back({it.rect.Width() + extra, it.rect.Height() + extra});
    return sizes;
}

void TraceUnfit(const std::string& name) {
    DebugTrace("SetData fail:");
    DebugTraceText(name);
}

std::u16string Utf16(const std::string& text) {
    return CYOXString(text).GetUtf16();
}

}  // namespace

// Writes or reads depending on the archive's mode. Writing stops at the first failed field.
// Reading fills a local vector and moves it into items only when every field and the archive's
// error state are good, so the caller never sees a half-read list.
bool YOXSerialPackList(CIArchive& ar, std::vector<ImageFileItem>& items) {
    if (ar.IsStoring()) {
        int32_t count = static_cast<int32_t>(items.size());
        bool ok = ar.Serial(count);
        for (ImageFileItem& it : items) {
            if (!ok) break;
            CYOXString name(it.name);
            ok = ar.SerialString(name) && ar.Serial(it.rect.left) && ar.Serial(it.rect.right) &&
                 ar.Serial(it.rect.top) && ar.Serial(it.rect.bottom);
        }
        return ok && ar.GetError() == SERIAL_OK;
    }
    // items is emptied first, so every false return during a load leaves it empty.
    items.clear();
    CISerial* stream = ar.GetStream();
    int32_t count = 0;
    if (!stream || !ar.Serial(count)) return false;
    // Example: a count of 1000 needs at least 24000 bytes, so with 10000 bytes left in the stream
    // the list is refused before reserve.
    const int64_t left = int64_t(stream->GetSize()) - stream->Tell();
    if (count < 0 || count > kMaxItems || int64_t(count) * kMinItemBytes > left) return false;
    std::vector<ImageFileItem> read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ImageFileItem it;
        CYOXString name;
        if (!ar.SerialString(name) || !ar.Serial(it.rect.left) || !ar.Serial(it.rect.right) ||
            !ar.Serial(it.rect.top) || !ar.Serial(it.rect.bottom))
            return false;
        it.name = name.str();
        read.push_back(std::move(it));
    }
    if (ar.GetError() != SERIAL_OK) return false;
    items = std::move(read);
    return true;
}

CEditImageFilesState::CEditImageFilesState() : CImageToolState("CEditImageFilesState") {
    // The packer starts empty at the default bin size, and every later repack re-inits it the same
    // way.
    m_packer.Init(m_nBinSize, m_nBinSize, false);
}

CEditImageFilesState::~CEditImageFilesState() = default;

void CEditImageFilesState::ReleaseFont() {
    m_pFont.reset();
}

// ---- Undo.

CEditImageFilesState::Doc CEditImageFilesState::Snapshot() const {
    // The packer is copied too, so undoing an import also gives back the free space it used.
    return Doc{m_items, m_nSelected, m_nBinSize, m_packer};
}

void CEditImageFilesState::Restore(const Doc& doc) {
    m_items = doc.items;
    m_nSelected = doc.selected;
    m_nBinSize = doc.binSize;
    m_packer = doc.packer;
    // A drag in progress would otherwise move an item that may no longer exist after the swap.
    m_bDragging = false;
    RequestFrame();
}

void CEditImageFilesState::Commit(const char* name, const Doc& before) {
    // Only items and bin size are compared, so a change of selection alone records no step. The
    // lambda shares the pair, keeping both states alive as long as the step.
    if (before.items == m_items && before.binSize == m_nBinSize) return;
    auto shared = std::make_shared<std::pair<Doc, Doc>>(before, Snapshot());
    RecordStep(name,
               [this, shared](bool forward) { Restore(forward ? shared->second : shared->first); });
}

// ---- Packing.

void CEditImageFilesState::PackAndAppend(std::vector<ImageFileItem> items, bool keepUnfit) {
    // Each picture gets two extra pixels on each axis and, below, is offset by one, which leaves a
    // free pixel on every side of it.
    const std::vector<YOXPackItem> sizes = SizesOf(items, 2);
    const std::vector<YOXPackRect> places =
        YOXPackInto(m_packer, sizes, PACK_BEST_AREA_FIT, PACK_ORDER_LONGER_SIDE);
    // Items are visited in the packer's order while places stays indexed like sizes, so index i
    // links an item to its own place.
    for (int i : YOXPackOrderOf(sizes, PACK_ORDER_LONGER_SIDE)) {
        ImageFileItem& it = items[size_t(i)];
        const YOXPackRect& at = places[size_t(i)];
        // A zero height marks an item the packer could not place.
        if (at.height == 0) {
            TraceUnfit(it.name);
            if (keepUnfit) m_items.push_back(std::move(it));
            continue;
        }
        const int w = it.rect.Width(), h = it.rect.Height();
        // Example: a 30x20 picture placed at (10,0) gets left 11, right 41, top 1, bottom 21,
        // keeping its width and height.
        it.rect = YOXRect(at.x + 1, at.x + 1 + w, at.y + 1, at.y + 1 + h);
        m_items.push_back(std::move(it));
    }
}

int CEditImageFilesState::ImportFiles(const std::vector<std::string>& paths,
                                      const ImageFilter& filter) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return 0;
    const Doc before = Snapshot();
    const std::string& root = ctx->GetFileSystem().GetRoot();
    std::vector<ImageFileItem> collected;
    // A name counts as taken if it is already in the list or earlier in this same import, so a
    // duplicate file name is added only once.
    auto known = [&](const std::string& name) {
        auto same = [&](const ImageFileItem& it) { return it.name == name; };
        return std::any_of(m_items.begin(), m_items.end(), same) ||
               std::any_of(collected.begin(), collected.end(), same);
    };
    for (const std::string& path : paths) {
        const std::string name = fs::path(path).filename().string();
        if (name.empty()) continue;
        // Pictures from elsewhere are copied into the resources (never over a file there).
        std::error_code normalEc;
        const std::string full = fs::absolute(path, normalEc).lexically_normal().string();
        // A path whose normalized absolute form does not start with the resource root is copied in
        // under its bare file name. An existing file of that name is kept and copy errors are
        // ignored, so the picture that loads may be the one already there.
        if (full.compare(0, root.size(), root) != 0) {
            std::error_code ec;
            fs::copy_file(path, fs::path(root) / name, fs::copy_options::skip_existing, ec);
        }
        // The picture is looked up by file name alone, so it must be reachable under the root for
        // the texture manager to load it.
        IYOXTexture* picture = Picture(name);
        if (!picture) continue;
        const int w = picture->GetWidth(), h = picture->GetHeight();
        if (known(name)) continue;
        if (filter.maxWidth > 0 && w > filter.maxWidth) continue;
        if (filter.maxHeight > 0 && h > filter.maxHeight) continue;
        // A limit of zero or less turns that limit off. The area is computed in 64 bits so that
        // large sizes do not overflow int.
        if (filter.maxArea > 0 && int64_t(w) * h > filter.maxArea) continue;
        collected.push_back({name, YOXRect(0, w, 0, h)});
    }
    const size_t count = m_items.size();
    PackAndAppend(std::move(collected), false);
    Commit("import files", before);
    RequestFrame();
    // Counts only the items that were placed, since unfit ones are dropped here.
    return static_cast<int>(m_items.size() - count);
}

bool CEditImageFilesState::DeleteSelected() {
    if (m_nSelected < 0 || m_nSelected >= int(m_items.size())) return false;
    const Doc before = Snapshot();
    std::vector<ImageFileItem> rest;
    for (int i = 0; i < int(m_items.size()); ++i)
        if (i != m_nSelected) rest.push_back(m_items[size_t(i)]);
    // Deleting repacks every remaining item from an empty packer, so items moved by hand lose
    // their positions.
    m_packer.Init(m_nBinSize, m_nBinSize, false);
    // Unlike PackAndAppend, this uses one extra pixel and no offset, so each item sits at the
    // corner of its place.
    const std::vector<YOXPackItem> sizes = SizesOf(rest, 1);
    const std::vector<YOXPackRect> places =
        YOXPackInto(m_packer, sizes, PACK_BEST_AREA_FIT, PACK_ORDER_LONGER_SIDE);
    std::vector<ImageFileItem> placed;
    for (int i : YOXPackOrderOf(sizes, PACK_ORDER_LONGER_SIDE)) {
        ImageFileItem& it = rest[size_t(i)];
        const YOXPackRect& at = places[size_t(i)];
        if (at.height == 0) {
            TraceUnfit(it.name);
            continue;
        }
        // Items that no longer fit after repacking are dropped from the list rather than kept.
        it.rect = YOXRect(at.x, at.x + it.rect.Width(), at.y, at.y + it.rect.Height());
        placed.push_back(std::move(it));
    }
    m_items = std::move(placed);
    // After repacking, the old selection index would point at a different item.
    m_nSelected = -1;
    Commit("delete", before);
    RequestFrame();
    return true;
}

void CEditImageFilesState::ClearAll() {
    const Doc before = Snapshot();
    m_items.clear();
    m_nSelected = -1;
    m_packer.Init(m_nBinSize, m_nBinSize, false);
    Commit("clear", before);
    RequestFrame();
}

void CEditImageFilesState::SetBinSize(int size) {
    // Any other size is ignored and no undo step is recorded.
    if (size != kSmallBin && size != kLargeBin) return;
    const Doc before = Snapshot();
    m_nBinSize = size;
    // Items are dropped rather than repacked.
    m_items.clear();
    m_nSelected = -1;
    m_packer.Init(m_nBinSize, m_nBinSize, false);
    Commit(size == kSmallBin ? "512px" : "1024px", before);
    RequestFrame();
}

bool CEditImageFilesState::SaveList(const std::string& path) const {
    if (path.empty()) return false;
    CYOXMessage msg;
    msg.setMode(SM_WRITE);
    // The serializer takes a non-const list, so this const method works on a copy.
    std::vector<ImageFileItem> items = m_items;
    // The whole list is encoded into memory before the file is touched, so an encoding failure
    // leaves the file unchanged.
    if (!YOXSerialPackList(msg, items)) return false;
    // Written beside the old list and renamed over it, so a failed save keeps the old one.
    CYOXAtomicFile out(path);
    return out.IsOpen() && out.Write(msg.GetBuffer(), size_t(msg.GetSize())) && out.Commit();
}

bool CEditImageFilesState::LoadList(const std::string& path) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || path.empty()) return false;
    CFileSystem& files = ctx->GetFileSystem();
    YOXFilePtr file = files.Open(path, "rb");
    if (!file) return false;
    // The list is read into a local vector and the file is closed before any state changes, so a
    // damaged list returns false and the current items stay intact.
    std::vector<ImageFileItem> items;
    bool ok = false;
    {
        CIFileSystemSerial stream(file.get());
        CIArchive ar(&stream, SM_READ);
        ok = YOXSerialPackList(ar, items);
    }
    files.Close(file);
    if (!ok) return false;
    const Doc before = Snapshot();
    m_items.clear();
    m_nSelected = -1;
    m_packer.Init(m_nBinSize, m_nBinSize, false);
    // The stored rectangles supply only the sizes. Each item is packed afresh, and items that do
    // not fit keep the rectangle from the file.
    PackAndAppend(std::move(items), true);
    Commit("load", before);
    RequestFrame();
    return true;
}

bool CEditImageFilesState::ImportImageSet(const std::string& setPath) {
    static constexpr std::string_view kExt = ".set";
    std::string picture = setPath;
    if (picture.size() >= kExt.size() &&
        std::string_view(picture).substr(picture.size() - kExt.size()) == kExt)
        picture.resize(picture.size() - kExt.size());
    if (picture.empty()) return false;
    // The result is stored even when null; in that case the next Output writes a new picture
    // instead of the set's.
    m_pImported = YOXGetImageSetMgr().LoadImageSet(picture.c_str(), true);
    // Loads the set's picture into the texture manager so OnRender can draw it under the items.
    Picture(picture);
    RequestFrame();
    return m_pImported != nullptr;
}

bool CEditImageFilesState::Output(const std::string& pngPath, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    CYOXTextureMgr* mgr = Textures();
    if (!mgr) return fail("no engine");
    CYOXImageSet fresh;
    // With an imported set, pixels go into that set's existing picture and the images are added to
    // that set. Otherwise a new texture of the bin size and a local set named after pngPath are
    // used.
    CYOXImageSet* set = m_pImported;
    std::unique_ptr<IYOXTexture> made;
    IYOXTexture* target = nullptr;
    if (set) {
        target = Picture(set->GetPicture());
        if (!target) return fail(std::string("cannot load ") + set->GetPicture());
    } else {
        if (pngPath.empty()) return fail("no file name");
        set = &fresh;
        set->SetPicture(pngPath.c_str());
        made = std::make_unique<IYOXTexture>(
            *mgr, mgr->CreateTextureObject(nullptr, m_nBinSize, m_nBinSize, m_nBinSize, true));
        target = made.get();
        if (ITextureObject* t = target->PeekTextureObject()) t->CreateGLTexture();
    }
    ITextureObject* into = target->GetTextureObject();
    // Both paths need a pixel buffer in memory to blit into.
    if (!into || !into->GetPixels()) return fail("no pixels to draw into");
    for (const ImageFileItem& it : m_items) {
        IYOXTexture* picture = Picture(it.name);
        ITextureObject* from = picture ? picture->GetTextureObject() : nullptr;
        const uint32_t* pixels = from ? from->GetPixels() : nullptr;
        // Items whose picture cannot be loaded are skipped before AddImage, so they are also
        // missing from the written set.
        if (!pixels) continue;
        // A rectangle from a packing list may be larger than the picture: only the
        // picture's own pixels are copied.
        const int w = std::min(it.rect.Width(), from->GetTextureWidth());
        const int h = std::min(it.rect.Height(), from->GetTextureHeight());
        if (w > 0 && h > 0)
            into->BlitPixels(it.rect.left, it.rect.top, pixels, w, h, from->GetTextureWidth(),
                             0 /* BM_REPLACE */, YOX_PIXEL_RGBA32);
        // The image is named by the file's stem, so "icon.png" placed at 10,10 becomes image
        // "icon" with that rectangle.
        set->AddImage(ImageNameOf(it.name).c_str(), it.rect);
    }
    const std::string picture = set->GetPicture();
    // The picture is written before the set, so if the set fails to save, the picture on disk is
    // already the new one.
    if (!target->Save(picture.c_str())) return fail("cannot write " + picture);
    const std::string setFile = picture + ".set";
    if (!set->Save(setFile.c_str())) return fail("cannot write " + setFile);
    // Only an existing texture is re-uploaded, so the imported picture drawn in OnRender shows the
    // new pixels.
    if (!made) into->CreateGLTexture();
    return true;
}

// ---- Events.

int CEditImageFilesState::HitItem(const YOXPoint& p) const {
    // Where rectangles overlap, the first item in list order wins.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (Contains(m_items[i].rect, p)) return int(i);
    return -1;
}

void CEditImageFilesState::OnEnter() {
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->Clear();
}

void CEditImageFilesState::OnLClickDown(int x, int y) {
    // The selection follows every press, so a press on empty space clears it.
    m_ptPress = ToEngine(x, y);
    m_bDragging = true;
    m_nSelected = HitItem(m_ptPress);
    if (m_nSelected >= 0) {
        const YOXRect& r = m_items[size_t(m_nSelected)].rect;
        m_ptGrab = {r.left, r.top};
        // The pre-drag snapshot is taken only when an item is hit. OnLClickUp commits it, and
        // Commit drops it if the item did not move.
        m_pDragStart = std::make_unique<Doc>(Snapshot());
    }
    RequestFrame();
}

void CEditImageFilesState::OnMouseMove(int x, int y) {
    if (!m_bDragging || m_nSelected < 0 || m_nSelected >= int(m_items.size())) return;
    const YOXPoint p = ToEngine(x, y);
    YOXRect& r = m_items[size_t(m_nSelected)].rect;
    const int w = r.Width(), h = r.Height();
    // The position is computed from the press and grab points rather than summed per move.
    // Example: grabbed at left 40 with press x 100, a move to x 130 puts left at 70.
    r.left = m_ptGrab.x + (p.x - m_ptPress.x);
    r.top = m_ptGrab.y + (p.y - m_ptPress.y);
    r.right = r.left + w;
    r.bottom = r.top + h;
    RequestFrame();
}

void CEditImageFilesState::OnKeyDown(uint32_t vk) {
    int dx = 0, dy = 0;
    if (!ArrowStep(vk, dx, dy) || m_nSelected < 0 || m_nSelected >= int(m_items.size())) return;
    // Each arrow press becomes its own undo step.
    const Doc before = Snapshot();
    YOXRect& r = m_items[size_t(m_nSelected)].rect;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    Commit("move", before);
    RequestFrame();
}

void CEditImageFilesState::OnMessage(const char* name, CYOXMessage& msg) {
    if (!name) return;
    const std::string_view n(name);
    if (HandleCommonEvent(n, msg)) return;
    int x = 0, y = 0;
    if (n == "OnLClickDown") {
        if (ReadPoint(msg, x, y)) OnLClickDown(x, y);
    } else if (n == "OnMouseMove") {
        if (ReadPoint(msg, x, y)) OnMouseMove(x, y);
    } else if (n == "OnLClickUp") {
        m_bDragging = false;
        // Present only when the press hit an item.
        if (m_pDragStart) {
            const Doc before = std::move(*m_pDragStart);
            m_pDragStart.reset();
            Commit("move", before);
        }
    } else if (n == "OnKeyDown") {
        uint32_t vk = 0;
        if (msg.SerialUInt32(vk)) OnKeyDown(vk);
    }
}

// ---- Popup menu.

std::vector<EditMenuItem> CEditImageFilesState::MenuItems() const {
    std::vector<EditMenuItem> menu = {
        {kMenuLoad, "load"}, {kMenuSave, "save"}, {kMenuClear, "clear"}};
    if (m_nBinSize == kLargeBin) menu.push_back({kMenu512, "512px"});
    if (m_nBinSize == kSmallBin) menu.push_back({kMenu1024, "1024px"});
    if (m_nSelected >= 0) menu.push_back({kMenuDelete, "delete"});
    menu.push_back({kMenuImportFiles, "import files"});
    menu.push_back({kMenuImportSet, "import imageset"});
    menu.push_back({kMenuOutput, "output imageset"});
    return menu;
}

bool CEditImageFilesState::RunMenu(uint32_t id) {
    // The menu is rebuilt from the current state, so an id whose entry is not offered now, such as
    // delete without a selection, returns false.
    const std::vector<EditMenuItem> menu = MenuItems();
    const std::string* found = MenuText(menu, id);
    if (!found) return false;
    const std::string& text = *found;
    IImageToolHost& tools = Tools();
    std::string path;
    if (text == "load") {
        // Loading or saving runs only after the dialog returns a path.
        return tools.AskOpenFile({"*.fs", kListFilter}, path) && LoadList(path);
    } else if (text == "save") {
        return tools.AskSaveFile({"*.fs", kListFilter}, path) && SaveList(path);
    } else if (text == "clear") {
        if (!tools.Confirm("Do you want to clear all?")) return false;
        ClearAll();
    } else if (text == "512px") {
        SetBinSize(kSmallBin);
    } else if (text == "1024px") {
        SetBinSize(kLargeBin);
    } else if (text == "delete") {
        return DeleteSelected();
    } else if (text == "import files") {
        const ImageFilter filter = tools.AskImageFilter();
        std::vector<std::string> files;
        if (!tools.AskOpenFiles({"", "*.* Files (*.*)|*.*||"}, files)) return false;
        ImportFiles(files, filter);
    } else if (text == "import imageset") {
        return tools.AskOpenFile({"*.set", "(*.set)set||"}, path) && ImportImageSet(path);
    } else if (text == "output imageset") {
        // With an imported set, output overwrites that set's picture, so only a confirmation is
        // asked; otherwise the user picks the PNG path.
        if (m_pImported) {
            if (!tools.Confirm("Do you confirm output to png file?")) return false;
        } else if (!tools.AskSaveFile({"*.png", "(*.png)png||"}, path)) {
            return false;
        }
        return Output(path);
    }
    return true;
}

// ---- Drawing.

CYOXFont* CEditImageFilesState::LabelFont() {
    // Created on first use and kept until ReleaseFont drops it.
    if (!m_pFont) {
        m_pFont = std::make_unique<CYOXFont>(Textures());
        m_pFont->SetGlyphSource(YOXPlatformGlyphSource());
        m_pFont->Create(kLabelFace, kLabelFontSize, false, nullptr);
    }
    return m_pFont.get();
}

void CEditImageFilesState::OnRender() {
    CYOXDC* dc = YOXGetCurrentDC();
    if (!dc) return;
    ApplyViewCfg();
    dc->SetBlendMode(BM_BLEND);
    // The view is centred on the screen and scaled by m_fScale, and the transform is popped only
    // when the push reported success.
    const int pushed =
        dc->PushTransform(dc->GetWidth() / 2, dc->GetHeight() / 2, m_fScale, m_fScale);
    const YOXColor white = YOXMakeColor(255, 255, 255, 255);
    if (m_pImported) {
        if (IYOXTexture* t = Picture(m_pImported->GetPicture())) {
            const YOXRect whole(0, t->GetWidth(), 0, t->GetHeight());
            dc->DrawImageScaled(t->GetTextureObject(), whole, whole, white);
        }
    }
    dc->DrawRect(YOXRect(0, m_nBinSize, 0, m_nBinSize), YOXMakeColor(255, 0, 0, 255));
    // Holding Ctrl shows each item's name and the selected item's coordinates.
    const bool ctrl = CtrlHeld();
    for (size_t i = 0; i < m_items.size();) {
        const ImageFileItem& it = m_items[i];
        IYOXTexture* t = Picture(it.name);
        if (!t) {
            // A picture that went away leaves the list.
            m_items.erase(m_items.begin() + long(i));
            // Example: with item 3 selected, erasing item 1 moves the selection to 2, and erasing
            // the selected item clears it. i is not advanced after an erase because the next item
            // has moved into slot i.
            if (m_nSelected == int(i))
                m_nSelected = -1;
            else if (m_nSelected > int(i))
                --m_nSelected;
            continue;
        }
        // The source is the picture's top-left part, the size of the rectangle, drawn unscaled
        // into the item's place.
        const YOXRect source(0, it.rect.Width(), 0, it.rect.Height());
        dc->DrawImageScaled(t->GetTextureObject(), source, it.rect, white);
        dc->DrawRect(it.rect, YOXMakeColor(0, 255, 0, 255));
        if (ctrl) {
            const std::u16string label = Utf16(ImageNameOf(it.name));
            if (CYOXFont* font = LabelFont())
                font->DrawText(label.data(), label.data() + label.size(), it.rect,
                               YOXMakeColor(0, 100, 0, 255), TEXT_CENTER);
        }
        ++i;
    }
    if (m_nSelected >= 0 && m_nSelected < int(m_items.size())) {
        const YOXRect& r = m_items[size_t(m_nSelected)].rect;
        dc->DrawRect(r, YOXMakeColor(0, 0, 255, 255));
        if (ctrl) {
            // The coordinate label is centred horizontally on the rectangle and drawn just below
            // its vertical middle.
            const int cx = (r.left + r.right) >> 1, cy = (r.top + r.bottom) >> 1;
            dc->SetInvalidate(false);
            dc->InvalidateRect(YOXRect(cx - 100, cx + 100, cy, cy + 130), false);
            const int previous = dc->SetBlendMode(BM_TRANSPARENT);
            dc->SetXorColor(YOXMakeColor(0, 0, 0, 0));
            char text[96];
            std::snprintf(text, sizeof text, "l:%d t:%d r:%d b:%d", r.left, r.top, r.right,
                          r.bottom);
            const std::u16string label = Utf16(text);
            if (CYOXFont* font = LabelFont()) {
                // The outline is switched back off after drawing, so the name labels drawn on
                // later frames have none.
                font->SetOutline(true, YOXMakeColor(0, 0, 100, 200));
                font->DrawText(label.data(), label.data() + label.size(),
                               YOXRect(cx - 100, cx + 100, cy + 5, cy + 25),
                               YOXMakeColor(0, 255, 0, 200), TEXT_CENTER);
                font->SetOutline(false, YOXMakeColor(0, 0, 100, 200));
            }
            // Restores the blend mode that SetBlendMode returned before the label was drawn.
            dc->SetBlendMode(previous);
        }
    }
    if (pushed) dc->PopTransform();
}
