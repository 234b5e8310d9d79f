#pragma once
// Shared helpers of the file-system tests: temporary folders, whole-file reads and
// writes, and packages composed byte by byte from the ".YOX" layout.

#include <cstdint>
#include <string>
#include <vector>

namespace fstest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder with a trailing "/".
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Changes the working folder for the lifetime of the object.
class CwdGuard {
public:
    explicit CwdGuard(const std::string& dir);
    ~CwdGuard();

private:
    std::string m_previous;
};

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);
// Writes a file, creating its folders.
void WriteFile(const std::string& path, const std::string& content);
void WriteBytes(const std::string& path, const Bytes& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Every regular file below dir, as paths relative to it, sorted.
std::vector<std::string> ListTree(const std::string& dir);

void PutU16(Bytes& out, uint16_t value);
void PutU32(Bytes& out, uint32_t value);

struct Entry {
    std::string name;
    std::string data;
};
// A package laid out as the format describes: header, each entry's bytes XORed with
// the low byte of its offset, then the directory.
Bytes MakePackage(const std::vector<Entry>& entries, uint16_t counter);

}  // namespace fstest
