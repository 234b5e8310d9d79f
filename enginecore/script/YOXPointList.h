#pragma once
// YOXPointList: a doubly linked list of points for scripts, walked with iterators. An
// iterator is a number naming one element; 0 is the end (one past the last element).
// Iterators stay valid while their element is in the list; an element that was removed
// makes its iterator stale, and a stale iterator names nothing.

#include <cstdint>
#include <list>
#include <unordered_map>

#include "common/YOXPoint.h"

class YOXPointList {
public:
    static constexpr int kEnd = 0;

    int size() const { return static_cast<int>(m_list.size()); }
    void push_back(const YOXPoint& p);
    void push_front(const YOXPoint& p);
    // Removing from an empty list does nothing.
    void pop_back();
    void pop_front();
    void clear();

    // The first element, or the end for an empty list.
    int begin() const { return m_list.empty() ? kEnd : m_list.front().id; }
    int End() const { return kEnd; }
    // The element after it (the end after the last); the end for a stale iterator.
    int next(int it) const;
    // The element before it; before the end is the last element. The end for the first
    // element or a stale iterator.
    int prev(int it) const;
    // The point of an element; null for the end or a stale iterator (valid until the
    // element is removed).
    const YOXPoint* data(int it) const;

private:
    struct Node {
        int id;
        YOXPoint point;
    };
    using Iter = std::list<Node>::iterator;

    int NewId();
    const Iter* Find(int it) const;

    std::list<Node> m_list;
    std::unordered_map<int, Iter> m_byId;
    int m_nNextId = 1;
};
