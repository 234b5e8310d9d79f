#include "common/CIMemFile.h"

#include <climits>
#include <cstring>

CIMemFile::CIMemFile() = default;

int CIMemFile::Read(void* buffer, int n) {
    if (n < 0 || m_nPosition < 0 || int64_t{m_nPosition} + n > m_nSize) {
        m_nError = SERIAL_READ_PAST_END;
        return -1;
    }
    if (n > 0) std::memcpy(buffer, GetBuffer() + m_nPosition, static_cast<size_t>(n));
    m_nPosition += n;
    return n;
}

// Grows to 2 x (capacity + n), and at least to what the write needs when the
// cursor stands beyond the capacity. The new block is zeroed, so the bytes past
// the valid data (and the terminating zero) stay zero.
bool CIMemFile::Grow(int64_t needed) {
    int64_t capacity = 2 * (int64_t{m_nCapacity} + (needed - m_nPosition));
    if (capacity < needed) capacity = needed;
    if (capacity >= INT_MAX) {
        if (needed >= INT_MAX) return false;
        capacity = INT_MAX - 1;
    }
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(capacity) + 1);  // zeroed
    std::memcpy(block.get(), GetBuffer(), static_cast<size_t>(m_nSize) + 1);
    m_pHeap = std::move(block);
    m_pData = m_pHeap.get();
    m_nCapacity = static_cast<int>(capacity);
    return true;
}

int CIMemFile::Write(const void* buffer, int n) {
    if (n < 0 || m_nPosition < 0) return -1;
    const int64_t end = int64_t{m_nPosition} + n;
    if (end > m_nCapacity && !Grow(end)) return -1;
    uint8_t* data = GetBuffer();
    if (n > 0) std::memcpy(data + m_nPosition, buffer, static_cast<size_t>(n));
    m_nPosition = static_cast<int>(end);
    if (m_nPosition > m_nSize) {
        m_nSize = m_nPosition;
        data[m_nSize] = 0;
    }
    return n;
}

void CIMemFile::Clear() {
    // Bytes past the valid data are kept zero, so only the used part is wiped.
    std::memset(GetBuffer(), 0, static_cast<size_t>(m_nSize) + 1);
    m_nSize = 0;
    m_nPosition = 0;
    m_nError = SERIAL_OK;
}
