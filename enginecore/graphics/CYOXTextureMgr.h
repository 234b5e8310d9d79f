#pragma once
// CYOXTextureMgr: the textures of one engine context, by handle and by name. Loads image
// files through the file system on first request, keeps one entry per short name, makes
// texture objects of the engine's current kind and drops/restores their OpenGL textures
// around pause.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/YOXHandle.h"
#include "graphics/ITextureObject.h"
#include "graphics/IYOXTexture.h"

class IFileSystem;
class IYOXCoreCfg;

class CYOXTextureMgr {
public:
    // Returned by the operations that give a handle, when they fail.
    static constexpr uint32_t kInvalidHandle = 0xFFFFFFFFu;
    // Largest image file read (larger files are refused).
    static constexpr int64_t kMaxFileSize = int64_t{128} << 20;

    // fs and cfg may be null: then the current engine context's are used.
    explicit CYOXTextureMgr(IFileSystem* fs = nullptr, IYOXCoreCfg* cfg = nullptr);
    ~CYOXTextureMgr();
    CYOXTextureMgr(const CYOXTextureMgr&) = delete;
    CYOXTextureMgr& operator=(const CYOXTextureMgr&) = delete;

    void SetFileSystem(IFileSystem* fs) { m_pFileSystem = fs; }
    void SetCfg(IYOXCoreCfg* cfg) { m_pCfg = cfg; }
    // Kind of the texture objects made from now on. Until it is set, the kind follows the
    // current drawing context (OpenGL kind without one).
    void SetTextureKind(int kind) { m_nKind = kind; }
    int GetTextureKind() const;

    // Handle of the texture of that name, loading the file on first request;
    // kInvalidHandle when the file cannot be read or decoded (nothing is kept then).
    uint32_t LoadTexture(std::string_view name);
    // The entry of that name, or null (never loads).
    IYOXTexture* FindTexture(std::string_view name) const;
    // The entry of a handle, or null for 0, kInvalidHandle and stale handles.
    IYOXTexture* GetTexture(uint32_t handle) const;
    // Removes the entry known under name (every name it is known by); false when none.
    bool RemoveTexture(std::string_view name);
    // The entry under newName when it exists; otherwise a clone of rect of handle's
    // texture (its whole allocated area when rect is null) registered as newName.
    uint32_t CloneTexture(uint32_t handle, std::string_view newName, const YOXRect* rect);
    // A blank size x size texture with a software drawing context drawing into it (the
    // existing entry when the name is taken).
    uint32_t CreateTargetTexture(std::string_view name, int size);
    // The QR code of text, black modules on a blank size x size texture with a margin of
    // three modules; kInvalidHandle when size cannot give each module a pixel. An entry of
    // the same name is replaced.
    uint32_t GenerateQRImage(std::string_view name, std::string_view text, int size);
    // Thickens the texture's silhouette by width pixels in the eight directions (channels
    // saturate); false when the texture cannot be loaded.
    bool TextureAddFrame(std::string_view name, int width);

    // Engine pause: OpenGL textures are deleted (entries without pixels are dropped, they
    // load again from their file). Resume: OpenGL textures are made again.
    void ReleaseAllGL();
    void RestoreAllGL();

    // A texture object of the current kind over width x height pixels (rows stride apart;
    // null pixels: blank). exactSize keeps width x height as the allocated size. Null when
    // the current kind cannot make textures.
    std::unique_ptr<ITextureObject> CreateTextureObject(const uint32_t* pixels, int width,
                                                        int height, int stride, bool exactSize);
    // Takes an entry and maps name to it; returns its handle.
    uint32_t Register(std::unique_ptr<IYOXTexture> entry, std::string_view name);

    int GetCount() const { return m_nCount; }

private:
    IYOXCoreCfg* Cfg() const;
    IFileSystem* FileSystem() const;
    bool ReadFile(std::string_view name);
    void Remove(IYOXTexture* entry);

    IFileSystem* m_pFileSystem;
    IYOXCoreCfg* m_pCfg;
    int m_nKind = -1;
    YOXHandle<IYOXTexture> m_handles{YOXHandle<IYOXTexture>::kMaxIndex - 1};
    std::vector<std::unique_ptr<IYOXTexture>> m_entries;  // by handle index
    std::unordered_map<std::string, uint32_t> m_names;
    std::vector<uint8_t> m_scratch;  // file reads, reused
    int m_nCount = 0;
};
