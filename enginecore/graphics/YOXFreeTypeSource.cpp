// The platform glyph source: FreeType faces, opened from the font's TrueType file through
// the file system, or for a system face from the file fontconfig finds for its name.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

#include "common/CYOXContext.h"
#include "graphics/CYOXFont.h"
#include "graphics/YOXColor.h"
#include "graphics/YOXGlyphSource.h"
#include "graphics/YOXResourceBytes.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"

namespace {

// Largest TrueType file read into memory.
constexpr int64_t kMaxFaceFileBytes = 64 << 20;

// The object behind every void* face handle here. Each render reuses store and pixels, so what
// RenderGlyph returns stays valid only until the next render on the same face.
struct FreeTypeFace {
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;  // the face reads from them while it lives
    YOXCoreCfg store;
    std::vector<uint32_t> pixels;
};

// One library for the process; FreeType calls are serialised through it.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// Created on first use and never freed. A failed init is kept as null, so every later open fails
// without retrying.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// False for a file that cannot be opened, an empty file, a file over kMaxFaceFileBytes, or a short
// read.
bool ReadDiskFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool ok = size > 0 && size <= kMaxFaceFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

// Opens face 0 of the bytes the face holds at pixelSize; null (and the face freed) on
// failure.
void* OpenFace(std::unique_ptr<FreeTypeFace> face, int pixelSize, const char* label) {
    // On failure, the unique_ptr deletes the object with its bytes. Only release() hands out the
    // FT_Face and the bytes it reads from together.
    std::lock_guard<std::mutex> guard(LibraryLock());
    if (face->bytes.empty() || !Library() ||
        FT_New_Memory_Face(Library(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()),
                           0, &face->face) != 0) {
        DebugTrace("FT_New_Memory_Face font error");
        return nullptr;
    }
    if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0) {
        DebugTrace("The font %s does not have a Unicode charmap, and ", label);
        FT_Done_Face(face->face);
        return nullptr;
    }
    // A 26.6 size at 72 dpi makes one point one pixel, so pixelSize is the em in pixels; 16 is
    // passed as 1024.
    FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 72, 72);
    return face.release();
}

// A font file set on the font is read as a resource; otherwise the face name is looked up among
// system faces. A failed read leaves the bytes empty, so OpenFace fails and traces.
void* CreateFace(const char* faceName, int& pixelSize, const void* /*logFont*/, CYOXFont* font) {
    if (pixelSize <= 0 || pixelSize > kYOXMaxGlyphPixelSize) {
        DebugTrace("font size %d is outside 1..%d; no face", pixelSize, kYOXMaxGlyphPixelSize);
        return nullptr;
    }
    auto face = std::make_unique<FreeTypeFace>();
    const char* file = font ? font->GetFontFile() : "";
    bool read = false;
    if (file && *file) {
        read = YOXReadResourceBytes(file, kMaxFaceFileBytes, face->bytes);
    } else {
        const std::string name = CYOXString(faceName ? faceName : "").GetUtf8String();
        const std::string path = YOXFindSystemFaceFile(name, font && font->IsBold());
        read = !path.empty() && ReadDiskFile(path, face->bytes);
    }
    if (!read) face->bytes.clear();
    return OpenFace(std::move(face), pixelSize, file ? file : "");
}

// The face is closed under the library lock. Its bytes go only afterwards, with the delete.
void ReleaseFace(void* handle) {
    auto* face = static_cast<FreeTypeFace*>(handle);
    if (!face) return;
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        if (face->face) FT_Done_Face(face->face);
    }
    delete face;
}

// width and tex_width are equal because the buffer is tightly packed. A null data pointer is what
// callers treat as a missing glyph.
IYOXCoreCfg* Fill(FreeTypeFace& f, int width, int height, bool hasData) {
    f.store.SetInt("width", nullptr, width);
    f.store.SetInt("tex_width", nullptr, width);
    f.store.SetInt("height", nullptr, height);
    f.store.SetInt("tex_height", nullptr, height);
    f.store.SetObj("data", nullptr, hasData ? f.pixels.data() : nullptr);
    return &f.store;
}

