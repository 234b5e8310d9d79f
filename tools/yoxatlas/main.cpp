// yoxatlas: texture atlases (a picture with its ".set" image set) from the command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "YoxatlasCommands.h"
#include "common/YOXDebug.h"

namespace {

// Goes to standard error on bad arguments and to standard output for -h/--help.
constexpr const char* kUsage =
    "usage: yoxatlas pack OUT.png DIR [--size N] [--heuristic NAME] [--rotate] "
    "[--best]\n"
    "       yoxatlas list FILE.set\n"
    "       yoxatlas split FILE.png OUTDIR\n"
    "       yoxatlas -h | --help\n"
    "heuristics: short-side long-side area bottom-left contact (or 0..4)\n"
    "exit status: 0 done, 1 failure, 2 bad arguments\n";

// Every argument error passes through here so it ends with status 2; a null why prints only the
// usage.
int Usage(const char* why) {
    if (why) std::fprintf(stderr, "yoxatlas: %s\n", why);
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts only a whole base-10 number from 1 to 16384. "512" gives 512; "512px" fails because end
// stops at 'p'. An empty text fails through the explicit check. out is left unchanged on failure.
bool ParseSize(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 1 || v > 16384) return false;
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's debug text is not for the tool's users.
    yox::SetDebugSink([](std::string_view) {});
    // args drops the program name, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage(nullptr);
    const std::string& command = args[0];
    if (command == "-h" || command == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "list") {
        if (args.size() != 2) return Usage("list takes one image-set file");
        return yoxatlas::List(args[1]);
    }
    if (command == "split") {
        if (args.size() != 3) return Usage("split takes a picture and an output folder");
        return yoxatlas::Split(args[1], args[2]);
    }
    if (command != "pack") return Usage(("unknown command '" + command + "'").c_str());
    yoxatlas::PackOptions options;
    std::vector<std::string> positional;
    // Options and positionals may come in any order. A lone "-" counts as a positional because the
    // option check needs at least two characters.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--rotate") {
            options.rotate = true;
        } else if (a == "--best") {
            options.best = true;
        } else if (a == "--size") {
            // The ++i consumes the value so the loop does not read it again as a positional; a
            // missing value and a bad number give the same message.
            if (i + 1 >= args.size() || !ParseSize(args[++i], options.size))
                return Usage("--size takes a number from 1 to 16384");
        } else if (a == "--heuristic") {
            if (i + 1 >= args.size()) return Usage("--heuristic takes a name");
            options.heuristic = yoxatlas::HeuristicByName(args[++i]);
            if (options.heuristic < 0)
                return Usage(("unknown heuristic '" + args[i] + "'").c_str());
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage(("unknown option '" + a + "'").c_str());
        } else {
            positional.push_back(a);
        }
    }
    // positional[0] is the output picture and positional[1] the folder, wherever they stood among
    // the options.
    if (positional.size() != 2) return Usage("pack takes an output picture and a folder");
    return yoxatlas::Pack(positional[0], positional[1], options);
}
