#pragma once
// IFile: every file the engine opens, on disk, inside a package or in memory.

#include <cstdint>

// Seek origins of IFile::Seek.
enum { YOX_SEEK_SET = 0, YOX_SEEK_CUR = 1, YOX_SEEK_END = 2 };

class IFile {
public:
    virtual ~IFile() = default;
    // Copies up to count bytes into buffer; returns the number of bytes read.
    virtual int Read(void* buffer, int count) = 0;
    // Writes count bytes; returns the number of bytes written.
    virtual int Write(const void* buffer, int count) = 0;
    virtual int64_t GetSize() = 0;
    virtual int64_t Tell() = 0;
    // Returns 1 on success, 0 on failure.
    virtual int Seek(int64_t offset, int origin) = 0;
    // Absolute seek without checks.
    virtual void SetPos(int64_t offset) = 0;
};
