/*
 * Checks what the menu pages put on the screen by drawing a page into a log of draw operations and
 * searching that log for texts, boxes, fills and images. A test sets the shared state g first and
 * then calls draw_page with a page number and, where the page has several screens, a screen index;
 * later changes to g need another draw_page. Text positions come from measured string widths, so
 * the expectations follow the font.
 */
#include <cstdio>

#include "draw_fixture.h"

namespace korvane::test {
namespace {

const char* const ENTRIES[6] = {"詳細データ", "称号", "オプション", "設定強制変更", "オートプレイ", "閉じる"};

TEST_F(MenuDrawTest, MainPageEntriesAndCursor) {
    g.main_cursor = 4;
    auto ops = draw_page(0);
    for (int i = 0; i < 6; ++i) {
        const auto* t = text(ops, ENTRIES[i]);
        ASSERT_NE(t, nullptr) << ENTRIES[i];
        EXPECT_EQ(t->x1, centred(ENTRIES[i], g.font_40_edge));
        // Rows lie 50 pixels apart, so row 4 starts at 155 + 200 = 355 and its cursor box runs
        // from 353 to 397.
        EXPECT_EQ(t->y1, 155 + 50 * i);
        EXPECT_EQ(t->handle, g.font_40_edge);
        EXPECT_EQ(t->colour, kit::colour(255, 255, 255));
        EXPECT_EQ(t->edge, kit::colour(100, 100, 100));
    }
    EXPECT_TRUE(has_cursor(ops, 120, 353, 680, 397));
    EXPECT_EQ(of(ops, "box").size(), 1u);
    // The cursor goes over its entry's text.
    for (size_t i = 1; i < ops.size(); ++i) {
        if (ops[i].op == "box") {
            EXPECT_EQ(ops[i - 1].text, ENTRIES[4]);
        }
    }
}

// The value printed on a statistics row, with the label checked to sit before it.
std::string stat_value(const std::vector<kit::DrawOp>& ops, const std::string& label, int font) {
    // The value must be the operation straight after its label, so the search ends one short of
    // the log's end to keep ops[i + 1] valid.
    for (size_t i = 0; i + 1 < ops.size(); ++i)
        if (ops[i].op == "string" && ops[i].text == label) {
            // The label ends at x 395 and the value starts at 405, a 10 pixel gap whatever the
            // label's width. A failed check here still lets the value be returned.
            EXPECT_EQ(ops[i].x1, 395 - kit::string_width(label, font)) << label;
            EXPECT_EQ(ops[i + 1].x1, 405) << label;
            EXPECT_EQ(ops[i + 1].y1, ops[i].y1) << label;
            return ops[i + 1].text;
        }
    // The empty string then fails the caller's comparison as well.
    ADD_FAILURE() << "no row " << label;
    return "";
}

TEST_F(MenuDrawTest, AllTimeStatistics) {
    // The first three values are the plays, the IN count and the OUT count. They differ between
    // the two sets, so a page that reads the wrong set fails.
    g.stats_total = {12, 100, 95, 4, 31, 6, 150};
    g.stats_since_start = {1, 2, 3, 4, 5, 6, 7};
    auto ops = draw_page(1, 0);
    int f = g.font_30_edge;
    // The heading is laid out like a row, with the page number in the value's place, so the same
    // helper reads it.
    EXPECT_EQ(stat_value(ops, "統計データ", f), "PAGE 1/2");
    EXPECT_EQ(y_of(ops, "統計データ"), 125);
    EXPECT_EQ(stat_value(ops, "総PLAY数", f), "12");
    EXPECT_EQ(y_of(ops, "総PLAY数"), 160);
    EXPECT_EQ(stat_value(ops, "IN枚数", f), "100");
    EXPECT_EQ(stat_value(ops, "OUT枚数", f), "95");
    // The balance is OUT minus IN, 95 - 100 = -5, and the rate is OUT over IN, 95 / 100.
    EXPECT_EQ(stat_value(ops, "収支", f), "-5");
    EXPECT_EQ(stat_value(ops, "PAYOUT率", f), "95.00%");
    EXPECT_EQ(stat_value(ops, "通常時最大連荘", f), "4");
    EXPECT_EQ(stat_value(ops, "CT最高残りPLAY", f), "31");
    EXPECT_EQ(stat_value(ops, "CT中最大連荘", f), "6");
    EXPECT_EQ(stat_value(ops, "CT最大継続数", f), "150");
    EXPECT_EQ(y_of(ops, "CT最大継続数"), 440);
    EXPECT_TRUE(of(ops, "box").empty());
}

TEST_F(MenuDrawTest, StatisticsSinceStartUp) {
    g.stats_total = {1, 2, 3, 4, 5, 6, 7};
    g.stats_since_start = {0, 0, 0, 0, 0, 0, 0};
    auto ops = draw_page(1, 1);
    int f = g.font_30_edge;
    EXPECT_EQ(stat_value(ops, "起動時からのデータ", f), "PAGE 2/2");
    // A zero balance takes a plus sign. With an IN count of 0 there is nothing to divide by, so
    // dashes stand in for the rate.
    EXPECT_EQ(stat_value(ops, "収支", f), "+0");
    EXPECT_EQ(stat_value(ops, "PAYOUT率", f), "-----");
}

TEST_F(MenuDrawTest, PayoutRateRoundsToTwoDecimals) {
    g.stats_total = {3, 3, 2, 0, 0, 0, 0};
    auto ops = draw_page(1, 0);
    EXPECT_EQ(stat_value(ops, "PAYOUT率", g.font_30_edge), "66.67%");
    EXPECT_EQ(stat_value(ops, "収支", g.font_30_edge), "-1");
    g.stats_total = {3, 10, 25, 0, 0, 0, 0};
    ops = draw_page(1, 0);
    EXPECT_EQ(stat_value(ops, "PAYOUT率", g.font_30_edge), "250.00%");
    EXPECT_EQ(stat_value(ops, "収支", g.font_30_edge), "+15");
}

// A volume and the exact line it must print; the padding keeps the line at 15 characters for all
// three volumes.
struct GaugeCase {
    int volume;
    const char* line;
};

class OptionsGauge : public MenuDrawTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(OptionsGauge, FillGrowsWithTheVolume) {
    g.se_volume = GetParam().volume;
    g.bgm_volume = 100;
    auto ops = draw_page(3);
    const auto* se = text(ops, GetParam().line);
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se->x1, 110);
    EXPECT_EQ(se->y1, 190);
    int w = kit::string_width("BGM Volume 100%", g.font_40_edge);
    // The gauge spans 120 + w to 690, that is 570 - w pixels, and the product is cut to whole
    // pixels. If w were 270, volume 5 would fill 5 * 3.0 = 15 pixels.
    int length = static_cast<int>(GetParam().volume * ((570 - w) / 100.0));
    auto fills = of(ops, "stretched");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].handle, g.gauge_image);
    EXPECT_EQ(std::vector<int>({fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2}),
              std::vector<int>({120 + w, 190, 120 + w + length, 230}));
    EXPECT_EQ(fills[1].x2, 120 + w + static_cast<int>(100 * ((570 - w) / 100.0)));
    EXPECT_NEAR(fills[1].x2, 690, 1);  // music at 100 fills the gauge
    EXPECT_EQ(fills[1].y1, 235);
    bool outline = false;
    for (const auto& op : of(ops, "box"))
        outline |=
            op.colour == kit::colour(0, 0, 0) && op.x1 == 120 + w && op.y1 == 190 && op.x2 == 690 && op.y2 == 230;
    EXPECT_TRUE(outline);
    // At volume 0 the fill is still drawn, with no width, which is why two fills are expected
    // above.
    if (GetParam().volume == 0) {
        EXPECT_EQ(fills[0].x2, fills[0].x1);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, OptionsGauge,
                         ::testing::Values(GaugeCase{0, "SE Volume    0%"}, GaugeCase{5, "SE Volume    5%"},
                                           GaugeCase{100, "SE Volume  100%"}));

