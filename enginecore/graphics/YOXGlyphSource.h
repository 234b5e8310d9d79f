#pragma once
// The glyph source: the rasterizer behind vector fonts. A font holds the functions; the
// font manager gives every font it creates the platform's (FreeType faces, found by file
// or through fontconfig by face name).
//
// RenderGlyph answers with a store owned by the face, holding the int keys "width",
// "height", "tex_width" (row length in pixels), "tex_height" and the object "data" (the
// face's RGBA32 pixel buffer). A store without "data" means the face has no such glyph.

#include <cstdint>
#include <string>
#include <string_view>

class CYOXFont;
class IYOXCoreCfg;

using YOXCreateFaceFn = void* (*)(const char* faceName, int& pixelSize, const void* logFont,
                                  CYOXFont* font);
using YOXRenderGlyphFn = IYOXCoreCfg* (*)(void* face, uint32_t code, int pixelSize, CYOXFont* font);
using YOXReleaseFaceFn = void (*)(void* face);

struct YOXGlyphSource {
    YOXCreateFaceFn createFace = nullptr;
    YOXRenderGlyphFn renderGlyph = nullptr;
    YOXReleaseFaceFn releaseFace = nullptr;
};

// FreeType faces: the font's TrueType file through the file system, or a system face.
YOXGlyphSource YOXPlatformGlyphSource();

// Face 0 of a TrueType file on disk at pixelSize (the font generator's input), to be used
// with the platform source's renderGlyph and released with its releaseFace; null when the
// file cannot be read or has no Unicode map. family receives the face's family name.
void* YOXOpenFaceFile(const std::string& path, int pixelSize, std::string* family = nullptr);

// Largest glyph cell the rasterizer makes (larger sizes are refused with a debug line).
inline constexpr int kYOXMaxGlyphPixelSize = 400;

// System faces through fontconfig. Face names of systems this engine's designs come from
// ("Microsoft YaHei", "SimSun", "宋体", ...) are mapped to an installed face: a Chinese
// face to "WenQuanYi Micro Hei", anything else that is not installed to "DejaVu Sans".
// Returns the face file, or empty when fontconfig finds nothing; family receives the
// family that was matched. faceNameUtf8 is UTF-8.
std::string YOXFindSystemFaceFile(std::string_view faceNameUtf8, bool bold,
                                  std::string* family = nullptr);
// The installed family a face name falls back to ("WenQuanYi Micro Hei" or "DejaVu Sans").
const char* YOXFallbackFamily(std::string_view faceNameUtf8);
