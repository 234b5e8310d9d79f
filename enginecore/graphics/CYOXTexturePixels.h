#pragma once
// CYOXTexturePixels: the CPU side shared by both texture kinds (sizes, offset, pixel
// buffer, block blits). The kinds add their GPU side.

#include <vector>

#include "graphics/ITextureObject.h"

class CYOXTexturePixels : public ITextureObject {
public:
    uint32_t* GetPixels() override { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    void ReleasePixels() override { std::vector<uint32_t>().swap(m_pixels); }
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    void SetWidth(int width) override { m_nWidth = width; }
    void SetHeight(int height) override { m_nHeight = height; }
    int GetTextureWidth() override { return m_nTexWidth; }
    int GetTextureHeight() override { return m_nTexHeight; }
    void GetImageRect(YOXRect& out) override {
        out = {m_nOffsetX, m_nOffsetX + m_nWidth, m_nOffsetY, m_nOffsetY + m_nHeight};
    }
    void SetImageOffset(int x, int y) override {
        m_nOffsetX = x;
        m_nOffsetY = y;
    }
    int BlitPixels(int x, int y, const uint32_t* pixels, int width, int height, int rowLength,
                   int mode, int format) override;

    // Set when the object was made by converting a texture of the other kind.
    bool IsConverted() const { return m_bConverted; }
    void SetConverted(bool converted) { m_bConverted = converted; }

protected:
    // Takes width x height pixels (rows stride apart) into an allocation of
    // texWidth x texHeight, zero-filled around them.
    void Assign(const uint32_t* pixels, int width, int height, int stride, int texWidth,
                int texHeight);
    // Called by BlitPixels with the clipped rectangle that changed.
    virtual void OnPixelsChanged(const YOXRect& /*changed*/) {}

    std::vector<uint32_t> m_pixels;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nTexWidth = 0;
    int m_nTexHeight = 0;
    bool m_bConverted = false;
};
