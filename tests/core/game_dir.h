// A folder with the game's full data folder beside it, and the real game run there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

using GameRun = ProgramRun;

// A folder with the full data folder (pictures and sounds) beside the game.
struct GameDir : TempDir {
    GameDir() { std::filesystem::create_directory_symlink(std::string(KORVANE_BUILD_DIR) + "/data", path / "data"); }
    void write(const std::string& name, const std::string& text) const {
        write_bytes(file(name), std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string text(const std::string& name) const { return read_text(file(name)); }
    // prefix: put before the game (xvfb-run ...).
    GameRun run(const std::string& args, const std::string& prefix = "") const {
        return run_program(
            prefix + " " + shell_quoted(KORVANE_GAME_BINARY) + " -C " + shell_quoted(path.string()) + " " + args,
            Errors::APART);
    }
};
