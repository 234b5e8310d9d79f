/*
 * Holds a package's bytes either behind a read-only file descriptor or in an owned byte vector,
 * and serves positioned reads from either. Both factories hand back a shared const stream, so
 * after construction nothing changes and ReadAt keeps no position of its own.
 */
#include "services/CYOXPackageStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::shared_ptr<const CYOXPackageStream> CYOXPackageStream::OpenFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // A directory or device is refused here, so m_nLength always comes from a regular file's size.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<CYOXPackageStream> stream(new CYOXPackageStream());
    stream->m_fd = fd;
    stream->m_nLength = st.st_size;
    return stream;
}

std::shared_ptr<const CYOXPackageStream> CYOXPackageStream::FromBytes(std::vector<uint8_t> bytes) {
    std::shared_ptr<CYOXPackageStream> stream(new CYOXPackageStream());
    stream->m_nLength = static_cast<int64_t>(bytes.size());
    stream->m_bytes = std::move(bytes);
    return stream;
}

CYOXPackageStream::~CYOXPackageStream() {
    if (m_fd >= 0) ::close(m_fd);
}

int64_t CYOXPackageStream::ReadAt(int64_t offset, void* buffer, int64_t count) const {
    if (offset < 0 || count <= 0 || offset >= m_nLength) return 0;
    // Clamps the count to what remains: a 100-byte stream asked for 30 bytes at offset 90 copies
    // 10.
    if (count > m_nLength - offset) count = m_nLength - offset;
    // m_fd stays -1 for FromBytes streams, so those read from the vector.
    if (m_fd < 0) {
        std::memcpy(buffer, m_bytes.data() + offset, static_cast<size_t>(count));
        return count;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        ssize_t got = ::pread(m_fd, out + done, static_cast<size_t>(count - done), offset + done);
        // An interrupted pread is retried; an error or the end of the file returns the bytes read
        // so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += got;
    }
    return done;
}
