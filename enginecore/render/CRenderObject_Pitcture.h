#pragma once
// The picture family: "Picture" draws one sprite inside its layout rectangle with
// optional clipping; "PictureMix" shows a picture on which the user paints with a brush
// image through a mask; "PictureFrame" draws a resizable frame from one image of an image
// set, cut into three or nine parts whose edges and centre are tiled.

#include <cstdint>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "graphics/Sprite.h"
#include "render/IRender.h"
#include "render/YOXRenderColor.h"

// Insets of the clip rectangle (property group "Clip").
struct YOXClipMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class CRenderObject_Pitcture final : public IRender {
public:
    CRenderObject_Pitcture();

    const char* GetID() const override { return "Picture"; }
    // Stored form: sprite, IsClip, clip left, right, top, bottom, IsClipByParent,
    // SetWindowSize.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    Sprite sprite;
    int32_t IsClip = 1;
    int32_t IsClipByParent = 0;
    int32_t SetWindowSize = 0;
    YOXClipMargins Clip;

private:
    void OnZoom(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
};

class CRenderObject_PitctureMix final : public IRender {
public:
    CRenderObject_PitctureMix();

    const char* GetID() const override { return "PictureMix"; }
    // Stored form: picture sprite, IsClip, clip left, right, top, bottom, IsClipByParent,
    // mask sprite, brush sprite, brush hot x, y, brush mode, colour red, green, blue, alpha.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    Sprite picture;
    Sprite mask;
    Sprite brush;
    YOXPoint BrushHotPos;
    YOXPoint LastPoint;
    int32_t IsClip = 1;
    int32_t IsClipByParent = 0;
    YOXClipMargins Clip;
    float fZoom = 1.0f;
    YOXRenderColor color{0, 0, 0, 0};
    int32_t nBrushMode = 0;  // property "nBlendMode": pixel function used when painting

private:
    void OnZoom(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnBeginBrush(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnBrush(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void Stamp(int x, int y, const YOXRect& drawn);
};

// Cut of a PictureFrame image ("type").
enum YOXFrameCut : int {
    FRAME_CUT_AUTO = 0,
    FRAME_CUT_H3 = 1,
    FRAME_CUT_V3 = 2,
    FRAME_CUT_3X3 = 3
};

class CRenderObject_PictureFrame final : public IRender {
public:
    CRenderObject_PictureFrame();

    const char* GetID() const override { return "PictureFrame"; }
    // Stored form: file, mask colour (alpha, red, blue, green), type, source rect left,
    // right, top, bottom, IsDrawFrameOnly, image name.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // The cut used for an image of size S drawn into W (type 0 chooses by the sizes).
    static int ChooseCut(int type, const YOXRect& S, const YOXRect& W);

    YOXRenderColor mask;
    int32_t type = 0;
    YOXRect Rect;
    CYOXString file;
    CYOXString name;
    int32_t IsDrawFrameOnly = 0;
    int32_t nTexture = -1;

private:
    static void OnFileChanged(void* self, const char* text, void* object, CYOXMessage* msg);
};
