// The OpenGL context's vertex arrays and command list, inspected without OpenGL (the
// context runs dry: executing a batch only counts and empties it).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/graphics_test_helpers.h"
#include "services/YOXCoreCfg.h"

using yoxtest::FakeTexture;

namespace {

// The context runs dry, with no OpenGL. The batch-render callback records the kind of each batch
// executed, so tests can see when and in what order batches run.
class GLBatchTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void Start() {
        m_dc = std::make_unique<CYOXOpenGLESDC>();
        m_dc->SetCfg(&m_cfg);
        m_dc->SetDryRun(true);
        ASSERT_EQ(m_dc->Init(320, 240, nullptr), 1);
        m_dc->SetBatchRenderCall([this](const char* kind, int) { m_calls.push_back(kind); });
        m_dc->BeginScene();
    }
    const CYOXGLBatch& Batch() { return m_dc->GetBatch(); }
    // Commands of the batch with the open run closed.
    std::vector<YOXDrawCommand> Commands() {
        // Adds the still-open run to the closed commands: it is merged into the last one when the
        // state is the same, otherwise appended. That is the list executing the batch would
        // produce.
        std::vector<YOXDrawCommand> c = Batch().GetCommands();
        if (Batch().GetOpenCount() > 0) {
            YOXDrawCommand open = Batch().GetState();
            open.count = Batch().GetOpenCount();
            if (!c.empty() && c.back().SameState(open))
                c.back().count += open.count;
            else
                c.push_back(open);
        }
        return c;
    }
    // positions holds three ints per vertex: x, y and z.
    int X(int v) { return Batch().positions[v * 3]; }
    int Y(int v) { return Batch().positions[v * 3 + 1]; }
    int Z(int v) { return Batch().positions[v * 3 + 2]; }

    YOXCoreCfg m_cfg;
    std::unique_ptr<CYOXOpenGLESDC> m_dc;
    std::vector<std::string> m_calls;
    FakeTexture m_texA{1, 64, 64};
    FakeTexture m_texB{2, 64, 64};
};

TEST_F(GLBatchTest, SameTextureAndBlendShareOneCommand) {
    m_dc->SetBlendMode(BM_BLEND);
    // Two quads with the same texture and blend share one command: 2 x 6 vertices, two triangles
    // each.
    m_dc->DrawImage(&m_texA, {0, 8, 0, 8}, {0, 8, 0, 8}, kYOXWhite);
    m_dc->DrawImage(&m_texA, {8, 16, 0, 8}, {20, 28, 0, 8}, kYOXWhite);
    const auto c = Commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].kind, YOX_PRIM_TEXTURED);
    EXPECT_EQ(c[0].count, 12);
    EXPECT_EQ(c[0].texture, 1u);
    EXPECT_EQ(c[0].blend, BM_BLEND);
}

TEST_F(GLBatchTest, StateChangesCloseCommands) {
    // Expected: replace on texture A; additive on A; additive on B; a triangle fill; a line of
    // width 1; then width-3 lines. The blend toggle before the last line closes nothing, so both
    // width-3 lines share a command of 4 vertices.
    m_dc->DrawImage(&m_texA, {0, 8, 0, 8}, {0, 8, 0, 8}, kYOXWhite);
    m_dc->SetBlendMode(BM_ADDITIVE);
    m_dc->DrawImage(&m_texA, {0, 8, 0, 8}, {0, 8, 0, 8}, kYOXWhite);
    m_dc->DrawImage(&m_texB, {0, 8, 0, 8}, {0, 8, 0, 8}, kYOXWhite);
    m_dc->FillRect({0, 4, 0, 4}, kYOXWhite);
    m_dc->DrawLine({0, 0}, {5, 5}, kYOXWhite);
    m_dc->SetLineWidth(3);
    m_dc->DrawLine({0, 0}, {5, 5}, kYOXWhite);
    // Changing a state back and forth without drawing forces nothing.
    m_dc->SetBlendMode(BM_SET);
    m_dc->SetBlendMode(BM_ADDITIVE);
    m_dc->DrawLine({0, 0}, {5, 6}, kYOXWhite);
    const auto c = Commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].blend, BM_REPLACE);
    EXPECT_EQ(c[1].blend, BM_ADDITIVE);
    EXPECT_EQ(c[1].texture, 1u);
    EXPECT_EQ(c[2].texture, 2u);
    EXPECT_EQ(c[3].kind, YOX_PRIM_TRIANGLES);
    EXPECT_EQ(c[4].kind, YOX_PRIM_LINES);
    EXPECT_EQ(c[4].param, 1);
    EXPECT_EQ(c[5].param, 3);
    EXPECT_EQ(c[5].count, 4);
}

