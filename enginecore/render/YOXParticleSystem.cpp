/*
 * Implements particle emission, simulation and drawing, plus the 128-byte parameter record's
 * encoding. Fire or FireAt start the emitter, MoveTo moves it between steps, FixedUpdate cuts
 * timer time into fixed Update steps, and Render turns each living particle into one sprite quad.
 * Update ages particles, removes dead ones, then spawns new ones along the segment the emitter
 * travelled since the last step. fAge holds the emitter state: kNotEmitting stops spawning, -1
 * emits without end, and other values count up to info.fLifetime.
 */
#include "render/YOXParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/YOXRandom.h"
#include "graphics/CYOXDC.h"
#include "graphics/Sprite.h"

namespace {

constexpr float kPi = 3.14159265f;

// Reciprocals 1 / m for m up to 512.
struct Reciprocals {
    // Slot m holds 1/m for m from 1 to 512; slot 0 stays 0 and Inverse never reads it.
    float v[513];
    Reciprocals() {
        v[0] = 0;
        for (int m = 1; m <= 512; ++m)
            v[m] = 1.0f / static_cast<float>(m);
    }
};
const Reciprocals& Table() {
    static const Reciprocals table;
    return table;
}

// 100 / m with m = lifetime x 100 truncated; 0 for a lifetime under 0.01 s (such particles
// keep their size, spin and colour).
float Inverse(float lifetime) {
    // Spin, size and colour deltas times this reach their end values at the particle's death: 2.5
    // s gives 100/250 = 0.4, and 0.017 s counts as 1 hundredth and gives 100. Past 512 hundredths
    // it divides directly; too large for int32 gives 0.
    const float hundred = lifetime * 100.0f;
    if (!(hundred >= 1.0f)) return 0.0f;
    if (hundred <= 512.0f) return 100.0f * Table().v[static_cast<int>(hundred)];
    if (!(hundred < 2147483520.0f)) return 0.0f;
    return 100.0f / static_cast<float>(static_cast<int32_t>(hundred));
}

float F32(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}
void PutF32(uint8_t* p, float f) {
    std::memcpy(p, &f, 4);
}

}  // namespace

float YOXFastSin(float x) {
    // Wraps by one period only, so inputs beyond about three pi stay outside -pi..pi. y is a
    // parabola in x, then corrected once by blending in y times its absolute value with weight
    // 0.225.
    if (x < -kPi)
        x += 2 * kPi;
    else if (x > kPi)
        x -= 2 * kPi;
    const float y = 1.27323954f * x - 0.405284735f * x * std::fabs(x);
    return 0.225f * (y * std::fabs(y) - y) + y;
}

bool YOXReadParticleInfo(const uint8_t* data, size_t size, YOXParticleInfo& out) {
    // Decodes into a local copy so out keeps its old value on any failure. Layout: bytes 0-3 the
    // opaque slot, 4-7 the emission rate, 8-27 five floats, byte 28 the relative flag, 29-31
    // unused, 32-127 twenty-four floats.
    if (!data || size < kParticleInfoSize) return false;
    YOXParticleInfo in;
    std::memcpy(&in.spriteSlot, data, 4);  // kept as bytes, never used
    std::memcpy(&in.nEmission, data + 4, 4);
    float* floats1[] = {&in.fLifetime, &in.fParticleLifeMin, &in.fParticleLifeMax, &in.fDirection,
                        &in.fSpread};
    for (int i = 0; i < 5; ++i)
        *floats1[i] = F32(data + 8 + 4 * i);
    in.bRelative = data[28] != 0;
    float* floats2[] = {&in.fSpeedMin,
                        &in.fSpeedMax,
                        &in.fGravityMin,
                        &in.fGravityMax,
                        &in.fRadialAccelMin,
                        &in.fRadialAccelMax,
                        &in.fTangentialAccelMin,
                        &in.fTangentialAccelMax,
                        &in.fSizeStart,
                        &in.fSizeEnd,
                        &in.fSizeVar,
                        &in.fSpinStart,
                        &in.fSpinEnd,
                        &in.fSpinVar,
                        &in.colColorStart.r,
                        &in.colColorStart.g,
                        &in.colColorStart.b,
                        &in.colColorStart.a,
                        &in.colColorEnd.r,
                        &in.colColorEnd.g,
                        &in.colColorEnd.b,
                        &in.colColorEnd.a,
                        &in.fColorVar,
                        &in.fAlphaVar};
    for (int i = 0; i < 24; ++i) {
        *floats2[i] = F32(data + 32 + 4 * i);
        if (!std::isfinite(*floats2[i])) return false;
    }
    for (float* f : floats1)
        if (!std::isfinite(*f)) return false;
    out = in;
    return true;
}

