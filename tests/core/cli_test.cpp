// The real game binary, driven headless from the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/random.h"
#include "rules/lottery.h"
#include "run_program.h"
#include "shell/key_script.h"
#include "state/game.h"
#include "temp_dir.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using korvane::MAX_KEY_SCRIPT_LINE;

using GameRun = ProgramRun;

// Runs the game with arguments (shell words) in dir.
GameRun run_game(const TempDir& dir, const std::string& args, const std::string& env = "", bool unprivileged = false) {
    std::string binary = KORVANE_GAME_BINARY;
    if (unprivileged) {  // the build folder may be out of an ordinary user's reach
        binary = dir.file("korvane");
        std::filesystem::copy_file(KORVANE_GAME_BINARY, binary);
    }
    return run_program(env + " " + shell_quoted(binary) + " -C " + shell_quoted(dir.path.string()) + " " + args,
                       Errors::APART, unprivileged ? User::ORDINARY : User::SAME);
}

int32_t field(const std::vector<uint8_t>& save, size_t offset) {
    int32_t v;
    std::memcpy(&v, &save[offset], 4);
    return v;
}

int first_setting(uint32_t seed) {
    kit::Mt19937Random rng(seed);
    korvane::Game g;
    g.rng = &rng;
    return korvane::pick_machine_setting(g);
}

