#pragma once
// CYOXPosUndoList: the editor's undo of window moves (one list per process). Each entry
// keeps a window (its context and handle) and the stored bytes of its layout record. Undo
// takes the newest entry first; the list keeps the newest kMaxEntries.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CYOXContext;
class CYOXWindow;

class CYOXPosUndoList {
public:
    static constexpr size_t kMaxEntries = 1000;

    static CYOXPosUndoList& Get();

    // Remembers the window's layout record.
    void Record(CYOXWindow& window);
    // Restores the newest entry into its window, when that window still lives (the layout
    // is loaded and the window marked dirty; nothing is sent or redrawn), and forgets it.
    // Returns false when the list was empty.
    bool Undo();
    bool CanUndo() const { return !m_entries.empty(); }
    size_t GetCount() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        CYOXContext* context;
        uint32_t handle;
        std::vector<uint8_t> bytes;  // the layout record, archive version 15
    };
    std::deque<Entry> m_entries;  // oldest first
};