void YOXWriteParticleInfo(const YOXParticleInfo& in, uint8_t out[kParticleInfoSize]) {
    // Zeroing first keeps the unused bytes 29-31 at zero.
    std::memset(out, 0, kParticleInfoSize);
    std::memcpy(out, &in.spriteSlot, 4);
    std::memcpy(out + 4, &in.nEmission, 4);
    const float floats1[] = {in.fLifetime, in.fParticleLifeMin, in.fParticleLifeMax, in.fDirection,
                             in.fSpread};
    for (int i = 0; i < 5; ++i)
        PutF32(out + 8 + 4 * i, floats1[i]);
    out[28] = in.bRelative ? 1 : 0;
    const float floats2[] = {in.fSpeedMin,
                             in.fSpeedMax,
                             in.fGravityMin,
                             in.fGravityMax,
                             in.fRadialAccelMin,
                             in.fRadialAccelMax,
                             in.fTangentialAccelMin,
                             in.fTangentialAccelMax,
                             in.fSizeStart,
                             in.fSizeEnd,
                             in.fSizeVar,
                             in.fSpinStart,
                             in.fSpinEnd,
                             in.fSpinVar,
                             in.colColorStart.r,
                             in.colColorStart.g,
                             in.colColorStart.b,
                             in.colColorStart.a,
                             in.colColorEnd.r,
                             in.colColorEnd.g,
                             in.colColorEnd.b,
                             in.colColorEnd.a,
                             in.fColorVar,
                             in.fAlphaVar};
    for (int i = 0; i < 24; ++i)
        PutF32(out + 32 + 4 * i, floats2[i]);
}

void YOXParticleSystem::MoveTo(float x, float y, bool moveParticles) {
    // Dragging particles shifts prev by the same amount, so the next spawn segment does not span
    // the move. Otherwise a stopped emitter snaps prev to the new point, while an emitting one
    // keeps the old position so new particles spread along the path.
    if (moveParticles) {
        const float dx = x - curX, dy = y - curY;
        for (int i = 0; i < nParticlesAlive; ++i) {
            particles[i].x += dx;
            particles[i].y += dy;
        }
        prevX += dx;
        prevY += dy;
    } else if (fAge == kNotEmitting) {
        prevX = x;
        prevY = y;
    } else {
        prevX = curX;
        prevY = curY;
    }
    curX = x;
    curY = y;
}

void YOXParticleSystem::Fire() {
    // A lifetime of exactly -1 sets fAge to -1, which Update never advances or switches off, so
    // emission does not end by itself.
    fAge = info.fLifetime == -1.0f ? -1.0f : 0.0f;
    fResidue = 0;
}

void YOXParticleSystem::FireAt(float x, float y) {
    fAge = kNotEmitting;
    prevX = curX = x;
    prevY = curY = y;
    Fire();
}

void YOXParticleSystem::FixedUpdate(float dt) {
    // A step of 0 passes dt straight to Update. Otherwise at most one fixed step runs per call and
    // the residue is drained below one step: with a step of 1/30 s and dt 0.1, one 1/30 s Update
    // runs and the rest is dropped.
    if (fUpdSpeed == 0.0f) {
        Update(dt);
        return;
    }
    fResidue += dt;
    if (fResidue >= fUpdSpeed) {
        Update(fUpdSpeed);
        while (fResidue >= fUpdSpeed)
            fResidue -= fUpdSpeed;
    }
}

