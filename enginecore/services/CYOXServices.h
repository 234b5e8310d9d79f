#pragma once
// CYOXServices: the services of one engine context that scripts and components reach by
// `Instance()`: timers, the HTTP client, configuration tables, path lines and audio. Each
// is created on first use and plugs its steps into the context's tick hooks then.
//
// The context stops the services (pending transfers cancelled, worker joined, sound
// stopped) before it takes its windows down, and frees them after the windows are gone
// (components kill their timers as they go) but while the Lua host still lives.

#include <memory>

class CYOXContext;
class CYOXCurl;
class CYOXTimerSystem;

class CYOXServices {
public:
    explicit CYOXServices(CYOXContext& context);
    ~CYOXServices();
    CYOXServices(const CYOXServices&) = delete;
    CYOXServices& operator=(const CYOXServices&) = delete;

    CYOXTimerSystem& GetTimerSystem();
    CYOXTimerSystem* FindTimerSystem() const { return m_pTimers.get(); }

    // The HTTP client (its worker starts with it).
    CYOXCurl& GetCurl();
    CYOXCurl* FindCurl() const { return m_pCurl.get(); }

    // Pauses and resumes the process's audio with this context's engine.
    void UseAudio();

    // Cancels what runs on other threads and silences audio; the services stay usable
    // for the rest of the shut-down.
    void Stop();

private:
    CYOXContext& m_context;
    std::unique_ptr<CYOXTimerSystem> m_pTimers;
    std::unique_ptr<CYOXCurl> m_pCurl;
};
