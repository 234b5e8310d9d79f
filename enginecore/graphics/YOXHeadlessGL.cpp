/*
 * Builds an offscreen OpenGL context on EGL's surfaceless platform and draws into a framebuffer
 * object instead of a window. Create goes through a fixed order (display, initialize, bind desktop
 * OpenGL, context, make current, load entry points through YOXLoadGL, framebuffer), and once the
 * display is stored, any later failure calls Destroy to undo what was made. CreateFramebuffer
 * fills the m_fbo, m_colour, m_depth and size fields, and DeleteFramebuffer zeroes them.
 * ReadPixels and Resize read those same fields. Destroy uses YOXKeepCurrentGL so that the context
 * current beforehand is current again afterwards.
 */
#include "graphics/YOXHeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>

#include "graphics/YOXGL.h"

namespace {

// Writes the text only when the caller passed a place for it; a null pointer makes this do
// nothing.
void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

// eglGetPlatformDisplayEXT is an extension, so it is looked up at run time; when EGL does not
// export it, the answer is EGL_NO_DISPLAY and Create reports that there is no surfaceless display.
EGLDisplay OpenSurfacelessDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

YOXHeadlessGL::~YOXHeadlessGL() {
    Destroy();
}

bool YOXHeadlessGL::Create(int width, int height, std::string* error) {
    // Destroy runs first, so calling Create on a live object replaces the old context and
    // framebuffer rather than keeping both.
    Destroy();
    if (width <= 0 || height <= 0) {
        SetError(error, "framebuffer size must be positive");
        return false;
    }
    EGLDisplay display = OpenSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        SetError(error, "no EGL surfaceless display");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        SetError(error, "eglInitialize failed");
        return false;
    }
    // The display is stored before the later steps so that Destroy, called on each of their
    // failures, can unbind and destroy the context through it.
    m_display = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        SetError(error, "EGL has no desktop OpenGL");
        Destroy();
        return false;
    }
    // EGL_SURFACE_TYPE 0 asks for no surface kind, because no window or pbuffer is ever attached;
    // drawing goes only to the framebuffer object.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0)
        config = nullptr;  // surfaceless contexts work without a config as well
    // No version asked: Mesa gives its highest compatibility-profile context, which keeps
    // the fixed-function pipeline the renderer uses.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        SetError(error, "eglCreateContext failed");
        Destroy();
        return false;
    }
    m_context = context;
    // The context is made current with no surfaces; the loader and CreateFramebuffer below both
    // act on the current context.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        SetError(error, "eglMakeCurrent failed");
        Destroy();
        return false;
    }
    // glewInit needs a current context, which is why loading comes only after eglMakeCurrent.
    if (!yox::YOXLoadGL()) {
        SetError(error, "OpenGL 1.5 entry points not available");
        Destroy();
        return false;
    }
    if (!CreateFramebuffer(width, height)) {
        SetError(error, "framebuffer object not available");
        Destroy();
        return false;
    }
    return true;
}

// m_fbo is rebound after the switch so that draws land in the offscreen target even if framebuffer
// 0 was bound in this context meanwhile.
bool YOXHeadlessGL::MakeCurrent() {
    if (!m_context) return false;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(m_context)))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

bool YOXHeadlessGL::Resize(int width, int height) {
    // A non-positive size fails before the old framebuffer is touched. When the new framebuffer is
    // incomplete, CreateFramebuffer deletes it and the size reads 0 x 0.
    if (!MakeCurrent() || width <= 0 || height <= 0) return false;
    DeleteFramebuffer();
    return CreateFramebuffer(width, height);
}

bool YOXHeadlessGL::CreateFramebuffer(int width, int height) {
    // GLEW leaves the pointers of functions the driver lacks null, so this test is what makes
    // Create fail with "framebuffer object not available".
    if (!glGenFramebuffers || !glGenRenderbuffers) return false;
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    // An RGBA8 colour buffer matches the GL_RGBA / GL_UNSIGNED_BYTE read in ReadPixels, giving one
    // uint32_t per pixel.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    // An incomplete framebuffer is deleted at once, so on false every name and the size are 0.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DeleteFramebuffer();
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    // The viewport covers the whole new target; after Resize, drawing would otherwise keep the old
    // extent.
    glViewport(0, 0, width, height);
    return true;
}

void YOXHeadlessGL::DeleteFramebuffer() {
    // Only names that were generated are deleted, and all fields are then zeroed, so a second call
    // deletes nothing.
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_colour) glDeleteRenderbuffers(1, &m_colour);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_fbo = m_colour = m_depth = 0;
    m_nWidth = m_nHeight = 0;
}

std::vector<uint32_t> YOXHeadlessGL::ReadPixels() const {
    // The vector is sized from the stored size before the context check. With no context the
    // zero-filled vector is returned, and with size 0 it is empty.
    std::vector<uint32_t> pixels(static_cast<size_t>(m_nWidth) * m_nHeight);
    if (!m_context || pixels.empty()) return pixels;
    // glFinish waits for queued draws. Pack alignment 4 fits rows of 4-byte pixels, so rows carry
    // no padding.
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL rows run bottom to top.
    for (int y = 0; y < m_nHeight / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(y) * m_nWidth,
                         pixels.begin() + static_cast<ptrdiff_t>(y + 1) * m_nWidth,
                         pixels.begin() + static_cast<ptrdiff_t>(m_nHeight - 1 - y) * m_nWidth);
    // Rows are swapped in pairs from the outside in: for height 5, rows 0 and 4 swap, then 1 and
    // 3, and row 2 stays.
    return pixels;
}

// Captures whatever is current on the calling thread; with nothing current, every field holds
// EGL's "no" value.
YOXKeepCurrentGL::YOXKeepCurrentGL()
    : m_display(eglGetCurrentDisplay()),
      m_draw(eglGetCurrentSurface(EGL_DRAW)),
      m_read(eglGetCurrentSurface(EGL_READ)),
      m_context(eglGetCurrentContext()) {}

YOXKeepCurrentGL::~YOXKeepCurrentGL() {
    // The context is restored only when one was captured and not excluded; a failing
    // eglMakeCurrent here is ignored.
    if (m_context && m_display)
        eglMakeCurrent(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_draw),
                       static_cast<EGLSurface>(m_read), static_cast<EGLContext>(m_context));
}

void YOXHeadlessGL::Destroy() {
    // The guard is made before anything changes, and this object's context is excluded, so at
    // scope end the earlier context comes back, never the one being destroyed.
    YOXKeepCurrentGL keep;
    keep.Exclude(m_context);
    if (m_context) {
        // The framebuffer names belong to this context, so it must be current while they are
        // deleted.
        MakeCurrent();
        DeleteFramebuffer();
    }
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    if (display) {
        // The context is unbound before eglDestroyContext, so it is freed at once rather than kept
        // alive while current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context) eglDestroyContext(display, static_cast<EGLContext>(m_context));
        // eglTerminate(display);
    }
    m_context = nullptr;
    m_display = nullptr;
}