void YOXParticleSystem::Update(float dt) {
    // Negative ages (kNotEmitting or the endless -1) are not advanced; a timed emitter switches
    // off once its age reaches the lifetime.
    if (fAge >= 0) {
        fAge += dt;
        if (fAge >= info.fLifetime) fAge = kNotEmitting;
    }

    // The emitter's fields in locals: the compiler cannot tell that the particles' float
    // stores leave them alone and would read them again for every particle.
    const float cx = curX, cy = curY, scale = fScale;
    int alive = nParticlesAlive;
    for (int i = 0; i < alive;) {
        YOXParticle& p = particles[i];
        p.fAge += dt;
        if (p.fAge >= p.fTerminalAge) {
            // The last living particle fills the dead slot and i stays, so that particle is
            // updated later in this same pass.
            p = particles[--alive];
            continue;
        }
        // Unit vector from emitter to particle: radial acceleration acts along it, tangential
        // along its perpendicular; a particle exactly at the emitter gets neither.
        float ax = p.x - cx, ay = p.y - cy;
        const float len = std::sqrt(ax * ax + ay * ay);
        if (len > 0) {
            ax /= len;
            ay /= len;
        } else {
            ax = ay = 0;
        }
        p.vx += dt * (p.fRadialAccel * ax - p.fTangentialAccel * ay);
        p.vy += dt * (p.fRadialAccel * ay + p.fTangentialAccel * ax);
        p.vy += p.fGravity * dt;
        p.x += scale * p.vx;
        p.y += scale * p.vy;
        p.fSpin += p.fSpinDelta * dt;
        p.fSize += p.fSizeDelta * dt;
        p.col.r += p.colDelta.r * dt;
        p.col.g += p.colDelta.g * dt;
        p.col.b += p.colDelta.b * dt;
        p.col.a += p.colDelta.a * dt;
        ++i;
    }
    nParticlesAlive = alive;

    if (fAge != kNotEmitting) {
        // Fractions carry over: at 50 per second and a 1/30 s step, 1.667 spawns 1 leaving 0.667,
        // then 2.333 spawns 2 leaving 0.333. Negative rates spawn none.
        const float n = static_cast<float>(info.nEmission) * dt + fEmissionResidue;
        // Never more than the pool can take; a damaged rate cannot overflow the count.
        const float capped = std::isfinite(n) ? std::fmin(std::fmax(n, -1e6f), 1e6f) : 0.0f;
        const int k = static_cast<int>(capped);
        fEmissionResidue = capped - static_cast<float>(k);
        const YOXParticleInfo& I = info;
        for (int j = 0; j < k && nParticlesAlive < kMaxParticles; ++j) {
            YOXParticle& p = particles[nParticlesAlive++];
            p.fAge = 0;
            p.fTerminalAge = YOXRandom(I.fParticleLifeMin, I.fParticleLifeMax);
            const float inverse = Inverse(p.fTerminalAge);
            const float t = YOXRandom(0, 1);
            // A random point on the segment from the previous to the current emitter position,
            // then jittered by up to 2 units times fScale per axis.
            p.x = prevX + t * (curX - prevX);
            p.y = prevY + t * (curY - prevY);
            p.x += fScale * YOXRandom(-2, 2);
            p.y += fScale * YOXRandom(-2, 2);
            float direction = I.fDirection - kPi / 2 + YOXRandom(0, I.fSpread) - I.fSpread / 2;
            // With bRelative the spread is turned by the angle of the emitter's displacement since
            // the previous step.
            if (I.bRelative) direction += std::atan2(prevY - curY, prevX - curX) + kPi / 2;
            const float speed = YOXRandom(I.fSpeedMin, I.fSpeedMax);
            p.vx = YOXFastCos(direction) * speed;
            p.vy = YOXFastSin(direction) * speed;
            p.fGravity = YOXRandom(I.fGravityMin, I.fGravityMax);
            p.fRadialAccel = YOXRandom(I.fRadialAccelMin, I.fRadialAccelMax);
            p.fTangentialAccel = YOXRandom(I.fTangentialAccelMin, I.fTangentialAccelMax);
            // Size, spin and colour start at a random point between the start value and the Var
            // fraction of the way to the end value; their deltas carry them to the end value over
            // the lifetime.
            p.fSize =
                YOXRandom(I.fSizeStart, I.fSizeStart + (I.fSizeEnd - I.fSizeStart) * I.fSizeVar);
            p.fSizeDelta = (I.fSizeEnd - p.fSize) * inverse;
            p.fSpin =
                YOXRandom(I.fSpinStart, I.fSpinStart + (I.fSpinEnd - I.fSpinStart) * I.fSpinVar);
            p.fSpinDelta = (I.fSpinEnd - p.fSpin) * inverse;
            p.fAngle = std::atan2(p.vy, p.vx) + fInitAngleDelta;
            const YOXParticleColor& s = I.colColorStart;
            const YOXParticleColor& e = I.colColorEnd;
            p.col.r = YOXRandom(s.r, s.r + (e.r - s.r) * I.fColorVar);
            p.col.g = YOXRandom(s.g, s.g + (e.g - s.g) * I.fColorVar);
            p.col.b = YOXRandom(s.b, s.b + (e.b - s.b) * I.fColorVar);
            p.col.a = YOXRandom(s.a, s.a + (e.a - s.a) * I.fAlphaVar);
            p.colDelta.r = (e.r - p.col.r) * inverse;
            p.colDelta.g = (e.g - p.col.g) * inverse;
            p.colDelta.b = (e.b - p.col.b) * inverse;
            p.colDelta.a = (e.a - p.col.a) * inverse;
        }
    }
    prevX = curX;
    prevY = curY;
}

