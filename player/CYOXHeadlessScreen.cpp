// The offscreen screens: OpenGL on its own EGL context, or the software context.
#include <algorithm>

#include "CYOXPlayerScreen.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/YOXHeadlessGL.h"

namespace {

// A screen without a window of its own. Open makes the drawing context at the asked size, and
// ReadFrame copies the finished frame out of it. The software context hands out its pixel buffer.
// The OpenGL context is read back from the offscreen context it made for itself.
class CYOXHeadlessScreen final : public CYOXPlayerScreen {
public:
    explicit CYOXHeadlessScreen(bool software) : m_bSoftware(software) {}

    // The engine's drawing contexts are registered before one is asked for by name. On either
    // failure m_pDC ends up empty and error says why. ReadFrame dereferences m_pDC, so it relies
    // on a successful Open.
    bool Open(int width, int height, IYOXCoreCfg* cfg, std::string& error) override {
        YOXRegisterEngineDCs();
        m_pDC = YOXCreateDC(m_bSoftware ? "Win32DC" : "OpenGLESDC");
        if (!m_pDC) {
            error = "no drawing context";
            return false;
        }
        m_pDC->SetCfg(cfg);
        m_nWidth = width;
        m_nHeight = height;
        // The OpenGL context makes its own offscreen context: the host lends it only
        // frame requests.
        CYOXDCHost host = MakeHost();
        if (!m_pDC->Init(width, height, &host)) {
            m_pDC.reset();
            error = m_bSoftware ? "cannot create the software surface"
                                : "cannot create an offscreen OpenGL context (EGL); try --software";
            return false;
        }
        return true;
    }

protected:
    void ReadFrame(std::vector<uint32_t>& out) override {
        if (m_bSoftware) {
            const uint32_t* p = m_pDC->GetPixelBuffer();
            // A 160x120 surface copies 19200 pixels. A null buffer leaves out as it was.
            if (p) out.assign(p, p + size_t(m_pDC->GetWidth()) * size_t(m_pDC->GetHeight()));
            return;
        }
        auto* gl = static_cast<CYOXOpenGLESDC*>(m_pDC.get());
        // The cast holds because a non-software screen asked for "OpenGLESDC". Without an own
        // context, out is left untouched.
        if (YOXHeadlessGL* own = gl->GetOwnContext()) out = own->ReadPixels();
    }

private:
    bool m_bSoftware;
};

}  // namespace

std::unique_ptr<CYOXPlayerScreen> YOXCreateHeadlessScreen(bool software) {
    return std::make_unique<CYOXHeadlessScreen>(software);
}
