// A random source for tests: answers R(n) from a script and records every bound asked.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "kit/random.h"
#include "state/game.h"
#include "state/hooks.h"

namespace korvane::test {

class ScriptedRandom final : public kit::RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : values_(values) {}
    void push(std::initializer_list<int> values) { values_.insert(values_.end(), values); }
    // Answered once the script has run out (a test that does not care about the rest).
    void set_fallback(int value) { fallback_ = value; }

    size_t left() const { return values_.size(); }

    std::vector<int> bounds;

private:
    int answer(int n) override {
        bounds.push_back(n);
        int v = fallback_;
        if (!values_.empty()) {
            v = values_.front();
            values_.pop_front();
        } else if (fallback_ < 0) {
            ADD_FAILURE() << "R(" << n << ") asked after the script ran out";
            return 0;
        }
        EXPECT_LE(v, n) << "scripted value above the bound asked for";
        return v > n ? n : v;
    }

    std::deque<int> values_;
    int fallback_ = -1;
};

// A fresh game as after a first start: credit 1000, no save file.
inline void first_run_state(Game& g) {
    g.hooks = &silent_hooks();
    g.play.credit = 1000;
    g.play.game_speed = 1;
    g.play.auto_bet = 1;
    g.lottery_number = 10000;
    g.bgm_level = -1;
    g.bgm_loaded_level = -1;
    g.se_volume = g.bgm_volume = 100;
}

}  // namespace korvane::test
