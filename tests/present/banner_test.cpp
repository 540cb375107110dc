/*
 * Checks the lines of text the banner shows for each mode, and when its timer runs. draw_banner
 * reads the mode, the timer and the round's numbers from g and logs strings, which are compared by
 * height and text in drawing order. tick_banner advances the timer, which in turn makes the chance
 * time message blink.
 */
#include "screen_fixture.h"

namespace korvane {
namespace {

struct Line {
    int y;
    std::string text;
    bool operator==(const Line&) const = default;
};

// Lets a failed comparison print the lines as readable text.
std::ostream& operator<<(std::ostream& os, const Line& l) { return os << l.y << ": \"" << l.text << '"'; }

struct BannerCase {
    const char* name;
    int mode, win, pay_rest, combo, timer;
    std::vector<Line> lines;
};

struct BannerTest : ScreenTest, ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, ModeChoosesTheLines) {
    const BannerCase& c = GetParam();
    g.banner_mode = static_cast<BannerMode>(c.mode);
    g.play.win = c.win;
    g.play.pay_rest = c.pay_rest;
    g.play.combo = c.combo;
    g.banner_timer = c.timer;
    // These values are the same in all cases: 345 shows up in the finished message, and 12 appears
    // as REST : 11, one less than the stored count.
    g.play.chance_won = 345;
    g.play.chance_rest = 12;
    draw_banner(g);
    std::vector<Line> got;
    for (const auto& op : only(take(), "string")) {
        got.push_back({op.y1, op.text});
        // Centred on x 529 in the banner font and colour.
        EXPECT_EQ(op.x1, 529 - kit::string_width(op.text, g.font_20) / 2) << op.text;
        EXPECT_EQ(op.handle, g.font_20);
        EXPECT_EQ(op.colour, kit::colour(200, 255, 255));
    }
    EXPECT_EQ(got, c.lines);
}

// PAID is win minus pay_rest, so 50 with 20 still to pay gives 30. A combo line needs a combo of
// at least 2. In mode 3 the message shows for timer values 0 to 29, hides from 30 to 59 and is
// back at 60, while the combo line stays on throughout.
const BannerCase banner_cases[] = {
    {"bet", 0, 0, 0, 0, 0, {{535, "PLEASE BET"}}},
    {"spin", 1, 0, 0, 0, 0, {{535, "GOOD LUCK"}}},
    {"no_win", 2, 0, 0, 5, 0, {}},
    {"win_50_no_title", 2, 50, 20, 1, 0, {{548, "WIN : 50  PAID : 30"}}},
    {"win_51", 2, 51, 51, 1, 0, {{523, "LUCKY!"}, {548, "WIN : 51  PAID : 0"}}},
    {"win_201", 2, 201, 0, 1, 0, {{523, "LUCKY!LUCKY!LUCKY!"}, {548, "WIN : 201  PAID : 201"}}},
    {"win_999", 2, 999, 0, 1, 0, {{523, "SUPER BIG BONUS!"}, {548, "WIN : 999  PAID : 999"}}},
    {"win_1000", 2, 1000, 0, 1, 0, {{523, "KORVANE!"}, {548, "WIN : 1000  PAID : 1000"}}},
    {"win_1500", 2, 1500, 0, 1, 0, {{523, "KORVANE!"}, {548, "WIN : 1500  PAID : 1500"}}},
    {"win_1501", 2, 1501, 0, 1, 0, {{523, "LEGEND IN KORVANE!"}, {548, "WIN : 1501  PAID : 1501"}}},
    {"win_combo_2", 2, 10, 0, 2, 0, {{548, "WIN : 10  PAID : 10"}, {573, "2 COMBO!"}}},
    {"hit_shown", 3, 0, 0, 1, 0, {{535, "HIT CHANCE TIME!!"}}},
    {"hit_shown_29", 3, 0, 0, 1, 29, {{535, "HIT CHANCE TIME!!"}}},
    {"hit_hidden_30", 3, 0, 0, 1, 30, {}},
    {"hit_hidden_59_combo", 3, 0, 0, 4, 59, {{565, "4 COMBO!"}}},
    {"hit_shown_60_combo", 3, 0, 0, 2, 60, {{535, "HIT CHANCE TIME!!"}, {565, "2 COMBO!"}}},
    {"finished", 4, 0, 0, 3, 0, {{535, "CHANCE TIME FINISHED..."}, {565, "CHANCE TIME WON : 345"}}},
    {"between_games", 5, 0, 0, 3, 0, {{525, "CHANCE TIME"}, {565, "REST : 11"}}},
    {"restored", 6, 0, 0, 0, 0, {{545, "PRESS LIGHT KEY"}}},
    {"unknown", 7, 100, 0, 3, 0, {}},
};

// The case names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, BannerTest, ::testing::ValuesIn(banner_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, BannerTimerRunsOnlyWhileTheRoundWaitsOnIt) {
    for (int mode = 0; mode <= 6; ++mode) {
        g.banner_mode = static_cast<BannerMode>(mode);
        g.banner_timer = 7;
        draw_banner(g);
        tick_banner(g);
        // The timer moves from 7 to 8 in modes 3 and 4 and stays put in the others.
        EXPECT_EQ(g.banner_timer, mode == 3 || mode == 4 ? 8 : 7) << mode;
    }
}

// The prompt after a restart in chance time: the machine's "LIGHT" stays on the
// Japanese screen; English says which key it means.
TEST_F(ScreenTest, RestartPromptSaysRightInEnglish) {
    g.banner_mode = BANNER_PRESS_LIGHT_KEY;
    g.language = LANGUAGE_EN;
    draw_banner(g);
    auto texts = only(take(), "string");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "PRESS RIGHT KEY");
}

// The upper bounds 50, 200 and 400 belong to the lower step: 400 still gives the triple text and
// 401 the next one. Up to 50 there is no title, and callers get a null pointer.
TEST(WinTitle, BoundsOfEachTitle) {
    EXPECT_EQ(win_title(50), nullptr);
    EXPECT_STREQ(win_title(200), "LUCKY!");
    EXPECT_STREQ(win_title(400), "LUCKY!LUCKY!LUCKY!");
    EXPECT_STREQ(win_title(401), "SUPER BIG BONUS!");
    EXPECT_STREQ(win_title(100000), "LEGEND IN KORVANE!");
}

}  // namespace
}  // namespace korvane
