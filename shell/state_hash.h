// The game state a replay must reproduce, as a flat list of named numbers, and its
// checksum: what a demo stores every 60th frame.
#pragma once

#include <cstdint>

#include "state/game.h"

namespace korvane {

// PlayState, both statistics blocks, the title flags, the settings line, the round
// phase and the round's counters, the reels, the lamp show and music state, the
// menu state and the random generator's position.
constexpr int STATE_FIELDS = 124;

struct StateSnapshot {
    int64_t value[STATE_FIELDS] = {};
};

// rng_position: numbers drawn from the game's generator so far.
void take_snapshot(const Game& g, uint64_t rng_position, StateSnapshot& out);
// "credit", "stats_total.plays", "title_flags[3]", "reels[1].position", ...
const char* state_field_name(int index);
// FNV-1a over the values, little-endian.
uint32_t state_checksum(const StateSnapshot& s);
// Index of the first field that differs, or -1.
int first_difference(const StateSnapshot& a, const StateSnapshot& b);

}  // namespace korvane
