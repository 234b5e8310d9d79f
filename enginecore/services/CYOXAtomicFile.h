#pragma once
// CYOXAtomicFile: writes a file under a temporary name beside its target and renames
// it over the target on Commit, so a failed write leaves the previous file intact.
// Without Commit the temporary file is removed. Writes are gathered into large,
// aligned blocks (the page cache then holds the file in large pieces, which makes
// reading it back faster).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CYOXAtomicFile {
public:
    explicit CYOXAtomicFile(std::string target);
    ~CYOXAtomicFile();
    CYOXAtomicFile(const CYOXAtomicFile&) = delete;
    CYOXAtomicFile& operator=(const CYOXAtomicFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends count bytes; false (and the file is given up) on failure.
    bool Write(const void* data, size_t count);
    // Flushes the data to disk and renames the file over the target.
    bool Commit();
    const std::string& GetError() const { return m_error; }

private:
    void Fail(const char* what);
    void Discard();
    bool Flush();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
    std::string m_error;
};
