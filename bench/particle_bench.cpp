// Particles: 10,000 live particles (50 emitters of 200) stepped and drawn per frame.
// Reports the CPU time per particle for the update alone, for the update with the batch
// append (UpdateAndAppend, into a context that runs dry; UpdateAndAppendUnturned with
// particles that are not turned) and for whole OpenGL frames
// (UpdateAndDrawGL), and the draw commands one emitter costs per frame (one per emitter and
// texture is the target).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/CYOXContext.h"
#include "common/YOXDCRegistry.h"
#include "common/YOXRandom.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/Sprite.h"
#include "render/YOXParticleSystem.h"
#include "services/YOXCoreCfg.h"

namespace {

constexpr int kEmitters = 50;

YOXParticleInfo BurstInfo() {
    YOXParticleInfo I;
    I.nEmission = 4000;
    I.fLifetime = -1;
    I.fParticleLifeMin = I.fParticleLifeMax = 1000;  // they stay alive
    I.fSpread = 6.28f;
    // Slow enough that the particles stay on the surface for the whole run (positions move
    // by the velocity at every update): every one of them is appended in every frame.
    I.fSpeedMin = 0.0005f, I.fSpeedMax = 0.002f;
    I.fGravityMin = 0.01f, I.fGravityMax = 0.03f;
    I.fRadialAccelMin = -0.01f, I.fRadialAccelMax = 0.01f;
    I.fSizeStart = 1, I.fSizeEnd = 0.5f, I.fSpinStart = 0, I.fSpinEnd = 0;
    I.colColorStart = {1, 1, 1, 1};
    I.colColorEnd = {1, 0, 0, 0};
    return I;
}

std::vector<YOXParticleSystem> Filled() {
    YOXRandomSeed(1);
    std::vector<YOXParticleSystem> systems(kEmitters);
    for (int e = 0; e < kEmitters; ++e) {
        YOXParticleSystem& s = systems[size_t(e)];
        s.info = BurstInfo();
        s.fUpdSpeed = 0;
        s.FireAt(float(20 * (e % 10) + 50), float(100 * (e / 10) + 50));
        s.FixedUpdate(0.1f);
        s.info.nEmission = 0;  // keep exactly the living ones
    }
    return systems;
}

int Alive(const std::vector<YOXParticleSystem>& systems) {
    int n = 0;
    for (const auto& s : systems)
        n += s.nParticlesAlive;
    return n;
}

void UpdateParticles(benchmark::State& state) {
    auto systems = Filled();
    for (auto _ : state) {
        for (auto& s : systems)
            s.Update(0.0001f);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = Alive(systems);
    state.counters["time_per_particle"] =
        benchmark::Counter(Alive(systems), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(UpdateParticles)->Unit(benchmark::kMicrosecond);

// Update and draw, one texture for all emitters: through OpenGL on a headless context
// (llvmpipe without a GPU, so the frame includes software rasterization), or into a
// context that runs dry (batches counted and emptied without OpenGL), which measures the
// update and the batch append alone.
// Particles keep the angle of their direction (no spin): every quad is turned. With
// unturned set, their angles are cleared and every quad is drawn straight.
void Frames(benchmark::State& state, bool dry, bool unturned = false) {
    CYOXContext* ctx = CYOXContext::Create();
    CYOXContext* previous = CYOXContext::SetCurrent(ctx);
    YOXCoreCfg cfg;
    // The OpenGL context makes the texture; the frames go to it or to a dry twin.
    CYOXOpenGLESDC gl, dryDC;
    gl.SetCfg(&cfg);
    dryDC.SetCfg(&cfg);
    dryDC.SetDryRun(true);
    CYOXOpenGLESDC& dc = dry ? dryDC : gl;
    if (gl.Init(1024, 768, nullptr) != 1 || dryDC.Init(1024, 768, nullptr) != 1) {
        state.SkipWithError("no OpenGL context");
        CYOXContext::SetCurrent(previous);
        CYOXContext::Free(ctx);
        return;
    }
    CYOXDC* previousDC = YOXSetCurrentDC(&gl);
    CYOXTextureMgr& mgr = ctx->GetTextureMgr();
    mgr.SetTextureKind(YOX_TEXTURE_OPENGL);
    std::vector<YOXColor> pixels(8 * 8, kYOXWhite);
    mgr.Register(
        std::make_unique<IYOXTexture>(mgr, mgr.CreateTextureObject(pixels.data(), 8, 8, 8, true)),
        "spark.png");
    Sprite sprite;
    sprite.SetFile("spark.png");
    auto systems = Filled();
    for (auto& s : systems) {
        s.sprite = &sprite;
        if (unturned)
            for (auto& p : s.particles)
                p.fAngle = 0;
    }
    const YOXRect W{0, 1024, 0, 768};
    YOXSetCurrentDC(&dc);
    for (auto _ : state) {
        dc.BeginScene();
        for (auto& s : systems) {
            s.Update(0.0001f);
            s.Render(&dc, W);
        }
        dc.EndScene();
    }
    state.counters["particles"] = Alive(systems);
    state.counters["time_per_particle"] =
        benchmark::Counter(Alive(systems), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    state.counters["commands_per_frame"] = dc.GetLastFrameCommandCount();
    state.counters["drawn_per_frame"] = dc.GetLastFrameVertexCount() / 6;
    // One emitter alone.
    dc.BeginScene();
    systems[0].Render(&dc, W);
    dc.EndScene();
    state.counters["commands_one_emitter"] = dc.GetLastFrameCommandCount();
    if (dc.GetLastFrameCommandCount() == 0) state.SkipWithError("nothing was drawn");
    YOXSetCurrentDC(previousDC);
    sprite.Reset();
    systems.clear();
    CYOXContext::SetCurrent(previous);
    CYOXContext::Free(ctx);
}
void UpdateAndAppend(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(UpdateAndAppend)->Unit(benchmark::kMicrosecond);

void UpdateAndAppendUnturned(benchmark::State& state) {
    Frames(state, true, true);
}
BENCHMARK(UpdateAndAppendUnturned)->Unit(benchmark::kMicrosecond);

void UpdateAndDrawGL(benchmark::State& state) {
    Frames(state, false);
}
BENCHMARK(UpdateAndDrawGL)->Unit(benchmark::kMicrosecond);

}  // namespace
