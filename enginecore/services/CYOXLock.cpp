/*
 * A recursive lock kept as an owning thread id and a depth counter under a mutex; other threads
 * block on a condition variable until the depth returns to 0.
 */
#include "services/CYOXLock.h"

void CYOXLock::Locked() {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(m_mutex);
    m_free.wait(lock, [&] { return m_nDepth == 0 || m_owner == self; });
    m_owner = self;
    ++m_nDepth;
}

bool CYOXLock::TryLocked() {
    const auto self = std::this_thread::get_id();
    std::lock_guard lock(m_mutex);
    if (m_nDepth != 0 && m_owner != self) return false;
    m_owner = self;
    ++m_nDepth;
    return true;
}

bool CYOXLock::UnLocked() {
    {
        std::lock_guard lock(m_mutex);
        if (m_nDepth == 0 || m_owner != std::this_thread::get_id()) return false;
        // Only the UnLocked that brings the depth to zero frees the lock and wakes one waiter.
        if (--m_nDepth > 0) return true;
        m_owner = {};
    }
    m_free.notify_one();
    return true;
}

int CYOXLock::GetDepth() const {
    std::lock_guard lock(m_mutex);
    return m_owner == std::this_thread::get_id() ? m_nDepth : 0;
}
