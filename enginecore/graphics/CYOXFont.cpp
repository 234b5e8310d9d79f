/*
 * Loads, saves and serves the glyphs of a CYOXFont. Serial writes and reads the font file's
 * fields; a bitmap font's glyph rectangles go into eight search trees, bucketed by code modulo 8.
 * LoadFromFile reads the bytes, runs them through Serial, then drops faces and cached glyphs and
 * opens a face for the current height. GetGlyph either checks a bitmap rectangle against the
 * shared glyph texture, or has the glyph source's renderGlyph rasterize pixels and packs them into
 * glyph pages. Those glyphs are remembered in m_cached and m_missing under a key built from code,
 * pixel size and outline. Faces opened through createFace stay in m_faces, one per height key,
 * until ReleaseFaces hands them to releaseFace.
 */
#include "graphics/CYOXFont.h"

#include <cmath>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXResourceBytes.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"
#include "services/IYOXCoreCfg.h"
#include "services/YOXDiskPath.h"
#include "services/YOXPath.h"
#include "services/YOXTextFile.h"

namespace {

// Largest ".fnt" file read.
constexpr int64_t kMaxFontFileBytes = 16 << 20;
// Largest face name or file name stored in a font file.
constexpr int kMaxNameBytes = 4096;

// A cache page's texture shows the glyph as its visible image.
IYOXTexture* ShowGlyph(IYOXTexture* texture, const YOXRect& r, YOXGlyph* out) {
    // The texture object is shared by every glyph on the page, so each call points its size and
    // image offset at r, replacing the view the previous glyph set.
    if (ITextureObject* object = texture->PeekTextureObject()) {
        object->SetWidth(r.Width());
        object->SetHeight(r.Height());
        object->SetImageOffset(r.left, r.top);
    }
    if (out) *out = {texture, r};
    return texture;
}

// The four edges travel as one nested message in left, right, top, bottom order. On load, a
// message of any size other than 16 bytes rejects the rectangle.
bool SerialRect(CIArchive& ar, YOXRect& r) {
    CYOXMessage blob;
    if (ar.IsStoring()) {
        blob.Serial(r.left);
        blob.Serial(r.right);
        blob.Serial(r.top);
        blob.Serial(r.bottom);
        return ar.SerialMessage(blob);
    }
    if (!ar.SerialMessage(blob) || blob.GetSize() != 16) return false;
    return blob.Serial(r.left) && blob.Serial(r.right) && blob.Serial(r.top) &&
           blob.Serial(r.bottom);
}

// Writes codes[lo, hi) as a search tree: the middle code, then the greater codes, then
// the smaller ones.
void WriteTree(CIArchive& ar, const std::vector<std::pair<uint32_t, YOXRect>>& codes, size_t lo,
               size_t hi) {
    // An empty range writes only flag 0. A node writes flag 1, its code and rectangle, then its
    // two subtrees. Example for codes a, b, c: mid is b, then [c] and then [a], giving 1 b 1 c 0 0
    // 1 a 0 0.
    int32_t flag = lo < hi ? 1 : 0;
    ar.Serial(flag);
    if (!flag) return;
    const size_t mid = lo + (hi - lo) / 2;
    uint32_t code = codes[mid].first;
    YOXRect r = codes[mid].second;
    ar.Serial(code);
    SerialRect(ar, r);
    WriteTree(ar, codes, mid + 1, hi);
    WriteTree(ar, codes, lo, mid);
}

// Reads one pre-order tree without recursion: every node announces two more subtrees.
bool ReadTree(CIArchive& ar, std::map<uint32_t, YOXRect>& out) {
    // pending counts subtrees still to read. Each flag uses up one, and a flag of 1 adds two. For
    // 1 b 1 c 0 0 1 a 0 0 it runs 1, 2, 3, 2, 1, 2, 1, 0. Any flag other than 1 reads as an empty
    // subtree.
    int64_t pending = 1;
    while (pending > 0) {
        int32_t flag = 0;
        if (!ar.Serial(flag)) return false;
        --pending;
        if (flag != 1) continue;
        uint32_t code = 0;
        YOXRect r;
        if (!ar.Serial(code) || !SerialRect(ar, r)) return false;
        // A later duplicate code replaces the earlier rectangle.
        out[code] = r;
        pending += 2;
    }
    return true;
}

}  // namespace

