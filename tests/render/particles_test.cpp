// Particles, ".psi" records, the engine random source, animations and effect records:
// stored forms (byte by byte), behaviour frame by frame with a seeded random source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "common/YOXRandom.h"
#include "graphics/CYOXTextureMgr.h"
#include "property/CYOXEditHook.h"
#include "render/CRenderObject_Particle.h"
#include "render/CYOXRenderRegistry.h"
#include "render/picture_helpers.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "render/widget_test_helpers.h"
#include "services/CYOXTimerSystem.h"

namespace {

using yoxtest::SpriteBytes;

using yoxtest::Filling;
using yoxtest::Load;
using yoxtest::Stored;

// Appends the four bytes of f as they lie in memory to b and hands back what raw returns, so calls
// can be chained as in Write below.
Bytes& F(Bytes& b, float f) {
    return b.raw(&f, 4);
}

// A ".psi" record written from the file layout.
struct PsiBytes {
    // Offsets 0..3; the reader skips these four bytes, and the loading test below shows a stored
    // slot is not taken into spriteSlot.
    uint32_t slot = 0;
    int32_t emission = 100;
    float lifetime = -1, lifeMin = 1, lifeMax = 1, direction = 0, spread = 0;
    // The flag byte sits at offset 28; Write follows it with three filler bytes (0xAA, 0xBB, 0xCC)
    // at 29..31, so the tests can see that the reader skips them and the writer puts zeros there.
    uint8_t relative = 0;
    // Offsets 32..127 in file order: speed, gravity, radial and tangential acceleration as min/max
    // pairs (indices 0..7), size start/end/var (8..10), spin start/end/var (11..13), start colour
    // r,g,b,a (14..17), end colour r,g,b,a (18..21), then colour and alpha variation (22, 23).
    float rest[24] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0,  // speed .. spin
                      1, 1, 1, 1, 1, 1, 1, 1, 0, 0};             // colours, variations
    // Produces 4 + 4 + 5 * 4 + 4 + 24 * 4 = 128 bytes, the size the reader requires.
    Bytes Write() const {
        Bytes b;
        b.u32(slot).i32(emission);
        for (float f : {lifetime, lifeMin, lifeMax, direction, spread})
            F(b, f);
        b.u8(relative).u8(0xAA).u8(0xBB).u8(0xCC);
        for (float f : rest)
            F(b, f);
        return b;
    }
};

TEST(RandomSource, FollowsTheCongruentialRuleAndReplaysFromASeed) {
    // From seed 0 each call advances a 32-bit state as s * 214013 + 2531011, wrapping on overflow,
    // and scales its high 16 bits. The first call gives s = 2531011, s >> 16 = 38, so about
    // 0.00058.
    YOXRandomSeed(0);
    uint32_t s = 0;
    for (int i = 0; i < 5; ++i) {
        s = s * 214013u + 2531011u;
        EXPECT_FLOAT_EQ(YOXRandom(), float((s >> 16) * 1.5259021893143654e-05));
    }
    // Reseeding with the same value must replay the same ranged draws, and the ranged form must
    // stay within its bounds.
    YOXRandomSeed(77);
    const float a = YOXRandom(-2, 2), b = YOXRandom(10, 20);
    YOXRandomSeed(77);
    EXPECT_EQ(YOXRandom(-2, 2), a);
    EXPECT_EQ(YOXRandom(10, 20), b);
    EXPECT_GE(b, 10.0f);
    EXPECT_LE(b, 20.0f);
}

