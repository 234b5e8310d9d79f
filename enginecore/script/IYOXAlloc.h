#pragma once
// IYOXAlloc: a growable byte buffer for scripts; also the result buffer that scripts
// hand to system APIs (YOXAPI_CallSystemAPI). Holds any bytes, NUL included.

#include <cstddef>
#include <string>
#include <string_view>

class IYOXAlloc {
public:
    // Replaces the content with bytes.
    void Set(std::string_view bytes) { m_data.assign(bytes); }
    std::string& Data() { return m_data; }
    const std::string& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }
    // Empties the buffer and gives its memory back.
    void Release() {
        m_data.clear();
        m_data.shrink_to_fit();
    }

private:
    std::string m_data;
};
