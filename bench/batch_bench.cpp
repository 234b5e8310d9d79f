// The OpenGL context's batch: 10,000 textured quads per frame, from one atlas and from 8
// textures interleaved. Reports the draw commands per frame next to the number the draw
// order forces (runs of equal texture, split where the 2048-vertex batch fills), and the
// CPU cost of appending one quad (the context runs dry: no OpenGL calls).
// A second pair draws the same frames through OpenGL on a headless context.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXOpenGLESTexture.h"
#include "graphics/ITextureObject.h"
#include "graphics/YOXGL.h"
#include "services/YOXCoreCfg.h"

namespace {

constexpr int kQuads = 10000;
constexpr int kTextures = 8;

// Names an OpenGL texture without owning one (the dry run never calls OpenGL).
class NamedTexture final : public ITextureObject {
public:
    explicit NamedTexture(uint32_t name) : m_name(name) {}
    uint32_t* GetPixels() override { return nullptr; }
    void Upload() override {}
    void Release() override {}
    void ReleasePixels() override {}
    int GetWidth() override { return 256; }
    int GetHeight() override { return 256; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    int GetTextureWidth() override { return 256; }
    int GetTextureHeight() override { return 256; }
    bool CreateGLTexture() override { return true; }
    void DeleteGLTexture() override {}
    void GetImageRect(YOXRect& out) override { out = {0, 256, 0, 256}; }
    void SetImageOffset(int, int) override {}
    int BlitPixels(int, int, const uint32_t*, int, int, int, int, int) override { return 0; }
    int IsGLTexture() override { return 1; }
    void ShrinkTo(int, int) override {}
    uint32_t GetGLName() override { return m_name; }

private:
    uint32_t m_name;
};

struct Quad {
    int texture;
    YOXRect source, target;
};

std::vector<Quad> MakeQuads(bool interleaved) {
    std::vector<Quad> quads(kQuads);
    for (int i = 0; i < kQuads; ++i) {
        const int cell = i % 64;
        quads[i].texture = interleaved ? i % kTextures : 0;
        quads[i].source = {(cell % 8) * 32, (cell % 8) * 32 + 32, (cell / 8) * 32,
                           (cell / 8) * 32 + 32};
        const int x = (i * 37) % (1024 - 32), y = (i * 53) % (768 - 32);
        quads[i].target = {x, x + 32, y, y + 32};
    }
    return quads;
}

// Commands the order forces: a new one at every change of texture and wherever the batch
// is full (it holds 2047 vertices: 341 quads).
int ForcedCommands(const std::vector<Quad>& quads) {
    constexpr int kPerBatch = CYOXGLBatch::kMaxVertices / 6;
    int commands = 0, inBatch = 0, previous = -1;
    for (const Quad& q : quads) {
        if (inBatch == kPerBatch) {
            inBatch = 0;
            previous = -1;
        }
        if (q.texture != previous) ++commands;
        previous = q.texture;
        ++inBatch;
    }
    return commands;
}

void Report(benchmark::State& state, CYOXOpenGLESDC& dc, const std::vector<Quad>& quads) {
    const int forced = ForcedCommands(quads);
    state.counters["commands_per_frame"] = dc.GetLastFrameCommandCount();
    state.counters["forced_commands"] = forced;
    state.counters["vertices_per_frame"] = dc.GetLastFrameVertexCount();
    // Seconds per quad (printed with an SI prefix: "25n" is 25 ns).
    state.counters["time_per_quad"] = benchmark::Counter(
        kQuads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (dc.GetLastFrameCommandCount() != forced)
        state.SkipWithError("more commands than the draw order forces");
}

void AppendQuads(benchmark::State& state) {
    const auto quads = MakeQuads(state.range(0) != 0);
    std::vector<std::unique_ptr<NamedTexture>> textures;
    for (int t = 0; t < kTextures; ++t)
        textures.push_back(std::make_unique<NamedTexture>(100 + t));
    YOXCoreCfg cfg;
    CYOXOpenGLESDC dc;
    dc.SetCfg(&cfg);
    dc.SetDryRun(true);
    dc.Init(1024, 768, nullptr);
    for (auto _ : state) {
        dc.BeginScene();
        for (const Quad& q : quads)
            dc.DrawImage(textures[q.texture].get(), q.source, q.target, kYOXWhite);
        dc.EndScene();
    }
    Report(state, dc, quads);
}
BENCHMARK(AppendQuads)->Arg(0)->Arg(1)->ArgName("interleaved")->Unit(benchmark::kMicrosecond);

// Whole frames through OpenGL (llvmpipe when no GPU): append, upload, draw, finish.
void DrawFramesGL(benchmark::State& state) {
    const auto quads = MakeQuads(state.range(0) != 0);
    YOXCoreCfg cfg;
    CYOXOpenGLESDC dc;
    dc.SetCfg(&cfg);
    if (!dc.Init(1024, 768, nullptr)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<uint32_t> pixels(256 * 256, 0xFF8040C0u);
    std::vector<std::unique_ptr<CYOXOpenGLESTexture>> textures;
    for (int t = 0; t < kTextures; ++t)
        textures.push_back(std::make_unique<CYOXOpenGLESTexture>(pixels.data(), 256, 256, 256));
    for (auto _ : state) {
        dc.BeginScene();
        for (const Quad& q : quads)
            dc.DrawImage(textures[q.texture].get(), q.source, q.target, kYOXWhite);
        dc.EndScene();
        glFinish();
    }
    Report(state, dc, quads);
}
BENCHMARK(DrawFramesGL)->Arg(0)->Arg(1)->ArgName("interleaved")->Unit(benchmark::kMillisecond);

}  // namespace
