#pragma once
// The player's command line:
//
//   yoxplayer [OPTIONS] [DESIGN.ui [WxH [LANDSCAPE [WINFRAME]]]]
//
// The positional form is what the editor's "run test" passes. Options take their value as
// the next argument or after "=" ("--ticks 10", "--ticks=10"); "--" ends the options.

#include <optional>
#include <string>
#include <vector>

struct YOXPlayerOptions {
    bool headless = false;
    bool software = false;
    bool strict = false;
    bool verbose = false;  // the engine's debug text on standard error
    bool help = false;
    std::string root;     // resource root; empty: the design's folder, else the current one
    std::string startup;  // start-up file; empty: "default.cfg" in the root
    std::vector<std::string> scripts;
    std::optional<int> ticks;  // frames to process with the virtual clock
    std::string input;
    std::string dumpTree;
    std::string screenshot;

    // Positional arguments.
    std::string design;
    int width = 0, height = 0;  // screen size; 0 x 0: the design's own
    bool hasSize = false;
    std::optional<bool> landscape;
    std::optional<bool> winFrame;
};

// Exit statuses.
enum : int {
    kPlayerOk = 0,
    kPlayerFatal = 1,
    kPlayerBadInput = 2,  // bad arguments or unreadable input
    kPlayerLuaError = 3,  // a Lua error was recorded under --strict
};

// Parses argv[1..argc). False with a one-line reason in error.
bool ParsePlayerOptions(int argc, const char* const* argv, YOXPlayerOptions& options,
                        std::string& error);

// The usage text (several lines).
const char* PlayerUsage();
