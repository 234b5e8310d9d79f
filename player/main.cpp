// yoxplayer: the engine's runtime for designs, and the project's black-box test harness.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CYOXPlayer.h"
#include "YOXPlayerOptions.h"

int main(int argc, char** argv) {
    YOXPlayerOptions options;
    std::string error;
    if (!ParsePlayerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "yoxplayer: %s\n", error.c_str());
        return kPlayerBadInput;
    }
    if (options.help) {
        std::fputs(PlayerUsage(), stdout);
        return kPlayerOk;
    }
    // Without a window there is no one to listen: sound goes to SDL's silent driver
    // unless the environment names another.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    CYOXPlayer player(std::move(options));
    return player.Run();
}
