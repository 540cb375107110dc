// The save file through the real game binary: a run ended mid-game by closing
// (the frame limit), by SIGTERM, or killed outright around its save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game_dir.h"
#include "shell/saved_fields.h"
#include "shell/signals.h"
#include "temp_dir.h"

namespace {

// Where the fields' bytes are, from the save's own table of fields.
size_t byte_of(const char* name) { return static_cast<size_t>(korvane::save_offset(name)); }
const size_t PLAYS = byte_of("stats_total.plays"), COINS_IN = byte_of("stats_total.coins_in"),
             COINS_OUT = byte_of("stats_total.coins_out"), CREDIT = byte_of("credit"), BET = byte_of("bet"),
             MACHINE_SETTING = byte_of("machine_setting"), CHANCE_TIME = byte_of("chance_time"),
             OUTCOME = byte_of("outcome"), WIN = byte_of("win"), PAY_REST = byte_of("pay_rest"),
             CHANCE_REST = byte_of("chance_rest"), CHANCE_GAMES = byte_of("chance_games"),
             GAME_SPEED = byte_of("game_speed"), AUTO_BET = byte_of("auto_bet"), CHANCE_WON = byte_of("chance_won");
constexpr int32_t LOSS = 12;
const char* const NAME = "KORVANE_SCORE.dat";

struct Save {
    std::vector<uint8_t> bytes;
    int32_t operator[](size_t offset) const {
        int32_t v = 0;
        if (offset + 4 <= bytes.size()) std::memcpy(&v, &bytes[offset], 4);
        return v;
    }
};

// A folder to play in, with the generated data.
struct PlayDir : GameDir {
    Save save() const { return {read_bytes(file(NAME))}; }
};

// Starts the game headless in folder, with the key script keys.txt there if
// asked; returns its pid.
pid_t start_game(const std::string& binary, const std::string& folder, uint32_t seed, bool keys, long max_frames,
                 bool unprivileged = false) {
    std::string seed_text = std::to_string(seed);
    std::string frames = std::to_string(max_frames);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        const char* args[] = {binary.c_str(), "-C",           folder.c_str(),
                              "--headless",   "--seed",       seed_text.c_str(),
                              "--max-frames", frames.c_str(), keys ? "--keys" : nullptr,
                              "keys.txt",     nullptr};
        execv(binary.c_str(), const_cast<char* const*>(args));
        _exit(98);
    }
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int play(const TempDir& dir, uint32_t seed, const std::string& keys, long max_frames) {
    write_bytes(dir.file("keys.txt"), std::vector<uint8_t>(keys.begin(), keys.end()));
    return finish(start_game(KORVANE_GAME_BINARY, dir.path.string(), seed, true, max_frames));
}

}  // namespace

// Closing while the reels spin on a win: the win is in the credit and the
// statistics once, the bet is spent, and a LOSS in the next run pays nothing.
TEST(SaveRun, AWinClosedMidSpinIsPaidOnce) {
    PlayDir dir;
    // Seed 13: the first game (9 coins, started on frame 2) wins; frame 20 is mid-spin.
    ASSERT_EQ(play(dir, 13, "1\n1 LEFT\n", 20), 0);
    Save first = dir.save();
    ASSERT_GT(first[COINS_OUT], 0) << "the first game of seed 13 should win";
    EXPECT_EQ(first[PLAYS], 1);
    EXPECT_EQ(first[COINS_IN], 9);
    EXPECT_EQ(first[CREDIT], 1000 - 9 + first[COINS_OUT]);
    EXPECT_EQ(first[BET], 0);
    EXPECT_EQ(first[WIN], 0);
    EXPECT_EQ(first[PAY_REST], 0);

    // Seed 1: the next game loses.
    ASSERT_EQ(play(dir, 1, "1\n1 LEFT\n400\n1 ESCAPE\n", 2000), 0);
    Save second = dir.save();
    ASSERT_EQ(second[PLAYS], 2);
    ASSERT_EQ(second[OUTCOME], LOSS);
    EXPECT_EQ(second[COINS_OUT], first[COINS_OUT]);
    EXPECT_EQ(second[CREDIT], first[CREDIT] - 9);
}

