/*
 * Plays a design from the command line. Prepare checks the options and makes their paths absolute.
 * Start makes the engine context and the screen, then starts the engine. LoadDesign loads the root
 * window and sizes the screen to it, and the given scripts run. Frames then step either a fixed
 * number of times on a virtual clock or in real time until the window closes or a signal arrives.
 * Finish calls the exit hook, writes the screenshot and tree dump, and picks the exit status.
 * Start must come before LoadDesign, Tick and CallHook, since they use m_pContext, m_screen and
 * m_pHost.
 */
#include "CYOXPlayer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "common/YOXDebug.h"
#include "graphics/CYOXDC.h"
#include "render/YOXRenderScript.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXMessageBox.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/YOXTreeExport.h"

namespace fs = std::filesystem;

namespace {

// Start-up's drawing-context choice that keeps the current one (the screen's).
constexpr int kCurrentDrawingContext = 0;
// Screen size used until the design's is known.
constexpr int kFirstWidth = 320, kFirstHeight = 480;

// Message boxes that only script failures show (a "Debug" box may be a script's own).
std::atomic<int> g_nErrorBoxes{0};

// Written only by OnInterrupt. The volatile sig_atomic_t makes the handler's store visible to the
// loop in RunRealTime.
volatile std::sig_atomic_t g_bInterrupted = 0;

void OnInterrupt(int) {
    g_bInterrupted = 1;
}

// Keeps the path as given when no absolute form can be made. Otherwise lexically_normal removes
// "." and ".." parts, so "a/../b.yox" becomes "<cwd>/b.yox".
std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Folders and missing paths give false; a file that exists but cannot be opened also gives false.
bool IsReadableFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// The engine's fixed step in milliseconds. Zero or a negative value falls back to 33, about 30
// frames a second.
int FixedDelta() {
    const int f = YOXCore_GetFixedDelta();
    return f > 0 ? f : 33;
}

}  // namespace

CYOXPlayer::CYOXPlayer(YOXPlayerOptions options) : m_options(std::move(options)) {}

// Restores the context that was current before Start. The current drawing context is cleared only
// while it is still this screen's, and before the screen that owns it goes away. The message box
// sink set in Start is removed.
CYOXPlayer::~CYOXPlayer() {
    if (m_pContext) {
        CYOXContext::Free(m_pContext);
        CYOXContext::SetCurrent(m_pPrevious);
    }
    if (m_screen && YOXGetCurrentDC() == m_screen->GetDC()) YOXSetCurrentDC(nullptr);
    m_screen.reset();
    yox::SetMessageBoxSink(nullptr);
}

