#pragma once
// The ".YOX" package file, little-endian:
//   0  4  magic ".map" (not tested by readers)
//   4  2  build counter
//   6  4  directory offset
//  10  4  entry count
//  14  2  reserved, 0
//  16  .. entry data, one entry after another, each byte XORed with the low byte of
//         the entry's data offset
//  directory: per entry int32 n (name length + 1), int32 n again, the name and its
//         NUL, uint32 data offset, uint32 data size. Header and directory are plain.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yox {

inline constexpr uint8_t kPackageMagic[4] = {'.', 'm', 'a', 'p'};
inline constexpr int64_t kPackageHeaderSize = 16;
// The smallest directory record: two lengths, a one-byte name (its NUL), offset, size.
inline constexpr int64_t kMinDirRecordSize = 17;
// Longest entry name a reader accepts (with its NUL).
inline constexpr int32_t kMaxEntryNameSize = 0x10000;

struct YOXPackageHeader {
    uint16_t buildCounter = 0;
    uint32_t dirOffset = 0;
    uint32_t entryCount = 0;
};

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void AppendU16(std::vector<uint8_t>& out, uint16_t value);
void AppendU32(std::vector<uint8_t>& out, uint32_t value);

// The 16 header bytes.
std::vector<uint8_t> EncodePackageHeader(const YOXPackageHeader& header);
YOXPackageHeader DecodePackageHeader(const uint8_t (&bytes)[16]);
// One directory record.
void AppendDirRecord(std::vector<uint8_t>& out, std::string_view name, uint32_t offset,
                     uint32_t size);
// XORs every byte with key (scrambling and unscrambling are the same operation).
void ScrambleBytes(uint8_t* data, size_t count, uint8_t key);
inline uint8_t ScrambleKey(uint32_t offset) {
    return static_cast<uint8_t>(offset & 0xFF);
}

}  // namespace yox