CYOXFont::CYOXFont(CYOXTextureMgr* textures) : m_pTextures(textures) {}

CYOXFont::~CYOXFont() {
    m_pages.clear();
    ReleaseFaces();
}

CYOXTextureMgr& CYOXFont::Textures() const {
    // Without a manager, each call goes to whichever context is current at that moment.
    return m_pTextures ? *m_pTextures : CYOXContext::GetCurrent()->GetTextureMgr();
}

int CYOXFont::GetHeight() {
    // A line height of 1 or more overrides the pixel size, and the product is truncated: size 20
    // at scale 1.25 gives 25.
    const int base = m_nLineHeight >= 1 ? m_nLineHeight : m_nSize;
    return static_cast<int>(static_cast<float>(base) * m_fScale);
}

const char* CYOXFont::GetFaceNameUtf8() {
    // The UTF-8 copy lives in a member, so the returned pointer holds only until the next call.
    m_strFaceNameUtf8 = m_strFaceName.GetUtf8String();
    return m_strFaceNameUtf8.c_str();
}

void CYOXFont::SetGlyphSource(const YOXGlyphSource& source) {
    // Faces made by the old source are released through the old source's releaseFace before it is
    // replaced.
    ReleaseFaces();
    m_source = source;
}

void CYOXFont::ReleaseFaces() {
    // m_missing is cleared with the faces because its keys record what those faces lacked.
    for (Face& f : m_faces)
        if (f.face && m_source.releaseFace) m_source.releaseFace(f.face);
    m_faces.clear();
    m_missing.clear();
}

// Faces are looked up by key, the pixel height. A miss opens one at that size with no logFont and
// stores it even when createFace returns null, so a failing face is not asked again for that key.
// Bitmap fonts and sources without createFace get null.
CYOXFont::Face* CYOXFont::FaceFor(int key) {
    for (Face& f : m_faces)
        if (f.key == key) return &f;
    if (m_bBitmap || !m_source.createFace) return nullptr;
    int pixelSize = key;
    void* face = m_source.createFace(m_strFaceName.c_str(), pixelSize, nullptr, this);
    m_faces.push_back({key, face, pixelSize});
    return &m_faces.back();
}

// A null faceName becomes empty. The first face opens at GetHeight with the caller's logFont, and
// the glyph cache is emptied. Returns true even when createFace yields null.
bool CYOXFont::Create(const char* faceName, int pixelSize, bool hasFrame, const void* logFont) {
    m_strFaceName = faceName ? faceName : "";
    m_nCreatedSize = m_nSize = pixelSize;
    m_bHasFrame = hasFrame;
    ReleaseFaces();
    if (!m_bBitmap && m_source.createFace) {
        int size = GetHeight();
        void* face = m_source.createFace(m_strFaceName.c_str(), size, logFont, this);
        m_faces.push_back({GetHeight(), face, size});
    }
    EmptyGlyphCache();
    return true;
}

void CYOXFont::SetGlyphTexture(const char* name) {
    m_strGlyphTexture = name ? name : "";
    // An empty name stores the invalid handle without asking the texture manager.
    m_hGlyphTexture = m_strGlyphTexture.empty() ? CYOXTextureMgr::kInvalidHandle
                                                : Textures().LoadTexture(m_strGlyphTexture);
}

