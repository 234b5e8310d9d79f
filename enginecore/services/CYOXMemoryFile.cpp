/*
 * Serves reads and writes over one memory block through the IFile interface, keeping a size and a
 * position that Read, Write and Seek all check. The block is either borrowed or owned. A write
 * past the end swaps in an owned, zero-filled block, which the destructor then frees.
 */
#include "services/CYOXMemoryFile.h"

#include <cstdlib>
#include <cstring>

namespace {

// A growing file stays addressable by 32-bit stream positions.
constexpr int64_t kMaxGrownSize = 0x7FFFFFFF;

}  // namespace

// A null block or a non-positive size gives an empty file.
CYOXMemoryFile::CYOXMemoryFile(void* data, int64_t size, bool ownsData, bool fixedSize)
    : m_pData(static_cast<uint8_t*>(data)),
      m_nSize(data && size > 0 ? size : 0),
      m_bOwnsData(ownsData),
      m_bFixedSize(fixedSize) {}

CYOXMemoryFile::~CYOXMemoryFile() {
    if (m_bOwnsData) std::free(m_pData);
}

int CYOXMemoryFile::Read(void* buffer, int count) {
    // Comparing with m_nSize - count avoids overflowing the sum: size 10, position 8, count 3
    // gives 8 > 7 and reads nothing.
    if (count <= 0 || !buffer || m_nPos < 0 || m_nPos > m_nSize - count) return 0;
    std::memcpy(buffer, m_pData + m_nPos, static_cast<size_t>(count));
    m_nPos += count;
    return count;
}

int CYOXMemoryFile::Write(const void* buffer, int count) {
    int64_t end = 0;
    if (count <= 0 || !buffer || m_nPos < 0 || __builtin_add_overflow(m_nPos, count, &end)) {
        return 0;
    }
    if (end > m_nSize) {
        // Grow into a buffer of our own: the old bytes up to the position, then the
        // new ones. A position past the old end leaves zero bytes in between.
        if (m_bFixedSize || end > kMaxGrownSize) return 0;
        int64_t capacity = end * 2;
        // Example: size 10, position 12, count 4 gives end 16 and 32 zeroed bytes; 10 old bytes
        // are kept, bytes 10 and 11 stay zero, and the size becomes 16.
        auto* grown = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity), 1));
        if (!grown) return 0;
        int64_t keep = m_nPos < m_nSize ? m_nPos : m_nSize;
        if (keep > 0) std::memcpy(grown, m_pData, static_cast<size_t>(keep));
        if (m_bOwnsData) std::free(m_pData);
        m_pData = grown;
        m_bOwnsData = true;
        m_nSize = end;
    }
    std::memcpy(m_pData + m_nPos, buffer, static_cast<size_t>(count));
    m_nPos = end;
    return count;
}

int CYOXMemoryFile::Seek(int64_t offset, int origin) {
    int64_t target = 0;
    switch (origin) {
        case YOX_SEEK_SET:
            // The position equal to the size is reachable only through END with offset 0; on an
            // empty file SET and CUR always fail.
            if (offset < 0 || offset >= m_nSize) return 0;
            target = offset;
            break;
        case YOX_SEEK_CUR:
            if (__builtin_add_overflow(m_nPos, offset, &target)) return 0;
            if (target < 0 || target >= m_nSize) return 0;
            break;
        case YOX_SEEK_END:
            if (offset < -m_nSize || offset > 0) return 0;
            target = m_nSize + offset;
            break;
        default:
            return 0;
    }
    m_nPos = target;
    return 1;
}