// A glyph cell is the advance wide and size * 16 / 13 high; the bitmap sits on the
// baseline at row size. The pixel buffer is sized for every glyph.
IYOXCoreCfg* RenderGlyph(void* handle, uint32_t code, int size, CYOXFont* /*font*/) {
    auto* f = static_cast<FreeTypeFace*>(handle);
    if (!f || !f->face) return nullptr;
    std::lock_guard<std::mutex> guard(LibraryLock());
    // The buffer keeps at least one pixel, so data stays non-null even when size / 4 is 0.
    auto blank = [&](int w, int h) {
        f->pixels.assign(static_cast<size_t>(std::max(1, w * h)), 0);
        return Fill(*f, w, h, true);
    };
    if (code == 32) return blank(size / 4, size);
    const FT_UInt index = FT_Get_Char_Index(f->face, code);
    if (index == 0) return Fill(*f, 0, 0, false);  // not in this face: the caller uses "?"
    if (FT_Load_Glyph(f->face, index, FT_LOAD_FORCE_AUTOHINT) != 0 ||
        FT_Render_Glyph(f->face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return blank(size / 4, size);
    const FT_GlyphSlot slot = f->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
        DebugTrace("The glyph could not be drawn because the pixel mode is unsupported.");
        return Fill(*f, 0, 0, false);
    }
    // E.g. size 18 gives cell 288 / 13 = 22. An advance of 650 in 26.6 rounds to (650 + 32) >> 6 =
    // 10 pixels.
    const int cell = size * 16 / 13;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int width = std::max(advance, 1);
    f->pixels.assign(static_cast<size_t>(width) * cell, 0);
    // A negative left bearing is clamped to column 0. y0 places the bitmap top bitmap_top rows
    // above row size, e.g. row 4 for size 16 and top 12.
    const int x0 = std::max(0, slot->bitmap_left);
    const int y0 = size - slot->bitmap_top;
    for (int row = 0; row < static_cast<int>(bm.rows); ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= cell) continue;
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (int col = 0; col < static_cast<int>(bm.width); ++col) {
            const int x = x0 + col;
            if (x >= width) break;
            uint32_t v;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = src[col];
            else
                v = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            f->pixels[static_cast<size_t>(y) * width + x] = YOXMakeColor(255, 255, 255, v);
        }
    }
    return Fill(*f, width, cell, true);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The engine's own fontconfig configuration (apart from the host toolkit's), freed at exit.
FcConfig* Config() {
    // Loaded on first call and destroyed at exit. A null config makes every lookup return empty.
    struct Holder {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Holder() {
            if (config) FcConfigDestroy(config);
        }
    };
    static Holder holder;
    return holder.config;
}

// Asks fontconfig for family; returns the file when the match is that family.
std::string MatchFamily(const std::string& family, bool bold, std::string* matched) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    FcConfig* config = Config();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The match is whichever face fontconfig rates nearest to this weight.
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_DEMIBOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* got = nullptr;
        FcChar8* path = nullptr;
        bool same = false;
        // fontconfig returns some face even for an unknown family, so the file is kept only when
        // one of the match's family names equals the request, ignoring case.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
            if (Lower(reinterpret_cast<const char*>(got)) == Lower(family)) same = true;
        if (same && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
            // matched gets the requested spelling, not the face's own family name.
            if (matched) *matched = family;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

// Any byte of 0x80 or above, or a listed name compared in lower case, picks the Chinese fallback
// family.
const char* YOXFallbackFamily(std::string_view name) {
    static const char* const kChinese[] = {"microsoft yahei",
                                           "microsoft yahei ui",
                                           "simsun",
                                           "nsimsun",
                                           "simhei",
                                           "kaiti",
                                           "fangsong",
                                           "dengxian",
                                           "microsoft jhenghei",
                                           "mingliu",
                                           "pmingliu",
                                           "youyuan",
                                           "lisu",
                                           "stsong",
                                           "stheiti",
                                           "stkaiti",
                                           "stfangsong",
                                           "kaiti_gb2312",
                                           "fangsong_gb2312"};
    const std::string lower = Lower(name);
    bool chinese = std::any_of(name.begin(), name.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    for (const char* n : kChinese)
        chinese = chinese || lower == n;
    return chinese ? "WenQuanYi Micro Hei" : "DejaVu Sans";
}

// Tries the name, then its fallback, then DejaVu Sans unless that was the fallback. An empty name
// skips the first try.
std::string YOXFindSystemFaceFile(std::string_view faceNameUtf8, bool bold, std::string* family) {
    if (!faceNameUtf8.empty()) {
        std::string file = MatchFamily(std::string(faceNameUtf8), bold, family);
        if (!file.empty()) return file;
    }
    const std::string fallback = YOXFallbackFamily(faceNameUtf8);
    std::string file = MatchFamily(fallback, bold, family);
    if (file.empty() && fallback != "DejaVu Sans") file = MatchFamily("DejaVu Sans", bold, family);
    return file;
}

// Reads straight from disk. family gets the face's own family name, or empty when FreeType has
// none.
void* YOXOpenFaceFile(const std::string& path, int pixelSize, std::string* family) {
    if (pixelSize <= 0 || pixelSize > kYOXMaxGlyphPixelSize) return nullptr;
    auto face = std::make_unique<FreeTypeFace>();
    if (!ReadDiskFile(path, face->bytes)) return nullptr;
    auto* opened = static_cast<FreeTypeFace*>(OpenFace(std::move(face), pixelSize, path.c_str()));
    if (opened && family) *family = opened->face->family_name ? opened->face->family_name : "";
    return opened;
}

YOXGlyphSource YOXPlatformGlyphSource() {
    return {&CreateFace, &RenderGlyph, &ReleaseFace};
}
