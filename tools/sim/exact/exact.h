// The machine's long-run figures solved exactly: the play as a Markov chain over
// what a game hands on to the next one, built by asking the rules themselves.
#pragma once

#include <vector>

namespace korvane::sim {

constexpr int OUTCOME_KINDS = 13;

// One way a game can go from a stored number: the chance of it, the outcome shown,
// and the class of the number stored afterwards.
struct Step {
    double p;
    int outcome;
    int next;
    bool held;
};

// What one setting's lottery does, read off the rules game by game.
struct LotteryTable {
    int setting = 0;
    // Stored numbers that behave alike in every later game share a class.
    int classes = 0;
    std::vector<int> example;  // a stored number of each class
    int start_class = 0;       // the class of 10000, the number a changed bet stores
    // steps[time][class]: every way a game goes, time 0 normal, 1 chance time.
    std::vector<std::vector<Step>> steps[2];
    // Mean pay in bets and chance of paying anything, by [time][held][outcome],
    // averaged over the black WILD and every other draw of the game.
    double pay[2][2][OUTCOME_KINDS] = {};
    double hit[2][2][OUTCOME_KINDS] = {};
    double pay_sq[2][2][OUTCOME_KINDS] = {};  // mean square of the pay, for the spread
    bool chance_hit[OUTCOME_KINDS] = {};
    // Fresh draws alone: outcome chances and mean pay, [time].
    double fresh[2][OUTCOME_KINDS] = {};
    double fresh_rtp[2] = {};
};

LotteryTable read_lottery(int setting);
// How many of the equally likely answers of the machine-setting pick give each
// setting (the pick odds, out of their sum).
std::vector<int> read_setting_odds();

struct ChainFigures {
    double rtp = 0;            // coins paid / coins bet
    double hit_frequency = 0;  // games that pay / all games
    double chance_share = 0;   // chance-time games / all games
    double chance_entries_per_paid_game = 0;
    double mean_chance_games = 0;  // games of one chance time, extensions included
    // The chance-time passage: iterations needed and the probability mass it leaves
    // unaccounted (an upper bound on what the figures leave out).
    int passage_iterations = 0;
    double passage_deficit = 0;
};

ChainFigures solve_chain(const LotteryTable& t);

}  // namespace korvane::sim