class SpeedBoxes : public MenuDrawTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpeedBoxes, FilledFromTheSlowSide) {
    g.play.game_speed = GameSpeed(GetParam());
    g.bgm_volume = 5;
    g.menu_cursor = 2;
    auto ops = draw_page(3);
    int f = g.font_40_edge;
    std::string line = "BGM Volume   5%";
    ASSERT_NE(text(ops, line), nullptr);
    // The speed row is placed by the widths of the first 14, 10 and 12 characters of the music
    // line, so the volume is fixed at 5 to keep that line known.
    int a = kit::string_width(line.substr(0, 14), f);
    int b = kit::string_width(line.substr(0, 10), f);
    int c = kit::string_width(line.substr(0, 12), f);
    // Half the row's width, which centres the row on x 400. If a were 210, m would be 190 and the
    // row would run from 210 to 590.
    int m = (a + 170) / 2;
    const auto* label = text(ops, "ゲーム速度");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x1, 400 - m);
    EXPECT_EQ(label->y1, 280);
    const auto* slow = text(ops, "遅");
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->x1, 420 + b - m);
    EXPECT_EQ(slow->colour, kit::colour(0, 0, 255));
    EXPECT_EQ(slow->edge, kit::colour(100, 100, 100));
    const auto* fast = text(ops, "速");
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->x1, 570 + c - m);
    EXPECT_EQ(fast->colour, kit::colour(255, 0, 0));

    for (int k = 0; k < 3; ++k) {
        int x1 = 430 + c - m + 45 * k;
        bool filled = false, outlined = false;
        for (const auto& op : ops) {
            // The fill and the outline of a box share one rectangle, so the position is matched
            // first and the kind of operation after it.
            if (op.x1 != x1 || op.y1 != 280 || op.x2 != x1 + 30 || op.y2 != 320) continue;
            filled |= op.op == "fill" && op.colour == kit::colour(255, 0, 0);
            outlined |= op.op == "box" && op.colour == kit::colour(0, 0, 0);
        }
        // A lower speed number is quicker and fills more boxes: 0 fills all three, 1 fills boxes 0
        // and 1, and 2 fills box 0 alone.
        EXPECT_EQ(filled, k <= 2 - GetParam()) << "box " << k;
        EXPECT_TRUE(outlined) << "box " << k;
    }
    EXPECT_TRUE(has_cursor(ops, 105, 278, 695, 322));
    const auto* back = text(ops, "戻る");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x1, centred("戻る", f));
    EXPECT_EQ(back->y1, 370);
}

