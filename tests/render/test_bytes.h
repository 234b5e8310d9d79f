#pragma once
// Byte strings written by hand from the stored-form tables (little-endian, no padding),
// to compare the archive's output with and to feed it hand-made records.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class Bytes {
public:
    Bytes& u8(uint8_t v) {
        m_b.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return raw(&v, 2); }
    Bytes& u32(uint32_t v) { return raw(&v, 4); }
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    // Engine string: int32 n = length + 1, then a block of n bytes ending in 0.
    Bytes& str(std::string_view s) {
        const int32_t n = static_cast<int32_t>(s.size()) + 1;
        i32(n).i32(n);
        raw(s.data(), s.size());
        return u8(0);
    }
    // Nested message: int32 n, then (n > 0) int32 n and the n bytes.
    Bytes& nested(const Bytes& inner) {
        const int32_t n = static_cast<int32_t>(inner.size());
        i32(n);
        if (n > 0) i32(n).raw(inner.data(), inner.size());
        return *this;
    }
    Bytes& append(const Bytes& other) { return raw(other.data(), other.size()); }
    Bytes& raw(const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        m_b.insert(m_b.end(), c, c + n);
        return *this;
    }

    const uint8_t* data() const { return m_b.data(); }
    size_t size() const { return m_b.size(); }
    const std::vector<uint8_t>& vec() const { return m_b; }
    std::string text() const { return std::string(m_b.begin(), m_b.end()); }

private:
    std::vector<uint8_t> m_b;
};

// A layout record of the given version (fields present by version), all limits zero.
struct LayoutBytes {
    uint8_t sides[4] = {0, 0, 0, 0};    // left, top, right, bottom
    int32_t offsets[4] = {0, 0, 0, 0};  // left, right, top, bottom
    int32_t percent = 0;
    int32_t limits[8] = {};  // (min, max) for left, right, bottom, top
    int32_t valid[4] = {};   // left, right, bottom, top
    int32_t layoutFrom = 0;

    Bytes Write(int version) const {
        Bytes b;
        for (uint8_t s : sides)
            b.u8(s);
        for (int32_t o : offsets)
            b.i32(o);
        if (version > 2) b.i32(percent);
        if (version > 9)
            for (int32_t l : limits)
                b.i32(l);
        if (version > 10)
            for (int32_t v : valid)
                b.i32(v);
        if (version >= 12) b.i32(layoutFrom);
        return b;
    }
};