// Closing in the pause after a chance-time win: the win was counted already and
// is never paid again; the game is booked as played.
TEST(SaveRun, AChanceTimeWinClosedInThePauseIsNotPaidAgain) {
    PlayDir dir;
    std::vector<uint8_t> start(256, 0);
    auto set = [&start](size_t offset, int32_t v) { std::memcpy(&start[offset], &v, 4); };
    set(CREDIT, 500), set(BET, 9), set(MACHINE_SETTING, 3), set(CHANCE_TIME, 1), set(CHANCE_REST, 5);
    set(GAME_SPEED, 1), set(AUTO_BET, 1);
    const std::string line = "0,100,100,10000,0";
    start.insert(start.end(), line.begin(), line.end());
    write_bytes(dir.file(NAME), start);
    // Seed 3: the first chance game loses, the second wins; frame 380 is in its pause.
    ASSERT_EQ(play(dir, 3, "1\n1 RIGHT\n", 380), 0);
    Save first = dir.save();
    ASSERT_GT(first[CHANCE_WON], 0) << "the second chance game of seed 3 should win";
    EXPECT_EQ(first[PLAYS], 2);
    EXPECT_EQ(first[COINS_OUT], first[CHANCE_WON]);
    EXPECT_EQ(first[CREDIT], 500 + first[CHANCE_WON]);
    EXPECT_EQ(first[WIN], 0);
    EXPECT_EQ(first[PAY_REST], 0);
    EXPECT_EQ(first[CHANCE_GAMES], 2);
    EXPECT_EQ(first[CHANCE_REST], 3);

    // Seed 1: the next chance game loses; frame 150 is after its reels stopped.
    ASSERT_EQ(play(dir, 1, "1\n1 RIGHT\n", 150), 0);
    Save second = dir.save();
    ASSERT_EQ(second[PLAYS], 3);
    ASSERT_EQ(second[OUTCOME], LOSS);
    EXPECT_EQ(second[CREDIT], first[CREDIT]);
    EXPECT_EQ(second[COINS_OUT], first[COINS_OUT]);
    EXPECT_EQ(second[CHANCE_WON], first[CHANCE_WON]);
    EXPECT_EQ(second[CHANCE_REST], 2);
}

