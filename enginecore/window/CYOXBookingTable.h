#pragma once
// CYOXBookingTable: the listeners booked on one window (or on the window manager), by
// message name. Each name keeps its listeners in booking order. A listener is a window
// handle plus the name under which it receives the message.
//
// Dispatch walks a list while listeners run, and listeners may book and unbook meanwhile:
// entries are only appended during a walk, and an entry unbooked during a walk becomes a
// hole (handle 0) that is dropped when the outermost walk ends. Entry addresses stay put,
// so a handler name can be passed on while its entry is unbooked.

#include <cstdint>
#include <list>
#include <string_view>

#include "common/CYOXNameTree.h"
#include "common/CYOXString.h"

class CYOXBookingTable {
public:
    struct Entry {
        CYOXString handler;   // empty in the manager's table
        uint32_t handle = 0;  // listening window; 0 marks an unbooked entry
    };
    using List = std::list<Entry>;

    // Appends (handler, handle) to the list of msg; 0 when that pair is already booked.
    int Book(std::string_view msg, std::string_view handler, uint32_t handle);
    // Removes the entry (handler, handle) of msg; false when there is none.
    bool Unbook(std::string_view msg, std::string_view handler, uint32_t handle);
    // Listeners of msg in booking order (may hold holes during a walk); null when the
    // name was never booked.
    const List* Find(std::string_view msg) const { return m_tree.Find(msg); }
    // Number of live listeners of msg.
    int CountListeners(std::string_view msg) const;

    // Walk guard: holes are compacted when the outermost walk ends.
    class Walk {
    public:
        explicit Walk(CYOXBookingTable& t) : m_table(t) { ++t.m_nWalkDepth; }
        ~Walk() {
            if (--m_table.m_nWalkDepth == 0 && m_table.m_bHoles) m_table.Compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        CYOXBookingTable& m_table;
    };
    bool IsWalking() const { return m_nWalkDepth > 0; }

private:
    void Compact();

    CYOXNameTree<List> m_tree;
    int m_nWalkDepth = 0;
    bool m_bHoles = false;
};
