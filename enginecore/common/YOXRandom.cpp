/*
 * A shared linear congruential generator whose state can be seeded and read back, so a sequence
 * can be replayed.
 */
#include "common/YOXRandom.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_state{0};
}

void YOXRandomSeed(uint32_t seed) {
    g_state.store(seed, std::memory_order_relaxed);
}

uint32_t YOXRandomState() {
    return g_state.load(std::memory_order_relaxed);
}

float YOXRandom() {
    const uint32_t s = g_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_state.store(s, std::memory_order_relaxed);
    // Only the upper 16 bits of the new state feed the returned float.
    return static_cast<float>((s >> 16) * 1.5259021893143654e-05);
}
