/*
 * Keeps an image set's named rectangles in an owning list, with a name index and a "|"-separated
 * name list, and reads or writes them through an archive. Loading decodes into a local list and
 * checks the claimed count against the bytes left in the stream. Only on full success does it
 * replace the images and rebuild the index and name list. Saving encodes into a memory message and
 * writes it through an atomic file. The manager caches one set per name and reads "<name>.set" on
 * first request.
 */
#include "graphics/CYOXImageSet.h"

#include <string>

#include "common/CIArchive.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CFileSystem.h"
#include "services/CYOXAtomicFile.h"
#include "services/YOXDiskPath.h"
#include "services/YOXPath.h"

namespace {

// A null fs falls back to the current context's file system; with no current context the result is
// null, and Load then returns false.
IFileSystem* FileSystemOr(IFileSystem* fs) {
    if (fs) return fs;
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetFileSystem() : nullptr;
}

// Smallest stored image: an empty name (int32 1, int32 1, one zero byte) and four int32.
constexpr int64_t kMinImageBytes = 4 + 4 + 1 + 16;

}  // namespace

void CYOXImageSet::Clear() {
    m_index.clear();
    m_images.clear();
}

std::vector<_Image*> CYOXImageSet::GetImageList() const {
    std::vector<_Image*> list;
    list.reserve(m_images.size());
    for (const auto& image : m_images)
        list.push_back(image.get());
    return list;
}

_Image* CYOXImageSet::FindImage(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? nullptr : it->second;
}

_Image* CYOXImageSet::AddImage(const char* name, const YOXRect& rect) {
    const std::string key = name ? name : "";
    // A duplicate name only updates the existing image's rectangle, so neither the list nor the
    // name list gains a repeat.
    if (_Image* image = FindImage(key)) {
        image->rect = rect;
        return image;
    }
    auto image = std::make_unique<_Image>();
    image->name = key;
    image->rect = rect;
    _Image* added = image.get();
    m_images.push_back(std::move(image));
    m_index.emplace(key, added);
    // The name list starts as "|" and each new name appends "name|", giving "|a|b|" after adding a
    // and b.
    m_nameList += key;
    m_nameList += "|";
    return added;
}

bool CYOXImageSet::RemoveImage(const char* name) {
    auto it = m_index.find(name ? name : "");
    if (it == m_index.end()) return false;
    _Image* image = it->second;
    m_index.erase(it);
    // A linear search by pointer: the index holds raw pointers, and only erasing the owning
    // unique_ptr frees the image.
    for (auto list = m_images.begin(); list != m_images.end(); ++list) {
        if (list->get() == image) {
            m_images.erase(list);
            break;
        }
    }
    return true;
}

YOXRect* CYOXImageSet::GetImageRect(const char* name) {
    _Image* image = FindImage(name ? name : "");
    return image ? &image->rect : nullptr;
}

void CYOXImageSet::RebuildIndex() {
    m_index.clear();
    std::string list = "|";
    for (const auto& image : m_images) {
        // The first image of a name is the one found by name.
        m_index.emplace(image->name, image.get());
        list += image->name.c_str();
        list += "|";
    }
    m_nameList = list;
}

bool CYOXImageSet::Serial(CIArchive& ar) {
    if (ar.IsStoring()) {
        int32_t count = static_cast<int32_t>(m_images.size());
        // The stored order is picture, name list and count, then for each image its name and left,
        // right, top and bottom; the loop stops at the first failed write.
        bool ok = ar.SerialString(m_picture) && ar.SerialString(m_nameList) && ar.Serial(count);
        for (const auto& image : m_images) {
            if (!ok) break;
            CYOXString name(image->name);
            ok = ar.SerialString(name) && ar.Serial(image->rect.left) &&
                 ar.Serial(image->rect.right) && ar.Serial(image->rect.top) &&
                 ar.Serial(image->rect.bottom);
        }
        return ok;
    }
    // Clearing first means that every early return below leaves the set without images; the
    // picture is replaced only after all images are read.
    Clear();
    CISerial* stream = ar.GetStream();
    CYOXString picture, storedList;
    int32_t count = 0;
    if (!stream || !ar.SerialString(picture) || !ar.SerialString(storedList) || !ar.Serial(count))
        return false;
    // A count that the rest of the file cannot hold is refused before anything is read.
    const int64_t left = int64_t(stream->GetSize()) - stream->Tell();
    // kMinImageBytes is 25, so with 250 bytes left a file may claim at most 10 images; a larger
    // count is refused before reserve allocates.
    if (count < 0 || count > kMaxImages || int64_t(count) * kMinImageBytes > left) return false;
    std::vector<std::unique_ptr<_Image>> images;
    images.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto image = std::make_unique<_Image>();
        CYOXString name;
        if (!ar.SerialString(name) || !ar.Serial(image->rect.left) ||
            !ar.Serial(image->rect.right) || !ar.Serial(image->rect.top) ||
            !ar.Serial(image->rect.bottom))
            return false;
        image->name = name.str();
        images.push_back(std::move(image));
    }
    // The archive's overall error state must be clear before the decoded images replace the set's
    // contents.
    if (ar.GetError() != SERIAL_OK) return false;
    m_picture = picture;
    m_images = std::move(images);
    RebuildIndex();
    return true;
}