TEST_F(GLBatchTest, CommandsEqualTheStateChangesTheOrderForces) {
    // Drawn round-robin, every draw changes texture, giving 40 commands. Drawn grouped by texture,
    // the same 40 draws give only 8.
    FakeTexture textures[8] = {{1, 64, 64}, {2, 64, 64}, {3, 64, 64}, {4, 64, 64},
                               {5, 64, 64}, {6, 64, 64}, {7, 64, 64}, {8, 64, 64}};
    for (int i = 0; i < 40; ++i)
        m_dc->DrawImage(&textures[i % 8], {0, 4, 0, 4}, {i, i + 4, 0, 4}, kYOXWhite);
    EXPECT_EQ(Commands().size(), 40u);
    m_dc->EndScene();
    m_dc->BeginScene();
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 5; ++i)
            m_dc->DrawImage(&textures[t], {0, 4, 0, 4}, {i, i + 4, 0, 4}, kYOXWhite);
    EXPECT_EQ(Commands().size(), 8u);
}

TEST_F(GLBatchTest, QuadVerticesTextureCoordinatesAndColour) {
    FakeTexture tex(5, 128, 64);  // a 100 x 60 picture's allocation
    m_dc->PushColor(YOXMakeColor(255, 128, 255, 255));
    m_dc->DrawImage(&tex, {0, 100, 0, 60}, {10, 110, 20, 80}, YOXMakeColor(200, 200, 0, 255));
    ASSERT_EQ(Batch().GetCount(), 6);
    // The two triangles' vertices: (10,20), (110,20), (10,80), then (110,80), (10,80), (110,20).
    const int xs[6] = {10, 110, 10, 110, 10, 110}, ys[6] = {20, 20, 80, 80, 80, 20};
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(X(v), xs[v]) << v;
        EXPECT_EQ(Y(v), ys[v]) << v;
    }
    // Texture coordinates divide by the allocated size: 100/128 and 60/64.
    EXPECT_FLOAT_EQ(Batch().texcoords[1 * 2], 100.0f / 128);
    EXPECT_FLOAT_EQ(Batch().texcoords[2 * 2 + 1], 60.0f / 64);
    // 200 * 128 / 255 = 100 (rounded down).
    EXPECT_FLOAT_EQ(Batch().colours[0], 200 / 255.0f);
    EXPECT_FLOAT_EQ(Batch().colours[1], 100 / 255.0f);
    EXPECT_FLOAT_EQ(Batch().colours[2], 0);
    YOXColor popped = 0;
    // PopColor returns 1 and the popped colour. The stack is then back to white, and a pop on an
    // empty stack returns 0.
    EXPECT_EQ(m_dc->PopColor(&popped), 1);
    EXPECT_EQ(popped, YOXMakeColor(255, 128, 255, 255));
    EXPECT_EQ(m_dc->GetColor(), kYOXWhite);
    EXPECT_EQ(m_dc->PopColor(nullptr), 0);
}

TEST_F(GLBatchTest, ClippingCutsTargetAndSource) {
    m_dc->PushClipRect({15, 100, 0, 100}, false);
    m_dc->DrawImage(&m_texA, {0, 20, 0, 10}, {10, 30, 0, 10}, kYOXWhite);
    // Cutting the target from 10 to 15 moves the source by 5 at 1:1, so u = 5/64.
    EXPECT_EQ(X(0), 15);
    EXPECT_FLOAT_EQ(Batch().texcoords[0], 5.0f / 64);
    // Scaled: the source moves by source pixels per target pixel.
    m_dc->DrawImageScaled(&m_texA, {0, 10, 0, 10}, {5, 25, 0, 20}, kYOXWhite);
    EXPECT_EQ(X(6), 15);
    EXPECT_FLOAT_EQ(Batch().texcoords[6 * 2], 5.0f / 64);
    const int before = Batch().GetCount();
    // Each draw lies wholly outside the clip: a target ending at 15, a fill right of 100, and a
    // line left of 15. Each returns 0 and adds no vertices.
    EXPECT_EQ(m_dc->DrawImage(&m_texA, {0, 8, 0, 8}, {0, 15, 0, 8}, kYOXWhite), 0);
    EXPECT_EQ(m_dc->FillRect({200, 300, 0, 5}, kYOXWhite), 0);
    EXPECT_EQ(m_dc->DrawLine({0, 0}, {14, 50}, kYOXWhite), 0);
    EXPECT_EQ(Batch().GetCount(), before);
}

