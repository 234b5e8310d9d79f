/*
 * A little-endian cursor over a borrowed byte block. Only U8 touches memory, and U16, U32 and I32
 * build on it. A read at or past the end returns 0 without moving and sets a flag that nothing
 * clears, so Ok can be checked once after a whole record.
 */
#pragma once
// Little-endian reads from a block of memory; reads past the end give 0 and set a flag.

#include <cstddef>
#include <cstdint>

class YOXByteReader {
public:
    YOXByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return !m_bOverrun; }
    size_t Pos() const { return m_pos; }
    size_t Size() const { return m_size; }
    size_t Remaining() const { return m_pos < m_size ? m_size - m_pos : 0; }
    void Seek(size_t pos) {
        if (pos > m_size) m_bOverrun = true;
        m_pos = pos;
    }
    const uint8_t* Data() const { return m_data; }

    uint8_t U8() {
        if (m_pos >= m_size) {
            m_bOverrun = true;
            return 0;
        }
        return m_data[m_pos++];
    }
    uint16_t U16() {
        // Read in its own statement so the low byte is taken first.
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_bOverrun = false;
};
