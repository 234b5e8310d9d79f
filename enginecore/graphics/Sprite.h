#pragma once
// Sprite: the engine's reference to one picture, embedded in every object that draws an
// image. It names a texture file and optionally an image of that file's image set, and
// says how to place, scale, turn, tint and outline it inside a rectangle. The texture is
// resolved lazily through the texture and image-set managers of the current context; a
// file that cannot be loaded is tried again at most every 10 seconds.

#include <cstdint>

#include "common/CYOXString.h"
#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "graphics/YOXSpriteQuad.h"
#include "render/YOXRenderColor.h"

class CIArchive;
class CIEditHook;
class CYOXDC;
class IYOXTexture;
class ITextureObject;

// Alignment of the image inside the window rectangle ("nAlign").
enum YOXSpriteAlign : int {
    SPRITE_ALIGN_TOPLEFT = 0,
    SPRITE_ALIGN_TOPCENTER = 1,
    SPRITE_ALIGN_CENTER = 2,
    SPRITE_ALIGN_BOTTOMCENTER = 3,
};

// How a sprite scaled by its window takes the window's size ("ScaleType").
enum YOXSpriteScale : int {
    SPRITE_SCALE_BY_ALL = 0,
    SPRITE_SCALE_BY_WIDTH = 1,
    SPRITE_SCALE_BY_HEIGHT = 2,
    SPRITE_SCALE_BY_AREA = 3,
};

// What a sprite draws many quads with, resolved once (see Sprite::PrepareQuads).
struct YOXSpriteSource {
    ITextureObject* texture = nullptr;
    YOXRect rect;            // source rectangle
    int64_t sw = 0, sh = 0;  // its size
    bool byWindow = false;   // scaled by the window: the scales are multiplied by the ratios
    float ratioX = 1.0f, ratioY = 1.0f;
};

class Sprite {
public:
    // Milliseconds before a failed load is tried again.
    static constexpr uint32_t kRetryDelay = 10000;

    Sprite() = default;

    // The texture handle, loading the file when needed; -1 when there is none.
    int32_t Resolve();
    // The source rectangle after resolving.
    void GetSourceRect(YOXRect& out);
    // Where the sprite lands in the window rectangle W.
    void ComputeTargetRect(const YOXRect& W, YOXRect& out);
    void Draw(CYOXDC* dc, const YOXRect& W);
    // Draws centred at (cx, cy), turned by angle, scaled by sx and sy, without outline.
    void DrawAt(CYOXDC* dc, int cx, int cy, float angle, const YOXRect& W, float sx, float sy);
    // DrawAt in two halves, for drawing many quads with one sprite: the texture and source
    // rectangle resolved once for window rectangle W (false: nothing can be drawn), then the
    // quad DrawAt draws at (cx, cy) in colour (false: 1 pixel or less wide or high). turn is
    // YOXTurnOf(angle).
    bool PrepareQuads(const YOXRect& W, YOXSpriteSource& out);
    static inline bool MakeQuad(const YOXSpriteSource& src, int cx, int cy, float angle,
                                const YOXTurn& turn, float sx, float sy, YOXColor colour,
                                YOXSpriteQuad& out);
    // New file; the texture handle, the retry time and the source rectangle start over.
    void SetFile(const char* name);
    // Forgets the resolved texture, the retry time and the source rectangle.
    void Reset();
    // Describes the properties in a group named group (null: "Sprite").
    void DeclareProperties(CIEditHook* sink, const char* group = nullptr);
    // Stored form: one nested message.
    bool Serial(CIArchive& ar);

    // The resolved texture entry, or null.
    IYOXTexture* GetTexture();
    // Whether the replace colour is set (none of its bytes equals 1, 2, 3, 4 in turn).
    bool HasReplaceColor() const;

    int32_t hotX = 0;
    int32_t hotY = 0;
    int32_t FrameWidth = 0;
    YOXPoint Offset;
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
    uint32_t nRetryTime = 0;
    YOXRect Rect;  // source rectangle; all zero: the whole image
    CYOXString file;
    CYOXString clone;
    CYOXString ImageName;
    int32_t nTexture = -1;
    float fRadia = 0.0f;
    bool IsScaleByWnd = false;
    bool IsReleasePixels = false;
    int32_t ScaleType = SPRITE_SCALE_BY_ALL;
    int32_t nAlign = SPRITE_ALIGN_CENTER;
    YOXRenderColor color;
    YOXRenderColor framecolor;
    YOXRenderColor replacecolor{1, 2, 3, 4};

private:
    void ApplyReplaceColor(IYOXTexture& texture);
    static void OnFileChanged(void* self, const char* text, void* object, CYOXMessage* msg);
    static void OnRectCommand(void* self, const char* text, void* object, CYOXMessage* msg);

    // The texture and colour whose pixels were last replaced (each texture once).
    int32_t m_nReplacedTexture = -1;
    YOXColor m_nReplacedColor = 0;
};

// Inline: an emitter makes one quad per particle and frame.
inline bool Sprite::MakeQuad(const YOXSpriteSource& src, int cx, int cy, float angle,
                             const YOXTurn& turn, float sx, float sy, YOXColor colour,
                             YOXSpriteQuad& out) {
    if (src.byWindow) {
        sx *= src.ratioX;
        sy *= src.ratioY;
    }
    const int64_t w = sx == 1.0f ? src.sw : static_cast<int64_t>(static_cast<float>(src.sw) * sx);
    const int64_t h = sy == 1.0f ? src.sh : static_cast<int64_t>(static_cast<float>(src.sh) * sy);
    if (w <= 1 || h <= 1) return false;
    out.target = YOXRect(static_cast<int32_t>(cx - (w >> 1)), static_cast<int32_t>(cx + (w >> 1)),
                         static_cast<int32_t>(cy - (h >> 1)), static_cast<int32_t>(cy + (h >> 1)));
    out.colour = colour;
    out.angle = angle;
    out.turn = turn;
    return true;
}
