#pragma once
// CYOXWindowPool: where windows are born and recycled. Deleted windows wait in the deleted
// list until the next flush, which frees their handles, resets them and keeps up to 100
// of them for reuse.

#include <cstddef>
#include <memory>
#include <vector>

class CYOXContext;
class CYOXWindow;

class CYOXWindowPool {
public:
    static constexpr size_t kMaxPooled = 100;

    explicit CYOXWindowPool(CYOXContext& context);
    ~CYOXWindowPool();
    CYOXWindowPool(const CYOXWindowPool&) = delete;
    CYOXWindowPool& operator=(const CYOXWindowPool&) = delete;

    // A window reset to its creation state, with a new ID and handle.
    CYOXWindow* Acquire();
    // Appends a window that has just been deleted.
    void AddDeleted(CYOXWindow* window) { m_deleted.push_back(window); }
    // Recycles the deleted windows. A window still running one of its own operations
    // (a handler on the stack deleted it) stays for the next flush.
    void Flush();
    // Frees the windows kept for reuse (their buffers hold what their last life grew).
    void ReleasePooled() { m_pool.clear(); }

    size_t GetPooledCount() const { return m_pool.size(); }
    size_t GetDeletedCount() const { return m_deleted.size(); }
    const std::vector<CYOXWindow*>& GetDeleted() const { return m_deleted; }

    // Number of windows ever constructed in this context (for tests and statistics).
    size_t GetConstructedCount() const { return m_nConstructed; }

private:
    CYOXContext& m_context;
    std::vector<std::unique_ptr<CYOXWindow>> m_pool;
    std::vector<CYOXWindow*> m_deleted;  // live until flushed; the handle table still maps them
    size_t m_nConstructed = 0;
    bool m_bFlushing = false;
};