// Texture coordinates follow the texture's allocated size even when it changes in the
// middle of a batch (ShrinkTo).
TEST_F(GLBatchTest, TextureCoordinatesFollowASizeChangeWithinTheBatch) {
    m_dc->DrawImage(&m_texA, {16, 32, 0, 8}, {0, 16, 0, 8}, kYOXWhite);
    EXPECT_FLOAT_EQ(Batch().texcoords[0], 16.0f / 64);
    m_texA.SetWidth(32);
    m_texA.SetHeight(16);
    m_dc->DrawImage(&m_texA, {16, 32, 0, 8}, {0, 16, 0, 8}, kYOXWhite);
    EXPECT_FLOAT_EQ(Batch().texcoords[6 * 2], 16.0f / 32);
    // There are two floats per vertex, so index 17 is vertex 8's v.
    EXPECT_FLOAT_EQ(Batch().texcoords[6 * 2 + 5], 8.0f / 16);  // third vertex: v at the bottom
}

TEST_F(GLBatchTest, FlippedYForCocos2DHosts) {
    m_cfg.SetBool("IsCocos2D", nullptr, true);
    // Start builds a new context, so the flag set just before takes effect. Y is stored as 240
    // minus y: 0 becomes 240 and 3 becomes 237.
    Start();
    m_dc->FillRect({0, 4, 0, 3}, kYOXWhite);
    EXPECT_EQ(Y(0), 240);
    EXPECT_EQ(Y(2), 237);
}

TEST_F(GLBatchTest, BatchExecutesBeforeOverflowing) {
    // 340 quads and one line: 2042 vertices; the next quad needs the batch executed first.
    for (int i = 0; i < 340; ++i)
        m_dc->FillRect({0, 2, 0, 2}, kYOXWhite);
    m_dc->DrawLine({0, 0}, {3, 0}, kYOXWhite);
    EXPECT_EQ(Batch().GetCount(), 2042);
    EXPECT_EQ(m_dc->GetFrameVertexCount(), 0);
    m_dc->FillRect({0, 2, 0, 2}, kYOXWhite);
    EXPECT_EQ(m_dc->GetFrameVertexCount(), 2042);
    EXPECT_EQ(Batch().GetCount(), 6);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"rect", "line"}));
    m_dc->EndScene();
    // EndScene executes the last 6, so the frame total is 2048.
    EXPECT_EQ(m_cfg.GetInt("batch_count"), 2048);
    // 2041 vertices take one more quad (the batch may hold 2047).
    CYOXGLBatch batch;
    // 2041 + 6 = 2047 still fits; 2042 + 6 does not.
    batch.Append(2041);
    EXPECT_TRUE(batch.Fits(6));
    batch.Append(1);
    EXPECT_FALSE(batch.Fits(6));
}

TEST_F(GLBatchTest, SinglePixelsKeepTheTriangleStream) {
    m_dc->FillRect({0, 2, 0, 2}, kYOXWhite);
    // Between two fills the pixel becomes a 1 x 1 quad in the same triangle command: vertices 6 to
    // 11, with X 5 and 6 and Y 5 and 6, for 18 vertices in all.
    m_dc->SetPixel({5, 5}, YOXMakeColor(1, 2, 3));
    m_dc->FillRect({0, 2, 0, 2}, kYOXWhite);
    auto c = Commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].count, 18);
    EXPECT_EQ(X(6), 5);
    EXPECT_EQ(X(7), 6);
    EXPECT_EQ(Y(8), 6);
    m_dc->DrawImage(&m_texA, {0, 8, 0, 8}, {0, 8, 0, 8}, kYOXWhite);
    // Between textured draws the pixel needs its own command, giving 4 commands. Each count is
    // still a multiple of 3.
    m_dc->SetPixel({1, 1}, kYOXWhite);
    m_dc->DrawImage(&m_texA, {0, 8, 0, 8}, {0, 8, 0, 8}, kYOXWhite);
    c = Commands();
    ASSERT_EQ(c.size(), 4u);
    for (const auto& cmd : c)
        EXPECT_EQ(cmd.count % 3, 0);
}

