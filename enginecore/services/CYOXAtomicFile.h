#pragma once
// CYOXAtomicFile: writes a file that replaces its target only when complete. On Commit
// the new bytes are flushed and renamed over the target, so a failed or interrupted write
// leaves the previous file intact; without Commit nothing is left behind.
//
// Where the file system allows, the new file is written unnamed (O_TMPFILE) and only gets
// a name on Commit: a process killed while writing leaves nothing. Elsewhere it is written
// under a hidden name beside the target (".<name>.tmp<pid>_<n>"); such a file whose writer
// process is gone is removed by the next write of the same target. Writes are gathered
// into large, aligned blocks (the page cache then holds the file in large pieces, which
// makes reading it back faster).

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
    std::string m_temp;  // empty while the file is unnamed
    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
    std::string m_error;
};

namespace yox {

// A fresh hidden name beside target for a file of this process (see above). Removes the
// hidden files of target whose writer processes are gone.
std::string HiddenTempName(const std::string& target);
// Whether new files may be written unnamed (default true). False forces hidden names,
// as on file systems without O_TMPFILE.
void SetUnnamedTempFiles(bool allowed);

}  // namespace yox
