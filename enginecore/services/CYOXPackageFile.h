#pragma once
// CYOXPackageFile: one entry of an open package behind IFile. Positions are relative
// to the entry; each file keeps its own position, and a read stops at the entry's
// end. The bytes are unscrambled as they are read. Packages are opened read-only,
// so Write writes nothing.

#include <cstdint>
#include <memory>

#include "common/IFile.h"

class CYOXPackageStream;

class CYOXPackageFile final : public IFile {
public:
    CYOXPackageFile(std::shared_ptr<const CYOXPackageStream> stream, uint32_t offset,
                    uint32_t size);

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t GetSize() override { return m_nSize; }
    int64_t Tell() override { return m_nPos; }
    // Origin 0 from the entry's start, 1 from the position, 2 from the entry's end;
    // fails (0) for a position before the entry's start.
    int Seek(int64_t offset, int origin) override;
    void SetPos(int64_t offset) override { m_nPos = offset; }

    uint32_t GetOffset() const { return m_nOffset; }
    uint8_t GetKey() const { return m_nKey; }

private:
    std::shared_ptr<const CYOXPackageStream> m_stream;
    uint32_t m_nOffset;
    uint32_t m_nSize;
    uint8_t m_nKey;
    int64_t m_nPos = 0;
};
