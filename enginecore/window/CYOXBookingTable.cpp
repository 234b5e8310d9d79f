/*
 * Keeps, per message name, an ordered std::list of (handler, handle) entries in a name tree and
 * works with the Walk guard. While any walk runs, unbooking turns entries into holes; Compact
 * removes them once the outermost walk ends.
 */
#include "window/CYOXBookingTable.h"

int CYOXBookingTable::Book(std::string_view msg, std::string_view handler, uint32_t handle) {
    // Handle 0 marks holes, so it can never be booked.
    if (handle == 0) return 0;
    List& list = m_tree.FindOrInsert(msg);
    for (const Entry& e : list)
        if (e.handle == handle && e.handler.view() == handler) return 0;
    list.push_back(Entry{CYOXString(handler), handle});
    return 1;
}

bool CYOXBookingTable::Unbook(std::string_view msg, std::string_view handler, uint32_t handle) {
    List* list = m_tree.Find(msg);
    if (!list || handle == 0) return false;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->handle != handle || it->handler.view() != handler) continue;
        if (m_nWalkDepth > 0) {
            it->handle = 0;  // a walk may stand on this entry: leave a hole
            m_bHoles = true;
        } else {
            list->erase(it);
        }
        return true;
    }
    return false;
}

int CYOXBookingTable::CountListeners(std::string_view msg) const {
    const List* list = m_tree.Find(msg);
    int n = 0;
    if (list)
        for (const Entry& e : *list)
            n += e.handle != 0;
    return n;
}

void CYOXBookingTable::Compact() {
    m_tree.ForEach([](std::string_view, List& list) {
        list.remove_if([](const Entry& e) { return e.handle == 0; });
    });
    m_bHoles = false;
}
