/*
 * Wraps a CPU pixel copy, inherited from CYOXTexturePixels, with an OpenGL texture name that is
 * made on demand. The constructors fill the copy at power-of-two size and shrink it to the OpenGL
 * limit when that limit is known. GetGLName or Upload creates the OpenGL texture from the whole
 * copy, OnPixelsChanged pushes changed rectangles into an existing one, and ShrinkTo resamples the
 * copy and uploads again. Every OpenGL call is guarded by HasCurrentContext, and m_nName is 0
 * whenever no texture exists.
 */
#include "graphics/CYOXOpenGLESTexture.h"

#include <algorithm>
#include <cstdio>

#include "graphics/YOXGL.h"
#include "services/DebugTrace.h"

namespace {

// OpenGL entry points may be called only with a current context; with GLVND, glGetString
// answers null when there is none.
bool HasCurrentContext() {
    return glGetString(GL_VERSION) != nullptr;
}

}  // namespace

// Doubles from 1 until it reaches n, so 300 gives 512 and 512 gives 512; the 1 << 30 cap keeps p
// from overflowing, so larger n answer 1 << 30.
int CYOXOpenGLESTexture::NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

int CYOXOpenGLESTexture::GetMaxTextureSize() {
    // Shared by all instances; while no context is current it stays 0 and the query is tried again
    // on the next call.
    static int s_max = 0;
    if (s_max == 0 && HasCurrentContext()) {
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        s_max = value > 0 ? value : 0;
    }
    return s_max;
}

CYOXOpenGLESTexture::CYOXOpenGLESTexture(const uint32_t* pixels, int width, int height, int stride,
                                         InactiveFn inactive)
    : CYOXOpenGLESTexture(pixels, width, height, stride, NextPowerOfTwo(width),
                          NextPowerOfTwo(height), std::move(inactive)) {
    // With no context yet the limit is 0 and the power-of-two allocation is kept as it is.
    const int max = GetMaxTextureSize();
    if (max > 0 && (m_nTexWidth > max || m_nTexHeight > max)) ShrinkTo(max, max);
}

CYOXOpenGLESTexture::CYOXOpenGLESTexture(const uint32_t* pixels, int width, int height, int stride,
                                         int texWidth, int texHeight, InactiveFn inactive)
    : m_inactive(std::move(inactive)) {
    // Sizes below 1 are raised to 1 so the allocation is never empty.
    Assign(pixels, width, height, stride, std::max(texWidth, 1), std::max(texHeight, 1));
}

CYOXOpenGLESTexture::~CYOXOpenGLESTexture() {
    DeleteGLTexture();
}

void CYOXOpenGLESTexture::LogError(const char* what) {
    // glGetError returns one pending error flag and clears it; nothing is logged when none is set.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char line[128];
    std::snprintf(line, sizeof line, "%s:%d, %d, %d, %d", what, m_nTexWidth, m_nTexHeight,
                  static_cast<int>(error), static_cast<int>(m_nName));
    DebugTrace("%s", line);
}

bool CYOXOpenGLESTexture::CreateGLTexture() {
    // Returns false and leaves any texture as it is while the engine is inactive, without pixels
    // or without a context; otherwise it returns true once a name exists, and an upload error is
    // only logged.
    if ((m_inactive && m_inactive()) || m_pixels.empty() || !HasCurrentContext()) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length 0 makes OpenGL read rows exactly m_nTexWidth pixels long, which matches the CPU
    // copy; OnPixelsChanged sets it to something else.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Any earlier name is deleted first, so repeated calls leave only one texture.
    DeleteGLTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return false;
    m_nName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_nTexWidth, m_nTexHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_pixels.data());
    LogError("CreateTexture");
    return true;
}

void CYOXOpenGLESTexture::Upload() {
    if (m_pixels.empty()) return;
    // A texture that does not exist yet is created with the whole copy instead.
    if (m_nName == 0) {
        CreateGLTexture();
        return;
    }
    if (!HasCurrentContext()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, m_nName);
    // The wrap modes set at creation stay on the texture; only the filters are set again before
    // the whole image is specified anew.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_nTexWidth, m_nTexHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_pixels.data());
    LogError("CreateTexture");
}

