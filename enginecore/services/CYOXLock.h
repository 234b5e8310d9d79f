#pragma once
// CYOXLock: a re-entrant lock for scripts. Locked() enters (the owning thread may enter
// again), UnLocked() leaves once. Leaving a lock the calling thread does not hold is
// ignored (returns false), so a stray UnLocked cannot corrupt the lock.

#include <condition_variable>
#include <mutex>
#include <thread>

class CYOXLock {
public:
    void Locked();
    bool UnLocked();
    // Enters when free or already held by the calling thread; false otherwise.
    bool TryLocked();
    // Nesting depth of the calling thread's hold (0 when it does not hold the lock).
    int GetDepth() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_free;
    std::thread::id m_owner;
    int m_nDepth = 0;
};