// SIGTERM ends an endless auto-play run at the next frame and saves a whole file
// whose coins add up: every game's bet and win counted exactly once.
TEST(SaveRun, SigtermSavesACompleteFile) {
    PlayDir dir;
    // Auto play from frame 2; the screenshot at frame 300 says the run is well under way.
    const std::string keys = "1\n1 LCTRL A\n297\n1 P\n";
    write_bytes(dir.file("keys.txt"), std::vector<uint8_t>(keys.begin(), keys.end()));
    pid_t pid = start_game(KORVANE_GAME_BINARY, dir.path.string(), 7, true, 1000000000L);
    // A minute bounds a hang; a loaded machine only makes the wait longer.
    for (int i = 0; i < 12000 && !std::filesystem::exists(dir.file("korvane0.bmp")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(dir.file("korvane0.bmp"))) << "the run did not reach frame 300";
    kill(pid, SIGTERM);
    ASSERT_EQ(finish(pid), 0);
    Save s = dir.save();
    std::string line(s.bytes.begin() + std::min<size_t>(256, s.bytes.size()), s.bytes.end());
    int bgm = 0, se = 0, music = 0, lottery = 0, shots = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%d,%d", &bgm, &se, &music, &lottery, &shots), 5) << line;
    EXPECT_EQ(shots, 1);
    EXPECT_GT(s[PLAYS], 0);
    EXPECT_EQ(s[PAY_REST], 0);
    EXPECT_EQ(s[WIN], 0);
    // A bet outside chance time has not been counted as coins in yet; in chance time it has.
    int32_t held = s[CHANCE_TIME] == 1 ? 0 : s[BET];
    EXPECT_EQ(s[CREDIT] + held, 1000 - s[COINS_IN] + s[COINS_OUT]);
}

// The first signal asks the loop to stop; the second ends the process at once.
TEST(SaveRun, ASecondSignalEndsTheProcessAtOnce) {
    pid_t pid = fork();
    if (pid == 0) {
        korvane::catch_stop_signals();
        raise(SIGTERM);
        if (!korvane::stop_requested()) _exit(1);
        raise(SIGHUP);
        _exit(2);  // not reached
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

namespace {

void spin_for(std::chrono::microseconds d) {
    auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Kills the game at moments around its save, found by watching the folder: the
// temporary file appearing, or the save file itself changing in place. After
// each kill the file must be the old one or the new one, whole.
void kill_around_saves(const std::string& binary, const std::string& folder, bool unprivileged, uint32_t watch_mask,
                       const std::vector<uint8_t>& old_bytes, const std::vector<uint8_t>& new_bytes) {
    const std::string path = folder + "/" + NAME;
    for (int i = 0; i < 12; ++i) {
        chmod(path.c_str(), 0666);
        write_bytes(path, old_bytes);
        int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        inotify_add_watch(watch, folder.c_str(), watch_mask);
        pid_t pid = start_game(binary, folder, 1, false, 1, unprivileged);
        pollfd p{watch, POLLIN, 0};
        // From at once to well after the save: 25 us to 12.8 ms.
        if (poll(&p, 1, 2000) > 0) spin_for(std::chrono::microseconds(25 << (i % 10)));
        kill(pid, SIGKILL);
        finish(pid);
        close(watch);
        std::vector<uint8_t> now = read_bytes(path);
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << "kill " << i << " left " << now.size() << " bytes";
    }
}

}  // namespace

TEST(SaveRun, KilledAroundItsSaveLeavesTheOldOrTheNewFile) {
    TempDir dir;
    chmod(dir.path.c_str(), 0777);
    // An ordinary user must reach the binary and the data.
    std::string binary = dir.file("korvane");
    std::filesystem::copy_file(KORVANE_GAME_BINARY, binary);
    std::filesystem::copy(std::filesystem::path(KORVANE_BUILD_DIR) / "data", dir.path / "data",
                          std::filesystem::copy_options::recursive);
    // The old file; a start writes it back with auto_bet 1, the same length.
    std::vector<uint8_t> old_bytes(256, 0);
    old_bytes[CREDIT] = 77;
    old_bytes[AUTO_BET] = 7;
    const std::string line = "-1,100,100,10000,0";
    old_bytes.insert(old_bytes.end(), line.begin(), line.end());
    std::vector<uint8_t> new_bytes = old_bytes;
    new_bytes[AUTO_BET] = 1;

    // A writable folder: temporary file and rename.
    kill_around_saves(binary, dir.path.string(), false, IN_CREATE, old_bytes, new_bytes);
    // A read-only folder: the file overwritten in place.
    std::filesystem::create_directory(dir.path / "ro");
    std::string ro = dir.file("ro");
    std::filesystem::create_directory_symlink("../data", dir.path / "ro" / "data");
    chmod(ro.c_str(), 0777);
    write_bytes(ro + "/" + NAME, old_bytes);
    chmod((ro + "/" + NAME).c_str(), 0666);
    chmod(ro.c_str(), 0555);
    kill_around_saves(binary, ro, true, IN_MODIFY, old_bytes, new_bytes);
    chmod(ro.c_str(), 0777);

    // A temporary file left by a kill is gone after the next whole run.
    ASSERT_EQ(play(dir, 1, "1\n", 1), 0);
    EXPECT_EQ(read_bytes(dir.file(NAME)), new_bytes);
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(NAME) + ".tmp")));
}
