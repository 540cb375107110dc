/*
 * Checks the title catalogue, page 2 of the menu, by drawing it into the log and looking up names,
 * plates and descriptions. g.title_flags says which titles are earned and g.menu_cursor which one
 * is selected. An earned title gets a plate under its name; the selected one shows its condition,
 * and its comment too if it is earned.
 */
#include <cstdio>

#include "draw_fixture.h"
#include "rules/titles.h"

namespace korvane::test {
namespace {

TEST_F(MenuDrawTest, CataloguePageFourListsItsSixTitles) {
    g.menu_cursor = 5;
    // The screen index counts from 0 while the header counts from 1, so index 3 prints PAGE 4/5.
    auto ops = draw_page(2, 3);
    ASSERT_EQ(g.menu_height, 340);
    const auto* header = text(ops, "PAGE 4/5");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y1, 130);
    EXPECT_EQ(header->x1, centred("PAGE 4/5", g.font_20_edge));
    EXPECT_EQ(header->handle, g.font_20_edge);

    const char* names[6] = {
        "プレイ数30000G!!!!", "トップライン3連荘",     "チャンスタイム残り100回超え", "ずっとチャンスタイムのターン！",
        "盛大な釣り",         "そして当たらなくなった"};
    for (int i = 0; i < 6; ++i) {
        const auto* t = text(ops, names[i]);
        ASSERT_NE(t, nullptr) << names[i];
        EXPECT_EQ(t->y1, 155 + 35 * i);
        EXPECT_EQ(t->x1, centred(names[i], g.font_30_edge));
        EXPECT_EQ(t->handle, g.font_30_edge);
        EXPECT_EQ(t->colour, kit::colour(255, 255, 255));
        EXPECT_EQ(t->edge, kit::colour(100, 100, 100));
    }
    // Header, six names and the condition of the selected, unearned title.
    EXPECT_EQ(of(ops, "string").size(), 8u);
    // Rows are 35 pixels apart, so row 5 starts at 330 and its cursor covers 328 to 362.
    EXPECT_TRUE(has_cursor(ops, 110, 153 + 35 * 5, 690, 187 + 35 * 5));
    const auto* condition = text(ops, "60連続でハズレ");
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(std::make_pair(condition->x1, condition->y1), std::make_pair(105, 410));
    EXPECT_EQ(condition->handle, g.font_20_edge);
    // The comment of an unearned title must stay hidden even while the title is selected.
    EXPECT_EQ(text(ops, "そして押される×ボタン"), nullptr);
    EXPECT_TRUE(of(ops, "image").empty());
}

TEST_F(MenuDrawTest, EarnedTitlesGetAPlateAndTheirComment) {
    // Flags are stored seven to a page, so page 1 starts at index 7 and its rows 2 and 6 are flags
    // 9 and 13.
    g.title_flags[1 * 7 + 2] = 1;
    g.title_flags[1 * 7 + 6] = 1;
    g.menu_cursor = 2;
    auto ops = draw_page(2, 1);
    auto plates = of(ops, "image");
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_EQ(plates[0].handle, g.title_back_images[1]);
    EXPECT_EQ(std::make_pair(plates[0].x1, plates[0].y1), std::make_pair(120, 155 + 35 * 2));
    EXPECT_EQ(std::make_pair(plates[1].x1, plates[1].y1), std::make_pair(120, 155 + 35 * 6));
    // The plate lies under the name.
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].op == "image" && ops[i].y1 == 225) {
            ASSERT_LT(i + 1, ops.size());
            EXPECT_EQ(ops[i + 1].text, "チャンスタイム残り50回超え");
        }
    EXPECT_EQ(y_of(ops, "チャンスタイム残り回数が50を超える"), 410);
    const auto* comment = text(ops, "難易度お高め");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(std::make_pair(comment->x1, comment->y1), std::make_pair(105, 445));
    EXPECT_EQ(of(ops, "string").size(), 10u);  // header, 7 names, condition, comment
    for (int i = 0; i < 7; ++i) EXPECT_NE(text(ops, title_catalogue[1][i].name), nullptr) << i;
}

TEST_F(MenuDrawTest, OnlyTheSelectedTitleIsDescribed) {
    // Row 0 is earned but not selected, so it gets its plate without a condition or comment, while
    // selected row 6 shows its condition.
    g.title_flags[4 * 7 + 0] = 1;
    g.menu_cursor = 6;
    auto ops = draw_page(2, 4);
    EXPECT_NE(text(ops, "チェリーが5回連続で単独(連荘無効)"), nullptr);
    EXPECT_EQ(text(ops, "そして伝説へ…"), nullptr);
    EXPECT_EQ(text(ops, "100000ゲームプレイする"), nullptr);
    EXPECT_EQ(of(ops, "image").size(), 1u);
    EXPECT_NE(text(ops, "PAGE 5/5"), nullptr);
}

}  // namespace
}  // namespace korvane::test
