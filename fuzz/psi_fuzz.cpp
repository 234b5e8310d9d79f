// Particle parameter file: arbitrary bytes read as a ".psi" record. A read either fails or
// gives a record that writes back to the same 128 bytes (padding aside) and runs an emitter
// for a few steps without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/YOXRandom.h"
#include "render/YOXParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    YOXParticleInfo info;
    if (!YOXReadParticleInfo(data, size, info)) return 0;
    uint8_t out[kParticleInfoSize];
    YOXWriteParticleInfo(info, out);
    // Everything but the three padding bytes after the flag comes back unchanged.
    if (std::memcmp(out, data, 28) != 0 || std::memcmp(out + 32, data + 32, 96) != 0 ||
        out[28] != (data[28] != 0 ? 1 : 0))
        std::abort();
    YOXRandomSeed(1);
    static YOXParticleSystem system;
    system = YOXParticleSystem();
    system.info = info;
    system.FireAt(50, 50);
    for (int i = 0; i < 8; ++i) {
        system.MoveTo(50.0f + float(i), 50, true);
        system.Fire();
        system.FixedUpdate(0.1f);
        if (system.nParticlesAlive < 0 || system.nParticlesAlive > YOXParticleSystem::kMaxParticles)
            std::abort();
    }
    return 0;
}
