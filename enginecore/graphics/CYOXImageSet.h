#pragma once
// CYOXImageSet: named rectangles of one picture (a texture atlas), stored beside the
// picture in "<picture>.set". The set keeps its images in list order, an index by name
// and the name list "|a|b|" that the property pane offers as choices.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/CYOXString.h"
#include "common/YOXRect.h"

class CIArchive;
class IFileSystem;

// One named image of a set: its rectangle in the picture.
struct _Image {
    std::string name;
    YOXRect rect;
};

class CYOXImageSet {
public:
    // Largest image count a ".set" file may claim.
    static constexpr int32_t kMaxImages = 1 << 20;

    CYOXImageSet() = default;
    CYOXImageSet(const CYOXImageSet&) = delete;
    CYOXImageSet& operator=(const CYOXImageSet&) = delete;

    // Frees every image and empties the index (the picture and name list stay).
    void Clear();
    // Replaces the contents with the ".set" file `file` (through the file system, fs null:
    // the current context's). False when the file is missing or damaged: the set is then
    // left empty.
    bool Load(const char* file, IFileSystem* fs = nullptr);
    // Writes the set to `file` (a temporary file renamed over it). False when it cannot.
    bool Save(const char* file, IFileSystem* fs = nullptr);
    // The stored form in either direction; a load that fails leaves the set empty.
    bool Serial(CIArchive& ar);

    // An image of that name gets rect and is returned; otherwise a new image is appended.
    _Image* AddImage(const char* name, const YOXRect& rect);
    // Removes and frees the image; the name list keeps its name until the next load.
    bool RemoveImage(const char* name);
    // The image's rectangle, or null.
    YOXRect* GetImageRect(const char* name);
    _Image* FindImage(std::string_view name) const;

    // The picture is kept unless name is empty.
    void SetPicture(const char* name) {
        if (name && *name) m_picture = name;
    }
    const char* GetPicture() const { return m_picture.c_str(); }
    const CYOXString& GetNameList() const { return m_nameList; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // The images in list order.
    std::vector<_Image*> GetImageList() const;

private:
    void RebuildIndex();

    CYOXString m_picture;
    CYOXString m_nameList = "|";
    std::vector<std::unique_ptr<_Image>> m_images;
    std::unordered_map<std::string, _Image*> m_index;
};

// The image sets of one engine context, by set name (normally the picture's file name).
class CYOXImageSetMgr {
public:
    explicit CYOXImageSetMgr(IFileSystem* fs = nullptr) : m_pFileSystem(fs) {}

    // The registered set of that name; otherwise a new set whose picture is name,
    // filled from "<name>.set" when fromFile is set (a missing file leaves it empty),
    // registered under name either way.
    CYOXImageSet* LoadImageSet(const char* name, bool fromFile);
    CYOXImageSet* FindImageSet(std::string_view name) const;
    // Frees the set; false when none is registered under name.
    bool RemoveImageSet(std::string_view name);
    // The set's name list, or "" when no set of that name is registered.
    const char* GetImageNameList(std::string_view name) const;
    // The image of a set (loading the set from its file first when fromFile), or null.
    _Image* FindImage(const char* setName, const char* imageName, bool fromFile);
    int GetCount() const { return static_cast<int>(m_sets.size()); }

private:
    IFileSystem* m_pFileSystem;
    std::unordered_map<std::string, std::unique_ptr<CYOXImageSet>> m_sets;
};

// The image-set manager of the current engine context (created on first use).
CYOXImageSetMgr& YOXGetImageSetMgr();
