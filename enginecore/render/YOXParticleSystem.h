#pragma once
// The particle system behind "Particle": a parameter record (the 128-byte ".psi" layout),
// an emitter that moves and fires, and a fixed pool of up to 200 particles updated in
// steps and drawn with one sprite.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "graphics/YOXSpriteQuad.h"

class CYOXDC;
class Sprite;
struct YOXRect;

struct YOXParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

// The parameter record; field order is the file's.
struct YOXParticleInfo {
    uint32_t spriteSlot = 0;  // opaque 4 bytes kept only for saving; never an address
    int32_t nEmission = 0;
    float fLifetime = 0;
    float fParticleLifeMin = 0;
    float fParticleLifeMax = 0;
    float fDirection = 0;
    float fSpread = 0;
    bool bRelative = false;
    float fSpeedMin = 0;
    float fSpeedMax = 0;
    float fGravityMin = 0;
    float fGravityMax = 0;
    float fRadialAccelMin = 0;
    float fRadialAccelMax = 0;
    float fTangentialAccelMin = 0;
    float fTangentialAccelMax = 0;
    float fSizeStart = 0;
    float fSizeEnd = 0;
    float fSizeVar = 0;
    float fSpinStart = 0;
    float fSpinEnd = 0;
    float fSpinVar = 0;
    YOXParticleColor colColorStart;
    YOXParticleColor colColorEnd;
    float fColorVar = 0;
    float fAlphaVar = 0;
};

constexpr size_t kParticleInfoSize = 128;

// Decodes a ".psi" record. False (out untouched) when fewer than 128 bytes are given or a
// value is not a finite number.
bool YOXReadParticleInfo(const uint8_t* data, size_t size, YOXParticleInfo& out);
// Encodes the record into 128 bytes (padding zero).
void YOXWriteParticleInfo(const YOXParticleInfo& info, uint8_t out[kParticleInfoSize]);

struct YOXParticle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float fGravity = 0;
    float fRadialAccel = 0;
    float fTangentialAccel = 0;
    float fSpin = 0, fSpinDelta = 0;
    float fAngle = 0;
    float fSize = 0, fSizeDelta = 0;
    YOXParticleColor col, colDelta;
    float fAge = 0;
    float fTerminalAge = 0;
};

class YOXParticleSystem {
public:
    static constexpr int kMaxParticles = 200;
    static constexpr float kNotEmitting = -2.0f;

    YOXParticleInfo info;
    float fUpdSpeed = 0.033333335f;
    float fResidue = 0;  // step accumulator
    float fInitAngleDelta = 0;
    float fAge = kNotEmitting;
    float fEmissionResidue = 0;
    float prevX = 0, prevY = 0;
    float curX = 0, curY = 0;
    float offsetX = 0, offsetY = 0;
    float fScale = 1.0f;
    int32_t nParticlesAlive = 0;
    YOXParticle particles[kMaxParticles];
    Sprite* sprite = nullptr;  // bound by the owner; not owned

    void MoveTo(float x, float y, bool moveParticles);
    void Fire();
    void FireAt(float x, float y);
    void Stop() { nParticlesAlive = 0; }
    // One timer step of dt seconds through the fixed update step.
    void FixedUpdate(float dt);
    void Update(float dt);
    // Draws every living particle with the bound sprite inside W.
    void Render(CYOXDC* dc, const YOXRect& W);

private:
    // The angle each slot was last drawn with and its turn.
    struct TurnCache {
        float angle = std::numeric_limits<float>::quiet_NaN();
        YOXTurn turn;
    };
    TurnCache m_turns[kMaxParticles];
};

// The emitter's fast sine (angle brought into -pi..pi first) and cosine.
float YOXFastSin(float x);
inline float YOXFastCos(float x) {
    return YOXFastSin(x + 1.5707963f);
}
