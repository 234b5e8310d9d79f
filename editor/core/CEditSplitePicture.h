#pragma once
// CEditSplitePicture: texture splitting. Rectangles are marked on one picture -- drawn
// with the mouse and named in the rectangle dialog, or cut as a regular grid -- aligned,
// sized and fitted to the picture's opaque pixels, and saved as the picture's image set.
// Changes to the set go through the tool's own undo stack.

#include <memory>
#include <string>
#include <vector>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "core/CImageToolState.h"
#include "graphics/Sprite.h"

class CYOXImageSet;
class IYOXTexture;

// What the arrow keys change of the adjusted rectangle.
enum SplitEdgeMode : int {
    kEdgeNone = 0,
    kEdgeWhole = 1,
    kEdgeLeft = 2,
    kEdgeTop = 3,
    kEdgeRight = 4,
    kEdgeBottom = 5,
};

class CEditSplitePicture final : public CImageToolState {
public:
    enum : uint32_t {
        kMenuNewSet = 2124,
        kMenuLoad = 2125,
        kMenuSave = 2126,
        kMenuAlignLeft = 2127,
        kMenuAlignRight = 2128,
        kMenuAlignTop = 2129,
        kMenuAlignBottom = 2130,
        kMenuFixHeight = 2131,
        kMenuFixWidth = 2132,
        kMenuJoinX = 2133,
        kMenuJoinY = 2134,
        kMenuDelete = 2135,
        kMenuFixIn = 2136,
        kMenuFixOut = 2137,
        kMenuAutoSlice = 2138,
    };
    static constexpr int kInitialCanvas = 4096;

    CEditSplitePicture();

    void OnEnter() override;
    void OnLeave() override;
    void OnRender() override;
    void OnMessage(const char* name, CYOXMessage& msg) override;

    std::vector<EditMenuItem> MenuItems() const override;
    bool RunMenu(uint32_t id) override;

    // ---- The commands without their dialogs.
    // A new set for the picture at path (the registered one when there is one).
    bool NewImageSet(const std::string& path);
    // The set "<picture>.set" (setPath names the ".set" file) and its picture.
    bool LoadImageSet(const std::string& setPath);
    bool SaveImageSet(const std::string& path) const;
    // Cuts the area (the anchor, or the whole picture) into a grid of images named
    // "<prefix>_<row>_<column>" (numbers from params.suffixStart). False when the picture
    // cannot be loaded.
    bool Slice(const SliceParams& params);
    // The area and name prefix that slicing would use now.
    bool SliceArea(YOXRect& area, std::string& prefix);
    // The rectangle dialog's OK (undoable).
    bool ApplyImageDlg(const ImageRectDialog& values);

    // ---- State.
    CYOXImageSet* GetImageSet() const { return m_pSet; }
    const std::vector<std::string>& GetSelection() const { return m_selection; }
    int GetEdgeMode() const { return m_nEdgeMode; }
    // The image whose rectangle the arrow keys change ("" for none).
    const std::string& GetAdjusted() const { return m_adjusted; }
    int GetCanvasSize() const { return m_nCanvas; }
    bool IsDragging() const { return m_bDragging; }
    Sprite& GetSprite() { return m_sprite; }

private:
    struct Doc {
        std::vector<uint8_t> set;
        std::vector<std::string> selection;
        std::string adjusted;
        int edgeMode = 0;
    };
    Doc Snapshot() const;
    void Restore(const Doc& doc);
    void Commit(const char* name, const Doc& before);
    YOXRect* RectOf(const std::string& name) const;
    void Pick(const YOXPoint& p);
    void OnLClickUp();
    void OnMouseMove(int x, int y);
    void OnKeyDown(uint32_t vk);
    void SetSet(CYOXImageSet* set);
    // Runs a command on the selection ("align left" .. "auto fix out"); false when the
    // selection does not suit it.
    bool ArrangeSelection(const std::string& text);
    IYOXTexture* PictureTexture();

    Sprite m_sprite;
    CYOXImageSet* m_pSet = nullptr;  // owned by the image-set manager
    int m_nCanvas = kInitialCanvas;
    std::vector<std::string> m_selection;
    YOXPoint m_ptCurrent{};
    YOXPoint m_ptPress{};
    bool m_bDragging = false;
    int m_nEdgeMode = kEdgeNone;
    std::string m_adjusted;
    bool m_bDialogMade = false;
    std::unique_ptr<Doc> m_pDragStart;
};
