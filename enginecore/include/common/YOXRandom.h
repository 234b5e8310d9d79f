#pragma once
// The engine's process-wide random source: a 32-bit linear congruential state (0 at start)
// that tests and replays can seed, so particle effects repeat exactly.

#include <cstdint>

// Sets the state.
void YOXRandomSeed(uint32_t seed);
uint32_t YOXRandomState();
// Advances the state and returns a value in 0..1.
float YOXRandom();
// a + r * (b - a) for the next value r.
inline float YOXRandom(float a, float b) {
    return a + YOXRandom() * (b - a);
}
