#include "common/CYOXClock.h"

#include <chrono>

void CYOXClock::SetSource(Source source) {
    m_source = std::move(source);
    m_bStarted = false;
}

uint64_t CYOXClock::Read() const {
    if (m_source) return m_source();
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t CYOXClock::Now() {
    const uint64_t t = Read();
    if (!m_bStarted) {
        m_bStarted = true;
        m_nStart = t;
    }
    // A time base that steps back reads as the start, never as a huge value.
    return t >= m_nStart ? static_cast<uint32_t>(t - m_nStart) : 0;
}
