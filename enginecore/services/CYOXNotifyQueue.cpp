/*
 * A mutex-guarded deque: Push appends at the back and Pop moves the front out, so entries come out
 * in the order they were pushed, from any thread.
 */
#include "services/CYOXNotifyQueue.h"

#include <utility>

void CYOXNotifyQueue::Push(CYOXNotifyEntry entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

bool CYOXNotifyQueue::Pop(CYOXNotifyEntry& entry) {
    std::lock_guard lock(m_mutex);
    if (m_entries.empty()) return false;
    entry = std::move(m_entries.front());
    m_entries.pop_front();
    return true;
}

size_t CYOXNotifyQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}
