// The player's question: what happens to my 1,000 coins? Sessions played by the
// game's rules from a full purse at a fixed bet, and the credit they hold later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/interval.h"

namespace korvane::sim {

constexpr int SESSION_START_CREDIT = 1000;
constexpr int SESSION_BETS[] = {9, 1};                   // the maximum bet, and auto play's
constexpr int64_t SESSION_MARKS[] = {100, 1000, 10000};  // games played, chance time included
constexpr int SESSION_MARK_COUNT = 3;

struct SessionConfig {
    int sessions = 1000;  // per setting and bet
    uint32_t seed = 1;
    int threads = 1;
};

// A percentile of the credit, with the 95% interval of the estimate (from the order
// statistics: distribution-free).
struct Quantile {
    double value;
    Interval ci95;
};

struct SessionMark {
    int64_t games;
    Quantile p5, median, p95;
    double out_of_coins;  // share of sessions that could no longer pay the bet
    Interval out_of_coins_ci95;
};

struct SessionFigures {
    int setting, bet, sessions;
    uint32_t seed;
    SessionMark marks[SESSION_MARK_COUNT];
};

// Every setting 0..6 at each of SESSION_BETS; the same for the same config.
std::vector<SessionFigures> run_sessions(const SessionConfig& config, const std::vector<int>& settings);
// One setting and bet: the credit of each session at each mark.
std::vector<std::vector<int64_t>> session_credits(const SessionConfig& config, int setting, int bet);

// The win of each of `paid_games` paid games in a row at bet 1, the chance time it
// starts included: what the exact spread of a paid game's win describes.
std::vector<int64_t> paid_game_wins(uint32_t generator_seed, int setting, int64_t paid_games);

// The report's part (report/session_sheet.cpp): the figures as JSON and as text.
std::string sessions_json(const std::vector<SessionFigures>& figures);
std::string sessions_text(const std::vector<SessionFigures>& figures);

}  // namespace korvane::sim
