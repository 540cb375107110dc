// A folder with the game's full data folder beside it, and the real game run there.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

struct GameRun {
    int code = -1;
    std::string err, out;
};

// A folder with the full data folder (pictures and sounds) beside the game.
struct GameDir : TempDir {
    GameDir() {
        std::filesystem::create_directory_symlink(std::string(KORVANE_BUILD_DIR) + "/data", path / "data");
    }
    void write(const std::string& name, const std::string& text) const {
        write_bytes(file(name), std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string text(const std::string& name) const {
        auto b = read_bytes(file(name));
        return std::string(b.begin(), b.end());
    }
    // prefix: put before the game (xvfb-run ...).
    GameRun run(const std::string& args, const std::string& prefix = "") const {
        std::string cmd = prefix + " '" + KORVANE_GAME_BINARY + "' -C '" + path.string() + "' " + args + " 2>'" +
                          file("err.txt") + "' >'" + file("out.txt") + "'";
        int status = std::system(cmd.c_str());
        GameRun r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = text("err.txt");
        r.out = text("out.txt");
        return r;
    }
};
