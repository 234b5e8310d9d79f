#pragma once
// CYOXNotifyQueue: system notifications posted from any thread (file dialogs, download
// progress) and delivered later on the engine thread, in posting order.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class CYOXContext;

// What a notification calls after the script hooks.
struct CYOXNotifyCallback {
    // The context the callback serves; made current while it runs. Null: the current one.
    CYOXContext* context = nullptr;
    std::function<void(std::string_view name, std::string_view data)> function;
};

struct CYOXNotifyEntry {
    std::string name;
    std::string data;
    int kind = 0;
    CYOXNotifyCallback callback;
};

class CYOXNotifyQueue {
public:
    // Any thread.
    void Push(CYOXNotifyEntry entry);
    // Moves the oldest entry out; false when the queue is empty.
    bool Pop(CYOXNotifyEntry& entry);
    size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::deque<CYOXNotifyEntry> m_entries;
};
