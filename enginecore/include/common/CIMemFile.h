#pragma once
// CIMemFile: a growable memory stream. Up to 32 bytes live in an inline buffer,
// so small event messages allocate nothing. The valid bytes are always followed
// by a zero byte, so the contents can be read as a zero-terminated string.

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

    uint8_t* GetBuffer() { return m_pHeap ? m_pHeap.get() : m_aInline; }
    const uint8_t* GetBuffer() const { return m_pHeap ? m_pHeap.get() : m_aInline; }
    int GetCapacity() const { return m_nCapacity; }
    int Size() const { return m_nSize; }
    int Position() const { return m_nPosition; }

    void SetError(int error) override { m_nError = error; }
    void ClearError() { m_nError = SERIAL_OK; }
    // Drops every byte and rewinds: size 0, position 0, no error. Keeps the capacity.
    void Clear();
    // Bytes between the cursor and the end of the valid data (0 when beyond).
    int Remaining() const { return m_nPosition < m_nSize ? m_nSize - m_nPosition : 0; }

private:
    bool Grow(int64_t needed);

    std::unique_ptr<uint8_t[]> m_pHeap;           // used once capacity exceeds 32
    uint8_t m_aInline[kInlineCapacity + 1] = {};  // 32 data bytes and a terminating zero
    int m_nSize = 0;
    int m_nCapacity = kInlineCapacity;
    int m_nPosition = 0;
    int m_nError = SERIAL_OK;
};