TEST(PsiFile, ReadsEveryFieldAndIgnoresThePointerSlot) {
    PsiBytes psi;
    psi.slot = 0xDEADBEEF;
    psi.emission = 250;
    psi.lifetime = 2.5f, psi.lifeMin = 0.5f, psi.lifeMax = 1.5f, psi.direction = 1.25f;
    psi.spread = 0.75f, psi.relative = 1;
    // Each float gets its index plus 0.5, so a wrong offset shows up as a wrong value; for example
    // fTangentialAccelMax is rest[7] and reads 7.5.
    for (int i = 0; i < 24; ++i)
        psi.rest[i] = float(i) + 0.5f;
    const Bytes bytes = psi.Write();
    // The record is 128 bytes: 4 + 4 + 5 * 4 + 4 + 24 * 4.
    ASSERT_EQ(bytes.size(), 128u);
    YOXParticleInfo info;
    ASSERT_TRUE(YOXReadParticleInfo(bytes.data(), bytes.size(), info));
    EXPECT_EQ(info.nEmission, 250);
    EXPECT_EQ(info.fLifetime, 2.5f);
    EXPECT_EQ(info.fParticleLifeMin, 0.5f);
    EXPECT_EQ(info.fParticleLifeMax, 1.5f);
    EXPECT_EQ(info.fDirection, 1.25f);
    EXPECT_EQ(info.fSpread, 0.75f);
    EXPECT_TRUE(info.bRelative);
    EXPECT_EQ(info.fSpeedMin, 0.5f);
    EXPECT_EQ(info.fTangentialAccelMax, 7.5f);
    EXPECT_EQ(info.fSpinVar, 13.5f);
    // Colours are stored r, g, b, a in this file, so start red is rest[14] and start alpha
    // rest[17].
    EXPECT_EQ(info.colColorStart.r, 14.5f);
    EXPECT_EQ(info.colColorStart.a, 17.5f);
    EXPECT_EQ(info.colColorEnd.r, 18.5f);
    EXPECT_EQ(info.colColorEnd.a, 21.5f);
    EXPECT_EQ(info.fColorVar, 22.5f);
    EXPECT_EQ(info.fAlphaVar, 23.5f);
    // Written back: the same bytes, padding zero.
    uint8_t out[128];
    YOXWriteParticleInfo(info, out);
    std::vector<uint8_t> expected = bytes.vec();
    // Bytes 29..31 are the filler after the relative flag; the writer emits zeros there, so only
    // those three bytes may differ from the input.
    expected[29] = expected[30] = expected[31] = 0;
    EXPECT_EQ(std::vector<uint8_t>(out, out + 128), expected);
}

TEST(PsiFile, DamagedRecordsAreRefused) {
    const Bytes good = PsiBytes().Write();
    YOXParticleInfo info;
    // A marker value, checked at the end, proves that no failed read wrote into info.
    info.nEmission = 9;
    // One byte short of 128 is refused, as is a null buffer with the full length.
    EXPECT_FALSE(YOXReadParticleInfo(good.data(), 127, info));
    EXPECT_FALSE(YOXReadParticleInfo(nullptr, 128, info));
    // A NaN placed at lifetime (8), spread (24), gravity min (40, rest[2]) or alpha variation
    // (124, rest[23]) makes the whole record be refused.
    for (size_t offset : {8u, 24u, 40u, 124u}) {
        std::vector<uint8_t> bad = good.vec();
        const float nan = std::nanf("");
        std::memcpy(bad.data() + offset, &nan, 4);
        EXPECT_FALSE(YOXReadParticleInfo(bad.data(), bad.size(), info)) << offset;
    }
    EXPECT_EQ(info.nEmission, 9) << "a refused record changes nothing";
}

