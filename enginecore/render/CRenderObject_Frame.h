#pragma once
// Frames made of sprites: "Frame" (nine pieces: corners, tiled edges, tiled centre),
// "FrameHorz" (left cap, tiled centre, right cap) and "FrameVert" (top cap, tiled centre,
// bottom cap); and "Link", a line from the object's centre to another window.

#include <array>
#include <cstdint>

#include "common/CYOXString.h"
#include "graphics/Sprite.h"
#include "render/CRenderObject_Pitcture.h"
#include "render/IRender.h"
#include "render/YOXRenderColor.h"

class CYOXFrameBase : public IRender {
public:
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // Piece by stored position (see each class for the order).
    Sprite& Piece(int i) { return m_pieces[i]; }
    int GetPieceCount() const { return m_nPieces; }
    // Sets every piece's image name to base + its cell suffix and resets it.
    void ApplyImageName();
    // Sets every piece's file (FrameHorz also cuts the texture into thirds).
    void ApplyFile();

    int32_t IsClip = 0;
    int32_t IsClipByParent = 0;
    YOXClipMargins Clip;
    CYOXString file;
    CYOXString ImageName;

    struct PieceInfo {
        const char* name;
        int row, column;  // cell of the piece in an evenly cut image
    };

protected:
    enum Shape { NINE, HORZ, VERT };
    CYOXFrameBase(Shape shape);

private:
    const PieceInfo& Info(int stored) const;
    void AutoCut();
    void DrawNine(CYOXDC& dc, const YOXRect& R);
    void DrawThree(CYOXDC& dc, const YOXRect& R);
    void OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    static void OnImageNameChanged(void* self, const char*, void*, CYOXMessage*);
    static void OnFileChanged(void* self, const char*, void*, CYOXMessage*);

    Shape m_shape;
    int m_nPieces;
    std::array<Sprite, 9> m_pieces;
};

// Stored order: TopLeft, TopRight, BottomLeft, BottomRight, LeftCenter, RightCenter,
// TopCenter, BottomCenter, Center.
class CRenderObject_Frame final : public CYOXFrameBase {
public:
    enum {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        LeftCenter,
        RightCenter,
        TopCenter,
        BottomCenter,
        Center
    };
    CRenderObject_Frame();
    const char* GetID() const override { return "Frame"; }
};

// Stored order: Left, Right, Center.
class CRenderObject_FrameHorz final : public CYOXFrameBase {
public:
    enum { Left, Right, Center };
    CRenderObject_FrameHorz();
    const char* GetID() const override { return "FrameHorz"; }
};

// Stored order: Top, Bottom, Center.
class CRenderObject_FrameVert final : public CYOXFrameBase {
public:
    enum { Top, Bottom, Center };
    CRenderObject_FrameVert();
    const char* GetID() const override { return "FrameVert"; }
};

class CRenderObject_Link final : public IRender {
public:
    enum Target : int { ToWindow = 0, ToParent = 1, ToChild = 2, ToSibling = 3 };

    CRenderObject_Link();
    const char* GetID() const override { return "Link"; }
    // Stored form: nObjectID, YOXWindowName, LineColor (alpha, red, blue, green), LineWidth.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // The window the line goes to; null when there is none.
    CYOXWindow* FindTarget();

    uint32_t m_hTarget = 0;  // cached target
    int32_t nObjectID = ToSibling;
    CYOXString YOXWindowName;
    int32_t LineWidth = 1;
    YOXRenderColor LineColor;

private:
    void OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    static void OnTargetChanged(void* self, const char*, void*, CYOXMessage*);
};