namespace {
// The particle's colour as bytes: each channel times 255, truncated, 0 below 0 (and for
// NaN), 255 from 255 on.
YOXColor ColourOf(const YOXParticleColor& c) {
#if defined(__SSE2__)
    static_assert(sizeof(YOXParticleColor) == 4 * sizeof(float));
    // max(x, 0) gives 0 for NaN as Channel does; truncation then never leaves 0..255.
    const __m128 v = _mm_mul_ps(_mm_loadu_ps(&c.r), _mm_set1_ps(255.0f));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i i = _mm_cvttps_epi32(clamped);
    // Saturating packs bring the four int32 channels to bytes; the low 32 bits then hold r, g, b,
    // a from the lowest byte up.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    return static_cast<YOXColor>(_mm_cvtsi128_si32(bytes));
#else
    auto channel = [](float v) -> uint32_t {
        const float c = v * 255.0f;
        if (!(c > 0)) return 0;
        return c >= 255.0f ? 255 : static_cast<uint32_t>(c);
    };
    return YOXMakeColor(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
#endif
}
int32_t Coord(float v) {
    // Truncates toward zero inside plus or minus 1e9 and clamps outside; NaN fails the first test
    // and gives the lower bound.
    if (!(v > -1e9f)) return -1000000000;
    return v < 1e9f ? static_cast<int32_t>(v) : 1000000000;
}
}  // namespace

// The sprite is resolved once; every particle becomes one quad of a run that the context
// appends in one go. A particle keeps its angle unless it spins, so the turn of its last
// drawn angle is kept by slot and computed again only when the angle changed.
void YOXParticleSystem::Render(CYOXDC* dc, const YOXRect& W) {
    if (!dc || !sprite) return;
    YOXSpriteSource source;
    if (!sprite->PrepareQuads(W, source)) return;
    const float scaleX = sprite->fScaleX;
    YOXSpriteQuad quads[kMaxParticles];
    int n = 0;
    // The clamp keeps the loop inside both the particle pool and the quad array.
    const int alive = std::clamp(nParticlesAlive, 0, kMaxParticles);
    for (int i = 0; i < alive; ++i) {
        const YOXParticle& p = particles[i];
        const float angle = p.fSpin * p.fAge + p.fAngle;
        TurnCache& cached = m_turns[i];
        // Written as negated equality so a NaN angle, the cache's initial value included, always
        // recomputes the turn.
        if (!(cached.angle == angle)) {
            cached.angle = angle;
            cached.turn = YOXTurnOf(angle);
        }
        const float scale = scaleX * p.fSize;
        const YOXColor colour = ColourOf(p.col);
        // n grows only by what MakeQuad reports, so a particle that yields no quad leaves no gap
        // in the run.
        n += Sprite::MakeQuad(source, Coord(p.x + offsetX), Coord(p.y + offsetY), angle,
                              cached.turn, scale, scale, colour, quads[n]);
    }
    if (n > 0) dc->DrawSpriteQuads(source.texture, source.rect, quads, n);
}
