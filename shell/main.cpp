// KORVANE: a three-reel video slot machine.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "rules/game.h"
#include "shell/frame.h"
#include "shell/options.h"

int main(int argc, char** argv) {
    korvane::Options options;
    std::string error;
    if (!korvane::parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "korvane: %s\n%s", error.c_str(), korvane::usage_text());
        return 2;
    }
    if (options.help) {
        std::fputs(korvane::usage_text(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("korvane %s\n", KORVANE_VERSION);
        return 0;
    }
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
        std::fprintf(stderr, "korvane: cannot change to '%s'\n", options.directory.c_str());
        return 2;
    }
    static korvane::Game game;  // large: keep it off the stack
    return korvane::run_game(game, options);
}
