#pragma once
// YOXScriptArray: the growable arrays of scripts (IntArray, YOXPointArray and the
// element store of WndArray). Indexes count from 0; an operation given an index
// outside the array reports failure and changes nothing, so the binding can turn it
// into a script error.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/YOXPoint.h"

template <class T>
class YOXScriptArray {
public:
    // Largest element count that resize accepts.
    static constexpr int kMaxSize = 1 << 24;

    YOXScriptArray() { m_values.reserve(10); }

    int size() const { return static_cast<int>(m_values.size()); }
    bool IsIndex(int i) const { return i >= 0 && i < size(); }
    bool set(int i, const T& v) {
        if (!IsIndex(i)) return false;
        m_values[static_cast<size_t>(i)] = v;
        return true;
    }
    // Element i, or null when i is not an index (valid until the array changes).
    const T* at(int i) const { return IsIndex(i) ? &m_values[static_cast<size_t>(i)] : nullptr; }
    void push(const T& v) { m_values.push_back(v); }
    // Removes element i: keepOrder shifts the following ones down, otherwise the last
    // element takes its place.
    bool erase(int i, bool keepOrder) {
        if (!IsIndex(i)) return false;
        const size_t index = static_cast<size_t>(i);
        if (keepOrder) {
            m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            m_values[index] = m_values.back();
            m_values.pop_back();
        }
        return true;
    }
    void zero_size() { m_values.clear(); }
    // The array becomes n copies of v; false for n outside 0..kMaxSize.
    bool resize(int n, const T& v) {
        if (n < 0 || n > kMaxSize) return false;
        m_values.assign(static_cast<size_t>(n), v);
        return true;
    }
    std::vector<T>& Values() { return m_values; }
    const std::vector<T>& Values() const { return m_values; }

private:
    std::vector<T> m_values;
};

using YOXIntArray = YOXScriptArray<int32_t>;
using YOXPointArray = YOXScriptArray<YOXPoint>;
