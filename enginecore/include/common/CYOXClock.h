#pragma once
// CYOXClock: the engine clock of one context. Readings are milliseconds since the first
// reading; the time base is steady_clock unless a host or a test installs its own.
// The clock also keeps the fixed-step bookkeeping of the tick.

#include <cstdint>
#include <functional>

class CYOXClock {
public:
    // A monotonic time base in milliseconds (any origin).
    using Source = std::function<uint64_t()>;

    // Replaces the time base (empty: steady_clock); the clock starts again at its next
    // reading.
    void SetSource(Source source);
    // Milliseconds since the first reading (the first reading is 0).
    uint32_t Now();
    bool IsStarted() const { return m_bStarted; }

    uint32_t nFrameCount = 0;  // frames processed by the tick
    uint32_t nLastUpdate = 0;  // engine time (frames x fixed delta) of the last update

private:
    uint64_t Read() const;

    Source m_source;
    uint64_t m_nStart = 0;
    bool m_bStarted = false;
};
