#pragma once
// CIFileSystemSerial: a stream view of an engine file (not owned).

#include "common/CISerial.h"
#include "common/IFile.h"

class CIFileSystemSerial : public CISerial {
public:
    // Records the file's size once and seeks it to offset 0.
    explicit CIFileSystemSerial(IFile* file);

    int Read(void* buffer, int n) override;
    int Write(const void* buffer, int n) override;
    int GetError() override { return m_nError; }
    void SetError(int error) override { m_nError = error; }
    void Seek(int position) override;
    int Tell() override;
    int GetSize() override { return static_cast<int>(m_nSize); }

    IFile* GetFile() const { return m_pFile; }

private:
    IFile* m_pFile;
    int m_nError = SERIAL_OK;
    int64_t m_nSize = 0;
};
