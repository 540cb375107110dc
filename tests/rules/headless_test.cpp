// The real game, run headless with a key script: the save file's statistics and
// credit must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

int32_t field(const std::vector<unsigned char>& d, size_t offset) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(d[offset + i]) << (8 * i);
    return static_cast<int32_t>(u);
}

TEST(Headless, ManyMaxBetGamesKeepTheCreditInStepWithTheStatistics) {
    TempDir dir;
    {
        std::ofstream keys(dir.path / "keys.txt");
        keys << "1\n";  // the loading frame
        for (int i = 0; i < 12000; ++i) keys << "1 LEFT\n1\n";
        keys << "1 ESCAPE\n";  // quits at the next bet or free game
    }
    ProgramRun r = run_program(shell_quoted(KORVANE_GAME_BINARY) + " -C " + shell_quoted(dir.path.string()) +
                                   " --headless --seed 11 --keys keys.txt --max-frames 200000",
                               Errors::APART);
    ASSERT_EQ(r.code, 0) << r.err;

    std::ifstream in(dir.path / "KORVANE_SCORE.dat", std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(d.size(), 256u);
    const int32_t plays = field(d, 0), coins_in = field(d, 4), coins_out = field(d, 8);
    const int32_t credit = field(d, 168), bet = field(d, 172), chance_time = field(d, 180);
    const int32_t win = field(d, 212), pay_rest = field(d, 216);
    EXPECT_GE(plays, 100);
    EXPECT_EQ(coins_in % 9, 0);  // every game a maximum bet while the credit lasts
    // Nothing is left unpaid, and outside chance time nothing is left in the bet.
    ASSERT_EQ(win, 0);
    ASSERT_EQ(pay_rest, 0);
    if (chance_time == 0) {
        ASSERT_EQ(bet, 0);
    }
    EXPECT_EQ(credit, 1000 - coins_in + coins_out);
}

}  // namespace
