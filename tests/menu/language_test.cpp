// Both languages on every menu screen and in the title notice: each text has to
// stay inside the box it is drawn in, measured with the real fonts.
#include <algorithm>
#include <climits>
#include <string>

#include "draw_fixture.h"
#include "menu/page_texts.h"
#include "present/help.h"
#include "present/screen.h"
#include "present/screen_texts.h"
#include "rules/titles.h"

namespace korvane::test {
namespace {

struct Box {
    int x1, y1, x2, y2;
};

class LanguageTest : public MenuDrawTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        MenuDrawTest::SetUp();
        g.language = Language(GetParam());
        // Every title earned, so every comment is drawn, and counts as wide as they get.
        for (int page = 0; page < TITLE_PAGES; ++page)
            for (int slot = 0; slot < titles_per_page[page]; ++slot) g.title_flags[page * TITLE_SLOTS + slot] = 1;
        g.stats_total = {INT_MAX, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        g.stats_since_start = {INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    }

    int size_of(int font) const {
        if (font == g.font_20_edge) return 20;
        if (font == g.font_30_edge) return 30;
        return 40;
    }

    // Where a drawn text lies on the screen.
    Box extent(const kit::DrawOp& op) const {
        return {op.x1, op.y1, op.x1 + kit::string_width(op.text, op.handle), op.y1 + size_of(op.handle)};
    }

    // Every text of a screen inside the window's fill, the inner box any text must keep to.
    void expect_inside_window(const std::vector<kit::DrawOp>& ops) const {
        const int half = g.menu_height / 2;
        for (const auto& op : of(ops, "string")) expect_inside(op, {103, 293 - half, 697, 307 + half});
    }

    void expect_inside(const kit::DrawOp& op, Box box) const {
        Box t = extent(op);
        EXPECT_TRUE(t.x1 >= box.x1 && t.x2 <= box.x2 && t.y1 >= box.y1 && t.y2 <= box.y2)
            << "'" << op.text << "' covers (" << t.x1 << ", " << t.y1 << ")-(" << t.x2 << ", " << t.y2 << "), outside ("
            << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", " << box.y2 << ")";
    }
};

TEST_P(LanguageTest, MainMenuEntriesFitTheCursorBox) {
    auto ops = draw_page(0);
    auto texts = of(ops, "string");
    ASSERT_EQ(texts.size(), 6u);
    for (const auto& t : texts) expect_inside(t, {120, t.y1 - 2, 680, t.y1 + 42});
    expect_inside_window(ops);
}

TEST_P(LanguageTest, StatisticsFitTheWindow) {
    for (int screen = 0; screen < 2; ++screen) {
        SCOPED_TRACE(screen);
        auto ops = draw_page(1, screen);
        ASSERT_EQ(of(ops, "string").size(), 20u);
        expect_inside_window(ops);
    }
}

TEST_P(LanguageTest, EveryTitleNameConditionAndCommentFits) {
    const TitleCatalogue& titles = titles_in(g.language);
    for (int page = 0; page < TITLE_PAGES; ++page) {
        for (int slot = 0; slot < titles_per_page[page]; ++slot) {
            SCOPED_TRACE(testing::Message() << "title " << page << ", " << slot);
            g.menu_cursor = slot;
            auto ops = draw_page(2, page);
            const TitleText& t = titles[page][slot];
            ASSERT_TRUE(t.name && *t.name && t.condition && *t.condition && t.comment && *t.comment);
            // The name stays on its plate, the texts below it in the window.
            const kit::DrawOp* name = text(ops, t.name);
            ASSERT_NE(name, nullptr);
            expect_inside(*name, {120, name->y1, 680, name->y1 + 30});
            ASSERT_NE(text(ops, t.condition), nullptr);
            ASSERT_NE(text(ops, t.comment), nullptr);
            expect_inside_window(ops);
        }
    }
}

TEST_P(LanguageTest, OptionsRowsKeepTheirPlaces) {
    g.se_volume = 100;
    g.bgm_volume = 100;
    auto ops = draw_page(3);
    expect_inside_window(ops);
    const MenuTexts& texts = menu_texts(g.language);
    const kit::DrawOp* speed = text(ops, texts.game_speed);
    const kit::DrawOp* slow = text(ops, texts.slow);
    const kit::DrawOp* fast = text(ops, texts.fast);
    ASSERT_TRUE(speed && slow && fast);
    // The label, the slow sign, the three boxes and the fast sign stand side by side.
    auto boxes = of(ops, "box");
    int first_box = INT_MAX, last_box = 0;
    for (const auto& b : boxes)
        if (b.y1 == speed->y1 && b.x2 - b.x1 == 30) {
            first_box = std::min(first_box, b.x1);
            last_box = std::max(last_box, b.x2);
        }
    EXPECT_LE(extent(*speed).x2, slow->x1);
    EXPECT_LE(extent(*slow).x2, first_box);
    EXPECT_LE(last_box, fast->x1);
    expect_inside(*text(ops, texts.back), {105, 298 - 110 + 45 * 4, 695, 342 - 110 + 45 * 4});
}

TEST_P(LanguageTest, NoticesOfSettingAndAutoPlayFitTheirSmallWindows) {
    for (int screen = 0; screen < 2; ++screen) {
        SCOPED_TRACE(testing::Message() << "setting screen " << screen);
        auto ops = draw_page(4, screen);
        EXPECT_GE(of(ops, "string").size(), 1u);
        expect_inside_window(ops);
    }
    for (int running = 0; running < 2; ++running) {
        for (int screen = 0; screen < 2; ++screen) {
            SCOPED_TRACE(testing::Message() << "auto play " << running << ", screen " << screen);
            g.play.auto_play = running ? AUTO_PLAY_ON : AUTO_PLAY_OFF;
            g.play.auto_bet = 5;
            auto ops = draw_page(5, screen);
            EXPECT_GE(of(ops, "string").size(), 2u);
            expect_inside_window(ops);
        }
    }
}

TEST_P(LanguageTest, EveryTitleNoticeFitsItsPlate) {
    const TitleCatalogue& titles = titles_in(g.language);
    for (int page = 0; page < TITLE_PAGES; ++page) {
        for (int slot = 0; slot < titles_per_page[page]; ++slot) {
            SCOPED_TRACE(testing::Message() << "title " << page << ", " << slot);
            g.notice_page = page;
            g.notice_slot = slot;
            g.notice_state = 300;  // standing at the top edge
            kit::draw_log_take();
            draw_title_notice(g);
            auto texts = of(kit::draw_log_take(), "string");
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, std::string(title_notice_prefix(g.language)) + titles[page][slot].name);
            // The plate is 560 wide with a star 26 pixels into each end.
            expect_inside(texts[0], {146, 0, 654, 30});
        }
    }
}

// The key table: each key in its column before the actions, every text inside the
// table's frame; the hint before the first bet stays on the screen.
TEST_P(LanguageTest, KeyTableFitsItsFrame) {
    g.help_shown = true;
    kit::draw_log_take();
    draw_help(g);
    auto ops = kit::draw_log_take();
    const HelpTexts& t = help_texts(g.language);
    for (const auto& row : t.rows) {
        const kit::DrawOp* action = text(ops, row[1]);
        ASSERT_NE(action, nullptr) << row[1];
        expect_inside(*action, {action->x1, action->y1, 726, action->y1 + 20});
        if (!*row[0]) continue;
        const kit::DrawOp* key = text(ops, row[0]);
        ASSERT_NE(key, nullptr) << row[0];
        expect_inside(*key, {74, key->y1, action->x1 - 8, key->y1 + 20});
    }
    for (const auto& op : of(ops, "string")) expect_inside(op, {72, 52, 728, 548});

    g.help_shown = false;
    g.scene = SCENE_SLOT_GAME;
    g.round_phase = PHASE_BET;
    g.stats_total.plays = 0;     // a new player
    g.font_20 = g.font_20_edge;  // the banner's font; only its widths matter here
    kit::draw_log_take();
    draw_help(g);
    auto hint = of(kit::draw_log_take(), "string");
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].text, t.hint);
    expect_inside(hint[0], {370, 560, 690, 595});  // inside the banner's box
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageTest, ::testing::Values(LANGUAGE_JA, LANGUAGE_EN),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == LANGUAGE_EN ? std::string("English") : std::string("Japanese");
                         });

}  // namespace
}  // namespace korvane::test
