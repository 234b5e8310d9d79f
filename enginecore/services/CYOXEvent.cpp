/*
 * Implements the auto-reset event with one mutex-guarded flag and a condition variable: Wait
 * clears the flag once it is set, and SetEvent sets it.
 */
#include "services/CYOXEvent.h"

#include <chrono>

void CYOXEvent::Initialize(const char* name) {
    std::lock_guard lock(m_mutex);
    m_bCreated = true;
    m_strName = name ? name : "";
}

bool CYOXEvent::IsInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_bCreated;
}

bool CYOXEvent::Wait(int ms) {
    std::unique_lock lock(m_mutex);
    if (!m_bCreated) return false;
    if (ms < 0)
        m_signal.wait(lock, [&] { return m_bSignalled; });
    else if (!m_signal.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_bSignalled; }))
        return false;
    // Several SetEvent calls before a Wait collapse into one signal.
    m_bSignalled = false;
    return true;
}

void CYOXEvent::SetEvent() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_bCreated) return;
        m_bSignalled = true;
    }
    m_signal.notify_one();
}
