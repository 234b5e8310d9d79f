#pragma once
// CYOXPlayer: runs a design with its scripts the way an application does (start-up file,
// package, main UI or the given design), then the frames: a fixed number on a virtual
// clock (--ticks) or in real time until interrupted. Scripts follow the run through the
// global functions OnPlayerFrame(n), called after every processed frame, and
// OnPlayerExit(), called once at the end.
//
// Lua's print writes to standard output; debug text and message boxes go to standard
// error.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CYOXPlayerScreen.h"
#include "YOXPlayerInput.h"
#include "YOXPlayerOptions.h"
#include "script/CYOXCallArg.h"

class CYOXContext;
class CYOXScriptHost;

class CYOXPlayer {
public:
    explicit CYOXPlayer(YOXPlayerOptions options);
    ~CYOXPlayer();
    CYOXPlayer(const CYOXPlayer&) = delete;
    CYOXPlayer& operator=(const CYOXPlayer&) = delete;

    // The whole run; returns the exit status (messages already written).
    int Run();

private:
    // Checks the options and the files they name; false with a one-line reason.
    bool Prepare(std::string& error);
    bool Start(std::string& error);
    bool LoadDesign(std::string& error);
    void RunScripts();
    void RunFixedFrames(int count);
    void RunRealTime();
    // One tick; true when it processed a frame (then the frame was drawn, the window's
    // input delivered and OnPlayerFrame called).
    bool Tick();
    // Opens the screen (the window, or the offscreen surface) and makes its drawing context
    // the engine's.
    bool OpenScreen(std::string& error);
    // The screen takes the engine's screen size once the design is loaded.
    void SizeScreen();
    // Takes the window's events; false once the window was closed.
    bool PumpWindow();
    bool WriteScreenshot();
    // Calls a global function of the scripts when they define it.
    void CallHook(const char* name, int* ref, std::span<const CYOXCallArg> args);
    int Finish();

    YOXPlayerOptions m_options;
    std::vector<YOXPlayerEvent> m_events;
    std::unique_ptr<CYOXPlayerScreen> m_screen;
    std::vector<YOXPlayerEvent> m_windowInput;  // delivered at the next fixed step
    CYOXContext* m_pContext = nullptr;
    CYOXContext* m_pPrevious = nullptr;
    CYOXScriptHost* m_pHost = nullptr;
    uint64_t m_nVirtualMs = 0;
    int m_nFrames = 0;
    int m_nFrameRef = -1;
    int m_nExitRef = -1;
};
