/*
 * Reads one entry of a package as a read-only IFile. Positions are relative to the entry's offset
 * in the shared stream, and every read is unscrambled with the key derived from that offset.
 */
#include "services/CYOXPackageFile.h"

#include <algorithm>

#include "services/CYOXPackageStream.h"
#include "services/YOXPackageFormat.h"

CYOXPackageFile::CYOXPackageFile(std::shared_ptr<const CYOXPackageStream> stream, uint32_t offset,
                                 uint32_t size)
    : m_stream(std::move(stream)),
      m_nOffset(offset),
      m_nSize(size),
      m_nKey(yox::ScrambleKey(offset)) {}

int CYOXPackageFile::Read(void* buffer, int count) {
    if (count <= 0 || !buffer || !m_stream || m_nPos < 0 || m_nPos >= m_nSize) return 0;
    int64_t wanted = count;
    // Clamped to what is left: size 100, position 90, count 20 reads 10.
    if (wanted > m_nSize - m_nPos) wanted = m_nSize - m_nPos;
    // Large reads go in pieces that are still in the cache when they are unscrambled.
    constexpr int64_t kPiece = 256 * 1024;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < wanted) {
        int64_t piece = std::min(kPiece, wanted - done);
        int64_t got = m_stream->ReadAt(m_nOffset + m_nPos + done, out + done, piece);
        // Only the bytes actually read are unscrambled; a short piece ends the loop, and the
        // position moves by what was delivered.
        yox::ScrambleBytes(out + done, static_cast<size_t>(got), m_nKey);
        done += got;
        if (got < piece) break;
    }
    m_nPos += done;
    return static_cast<int>(done);
}

int CYOXPackageFile::Write(const void* buffer, int count) {
    return 0;
}

int CYOXPackageFile::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    switch (origin) {
        case YOX_SEEK_SET:
            base = 0;
            break;
        case YOX_SEEK_CUR:
            base = m_nPos;
            break;
        case YOX_SEEK_END:
            base = m_nSize;
            break;
        default:
            return 0;
    }
    int64_t target = 0;
    // Any non-negative target is accepted, even past the end; Read then returns 0.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return 0;
    m_nPos = target;
    return 1;
}
