#pragma once
// CYOXPlayerScreen: where the player's frames go. It owns the drawing context, draws a
// frame of the current engine context when the engine asked for one, and gives back the
// pixels of the last frame for --screenshot.
//
//   headless            OpenGL on EGL (Mesa's surfaceless platform, a framebuffer object)
//   headless, software  the software context ("Win32DC") on its own surface
//   window              an SDL2 window with an OpenGL context, or with --software the
//                       software surface shown through an SDL texture

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "YOXPlayerInput.h"
#include "graphics/CYOXDCHost.h"

class CYOXDC;
class IYOXCoreCfg;

class CYOXPlayerScreen {
public:
    virtual ~CYOXPlayerScreen();

    // Creates the drawing context (and the window) for a width x height screen. False with
    // a one-line reason.
    virtual bool Open(int width, int height, IYOXCoreCfg* cfg, std::string& error) = 0;
    // A new screen size (the design's, known once it is loaded).
    virtual void Resize(int width, int height);
    CYOXDC* GetDC() const { return m_pDC.get(); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Draws one frame of the current engine context and shows it.
    void DrawFrame();
    // True when the engine asked for a frame since the last one (or none was drawn yet).
    bool NeedsFrame() const { return m_bRedraw || !m_bDrawn; }
    // The last drawn frame's pixels (RGBA, red lowest), top row first; empty when none.
    const std::vector<uint32_t>& GetLastFrame() const { return m_lastFrame; }
    // Keep a copy of every frame for GetLastFrame (--screenshot).
    void SetKeepFrames(bool keep) { m_bKeepFrames = keep; }

    // Window screens: turns the window's pending events into input events (delivered by
    // the caller at the next fixed step). False once the window was closed.
    virtual bool PumpEvents(std::vector<YOXPlayerEvent>& input);
    // Window screens: an edit box was clicked (text input on, the soft keyboard where the
    // platform has one), and where the input method's window goes: the caret in screen
    // pixels. An offscreen screen has no input method.
    virtual void ShowKeyboard(int /*inputType*/, int /*returnType*/) {}
    virtual void PlaceInputMethod(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

protected:
    // Reads the finished frame (before it is presented).
    virtual void ReadFrame(std::vector<uint32_t>& out) = 0;
    // Shows the finished frame.
    virtual void Present() {}
    // The host callbacks every screen lends its context: frame requests.
    CYOXDCHost MakeHost();
    void RequestFrame() { m_bRedraw = true; }

    std::unique_ptr<CYOXDC> m_pDC;
    int m_nWidth = 0;
    int m_nHeight = 0;

private:
    std::vector<uint32_t> m_lastFrame;
    bool m_bRedraw = true;
    bool m_bDrawn = false;
    bool m_bKeepFrames = false;
};

// An offscreen screen: OpenGL on EGL, or the software context.
std::unique_ptr<CYOXPlayerScreen> YOXCreateHeadlessScreen(bool software);
// A window on the desktop (SDL2).
std::unique_ptr<CYOXPlayerScreen> YOXCreateWindowScreen(bool software, std::string title);

// Writes pixels (width x height, top row first) as a PNG file, through a temporary file in
// the same folder. False with a reason.
bool YOXWriteScreenshot(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                        int height, std::string& error);
