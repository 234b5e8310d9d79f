// An emitter hands its particles to the OpenGL context as one run of quads. The run must
// append exactly what drawing each particle with its sprite (Sprite::DrawAt) appends:
// the same positions, texture coordinates and colours, vertex for vertex, for turned,
// spinning, scaled, tinted and clipped particles, also on later frames when the turns of
// unchanged angles are reused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/Sprite.h"
#include "render/YOXParticleSystem.h"
#include "render/picture_helpers.h"
#include "render/widgets_draw_helpers.h"

namespace {

// A particle's colour byte and drawing position as the emitter makes them.
uint8_t Channel(float v) {
    // Maps a 0..1 channel to a byte by truncation: 0.5 gives 127.5 and so 127. Negatives and NaN
    // fail `c > 0` and give 0, and 1.7 clamps to 255, which the coloured case relies on.
    const float c = v * 255.0f;
    if (!(c > 0)) return 0;
    return c >= 255.0f ? 255 : static_cast<uint8_t>(c);
}
// Truncates toward zero and clamps to ±1e9, so 13.75 gives 13 and -2.25 gives -2. NaN fails the
// first test and gives -1000000000.
int Coord(float v) {
    if (!(v > -1e9f)) return -1000000000;
    return v < 1e9f ? static_cast<int>(v) : 1000000000;
}

// The particles drawn one by one with the sprite.
void DrawEach(YOXParticleSystem& s, Sprite& sprite, CYOXDC& dc, const YOXRect& W) {
    // Each particle overwrites sprite.color, so the sprite's own colour is saved here and put back
    // after the loop, as the check at the end of the test expects.
    const YOXRenderColor saved = sprite.color;
    for (int i = 0; i < s.nParticlesAlive; ++i) {
        const YOXParticle& p = s.particles[i];
        sprite.color = {Channel(p.col.r), Channel(p.col.g), Channel(p.col.b), Channel(p.col.a)};
        // Only fScaleX is multiplied by the particle size, and both axes get the result: fScaleX
        // 1.5 with fSize 0.5 draws at 0.75 each way.
        const float scale = sprite.fScaleX * p.fSize;
        sprite.DrawAt(&dc, Coord(p.x + s.offsetX), Coord(p.y + s.offsetY),
                      p.fSpin * p.fAge + p.fAngle, W, scale, scale);
    }
    sprite.color = saved;
}

// `setup` may be empty. When present it is applied to both contexts alike; W is the window handed
// to both draws.
struct Case {
    std::string name;
    // Fills particle i of n.
    std::function<void(YOXParticle&, int)> particle;
    std::function<void(YOXParticleSystem&, Sprite&, CYOXOpenGLESDC&)> setup;
    YOXRect W{0, 128, 0, 64};
};

class ParticleBatchTest : public yoxtest::DrawTest {
protected:
    struct Dry {
        YOXCoreCfg cfg;
        CYOXOpenGLESDC dc;
    };
    // ASSERT_EQ inside a void helper only leaves Start, so a failed Init is reported but the test
    // goes on. Both contexts are started identically so that their batches can be compared.
    void Start(Dry& d) {
        d.dc.SetCfg(&d.cfg);
        d.dc.SetDryRun(true);
        ASSERT_EQ(d.dc.Init(kW, kH, nullptr), 1);
        d.dc.BeginScene();
        d.dc.SetBlendMode(BM_BLEND);
    }
    // Both batches hold the same vertices; returns how many.
    static int Compare(const CYOXGLBatch& a, const CYOXGLBatch& b) {
        // A count mismatch is recorded, but the vertices are still compared up to the shorter
        // count. Each vertex holds 3 position, 2 texture and 4 colour values, and the first
        // differing field ends the comparison.
        EXPECT_EQ(a.GetCount(), b.GetCount());
        const int n = std::min(a.GetCount(), b.GetCount());
        for (int v = 0; v < n; ++v) {
            for (int k = 0; k < 3; ++k)
                if (a.positions[v * 3 + k] != b.positions[v * 3 + k]) {
                    ADD_FAILURE() << "position of vertex " << v;
                    return n;
                }
            for (int k = 0; k < 2; ++k)
                if (a.texcoords[v * 2 + k] != b.texcoords[v * 2 + k]) {
                    ADD_FAILURE() << "texture coordinate of vertex " << v;
                    return n;
                }
            for (int k = 0; k < 4; ++k)
                if (a.colours[v * 4 + k] != b.colours[v * 4 + k]) {
                    ADD_FAILURE() << "colour of vertex " << v;
                    return n;
                }
        }
        // Returning the count lets the caller reject an empty batch, since two empty batches would
        // otherwise compare equal.
        return n;
    }
};

TEST_P(ParticleBatchTest, RunAppendsWhatEachParticleDrawnAloneAppends) {
    yoxtest::AddTexture("spark.png", 8, 8, std::vector<YOXColor>(64, kYOXWhite));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto spread = [](YOXParticle& p, int i) {
        // Spreads particles over x 10..117.75 and y 8..56.5. For example, i = 5 gives x = 10 + 77
        // + 0.25 = 87.25 and y = 8 + 25 + 0.5 = 33.5, with a size of 0.5 + 0.1 * 5 = 1.0.
        p.x = 10.0f + float((i * 37) % 108) + 0.25f * float(i % 4);
        p.y = 8.0f + float((i * 53) % 48) + 0.5f * float(i % 2);
        p.fSize = 0.5f + 0.1f * float(i % 12);
        p.col = {1, 1, 1, 1};
    };
    const std::vector<Case> cases = {
        {"turned by their direction",
         [&](YOXParticle& p, int i) {
             spread(p, i);
             p.fAngle = 0.31f * float(i) - 6.0f;
         },
         {}},
        {"spinning",
         [&](YOXParticle& p, int i) {
             spread(p, i);
             p.fSpin = 0.7f * float(i % 9) - 3.0f;
             p.fAge = 0.05f * float(i);
             p.fAngle = 0.2f;
         },
         {}},
        {"unturned, copied and scaled",
         [&](YOXParticle& p, int i) {
             spread(p, i);
             // The other sizes run from 0 (i = 20) up to 2.85, so zero-sized particles are covered
             // too.
             p.fSize = i % 3 == 0 ? 1.0f : 0.15f * float(i % 20);  // 1: a plain copy
         },
         [](YOXParticleSystem&, Sprite& sprite, CYOXOpenGLESDC&) { sprite.fScaleX = 1.5f; }},
        {"coloured, out of range and NaN channels",
         [&](YOXParticle& p, int i) {
             spread(p, i);
             p.fAngle = i % 2 ? 0.0f : 1.0f;
             // r stays within 0..1, while g starts at 1.7, a starts at -0.3, and every seventh b
             // is NaN; together these exercise each clamp in Channel.
             p.col = {0.1f * float(i % 11), 1.7f - 0.2f * float(i % 9), i % 7 == 0 ? nan : 0.5f,
                      -0.3f + 0.13f * float(i % 10)};
         },
         [](YOXParticleSystem&, Sprite&, CYOXOpenGLESDC& dc) {
             dc.PushColor(YOXMakeColor(200, 128, 255, 180));
         }},
        {"crossing the clip and the surface",
         [&](YOXParticle& p, int i) {
             spread(p, i);
             // Shifting particles up and left and doubling their size puts some across the clip
             // rectangle and some past the surface edge.
             p.x -= 20, p.y -= 10;
             p.fSize = 2.0f;
             p.fAngle = i % 3 ? 0.4f * float(i) : 0.0f;
         },
         [](YOXParticleSystem&, Sprite&, CYOXOpenGLESDC& dc) {
             dc.PushClipRect({20, 100, 12, 50}, false);
         }},
        {"moved by the drawing offset, scaled by the window",
         [&](YOXParticle& p, int i) {
             spread(p, i);
             p.fAngle = 0.1f * float(i % 5);
         },
         [](YOXParticleSystem& s, Sprite& sprite, CYOXOpenGLESDC&) {
             // Fractional offsets check that the offset is added before truncating to pixels.
             s.offsetX = 3.5f, s.offsetY = -2.25f;
             sprite.IsScaleByWnd = true;
         },
         {0, 40, 0, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        sprite.SetFile("spark.png");
        YOXParticleSystem s;
        s.sprite = &sprite;
        s.nParticlesAlive = YOXParticleSystem::kMaxParticles;
        for (int i = 0; i < s.nParticlesAlive; ++i)
            c.particle(s.particles[i], i);
        // `run` receives the emitter's run and `each` receives the per-particle draws.
        Dry run, each;
        Start(run);
        Start(each);
        if (c.setup) {
            c.setup(s, sprite, run.dc);
            c.setup(s, sprite, each.dc);
        }
        // Frame 1; frame 2 with nothing changed (the kept turns); frame 3 after particles
        // changed places and angles, as dying and spinning particles do.
        for (int frame = 1; frame <= 3; ++frame) {
            SCOPED_TRACE(frame);
            if (frame == 3) {
                // Swaps the first and last 40 particles and then drops 15. Every third particle's
                // angle also changes, so turns kept from frame 2 must not be reused for them.
                for (int i = 0; i < 40; ++i)
                    std::swap(s.particles[i], s.particles[s.nParticlesAlive - 1 - i]);
                s.nParticlesAlive -= 15;
                for (int i = 0; i < s.nParticlesAlive; i += 3)
                    s.particles[i].fAngle += 0.5f;
            }
            s.Render(&run.dc, c.W);
            DrawEach(s, sprite, each.dc, c.W);
            // The run and the one-by-one draws are compared on every frame, including the repeated
            // frame 2.
            EXPECT_GT(Compare(run.dc.GetBatch(), each.dc.GetBatch()), 0);
            EXPECT_EQ(run.dc.GetFrameVertexCount(), each.dc.GetFrameVertexCount());
            // Both contexts end and begin their frames in step, so every frame starts from empty
            // batches.
            run.dc.EndScene();
            each.dc.EndScene();
            run.dc.BeginScene();
            each.dc.BeginScene();
        }
        EXPECT_EQ(sprite.color.Get(), kYOXWhite) << "the sprite's own colour stays";
    }
}

// Only OpenGL is instantiated, because the comparison reads CYOXOpenGLESDC batches.
INSTANTIATE_TEST_SUITE_P(Contexts, ParticleBatchTest, ::testing::Values(yoxtest::Kind::OpenGL),
                         [](const auto&) { return std::string("OpenGL"); });

}  // namespace