INSTANTIATE_TEST_SUITE_P(Menu, SpeedBoxes, ::testing::Values(0, 1, 2));

TEST_F(MenuDrawTest, SettingQuestionAndNotice) {
    g.menu_cursor = 1;
    auto ops = draw_page(4, 0);
    ASSERT_NE(text(ops, "設定をランダムに変更します。"), nullptr);
    EXPECT_EQ(y_of(ops, "設定をランダムに変更します。"), 220);
    EXPECT_EQ(y_of(ops, "よろしいですか？"), 245);
    EXPECT_EQ(x_of(ops, "よろしいですか？"), centred("よろしいですか？", g.font_20_edge));
    EXPECT_EQ(y_of(ops, "はい"), 300);
    EXPECT_EQ(y_of(ops, "いいえ"), 350);
    EXPECT_EQ(x_of(ops, "いいえ"), centred("いいえ", g.font_40_edge));
    EXPECT_TRUE(has_cursor(ops, 120, 348, 680, 392));
    EXPECT_EQ(of(ops, "box").size(), 1u);

    ops = draw_page(4, 1);
    ASSERT_EQ(of(ops, "string").size(), 1u);
    // The notice is the first operation in the log, so nothing may be drawn before it.
    EXPECT_EQ(ops[0].text, "設定を変更しました。");
    EXPECT_EQ(ops[0].y1, 290);
    EXPECT_TRUE(of(ops, "box").empty());
}

struct ArrowCase {
    int bet;
    bool left, right;
};

class AutoPlayArrows : public MenuDrawTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(AutoPlayArrows, ShowWhereTheBetCanStillMove) {
    g.play.auto_bet = GetParam().bet;
    auto ops = draw_page(5, 0);
    EXPECT_EQ(y_of(ops, "オートプレイのベット数を"), 250);
    EXPECT_EQ(y_of(ops, "決定してください。"), 275);
    std::string bet = std::to_string(GetParam().bet);
    const auto* number = text(ops, bet);
    ASSERT_NE(number, nullptr);
    int v = kit::string_width(bet, g.font_40_edge);
    EXPECT_EQ(number->x1, 400 - v / 2);
    EXPECT_EQ(number->y1, 313);
    EXPECT_EQ(number->colour, kit::colour(255, 255, 255));
    EXPECT_EQ(number->edge, kit::colour(220, 50, 220));
    // Both arrows use the same image, and the right one is drawn mirrored; the kind of operation
    // is what tells them apart in the log.
    auto left = of(ops, "image");
    auto right = of(ops, "mirrored");
    ASSERT_EQ(left.size(), GetParam().left ? 1u : 0u);
    ASSERT_EQ(right.size(), GetParam().right ? 1u : 0u);
    if (GetParam().left) {
        // The number covers 400 - v / 2 to about 400 + v / 2, so the arrows move outward as it
        // gets wider.
        EXPECT_EQ(std::make_pair(left[0].x1, left[0].y1), std::make_pair(340 - v / 2, 310));
        EXPECT_EQ(left[0].handle, g.allow_image);
    }
    if (GetParam().right) {
        EXPECT_EQ(std::make_pair(right[0].x1, right[0].y1), std::make_pair(410 + v / 2, 310));
        EXPECT_EQ(right[0].handle, g.allow_image);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, AutoPlayArrows,
                         ::testing::Values(ArrowCase{1, false, true}, ArrowCase{5, true, true},
                                           ArrowCase{9, true, false}));

TEST_F(MenuDrawTest, AutoPlayNotices) {
    auto ops = draw_page(5, 1);
    EXPECT_EQ(y_of(ops, "オートプレイを開始しました。"), 265);
    EXPECT_EQ(y_of(ops, "停止するにはCtrl+Aキーを"), 290);
    EXPECT_EQ(y_of(ops, "押してください。"), 315);
    EXPECT_EQ(of(ops, "string").size(), 3u);

    g.play.auto_play = AUTO_PLAY_ON;
    // Once auto play is on, the screen index no longer matters: the question and the start notice
    // both give way to this text.
    for (int screen : {0, 1}) {
        ops = draw_page(5, screen);
        ASSERT_EQ(of(ops, "string").size(), 3u);
        EXPECT_EQ(y_of(ops, "既にオートプレイ中です。"), 265);
        EXPECT_EQ(y_of(ops, "解除は通常ゲーム中か"), 290);
        const auto* last = text(ops, "メニュー初期画面でCtrl+Aキーです。");
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->y1, 315);
        EXPECT_EQ(last->x1, centred(last->text, g.font_20_edge));
        EXPECT_EQ(last->handle, g.font_20_edge);
    }
}

}  // namespace
}  // namespace korvane::test
