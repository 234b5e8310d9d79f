/*
 * Wraps one ITextureObject for engine code: whole-texture pixel edits, cloning a region, reading a
 * pixel and saving the image as PNG. The editing methods work on the CPU copy and call Upload
 * after changing it. GetTextureObject swaps the object for one of the kind the manager now wants,
 * copying pixels, sizes and offset, unless a drawing context in m_pDC is using the pixels. Each
 * operation returns a failure value when the CPU pixels have been released.
 */
#include "graphics/IYOXTexture.h"

#include <algorithm>

#include "graphics/CYOXTextureMgr.h"
#include "graphics/CYOXTexturePixels.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXImage.h"
#include "services/CYOXAtomicFile.h"

IYOXTexture::IYOXTexture(CYOXTextureMgr& mgr, std::unique_ptr<ITextureObject> texture)
    : m_mgr(mgr), m_pTexture(std::move(texture)) {}

IYOXTexture::~IYOXTexture() {
    m_pDC.reset();  // it draws into the texture's pixels
    if (m_pTexture) m_pTexture->Release();
}

ITextureObject* IYOXTexture::GetTextureObject() {
    if (!m_pTexture) return nullptr;
    const int kind = m_mgr.GetTextureKind();
    const bool wantGL = kind == YOX_TEXTURE_OPENGL;
    // No conversion happens for an unknown kind, a kind already matched, released pixels, or while
    // a drawing context points into the current pixels.
    if ((kind != YOX_TEXTURE_OPENGL && kind != YOX_TEXTURE_IMAGE) ||
        (m_pTexture->IsGLTexture() != 0) == wantGL || !m_pTexture->GetPixels() || m_pDC)
        return m_pTexture.get();
    ITextureObject& old = *m_pTexture;
    // The whole allocated area is copied, with the allocated width as row stride, so the image
    // offset stays valid in the copy.
    std::unique_ptr<ITextureObject> converted =
        m_mgr.CreateTextureObject(old.GetPixels(), old.GetTextureWidth(), old.GetTextureHeight(),
                                  old.GetTextureWidth(), true);
    if (!converted) return m_pTexture.get();
    converted->SetWidth(old.GetWidth());
    converted->SetHeight(old.GetHeight());
    YOXRect r;
    old.GetImageRect(r);
    converted->SetImageOffset(r.left, r.top);
    static_cast<CYOXTexturePixels&>(*converted).SetConverted(true);
    // The old object is released only after everything has been taken from it.
    old.Release();
    m_pTexture = std::move(converted);
    return m_pTexture.get();
}

std::unique_ptr<IYOXTexture> IYOXTexture::Clone(const YOXRect& rect) {
    ITextureObject* t = m_pTexture.get();
    if (!t || !t->GetPixels()) return nullptr;
    // The rectangle is normalised and clipped to the allocated area: left 10, right 2 on an 8-wide
    // texture gives columns 2..8.
    const int64_t l = std::max<int64_t>(std::min(rect.left, rect.right), 0);
    const int64_t r = std::min<int64_t>(std::max(rect.left, rect.right), t->GetTextureWidth());
    const int64_t top = std::max<int64_t>(std::min(rect.top, rect.bottom), 0);
    const int64_t b = std::min<int64_t>(std::max(rect.top, rect.bottom), t->GetTextureHeight());
    if (l >= r || top >= b) return nullptr;
    const uint32_t* src = t->GetPixels() + top * t->GetTextureWidth() + l;
    // The row stride is the parent's full texture width, since src points into the middle of its
    // rows.
    auto object = m_mgr.CreateTextureObject(src, static_cast<int>(r - l), static_cast<int>(b - top),
                                            t->GetTextureWidth(), false);
    if (!object) return nullptr;
    return std::make_unique<IYOXTexture>(m_mgr, std::move(object));
}

