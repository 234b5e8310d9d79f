/*
 * Reads past the end fail with SERIAL_READ_PAST_END, leaving the position unchanged; the 64-bit
 * sum cannot overflow.
 */
#include "window/YOXRecordView.h"

#include <cstring>

int CYOXByteView::Read(void* buffer, int n) {
    if (n < 0 || m_nPosition < 0 || int64_t{m_nPosition} + n > m_nSize) {
        m_nError = SERIAL_READ_PAST_END;
        return -1;
    }
    if (n > 0) std::memcpy(buffer, m_pData + m_nPosition, static_cast<size_t>(n));
    m_nPosition += n;
    return n;
}
