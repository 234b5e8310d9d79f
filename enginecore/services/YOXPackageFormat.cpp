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

// Unaligned, aliasing vector of 32 bytes (GCC/Clang vector extension); without AVX2
// the compiler splits it into two 16-byte halves.
using ScrambleVec = uint8_t __attribute__((vector_size(32), aligned(1), may_alias));

namespace {

// One body, inlined twice: into an AVX2 function and into the baseline one. The choice is
// made at run time by an ordinary CPU check (no ifunc resolver: that would run before a
// sanitizer's runtime is set up).
__attribute__((always_inline)) inline void ScrambleBody(uint8_t* data, size_t count, uint8_t key) {
    ScrambleVec wide;
    for (int i = 0; i < 32; ++i) {
        wide[i] = key;
    }
    size_t i = 0;
    for (; i + 128 <= count; i += 128) {
        auto* v = reinterpret_cast<ScrambleVec*>(data + i);
        v[0] ^= wide;
        v[1] ^= wide;
        v[2] ^= wide;
        v[3] ^= wide;
    }
    for (; i < count; ++i) {
        data[i] ^= key;
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void ScrambleAvx2(uint8_t* data, size_t count, uint8_t key) {
    ScrambleBody(data, count, key);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

void ScrambleBaseline(uint8_t* data, size_t count, uint8_t key) {
    ScrambleBody(data, count, key);
}

}  // namespace

void ScrambleBytes(uint8_t* data, size_t count, uint8_t key) {
    if (key == 0) return;
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2()) {
        ScrambleAvx2(data, count, key);
        return;
    }
#endif
    ScrambleBaseline(data, count, key);
}

}  // namespace yox
