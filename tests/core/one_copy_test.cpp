// One copy of the game per save: a second copy on a save that a running copy holds
// says so and ends with its own status, writing nothing; once the first is gone
// (killed, so no clean exit unlocked anything) a new copy starts at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_dir.h"
#include "running_game.h"
#include "shell/session.h"

namespace {

const std::string IDLE = "1000000\n";  // a run that waits at the bet for hours
const std::string QUIT_KEYS = "5\n1 ESCAPE\n";

struct Case {
    const char* name;
    bool save_to;  // both copies write the same --save-to file, from folders of their own
};

class OneCopy : public ::testing::TestWithParam<Case> {};

TEST_P(OneCopy, ASecondCopyEndsWithItsMessageAndWritesNothing) {
    const bool save_to = GetParam().save_to;
    GameDir first_dir, second_dir;
    const GameDir& second_home = save_to ? second_dir : first_dir;
    const std::string save = save_to ? first_dir.file("shared.dat") : first_dir.file("KORVANE_SCORE.dat");
    first_dir.write("idle.txt", IDLE);
    second_home.write("quit.txt", QUIT_KEYS);
    std::vector<std::string> first_args{"-C",     first_dir.path.string(),   "--headless", "--paced",
                                        "--keys", first_dir.file("idle.txt")};
    std::string extra = save_to ? " --save-to '" + save + "'" : "";
    if (save_to) first_args.insert(first_args.end(), {"--save-to", save});

    // A save with a game played in it, which the first copy loads.
    GameRun made = first_dir.run("--headless --seed 3 --keys /dev/null --max-frames 2" + extra);
    ASSERT_EQ(made.code, 0) << made.err;
    const std::vector<uint8_t> before = read_bytes(save);

    RunningGame first(first_args, first_dir.file("first-err.txt"));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(wait_until_locked(save + ".lock"));

    // What a running copy's save in the making looks like to a starting copy.
    write_bytes(save + ".tmp", {1, 2, 3});
    GameRun second = second_home.run("--headless --seed 9 --keys '" + second_home.file("quit.txt") + "'" + extra);
    EXPECT_EQ(second.code, korvane::Session::STATUS_ALREADY_RUNNING) << second.err;
    const std::string where = save_to ? save : first_dir.path.string();
    EXPECT_NE(second.err.find("KORVANE is already running with this save (" + where + ")"), std::string::npos)
        << second.err;
    EXPECT_EQ(read_bytes(save), before) << "the first copy's save is untouched";
    EXPECT_EQ(read_bytes(save + ".tmp"), std::vector<uint8_t>({1, 2, 3})) << "and its temporary file too";

    first.kill_now();
    GameRun after = second_home.run("--headless --seed 9 --keys '" + second_home.file("quit.txt") + "'" + extra);
    EXPECT_EQ(after.code, 0) << after.err;
}

INSTANTIATE_TEST_SUITE_P(Saves, OneCopy, ::testing::Values(Case{"folder", false}, Case{"save_to", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs that never touch the save, and copies in folders of their own, run side by side.
TEST(OneCopySideBySide, OtherFoldersAndReplaysAreNotStopped) {
    GameDir first_dir, other_dir;
    first_dir.write("idle.txt", IDLE);
    RunningGame first({"-C", first_dir.path.string(), "--headless", "--paced", "--keys", first_dir.file("idle.txt")},
                      first_dir.file("first-err.txt"));
    ASSERT_TRUE(wait_until_locked(first_dir.file("KORVANE_SCORE.dat.lock")));
    other_dir.write("quit.txt", QUIT_KEYS);
    GameRun other = other_dir.run("--headless --keys '" + other_dir.file("quit.txt") + "'");
    EXPECT_EQ(other.code, 0) << other.err;
    GameRun recorded = other_dir.run("--headless --seed 2 --keys '" + other_dir.file("quit.txt") + "' --record '" +
                                     other_dir.file("demo.kdm") + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    GameRun replay = first_dir.run("--headless --play '" + other_dir.file("demo.kdm") + "'");
    EXPECT_EQ(replay.code, 0) << replay.err;
}

}  // namespace
