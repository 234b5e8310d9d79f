#pragma once
// CYOXPostQueue: callbacks posted from any thread and run on the engine thread by the
// tick. A callback owns whatever data it needs (its closure); an entry that never runs
// is freed with the queue.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class CYOXContext;

class CYOXPostQueue {
public:
    static constexpr size_t kMaxNameLength = 31;
    using Function = std::function<void(std::string_view name, CYOXContext* context)>;

    explicit CYOXPostQueue(CYOXContext* context) : m_pContext(context) {}
    CYOXPostQueue(const CYOXPostQueue&) = delete;
    CYOXPostQueue& operator=(const CYOXPostQueue&) = delete;

    // Any thread. The name is kept to its first 31 characters.
    void Post(std::string_view name, Function function);
    // Engine thread: runs every entry posted before the call, in order, with (name,
    // context); entries they post run on the next call.
    void RunAll();
    // Frees the waiting entries without running them.
    void Clear();
    size_t Size() const;

private:
    struct Entry {
        std::string name;
        Function function;
    };
    CYOXContext* m_pContext;
    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
};
