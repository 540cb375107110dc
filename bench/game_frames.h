// Real frames of the game for the drawing benchmarks: the generated pictures and
// the fonts loaded into a game standing in a given state, drawn by the game's own
// drawing code.
#pragma once

#include <string>
#include <vector>

#include "kit/draw_log.h"
#include "rules/game.h"

namespace bench {

struct GameFrame {
    std::string name;
    korvane::Game game;
};

// Bet phase with every lamp lit, spinning reels, the payout table, and each menu
// page standing open. Empty when the game data has not been generated.
std::vector<GameFrame>& game_frames();

// One frame as the loop draws it: the clear, then the whole game screen.
void draw_frame(korvane::Game& g);

// The kit calls a frame makes, recorded.
std::vector<kit::DrawOp> record_frame(korvane::Game g);

// Replays recorded calls through the kit with their blend, tint and clip.
void kit_replay(const std::vector<kit::DrawOp>& ops);

}  // namespace bench