TEST_F(GLBatchTest, TransformScalesAboutItsPoint) {
    // Points map as x' = 10 + (x-10)*2, so x 12 goes to 14 and y 13 to 16.
    m_dc->PushTransform(10, 10, 2, 2);
    m_dc->FillRect({10, 12, 10, 13}, kYOXWhite);
    m_dc->PushTransform(12, 10, 0.5f, 1);  // nested: back to scale 1 x, 2 y about (12, 10)
    // This point first goes through the inner transform and then the outer one. x 14 becomes 13
    // and then 16; y 11 stays 11 and then becomes 12.
    m_dc->FillRect({12, 14, 10, 11}, kYOXWhite);
    EXPECT_EQ(m_dc->PopTransform(), 1);
    EXPECT_EQ(m_dc->PopTransform(), 1);
    // A third pop on the empty stack returns 0. The next fill is untransformed, with X(12) = 1.
    EXPECT_EQ(m_dc->PopTransform(), 0);
    m_dc->FillRect({1, 2, 1, 2}, kYOXWhite);
    EXPECT_EQ(X(0), 10);
    EXPECT_EQ(X(3), 14);
    EXPECT_EQ(Y(3), 16);
    EXPECT_EQ(X(6), 14);
    EXPECT_EQ(X(9), 16);
    EXPECT_EQ(Y(9), 12);
    EXPECT_EQ(X(12), 1);
}

TEST_F(GLBatchTest, DepthIsStoredInEveryVertex) {
    m_dc->SetDepth(7.9f);
    m_dc->FillRect({0, 2, 0, 2}, kYOXWhite);
    // z holds the depth truncated to an int and capped at 32767. GetDepth still returns the float
    // as it was set.
    EXPECT_EQ(Z(0), 7);
    EXPECT_EQ(Z(5), 7);
    m_dc->SetDepth(1e9f);
    m_dc->FillRect({0, 2, 0, 2}, kYOXWhite);
    EXPECT_EQ(Z(6), 32767);
    EXPECT_FLOAT_EQ(m_dc->GetDepth(), 1e9f);
}

TEST_F(GLBatchTest, RotatedImageTurnsTheWholeQuadAndClips) {
    m_dc->DrawImageRotated(&m_texA, {0, 20, 0, 10}, {100, 120, 100, 110}, kYOXWhite,
                           std::numbers::pi_v<float> / 2);
    ASSERT_EQ(Batch().GetCount(), 6);
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (int v = 0; v < 6; ++v) {
        minX = std::min(minX, X(v)), maxX = std::max(maxX, X(v));
        minY = std::min(minY, Y(v)), maxY = std::max(maxY, Y(v));
    }
    // The 20 x 10 target centred at (110, 105), turned a quarter, covers x 105 to 115 and y 95 to
    // 115.
    EXPECT_EQ(minX, 105);
    EXPECT_EQ(maxX, 115);
    EXPECT_EQ(minY, 95);
    EXPECT_EQ(maxY, 115);
    // The source's left edge (u = 0) ends up at the bottom.
    for (int v = 0; v < 6; ++v) {
        if (Batch().texcoords[v * 2] == 0) {
            EXPECT_EQ(Y(v), 115);
        }
    }
    // Clipped by a rectangle through the middle: every vertex stays inside it.
    m_dc->PushClipRect({0, 320, 100, 240}, false);
    m_dc->DrawImageRotated(&m_texA, {0, 20, 0, 10}, {100, 120, 100, 110}, kYOXWhite, 0.3f);
    ASSERT_GT(Batch().GetCount(), 6);
    for (int v = 6; v < Batch().GetCount(); ++v)
        EXPECT_GE(Y(v), 100);
    EXPECT_EQ((Batch().GetCount() - 6) % 3, 0);
    m_dc->PushClipRect({0, 10, 0, 10}, true);
    // The image lies wholly outside {0, 10, 0, 10}, so nothing is drawn and the call returns 0.
    EXPECT_EQ(
        m_dc->DrawImageRotated(&m_texA, {0, 20, 0, 10}, {100, 120, 100, 110}, kYOXWhite, 0.3f), 0);
}

