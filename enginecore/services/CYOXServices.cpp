/*
 * Creates the context's timer system and HTTP client lazily and wires each into the context's
 * service hooks when it is first made. The hooks' lambdas hold raw pointers to the objects the
 * unique pointers own. Audio needs no object: UseAudio installs hooks that drive the process-wide
 * audio engine. The destructor stops the client, clears the hooks, then frees the client and the
 * timers.
 */
#include "services/CYOXServices.h"

#include "common/CYOXContext.h"
#include "services/CYOXAudio.h"
#include "services/CYOXCurl.h"
#include "services/CYOXTimerSystem.h"
#include "services/YOXCoreCfg.h"

CYOXServices::CYOXServices(CYOXContext& context) : m_context(context) {}

CYOXServices::~CYOXServices() {
    Stop();
    // The tick must not reach a freed service.
    CYOXServiceHooks& hooks = m_context.GetServiceHooks();
    hooks.advanceTimers = nullptr;
    hooks.completeHttp = hooks.pauseHttp = hooks.resumeHttp = nullptr;
    hooks.pauseAudio = hooks.resumeAudio = nullptr;
    m_pCurl.reset();
    m_pTimers.reset();
}

CYOXTimerSystem& CYOXServices::GetTimerSystem() {
    if (!m_pTimers) {
        m_pTimers = std::make_unique<CYOXTimerSystem>(m_context);
        // The lambda captures a raw pointer, which stays valid until the destructor clears this
        // hook.
        m_context.GetServiceHooks().advanceTimers = [timers = m_pTimers.get()](uint32_t elapsed) {
            timers->Tick(elapsed);
        };
    }
    return *m_pTimers;
}

CYOXCurl& CYOXServices::GetCurl() {
    if (!m_pCurl) {
        m_pCurl = std::make_unique<CYOXCurl>(m_context);
        CYOXServiceHooks& hooks = m_context.GetServiceHooks();
        CYOXCurl* curl = m_pCurl.get();
        hooks.completeHttp = [curl] { curl->DeliverResponse(); };
        hooks.pauseHttp = [curl] { curl->Pause(); };
        hooks.resumeHttp = [curl] { curl->Resume(); };
        // Created while the engine is paused: paused as well.
        YOXCoreCfg& cfg = m_context.GetCfg();
        if (cfg.GetBool("IsNotActive", cfg.RefSlot(eRef_IsNotActive))) curl->Pause();
    }
    return *m_pCurl;
}

void CYOXServices::UseAudio() {
    CYOXServiceHooks& hooks = m_context.GetServiceHooks();
    // Installs the pair only once: an existing pause hook makes the call do nothing.
    if (hooks.pauseAudio) return;
    hooks.pauseAudio = [] {
        SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
        audio->pauseAllEffects();
        audio->pauseBackgroundMusic();
    };
    hooks.resumeAudio = [] {
        SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
        audio->resumeAllEffects();
        audio->resumeBackgroundMusic();
    };
}

void CYOXServices::Stop() {
    // A client that was never created is skipped; timers have nothing to cancel here.
    if (m_pCurl) m_pCurl->Stop();
}
