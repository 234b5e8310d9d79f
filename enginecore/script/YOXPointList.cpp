/*
 * Keeps the points in a std::list of id-tagged nodes, plus a hash map from each id to its node's
 * list iterator. std::list iterators stay valid when other elements are inserted or removed, so a
 * map entry stays usable for exactly as long as its node is in the list. Each push takes a fresh
 * id from NewId and records it in the map, and each pop or clear removes the node and its map
 * entry together. next, prev and data resolve a script iterator through Find, so an id that is
 * missing from the map behaves as the end.
 */
#include "script/YOXPointList.h"

int YOXPointList::NewId() {
    // Ids are positive and never reused while the list lives (wrapping after 2^31
    // insertions skips ids still in use).
    for (;;) {
        const int id = m_nNextId;
        // After INT32_MAX the counter wraps to 1, so 0 (kEnd) and negative numbers are never
        // handed out.
        m_nNextId = m_nNextId == INT32_MAX ? 1 : m_nNextId + 1;
        if (!m_byId.contains(id)) return id;
    }
}

const YOXPointList::Iter* YOXPointList::Find(int it) const {
    auto found = m_byId.find(it);
    return found == m_byId.end() ? nullptr : &found->second;
}

void YOXPointList::push_back(const YOXPoint& p) {
    const int id = NewId();
    m_list.push_back({id, p});
    m_byId.emplace(id, std::prev(m_list.end()));
}

void YOXPointList::push_front(const YOXPoint& p) {
    const int id = NewId();
    m_list.push_front({id, p});
    m_byId.emplace(id, m_list.begin());
}

void YOXPointList::pop_back() {
    if (m_list.empty()) return;
    m_byId.erase(m_list.back().id);
    m_list.pop_back();
}

void YOXPointList::pop_front() {
    if (m_list.empty()) return;
    m_byId.erase(m_list.front().id);
    m_list.pop_front();
}

void YOXPointList::clear() {
    m_list.clear();
    m_byId.clear();
}

int YOXPointList::next(int it) const {
    const Iter* found = Find(it);
    if (!found) return kEnd;
    auto after = std::next(*found);
    return after == m_list.end() ? kEnd : after->id;
}

int YOXPointList::prev(int it) const {
    // The end has no node, so it is handled before Find: stepping back from the end gives the last
    // element.
    if (it == kEnd) return m_list.empty() ? kEnd : m_list.back().id;
    const Iter* found = Find(it);
    if (!found || *found == m_list.begin()) return kEnd;
    return std::prev(*found)->id;
}

const YOXPoint* YOXPointList::data(int it) const {
    const Iter* found = Find(it);
    return found ? &(*found)->point : nullptr;
}
