#pragma once
// CIMemFile: a growable memory stream. Up to 32 bytes live in an inline buffer,
// so small event messages allocate nothing. The valid bytes are always followed
// by a zero byte, so the contents can be read as a zero-terminated string.

#include <cstring>
#include <memory>

#include "common/CISerial.h"

class CIMemFile : public CISerial {
public:
    static constexpr int kInlineCapacity = 32;

    CIMemFile();
    CIMemFile(const CIMemFile&) = delete;
    CIMemFile& operator=(const CIMemFile&) = delete;
    ~CIMemFile() override = default;

    int Read(void* buffer, int n) override;
    int Write(const void* buffer, int n) override;
    int GetError() override { return m_nError; }
    void Seek(int position) override { m_nPosition = position; }
    int Tell() override { return m_nPosition; }
    int GetSize() override { return m_nSize; }

    uint8_t* GetBuffer() { return m_pData; }
    const uint8_t* GetBuffer() const { return m_pData; }
    int GetCapacity() const { return m_nCapacity; }
    int Size() const { return m_nSize; }
    int Position() const { return m_nPosition; }

    void SetError(int error) override { m_nError = error; }
    void ClearError() { m_nError = SERIAL_OK; }
    // Drops every byte and rewinds: size 0, position 0, no error. Keeps the capacity.
    void Clear();
    // Bytes between the cursor and the end of the valid data (0 when beyond).
    int Remaining() const { return m_nPosition < m_nSize ? m_nSize - m_nPosition : 0; }

    // Inline paths for the small transfers of the archive; same rules as Read/Write.
    // Bytes past the valid data are always zero, so growing the size needs no new
    // terminator here. A negative position fails the unsigned compare.
    bool ReadFast(void* buffer, int n) {
        if (uint64_t{static_cast<uint32_t>(m_nPosition)} + static_cast<uint32_t>(n) <=
            static_cast<uint32_t>(m_nSize)) {
            std::memcpy(buffer, m_pData + m_nPosition, static_cast<size_t>(n));
            m_nPosition += n;
            return true;
        }
        return Read(buffer, n) == n;
    }
    bool WriteFast(const void* buffer, int n) {
        if (uint64_t{static_cast<uint32_t>(m_nPosition)} + static_cast<uint32_t>(n) <=
            static_cast<uint32_t>(m_nCapacity)) {
            std::memcpy(m_pData + m_nPosition, buffer, static_cast<size_t>(n));
            m_nPosition += n;
            if (m_nPosition > m_nSize) m_nSize = m_nPosition;
            return true;
        }
        return Write(buffer, n) == n;
    }

private:
    bool Grow(int64_t needed);

    std::unique_ptr<uint8_t[]> m_pHeap;           // used once capacity exceeds 32
    uint8_t m_aInline[kInlineCapacity + 1] = {};  // 32 data bytes and a terminating zero
    uint8_t* m_pData = m_aInline;                 // the buffer in use (inline or heap)
    int m_nSize = 0;
    int m_nCapacity = kInlineCapacity;
    int m_nPosition = 0;
    int m_nError = SERIAL_OK;
};
