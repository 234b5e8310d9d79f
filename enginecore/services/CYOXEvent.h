#pragma once
// CYOXEvent: an auto-reset event for scripts. Initialize creates it (the name is only a
// label); SetEvent signals it and releases one Wait, after which it is unsignalled again.
// Before Initialize, Wait returns false at once and SetEvent does nothing.

#include <condition_variable>
#include <mutex>
#include <string>

class CYOXEvent {
public:
    void Initialize(const char* name);
    bool IsInitialized() const;
    // Waits up to ms milliseconds (a negative value waits without limit); true when the
    // event was signalled (its signal is then consumed).
    bool Wait(int ms = -1);
    void SetEvent();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_bCreated = false;
    bool m_bSignalled = false;
    std::string m_strName;
};