bool IYOXTexture::SetMask(IYOXTexture& other) {
    ITextureObject* a = m_pTexture.get();
    ITextureObject* b = other.m_pTexture.get();
    if (!a || !b || a == b || !a->GetPixels() || !b->GetPixels()) return false;
    if (a->GetTextureWidth() != b->GetTextureWidth() ||
        a->GetTextureHeight() != b->GetTextureHeight())
        return false;
    const size_t n = static_cast<size_t>(a->GetTextureWidth()) * a->GetTextureHeight();
    uint32_t* dst = a->GetPixels();
    const uint32_t* src = b->GetPixels();
    for (size_t i = 0; i < n; ++i)
        dst[i] = (dst[i] & 0x00FFFFFFu) | (src[i] & 0xFF000000u);
    a->Upload();
    b->Upload();
    return true;
}

int IYOXTexture::ReplaceColor(YOXColor from, YOXColor to, bool replaceAlpha) {
    ITextureObject* t = m_pTexture.get();
    if (!t || !t->GetPixels()) return 0;
    const size_t n = static_cast<size_t>(t->GetTextureWidth()) * t->GetTextureHeight();
    // Without replaceAlpha each pixel keeps its top byte and only to's other bytes are written.
    // With it, to replaces the whole pixel.
    const uint32_t keep = replaceAlpha ? 0 : 0xFF000000u;
    const uint32_t put = to & ~keep;
    uint32_t* p = t->GetPixels();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        // Matching ignores alpha: only the low three bytes are compared.
        if (((p[i] ^ from) & 0x00FFFFFFu) != 0) continue;
        p[i] = (p[i] & keep) | put;
        ++count;
    }
    // Uploads only when something changed. The result is the number of replaced pixels.
    if (count) t->Upload();
    return count;
}

int IYOXTexture::SumColor(YOXColor colour) {
    ITextureObject* t = m_pTexture.get();
    if (!t || !t->GetPixels()) return 0;
    const size_t n = static_cast<size_t>(t->GetTextureWidth()) * t->GetTextureHeight();
    const uint32_t* p = t->GetPixels();
    int count = 0;
    for (size_t i = 0; i < n; ++i)
        if (((p[i] ^ colour) & 0x00FFFFFFu) == 0 && (p[i] >> 24) != 0) ++count;
    return count;
}

bool IYOXTexture::Save(const char* fileName) {
    ITextureObject* t = m_pTexture.get();
    if (!t || !t->GetPixels() || !fileName || !*fileName) return false;
    YOXRect r;
    t->GetImageRect(r);
    // Only the part of the image rect inside the allocated area exists.
    r.left = std::clamp(r.left, 0, t->GetTextureWidth());
    r.right = std::clamp(r.right, r.left, t->GetTextureWidth());
    r.top = std::clamp(r.top, 0, t->GetTextureHeight());
    r.bottom = std::clamp(r.bottom, r.top, t->GetTextureHeight());
    const std::vector<uint8_t> png =
        YOXEncodePNG(t->GetPixels() + static_cast<size_t>(r.top) * t->GetTextureWidth() + r.left,
                     r.Width(), r.Height(), t->GetTextureWidth());
    if (png.empty()) return false;
    CYOXAtomicFile file(fileName);
    // Commit runs only after a successful open and write.
    return file.IsOpen() && file.Write(png.data(), png.size()) && file.Commit();
}

std::optional<std::array<uint8_t, 4>> IYOXTexture::GetPixelColor(int x, int y) {
    ITextureObject* t = m_pTexture.get();
    if (!t || !t->GetPixels() || x < 0 || y < 0 || x >= t->GetTextureWidth() ||
        y >= t->GetTextureHeight())
        return std::nullopt;
    const uint32_t p = t->GetPixels()[static_cast<size_t>(y) * t->GetTextureWidth() + x];
    return std::array<uint8_t, 4>{
        static_cast<uint8_t>(YOXColorR(p)), static_cast<uint8_t>(YOXColorG(p)),
        static_cast<uint8_t>(YOXColorB(p)), static_cast<uint8_t>(YOXColorA(p))};
}
