#pragma once
// CYOXServiceHooks: where the services of a context (HTTP client, timers, script host,
// fonts, audio) plug into the tick, pause and resume and automatic scaling. Each
// service fills its slots when it is created in the context; an empty slot is skipped.

#include <cstdint>
#include <functional>

struct CYOXServiceHooks {
    using Step = std::function<void()>;

    // ---- Frame steps, in the order the tick runs them.
    Step completeHttp;                            // hand one completed request to its handler
    std::function<void(uint32_t)> advanceTimers;  // elapsed engine milliseconds
    Step deliverNotifications;                    // queued host notifications to their handlers
    Step resumeCoroutines;                        // script jobs that have finished
    Step runPostedCallbacks;

    // ---- Pause and resume.
    Step pauseHttp, resumeHttp;
    Step suspendFonts, restoreFonts;
    Step pauseAudio, resumeAudio;

    // ---- Automatic scaling: the font service's scale is multiplied by the factor.
    std::function<void(int)> scaleFonts;

    static void Run(const Step& step) {
        if (step) step();
    }
};
