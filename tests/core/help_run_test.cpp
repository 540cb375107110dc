// The key table (F1) through the real game and a key script, and what the player
// reads on screen, measured in the screenshots the game writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};

// A screenshot: 24-bit BMP, rows bottom-up, each padded to 4 bytes.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> bytes;
    explicit Shot(const std::string& file) : bytes(read_bytes(file)) {
        if (bytes.size() < 54) return;
        auto u32 = [&](size_t at) {
            return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
        };
        w = static_cast<int>(u32(18));
        h = static_cast<int>(u32(22));
        offset_ = u32(10);
    }
    Rgb at(int x, int y) const {
        size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
        size_t p = offset_ + stride * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3;
        return {bytes[p + 2], bytes[p + 1], bytes[p]};
    }

private:
    size_t offset_ = 0;
};

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(Rgb c) {
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A mark's colour (the pixel that stands out most from the area's usual colour)
// against that usual colour (the median brightness of the area).
double mark_contrast(const Shot& s, int x1, int y1, int x2, int y2) {
    std::vector<std::pair<double, Rgb>> area;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) area.push_back({luminance(s.at(x, y)), s.at(x, y)});
    std::sort(area.begin(), area.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Rgb behind = area[area.size() / 2].second;
    double best = 1.0;
    for (const auto& p : area) best = std::max(best, contrast(p.second, behind));
    return best;
}

bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

// The same frames with and without the key table: F1 opens it, P takes the shot
// in the same frame as without it, and Left, which would bet 9 coins and start a
// game, closes it.
const std::string WITHOUT_TABLE = "1\n120\n1 P\n60\n1 ESCAPE\n10\n";
const std::string WITH_TABLE = "1\n60\n1 F1\n59\n1 P\n30\n5 LEFT\n25\n1 ESCAPE\n10\n";

TEST(HelpRun, F1ShowsTheKeysOverTheGameAndChangesNothingInPlay) {
    GameDir plain, helped;
    plain.write("keys.txt", WITHOUT_TABLE);
    helped.write("keys.txt", WITH_TABLE);
    GameRun without_table = plain.run("--headless --seed 9 --keys keys.txt --lang en");
    ASSERT_EQ(without_table.code, 0) << without_table.err;
    GameRun with_table = helped.run("--headless --seed 9 --keys keys.txt --lang en --record help.kvd");
    ASSERT_EQ(with_table.code, 0) << with_table.err;
    EXPECT_EQ(read_bytes(plain.file("KORVANE_SCORE.dat")), read_bytes(helped.file("KORVANE_SCORE.dat")));

    Shot without(plain.file("korvane0.bmp")), with(helped.file("korvane0.bmp"));
    ASSERT_EQ(with.w, 800);
    ASSERT_EQ(without.w, 800);
    const Rgb gold{255, 210, 74};  // the table's frame
    EXPECT_TRUE(near(with.at(70, 300), gold));
    EXPECT_FALSE(near(without.at(70, 300), gold));

    // A demo knows F1: the recording replays in step, table and all.
    GameRun replay = helped.run("--headless --play help.kvd");
    EXPECT_EQ(replay.code, 0) << replay.err;
}

TEST(HelpRun, TheHintStandsBeforeTheFirstBetOnly) {
    GameDir dir;
    // The first game (seed 1: a loss, so no win lines stand where the hint was).
    dir.write("keys.txt", "1\n60\n1 P\n1 LEFT\n400\n1 P\n1 ESCAPE\n10\n");
    GameRun r = dir.run("--headless --seed 1 --keys keys.txt --lang en");
    ASSERT_EQ(r.code, 0) << r.err;
    Shot first(dir.file("korvane0.bmp")), later(dir.file("korvane1.bmp"));
    // The banner's pale cyan, in the line under "PLEASE BET".
    auto lit_in_hint_row = [](const Shot& s) {
        int n = 0;
        for (int y = 570; y < 592; ++y)
            for (int x = 470; x < 590; ++x)
                if (near(s.at(x, y), Rgb{200, 255, 255})) ++n;
        return n;
    };
    EXPECT_GT(lit_in_hint_row(first), 20);
    EXPECT_EQ(lit_in_hint_row(later), 0);
}

// The faint "ANY" in the payout table's empty cells (here the CHERRY row's middle
// cell, while F is held) reads at 3:1 or better against the panel behind it.
TEST(HelpRun, PayoutTablePlaceholdersHaveContrast) {
    GameDir dir;
    dir.write("keys.txt", "1\n60\n40 F\n1 F P\n1 ESCAPE\n10\n");
    GameRun r = dir.run("--headless --seed 9 --keys keys.txt");
    ASSERT_EQ(r.code, 0) << r.err;
    Shot s(dir.file("korvane0.bmp"));
    ASSERT_EQ(s.w, 800);
    const int x = 4 + 400 + 90, y = 184 + 67 * 4;  // the cell's corner: panel origin plus row and column
    double ratio = mark_contrast(s, x + 20, y + 20, x + 70, y + 42);
    std::printf("payout table ANY: %.2f:1\n", ratio);
    EXPECT_GE(ratio, 3.0);
}

// The options page's slow-speed mark (the blue sign left of the speed boxes),
// measured against the menu window beneath it in the blank row below. Its blue
// and grey edge are the machine's own colours and stay; the ratio (about 1.6:1
// over the lavender window) is printed for the record, not held to 3:1.
TEST(HelpRun, SlowSpeedMarkKeepsTheMachinesBlue) {
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        GameDir dir;
        dir.write("keys.txt", "1\n60\n1 Z\n90\n1 DOWN\n10\n1 DOWN\n10\n1 SPACE\n90\n1 P\n1 ESCAPE\n10\n");
        ASSERT_EQ(dir.run(std::string("--headless --seed 9 --keys keys.txt --lang ") + lang).code, 0);
        Shot s(dir.file("korvane0.bmp"));
        ASSERT_EQ(s.w, 800);
        // The mark's body: the bluest pixel where it stands (x 395..435, y 280..320).
        Rgb mark{0, 0, 0};
        for (int y = 280; y < 320; ++y)
            for (int x = 395; x < 435; ++x) {
                Rgb p = s.at(x, y);
                if (p.b - (p.r + p.g) / 2 > mark.b - (mark.r + mark.g) / 2) mark = p;
            }
        std::vector<std::pair<double, Rgb>> behind;
        for (int y = 330; y < 360; ++y)
            for (int x = 395; x < 435; ++x) behind.push_back({luminance(s.at(x, y)), s.at(x, y)});
        std::sort(behind.begin(), behind.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Rgb back = behind[behind.size() / 2].second;
        std::printf("slow mark (%s): (%d, %d, %d) on (%d, %d, %d): %.2f:1\n", lang, mark.r, mark.g, mark.b, back.r,
                    back.g, back.b, contrast(mark, back));
        EXPECT_TRUE(near(mark, Rgb{0, 0, 255}));
        EXPECT_GT(contrast(mark, back), 1.0);
    }
}

}  // namespace