// Every given path is checked before anything starts and then stored absolute. The input file's
// events are parsed into m_events here, and a parse error reads "file:reason".
bool CYOXPlayer::Prepare(std::string& error) {
    YOXPlayerOptions& o = m_options;
    if (!o.design.empty()) {
        if (!IsReadableFile(o.design)) {
            error = "cannot read the design " + o.design;
            return false;
        }
        o.design = Absolute(o.design);
    }
    if (!o.root.empty()) {
        std::error_code ec;
        if (!fs::is_directory(o.root, ec)) {
            error = "the root " + o.root + " is not a folder";
            return false;
        }
        o.root = Absolute(o.root);
    } else {
        // The design path is already absolute here, so its parent is the design's folder.
        o.root = o.design.empty() ? Absolute(".") : fs::path(o.design).parent_path().string();
    }
    if (!o.startup.empty()) {
        if (!IsReadableFile(o.startup)) {
            error = "cannot read the start-up file " + o.startup;
            return false;
        }
        o.startup = Absolute(o.startup);
    }
    for (std::string& script : o.scripts) {
        if (!IsReadableFile(script)) {
            error = "cannot read the script " + script;
            return false;
        }
        script = Absolute(script);
    }
    if (!o.input.empty()) {
        std::ifstream in(o.input, std::ios::binary);
        if (!IsReadableFile(o.input) || !in) {
            error = "cannot read the input file " + o.input;
            return false;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string reason;
        if (!ParsePlayerInput(text, m_events, reason)) {
            error = o.input + ":" + reason;
            return false;
        }
    }
    if (!o.dumpTree.empty()) o.dumpTree = Absolute(o.dumpTree);
    if (!o.screenshot.empty()) o.screenshot = Absolute(o.screenshot);
    return true;
}

bool CYOXPlayer::OpenScreen(std::string& error) {
    const YOXPlayerOptions& o = m_options;
    // Frames are kept only when a screenshot will be written from the last one.
    m_screen = o.headless ? YOXCreateHeadlessScreen(o.software)
                          : YOXCreateWindowScreen(o.software, "yoxplayer " + o.design);
    m_screen->SetKeepFrames(!o.screenshot.empty());
    // A given screen size is known now (landscape swaps it); else the design's comes later.
    int w = kFirstWidth, h = kFirstHeight;
    // Example: a size of 320x480 with landscape opens a 480x320 screen. Without a valid size the
    // screen opens at 320x480 until SizeScreen.
    if (o.hasSize && o.width > 0 && o.height > 0) {
        const bool landscape = o.landscape.value_or(false);
        w = landscape ? o.height : o.width;
        h = landscape ? o.width : o.height;
    }
    // Open is given the context's configuration, so m_pContext must already exist.
    if (!m_screen->Open(w, h, &m_pContext->GetCfg(), error)) return false;
    YOXSetCurrentDC(m_screen->GetDC());
    return true;
}

// The configured size wins. Otherwise the root window's size is used. When neither is positive,
// the screen keeps its opening size.
void CYOXPlayer::SizeScreen() {
    YOXCoreCfg& cfg = m_pContext->GetCfg();
    int w = cfg.GetInt("nScreenWidth"), h = cfg.GetInt("nScreenHeight");
    if ((w <= 0 || h <= 0) && YOXCore_GetRoot()) {
        w = YOXCore_GetWindowWidth(YOXCore_GetRoot());
        h = YOXCore_GetWindowHeight(YOXCore_GetRoot());
    }
    if (w > 0 && h > 0) m_screen->Resize(w, h);
}

bool CYOXPlayer::PumpWindow() {
    return m_screen->PumpEvents(m_windowInput);
}

bool CYOXPlayer::WriteScreenshot() {
    // Changes made since the last frame (by OnPlayerExit, say) are drawn first.
    CYOXDC* dc = m_screen->GetDC();
    if (m_screen->NeedsFrame() || (dc && dc->IsDirty())) m_screen->DrawFrame();
    std::string error;
    // Without a drawing context the frame is written as 0 by 0.
    if (!YOXWriteScreenshot(m_options.screenshot, m_screen->GetLastFrame(), dc ? dc->GetWidth() : 0,
                            dc ? dc->GetHeight() : 0, error)) {
        std::fprintf(stderr, "yoxplayer: cannot write the screenshot: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool CYOXPlayer::Start(std::string& error) {
    // Only boxes titled "DoFile" or "LuaResume" count toward Finish's strict check, but every box
    // is printed on standard error.
    yox::SetMessageBoxSink([](std::string_view title, std::string_view text) {
        if (title == "DoFile" || title == "LuaResume") ++g_nErrorBoxes;
        std::fprintf(stderr, "MessageBox [%.*s] %.*s\n", static_cast<int>(title.size()),
                     title.data(), static_cast<int>(text.size()), text.data());
    });
    m_pContext = CYOXContext::Create();
    m_pPrevious = CYOXContext::SetCurrent(m_pContext);
    m_pContext->GetFileSystem().SetRoot(m_options.root);
    // With --ticks, the engine's clock reads m_nVirtualMs, which only RunFixedFrames advances.
    // Time then depends on the frame count, not on the wall clock.
    if (m_options.ticks) m_pContext->GetClock().SetSource([this] { return m_nVirtualMs; });
    m_pContext->GetClock().Now();  // the engine's clock starts here
    // The drawing context exists before start-up, so everything made while starting and
    // loading (textures) is made for it.
    if (!OpenScreen(error)) return false;
    // Edit boxes ask for text input and place the input method; --verbose shows both.
    CYOXSystemBridge& bridge = m_pContext->GetSystemBridge();
    bridge.keyboardHook = [this](int input, int ret) {
        yox::DebugOutput("player: keyboard for input type " + std::to_string(input) +
                         ", return type " + std::to_string(ret) + "\n");
        m_screen->ShowKeyboard(input, ret);
    };
    bridge.inputRectHook = [this](int x, int y, int w, int h) {
        yox::DebugOutput("player: input method at " + std::to_string(x) + "," + std::to_string(y) +
                         " " + std::to_string(w) + "x" + std::to_string(h) + "\n");
        m_screen->PlaceInputMethod(x, y, w, h);
    };

    const bool withDesign = !m_options.design.empty();
    // The second argument says whether a design will be loaded. A missing start-up file is passed
    // as null.
    YOXCore_Init(kCurrentDrawingContext, withDesign ? 1 : 0,
                 m_options.startup.empty() ? nullptr : m_options.startup.c_str());
    // CallHook skips a null host, but Finish uses m_pHost without a check, so Start fails here
    // instead.
    m_pHost = m_pContext->FindScriptHost();
    if (!m_pHost) {
        error = "cannot start the Lua host";
        return false;
    }
    return true;
}

bool CYOXPlayer::LoadDesign(std::string& error) {
    YOXCoreCfg& cfg = m_pContext->GetCfg();
    const YOXPlayerOptions& o = m_options;
    // These settings are written before the root loads, so the design loads at the given size.
    if (o.hasSize) {
        // A landscape screen swaps the two sides.
        const bool landscape = o.landscape.value_or(false);
        cfg.SetInt("nScreenWidth", nullptr, landscape ? o.height : o.width);
        cfg.SetInt("nScreenHeight", nullptr, landscape ? o.width : o.height);
    }
    if (o.landscape) cfg.SetBool("landscape", nullptr, *o.landscape);
    if (o.winFrame) cfg.SetBool("notcaption", nullptr, !*o.winFrame);

    CYOXWindow* root = YOXCore_LoadRoot(o.design.c_str());
    if (!root) {
        error = "cannot load the design " + o.design;
        return false;
    }
    // After the move, the root is found again by its handle. Its size is copied only if the handle
    // still names a window.
    const uint32_t handle = root->GetWindowHandle();
    YOXCore_SetWindowPos(root, 0, 0);
    // The design's own size when no screen size was given (or "0x0").
    if (cfg.GetInt("nScreenHeight") == 0 && (root = m_pContext->FromHandle(handle))) {
        cfg.SetInt("nScreenHeight", nullptr, root->GetHeight());
        cfg.SetInt("nScreenWidth", nullptr, root->GetWidth());
    }
    YOXCore_AutoScale();
    return true;
}

void CYOXPlayer::RunScripts() {
    for (const std::string& script : m_options.scripts)
        m_pHost->DoFile(script, true);
}

// Does nothing when there is no host, the host has stopped, or no global function has this name.
// The scope makes this player's context current for the call. ref is the hook's own slot,
// m_nFrameRef or m_nExitRef.
void CYOXPlayer::CallHook(const char* name, int* ref, std::span<const CYOXCallArg> args) {
    if (!m_pHost || m_pHost->IsStopped() || !yox::IsGlobalFunction(*m_pHost, name)) return;
    CYOXContextScope scope(m_pContext);
    m_pHost->CallFunction(name, ref, args);
}

// False when the engine did not process a frame. Then the frame count stays, nothing is drawn and
// the hook is not called. The window's events are moved out so the next pump starts from an empty
// list.
bool CYOXPlayer::Tick() {
    if (YOXCore_Tick() != 0) return false;
    ++m_nFrames;
    if (m_screen->NeedsFrame()) m_screen->DrawFrame();
    // The window's input of this step reaches the engine before the next frame.
    for (const YOXPlayerEvent& e : std::exchange(m_windowInput, {}))
        DeliverPlayerEvent(e);
    const CYOXCallArg args[] = {CYOXCallArg::Int(m_nFrames)};
    CallHook("OnPlayerFrame", &m_nFrameRef, args);
    return true;
}

// Example: 3 frames with a 33 ms step. The clock reads 33 at the starting tick, then 66, 99 and
// 132 for frames 1 to 3. The events of frame n are delivered just before its tick. A closed window
// ends the loop early, and the remaining events are reported as dropped.
void CYOXPlayer::RunFixedFrames(int count) {
    CYOXPlayerInputQueue input(std::move(m_events));
    // The first tick only starts the engine's frame count; then every tick advances the
    // clock by one frame and processes it (unless the engine is paused).
    m_nVirtualMs += FixedDelta();
    YOXCore_Tick();
    for (int i = 0; i < count; ++i) {
        if (!PumpWindow()) break;
        input.DeliverUpTo(m_nFrames + 1);
        m_nVirtualMs += FixedDelta();
        Tick();
    }
    if (input.GetPending() > 0)
        std::fprintf(stderr, "yoxplayer: %zu input events after the last frame were dropped\n",
                     input.GetPending());
}

void CYOXPlayer::RunRealTime() {
    CYOXPlayerInputQueue input(std::move(m_events));
    // The previous handlers are put back when the loop ends, whether by signal or by the window
    // closing.
    auto previousInt = std::signal(SIGINT, OnInterrupt);
    auto previousTerm = std::signal(SIGTERM, OnInterrupt);
    while (!g_bInterrupted && PumpWindow()) {
        input.DeliverUpTo(m_nFrames + 1);
        if (!Tick()) {
            // A window uncovered between frames is drawn again.
            if (m_screen->NeedsFrame()) m_screen->DrawFrame();
            // Sleeping 1 ms when no frame was processed keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
}

// The exit hook runs first, so its changes appear in the screenshot and the tree dump. A Lua error
// lowers the status only with strict set and when nothing else failed.
int CYOXPlayer::Finish() {
    CallHook("OnPlayerExit", &m_nExitRef, {});
    int status = kPlayerOk;
    if (!m_options.screenshot.empty() && !WriteScreenshot()) status = kPlayerFatal;
    if (!m_options.dumpTree.empty()) {
        std::string error;
        if (!YOXWriteTreeExport(YOXCore_GetRoot(), m_options.dumpTree, &error)) {
            std::fprintf(stderr, "yoxplayer: cannot write the window tree: %s\n", error.c_str());
            status = kPlayerFatal;
        }
    }
    const bool luaError = m_pHost->HasError() || g_nErrorBoxes > 0;
    if (status == kPlayerOk && m_options.strict && luaError) {
        std::fprintf(stderr, "yoxplayer: Lua error: %s\n", m_pHost->GetLastError().c_str());
        status = kPlayerLuaError;
    }
    // Buffered output is flushed before the status is returned.
    std::fflush(stdout);
    return status;
}

int CYOXPlayer::Run() {
    std::string error;
    if (!Prepare(error)) {
        std::fprintf(stderr, "yoxplayer: %s\n", error.c_str());
        return kPlayerBadInput;
    }
    // Lua's print and the debug text interleave line by line.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!Start(error)) {
        std::fprintf(stderr, "yoxplayer: %s\n", error.c_str());
        return kPlayerFatal;
    }
    if (!m_options.design.empty() && !LoadDesign(error)) {
        std::fprintf(stderr, "yoxplayer: %s\n", error.c_str());
        return kPlayerBadInput;
    }
    // Runs with or without a design; without one, the size comes from configuration or the root
    // window, if any.
    SizeScreen();
    RunScripts();
    if (m_options.ticks)
        RunFixedFrames(*m_options.ticks);
    else
        RunRealTime();
    return Finish();
}
