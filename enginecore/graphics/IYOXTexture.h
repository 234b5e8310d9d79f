#pragma once
// IYOXTexture: a texture entry, the named and cached image that the engine draws and that
// scripts reach under this name. The texture manager owns every entry; an entry owns its
// texture object and, when it was made as a drawing target, a software drawing context
// that draws into its pixels.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/YOXRect.h"
#include "graphics/ITextureObject.h"
#include "graphics/YOXColor.h"

class CYOXTextureMgr;
class CYOXWin32DC;

class IYOXTexture {
public:
    IYOXTexture(CYOXTextureMgr& mgr, std::unique_ptr<ITextureObject> texture);
    ~IYOXTexture();
    IYOXTexture(const IYOXTexture&) = delete;
    IYOXTexture& operator=(const IYOXTexture&) = delete;

    // The texture object, first converted to the manager's current kind when it is of the
    // other one (a texture without pixels cannot be converted and is returned as it is).
    ITextureObject* GetTextureObject();
    // The texture object as it is.
    ITextureObject* PeekTextureObject() const { return m_pTexture.get(); }

    uint32_t GetHandle() const { return m_nHandle; }
    const std::string& GetName() const { return m_name; }
    // The name as requested, when it differs from the short name (else empty).
    const std::string& GetFullName() const { return m_fullName; }
    // The software drawing context of a drawing target, or null.
    CYOXWin32DC* GetDC() const { return m_pDC.get(); }

    // Script-side use count; nothing is freed because of it.
    int Increment() { return ++m_nUserCount; }
    int Decrement() { return --m_nUserCount; }
    int GetUserCount() const { return m_nUserCount; }

    // A new unregistered entry holding the pixels of rect (allocated-area coordinates,
    // clipped to that area), visible size = the clipped size; null when nothing is left.
    std::unique_ptr<IYOXTexture> Clone(const YOXRect& rect);
    // Copies other's alpha into every pixel; false unless both have the same allocated
    // size and pixels.
    bool SetMask(IYOXTexture& other);
    // Pixels whose red, green and blue equal from's take to's (and its alpha when
    // replaceAlpha). Returns the number changed.
    int ReplaceColor(YOXColor from, YOXColor to, bool replaceAlpha);
    // Number of pixels with colour's red, green and blue and a nonzero alpha.
    int SumColor(YOXColor colour);
    // Writes the visible image as a PNG file; false when it could not.
    bool Save(const char* fileName);
    // Red, green, blue, alpha of the pixel at (x, y) of the allocated area, or nothing
    // outside it.
    std::optional<std::array<uint8_t, 4>> GetPixelColor(int x, int y);

    // Script names of the texture object's sizes.
    int GetWidth() { return m_pTexture ? m_pTexture->GetWidth() : 0; }
    int GetHeight() { return m_pTexture ? m_pTexture->GetHeight() : 0; }
    int GetTextureWidth() { return m_pTexture ? m_pTexture->GetTextureWidth() : 0; }
    int GetTextureHeight() { return m_pTexture ? m_pTexture->GetTextureHeight() : 0; }
    void ReleasePixels() {
        if (m_pTexture) m_pTexture->ReleasePixels();
    }

private:
    friend class CYOXTextureMgr;

    CYOXTextureMgr& m_mgr;
    std::unique_ptr<ITextureObject> m_pTexture;
    std::unique_ptr<CYOXWin32DC> m_pDC;
    uint32_t m_nHandle = 0;
    std::string m_name;
    std::string m_fullName;
    int m_nUserCount = 0;
};
