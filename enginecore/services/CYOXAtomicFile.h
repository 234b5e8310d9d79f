#pragma once
// CYOXAtomicFile: writes a file under a temporary name beside its target and renames
// it over the target on Commit, so a failed write leaves the previous file intact.
// Without Commit the temporary file is removed.

#include <cstddef>
#include <string>

class CYOXAtomicFile {
public:
    explicit CYOXAtomicFile(std::string target);
    ~CYOXAtomicFile();
    CYOXAtomicFile(const CYOXAtomicFile&) = delete;
    CYOXAtomicFile& operator=(const CYOXAtomicFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends count bytes; false (and the file is given up) on failure.
    bool Write(const void* data, size_t count);
    // Writes at an absolute offset of the temporary file.
    bool WriteAt(size_t offset, const void* data, size_t count);
    // Flushes the data to disk and renames the file over the target.
    bool Commit();
    const std::string& GetError() const { return m_error; }

private:
    void Fail(const char* what);
    void Discard();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    std::string m_error;
};
