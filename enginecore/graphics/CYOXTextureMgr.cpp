/*
 * Owns texture entries indexed by handle and looked up by name. LoadTexture reads a file through
 * ReadFile into a reused buffer, decodes it and asks CreateTextureObject for an object of the
 * current kind. Register then gives the new entry a handle and maps its short name and, when
 * different, its full name. Remove undoes all of that, and ReleaseAllGL and RestoreAllGL walk
 * every entry around an engine pause. The file system and configuration fall back to the current
 * engine context's when none was set.
 */
#include "graphics/CYOXTextureMgr.h"

#include <algorithm>

#include "common/CYOXContext.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXImageTexture.h"
#include "graphics/CYOXOpenGLESTexture.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXImage.h"
#include "services/CFileSystem.h"
#include "services/YOXCoreCfg.h"

namespace {

// The part after the last folder separator ("/" and "\" alike).
std::string_view ShortName(std::string_view name) {
    // Example: "ui/icons\a.png" gives "a.png"; a name without separators is returned whole.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

CYOXTextureMgr::CYOXTextureMgr(IFileSystem* fs, IYOXCoreCfg* cfg)
    : m_pFileSystem(fs), m_pCfg(cfg) {}

CYOXTextureMgr::~CYOXTextureMgr() = default;

IYOXCoreCfg* CYOXTextureMgr::Cfg() const {
    return m_pCfg ? m_pCfg : YOXGetCfg();
}

IFileSystem* CYOXTextureMgr::FileSystem() const {
    if (m_pFileSystem) return m_pFileSystem;
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetFileSystem() : nullptr;
}

int CYOXTextureMgr::GetTextureKind() const {
    if (m_nKind >= 0) return m_nKind;
    CYOXDC* dc = YOXGetCurrentDC();
    // A negative kind means unset; with no current drawing context the OpenGL kind is chosen.
    return !dc || dc->IsOpenGL() ? YOX_TEXTURE_OPENGL : YOX_TEXTURE_IMAGE;
}

std::unique_ptr<ITextureObject> CYOXTextureMgr::CreateTextureObject(const uint32_t* pixels,
                                                                    int width, int height,
                                                                    int stride, bool exactSize) {
    if (width <= 0 || height <= 0) return nullptr;
    switch (GetTextureKind()) {
        case YOX_TEXTURE_OPENGL: {
            // Captures the manager, so each check reads the configuration current at that moment;
            // the texture skips OpenGL work while "IsNotActive" is set.
            auto inactive = [this] {
                IYOXCoreCfg* cfg = Cfg();
                return cfg && cfg->GetBool("IsNotActive");
            };
            if (exactSize)
                return std::make_unique<CYOXOpenGLESTexture>(pixels, width, height, stride, width,
                                                             height, inactive);
            return std::make_unique<CYOXOpenGLESTexture>(pixels, width, height, stride, inactive);
        }
        case YOX_TEXTURE_IMAGE:
            return std::make_unique<CYOXImageTexture>(pixels, width, height, stride);
        default:
            return nullptr;
    }
}

uint32_t CYOXTextureMgr::Register(std::unique_ptr<IYOXTexture> entry, std::string_view name) {
    if (!entry) return kInvalidHandle;
    uint32_t handle = 0;
    // The handle refers to the entry's own address, which stays the same after the unique_ptr is
    // moved into m_entries.
    m_handles.Alloc(entry.get(), handle);
    const uint32_t index = YOXHandle<IYOXTexture>::IndexOf(handle);
    // m_entries grows to cover the handle's index.
    if (m_entries.size() <= index) m_entries.resize(index + 1);
    entry->m_nHandle = handle;
    const std::string_view shortName = ShortName(name);
    entry->m_name = shortName;
    // A later entry with the same short name takes that name over; the earlier one stays reachable
    // by handle and by full name.
    m_names[entry->m_name] = handle;
    if (shortName != name) {
        entry->m_fullName = name;
        m_names[entry->m_fullName] = handle;
    }
    m_entries[index] = std::move(entry);
    ++m_nCount;
    return handle;
}

bool CYOXTextureMgr::ReadFile(std::string_view name) {
    IFileSystem* fs = FileSystem();
    if (!fs) return false;
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Lower case first; the name as given when that finds nothing (package entries keep
    // their own case).
    YOXFilePtr file = fs->OpenResource(lower, true);
    if (!file && lower != name) file = fs->OpenResource(name, true);
    if (!file) return false;
    const int64_t size = file->GetSize();
    // Empty files and files over kMaxFileSize are refused before any buffer is sized.
    if (size <= 0 || size > kMaxFileSize) return false;
    m_scratch.resize(static_cast<size_t>(size));
    int64_t done = 0;
    while (done < size) {
        const int n = file->Read(m_scratch.data() + done,
                                 static_cast<int>(std::min<int64_t>(size - done, 1 << 30)));
        if (n <= 0) break;
        done += n;
    }
    // Only the bytes actually read are kept, so a short file is decoded as far as it goes.
    m_scratch.resize(static_cast<size_t>(done));
    return done > 0;
}

uint32_t CYOXTextureMgr::LoadTexture(std::string_view name) {
    if (name.empty()) return kInvalidHandle;
    // The name is matched exactly as registered, either as the short name or as the full path.
    if (auto it = m_names.find(std::string(name)); it != m_names.end()) return it->second;
    if (!ReadFile(name)) return kInvalidHandle;
    YOXImage image;
    const bool decoded = YOXDecodeImage(m_scratch.data(), m_scratch.size(), image);
    // A buffer grown past 4 MiB is freed, so one large image does not hold its memory for later
    // loads.
    if (m_scratch.capacity() > (size_t{4} << 20)) std::vector<uint8_t>().swap(m_scratch);
    if (!decoded) return kInvalidHandle;
    auto object =
        CreateTextureObject(image.pixels.data(), image.width, image.height, image.width, false);
    if (!object) return kInvalidHandle;
    return Register(std::make_unique<IYOXTexture>(*this, std::move(object)), name);
}

IYOXTexture* CYOXTextureMgr::FindTexture(std::string_view name) const {
    auto it = m_names.find(std::string(name));
    // A name still mapped to a freed handle yields null through GetTexture.
    return it == m_names.end() ? nullptr : GetTexture(it->second);
}

IYOXTexture* CYOXTextureMgr::GetTexture(uint32_t handle) const {
    if (handle == kInvalidHandle) return nullptr;
    return m_handles.FromHandle(handle);
}

void CYOXTextureMgr::Remove(IYOXTexture* entry) {
    if (!entry) return;
    for (auto it = m_names.begin(); it != m_names.end();)
        it = it->second == entry->m_nHandle ? m_names.erase(it) : std::next(it);
    uint32_t handle = entry->m_nHandle;
    const uint32_t index = YOXHandle<IYOXTexture>::IndexOf(handle);
    m_handles.Free(handle);
    --m_nCount;
    // Callers must not use entry after this line.
    m_entries[index].reset();  // releases the texture object
}

bool CYOXTextureMgr::RemoveTexture(std::string_view name) {
    IYOXTexture* entry = FindTexture(name);
    if (!entry) {
        // A name mapped to an entry that is gone: forget the name.
        m_names.erase(std::string(name));
        return false;
    }
    Remove(entry);
    return true;
}

uint32_t CYOXTextureMgr::CloneTexture(uint32_t handle, std::string_view newName,
                                      const YOXRect* rect) {
    if (newName.empty()) return kInvalidHandle;
    // An existing name wins, even when it names a different texture than the one behind handle.
    if (IYOXTexture* existing = FindTexture(newName)) return existing->GetHandle();
    IYOXTexture* source = GetTexture(handle);
    if (!source || !source->PeekTextureObject()) return kInvalidHandle;
    ITextureObject* t = source->PeekTextureObject();
    // Covers the whole allocated area, which can be larger than the image for power-of-two
    // textures.
    const YOXRect whole(0, t->GetTextureWidth(), 0, t->GetTextureHeight());
    std::unique_ptr<IYOXTexture> clone = source->Clone(rect ? *rect : whole);
    if (!clone) return kInvalidHandle;
    return Register(std::move(clone), newName);
}

uint32_t CYOXTextureMgr::CreateTargetTexture(std::string_view name, int size) {
    if (name.empty() || size <= 0 || size > kYOXMaxImageSide) return kInvalidHandle;
    if (IYOXTexture* existing = FindTexture(name)) return existing->GetHandle();
    // exactSize is false, so for the OpenGL kind the side is rounded up to a power of two and may
    // be shrunk to the OpenGL limit.
    auto object = CreateTextureObject(nullptr, size, size, size, false);
    // A kind without a CPU pixel copy cannot serve as a drawing target.
    if (!object || !object->GetPixels()) return kInvalidHandle;
    auto entry = std::make_unique<IYOXTexture>(*this, std::move(object));
    ITextureObject* t = entry->PeekTextureObject();
    // The context draws straight into the texture's pixels (its rows are the allocated
    // width long, so the surface has the allocated size).
    CYOXDCHost host;
    uint32_t* pixels = t->GetPixels();
    // The context's buffer is the texture's own pixels, whatever size it requests.
    host.createBuffer = [pixels](int, int, int) { return pixels; };
    auto dc = std::make_unique<CYOXWin32DC>();
    // On failure the entry is discarded without being registered.
    if (!dc->Init(t->GetTextureWidth(), t->GetTextureHeight(), &host)) return kInvalidHandle;
    entry->m_pDC = std::move(dc);
    return Register(std::move(entry), name);
}

bool CYOXTextureMgr::TextureAddFrame(std::string_view name, int width) {
    // Loads the texture when it is not known yet.
    IYOXTexture* entry = GetTexture(LoadTexture(name));
    ITextureObject* t = entry ? entry->GetTextureObject() : nullptr;
    if (!t || !t->GetPixels()) return false;
    const int w = t->GetTextureWidth(), h = t->GetTextureHeight();
    width = std::clamp(width, -kYOXMaxImageSide, kYOXMaxImageSide);  // a script's number
    // Blits read from a snapshot, so later blits do not see the output of earlier ones.
    const std::vector<uint32_t> copy(t->GetPixels(), t->GetPixels() + static_cast<size_t>(w) * h);
    const int offsets[9][2] = {{width, 0},      {-width, 0},      {0, width},
                               {0, -width},     {width, width},   {width, -width},
                               {-width, width}, {-width, -width}, {0, 0}};
    // Nine blits: the eight shifted copies first, then the unshifted copy last.
    for (const auto& o : offsets)
        t->BlitPixels(o[0], o[1], copy.data(), w, h, w, BM_SET, YOX_PIXEL_RGBA32);
    // Pushes the changed pixels to the texture object.
    t->Upload();
    return true;
}

void CYOXTextureMgr::ReleaseAllGL() {
    for (auto& entry : m_entries) {
        if (!entry) continue;
        ITextureObject* t = entry->PeekTextureObject();
        // Only entries with a CPU pixel copy can rebuild their OpenGL texture later; the others
        // are removed, and LoadTexture makes them again on request.
        if (t && t->GetPixels())
            t->DeleteGLTexture();
        else
            Remove(entry.get());
    }
}

void CYOXTextureMgr::RestoreAllGL() {
    for (auto& entry : m_entries) {
        if (!entry) continue;
        ITextureObject* t = entry->PeekTextureObject();
        // For the OpenGL kind, creation returns false while the engine is inactive or has no
        // context, and such textures are created later by GetGLName.
        if (t && t->GetPixels())
            t->CreateGLTexture();
        else
            Remove(entry.get());
    }
}
