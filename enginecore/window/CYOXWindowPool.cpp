#include "window/CYOXWindowPool.h"

#include "common/CYOXContext.h"
#include "window/CYOXWindow.h"

namespace {
// Process-wide creation counter: window IDs are unique across contexts.
int g_nWindowCounter = 0;
}  // namespace

CYOXWindowPool::CYOXWindowPool(CYOXContext& context) : m_context(context) {}

CYOXWindowPool::~CYOXWindowPool() {
    // Normally empty: the context flushes before it frees the pool.
    for (CYOXWindow* w : m_deleted)
        delete w;
    m_deleted.clear();
}

CYOXWindow* CYOXWindowPool::Acquire() {
    ++g_nWindowCounter;
    std::unique_ptr<CYOXWindow> w;
    if (!m_pool.empty()) {
        w = std::move(m_pool.back());
        m_pool.pop_back();
    } else {
        w.reset(new CYOXWindow(m_context));
        ++m_nConstructed;
    }
    w->ResetFields();
    w->m_nID = g_nWindowCounter;
    CYOXWindow* window = w.release();  // owned through the handle table until flushed
    m_context.GetHandleTable().Alloc(window, window->m_nHandle);
    return window;
}

void CYOXWindowPool::Flush() {
    if (m_bFlushing) return;
    m_bFlushing = true;
    std::vector<CYOXWindow*> keep;
    // Resetting a window may delete leftovers that join the list: loop until it is empty.
    while (!m_deleted.empty()) {
        std::vector<CYOXWindow*> batch;
        batch.swap(m_deleted);
        for (CYOXWindow* w : batch) {
            if (w->IsBusy()) {
                keep.push_back(w);
                continue;
            }
            m_context.GetHandleTable().Free(w->m_nHandle);
            w->ResetForPool();
            if (m_pool.size() < kMaxPooled)
                m_pool.emplace_back(w);
            else
                delete w;
        }
    }
    m_deleted.swap(keep);
    m_bFlushing = false;
}
