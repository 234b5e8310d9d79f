#pragma once
// YOXFieldRun: a run of fixed-size fields that lie next to each other in a stored record,
// moved with one archive transfer instead of one per field (records are read and written
// in bulk). The wire form is the same as field by field: the values little-endian and
// unpadded, in the order added. A load that cannot get the whole run changes no field.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/CIArchive.h"

template <int Capacity>
class YOXFieldRun {
public:
    explicit YOXFieldRun(CIArchive& ar) : m_ar(ar) {}

    template <class T>
    YOXFieldRun& operator()(T& value) {
        static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
        if (m_nFields < kMaxFields && m_nSize + static_cast<int>(sizeof(T)) <= Capacity) {
            m_aFields[m_nFields++] = {&value, static_cast<int>(sizeof(T))};
            m_nSize += static_cast<int>(sizeof(T));
        } else {
            m_bOverflow = true;  // a programming error: the run is refused as a whole
        }
        return *this;
    }

    // Stores or loads every field added; false when the archive could not move them all.
    bool Transfer() {
        if (m_bOverflow) return false;
        uint8_t bytes[Capacity];
        if (m_ar.IsStoring()) {
            int at = 0;
            for (int i = 0; i < m_nFields; ++i) {
                Copy(bytes + at, m_aFields[i].p, m_aFields[i].n);
                at += m_aFields[i].n;
            }
            return m_ar.Transfer(bytes, m_nSize);
        }
        if (!m_ar.Transfer(bytes, m_nSize)) return false;
        int at = 0;
        for (int i = 0; i < m_nFields; ++i) {
            Copy(m_aFields[i].p, bytes + at, m_aFields[i].n);
            at += m_aFields[i].n;
        }
        return true;
    }

private:
    static constexpr int kMaxFields = 32;
    // Fixed-size copies compile to plain moves.
    static void Copy(void* to, const void* from, int n) {
        switch (n) {
            case 1:
                std::memcpy(to, from, 1);
                break;
            case 2:
                std::memcpy(to, from, 2);
                break;
            case 4:
                std::memcpy(to, from, 4);
                break;
            default:
                std::memcpy(to, from, 8);
                break;
        }
    }
    struct Field {
        void* p;
        int n;
    };
    CIArchive& m_ar;
    Field m_aFields[kMaxFields];
    int m_nFields = 0;
    int m_nSize = 0;
    bool m_bOverflow = false;
};