TEST_F(GLBatchTest, RecordsReplayAndSurviveABatchExecution) {
    const YOXRecordHandle h = m_dc->CreateRecord();
    ASSERT_EQ(m_dc->IsRecordValid(h), 1);
    // Drawn before BeginRecord, so this fill is in the frame but not in the record.
    m_dc->FillRect({0, 1, 0, 1}, kYOXWhite);  // not part of the record
    m_dc->SetBlendMode(BM_BLEND);
    m_dc->BeginRecord(h);
    for (int i = 0; i < 400; ++i)  // 2400 vertices: the batch runs full inside the record
        m_dc->DrawImage(i % 2 ? &m_texA : &m_texB, {0, 4, 0, 4}, {i % 300, i % 300 + 4, 0, 4},
                        kYOXWhite);
    m_dc->SetBlendMode(BM_ADDITIVE);
    m_dc->FillRect({3, 4, 5, 6}, YOXMakeColor(9, 9, 9));
    m_dc->EndRecord(h);
    EXPECT_GT(m_dc->GetFrameVertexCount(), 0);
    m_dc->EndScene();
    // The frame holds the 6 vertices of the earlier fill, 2400 for the recorded quads and 6 for
    // the recorded fill. The record keeps its commands even though the batch executed inside it.
    EXPECT_EQ(m_dc->GetLastFrameVertexCount(), 6 + 2400 + 6);
    const int commandsFirst = m_dc->GetLastFrameCommandCount();

    m_dc->BeginScene();
    m_dc->SetBlendMode(BM_REPLACE);
    m_dc->DrawRecord(h);
    // Replay leaves the context in the state of the last recorded command, overriding the
    // BM_REPLACE set just before.
    EXPECT_EQ(m_dc->GetBlendMode(), BM_ADDITIVE);  // the last restored command's state
    m_dc->EndScene();
    EXPECT_EQ(m_dc->GetLastFrameVertexCount(), 2406);
    EXPECT_EQ(m_dc->GetLastFrameCommandCount(), commandsFirst - 1);  // without the first fill

    // The replayed vertices are the recorded ones: the last quad is the fill.
    m_dc->BeginScene();
    m_dc->DrawRecord(h);
    const int n = Batch().GetCount();
    // The last 6 replayed vertices are the recorded fill at (3, 5), with its first channel 9/255.
    EXPECT_EQ(X(n - 6), 3);
    EXPECT_EQ(Y(n - 6), 5);
    EXPECT_FLOAT_EQ(Batch().colours[(n - 1) * 4], 9 / 255.0f);
    m_dc->EndScene();

    m_dc->DeleteRecord(h);
    // Drawing or ending a deleted handle adds nothing, and handle 0 is never valid.
    EXPECT_EQ(m_dc->IsRecordValid(h), 0);
    m_dc->BeginScene();
    m_dc->DrawRecord(h);  // stale: nothing
    m_dc->EndRecord(h);
    EXPECT_EQ(Batch().GetCount(), 0);
    EXPECT_EQ(m_dc->IsRecordValid(0), 0);
}

TEST_F(GLBatchTest, RecordedCommandsDoNotMergeWithWhatCameBefore) {
    const YOXRecordHandle h = m_dc->CreateRecord();
    m_dc->FillRect({0, 1, 0, 1}, kYOXWhite);
    m_dc->BeginRecord(h);
    // The fills before and after share the recorded quad's state, yet the record holds only its
    // own quad.
    m_dc->FillRect({0, 1, 0, 1}, kYOXWhite);
    m_dc->EndRecord(h);
    m_dc->FillRect({0, 1, 0, 1}, kYOXWhite);
    m_dc->EndScene();
    m_dc->BeginScene();
    m_dc->DrawRecord(h);
    EXPECT_EQ(Batch().GetCount(), 6);  // only the recorded quad
}

