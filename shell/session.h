// Everything a run does around the frame loop: the set-up (key script or demo, the
// kit, the seed), recording a demo, replaying or timing one, and the end (save,
// report, shutdown). The frame loop itself stays in frame.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/demo.h"
#include "shell/key_script.h"
#include "shell/options.h"
#include "shell/save_keeper.h"
#include "shell/save_lock.h"
#include "state/game.h"

namespace korvane {

class Session {
public:
    // The process's exit statuses.
    enum Status : int {
        STATUS_OK = 0,
        STATUS_FAILED = 1,           // no display; a demo or the save that could not be written
        STATUS_BAD_INPUT = 2,        // a key script or demo that cannot be used; a demo cut short
        STATUS_OUT_OF_STEP = 3,      // a replay left its demo's path
        STATUS_ALREADY_RUNNING = 4,  // another running copy holds this save; nothing was written
        STATUS_KIT_FAILED = -1,      // the kit could not start (the kit has said why)
    };
    static constexpr int RUN = -1000;  // start's answer when the loop is to run

    explicit Session(const Options& options) : options_(options) {}
    // Reads the key script or the demo, starts the kit, seeds the generator and
    // installs the hooks. RUN, or the process exit code.
    int start(Game& g);
    // A replay has no frame after the demo's last one.
    bool has_frame(int64_t frame) const;
    // Before the frame reads the keyboard.
    void frame_starts(int64_t frame);
    // After the frame ran: records it, or checks it against the demo. False when
    // a replay is out of step (already reported).
    bool frame_ends(const Game& g, int64_t frame, bool quit);
    // Finishes the demo, saves, reports the timing and shuts the kit down. Returns
    // the process exit code.
    int finish(Game& g);

private:
    // The file this run writes at its save points: "" for a replay without --save-to.
    std::string save_path() const;
    int hold_save();
    int open_replay();
    int start_kit();
    bool save_now(const Game& g);
    bool start_recording(uint32_t seed);
    void demo_ended_at_limit() const;
    bool check_frame(const Game& g, int64_t frame, bool quit);
    bool out_of_step(int64_t frame, const std::string& what);
    void report_timing() const;

    const Options& options_;
    SaveLock lock_;
    std::unique_ptr<SaveKeeper> keeper_;  // none for a run that writes no save
    KeyScript script_;
    int64_t frame_ = 0;       // the frame running now
    int64_t last_ran_ = 0;    // the last frame that ran to its end
    bool quit_ = false;       // the last frame ended by the quit rule
    int status_ = STATUS_OK;  // exit code so far

    // Recording.
    std::unique_ptr<DemoWriter> writer_;

    // Replaying.
    bool replay_ = false;
    std::vector<uint8_t> demo_;
    DemoSummary summary_;
    DemoReader reader_;
    DemoRecord next_;
    bool has_next_ = false;
    uint8_t replay_keys_[256] = {};

    // Timing.
    std::chrono::steady_clock::time_point frame_start_;
    std::vector<double> frame_ms_;
    double total_s_ = 0;
};

}  // namespace korvane
