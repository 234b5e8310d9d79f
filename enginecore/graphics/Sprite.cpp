/*
 * Sprite resolution, placement and drawing, persistence, and editor properties. Resolve turns the
 * file, clone and image names into a texture handle and source rectangle through the current
 * context's texture and image-set managers. ComputeTargetRect then places that rectangle in a
 * window rectangle. Draw, PrepareQuads and DrawAt all resolve first, so any of them may trigger a
 * load. Serial and the property callbacks clear the cached handle, the retry time and the
 * replaced-colour record, so the next draw resolves again from the new fields.
 */
#include "graphics/Sprite.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/CIArchive.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "property/CIEditHook.h"
#include "services/CFileSystem.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr const char* kRectClipboard = "SpriteRect";

// With no current context the clock reads 0, so a retry time already set stays in the future.
uint32_t EngineTime() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? context->GetClock().Now() : 0;
}

CYOXTextureMgr* TextureMgr() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetTextureMgr() : nullptr;
}

// True only for values with no fractional part; Draw uses it to choose the unscaled copy.
bool IsWhole(float v) {
    return std::floor(v) == v;
}

}  // namespace

bool Sprite::HasReplaceColor() const {
    return replacecolor.red != 1 && replacecolor.green != 2 && replacecolor.blue != 3 &&
           replacecolor.alpha != 4;
}

// Clearing m_nReplacedTexture makes a texture resolved later get its colour replacement again.
void Sprite::Reset() {
    nTexture = -1;
    nRetryTime = 0;
    Rect = YOXRect();
    m_nReplacedTexture = -1;
}

void Sprite::SetFile(const char* name) {
    file = name ? name : "";
    Reset();
}

// Only returns the handle already cached; unlike Resolve it never loads.
IYOXTexture* Sprite::GetTexture() {
    CYOXTextureMgr* mgr = TextureMgr();
    return mgr && nTexture != -1 ? mgr->GetTexture(static_cast<uint32_t>(nTexture)) : nullptr;
}

int32_t Sprite::Resolve() {
    CYOXTextureMgr* mgr = TextureMgr();
    if (!mgr) return -1;
    // A cached handle is kept only while the manager still knows it; otherwise the load starts
    // over.
    if (nTexture != -1 && mgr->GetTexture(static_cast<uint32_t>(nTexture))) return nTexture;
    nTexture = -1;
    const uint32_t now = EngineTime();
    // Failures are throttled: a failure at time 5000 sets the retry time to 15000, and calls
    // before then return -1 without touching the disk. The time is set before loading, so success
    // also sets it, and it only matters once the handle is lost.
    if (now < nRetryTime) return -1;
    nRetryTime = now + kRetryDelay;

    const uint32_t first = mgr->LoadTexture(file.view());
    if (first == CYOXTextureMgr::kInvalidHandle) return -1;
    std::string used = file.str();
    // When a clone name differs from the file, the loaded texture is cloned under that name. The
    // handle is then taken for the clone name instead of the file.
    if (!clone.empty() && clone != file) {
        mgr->CloneTexture(first, clone.view(), nullptr);
        used = clone.str();
    }
    const uint32_t handle = mgr->LoadTexture(used);
    if (handle == CYOXTextureMgr::kInvalidHandle) return -1;
    IYOXTexture* texture = mgr->GetTexture(handle);
    // An explicit source rectangle is kept when no image was named.
    const bool named = !ImageName.empty();
    if (!named) ImageName = used;

    CYOXImageSetMgr& sets = YOXGetImageSetMgr();
    // When the image set has the named image, its rectangle is used. An unnamed sprite keeps an
    // explicit non-empty Rect. Otherwise, when the file has an image set, the whole texture
    // becomes the rectangle and is added to that set under ImageName.
    if (_Image* image = sets.FindImage(used.c_str(), ImageName.c_str(), true)) {
        if (named || Rect.IsEmpty()) Rect = image->rect;
    } else if (CYOXImageSet* set = sets.FindImageSet(used); set && texture) {
        const YOXRect whole(0, texture->GetWidth(), 0, texture->GetHeight());
        if (Rect.IsEmpty() || named) Rect = whole;
        set->AddImage(ImageName.c_str(), whole);
    }
    // Pixels are released only after the rectangle has been read from the texture's size.
    if (IsReleasePixels && texture) texture->ReleasePixels();
    nTexture = static_cast<int32_t>(handle);
    return nTexture;
}

void Sprite::GetSourceRect(YOXRect& out) {
    Resolve();
    out = Rect;
}

