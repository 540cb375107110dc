// A game sitting in the menu scene, driven frame by frame as the frame loop does:
// keys, menu_update, the scene change, then the window's step and its drawing.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "kit/keys.h"
#include "kit/random.h"
#include "menu/menu.h"
#include "shell/frame.h"

namespace korvane::test {

// Answers every R(n) with n and remembers the bounds asked for.
struct MaxRandom : kit::RandomSource {
    std::vector<int> bounds;

protected:
    int answer(int n) override {
        bounds.push_back(n);
        return n;
    }
};

class MenuTest : public ::testing::Test {
protected:
    Game g;
    MaxRandom rng;

    void SetUp() override {
        g.rng = &rng;
        g.scene = SCENE_SLOT_GAME;
        g.play.auto_bet = 1;
        g.play.game_speed = 1;
        g.se_volume = 100;
        g.bgm_volume = 100;
    }

    // What the bet phase does on Z.
    void open_menu() {
        g.scene = SCENE_MENU;
        g.menu_page = MENU_MAIN;
        g.menu_anim = MENU_OPENING;
        g.menu_window = WINDOW_MOVING;
        g.menu_frames = 0;
    }

    // One frame with exactly these keys newly pressed (every other key up).
    void frame(std::initializer_list<int> keys = {}) {
        for (auto& k : g.key_hold) k = 0;
        for (int k : keys) g.key_hold[k] = 1;
        if (g.scene == 2) menu_update(g);
        change_scene(g);
        tick_menu_window(g);
        menu_window_draw(g);
    }

    // Runs empty frames until the window stands open (or the menu has closed).
    int settle() {
        int n = 0;
        while (g.scene == 2 && (g.menu_window == WINDOW_MOVING || g.menu_pending != 0) && n < 200) {
            frame();
            ++n;
        }
        return n;
    }

    void open_page(int entry) {
        open_menu();
        settle();
        g.main_cursor = entry;
        frame({kit::KEY_SPACE});
        settle();
    }

    void press(int key) {
        frame({key});
        settle();
    }
};

}  // namespace korvane::test
