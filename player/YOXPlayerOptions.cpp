/*
 * Turns the player's argv into a YOXPlayerOptions and supplies the usage text. ParsePlayerOptions
 * makes one pass over the arguments. Switches set a bool, and value options take the text after
 * "=" or the next argument. Everything else is kept as positional and checked after the loop in
 * the order design, size, landscape, winframe. Strict helpers in the anonymous namespace parse the
 * numbers, sizes and 0/1 flags. The first error returns false with a one-line message, and
 * whatever was already assigned to o stays.
 */
#include "YOXPlayerOptions.h"

#include <charconv>
#include <string_view>

namespace {

// Accepts only a whole int with nothing around it. Empty text is refused before from_chars.
// from_chars refuses a leading '+' or space and reports overflow. ptr == end refuses trailing
// text, so "10" passes and "10x" fails. A leading '-' is accepted here, so callers check the sign
// themselves.
bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "WxH" with two non-negative numbers.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x or X, so "640x480" gives 640 and 480. "640x480x2" fails because
    // "480x2" has trailing text, and "x480" fails on the empty width. "-1x5" parses but the sign
    // checks refuse it.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
           width >= 0 && height >= 0;
}

// Only the exact texts "0" and "1" count; "01" or "true" are refused and leave flag unset.
bool ParseFlag(std::string_view text, std::optional<bool>& flag) {
    if (text != "0" && text != "1") return false;
    flag = text == "1";
    return true;
}

}  // namespace

// The exit statuses listed here are the kPlayer* values declared in the header.
const char* PlayerUsage() {
    return "usage: yoxplayer [OPTIONS] [DESIGN.ui [WxH [LANDSCAPE [WINFRAME]]]]\n"
           "  --headless         no window: draw offscreen (OpenGL on EGL, or --software)\n"
           "  --root DIR         resource root (default: the design's folder, else .)\n"
           "  --startup FILE     start-up file (default: default.cfg in the root)\n"
           "  --script FILE      run a Lua file after the design is loaded (repeatable)\n"
           "  --ticks N          process N frames on a virtual clock, then exit\n"
           "  --input FILE       timed input, one event a line: FRAME EVENT ARGS...\n"
           "  --dump-tree FILE   write the window tree at exit (structure export)\n"
           "  --screenshot FILE  write the last drawn frame as PNG at exit\n"
           "  --software         draw with the software context instead of OpenGL\n"
           "  --strict           exit with status 3 when a Lua error was recorded\n"
           "  --verbose          print the engine's debug text on standard error (also\n"
           "                     when the environment variable YOX_DEBUG is set)\n"
           "exit status: 0 done, 1 fatal error, 2 bad arguments or input, 3 Lua error\n";
}

bool ParsePlayerOptions(int argc, const char* const* argv, YOXPlayerOptions& o,
                        std::string& error) {
    // Positionals are collected and interpreted after the loop, so options and positional
    // arguments may be mixed in any order.
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" or an empty argument is shorter than 2 and so positional. After "--", every
        // argument is positional even if it starts with '-'.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--root=a=b" gives the value "a=b". "--ticks=" gives an
        // empty value, which is refused further down.
        if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Switches.
        bool* flag = name == "--headless"               ? &o.headless
                     : name == "--software"             ? &o.software
                     : name == "--strict"               ? &o.strict
                     : name == "--verbose"              ? &o.verbose
                     : name == "--help" || name == "-h" ? &o.help
                                                        : nullptr;
        // A switch given a value, such as "--strict=1", is an error; repeating a switch just sets
        // it again.
        if (flag) {
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
            *flag = true;
            continue;
        }
        // Options with a value.
        std::string* target = name == "--root"         ? &o.root
                              : name == "--startup"    ? &o.startup
                              : name == "--input"      ? &o.input
                              : name == "--dump-tree"  ? &o.dumpTree
                              : name == "--screenshot" ? &o.screenshot
                                                       : nullptr;
        const bool isScript = name == "--script";
        const bool isTicks = name == "--ticks";
        // Any other name, including single-dash ones such as "-x", stops parsing.
        if (!target && !isScript && !isTicks) {
            error = "unknown option " + std::string(name);
            return false;
        }
        std::string_view value;
        // The next argument is taken as the value even if it starts with '-', so "--root --strict"
        // sets root to "--strict". The ++i keeps the loop from reading it again.
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = std::string(name) + " needs a value";
            return false;
        }
        // An empty value, from "--root=" or from an empty next argument, is refused like a missing
        // one.
        if (value.empty()) {
            error = std::string(name) + " needs a value";
            return false;
        }
        if (isScript) {
            // Each --script appends, keeping command-line order. The other value options
            // overwrite, so the last one given wins.
            o.scripts.emplace_back(value);
        } else if (isTicks) {
            int n = 0;
            // "--ticks 0" is accepted. "-1", "1e3" and values that overflow int are refused.
            if (!ParseInt(value, n) || n < 0) {
                error = "--ticks needs a number of frames (0 or more), not \"" +
                        std::string(value) + "\"";
                return false;
            }
            o.ticks = n;
        } else {
            *target = std::string(value);
        }
    }

    // positional[4] is the first surplus argument, and it is named in the message.
    if (positional.size() > 4) {
        error = "too many arguments (\"" + std::string(positional[4]) + "\")";
        return false;
    }
    if (positional.size() > 0) o.design = std::string(positional[0]);
    if (positional.size() > 1) {
        if (!ParseSize(positional[1], o.width, o.height)) {
            error = "screen size must read WxH, not \"" + std::string(positional[1]) + "\"";
            return false;
        }
        // hasSize tells an explicit "0x0" apart from no size at all.
        o.hasSize = true;
    }
    // landscape and winFrame stay empty optionals unless their positional is given.
    if (positional.size() > 2 && !ParseFlag(positional[2], o.landscape)) {
        error = "LANDSCAPE must be 0 or 1, not \"" + std::string(positional[2]) + "\"";
        return false;
    }
    if (positional.size() > 3 && !ParseFlag(positional[3], o.winFrame)) {
        error = "WINFRAME must be 0 or 1, not \"" + std::string(positional[3]) + "\"";
        return false;
    }
    // A first positional given as "" is refused. With no positional at all, design stays empty,
    // and that is allowed.
    if (o.design.empty() && positional.size() > 0) {
        error = "the design file name is empty";
        return false;
    }
    return true;
}