void Sprite::ComputeTargetRect(const YOXRect& W, YOXRect& out) {
    // An empty Rect is resolved first so the sizes below come from the image rather than zero.
    if (Rect.IsEmpty()) Resolve();
    // Sizes are 64-bit so that window size times source size cannot overflow before the division.
    const int64_t sw = Rect.Width(), sh = Rect.Height();
    const int64_t ww = W.Width(), wh = W.Height();
    int64_t width = 0, height = 0;
    if (!IsScaleByWnd) {
        width = static_cast<int64_t>(static_cast<float>(sw) * fScaleX);
        height = static_cast<int64_t>(static_cast<float>(sh) * fScaleY);
    } else {
        switch (ScaleType) {
            case SPRITE_SCALE_BY_WIDTH:
                // Example: a source of 100x50 in a 400x300 window gives 400 wide and 400*50/100 =
                // 200 high. A zero source side gives 0.
                width = ww;
                height = sw ? ww * sh / sw : 0;
                break;
            case SPRITE_SCALE_BY_HEIGHT:
                height = wh;
                width = sh ? wh * sw / sh : 0;
                break;
            case SPRITE_SCALE_BY_AREA:
                // The larger scale wins: the image covers the window.
                if (sw && sh && double(ww) / double(sw) < double(wh) / double(sh)) {
                    height = wh;
                    width = wh * sw / sh;
                } else {
                    width = ww;
                    height = sw ? sh * ww / sw : 0;
                }
                break;
            default:
                width = ww;
                height = wh;
                break;
        }
    }
    int64_t dx = 0, dy = 0;
    switch (nAlign) {
        case SPRITE_ALIGN_TOPCENTER:
            // A target wider than the window gives a negative offset: 400 - 600 = -200, shifted to
            // -100, which centres the overflow.
            dx = (ww - width) >> 1;
            break;
        case SPRITE_ALIGN_CENTER:
            dx = (ww - width) >> 1;
            dy = (wh - height) >> 1;
            break;
        case SPRITE_ALIGN_BOTTOMCENTER:
            dx = (ww - width) >> 1;
            dy = wh - height;
            break;
        default:
            break;
    }
    // The hot spot is scaled, negated and turned by 2*pi minus fRadia. The resulting point is
    // added to the offset, so the sprite shifts with its rotation.
    if (hotX != 0 || hotY != 0) {
        const float a = kTwoPi - fRadia;
        const float X = -static_cast<float>(hotX) * fScaleX;
        const float Y = -static_cast<float>(hotY) * fScaleY;
        const float c = std::cos(a), s = std::sin(a);
        float fx = 0, fy = 0;
        if (hotX < 0 && hotY > 0) {
            fx = c * X - s * Y;
            fy = s * X + c * Y;
        } else if (hotX < 1 || hotY < 1) {
            fx = c * X + s * Y;
            fy = s * X - c * Y;
        } else {
            fx = -c * X - s * Y;
            fy = -s * X + c * Y;
        }
        dx += static_cast<int64_t>(fx);
        dy += static_cast<int64_t>(fy);
    }
    // Window origin, the Offset property and the alignment and hot-spot shifts add up in 64 bits
    // before being narrowed to the rectangle's 32-bit edges.
    const int64_t left = int64_t(W.left) + Offset.x + dx;
    const int64_t top = int64_t(W.top) + Offset.y + dy;
    out = YOXRect(static_cast<int32_t>(left), static_cast<int32_t>(left + width),
                  static_cast<int32_t>(top), static_cast<int32_t>(top + height));
}

void Sprite::ApplyReplaceColor(IYOXTexture& texture) {
    // The pixels change once per texture and colour: the texture is shared, and doing it
    // on every draw would also keep rewriting what other users of it show.
    const YOXColor from = replacecolor.Get();
    if (m_nReplacedTexture == nTexture && m_nReplacedColor == from) return;
    // Matching pixels become white in red, green and blue; their alpha is kept because
    // replaceAlpha is false.
    texture.ReplaceColor(from, YOXMakeColor(255, 255, 255, 0), false);
    m_nReplacedTexture = nTexture;
    m_nReplacedColor = from;
}

