#pragma once
// CYOXMemoryFile: a block of memory behind IFile.
//  - Read copies all or nothing (0 when position + count passes the size).
//  - Seek: origin 0 needs 0 <= value < size, origin 1 needs 0 <= position + value
//    < size, origin 2 needs -size <= value <= 0.
//  - A write past the size writes nothing on a fixed-size file; otherwise the file
//    moves to a buffer of its own (twice the needed length) holding the old bytes
//    up to the position followed by the new ones, and the size becomes the end of
//    the write.

#include <cstdint>

#include "common/IFile.h"

class CYOXMemoryFile final : public IFile {
public:
    // With ownsData the block must come from std::malloc; it is freed with the file.
    CYOXMemoryFile(void* data, int64_t size, bool ownsData, bool fixedSize);
    ~CYOXMemoryFile() override;
    CYOXMemoryFile(const CYOXMemoryFile&) = delete;
    CYOXMemoryFile& operator=(const CYOXMemoryFile&) = delete;

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t GetSize() override { return m_nSize; }
    int64_t Tell() override { return m_nPos; }
    int Seek(int64_t offset, int origin) override;
    void SetPos(int64_t offset) override { m_nPos = offset; }

    const uint8_t* GetData() const { return m_pData; }
    bool OwnsData() const { return m_bOwnsData; }

private:
    uint8_t* m_pData;
    int64_t m_nSize;
    int64_t m_nPos = 0;
    bool m_bOwnsData;
    bool m_bFixedSize;
};