TEST(ParticleObject, StoredFormAndProperties) {
    YOXRegisterRenderClasses();
    CRenderObject_Particle p;
    EXPECT_EQ(p.IsLoaded, 0);
    EXPECT_EQ(p.IsMoveParticle, 1);
    EXPECT_EQ(p.IsUpdateAllway, 0);
    // Defaults of a new object; fAge starts at -2.
    EXPECT_FLOAT_EQ(p.system.fUpdSpeed, 0.033333335f);
    EXPECT_EQ(p.system.fAge, -2.0f);
    p.psiFile = "fx/fire.psi";
    YOXParticleInfo& I = p.system.info;
    I.nEmission = 7;
    I.fLifetime = 1, I.fParticleLifeMin = 2, I.fParticleLifeMax = 3, I.fDirection = 4;
    I.fSpread = 5, I.bRelative = true;
    float* tail[] = {&I.fSpeedMin,
                     &I.fSpeedMax,
                     &I.fGravityMin,
                     &I.fGravityMax,
                     &I.fRadialAccelMin,
                     &I.fRadialAccelMax,
                     &I.fTangentialAccelMin,
                     &I.fTangentialAccelMax,
                     &I.fSizeStart,
                     &I.fSizeEnd,
                     &I.fSizeVar,
                     &I.fSpinStart,
                     &I.fSpinEnd,
                     &I.fSpinVar};
    for (int i = 0; i < 14; ++i)
        *tail[i] = 10.0f + float(i);
    I.colColorStart = {0.1f, 0.2f, 0.3f, 0.4f};
    I.colColorEnd = {0.5f, 0.6f, 0.7f, 0.8f};
    I.fColorVar = 0.9f, I.fAlphaVar = 0.95f;
    p.IsUpdateAllway = 1;

    // The object's own record differs from the .psi layout: relative is a whole int32, there is no
    // slot or filler, and each colour is stored alpha first (a, r, g, b), so the start colour
    // {0.1, 0.2, 0.3, 0.4} is written 0.4, 0.1, 0.2, 0.3.
    Bytes record;
    record.i32(7);
    for (float f : {1.f, 2.f, 3.f, 4.f, 5.f})
        F(record, f);
    record.i32(1);
    for (int i = 0; i < 14; ++i)
        F(record, 10.0f + float(i));
    for (float f : {0.4f, 0.1f, 0.2f, 0.3f, 0.8f, 0.5f, 0.6f, 0.7f, 0.9f, 0.95f})
        F(record, f);
    Bytes inner = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    // Stored form after the common fields: the .psi path, the nested info record, the nested
    // sprite, then three int32 values.
    inner.str("fx/fire.psi").nested(record).append(SpriteBytes().Nested()).i32(0).i32(1).i32(1);
    const Bytes expected = Bytes().nested(inner);
    EXPECT_EQ(Stored(p), expected.vec());
    // Loading the stored bytes and storing them again must give the same bytes.
    std::unique_ptr<IRender> back = Load("Particle", expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Stored(*back), expected.vec());

    for (const char* path :
         {"Particle:psiFile", "Particle:IsMoveParticle", "Particle:Info:nEmission",
          "Particle:Info:fSpinVar", "Particle:Info:colorStart:alpha", "Particle:Info:bRelative",
          "Particle:fInitAngleDelta", "Particle:fUpdSpeed", "Particle:Sprite:file"})
        EXPECT_GE(p.GetAttributeNameRef(path), 0) << path;
    // SetAttribute parses the text "33" into the int field the path names.
    const int e = p.GetAttributeNameRef("Particle:Info:nEmission");
    p.SetAttribute(e, "33");
    EXPECT_EQ(I.nEmission, 33);
}

class ParticleTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        YOXRegisterRenderClasses();
        ctx->GetTextureMgr().SetTextureKind(YOX_TEXTURE_IMAGE);
        // A fixed seed makes positions and spawn jitter repeat from run to run.
        YOXRandomSeed(12345);
        win = NewWindow("fx");
        ctx->GetWindowMgr().SetRoot(win);
        CYOXLayout& l = win->GetLayout();
        // A 100 x 80 window whose centre, (50, 40), is where the emitter is fired below.
        l.nLeft = 0, l.nRight = 100, l.nTop = 0, l.nBottom = 80;
        win->SetDirty();
        auto made = std::make_unique<CRenderObject_Particle>();
        p = made.get();
        win->AddRender(std::move(made));
        p->system.sprite = &p->sprite;
        p->system.info.nEmission = 100;
        p->system.info.fLifetime = -1;
        // A life of 5 s keeps particles alive through these short tests unless a test shortens it.
        p->system.info.fParticleLifeMin = p->system.info.fParticleLifeMax = 5;
        // With a step of 0 each update message runs one update; the fixed-step test shows that
        // each message advances 0.1 s.
        p->system.fUpdSpeed = 0;
        p->system.FireAt(50, 40);
    }
    void Tick() {
        CYOXMessage none;
        // The update message goes to the window, which passes it on to the particle object it
        // owns.
        win->ProcMessage("OnParticleUpdate", none, win);
    }
    CYOXWindow* win = nullptr;
    CRenderObject_Particle* p = nullptr;
};

TEST_F(ParticleTest, EmissionRateCarriesItsResidueAndThePoolHolds200) {
    Tick();
    // 100 particles per second over 0.1 s gives 10.
    EXPECT_EQ(p->system.nParticlesAlive, 10);
    p->system.Stop();
    // After Stop the first tick shows no particles. At 5 per second each tick owes 0.5 particles,
    // and the fraction carries over: 0.5 gives 0, 1.0 gives 1, 1.5 still 1, 2.0 gives 2.
    p->system.info.nEmission = 5;
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        Tick();
        counts.push_back(p->system.nParticlesAlive);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2}));
    // However large the rate, the live count stops at 200.
    p->system.info.nEmission = 1000000;
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(p->system.nParticlesAlive, 200);
}

TEST_F(ParticleTest, FixedStepRunsOneUpdatePerReachedStep) {
    // Ticks of 0.1 s add up to 0.1, then 0.2, with no update; 0.3 passes the 0.25 step once, emits
    // 100 * 0.25 = 25 particles and keeps 0.3 - 0.25 = 0.05 as residue.
    p->system.fUpdSpeed = 0.25f;
    Tick();
    Tick();
    EXPECT_EQ(p->system.nParticlesAlive, 0);
    Tick();  // 0.3 reached 0.25: one update of 0.25 s
    EXPECT_EQ(p->system.nParticlesAlive, 25);
    EXPECT_NEAR(p->system.fResidue, 0.05f, 1e-5f);
}

TEST_F(ParticleTest, ParticlesDieAtTheirTerminalAge) {
    p->system.info.fParticleLifeMin = p->system.info.fParticleLifeMax = 0.25f;
    // One particle per tick, each living 0.25 s: ages 0, 0.1 and 0.2 survive and a particle at 0.3
    // has died, so the count levels off at 3.
    p->system.info.nEmission = 10;
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        Tick();
        counts.push_back(p->system.nParticlesAlive);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 3, 3}));
    for (int i = 0; i < p->system.nParticlesAlive; ++i)
        EXPECT_LT(p->system.particles[i].fAge, 0.25f);
}

