/*
 * Implements the shared test helpers. TempDir creates folders with mkdtemp and removes them
 * recursively on destruction, and CwdGuard restores the working folder when it goes away. Other
 * helpers read and write whole files, list a tree sorted, and write packages byte by byte.
 * MakePackage writes a 16-byte header: four magic bytes, a 16-bit counter, a 32-bit size of header
 * plus data, a 32-bit entry count and a 16-bit zero. Then come each entry's bytes XORed with the
 * low byte of its own offset, then a directory of lengths, null-terminated names, offsets and
 * sizes. PutU16 and PutU32 write every multi-byte value low byte first.
 */
#include "services/fs_test_helpers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fstest {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string becomes the created
    // folder's path. The "/" appended after it lets operator/ join names directly.
    std::string pattern = (fs::temp_directory_path() / "yoxfs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(m_path, ec);
}

// The previous working folder is captured in the initializer, before the change.
CwdGuard::CwdGuard(const std::string& dir) : m_previous(fs::current_path().string()) {
    fs::current_path(dir);
}

CwdGuard::~CwdGuard() {
    fs::current_path(m_previous);
}

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void WriteFile(const std::string& path, const std::string& content) {
    WriteBytes(path, ToBytes(content));
}

void WriteBytes(const std::string& path, const Bytes& content) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, so no folder is created for it.
    if (!parent.empty()) fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    // Checked after writing, so a failed open or a failed write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // "<missing>" lets a test compare an absent file like any other content.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

std::vector<std::string> ListTree(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Only regular files are listed, so empty folders do not appear. Relative paths plus the
        // sort give a stable list to compare against.
        if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void PutU16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 16) & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 24));
}

Bytes MakePackage(const std::vector<Entry>& entries, uint16_t counter) {
    uint32_t dataSize = 0;
    for (const Entry& e : entries)
        dataSize += static_cast<uint32_t>(e.data.size());
    Bytes out = {'.', 'm', 'a', 'p'};
    PutU16(out, counter);
    // The size field counts the 16-byte header and all data bytes but not the directory; one
    // 3-byte entry gives 19.
    PutU32(out, 16 + dataSize);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    PutU16(out, 0);
    std::vector<uint32_t> offsets;
    for (const Entry& e : entries) {
        // Offsets are absolute positions in the output, and the first entry starts at 16, right
        // after the header. The key is offset & 0xFF, so data at offset 300 is XORed with 44.
        auto offset = static_cast<uint32_t>(out.size());
        offsets.push_back(offset);
        for (char c : e.data)
            out.push_back(static_cast<uint8_t>(c) ^ (offset & 0xFF));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // The name length includes the terminating zero and is written twice; "a.txt" writes 6 and
        // 6.
        auto n = static_cast<uint32_t>(e.name.size() + 1);
        PutU32(out, n);
        PutU32(out, n);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
        PutU32(out, offsets[i]);
        PutU32(out, static_cast<uint32_t>(e.data.size()));
    }
    return out;
}

}  // namespace fstest