// Stored order: created size, size, an empty reserved message, face name, bitmap flag, glyph-set
// message, frame flag, font file, system flag, bold flag. The glyph set holds the texture name,
// then eight trees.
bool CYOXFont::Serial(CIArchive& ar) {
    if (ar.IsStoring()) {
        CYOXMessage body, reserved, glyphSet;
        int32_t created = m_nCreatedSize, size = m_nSize, bitmap = m_bBitmap;
        int32_t frame = m_bHasFrame, system = m_bUseSystemFont, bold = m_bBold;
        CYOXString texture(m_strGlyphTexture), file(m_strFontFile);
        glyphSet.SerialString(texture);
        // m_glyphRects is ordered by code, so each bucket comes out ascending and every middle
        // split yields a balanced search tree. For example, code 65 lands in bucket 1.
        std::vector<std::pair<uint32_t, YOXRect>> buckets[8];
        for (const auto& [code, rect] : m_glyphRects)
            buckets[code % 8].emplace_back(code, rect);
        for (const auto& bucket : buckets)
            WriteTree(glyphSet, bucket, 0, bucket.size());
        body.Serial(created);
        body.Serial(size);
        body.SerialMessage(reserved);
        body.SerialString(m_strFaceName);
        body.Serial(bitmap);
        body.SerialMessage(glyphSet);
        body.Serial(frame);
        body.SerialString(file);
        body.Serial(system);
        body.Serial(bold);
        // Success needs both the write and an archive with no error recorded.
        return ar.SerialMessage(body) && ar.GetError() == 0;
    }
    // Loading: nothing is taken unless the whole file reads.
    CYOXMessage body, reserved, glyphSet;
    // Every field is read into locals first, so a failed read leaves all members untouched.
    int32_t created = 0, size = 0, bitmap = 0, frame = 0, system = 0, bold = 0;
    CYOXString face, file, texture;
    std::map<uint32_t, YOXRect> rects;
    // An empty body is rejected. Both names are capped at kMaxNameBytes.
    if (!ar.SerialMessage(body) || body.GetSize() == 0) return false;
    bool ok = body.Serial(created) && body.Serial(size) && body.SerialMessage(reserved) &&
              body.SerialString(face, kMaxNameBytes) && body.Serial(bitmap) &&
              body.SerialMessage(glyphSet) && body.Serial(frame) &&
              body.SerialString(file, kMaxNameBytes) && body.Serial(system) && body.Serial(bold);
    if (!ok || body.GetError() != 0) return false;
    // An empty glyph set leaves the texture name empty and no rectangles. Otherwise the name and
    // exactly eight trees must all read.
    if (glyphSet.GetSize() > 0) {
        if (!glyphSet.SerialString(texture, kMaxNameBytes)) return false;
        for (int b = 0; b < 8; ++b)
            if (!ReadTree(glyphSet, rects)) return false;
    }
    // Size must lie between 0 and four times kYOXMaxGlyphPixelSize, and the created size must not
    // be negative. Both checks run before any member is assigned.
    if (size < 0 || size > kYOXMaxGlyphPixelSize * 4 || created < 0) return false;
    m_nCreatedSize = created;
    m_nSize = size;
    m_strFaceName = face;
    // A flag counts only when its stored value is exactly 1.
    m_bBitmap = bitmap == 1;
    m_bHasFrame = frame == 1;
    m_strFontFile = file.str();
    m_bUseSystemFont = system == 1;
    m_bBold = bold == 1;
    m_glyphRects = std::move(rects);
    // Also resolves the name to a handle through the texture manager.
    SetGlyphTexture(texture.c_str());
    return true;
}

// Reads at most kMaxFontFileBytes. A successful Serial may have changed the face name, size or
// bitmap flag, so old faces and cached glyphs are dropped. m_strFilePath is set only on success,
// which is what CYOXFontMgr matches paths against.
bool CYOXFont::LoadFromFile(const char* path) {
    if (!path || !*path) return false;
    std::vector<uint8_t> bytes;
    if (!YOXReadResourceBytes(path, kMaxFontFileBytes, bytes)) return false;
    CYOXMessage msg;
    msg.LoadBytes(bytes.data(), static_cast<int>(bytes.size()));
    if (!Serial(msg)) {
        DebugTrace("font file %s is damaged", path);
        return false;
    }
    ReleaseFaces();
    EmptyGlyphCache();
    if (!m_bBitmap) FaceFor(GetHeight());
    m_strFilePath = path;
    return true;
}

bool CYOXFont::SaveToFile(const char* path) {
    if (!path || !*path) return false;
    CFileSystem& fs = CYOXContext::GetCurrent()->GetFileSystem();
    // A path with a separator is used as given; a bare name is placed under the file system root
    // and resolved for writing.
    const std::string target = yox::HasPathSep(path)
                                   ? std::string(path)
                                   : yox::ResolveDiskPathForWrite(fs.GetRoot() + path);
    CYOXMessage msg;
    if (!Serial(msg)) return false;
    return yox::WriteFileReplacing(target,
                                   std::string_view(reinterpret_cast<const char*>(msg.GetBuffer()),
                                                    static_cast<size_t>(msg.GetSize())));
}

void CYOXFont::SetScale(float factor) {
    // Scales compound: factor 2 applied twice gives 4. Old faces stay in m_faces; FaceFor opens a
    // new one for the new height key.
    m_fScale *= factor;
    EmptyGlyphCache();
}

