// yoxpack: command-line access to ".YOX" package files.
#include <cstdio>
#include <string>
#include <string_view>

#include "YoxpackCommands.h"

namespace {

// Printed to standard output for -h/--help; argument errors only point to it.
constexpr const char* kUsage =
    "usage: yoxpack build [--compile-lua] OUT.YOX DIR\n"
    "                                    pack every file below DIR into OUT.YOX; with\n"
    "                                    --compile-lua, \".lua\" files are stored as\n"
    "                                    bytecode of the engine's Lua (the sources are\n"
    "                                    only read)\n"
    "       yoxpack list PKG             print each entry's size and name\n"
    "       yoxpack extract PKG DIR      write every entry into DIR\n"
    "       yoxpack cat PKG NAME         write the entry NAME to standard output\n"
    "       yoxpack -h | --help          show this text\n"
    "\n"
    "Entries are named by their path below DIR with \"/\" separators (\"ui/main.ui\").\n"
    "NAME is matched as the engine does: an entry matches when its name equals NAME or\n"
    "ends with \"/\" or \"\\\" followed by NAME; the first match wins.\n"
    "Exit status: 0 done, 1 failure, 2 bad arguments.\n";

// Status 2 is kept apart from the commands' own 0 and 1.
int BadArguments(const std::string& text) {
    std::fprintf(stderr, "yoxpack: %s (try 'yoxpack --help')\n", text.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return BadArguments("missing command");
    const std::string_view command = argv[1];
    if (command == "-h" || command == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // "build --compile-lua OUT DIR": the option goes before the two arguments.
    bool compileLua = false;
    // The option is recognised only right after "build". argv is shifted left by one and argc
    // lowered, so argv[2] and argv[3] are OUT and DIR as for the other commands. "build OUT DIR
    // --compile-lua" has three arguments and is refused.
    if (command == "build" && argc > 2 && std::string_view(argv[2]) == "--compile-lua") {
        compileLua = true;
        for (int i = 2; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    struct Command {
        std::string_view name;
        int args;
    };
    // Each command with the number of arguments it takes after its name.
    static constexpr Command kCommands[] = {{"build", 2}, {"list", 1}, {"extract", 2}, {"cat", 2}};
    for (const Command& c : kCommands) {
        if (c.name != command) continue;
        // "yoxpack list a b" has argc 4, and 2 != 1 gives "list takes 1 argument".
        if (argc - 2 != c.args) {
            return BadArguments(std::string(command) + " takes " + std::to_string(c.args) +
                                " argument" + (c.args == 1 ? "" : "s"));
        }
        if (command == "build") return yoxpack::Build(argv[2], argv[3], compileLua);
        if (command == "list") return yoxpack::List(argv[2]);
        if (command == "extract") return yoxpack::Extract(argv[2], argv[3]);
        // Only "cat" can reach this line, since the table holds four names and the other three
        // returned above.
        return yoxpack::Cat(argv[2], argv[3]);
    }
    return BadArguments("unknown command '" + std::string(command) + "'");
}
