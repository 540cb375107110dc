// A game with the generated pictures and the fonts loaded, and helpers to read the
// recording of the drawing calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/draw.h"
#include "kit/draw/draw_log.h"
#include "kit/font.h"
#include "present/lamps.h"
#include "present/resources.h"
#include "present/screen.h"

namespace korvane {

// The pictures and fonts are loaded on the first call and shared by every later test in the
// program. The game is handed out as const and lives until the program ends, so its handles stay
// valid.
inline const Game& loaded_game() {
    static Game* g = [] {
        auto* game = new Game;
        load_pictures(*game, KORVANE_BUILD_DIR "/data");
        load_fonts(*game);
        init_lamps(*game);
        return game;
    }();
    return *g;
}

struct ScreenTest : ::testing::Test {
    // A copy, so a test can change the game freely without the next one seeing it; the picture
    // handles in it are the shared ones.
    Game g = loaded_game();

    void SetUp() override {
        ASSERT_NE(g.symbol_images[0], -1) << "the generated pictures are missing from " KORVANE_BUILD_DIR "/data";
        ASSERT_NE(g.font_20, -1);
        // The reset comes before the recording starts, so each test begins with plain drawing
        // state and an empty run of its own calls.
        kit::reset_draw_state();
        kit::draw_log_start();
    }
    void TearDown() override {
        kit::draw_log_stop();
        kit::reset_draw_state();
    }

    // Taking also empties the log, so tests call it and ignore the result to drop earlier calls.
    static std::vector<kit::DrawOp> take() { return kit::draw_log_take(); }

    static std::vector<kit::DrawOp> only(const std::vector<kit::DrawOp>& ops, const std::string& op) {
        std::vector<kit::DrawOp> out;
        for (const auto& o : ops)
            if (o.op == op) out.push_back(o);
        return out;
    }

    // The draws of one picture handle, in order.
    static std::vector<kit::DrawOp> of_handle(const std::vector<kit::DrawOp>& ops, int handle) {
        std::vector<kit::DrawOp> out;
        // Text calls are passed over whatever number their handle field holds, as they draw no
        // picture.
        for (const auto& o : ops)
            if (o.handle == handle && o.op != "string") out.push_back(o);
        return out;
    }

    // Pieces count from 0, so tests subtract 1 from strip_symbol before comparing. Any other
    // picture gives -1.
    int piece_of(int handle) const {
        for (int k = 0; k < 9; ++k)
            if (g.symbol_images[k] == handle) return k;
        return -1;
    }

    static void expect_plain_state(const kit::DrawOp& op) {
        EXPECT_EQ(op.blend_mode, kit::BLEND_NONE);
        EXPECT_EQ(op.tint_r, 255);
        EXPECT_EQ(op.tint_g, 255);
        EXPECT_EQ(op.tint_b, 255);
        EXPECT_EQ(op.clip_x1, 0);
        EXPECT_EQ(op.clip_y1, 0);
        EXPECT_EQ(op.clip_x2, kit::SCREEN_W);
        EXPECT_EQ(op.clip_y2, kit::SCREEN_H);
    }
};

}  // namespace korvane
