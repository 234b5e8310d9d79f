#pragma once
// IFileSystem: the one object through which the engine opens every file, on disk,
// inside a package (".YOX") or over a block of memory. Files are returned owned by
// the caller; Close destroys one and clears the pointer.

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/IFile.h"

class CYOXPackage;

using YOXFilePtr = std::unique_ptr<IFile>;

class IFileSystem {
public:
    // A file on disk, or null. mode is a standard open mode ("rb", "wb", "a+", ...).
    // A bare name (no "/" or "\") is searched for under the resource root.
    virtual YOXFilePtr Open(std::string_view path, std::string_view mode) = 0;
    // A file from disk or from the current package, or null. A bare name prefers a
    // loose file (when allowDisk); a path with folders prefers the package.
    virtual YOXFilePtr OpenResource(std::string_view path, bool allowDisk) = 0;
    // A memory file over data (size > 0), or null. With ownsData the file takes the
    // block, which must come from std::malloc, and frees it. A file that is not
    // fixedSize grows when a write passes its end.
    virtual YOXFilePtr CreateMemoryFile(void* data, int64_t size, bool ownsData,
                                        bool fixedSize) = 0;
    // Destroys the file and clears the pointer.
    virtual void Close(YOXFilePtr& file) = 0;
    // The open package of that name ("<name>.YOX" under the root), opened on first
    // request; never null (a package that failed to open has no entries). Owned by
    // the file system.
    virtual CYOXPackage* GetPackage(std::string_view name) = 0;
    virtual ~IFileSystem() = default;
};