bool CYOXImageSet::Load(const char* file, IFileSystem* fs) {
    Clear();
    fs = FileSystemOr(fs);
    if (!file || !*file || !fs) return false;
    YOXFilePtr f = fs->OpenResource(file, true);
    if (!f) return false;
    CIFileSystemSerial stream(f.get());
    CIArchive ar(&stream, SM_READ);
    const bool ok = Serial(ar);
    fs->Close(f);
    return ok;
}

bool CYOXImageSet::Save(const char* file, IFileSystem* fs) {
    if (!file || !*file) return false;
    CYOXMessage message;
    message.setMode(SM_WRITE);
    // Encoding into memory first means a failed encode leaves the file on disk untouched.
    if (!Serial(message)) return false;
    // A bare name lands in the file system's root, as an opened file would.
    std::string path = file;
    if (!yox::HasPathSep(path)) {
        fs = FileSystemOr(fs);
        // Only a CFileSystem supplies a root; with any other file system, the bare name is used as
        // given.
        if (auto* disk = dynamic_cast<CFileSystem*>(fs)) path = disk->GetRoot() + path;
    }
    CYOXAtomicFile out(yox::ResolveDiskPathForWrite(path));
    if (!out.IsOpen()) return false;
    if (!out.Write(message.GetBuffer(), static_cast<size_t>(message.GetSize()))) return false;
    return out.Commit();
}

// ---- Manager.

CYOXImageSet* CYOXImageSetMgr::FindImageSet(std::string_view name) const {
    auto it = m_sets.find(std::string(name));
    return it == m_sets.end() ? nullptr : it->second.get();
}

CYOXImageSet* CYOXImageSetMgr::LoadImageSet(const char* name, bool fromFile) {
    const std::string key = name ? name : "";
    // A registered name returns the cached set without reloading, even when fromFile is set.
    if (CYOXImageSet* set = FindImageSet(key)) return set;
    auto set = std::make_unique<CYOXImageSet>();
    set->SetPicture(key.c_str());
    // The load result is ignored: a missing or damaged file still registers an empty set, and an
    // empty name never touches the file system.
    if (fromFile && !key.empty()) set->Load((key + ".set").c_str(), m_pFileSystem);
    CYOXImageSet* result = set.get();
    m_sets.emplace(key, std::move(set));
    return result;
}

bool CYOXImageSetMgr::RemoveImageSet(std::string_view name) {
    return m_sets.erase(std::string(name)) > 0;
}

const char* CYOXImageSetMgr::GetImageNameList(std::string_view name) const {
    CYOXImageSet* set = FindImageSet(name);
    return set ? set->GetNameList().c_str() : "";
}

_Image* CYOXImageSetMgr::FindImage(const char* setName, const char* imageName, bool fromFile) {
    // With fromFile, a set that is not yet registered is created and registered, so a lookup can
    // add a set to the manager.
    CYOXImageSet* set =
        fromFile ? LoadImageSet(setName, true) : FindImageSet(setName ? setName : "");
    return set ? set->FindImage(imageName ? imageName : "") : nullptr;
}

CYOXImageSetMgr& YOXGetImageSetMgr() {
    // Requires a current context.
    return CYOXContext::GetCurrent()->GetImageSetMgr();
}
