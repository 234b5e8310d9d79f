#pragma once
// CYOXServiceHooks: where the services of a context (HTTP client, timers, script host,
// fonts, textures, audio, window dictionaries) plug into the tick, pause and resume, the
// language switch and automatic scaling. Each service fills its slots when it is created
// in the context; an empty slot is skipped.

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
    Step suspendTextures, restoreTextures;
    Step pauseAudio, resumeAudio;

    // ---- Language and scaling.
    Step languageToTemplates;            // "OnLanguage" to the window dictionaries
    std::function<void(int)> autoScale;  // font and dictionary scale by a factor

    static void Run(const Step& step) {
        if (step) step();
    }
};