void CYOXFont::EmptyGlyphCache() {
    // Pages survive emptied, so their textures are reused by later glyphs.
    for (auto& page : m_pages)
        page->Empty();
    m_cached.clear();
    m_missing.clear();
}

void CYOXFont::ReleaseGL() {
    for (auto& page : m_pages)
        page->ReleaseGL();
}

void CYOXFont::RestoreGL() {
    for (auto& page : m_pages)
        page->RestoreGL();
}

IYOXTexture* CYOXFont::GetGlyph(uint32_t code, bool outline, YOXGlyph* out) {
    if (m_bBitmap) {
        // The glyph set's texture is shared with other users: it is only read.
        auto it = m_glyphRects.find(code);
        if (it == m_glyphRects.end()) return nullptr;
        IYOXTexture* texture = Textures().GetTexture(m_hGlyphTexture);
        if (!texture) return nullptr;
        const YOXRect& r = it->second;
        if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top ||
            r.right > texture->GetTextureWidth() || r.bottom > texture->GetTextureHeight())
            return nullptr;
        if (out) *out = {texture, r};
        return texture;
    }
    Face* face = FaceFor(GetHeight());
    if (!face || !face->face) return nullptr;
    // Code, pixel size and outline together form the key, so one code at two sizes is cached
    // twice.
    const uint64_t key = CYOXGlyphPage::Key(code, face->pixelSize, outline);
    if (auto it = m_cached.find(key); it != m_cached.end())
        return ShowGlyph(it->second.page->GetTexture(), it->second.rect, out);
    // Without renderGlyph, or for a key already known missing, the glyph falls back to "?".
    if (!m_source.renderGlyph || m_missing.count(key)) return Replacement(code, outline, out);
    IYOXCoreCfg* store = m_source.renderGlyph(face->face, code, face->pixelSize, this);
    // A null store yields no glyph, not the replacement. It is not remembered, so the next call
    // renders again.
    if (!store) return nullptr;
    // renderGlyph reports 32-bit pixels in "data", the glyph's size, and the row pitch in
    // "tex_width".
    const auto* data = static_cast<const uint32_t*>(store->GetObj("data"));
    const int width = store->GetInt("width"), height = store->GetInt("height");
    const int row = store->GetInt("tex_width");
    if (!data) {
        m_missing.insert(key);
        return Replacement(code, outline, out);
    }
    // A row shorter than the width would make rows overlap. An oversized glyph is not remembered
    // and is rendered again on every call.
    if (!CYOXGlyphPage::Fits(width, height, outline) || row < width) {
        DebugTrace("glyph %u of %d x %d pixels does not fit a glyph page; skipped", code, width,
                   height);
        return nullptr;
    }
    const YOXRect* r = nullptr;
    CYOXGlyphPage* page = nullptr;
    // Takes the first page with room, in creation order.
    for (auto& p : m_pages) {
        if ((r = p->Add(key, data, width, height, row, outline))) {
            page = p.get();
            break;
        }
    }
    // Once all kMaxGlyphPages pages are full, every page is emptied and the glyph goes into the
    // first one.
    if (!r && static_cast<int>(m_pages.size()) >= kMaxGlyphPages) {
        // The cache is full: it starts over rather than grow without end.
        DebugTrace("glyph cache of %s full (%d pages); emptied", m_strFilePath.c_str(),
                   kMaxGlyphPages);
        EmptyGlyphCache();
        r = m_pages.front()->Add(key, data, width, height, row, outline);
        page = m_pages.front().get();
    }
    if (!r) {
        // A new page joins m_pages only when the glyph fitted into it.
        auto fresh = std::make_unique<CYOXGlyphPage>(Textures());
        r = fresh->Add(key, data, width, height, row, outline);
        if (!r) return nullptr;  // no texture could be made
        page = fresh.get();
        m_pages.push_back(std::move(fresh));
    }
    // Pages are held by unique_ptr and never removed here, so the stored page pointer stays valid
    // while the vector grows.
    m_cached.emplace(key, CachedGlyph{page, *r});
    return ShowGlyph(page->GetTexture(), *r, out);
}

// A character the face lacks is drawn as "?"; when "?" is lacking too there is no glyph.
IYOXTexture* CYOXFont::Replacement(uint32_t code, bool outline, YOXGlyph* out) {
    // "?" itself returns null, so a face lacking "?" ends after one fallback step.
    if (code == '?') return nullptr;
    return GetGlyph('?', outline, out);
}
