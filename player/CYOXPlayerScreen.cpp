/*
 * Holds the part that every player screen shares: a redraw flag that the engine's host callback
 * sets, size changes, drawing one frame through the current drawing context, and writing the last
 * frame to a PNG file.
 */
#include "CYOXPlayerScreen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/YOXCore.h"
#include "graphics/CYOXDC.h"
#include "graphics/YOXImage.h"

CYOXPlayerScreen::~CYOXPlayerScreen() = default;

CYOXDCHost CYOXPlayerScreen::MakeHost() {
    CYOXDCHost host;
    // The engine asks for frames through this callback, so the next tick sees NeedsFrame() true.
    host.requestRedraw = [this] { m_bRedraw = true; };
    return host;
}

void CYOXPlayerScreen::Resize(int width, int height) {
    // Sizes of zero or less, and an unchanged size, are ignored, so they cause no context resize
    // and no redraw.
    if (width <= 0 || height <= 0 || (width == m_nWidth && height == m_nHeight)) return;
    m_nWidth = width;
    m_nHeight = height;
    if (m_pDC) m_pDC->Resize(width, height);
    m_bRedraw = true;
}

void CYOXPlayerScreen::DrawFrame() {
    if (!m_pDC) return;
    // The flag is cleared before rendering, so a frame request made during YOXCore_Render
    // schedules another frame.
    m_bRedraw = false;
    m_pDC->BeginScene();
    // The OpenGL context clears in BeginScene; the software surface keeps the last frame.
    if (!m_pDC->IsOpenGL()) m_pDC->Clear();
    YOXCore_Render();
    m_pDC->EndScene();
    // The frame is read before Flip, while it is still the finished, unpresented frame that
    // ReadFrame expects.
    if (m_bKeepFrames) ReadFrame(m_lastFrame);
    m_pDC->Flip();
    Present();
    m_bDrawn = true;
}

bool CYOXPlayerScreen::PumpEvents(std::vector<YOXPlayerEvent>&) {
    return true;
}

bool YOXWriteScreenshot(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                        int height, std::string& error) {
    namespace fs = std::filesystem;
    // A 4 x 3 frame needs exactly 12 pixels; an empty vector, left when no frame was kept, fails
    // here.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) {
        error = "no frame was drawn";
        return false;
    }
    const std::vector<uint8_t> png = YOXEncodePNG(pixels.data(), width, height, width);
    if (png.empty()) {
        error = "the frame could not be encoded";
        return false;
    }
    const fs::path target(path);
    fs::path temp = target;
    // "shot.png" is written as "shot.png.part" and only then renamed, so the target path only
    // receives a completely written file.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            error = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}
