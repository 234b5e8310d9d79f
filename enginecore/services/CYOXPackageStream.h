#pragma once
// CYOXPackageStream: the read-only bytes of one open package, on disk (a file
// descriptor read with positioned reads) or in memory. Shared by the package and
// every entry opened from it, so entries never disturb one another's position and
// stay valid after the package is closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CYOXPackageStream {
public:
    // Null when the file cannot be opened or is not a regular file.
    static std::shared_ptr<const CYOXPackageStream> OpenFile(const std::string& path);
    static std::shared_ptr<const CYOXPackageStream> FromBytes(std::vector<uint8_t> bytes);
    ~CYOXPackageStream();
    CYOXPackageStream(const CYOXPackageStream&) = delete;
    CYOXPackageStream& operator=(const CYOXPackageStream&) = delete;

    int64_t GetLength() const { return m_nLength; }
    // Copies up to count bytes from offset; returns the bytes copied (fewer at the
    // end of the stream, 0 on failure).
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) const;

private:
    CYOXPackageStream() = default;
    int m_fd = -1;
    int64_t m_nLength = 0;
    std::vector<uint8_t> m_bytes;
};
