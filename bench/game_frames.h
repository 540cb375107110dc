// Real frames of the game for the drawing benchmarks: the generated pictures and
// the fonts loaded into a game standing in a given state, drawn by the game's own
// drawing code.
#pragma once

#include <string>
#include <vector>

#include "kit/draw/draw_log.h"
#include "state/game.h"

namespace bench {

struct GameFrame {
    std::string name;
    korvane::Game game;
};

// Bet phase with every lamp lit, spinning reels, the payout table, and each menu
// page standing open. Empty when the game data has not been generated.
std::vector<GameFrame>& game_frames();

// One frame as the loop draws it: the clear, the whole game screen, and its calls
// drawn (as presenting it does).
void draw_frame(const korvane::Game& g);

// A session of play as the loop runs it, from the bet phase: a game played out, the
// payout table held up and let go, the menu opened and every page visited and closed,
// the menu left. Keys are pressed as a player would; the rules step between frames, the
// screen keeps what the last frame drew and is copied out as presenting it in a window
// does, as in the game's loop. Gives each frame's
// drawing time (thread time, ns) and what the player was doing; the first frame has
// nothing kept and draws everything. `whole` draws every frame from nothing (nothing
// kept from the frame before).
struct PlayedFrame {
    double ns;
    const char* doing;
};
std::vector<PlayedFrame> play_session(bool whole = false);
// What the player is doing in frame `i` of the session.
const char* play_session_step(size_t i);

// The kit calls a frame makes, recorded.
std::vector<kit::DrawOp> record_frame(korvane::Game g);

// Replays recorded calls through the kit with their blend, tint and clip, and draws
// them. one_by_one draws each call as it is made, so none skips pixels that a later
// one covers (calls of one class gathered from many frames).
void kit_replay(const std::vector<kit::DrawOp>& ops, bool one_by_one = false);

}  // namespace bench