void Sprite::Draw(CYOXDC* dc, const YOXRect& W) {
    // Resolve runs before GetTexture because only Resolve loads and caches the handle.
    if (!dc || file.empty() || Resolve() == -1) return;
    IYOXTexture* texture = GetTexture();
    if (!texture) return;
    // The replacement runs before GetTextureObject, so the changed pixels are what the texture
    // object holds when drawn.
    if (HasReplaceColor()) ApplyReplaceColor(*texture);
    ITextureObject* object = texture->GetTextureObject();
    if (!object) return;
    // An empty rectangle takes the image rectangle of the texture object. PrepareQuads instead
    // takes the entry's width and height.
    if (Rect.IsEmpty()) object->GetImageRect(Rect);
    YOXRect target;
    ComputeTargetRect(W, target);
    const YOXRect source = Rect;
    auto drawOnce = [&](const YOXRect& at, YOXColor colour) {
        // Any rotation uses the rotated path. A plain copy needs whole scales and a target the
        // same size as the source. A scale of 2.0 is whole, but its doubled target still takes the
        // scaled path.
        if (fRadia != 0.0f) {
            dc->DrawImageRotated(object, source, at, colour, fRadia);
        } else if (IsWhole(fScaleX) && IsWhole(fScaleY) && at.Width() == source.Width() &&
                   at.Height() == source.Height()) {
            dc->DrawImage(object, source, at, colour);
        } else {
            dc->DrawImageScaled(object, source, at, colour);
        }
    };
    // The outline is eight copies shifted one pixel in each direction, drawn before the image so
    // the image lies on top. Every positive FrameWidth gives the same one-pixel outline.
    if (FrameWidth > 0) {
        static const int kSteps[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                         {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};
        for (const auto& step : kSteps) {
            YOXRect moved = target;
            moved.OffsetPoint({step[0], step[1]});
            drawOnce(moved, framecolor.Get());
        }
    }
    drawOnce(target, color.Get());
}

bool Sprite::PrepareQuads(const YOXRect& W, YOXSpriteSource& out) {
    if (file.empty() || Resolve() == -1) return false;
    IYOXTexture* texture = GetTexture();
    ITextureObject* object = texture ? texture->GetTextureObject() : nullptr;
    if (!object) return false;
    // Fallback is the whole texture entry. Draw uses the texture object's image rectangle instead.
    if (Rect.IsEmpty()) Rect = YOXRect(0, texture->GetWidth(), 0, texture->GetHeight());
    out.texture = object;
    out.rect = Rect;
    out.sw = Rect.Width();
    out.sh = Rect.Height();
    // A zero-sized source never scales by window, so the ratios cannot divide by zero. Example: a
    // window 200 wide over a source 100 wide gives ratioX 2, which MakeQuad multiplies into sx.
    out.byWindow = IsScaleByWnd && out.sw > 0 && out.sh > 0;
    if (out.byWindow) {
        out.ratioX = static_cast<float>(W.Width()) / static_cast<float>(out.sw);
        out.ratioY = static_cast<float>(W.Height()) / static_cast<float>(out.sh);
    }
    return true;
}

void Sprite::DrawAt(CYOXDC* dc, int cx, int cy, float angle, const YOXRect& W, float sx, float sy) {
    YOXSpriteSource src;
    YOXSpriteQuad quad;
    // Uses the sprite's own colour and draws no outline, whatever FrameWidth is.
    if (!dc || !PrepareQuads(W, src) ||
        !MakeQuad(src, cx, cy, angle, YOXTurnOf(angle), sx, sy, color.Get(), quad))
        return;
    dc->DrawSpriteQuad(src.texture, src.rect, quad);
}

bool Sprite::Serial(CIArchive& ar) {
    CYOXMessage inner;
    // The same field list serves both directions, so reading and writing stay in one order.
    auto fields = [&](CIArchive& a) -> bool {
        // Data written by older versions ends before the replace colour.
        if (!(a.SerialString(file) && a.Serial(Rect.left) && a.Serial(Rect.right) &&
              a.Serial(Rect.top) && a.Serial(Rect.bottom) && a.Serial(nAlign) &&
              a.Serial(color.red) && a.Serial(color.green) && a.Serial(color.blue) &&
              a.Serial(color.alpha) && a.Serial(hotX) && a.Serial(hotY) && a.Serial(fScaleX) &&
              a.Serial(fScaleY) && a.Serial(fRadia) && a.Serial(IsScaleByWnd) &&
              a.Serial(Offset.x) && a.Serial(Offset.y) && a.SerialString(ImageName) &&
              a.SerialString(clone) && a.Serial(FrameWidth) && a.Serial(framecolor.red) &&
              a.Serial(framecolor.green) && a.Serial(framecolor.blue) &&
              a.Serial(framecolor.alpha) && a.Serial(ScaleType)))
            return false;
        if (!(a.Serial(replacecolor.red) && a.Serial(replacecolor.green) &&
              a.Serial(replacecolor.blue) && a.Serial(replacecolor.alpha))) {
            // Missing replace-colour bytes put the "not set" value back, so HasReplaceColor
            // reports none. IsReleasePixels then keeps its current value.
            replacecolor = YOXRenderColor{1, 2, 3, 4};
            return false;
        }
        return a.Serial(IsReleasePixels);
    };
    if (ar.IsStoring()) {
        inner.setMode(SM_WRITE);
        // All fields go into one nested message, which is written to ar as a whole.
        fields(inner);
        return ar.SerialMessage(inner);
    }
    if (!ar.SerialMessage(inner)) return false;
    // The field result is ignored, so older data that ends early still loads. The resolved state
    // is then cleared so the loaded file and rectangle take effect on the next draw.
    fields(inner);
    nTexture = -1;
    nRetryTime = 0;
    m_nReplacedTexture = -1;
    return true;
}

// ---- Properties.

void Sprite::OnFileChanged(void* self, const char*, void*, CYOXMessage*) {
    // Attached to both file and ImageName, so changing either forgets the texture and rectangle.
    if (self) static_cast<Sprite*>(self)->Reset();
}

void Sprite::OnRectCommand(void* self, const char* text, void*, CYOXMessage*) {
    auto* sprite = static_cast<Sprite*>(self);
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!sprite || !text || !context) return;
    CFileSystem& fs = context->GetFileSystem();
    // Copy and Paste share one file under the write path, which lets a rectangle pass between
    // sprites.
    const std::string path = fs.GetWritePath() + kRectClipboard;
    const bool copy = std::string_view(text) == "Copy";
    if (!copy && std::string_view(text) != "Paste") return;
    YOXFilePtr f = fs.Open(path, copy ? "wb" : "rb");
    if (!f) return;
    CIFileSystemSerial stream(f.get());
    CIArchive ar(&stream, copy ? SM_WRITE : SM_READ);
    YOXRect r = sprite->Rect;
    // In a paste the rectangle changes only when all four edges were read; a short file leaves it
    // as it was.
    if (ar.Serial(r.left) && ar.Serial(r.right) && ar.Serial(r.top) && ar.Serial(r.bottom) && !copy)
        sprite->Rect = r;
    fs.Close(f);
}