TEST_F(ParticleTest, PositionsMoveWithSpeedAndScaleAndReplayWithTheSeed) {
    YOXParticleInfo& I = p->system.info;
    I.nEmission = 30;
    I.fSpeedMin = I.fSpeedMax = 10;
    // Speed 10 along +x, 30 per second, gives 3 particles on the first tick.
    I.fDirection = 3.14159265f / 2;  // straight along +x
    Tick();
    ASSERT_EQ(p->system.nParticlesAlive, 3);
    std::vector<float> firstX;
    for (int i = 0; i < 3; ++i) {
        const YOXParticle& q = p->system.particles[i];
        // Spawned within 2 pixels of the fire point (50, 40) on each axis.
        EXPECT_GE(q.x, 48.0f);
        EXPECT_LE(q.x, 52.0f);
        EXPECT_GE(q.y, 38.0f);
        EXPECT_LE(q.y, 42.0f);
        EXPECT_NEAR(q.vx, 10.0f, 0.05f);
        EXPECT_NEAR(q.vy, 0.0f, 0.05f);
        firstX.push_back(q.x);
    }
    I.nEmission = 0;
    Tick();
    // One update moves each particle by its velocity times the system scale (1 here), so x grows
    // by 10, not by 10 * 0.1.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p->system.particles[i].x, firstX[size_t(i)] + 10.0f, 0.01f);
    // Zoomed: positions move by scale x velocity.
    CYOXMessage zoom;
    // The factor is serialized into the message and the message is switched to read mode, so the
    // zoom handler reads the same 2 back.
    float two = 2;
    zoom.SerialFloat(two);
    zoom.setMode(SM_READ);
    win->ProcMessage("OnZoom", zoom, win);
    win->ProcMessage("OnZoom", zoom, win);
    // Two zooms by 2 leave the system scale at 2 but the sprite scale at 4; the next update then
    // moves a particle by 2 * 10 = 20, so 30 past its first position.
    EXPECT_EQ(p->system.fScale, 2.0f);
    EXPECT_EQ(p->sprite.fScaleX, 4.0f);
    Tick();
    EXPECT_NEAR(p->system.particles[0].x, firstX[0] + 30.0f, 0.01f);

    // The same seed gives the same particles.
    YOXParticleSystem a, b;
    // Both systems start from seed 99 and the same settings; 50 per second over 0.1 s gives 5
    // particles, which must match byte for byte.
    for (YOXParticleSystem* s : {&a, &b}) {
        YOXRandomSeed(99);
        s->info = I;
        s->info.nEmission = 50;
        s->info.fSpread = 6.28f;
        s->fUpdSpeed = 0;
        s->FireAt(10, 10);
        s->FixedUpdate(0.1f);
    }
    ASSERT_EQ(a.nParticlesAlive, 5);
    EXPECT_EQ(std::memcmp(a.particles, b.particles, sizeof(YOXParticle) * 5), 0);
}

TEST_F(ParticleTest, ShortLivedParticlesGetNoChange) {
    YOXParticleInfo& I = p->system.info;
    // With a life of 0.005 s the per-second size, spin and alpha changes stay zero even though
    // start and end differ.
    I.fParticleLifeMin = I.fParticleLifeMax = 0.005f;
    I.fSizeStart = 1, I.fSizeEnd = 9;
    I.fSpinStart = 1, I.fSpinEnd = 9;
    Tick();
    ASSERT_GT(p->system.nParticlesAlive, 0);
    const YOXParticle& q = p->system.particles[0];
    EXPECT_EQ(q.fSizeDelta, 0.0f);
    EXPECT_EQ(q.fSpinDelta, 0.0f);
    EXPECT_EQ(q.colDelta.a, 0.0f);
}

TEST_F(ParticleTest, HiddenWindowsDoNotUpdateAndHideClearsAndStops) {
    // Showing the window gives the object a timer (non-zero id).
    win->ProcMessage("OnShow", *std::make_unique<CYOXMessage>(), win);
    EXPECT_NE(p->GetTimer(), 0u);
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    ASSERT_NE(timers, nullptr);
    // The second timer tick delivers the first update: 10 particles, as at 100 per second over one
    // update.
    timers->Tick(1);
    timers->Tick(1);
    EXPECT_EQ(p->system.nParticlesAlive, 10) << "the timer sends the first update";
    // While the object is invisible the timer's updates leave the particles as they are.
    p->IsVisible = 0;
    timers->Tick(100);
    EXPECT_EQ(p->system.nParticlesAlive, 10);
    p->IsVisible = 1;
    // A hidden window's emitter stands still unless it updates always.
    // Hiding clears the particles and stops the timer; a hidden window's emitter stands
    // still unless it updates always.
    CYOXMessage none;
    // Hiding empties the pool and drops the timer id to 0; later updates then do nothing until
    // IsUpdateAllway is set.
    win->Hide();
    EXPECT_EQ(p->system.nParticlesAlive, 0);
    EXPECT_EQ(p->GetTimer(), 0u);
    timers->Tick(100);
    win->ProcMessage("OnParticleUpdate", none, win);
    EXPECT_EQ(p->system.nParticlesAlive, 0);
    p->IsUpdateAllway = 1;
    win->ProcMessage("OnParticleUpdate", none, win);
    EXPECT_EQ(p->system.nParticlesAlive, 10);
}

