// Linked into every OpenGL test program. Mesa's software renderer draws on the calling
// thread and keeps no shader cache on disk, so no helper threads are alive when the leak
// check stops the process at exit. Settings made by the caller are kept.
#include <cstdlib>

namespace {
const bool kMesaSettings = [] {
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();
}  // namespace
