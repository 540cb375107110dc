// A session killed with SIGKILL at random moments (in spins, payouts, chance time,
// the menu): after each kill the save loads without a word and is byte for byte
// what a clean exit at the last save point writes, so no coin is created or lost.
// The clean exits come from headless runs of the same keys ending after a chosen
// frame, found by their statistics, which only grow as the session goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game_dir.h"
#include "running_game.h"

namespace {

// Auto play, then the menu held open, both volumes down twice, auto play again.
const char* const TRIAL_KEYS =
    "60\n1 LCTRL A\n1\n1500\n1 LCTRL A\n300\n1 Z\n300\n1 Z\n60\n1 LCTRL J\n1\n1 LCTRL J\n60\n1 LCTRL A\n1\n1500\n";
constexpr int TRIAL_FRAMES = 3900;
constexpr int SEED = 9;            // 21 games, 10 of them in chance time
constexpr int KILLS_PER_CASE = 5;  // 8 cases: 40 kills

int32_t field(const std::vector<uint8_t>& save, size_t offset) {
    int32_t v;
    std::memcpy(&v, save.data() + offset, 4);
    return v;
}

// What only grows in the session: games, coins in and out, titles, the volume taken down.
std::vector<int64_t> progress(const std::vector<uint8_t>& save) {
    int64_t titles = 0;
    for (size_t i = 0; i < 35; ++i) titles += field(save, 28 + 4 * i);
    std::string line(save.begin() + 256, save.end());
    int bgm, se = 100;
    std::sscanf(line.c_str(), "%d,%d", &bgm, &se);
    return {field(save, 0), field(save, 4), field(save, 8), titles, 100 - se};
}

bool reached(const std::vector<int64_t>& now, const std::vector<int64_t>& goal) {
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] < goal[i]) return false;
    return true;
}

class KillTrial : public ::testing::TestWithParam<int> {
protected:
    GameDir dir;
    std::map<int, std::vector<uint8_t>> clean_exits;

    void SetUp() override { dir.write("keys.txt", TRIAL_KEYS); }
    std::string session_args() const {
        return "--headless --seed " + std::to_string(SEED) + " --keys '" + dir.file("keys.txt") + "'";
    }
    // The save a clean exit after `frame` writes, from a first run.
    const std::vector<uint8_t>& clean_exit(int frame) {
        auto it = clean_exits.find(frame);
        if (it != clean_exits.end()) return it->second;
        std::filesystem::remove(dir.file("clean.dat"));
        GameRun r = dir.run(session_args() + " --max-frames " + std::to_string(frame) + " --save-to '" +
                            dir.file("clean.dat") + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        return clean_exits[frame] = read_bytes(dir.file("clean.dat"));
    }
    // The first frame whose clean exit has come as far as the save.
    int first_frame_reaching(const std::vector<uint8_t>& save) {
        const std::vector<int64_t> goal = progress(save);
        int lo = 1, hi = TRIAL_FRAMES;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (reached(progress(clean_exit(mid)), goal))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
};

TEST_P(KillTrial, EveryKillLeavesTheLastSavePoint) {
    GameDir play;
    const std::string save = play.file("KORVANE_SCORE.dat");
    // Drawing every frame slows the session down (play is the same), so that the
    // kills spread over it rather than over the start-up.
    std::vector<std::string> args{"-C",          play.path.string(),   "--headless", "--draw",
                                  "--seed",      std::to_string(SEED), "--keys",     dir.file("keys.txt"),
                                  "--max-frames"};
    auto time_run = [&](int frames) {
        std::vector<std::string> a = args;
        a.push_back(std::to_string(frames));
        auto t0 = std::chrono::steady_clock::now();
        RunningGame run(a, play.file("kill-err.txt"));
        EXPECT_EQ(run.wait_for_end(), 0);
        std::filesystem::remove(save);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    };
    // The kills fall after the first save point, at random over a session's length:
    // on a loaded machine a kill that comes late finds the session further on or
    // ended, never one that has nothing to check.
    std::mt19937 pick(static_cast<uint32_t>(GetParam()));
    std::uniform_int_distribution<int64_t> moment(0, std::max<int64_t>(0, time_run(TRIAL_FRAMES) - time_run(1)));
    args.push_back(std::to_string(TRIAL_FRAMES));
    int saved = 0, in_chance_time = 0;
    for (int kill = 0; kill < KILLS_PER_CASE; ++kill) {
        std::filesystem::remove(save);
        RunningGame game(args, play.file("kill-err.txt"));
        while (!std::filesystem::exists(save) && !game.ended())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(moment(pick)));
        game.kill_now();
        ASSERT_TRUE(std::filesystem::exists(save)) << "kill " << kill << ": the session left no save";
        ++saved;
        const std::vector<uint8_t> got = read_bytes(save);
        ASSERT_GE(got.size(), 256u) << "kill " << kill;
        in_chance_time += field(got, 180) == 1;
        const int frame = first_frame_reaching(got);
        EXPECT_EQ(got, clean_exit(frame))
            << "kill " << kill << ": the save is not the clean exit after frame " << frame;
        // The killed run's save loads without a word, and the next copy starts at once.
        GameRun next = play.run("--headless --max-frames 2 --save-to '" + play.file("next.dat") + "'");
        EXPECT_EQ(next.code, 0) << next.err;
        EXPECT_EQ(next.err, "") << "kill " << kill;
    }
    std::printf("kill trial %d: %d kills after a save point (%d in chance time), %zu clean exits run\n", GetParam(),
                saved, in_chance_time, clean_exits.size());
}

INSTANTIATE_TEST_SUITE_P(Kills, KillTrial, ::testing::Range(1, 9));

}  // namespace
