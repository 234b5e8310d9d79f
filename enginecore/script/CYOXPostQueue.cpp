#include "script/CYOXPostQueue.h"

#include <utility>

void CYOXPostQueue::Post(std::string_view name, Function function) {
    Entry entry{std::string(name.substr(0, kMaxNameLength)), std::move(function)};
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

void CYOXPostQueue::RunAll() {
    std::deque<Entry> entries;
    {
        std::lock_guard lock(m_mutex);
        entries.swap(m_entries);
    }
    for (Entry& entry : entries) {
        if (entry.function) entry.function(entry.name, m_pContext);
        entry.function = nullptr;  // frees the entry's data now, in order
    }
}

void CYOXPostQueue::Clear() {
    std::deque<Entry> entries;
    {
        std::lock_guard lock(m_mutex);
        entries.swap(m_entries);
    }
    // Freed outside the lock: an entry's data may post again when it goes away.
}

size_t CYOXPostQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}
