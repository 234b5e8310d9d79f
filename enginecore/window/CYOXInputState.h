#pragma once
// CYOXInputState: the pointer and keyboard state of one context. Every window is held by
// handle, so a deleted window simply stops resolving.

#include <algorithm>
#include <cstdint>
#include <vector>

struct CYOXInputState {
    uint32_t hPressed = 0;       // window that took the last left click-down
    int64_t nClickDownTime = 0;  // clock reading of that click-down; -1 after a long click
    uint32_t hModal = 0;         // only it and its descendants can be hit while visible
    uint32_t hCapture = 0;       // receives keys and characters
    uint32_t hFocus = 0;
    uint32_t hDrag = 0;             // drag source; 0 when no drag runs
    std::vector<uint32_t> hovered;  // windows under the pointer, ancestors first

    // Drops every reference that deletion of the window with this handle must clear.
    void Forget(uint32_t handle) {
        if (handle == 0) return;
        if (hModal == handle) hModal = 0;
        if (hCapture == handle) hCapture = 0;
        hovered.erase(std::remove(hovered.begin(), hovered.end(), handle), hovered.end());
        if (hFocus == handle) hFocus = 0;
    }
};