// A key script of `size` bytes that holds the keys for one frame: comment lines
// of the longest length, then one entry.
std::vector<uint8_t> script_of_size(size_t size) {
    const std::string last = "1 ESCAPE\n";
    std::string text;
    while (text.size() + last.size() < size) {
        const size_t room = size - last.size() - text.size();
        const size_t n = std::min(room, MAX_KEY_SCRIPT_LINE + 1);
        if (n < 2) {
            text += std::string(n, '\n');
            continue;
        }
        text += "#" + std::string(n - 2, 'x') + "\n";
    }
    text += last;
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

TEST(Cli, OneFrameOnAFreshFolderWritesTheFirstRunState) {
    TempDir dir;
    GameRun r = run_game(dir, "--headless --seed 12345 --max-frames 1");
    ASSERT_EQ(r.code, 0) << r.err;
    auto save = read_bytes(dir.file("KORVANE_SCORE.dat"));
    ASSERT_EQ(save.size(), 256u + std::strlen("-1,100,100,10000,0"));
    EXPECT_EQ(std::string(save.begin() + 256, save.end()), "-1,100,100,10000,0");
    EXPECT_EQ(field(save, 168), 1000);  // credit
    EXPECT_EQ(field(save, 228), 1);     // game_speed
    EXPECT_EQ(field(save, 236), 1);     // auto_bet
    EXPECT_EQ(field(save, 176), first_setting(12345));
}

TEST(Cli, SameSeedAndKeysGiveTheSameSave) {
    TempDir a, b;
    const std::string script = "1\n30 -\n1 LEFT\n200 -\n1 UP\n1 UP\n1 SPACE\n200 -\n1 ESCAPE\n";
    write_bytes(a.file("keys.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    write_bytes(b.file("keys.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(run_game(a, "--headless --seed 99 --keys keys.txt --max-frames 2000").code, 0);
    ASSERT_EQ(run_game(b, "--headless --seed 99 --keys keys.txt --max-frames 2000").code, 0);
    auto sa = read_bytes(a.file("KORVANE_SCORE.dat"));
    EXPECT_EQ(sa.size() >= 256, true);
    EXPECT_EQ(sa, read_bytes(b.file("KORVANE_SCORE.dat")));
}

TEST(Cli, EscapeInTheFirstFrameQuitsAfterLoadingAndSaves) {
    TempDir dir;
    write_bytes(dir.file("keys.txt"), {'1', ' ', 'E', 'S', 'C', 'A', 'P', 'E', '\n'});
    GameRun r = run_game(dir, "--headless --seed 1 --keys keys.txt --max-frames 100000");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("KORVANE_SCORE.dat")));
}

// A key script longer than the old 1 MB cap, with lines of the longest length,
// plays to its end: the game it starts in its last lines is in the save.
TEST(Cli, ALongKeyScriptPlaysToItsEnd) {
    TempDir dir;
    std::filesystem::create_directory_symlink(std::string(KORVANE_BUILD_DIR) + "/data", dir.path / "data");
    const size_t size = 1100 * 1024;
    std::vector<uint8_t> script = script_of_size(size - 20);
    script.resize(script.size() - std::strlen("1 ESCAPE\n"));  // the entry comes after the game
    const std::string end = "1\n1 LEFT\n300\n1 ESCAPE\n";
    script.insert(script.end(), end.begin(), end.end());
    ASSERT_GT(script.size(), size_t{1} << 20);
    write_bytes(dir.file("keys.txt"), script);
    GameRun r = run_game(dir, "--headless --seed 2 --keys keys.txt --max-frames 100000");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(field(read_bytes(dir.file("KORVANE_SCORE.dat")), 0), 1) << "the script's last game was played";
}

// Sound that cannot be written is not lost silently.
TEST(Cli, AudioOutOntoAFullDiskFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    std::filesystem::create_directory_symlink(std::string(KORVANE_BUILD_DIR) + "/data", dir.path / "data");
    GameRun r = run_game(dir, "--headless --seed 3 --max-frames 120 --audio-out /dev/full");
    EXPECT_NE(r.code, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("/dev/full"));
}

TEST(Cli, BadInputGivesOneClearMessage) {
    TempDir dir;
    write_bytes(dir.file("bad.txt"), {'1', '\n', '2', ' ', 'B', 'O', 'G', 'U', 'S', '\n'});
    write_bytes(dir.file("raw.txt"), {'1', ' ', 'A', '\x1b', '[', '2', 'J', '\n'});
    std::filesystem::create_directory(dir.path / "folder");
    // A key script just over its line limit.
    std::string long_line(MAX_KEY_SCRIPT_LINE + 1, ' ');
    long_line += "1\n";
    write_bytes(dir.file("long_line.txt"), std::vector<uint8_t>(long_line.begin(), long_line.end()));
    // With the data at hand, so that a window fails for want of a display, not of data.
    std::filesystem::create_directory_symlink(std::string(KORVANE_BUILD_DIR) + "/data", dir.path / "data");
    struct Case {
        std::string args;
        std::string env;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"--bogus", "", 2, "unknown option"},
        {"--headless --seed -4", "", 2, "--seed"},
        {"--headless --seed 4294967296", "", 2, "--seed"},
        {"--headless --max-frames", "", 2, "needs a value"},
        {"--headless --lang fr", "", 2, "--lang takes ja or en"},
        {"--headless --lang", "", 2, "needs a value"},
        {"--headless --scale blurry", "", 2, "--scale takes nearest or linear"},
        {"--headless --keys missing.txt", "", 2, "missing.txt"},
        {"--headless --keys bad.txt", "", 2, "line 2"},
        {"--headless --keys folder", "", 2, "'folder' is a folder, not a file"},
        {"--headless --keys raw.txt", "", 2, "unknown key 'A\\x1b[2J'"},
        {"--headless --keys ''", "", 2, "--keys needs a value, not an empty one"},
        {"-C '' --headless", "", 2, "-C needs a value, not an empty one"},
        {"--headless --keys long_line.txt", "", 2, "line 1: longer than 4096 bytes"},
        // One endless line: refused at once (timeout bounds a hang, it times nothing).
        {"--headless --keys /dev/zero", "timeout 2", 2, "line 1: longer than 4096 bytes"},
        // Paths and options with control bytes are shown escaped.
        {"-C 'no\x1b[2Jwhere' --headless", "", 2, "cannot change to 'no\\x1b[2Jwhere'"},
        {"--headless --save-to 'no\x1b]0;x\x07/s.dat'", "", 2, "no\\x1b]0;x\\x07"},
        {"--headless --scale 'x\x1b[31m'", "", 2, "not 'x\\x1b[31m'"},
        {"--max-frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY", 1, "no display"},
        {"--headless --max-frames 1", "KORVANE_ARCHIVE_KEY=", 2, "must not be empty"},
    };
    for (const Case& c : cases) {
        GameRun r = run_game(dir, c.args, c.env);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args << ": " << r.err;
        EXPECT_THAT(r.err, Not(HasSubstr("\x1b"))) << c.args << ": a raw control byte";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("KORVANE_SCORE.dat")));
}

TEST(Cli, AReadOnlySaveFileIsLeftAlone) {
    TempDir dir;
    std::vector<uint8_t> old(256, 0);
    old[168] = 5;
    write_bytes(dir.file("KORVANE_SCORE.dat"), old);
    chmod(dir.file("KORVANE_SCORE.dat").c_str(), 0444);
    chmod(dir.path.c_str(), 0777);
    GameRun r = run_game(dir, "--headless --seed 1 --max-frames 3", "", true);
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.err, HasSubstr("read-only"));
    EXPECT_EQ(read_bytes(dir.file("KORVANE_SCORE.dat")), old);
}
