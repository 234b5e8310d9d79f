/*
 * Turns a list of character codes into one glyph texture and a font file. YOXGenerateBitmapFont
 * checks the options and opens a face through the platform glyph source. It copies each glyph out
 * of the source's reused buffer, packs the copies with a one-pixel border and copies them into the
 * result. YOXSaveBitmapFont then encodes the texture and writes it before the font file that names
 * it. The remaining functions build and merge code lists.
 */
#include "graphics/YOXFontGenerator.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "common/CYOXMessage.h"
#include "common/YOXCodePage.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXRectPacker.h"
#include "graphics/YOXGlyphSource.h"
#include "graphics/YOXImage.h"
#include "services/CYOXAtomicFile.h"
#include "services/IYOXCoreCfg.h"

namespace {

// Progress is reported every this many glyphs.
constexpr int kProgressStep = 64;

// A glyph copied out of the source, tightly packed: width * height pixels, row by row.
struct Glyph {
    uint32_t code;
    int width, height;
    std::vector<uint32_t> pixels;
};

// Releases the face through the source's release function whenever the generation returns,
// including every early exit.
struct FaceHolder {
    YOXGlyphSource source = YOXPlatformGlyphSource();
    void* face = nullptr;
    ~FaceHolder() {
        if (face) source.releaseFace(face);
    }
};

// Places every glyph (one free pixel on each side) into a width x height bin; false when
// one does not fit. Tallest glyphs go first.
bool Pack(const std::vector<Glyph>& glyphs, int width, int height, std::vector<YOXPackRect>& out) {
    // Indices are sorted instead of the glyphs, so out[i] stays the place of glyphs[i] whatever
    // order they were packed in.
    std::vector<size_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (glyphs[a].height != glyphs[b].height) return glyphs[a].height > glyphs[b].height;
        return glyphs[a].width > glyphs[b].width;
    });
    CYOXRectPacker packer(width, height, false);
    out.assign(glyphs.size(), {});
    for (size_t i : order) {
        const YOXPackRect r =
            packer.Insert(glyphs[i].width + 2, glyphs[i].height + 2, PACK_BEST_AREA_FIT);
        // A zero height means the packer had no room. The whole pack fails, and the caller may
        // grow the bin and retry.
        if (r.height == 0) return false;
        out[i] = r;
    }
    return true;
}

// Succeeds only when open, write and commit all succeed. Otherwise the error names the path and
// the file's own reason.
bool WriteWhole(const std::string& path, const void* data, size_t size, std::string* error) {
    CYOXAtomicFile file(path);
    if (file.IsOpen() && file.Write(data, size) && file.Commit()) return true;
    if (error) *error = "cannot write '" + path + "': " + file.GetError();
    return false;
}

}  // namespace

