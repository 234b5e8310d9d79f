#pragma once
// CEditImageFilesState: texture merging. Separate pictures (found through the texture
// manager under their file names) are packed into one square bin of 512 or 1024 pixels,
// each with a free pixel around it, moved by hand where wanted, and written as one PNG
// picture with its image set. The layout can be kept as a packing list (".fs"):
//
//   int32 count, then count engine strings (names), then per item four int32 (left,
//   right, top, bottom) -- little-endian, no header.
//
// Every change of the items goes through the tool's own undo stack.

#include <memory>
#include <string>
#include <vector>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "core/CImageToolState.h"
#include "graphics/CYOXRectPacker.h"

class CIArchive;
class CYOXFont;
class CYOXImageSet;

struct ImageFileItem {
    std::string name;  // the picture's file name with its extension
    YOXRect rect;      // where it lies in the merged texture
    bool operator==(const ImageFileItem&) const = default;
};

// The packing list in either direction. A load gives false (and no items) for a damaged
// list; counts above the bytes the stream holds are refused before anything is allocated.
bool YOXSerialPackList(CIArchive& ar, std::vector<ImageFileItem>& items);

class CEditImageFilesState final : public CImageToolState {
public:
    // Popup-menu commands.
    enum : uint32_t {
        kMenuLoad = 2124,
        kMenuSave = 2125,
        kMenuDelete = 2126,
        kMenuImportFiles = 2127,
        kMenuOutput = 2128,
        kMenuClear = 2129,
        kMenuImportSet = 2130,
        kMenu512 = 2131,
        kMenu1024 = 2132,
    };

    CEditImageFilesState();
    ~CEditImageFilesState() override;

    void OnEnter() override;
    void OnRender() override;
    void OnMessage(const char* name, CYOXMessage& msg) override;

    std::vector<EditMenuItem> MenuItems() const override;
    bool RunMenu(uint32_t id) override;

    // ---- The commands without their dialogs.
    // Takes pictures (full paths): each is copied into the resource root when it lies
    // outside it, loaded, filtered and packed. Returns the number of items added.
    int ImportFiles(const std::vector<std::string>& paths, const ImageFilter& filter);
    // Repacks every item but the selected one; false without a selection.
    bool DeleteSelected();
    void ClearAll();
    // 512 or 1024: every item is dropped.
    void SetBinSize(int size);
    bool SaveList(const std::string& path) const;
    // False (nothing changed) when the file cannot be opened or read.
    bool LoadList(const std::string& path);
    // Picks "<picture>.set" as the target of the next output (path: the ".set" file).
    bool ImportImageSet(const std::string& setPath);
    // Writes the merged picture and its set: to the imported set's picture, or (pngPath)
    // to a new picture with a new set. False with a reason.
    bool Output(const std::string& pngPath, std::string* error = nullptr);

    // ---- State.
    const std::vector<ImageFileItem>& GetItems() const { return m_items; }
    int GetSelected() const { return m_nSelected; }
    int GetBinSize() const { return m_nBinSize; }
    const CYOXRectPacker& GetPacker() const { return m_packer; }
    CYOXImageSet* GetImportedSet() const { return m_pImported; }
    bool IsDragging() const { return m_bDragging; }
    // Frees the label font (before the engine context goes).
    void ReleaseFont();

private:
    struct Doc {
        std::vector<ImageFileItem> items;
        int selected = -1;
        int binSize = 1024;
        CYOXRectPacker packer;
    };
    Doc Snapshot() const;
    void Restore(const Doc& doc);
    // Records the change from before to now as one undo step (nothing when unchanged).
    void Commit(const char* name, const Doc& before);
    // Packs items (packing order) with a border of one pixel; those that do not fit are
    // traced and dropped unless keepUnfit. Placed items are appended to the list.
    void PackAndAppend(std::vector<ImageFileItem> items, bool keepUnfit);
    int HitItem(const YOXPoint& p) const;
    void OnLClickDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnKeyDown(uint32_t vk);
    CYOXFont* LabelFont();

    int m_nBinSize = 1024;
    CYOXRectPacker m_packer;
    std::vector<ImageFileItem> m_items;
    int m_nSelected = -1;
    CYOXImageSet* m_pImported = nullptr;  // owned by the image-set manager
    bool m_bDragging = false;
    YOXPoint m_ptPress{};
    YOXPoint m_ptGrab{};
    std::unique_ptr<Doc> m_pDragStart;
    std::unique_ptr<CYOXFont> m_pFont;
};
