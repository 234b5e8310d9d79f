/*
 * Adapts an IFile to the serial stream interface. Construction records the file's size and rewinds
 * it. Reads are checked against that recorded size, and failures are kept in m_nError.
 */
#include "common/CIFileSystemSerial.h"

CIFileSystemSerial::CIFileSystemSerial(IFile* file) : m_pFile(file) {
    if (m_pFile) {
        m_nSize = m_pFile->GetSize();
        m_pFile->Seek(0, YOX_SEEK_SET);
    }
}

int CIFileSystemSerial::Read(void* buffer, int n) {
    // A read that would pass the size recorded at construction is refused before touching the
    // file.
    if (!m_pFile || n < 0 || m_pFile->Tell() + n > m_nSize) {
        m_nError = SERIAL_READ_PAST_END;
        return -1;
    }
    if (n == 0) return 0;
    if (m_pFile->Read(buffer, n) != n) {
        m_nError = SERIAL_READ_PAST_END;
        return -1;
    }
    return n;
}

int CIFileSystemSerial::Write(const void* buffer, int n) {
    if (!m_pFile) {
        m_nError = SERIAL_NO_FILE;
        return -1;
    }
    if (n < 0) return -1;
    return m_pFile->Write(buffer, n);
}

void CIFileSystemSerial::Seek(int position) {
    if (m_pFile) m_pFile->Seek(position, YOX_SEEK_SET);
}

int CIFileSystemSerial::Tell() {
    return m_pFile ? static_cast<int>(m_pFile->Tell()) : 0;
}
