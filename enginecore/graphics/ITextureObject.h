#pragma once
// ITextureObject: the pixels of one texture. Two kinds: the OpenGL kind (a CPU copy at a
// power-of-two allocated size plus an OpenGL texture made on first use) and the image
// kind (CPU pixels only, for the software drawing context).
//
// Pixels are RGBA32 (red in the lowest byte), rows top to bottom; a row is
// GetTextureWidth() pixels long. The visible image lies at the image offset inside the
// allocated area.

#include <cstdint>

#include "common/YOXRect.h"

enum YOXTextureKind : int {
    YOX_TEXTURE_IMAGE = 0,   // software image kind
    YOX_TEXTURE_OPENGL = 1,  // OpenGL kind
    YOX_TEXTURE_NONE = 2,    // no texture can be made (no usable drawing context)
};

class ITextureObject {
public:
    ITextureObject() = default;
    ITextureObject(const ITextureObject&) = delete;
    ITextureObject& operator=(const ITextureObject&) = delete;
    virtual ~ITextureObject() = default;

    // The CPU copy, or null after ReleasePixels.
    virtual uint32_t* GetPixels() = 0;
    // Sends the whole CPU copy to the GPU texture (created when missing).
    virtual void Upload() = 0;
    // Frees the GPU texture and the pixels; the owner then deletes the object.
    virtual void Release() = 0;
    // Frees the CPU copy only.
    virtual void ReleasePixels() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual int GetTextureWidth() = 0;
    virtual int GetTextureHeight() = 0;
    // Creates the GPU texture from the CPU copy; false when it could not.
    virtual bool CreateGLTexture() = 0;
    // Deletes the GPU texture and keeps the pixels.
    virtual void DeleteGLTexture() = 0;
    // (x, x + width, y, y + height) of the visible image inside the allocated area.
    virtual void GetImageRect(YOXRect& out) = 0;
    virtual void SetImageOffset(int x, int y) = 0;
    // Combines a width x height block (rows rowLength pixels apart) into the texture at
    // (x, y) with the pixel function of mode; the block is clipped to the allocated area.
    // format names the pixel layout of the block; RGBA32 (0) is the only one. Returns 1
    // when pixels changed, 0 when the block clipped to nothing, -1 for bad arguments.
    virtual int BlitPixels(int x, int y, const uint32_t* pixels, int width, int height,
                           int rowLength, int mode, int format) = 0;
    virtual int IsGLTexture() = 0;
    // Reduces the allocated size to fit maxWidth x maxHeight (nearest-neighbour).
    virtual void ShrinkTo(int maxWidth, int maxHeight) = 0;
    // The OpenGL texture name for drawing, creating the texture on first use; 0 when there
    // is none (image kind, no pixels, or OpenGL unavailable).
    virtual uint32_t GetGLName() = 0;
};

// Pixel layouts of BlitPixels.
enum { YOX_PIXEL_RGBA32 = 0 };