void Sprite::DeclareProperties(CIEditHook* sink, const char* group) {
    if (!sink) return;
    sink->BeginGroup(this, group && *group ? group : "Sprite", PK_COMMANDS);
    sink->PushGroup();
    sink->EditBool(&IsReleasePixels, "IsReleasePixels", PK_CHOICE_INDEX, "false|true|");
    sink->EditString(&file, "file", PK_FILE, "*.*", &OnFileChanged, this);
    sink->EditString(&clone, "clone", PK_EDIT);
    const char* names = "";
    if (CYOXContext* context = CYOXContext::GetCurrent())
        names = context->GetImageSetMgr().GetImageNameList(file.view());
    sink->EditString(&ImageName, "ImageName", PK_CHOICE_TEXT, names, &OnFileChanged, this);
    sink->EditInt(&nAlign, "nAlign", PK_CHOICE_INDEX,
                  "ALIGN_TOPLEFT|ALIGN_TOPCENTER|ALIGN_CENTER|ALIGN_BOTTOMCENTER|");
    sink->EditInt(&hotX, "hotX", PK_EDIT);
    sink->EditInt(&hotY, "hotY", PK_EDIT);
    sink->EditFloat(&fScaleX, "%f", "fScaleX", PK_EDIT);
    sink->EditFloat(&fScaleY, "%f", "fScaleY", PK_EDIT);
    sink->EditFloat(&fRadia, "%f", "fRadia", PK_SLIDER, "0:6282:1000");
    sink->EditBool(&IsScaleByWnd, "IsScaleByWnd", PK_CHOICE_INDEX, "false|true|");
    sink->EditInt(&ScaleType, "ScaleType", PK_CHOICE_INDEX, "ByAll|ByWidht|ByHeight|ByArea|");
    sink->EditInt(&FrameWidth, "FrameWidth", PK_EDIT);
    sink->BeginGroup(&Rect, "Rect", PK_COMMANDS, "Copy|Paste|", &OnRectCommand, this);
    sink->PushGroup();
    sink->EditInt(&Rect.left, "left", PK_SLIDER, "0:2048");
    sink->EditInt(&Rect.top, "top", PK_SLIDER, "0:2048");
    sink->EditInt(&Rect.right, "right", PK_SLIDER, "0:2048");
    sink->EditInt(&Rect.bottom, "bottom", PK_SLIDER, "0:2048");
    sink->PopGroup();
    YOXDeclareRenderColor(sink, color, "color");
    YOXDeclareRenderColor(sink, framecolor, "framecolor");
    YOXDeclareRenderColor(sink, replacecolor, "replacecolor");
    sink->BeginGroup(&Offset, "Offset", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Offset.x, "x", PK_EDIT);
    sink->EditInt(&Offset.y, "y", PK_EDIT);
    sink->PopGroup();
    sink->PopGroup();
}
