// Runs of sprite quads (the particles of an emitter) on the OpenGL context: appended in one
// go they give the same vertices (positions, texture coordinates, colours), commands and
// batch executions as the quads drawn one by one through the image primitives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/graphics_test_helpers.h"
#include "services/YOXCoreCfg.h"

using yoxtest::FakeTexture;

namespace {

// Builds a quad from a target given as left, right, top, bottom, and stores both the angle and the
// turn that YOXTurnOf derives from it, so the batched path and the one-by-one path read the same
// precomputed values.
YOXSpriteQuad Q(int l, int r, int t, int b, YOXColor colour, float angle = 0) {
    YOXSpriteQuad q;
    q.target = {l, r, t, b};
    q.colour = colour;
    q.angle = angle;
    q.turn = YOXTurnOf(angle);
    return q;
}

// A spray of quads around (cx, cy): sizes 2 to 13, every fourth unturned, colours varied.
std::vector<YOXSpriteQuad> Spray(int cx, int cy, int n, int spread) {
    std::vector<YOXSpriteQuad> out;
    for (int i = 0; i < n; ++i) {
        // Both offsets stay in [-spread, spread]: with spread 60 and i = 1, x is cx + 37 % 121 -
        // 60 = cx - 23 and y is cy + 53 - 60 = cy - 7.
        const int x = cx + (i * 37) % (2 * spread + 1) - spread;
        const int y = cy + (i * 53) % (2 * spread + 1) - spread;
        // half cycles through 1 to 6, so i = 5 gives a quad 12 pixels wide and tall.
        const int half = 1 + i % 6;
        // Each i divisible by 4 stays unturned; the rest get 0.37 i - 3, so i = 1 gives -2.63 and
        // i = 10 gives 0.7.
        const float angle = i % 4 == 0 ? 0.0f : 0.37f * float(i) - 3.0f;
        // Channels wrap as uint8_t, so for i = 10 red becomes 290 mod 256 = 34 and alpha is 138.
        out.push_back(
            Q(x - half, x + half, y - half, y + half,
              YOXMakeColor(uint8_t(i * 29), uint8_t(255 - i * 7), uint8_t(i * 3), uint8_t(128 + i)),
              angle));
    }
    return out;
}

// The flip setting is written before the config is attached, and both contexts of a case are built
// the same way, so they compare under equal settings.
struct Context {
    YOXCoreCfg cfg;
    CYOXOpenGLESDC dc;
    explicit Context(bool flip) {
        cfg.SetBool("IsCocos2D", nullptr, flip);
        dc.SetCfg(&cfg);
        dc.SetDryRun(true);
    }
};

// The setup runs on both contexts before drawing, and the source defaults to the 8 x 8 corner of
// the texture; drawsNothing makes the expected result 0 instead of 1.
struct Case {
    std::string name;
    std::vector<YOXSpriteQuad> quads;
    YOXRect source{0, 8, 0, 8};
    std::function<void(CYOXOpenGLESDC&, FakeTexture&)> setup = [](auto&, auto&) {};
    bool flip = false;
    bool drawsNothing = false;
};

// Closed and open commands of the batch.
std::vector<YOXDrawCommand> Commands(const CYOXGLBatch& b) {
    // GetCommands holds only closed commands, so while GetOpenCount is above zero the current
    // state with that count is appended and a command still open is compared too.
    std::vector<YOXDrawCommand> c = b.GetCommands();
    if (b.GetOpenCount() > 0) {
        YOXDrawCommand open = b.GetState();
        open.count = b.GetOpenCount();
        c.push_back(open);
    }
    return c;
}

TEST(SpriteQuadsTest, RunEqualsTheQuadsDrawnOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"unturned copies and scaled quads",
         {Q(10, 18, 10, 18, kYOXWhite), Q(40, 52, 20, 26, YOXMakeColor(1, 2, 3, 4)),
          Q(100, 102, 50, 52, YOXMakeColor(200, 100, 50)), Q(0, 8, 0, 8, kYOXWhite)}},
        {"turned quads",
         {Q(50, 54, 50, 54, kYOXWhite, 0.7f), Q(80, 90, 60, 70, 0xFF00FF00u, 2.9f),
          Q(120, 132, 30, 36, 0x80FFFFFFu, -1.1f),
          Q(200, 202, 100, 102, 0xFF0000FFu, 3.14159265f)}},
        {"a spray of particles", Spray(160, 120, 200, 60)},
        {"tinted by the current colour",
         Spray(160, 120, 40, 30),
         {0, 8, 0, 8},
         [](CYOXOpenGLESDC& dc, FakeTexture&) { dc.PushColor(YOXMakeColor(128, 200, 255, 100)); }},
        {"crossing and outside the clip",
         Spray(30, 20, 120, 40),
         {0, 8, 0, 8},
         [](CYOXOpenGLESDC& dc, FakeTexture&) {
             dc.PushClipRect({12, 60, 8, 50}, false);
         }},
        {"crossing the surface's edge", Spray(2, 238, 60, 12)},
        {"flipped for Cocos2D hosts", Spray(160, 120, 40, 50), {0, 8, 0, 8}, {}, true},
        {"under a scaling transform",
         Spray(100, 100, 40, 30),
         {0, 8, 0, 8},
         [](CYOXOpenGLESDC& dc, FakeTexture&) { dc.PushTransform(50, 50, 2.0f, 0.5f); }},
        {"at a depth, from a source inside a larger texture",
         Spray(160, 120, 30, 50),
         {16, 28, 4, 10},
         [](CYOXOpenGLESDC& dc, FakeTexture&) { dc.SetDepth(7); }},
        {"non-finite angles and mirrored or empty targets",
         {Q(10, 20, 10, 20, kYOXWhite, nan), Q(30, 20, 10, 20, kYOXWhite),
          Q(40, 48, 30, 22, kYOXWhite, 0.5f), Q(60, 60, 10, 20, kYOXWhite),
          Q(70, 80, 10, 20, kYOXWhite, std::numeric_limits<float>::infinity()),
          Q(90, 94, 10, 14, kYOXWhite, 1.0f)}},
        {"overflowing a nearly full batch",
         Spray(160, 120, 200, 80),
         {0, 8, 0, 8},
         [](CYOXOpenGLESDC& dc, FakeTexture& other) {
             // Three hundred images of the other texture fill most of the batch first, so the run
             // has to overflow it partway and the two paths must split at the same vertex.
             for (int i = 0; i < 300; ++i)
                 dc.DrawImage(&other, {0, 4, 0, 4}, {i % 300, i % 300 + 4, 5, 9}, kYOXWhite);
         }},
        {"wholly outside the clip",
         Spray(160, 120, 20, 10),
         {0, 8, 0, 8},
         [](CYOXOpenGLESDC& dc, FakeTexture&) {
             // The spray covers about 144 to 176 by 104 to 136, far from this clip, so every quad
             // is dropped and both paths return 0.
             dc.PushClipRect({0, 10, 0, 10}, false);
         },
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh contexts per case: run takes the quads in one call, each takes them one at a time.
        Context run(c.flip), each(c.flip);
        FakeTexture tex(7, 64, 32), other(9, 16, 16);
        for (Context* x : {&run, &each}) {
            ASSERT_EQ(x->dc.Init(320, 240, nullptr), 1);
            x->dc.BeginScene();
            x->dc.SetBlendMode(BM_BLEND);
            if (c.setup) c.setup(x->dc, other);
        }
        const int drawnRun =
            run.dc.DrawSpriteQuads(&tex, c.source, c.quads.data(), int(c.quads.size()));
        int drawnEach = 0;
        for (const YOXSpriteQuad& q : c.quads)
            drawnEach |= each.dc.DrawSpriteQuad(&tex, c.source, q);
        EXPECT_EQ(drawnRun, drawnEach);
        EXPECT_EQ(drawnRun, c.drawsNothing ? 0 : 1);

        const CYOXGLBatch& a = run.dc.GetBatch();
        const CYOXGLBatch& b = each.dc.GetBatch();
        EXPECT_EQ(run.dc.GetFrameVertexCount(), each.dc.GetFrameVertexCount());
        EXPECT_EQ(run.dc.GetFrameCommandCount(), each.dc.GetFrameCommandCount());
        ASSERT_EQ(a.GetCount(), b.GetCount());
        if (!c.drawsNothing) {
            // Vertices already flushed leave the batch and are counted in the frame, so the sum
            // shows that something was drawn in either place.
            EXPECT_GT(a.GetCount() + run.dc.GetFrameVertexCount(), 0);
        }
        // Each vertex has 3 position floats, 2 texture coordinates and 4 colour components,
        // compared for exact equality.
        for (int v = 0; v < a.GetCount(); ++v) {
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(a.positions[v * 3 + k], b.positions[v * 3 + k]) << "vertex " << v;
            for (int k = 0; k < 2; ++k)
                ASSERT_EQ(a.texcoords[v * 2 + k], b.texcoords[v * 2 + k]) << "vertex " << v;
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(a.colours[v * 4 + k], b.colours[v * 4 + k]) << "vertex " << v;
        }
        const auto ca = Commands(a), cb = Commands(b);
        ASSERT_EQ(ca.size(), cb.size());
        for (size_t i = 0; i < ca.size(); ++i) {
            EXPECT_TRUE(ca[i].SameState(cb[i])) << "command " << i;
            EXPECT_EQ(ca[i].count, cb[i].count) << "command " << i;
        }
    }
}

// One emitter's particles in one texture are one draw command.
TEST(SpriteQuadsTest, ARunOfOneTextureIsOneCommand) {
    Context x(false);
    ASSERT_EQ(x.dc.Init(320, 240, nullptr), 1);
    x.dc.BeginScene();
    FakeTexture tex(7, 8, 8);
    const auto quads = Spray(160, 120, 200, 60);
    ASSERT_EQ(x.dc.DrawSpriteQuads(&tex, {0, 8, 0, 8}, quads.data(), int(quads.size())), 1);
    x.dc.EndScene();
    EXPECT_EQ(x.dc.GetLastFrameCommandCount(), 1);
    // Each of the 200 quads adds six vertices: 1200.
    EXPECT_EQ(x.dc.GetLastFrameVertexCount(), 200 * 6);
}

}  // namespace
