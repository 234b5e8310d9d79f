#pragma once
// The bitmap font generator: rasterizes a character set of a TrueType face through
// FreeType (the same glyph cells as the engine's vector fonts: the advance wide, size *
// 16 / 13 high, baseline at row size), packs the glyphs into one texture with the
// rectangle packer and writes the ".fnt" file (a bitmap font) with its PNG image. The
// editor's font generator and the command-line tool yoxfont share it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/YOXRect.h"

struct YOXFontGenOptions {
    // The TrueType/OpenType file on disk; empty: the system face named faceName (found
    // through fontconfig, bold picking the bold face).
    std::string faceFile;
    // The face name the font file records; empty: the face's own family name.
    std::string faceName;
    int size = 10;  // pixel size ("Font Height")
    // Character codes (UTF-16 code units); codes the face lacks are left out.
    std::vector<uint32_t> codes;
    int textureWidth = 512;
    int textureHeight = 512;
    // Doubles the texture (the shorter side first) until every glyph fits, up to
    // kMaxTextureSide; off: glyphs that do not fit make the generation fail.
    bool growTexture = true;
    bool hasFrame = false;
    bool useSystemFont = false;
    bool bold = false;
    // Kept in the font file as its font file name (the "ios:" text).
    std::string fontFile;
    // The image's name as the font file records it (relative to the resource root); empty:
    // the file name of the image written.
    std::string textureName;

    static constexpr int kMaxTextureSide = 4096;
};

struct YOXFontGenResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;
    std::string faceName;  // as recorded
    std::string faceFile;  // the file the glyphs came from
    int width = 0;         // the texture
    int height = 0;
    std::vector<uint32_t> pixels;  // RGBA32, white with the glyph's coverage as alpha
    std::map<uint32_t, YOXRect> glyphs;
    std::vector<uint32_t> missing;  // requested codes the face has no glyph for
};

// Called every few glyphs with (done, total); returning false cancels the generation.
using YOXFontGenProgress = std::function<bool(int done, int total)>;

YOXFontGenResult YOXGenerateBitmapFont(const YOXFontGenOptions& options,
                                       const YOXFontGenProgress& progress = {});

// The ".fnt" file of a generated font (a bitmap font naming textureName).
std::vector<uint8_t> YOXBitmapFontBytes(const YOXFontGenOptions& options,
                                        const YOXFontGenResult& result,
                                        const std::string& textureName);

// Writes the image (PNG) and the ".fnt" file, each replacing its file whole. The font
// records options.textureName, or the image's file name. False with a reason.
bool YOXSaveBitmapFont(const YOXFontGenOptions& options, const YOXFontGenResult& result,
                       const std::string& fntPath, const std::string& imagePath,
                       std::string* error = nullptr);

// ---- Character sets.
// The codes from first to last inclusive (empty when last < first).
std::vector<uint32_t> YOXCodeRange(uint32_t first, uint32_t last);
// The distinct characters of a UTF-8 text in order of appearance (line ends left out;
// characters beyond the basic plane cannot be stored and are left out). False when the
// text is not valid UTF-8.
bool YOXCodesOfUtf8(std::string_view text, std::vector<uint32_t>& out);
// The first count (at most 3,755) of the level-1 common Chinese characters in GB2312
// order (codes 0xB0A1 on). The level is ordered by pinyin, not by frequency: a part of it
// is a set of that size, not the most common characters of that count.
std::vector<uint32_t> YOXCommonHanzi(int count);
// Appends the codes of more that are not in codes yet.
void YOXMergeCodes(std::vector<uint32_t>& codes, const std::vector<uint32_t>& more);