YOXFontGenResult YOXGenerateBitmapFont(const YOXFontGenOptions& options,
                                       const YOXFontGenProgress& progress) {
    YOXFontGenResult result;
    if (options.size < 1 || options.size > kYOXMaxGlyphPixelSize) {
        result.error = "the size must be from 1 to " + std::to_string(kYOXMaxGlyphPixelSize);
        return result;
    }
    const int maxSide = YOXFontGenOptions::kMaxTextureSide;
    if (options.textureWidth < 1 || options.textureHeight < 1 || options.textureWidth > maxSide ||
        options.textureHeight > maxSide) {
        result.error = "the texture sides must be from 1 to " + std::to_string(maxSide);
        return result;
    }
    if (options.codes.empty()) {
        result.error = "no characters to make";
        return result;
    }
    result.faceFile = options.faceFile;
    std::string family;
    if (result.faceFile.empty()) {
        result.faceFile = YOXFindSystemFaceFile(options.faceName, options.bold, &family);
        if (result.faceFile.empty()) {
            result.error = "no system face found for '" + options.faceName + "'";
            return result;
        }
    }
    FaceHolder holder;
    holder.face = YOXOpenFaceFile(result.faceFile, options.size, &family);
    if (!holder.face) {
        result.error = "cannot open the face '" + result.faceFile + "'";
        return result;
    }
    result.faceName = options.faceName.empty() ? family : options.faceName;

    // Rasterize.
    std::vector<Glyph> glyphs;
    glyphs.reserve(options.codes.size());
    const int total = static_cast<int>(options.codes.size());
    for (int i = 0; i < total; ++i) {
        // Progress is asked at glyphs 0, 64, 128 and so on. A false answer stops before that glyph
        // and leaves ok false.
        if (progress && i % kProgressStep == 0 && !progress(i, total)) {
            result.cancelled = true;
            result.error = "cancelled";
            return result;
        }
        const uint32_t code = options.codes[static_cast<size_t>(i)];
        // The store and its data belong to the face and are overwritten by the next render, so the
        // pixels are copied before the loop moves on.
        IYOXCoreCfg* store = holder.source.renderGlyph(holder.face, code, options.size, nullptr);
        const auto* data = store ? static_cast<const uint32_t*>(store->GetObj("data")) : nullptr;
        const int w = store ? store->GetInt("width") : 0;
        const int h = store ? store->GetInt("height") : 0;
        const int row = store ? store->GetInt("tex_width") : 0;
        // row is the source's stride and may exceed w, so rows are copied one at a time into a
        // tight buffer. A glyph with no data or no size is listed as missing, which does not fail
        // the generation.
        if (!data || w < 1 || h < 1 || row < w) {
            result.missing.push_back(code);
            continue;
        }
        Glyph g{code, w, h, {}};
        g.pixels.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&g.pixels[static_cast<size_t>(y) * w], data + static_cast<size_t>(y) * row,
                        sizeof(uint32_t) * static_cast<size_t>(w));
        glyphs.push_back(std::move(g));
    }
    if (glyphs.empty()) {
        result.error = "the face has none of the characters";
        return result;
    }

    // Pack, growing the texture while the glyphs cannot fit.
    int width = options.textureWidth, height = options.textureHeight;
    // The bordered area is a lower bound on the bin. E.g. 100 glyphs of 10 x 12 need 12 x 14 each,
    // 16,800 pixels in all, so a 128 x 128 bin (16,384) is never tried.
    int64_t area = 0;
    for (const Glyph& g : glyphs)
        area += int64_t(g.width + 2) * (g.height + 2);
    // Doubles width while width is not the longer side, otherwise height, falling back to width,
    // and only within maxSide. E.g. 512 x 512 becomes 1024 x 512, then 1024 x 1024. Returns false
    // once no side can double.
    auto grow = [&] {
        if (width <= height && width * 2 <= maxSide) {
            width *= 2;
            return true;
        }
        if (height * 2 <= maxSide) {
            height *= 2;
            return true;
        }
        if (width * 2 <= maxSide) {
            width *= 2;
            return true;
        }
        return false;
    };
    // Sizes that cannot hold the glyphs' area are not tried.
    while (options.growTexture && area > int64_t(width) * height && grow()) {
    }
    std::vector<YOXPackRect> places;
    bool packed = Pack(glyphs, width, height, places);
    // Each failed pack grows the bin once and repacks from scratch. Without growTexture, a single
    // failure ends the generation.
    while (!packed && options.growTexture && grow())
        packed = Pack(glyphs, width, height, places);
    if (!packed) {
        result.error = "the glyphs do not fit in " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels";
        return result;
    }
    // The answer is ignored: packing is finished and can no longer be cancelled.
    if (progress) progress(total, total);

    result.width = width;
    result.height = height;
    result.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // The +1 skips the free pixel Pack reserved on the top and left. The recorded rectangle
        // covers the glyph alone, with right and bottom exclusive.
        const int x0 = places[i].x + 1, y0 = places[i].y + 1;
        for (int y = 0; y < g.height; ++y)
            std::memcpy(&result.pixels[static_cast<size_t>(y0 + y) * width + x0],
                        &g.pixels[static_cast<size_t>(y) * g.width],
                        sizeof(uint32_t) * static_cast<size_t>(g.width));
        result.glyphs[g.code] = YOXRect(x0, x0 + g.width, y0, y0 + g.height);
    }
    result.ok = true;
    return result;
}

// Builds the font in memory and serialises it. An empty vector means serialisation failed.
std::vector<uint8_t> YOXBitmapFontBytes(const YOXFontGenOptions& options,
                                        const YOXFontGenResult& result,
                                        const std::string& textureName) {
    CYOXFont font;
    font.SetBitmap(true);
    font.Create(result.faceName.c_str(), options.size, options.hasFrame, nullptr);
    font.SetFontFile(options.fontFile.c_str());
    font.SetUseSystemFont(options.useSystemFont);
    font.SetBold(options.bold);
    font.SetGlyphTextureName(textureName.c_str());
    for (const auto& [code, rect] : result.glyphs)
        font.SetGlyphRect(code, rect);
    CYOXMessage msg;
    if (!font.Serial(msg)) return {};
    return {msg.GetBuffer(), msg.GetBuffer() + msg.GetSize()};
}