TEST_F(GLBatchTest, ExtremeRectanglesStayInTheSurface) {
    const YOXRect huge(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX);
    // The full-range rectangle is clamped to the surface, 0 to 320 by 0 to 240.
    m_dc->FillRect(huge, kYOXWhite);
    EXPECT_EQ(X(0), 0);
    EXPECT_EQ(X(3), 320);
    EXPECT_EQ(Y(3), 240);
    m_dc->DrawImage(&m_texA, {0, 4, 0, 4}, huge, kYOXWhite);
    m_dc->DrawImage(&m_texA, huge, {0, 4, 0, 4}, kYOXWhite);
    m_dc->DrawImageRotated(&m_texA, {0, 4, 0, 4}, huge, kYOXWhite, 0.5f);
    m_dc->DrawLine({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, kYOXWhite);
    m_dc->DrawHLine({INT32_MAX, 3}, INT32_MAX, kYOXWhite);
    m_dc->DrawImageOutlined(&m_texA, {0, 4, 0, 4}, huge, kYOXWhite, kYOXWhite);
    m_dc->FillEllipse(huge, kYOXWhite);
    m_dc->InvalidateRect(huge, false);
    m_dc->PushTransform(INT32_MAX, INT32_MIN, 1e30f, 1e30f);
    m_dc->FillRect({0, 10, 0, 10}, kYOXWhite);
    m_dc->PopTransform();
    // Lines are cut up to a pixel outside the clip (the scissor does the rest).
    for (int v = 0; v < Batch().GetCount(); ++v) {
        EXPECT_GE(X(v), -1);
        EXPECT_LE(X(v), 321);
        EXPECT_GE(Y(v), -1);
        EXPECT_LE(Y(v), 241);
    }
}

TEST_F(GLBatchTest, InvalidationRules) {
    m_dc->InvalidateRect({5, 10, 5, 10}, false);
    m_dc->InvalidateRect({-3, 0, 400, 500}, false);
    YOXRect r;
    m_dc->GetInvalidateRect(r);
    // {5,10,5,10} grows to {4,11,4,11}. {-3,0,400,500} grows to {-4,1,399,501} and is clamped to
    // {0,1,399,501}. Their union is {0,11,4,501}.
    EXPECT_EQ(r, YOXRect(0, 11, 4, 501));  // grown by one, clamped at 0, not cut to the surface
    EXPECT_EQ(m_dc->IsDirty(), 1);
    m_dc->SetInvalidate(true);
    // After SetInvalidate(true), a further InvalidateRect leaves the reported rectangle as it was.
    m_dc->InvalidateRect({100, 110, 0, 1}, false);
    m_dc->GetInvalidateRect(r);
    EXPECT_EQ(r, YOXRect(0, 11, 4, 501));
    m_dc->SetInvalidate(false);
    m_cfg.SetBool("IsNotActive", nullptr, true);
    // While IsNotActive is set, Flip returns 1 and the context stays dirty. Once it is cleared,
    // Flip returns 0 and empties the rectangle.
    EXPECT_EQ(m_dc->Flip(), 1);
    EXPECT_EQ(m_dc->IsDirty(), 1);
    m_cfg.SetBool("IsNotActive", nullptr, false);
    EXPECT_EQ(m_dc->Flip(), 0);
    EXPECT_EQ(m_dc->IsDirty(), 0);
    m_dc->GetInvalidateRect(r);
    EXPECT_TRUE(r.IsEmpty());
}

TEST_F(GLBatchTest, EllipsesOnlyWhereInvalid) {
    EXPECT_EQ(m_dc->FillEllipse({0, 10, 0, 10}, kYOXWhite), 1);  // nothing invalid: drawn
    m_dc->InvalidateRect({100, 110, 100, 110}, false);
    // Once a region is invalid, an ellipse wholly outside it is skipped and returns 0; one
    // overlapping it is drawn.
    EXPECT_EQ(m_dc->FillEllipse({0, 10, 0, 10}, kYOXWhite), 0);
    EXPECT_EQ(m_dc->DrawEllipse({95, 105, 95, 105}, kYOXWhite), 1);
}

TEST_F(GLBatchTest, OutlinedImageIsSevenQuads) {
    m_dc->DrawImageOutlined(&m_texA, {0, 4, 0, 4}, {10, 14, 10, 14}, YOXMakeColor(0, 0, 0),
                            kYOXWhite);
    // 7 quads x 6 = 42 vertices. The first quad, at x 11, carries the outline colour (black). The
    // seventh, at x 10, carries the white tint and comes last.
    EXPECT_EQ(Batch().GetCount(), 42);
    EXPECT_EQ(X(0), 11);
    EXPECT_EQ(X(36), 10);
    EXPECT_FLOAT_EQ(Batch().colours[0], 0);
    EXPECT_FLOAT_EQ(Batch().colours[36 * 4], 1);
}

}  // namespace
