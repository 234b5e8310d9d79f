#pragma once
// YOXHeadlessGL: an offscreen OpenGL context for tests and the headless player. EGL on
// Mesa's surfaceless platform (no display server), a compatibility-profile context, and a
// framebuffer object of the requested size bound as the draw target.

#include <cstdint>
#include <string>
#include <vector>

class YOXHeadlessGL {
public:
    YOXHeadlessGL() = default;
    ~YOXHeadlessGL();
    YOXHeadlessGL(const YOXHeadlessGL&) = delete;
    YOXHeadlessGL& operator=(const YOXHeadlessGL&) = delete;

    // Creates the context, loads the entry points and binds a width x height framebuffer.
    // On failure returns false and, when error is given, says why.
    bool Create(int width, int height, std::string* error = nullptr);
    bool IsValid() const { return m_context != nullptr; }
    // Makes the context current and binds its framebuffer.
    bool MakeCurrent();
    // Replaces the framebuffer by one of the new size.
    bool Resize(int width, int height);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The framebuffer's pixels, RGBA bytes (red lowest), top row first.
    std::vector<uint32_t> ReadPixels() const;
    // Frees the context; the context that was current before (when another) stays current.
    void Destroy();
    const void* GetHandle() const { return m_context; }

private:
    bool CreateFramebuffer(int width, int height);
    void DeleteFramebuffer();

    void* m_display = nullptr;
    void* m_context = nullptr;
    unsigned m_fbo = 0;
    unsigned m_colour = 0;
    unsigned m_depth = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Keeps the EGL context that is current on this thread when it is made: at the end of the
// scope it is current again, unless it was excluded (it is being destroyed). So freeing
// one offscreen context never leaves another one without its current context.
class YOXKeepCurrentGL {
public:
    YOXKeepCurrentGL();
    ~YOXKeepCurrentGL();
    YOXKeepCurrentGL(const YOXKeepCurrentGL&) = delete;
    YOXKeepCurrentGL& operator=(const YOXKeepCurrentGL&) = delete;
    void Exclude(const void* context) {
        if (context == m_context) m_context = nullptr;
    }

private:
    void* m_display = nullptr;
    void* m_draw = nullptr;
    void* m_read = nullptr;
    void* m_context = nullptr;
};