// Keeps an existing OpenGL texture in step with the CPU copy; a texture not made yet gets
// the whole copy when it is made.
void CYOXOpenGLESTexture::OnPixelsChanged(const YOXRect& changed) {
    if (m_nName == 0 || !HasCurrentContext()) return;
    glBindTexture(GL_TEXTURE_2D, m_nName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows in the CPU copy are m_nTexWidth long; with that row length, a rectangle at top 2, left
    // 3 of a 256-wide copy starts at element 2 * 256 + 3 = 515.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_nTexWidth);
    glTexSubImage2D(GL_TEXTURE_2D, 0, changed.left, changed.top, changed.Width(), changed.Height(),
                    GL_RGBA, GL_UNSIGNED_BYTE,
                    &m_pixels[static_cast<size_t>(changed.top) * m_nTexWidth + changed.left]);
    // Reset so that later full uploads read tightly packed rows again.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    LogError("CreateTexture");
}

void CYOXOpenGLESTexture::DeleteGLTexture() {
    if (m_nName == 0) return;
    if (HasCurrentContext()) {
        GLuint name = m_nName;
        glDeleteTextures(1, &name);
    }
    // Cleared even without a context, so the next GetGLName creates a new texture.
    m_nName = 0;
}

void CYOXOpenGLESTexture::Release() {
    if (m_nName != 0 && HasCurrentContext()) {
        GLuint name = m_nName;
        glDeleteTextures(1, &name);
        LogError("Release");
    }
    m_nName = 0;
    // Unlike DeleteGLTexture, this also drops the CPU copy.
    ReleasePixels();
}

uint32_t CYOXOpenGLESTexture::GetGLName() {
    // Can still return 0 when the texture cannot be created yet.
    if (m_nName == 0) CreateGLTexture();
    return m_nName;
}

void CYOXOpenGLESTexture::ShrinkTo(int maxWidth, int maxHeight) {
    if (maxWidth <= 0 || maxHeight <= 0 || m_nTexWidth <= 0 || m_nTexHeight <= 0) return;
    const int64_t maxW = NextPowerOfTwo(maxWidth);
    const int64_t maxH = NextPowerOfTwo(maxHeight);
    // Keep the aspect ratio: the width may shrink no less than the height has to.
    const int64_t width = std::min<int64_t>(maxW, int64_t{m_nTexWidth} * maxH / m_nTexHeight);
    // Example: a 4096 x 1024 copy shrunk to 2048 gives width = min(2048, 4096 * 2048 / 1024) =
    // 2048, so this return is skipped; newW becomes 2048 and newH becomes 1024 * 2048 / 4096 =
    // 512.
    if (m_nTexHeight <= maxH && m_nTexWidth <= width) return;
    const int newW = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(width, m_nTexWidth)));
    const int newH = static_cast<int>(
        std::max<int64_t>(1, std::min<int64_t>(maxH, int64_t{m_nTexHeight} * newW / m_nTexWidth)));
    if (!m_pixels.empty()) {
        std::vector<uint32_t> out(static_cast<size_t>(newW) * newH);
        // These are 16.16 fixed-point steps for nearest-pixel sampling; in the example stepX is 2
        // << 16, so output column x reads source column 2x.
        const int64_t stepX = (int64_t{m_nTexWidth} << 16) / newW;
        const int64_t stepY = (int64_t{m_nTexHeight} << 16) / newH;
        for (int y = 0; y < newH; ++y) {
            const uint32_t* row = &m_pixels[static_cast<size_t>((y * stepY) >> 16) * m_nTexWidth];
            for (int x = 0; x < newW; ++x)
                out[static_cast<size_t>(y) * newW + x] = row[(x * stepX) >> 16];
        }
        m_pixels.swap(out);
    }
    // The logical size and offsets scale by the same ratios as the allocation, so they still point
    // at the same content.
    m_nWidth = static_cast<int>(int64_t{m_nWidth} * newW / m_nTexWidth);
    m_nHeight = static_cast<int>(int64_t{m_nHeight} * newH / m_nTexHeight);
    m_nOffsetX = static_cast<int>(int64_t{m_nOffsetX} * newW / m_nTexWidth);
    m_nOffsetY = static_cast<int>(int64_t{m_nOffsetY} * newH / m_nTexHeight);
    m_nTexWidth = newW;
    m_nTexHeight = newH;
    // Only an existing OpenGL texture is refreshed; otherwise the next GetGLName uploads the new
    // size.
    if (m_nName != 0) Upload();
}