TEST_F(ParticleTest, PsiFilesLoadOnDrawAndSaveWithTheirSlot) {
    CRenderObject_Particle fresh;
    fresh.psiFile = "missing.psi";
    // Drawing tries to load the .psi file; a missing file leaves IsLoaded at 0, so the next draw
    // tries again.
    fresh.Render(nullptr, {0, 100, 0, 80});
    EXPECT_EQ(fresh.IsLoaded, 0) << "a missing file is tried again later";
    // The first 100 of 128 bytes: too short, refused like the missing file.
    WriteFile(dir + "short.psi", PsiBytes().Write().text().substr(0, 100));
    fresh.psiFile = "short.psi";
    fresh.Render(nullptr, {0, 100, 0, 80});
    EXPECT_EQ(fresh.IsLoaded, 0);

    PsiBytes psi;
    psi.slot = 0x12345678;
    psi.emission = 42;
    WriteFile(dir + "ok.psi", psi.Write().text());
    fresh.psiFile = "ok.psi";
    fresh.Render(nullptr, {0, 100, 0, 80});
    EXPECT_EQ(fresh.IsLoaded, 1);
    EXPECT_EQ(fresh.system.info.nEmission, 42);
    EXPECT_EQ(fresh.system.info.spriteSlot, 0u) << "the stored slot is not taken";
    // On load the emitter is placed at the centre of the drawn rectangle {0, 100, 0, 80}, here
    // (50, 40).
    EXPECT_EQ(fresh.system.curX, 50.0f);
    EXPECT_EQ(fresh.system.curY, 40.0f);

    fresh.psiFile = "saved.psi";
    // Saving writes the current spriteSlot at offset 0, although loading ignores that field.
    fresh.system.info.spriteSlot = 0xCAFEF00D;
    fresh.DoCommand("SavePsi");
    const std::string saved = ReadFile(dir + "saved.psi");
    ASSERT_EQ(saved.size(), 128u);
    uint32_t slot;
    int32_t emission;
    std::memcpy(&slot, saved.data(), 4);
    std::memcpy(&emission, saved.data() + 4, 4);
    EXPECT_EQ(slot, 0xCAFEF00Du);
    EXPECT_EQ(emission, 42);
    // LoadPsi clears IsLoaded, so the next draw reads the file again.
    fresh.DoCommand("LoadPsi");
    EXPECT_EQ(fresh.IsLoaded, 0);
}

TEST(AnimateObject, StoredFormAndDefaults) {
    YOXRegisterRenderClasses();
    CRenderObject_Animate a;
    EXPECT_EQ(a.PlayMode, 0);
    EXPECT_EQ(a.Delay, 1);
    EXPECT_EQ(a.FrameCount, 1u);
    EXPECT_EQ(a.Start, 1);
    a.PlayMode = 1, a.FrameCount = 6, a.Image = "walk", a.Start = 3, a.Delay = 2;
    a.sprite.SetFile("hero.png");
    Bytes inner = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    SpriteBytes s;
    s.file = "hero.png";
    // Stored order after the common fields: PlayMode int32, FrameCount uint32, Image string, Start
    // int32, Delay int32, then the nested sprite.
    inner.i32(1).u32(6).str("walk").i32(3).i32(2).append(s.Nested());
    const Bytes expected = Bytes().nested(inner);
    EXPECT_EQ(Stored(a), expected.vec());
    std::unique_ptr<IRender> back = Load("Animate", expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Stored(*back), expected.vec());
    EXPECT_GE(a.GetAttributeNameRef("Animate:FrameCount"), 0);
    EXPECT_GE(a.GetAttributeNameRef("Animate:Sprite:file"), 0);
}

