// The save of one run: written at every save point (shell/save_points.h) off the
// frame thread, and at the exit, to the one file this run owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/save_points.h"
#include "shell/save_writer.h"
#include "state/game.h"

namespace korvane {

class SaveKeeper {
public:
    // path: the file this run writes. own_file: it is the file the run loaded, so a
    // save that was read-only or unreadable at start is left alone.
    SaveKeeper(std::string path, bool own_file);

    // After each frame of a loaded game.
    void after_frame(const Game& g);
    // Saves now (the exit, a page going away) and waits for the write. False, with
    // the player told, when the file is not as the game left it.
    bool save_now(const Game& g);

private:
    void save(const Game& g);
    void tell_failure();

    const std::string path_;
    const bool own_file_;
    SavePoints points_;
    std::unique_ptr<Game> scratch_ = std::make_unique<Game>();
    std::vector<uint8_t> last_;  // the bytes last handed to the writer
    bool failure_told_ = false;
    bool retry_ = false;  // the last write failed: write again, changed or not
    std::unique_ptr<SaveWriter> writer_;
};

}  // namespace korvane
