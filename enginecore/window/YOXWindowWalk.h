#pragma once
// Safe iteration over a window's children while messages run: the children are taken by
// handle first, and each is visited only if it still lives and is still a child of w.
// Handlers may delete, add or move windows meanwhile.

#include <cstdint>
#include <vector>

#include "common/CYOXContext.h"
#include "window/CYOXWindow.h"

template <class Fn>
void YOXForEachChild(CYOXWindow& w, Fn&& fn) {
    CYOXContext& context = *w.GetContext();
    std::vector<uint32_t>& stack = context.GetWalkStack();
    const size_t base = stack.size();
    for (CYOXWindow* c = w.GetFirstChild(); c; c = c->GetNextSibling())
        stack.push_back(c->GetWindowHandle());
    const size_t end = stack.size();
    // Nested walks push above `end` and truncate back to their own base, so indexing
    // stays valid even when the vector grows.
    for (size_t i = base; i < end; ++i) {
        CYOXWindow* c = context.FromHandle(stack[i]);
        if (c && c->GetParent() == &w) fn(*c);
    }
    stack.resize(base);
}