TEST(AnimateObject, FrameSequencesByMode) {
    struct Case {
        int mode, delay;
        // The image name is Image followed by the frame number. With Delay 1 each frame lasts two
        // draws: mode 0 loops f1..f3, mode 1 runs to f3 and back to f1, mode 2 runs f1..f4; with
        // Delay 0 the name stays empty.
        std::vector<std::string> names;  // image name after each draw
    } cases[] = {
        {0, 1, {"f1", "f1", "f2", "f2", "f3", "f3", "f1", "f1"}},
        {1, 1, {"f1", "f1", "f2", "f2", "f3", "f3", "f3", "f3", "f2", "f2", "f1", "f1", "f1"}},
        {2, 1, {"f1", "f1", "f2", "f2", "f3", "f3", "f4"}},
        {0, 0, {"", "", ""}},
    };
    for (const Case& c : cases) {
        CRenderObject_Animate a;
        a.PlayMode = c.mode;
        a.Delay = c.delay;
        a.FrameCount = 3;
        a.Image = "f";
        a.Current = c.delay;  // the first draw changes the image
        std::vector<std::string> names;
        for (size_t i = 0; i < c.names.size(); ++i) {
            a.Render(nullptr, {0, 10, 0, 10});
            names.push_back(a.sprite.ImageName.str());
        }
        EXPECT_EQ(names, c.names) << "mode " << c.mode << " delay " << c.delay;
    }
}

TEST(EffectObject, RecordsLoadAndStoreUnchanged) {
    YOXRegisterRenderClasses();
    CRenderObject_Effect e;
    EXPECT_EQ(e.IsRender(), 0);
    // The object does not draw itself, but it handles OnLoad.
    EXPECT_TRUE(e.HasHandler("OnLoad"));
    Bytes inner = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    // Effect count, then per effect: three name strings, two floats, an int32 and a uint32, then
    // two lists, each an int32 count followed by (int32, string) pairs.
    inner.i32(2);
    inner.str("a").str("b").str("c");
    F(inner, 1.5f);
    F(inner, -2.0f);
    inner.i32(30).u32(7).i32(1).i32(5).str("x").i32(0);
    inner.str("").str("").str("");
    F(inner, 0);
    F(inner, 0);
    // The second effect has empty names, zero floats, an empty first list and a second list of (1,
    // "p") and (2, "q").
    inner.i32(9).u32(0).i32(0).i32(2).i32(1).str("p").i32(2).str("q");
    const Bytes expected = Bytes().nested(inner);
    std::unique_ptr<IRender> back = Load("EffectLogic", expected);
    ASSERT_NE(back, nullptr);
    auto* fx = dynamic_cast<CRenderObject_Effect*>(back.get());
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->effects.size(), 2u);
    EXPECT_EQ(fx->effects[0].name[2], "c");
    EXPECT_EQ(fx->effects[0].lists[0].size(), 1u);
    EXPECT_EQ(fx->effects[1].lists[1][1].second, "q");
    // nCached is not part of the record; each loaded effect holds -1 there.
    EXPECT_EQ(fx->effects[1].nCached, -1);
    EXPECT_EQ(Stored(*back), expected.vec());

    // A count larger than the data ends the load without a huge allocation.
    Bytes bad = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    // A count of 0x7FFFFFFF with no entries after it: the load either yields no object or one with
    // no effects.
    bad.i32(0x7FFFFFFF);
    std::unique_ptr<IRender> damaged = Load("EffectLogic", Bytes().nested(bad));
    EXPECT_TRUE(!damaged || dynamic_cast<CRenderObject_Effect*>(damaged.get())->effects.empty());
}

}  // namespace
