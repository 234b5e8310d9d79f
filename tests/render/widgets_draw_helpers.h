/*
 * Runs each drawing test on either the OpenGL context or the software one, chosen by the test
 * parameter, and reads the finished frame back as 128 x 64 colours. SetUp makes the new context
 * current, matches the texture manager to it and opens a scene. The test then draws, calls Finish
 * to close the scene and copy the pixels, and checks them with At, Filled, Near and CountNot.
 * TearDown makes the previously current context current again and then destroys this one.
 */
#pragma once
// A drawing-test fixture for both drawing contexts: an engine context, a 128 x 64 frame
// cleared to grey, and pixel queries on the finished frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXColor.h"
#include "graphics/YOXHeadlessGL.h"
#include "render/test_context.h"
#include "services/YOXCoreCfg.h"

namespace yoxtest {

// Grey is the background the tests expect, so any pixel that is not grey was drawn.
constexpr YOXColor kGrey = YOXMakeColor(192, 192, 192);
constexpr YOXColor kRed = YOXMakeColor(255, 0, 0);
constexpr YOXColor kGreen = YOXMakeColor(0, 255, 0);
constexpr YOXColor kBlue = YOXMakeColor(0, 0, 255);
constexpr YOXColor kYellow = YOXMakeColor(255, 255, 0);
constexpr YOXColor kWhite = YOXMakeColor(255, 255, 255);

enum class Kind { OpenGL, Software };

class DrawTest : public ContextTest, public ::testing::WithParamInterface<Kind> {
protected:
    static constexpr int kW = 128, kH = 64;

    void SetUp() override {
        ContextTest::SetUp();
        if (GetParam() == Kind::OpenGL) {
            auto gl = std::make_unique<CYOXOpenGLESDC>();
            gl->SetCfg(&m_cfg);
            m_dc = std::move(gl);
        } else {
            m_dc = std::make_unique<CYOXWin32DC>();
        }
        // The assert stops SetUp unless Init returns 1.
        ASSERT_EQ(m_dc->Init(kW, kH, nullptr), 1);
        m_previousDC = YOXSetCurrentDC(m_dc.get());
        // Textures are made in the form this context draws: GL textures for OpenGL, images for
        // software.
        ctx->GetTextureMgr().SetTextureKind(GetParam() == Kind::OpenGL ? YOX_TEXTURE_OPENGL
                                                                       : YOX_TEXTURE_IMAGE);
        m_dc->BeginScene();
        if (GetParam() == Kind::Software) {
            m_dc->Clear();
            m_dc->FillRect({0, kW, 0, kH}, kGrey);
        }
        // Replace is the starting mode, so drawn images overwrite the background; tests that need
        // blending switch the mode themselves.
        m_dc->SetBlendMode(BM_REPLACE);
    }
    void TearDown() override {
        ctx->GetImageSetMgr();
        YOXSetCurrentDC(m_previousDC);
        m_dc.reset();
        ContextTest::TearDown();
    }
    void Finish() {
        m_dc->EndScene();
        // OpenGL frames are read from the context's own surface; with no own context the read is
        // empty and the size assert fails the test. Software frames are copied from the pixel
        // buffer.
        if (auto* gl = dynamic_cast<CYOXOpenGLESDC*>(m_dc.get()))
            m_pixels =
                gl->GetOwnContext() ? gl->GetOwnContext()->ReadPixels() : std::vector<YOXColor>{};
        else
            m_pixels.assign(m_dc->GetPixelBuffer(), m_dc->GetPixelBuffer() + kW * kH);
        ASSERT_EQ(m_pixels.size(), size_t(kW * kH));
    }
    // Row-major, with kW colours per row; valid only after Finish.
    YOXColor At(int x, int y) const { return m_pixels[size_t(y) * kW + x]; }
    // The area is half-open, so {0, 25, 0, 6} checks 25 columns of 6 rows; an empty area counts as
    // filled.
    bool Filled(const YOXRect& area, YOXColor colour, int tolerance = 1) const {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (!Near(At(x, y), colour, tolerance)) return false;
        return true;
    }
    // Each of the four 8-bit channels is compared on its own, so one channel off by 2 fails even
    // when the rest match.
    static bool Near(YOXColor a, YOXColor b, int tolerance = 1) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
    int CountNot(YOXColor colour) const {
        int n = 0;
        for (YOXColor c : m_pixels)
            n += Near(c, colour) ? 0 : 1;
        return n;
    }

    YOXCoreCfg m_cfg;
    std::unique_ptr<CYOXDC> m_dc;
    CYOXDC* m_previousDC = nullptr;
    std::vector<YOXColor> m_pixels;
};

}  // namespace yoxtest
