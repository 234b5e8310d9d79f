#pragma once
// CYOXDCHost: what a host (editor canvas, player window, headless runner) lends a drawing
// context. Every callback is optional.

#include <cstdint>
#include <functional>

#include "common/YOXRect.h"

struct CYOXDCHost {
    // Asks the host to draw a frame soon (the context calls it from RequestRedraw).
    std::function<void()> requestRedraw;
    // OpenGL: makes the host's rendering context current; false when it cannot.
    std::function<bool()> makeCurrent;
    // OpenGL: presents the finished frame (swap buffers or copy out of the framebuffer).
    std::function<void()> swapBuffers;
    // Software: a pixel buffer of width x height pixels of depth bits (zero-filled), or
    // null to let the context allocate its own; released with releaseBuffer.
    std::function<uint32_t*(int width, int height, int depth)> createBuffer;
    std::function<void(uint32_t* buffer)> releaseBuffer;
    // Software: shows rect of the surface; wholeSurface is set for the full-surface call.
    std::function<void(const YOXRect& rect, bool wholeSurface)> present;
};
