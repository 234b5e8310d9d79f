// A particle burst drawn by both drawing contexts after a fixed number of frames with a
// fixed seed: every particle lands where the emitter put it, tinted by its colour, and
// the two contexts draw the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/YOXRandom.h"
#include "render/CRenderObject_Particle.h"
#include "render/picture_helpers.h"
#include "render/widgets_draw_helpers.h"

namespace {

using yoxtest::kGrey;

class ParticleDrawTest : public yoxtest::DrawTest {};

TEST_P(ParticleDrawTest, SeededBurstAfterFiveFrames) {
    yoxtest::AddTexture("spark.png", 4, 4, std::vector<YOXColor>(16, kYOXWhite));
    CRenderObject_Particle p;
    p.sprite.SetFile("spark.png");
    p.system.sprite = &p.sprite;
    p.IsLoaded = 1;
    YOXParticleInfo& I = p.system.info;
    I.nEmission = 40;
    I.fLifetime = -1;
    I.fParticleLifeMin = I.fParticleLifeMax = 10;
    I.fSpread = 6.2831853f;
    I.fSpeedMin = 2, I.fSpeedMax = 6;
    I.fSizeStart = I.fSizeEnd = 1;
    I.colColorStart = {1, 0, 0, 1};
    I.colColorEnd = {1, 0, 0, 1};
    p.system.fUpdSpeed = 0;
    YOXRandomSeed(2024);
    const YOXRect R{0, kW, 0, kH};
    p.system.FireAt(64, 32);
    for (int frame = 0; frame < 5; ++frame) {
        p.system.FixedUpdate(0.1f);
        p.Render(nullptr, R);  // keeps emitting, as a drawn emitter does
    }
    ASSERT_EQ(p.system.nParticlesAlive, 20);
    m_dc->SetBlendMode(BM_REPLACE);
    p.Render(m_dc.get(), R);
    Finish();
    // Each particle is a 4 x 4 red square centred on its position.
    const YOXColor red = YOXMakeColor(255, 0, 0);
    int outside = 0;
    for (int i = 0; i < p.system.nParticlesAlive; ++i) {
        const YOXParticle& q = p.system.particles[i];
        const int x = int(q.x), y = int(q.y);
        ASSERT_GE(x, 2);
        ASSERT_LT(x, kW - 2);
        EXPECT_TRUE(Near(At(x, y), red)) << i << " at " << x << "," << y;
        // Jitter of up to 2 per axis, then at most four moves of at most 6.
        outside += std::hypot(q.x - 64, q.y - 32) > 2.83 + 4 * 6;
    }
    EXPECT_EQ(outside, 0) << "no particle travels further than its speed allows";
    // Everything that is not grey is one of the squares.
    const int drawn = CountNot(kGrey);
    EXPECT_GT(drawn, 16);
    EXPECT_LE(drawn, 20 * 16);
    EXPECT_EQ(p.sprite.color.Get(), kYOXWhite) << "the sprite's own colour is restored";
}

INSTANTIATE_TEST_SUITE_P(Contexts, ParticleDrawTest,
                         ::testing::Values(yoxtest::Kind::OpenGL, yoxtest::Kind::Software),
                         [](const auto& info) {
                             return info.param == yoxtest::Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