bool YOXSaveBitmapFont(const YOXFontGenOptions& options, const YOXFontGenResult& result,
                       const std::string& fntPath, const std::string& imagePath,
                       std::string* error) {
    if (!result.ok) {
        if (error) *error = "no font was generated";
        return false;
    }
    const std::vector<uint8_t> png =
        YOXEncodePNG(result.pixels.data(), result.width, result.height, result.width);
    if (png.empty()) {
        if (error) *error = "cannot encode the image";
        return false;
    }
    const std::string texture = options.textureName.empty()
                                    ? std::filesystem::path(imagePath).filename().string()
                                    : options.textureName;
    const std::vector<uint8_t> fnt = YOXBitmapFontBytes(options, result, texture);
    if (fnt.empty()) {
        if (error) *error = "cannot build the font file";
        return false;
    }
    // The image is written first. If it fails, the font file is not touched. If the font file
    // fails, the new image stays on disk.
    return WriteWhole(imagePath, png.data(), png.size(), error) &&
           WriteWhole(fntPath, fnt.data(), fnt.size(), error);
}

std::vector<uint32_t> YOXCodeRange(uint32_t first, uint32_t last) {
    std::vector<uint32_t> out;
    // The counter is 64-bit so that last = 0xFFFFFFFF still ends the loop instead of wrapping.
    for (uint64_t c = first; c <= last; ++c)
        out.push_back(static_cast<uint32_t>(c));
    return out;
}

bool YOXCodesOfUtf8(std::string_view text, std::vector<uint32_t>& out) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // extra is the number of continuation bytes the lead byte announces. A stray continuation
        // byte, or a lead longer than four bytes, gives -1 and fails the text.
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || text.size() - i < static_cast<size_t>(extra) + 1) return false;
        // 0x3F >> extra keeps the lead's payload bits. E.g. for 0xE4 0xB8 0xAD: 0x4, then 0x138,
        // then 0x4E2D.
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        if (c == '\n' || c == '\r' || c > 0xFFFF) continue;
        codes.push_back(c);
    }
    // Nothing reaches out unless the whole text decodes. Merging keeps out's codes and drops
    // repeats, both within the text and against out.
    YOXMergeCodes(out, codes);
    return true;
}

std::vector<uint32_t> YOXCommonHanzi(int count) {
    std::string gb;
    // There are 40 rows, 39 of them with 94 columns and the last with 89, which gives 3,755 codes
    // converted to UTF-16LE in a single call.
    for (int row = 0xB0; row <= 0xD7; ++row)
        for (int col = 0xA1; col <= 0xFE; ++col) {
            if (row == 0xD7 && col > 0xF9) break;  // the level ends at 0xD7F9
            gb.push_back(static_cast<char>(row));
            gb.push_back(static_cast<char>(col));
        }
    const yox::ConvertResult wide = yox::ConvertText(gb, "GB2312", "UTF-16LE");
    std::vector<uint32_t> out;
    // Each two output bytes form one little-endian code unit. A trailing odd byte is ignored.
    for (size_t i = 0; i + 1 < wide.text.size() && static_cast<int>(out.size()) < count; i += 2)
        out.push_back(static_cast<uint8_t>(wide.text[i]) |
                      (static_cast<uint32_t>(static_cast<uint8_t>(wide.text[i + 1])) << 8));
    return out;
}

void YOXMergeCodes(std::vector<uint32_t>& codes, const std::vector<uint32_t>& more) {
    // A sorted copy makes lookups logarithmic. Each accepted code is inserted into it, so repeats
    // within more are dropped too, while codes keeps its order.
    std::vector<uint32_t> seen(codes);
    std::sort(seen.begin(), seen.end());
    for (uint32_t c : more) {
        auto at = std::lower_bound(seen.begin(), seen.end(), c);
        if (at != seen.end() && *at == c) continue;
        seen.insert(at, c);
        codes.push_back(c);
    }
}
