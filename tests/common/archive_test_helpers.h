/*
 * Test helpers for the archive tests. Concat, Le32 and Text build expected wire bytes, and BytesOf
 * copies an archive's stored bytes so the two can be compared. Load fills a message for reading.
 * VectorFile is an IFile kept in a byte vector, through which CIFileSystemSerial can read and
 * write.
 */
#pragma once
// Helpers shared by the archive tests: byte vectors and a memory-backed IFile.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "common/IFile.h"

namespace yoxtest {

using Bytes = std::vector<uint8_t>;

// An archive with no buffer yet yields an empty vector instead of copying from null.
inline Bytes BytesOf(const CIArchive& ar) {
    const uint8_t* p = ar.GetBuffer();
    return p ? Bytes(p, p + ar.GetSize()) : Bytes{};
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Converting to uint32_t first keeps the shifts defined for negative values: Le32(-7) gives F9 FF
// FF FF.
inline Bytes Le32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

// withZero appends the terminator that engine strings store.
inline Bytes Text(const std::string& s, bool withZero = false) {
    Bytes b(s.begin(), s.end());
    if (withZero) b.push_back(0);
    return b;
}

// A message holding the given bytes, in load mode at position 0.
inline void Load(CYOXMessage& msg, const Bytes& bytes) {
    msg.LoadBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// IFile over a byte vector (stands in for disk and package files).
class VectorFile : public IFile {
public:
    explicit VectorFile(Bytes bytes = {}) : data(std::move(bytes)) {}
    int Read(void* buffer, int count) override {
        // n is clamped to the bytes left. A position at or past the end gives n <= 0, and Read
        // returns 0.
        const int64_t n = std::min<int64_t>(count, int64_t(data.size()) - pos);
        if (n <= 0) return 0;
        std::memcpy(buffer, data.data() + pos, size_t(n));
        pos += n;
        return int(n);
    }
    int Write(const void* buffer, int count) override {
        // Writing past the end grows the vector, and resize fills any gap before pos with zeros.
        if (pos + count > int64_t(data.size())) data.resize(size_t(pos + count));
        std::memcpy(data.data() + pos, buffer, size_t(count));
        pos += count;
        return count;
    }
    int64_t GetSize() override { return int64_t(data.size()); }
    int64_t Tell() override { return pos; }
    int Seek(int64_t offset, int origin) override {
        const int64_t base = origin == YOX_SEEK_SET   ? 0
                             : origin == YOX_SEEK_CUR ? pos
                                                      : int64_t(data.size());
        // origin must be 0, 1 or 2, and a target before byte 0 is refused with 0. A target past
        // the end is accepted, and 1 is returned on success.
        if (origin < 0 || origin > 2 || base + offset < 0) return 0;
        pos = base + offset;
        return 1;
    }
    void SetPos(int64_t offset) override { pos = offset; }

    Bytes data;
    int64_t pos = 0;
};

}  // namespace yoxtest
