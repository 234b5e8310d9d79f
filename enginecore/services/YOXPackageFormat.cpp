#include "services/YOXPackageFormat.h"

#include <cstring>

namespace yox {

void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> EncodePackageHeader(const YOXPackageHeader& header) {
    std::vector<uint8_t> out(std::begin(kPackageMagic), std::end(kPackageMagic));
    AppendU16(out, header.buildCounter);
    AppendU32(out, header.dirOffset);
    AppendU32(out, header.entryCount);
    AppendU16(out, 0);
    return out;
}

YOXPackageHeader DecodePackageHeader(const uint8_t (&bytes)[16]) {
    YOXPackageHeader header;
    header.buildCounter = LoadU16(bytes + 4);
    header.dirOffset = LoadU32(bytes + 6);
    header.entryCount = LoadU32(bytes + 10);
    return header;
}

void AppendDirRecord(std::vector<uint8_t>& out, std::string_view name, uint32_t offset,
                     uint32_t size) {
    uint32_t n = static_cast<uint32_t>(name.size() + 1);
    AppendU32(out, n);
    AppendU32(out, n);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    AppendU32(out, offset);
    AppendU32(out, size);
}

void ScrambleBytes(uint8_t* data, size_t count, uint8_t key) {
    if (key == 0) return;
    const uint64_t wide = 0x0101010101010101ull * key;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        word ^= wide;
        std::memcpy(data + i, &word, 8);
    }
    for (; i < count; ++i)
        data[i] ^= key;
}

}  // namespace yox
