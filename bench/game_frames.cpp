/*
 * Supplies the drawing benchmarks with game states to draw and with a scripted session of play.
 * One loaded state is copied and altered into a fixed list of still frames, built on first use and
 * empty when the pictures are absent. The session starts from a copy of the first still frame,
 * feeds key holds into the game's own ticks and times only the drawing. A frame's draw calls can
 * also be recorded as a list and replayed through kit. Recording and replaying switch
 * renderer-wide settings, so they must not overlap.
 */
#include "bench/game_frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "bench/goal.h"
#include "kit/draw/draw_queue.h"
#include "kit/font.h"
#include "kit/keys.h"
#include "kit/random.h"
#include "menu/menu.h"
#include "present/lamps.h"
#include "present/resources.h"
#include "present/screen.h"
#include "shell/frame.h"

namespace bench {

using korvane::Game;

namespace {

// Returned by value, so each still frame can start from its own copy without loading again.
Game loaded() {
    Game g;
    korvane::load_pictures(g, KORVANE_BUILD_DIR "/data");
    korvane::load_fonts(g);
    korvane::init_lamps(g);
    g.scene = korvane::SCENE_SLOT_GAME;
    g.play.credit = 1234;
    g.play.bet = 3;
    for (auto& l : g.lamps) l.on = 1;
    korvane::set_lamp_colours_by_level(g, 1);
    return g;
}

}  // namespace

// The list is shared and can be changed through the reference, so code that advances a game should
// copy it first, as play_session does.
std::vector<GameFrame>& game_frames() {
    static std::vector<GameFrame> frames = [] {
        std::vector<GameFrame> out;
        // This one picture stands for the whole data folder; without it nothing is loaded and
        // callers get an empty list.
        if (!std::filesystem::exists(KORVANE_BUILD_DIR "/data/back.png")) return out;
        Game base = loaded();
        // Must stay first, because play_session starts from index 0. The menu pages end up at 3 to
        // 8, which gives the nine frames that the range in bench/draw_bench.cpp counts on.
        out.push_back({"bet phase", base});
        Game spin = base;
        spin.round_phase = korvane::PHASE_SPIN;
        // The reels get positions 400, 497 and 594, so no two stand at the same place.
        for (int r = 0; r < 3; ++r)
            spin.reels[r].spin_state = korvane::REEL_SPINNING, spin.reels[r].position = 400 + 97 * r;
        out.push_back({"spinning reels", spin});
        Game table = base;
        table.key_hold[kit::KEY_F] = 5;
        out.push_back({"payout table", table});
        for (int page = 0; page < 6; ++page) {
            Game m = base;
            m.scene = korvane::SCENE_MENU;
            m.menu_page = static_cast<korvane::MenuPage>(page);
            // The loop below ticks the window until it is no longer marked as moving, so no page
            // is stored halfway through its opening.
            m.menu_anim = korvane::MENU_OPENING;
            while (m.menu_window == korvane::WINDOW_MOVING) korvane::tick_menu_window(m);
            out.push_back({"menu page " + std::to_string(page), m});
        }
        return out;
    }();
    return frames;
}

void draw_frame(const Game& g) {
    kit::clear_screen();
    korvane::draw_game_screen(g);
    // Calls may be waiting in a list until this point, so a timer around draw_frame includes the
    // actual drawing.
    kit::finish_drawing();
}

namespace {

// One step of the session: a key pressed for a frame (or held), then frames without keys.
struct Step {
    const char* doing;
    int key;     // -1: none
    int held;    // frames the key is held down
    int frames;  // frames in all
};

// The steps build on each other: each starts from the screen the previous one left, so reordering
// them changes what later keys do. Every keyed step holds its key for fewer frames than it lasts,
// so the key is up again before the next step, even where the same key follows. The session has
// 1371 frames.
constexpr Step kSession[] = {
    {"bet phase", -1, 0, 30},
    {"a game: spin, stop, pay", kit::KEY_SPACE, 1, 300},
    {"payout table held", kit::KEY_F, 60, 61},
    {"payout table gone", -1, 0, 30},
    {"menu opening", kit::KEY_Z, 1, 60},
    {"statistics page", kit::KEY_SPACE, 1, 90},
    {"back to the menu", kit::KEY_Z, 1, 60},
    {"menu cursor down", kit::KEY_DOWN, 1, 10},
    {"title list", kit::KEY_SPACE, 1, 90},
    {"title list next screen", kit::KEY_RIGHT, 1, 30},
    {"back to the menu", kit::KEY_Z, 1, 60},
    {"menu cursor down", kit::KEY_DOWN, 1, 10},
    {"options page", kit::KEY_SPACE, 1, 90},
    {"options cursor down", kit::KEY_DOWN, 1, 10},
    {"back to the menu", kit::KEY_Z, 1, 60},
    {"menu cursor down", kit::KEY_DOWN, 1, 10},
    {"setting notice", kit::KEY_SPACE, 1, 90},
    {"back to the menu", kit::KEY_Z, 1, 60},
    {"menu cursor down", kit::KEY_DOWN, 1, 10},
    {"auto play page", kit::KEY_SPACE, 1, 90},
    {"back to the menu", kit::KEY_Z, 1, 60},
    {"menu closing", kit::KEY_Z, 1, 60},
};

// What presenting does with the screen in a window every frame (not timed): copies it
// into the texture the window shows.
void present_copy() {
    static std::vector<uint32_t> texture(kit::SCREEN_W * kit::SCREEN_H);
    const uint32_t* px = kit::screen_pixels();
    std::copy(px, px + texture.size(), texture.begin());
    // Keeps the compiler from dropping a copy whose result is never read.
    benchmark::DoNotOptimize(texture.data());
}

}  // namespace

// Needs a non-empty game_frames(): at(0) throws otherwise, so callers check first.
std::vector<PlayedFrame> play_session(bool whole) {
    kit::random().seed(4357);  // the same session every time
    // Nothing carries over from an earlier session, so the first frame is drawn in full in either
    // mode.
    kit::render::forget_kept_frame();
    std::vector<PlayedFrame> out;
    Game g = game_frames().at(0).game;
    for (const Step& s : kSession)
        for (int k = 0; k < s.frames; ++k) {
            // The count rises by one per held frame and drops to 0 on release: the payout table's
            // key runs from 1 to 60 and is 0 in the step's last frame.
            if (s.key >= 0) g.key_hold[s.key] = k < s.held ? g.key_hold[s.key] + 1 : 0;
            // The first frame shows the starting state before any scene tick.
            if (!out.empty()) korvane::run_scene(g);  // the round and the lamps, or the menu
            korvane::tick_before_drawing(g);
            if (whole) kit::render::forget_kept_frame();
            double t0 = thread_ns();
            draw_frame(g);
            // The time is taken before push_back runs, so growth of the list is not measured.
            out.push_back({thread_ns() - t0, s.doing});
            korvane::tick_after_drawing(g);
            present_copy();
        }
    return out;
}

// Takes off each step's length until the index falls inside one: 335 - 30 - 300 = 5, which is
// below 61, so frame 335 is "payout table held".
const char* play_session_step(size_t i) {
    for (const Step& s : kSession) {
        if (i < size_t(s.frames)) return s.doing;
        i -= size_t(s.frames);
    }
    return "after the session";
}

std::vector<kit::DrawOp> record_frame(Game g) {
    kit::draw_log_start();
    draw_frame(g);
    auto ops = kit::draw_log_take();
    kit::draw_log_stop();
    return ops;
}

// Draws over whatever is on the screen without clearing it, so a caller that compares pixels has
// to paint the background first.
void kit_replay(const std::vector<kit::DrawOp>& ops, bool one_by_one) {
    kit::render::set_deferred(!one_by_one);
    for (const kit::DrawOp& op : ops) {
        // Each recorded call carries its own blend, tint and clip, so all three are set again
        // before every draw.
        kit::set_blend(op.blend_mode, op.blend_value);
        kit::set_tint(op.tint_r, op.tint_g, op.tint_b);
        kit::set_clip(op.clip_x1, op.clip_y1, op.clip_x2, op.clip_y2);
        if (op.op == "image")
            kit::draw_image(op.x1, op.y1, op.handle);
        else if (op.op == "mirrored")
            kit::draw_image_mirrored(op.x1, op.y1, op.handle);
        else if (op.op == "rotated")
            kit::draw_image_rotated(op.x1, op.y1, op.scale, op.angle, op.handle);
        else if (op.op == "stretched")
            kit::draw_image_stretched(op.x1, op.y1, op.x2, op.y2, op.handle);
        else if (op.op == "fill" || op.op == "box")
            kit::draw_box(op.x1, op.y1, op.x2, op.y2, op.colour, op.op == "fill");
        else if (op.op == "string")
            kit::draw_string(op.x1, op.y1, op.text, op.colour, op.handle, op.edge);
    }
    // Waiting calls are drawn before the mode and the draw state are put back. Deferral ends up on
    // whatever it was before the call.
    kit::finish_drawing();
    kit::render::set_deferred(true);
    kit::reset_draw_state();
}

}  // namespace bench
