// The play engine: many games played by the game's own rules, without frames, and
// the counts kept of them. Every count is a whole number, so tallies add up exactly
// in any order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "state/game.h"
#include "tools/sim/exact/exact.h"

namespace korvane::sim {

constexpr int OUTCOMES = 13;
static_assert(OUTCOMES == OUTCOME_KINDS);

// Sums of squares outgrow 64 bits in long runs; merged files must add up exactly.
using Wide = unsigned __int128;

struct Config {
    int setting = 3;
    int64_t games = 1000000;
    int bet = 1;
    uint32_t seed = 1;
    int threads = 1;  // streams played in this process, one thread each
    // --shard K/N: this process plays stream shard_index (0-based) of shard_count.
    int shard_index = -1;
    int shard_count = 0;
    bool progress = false;  // games done, rate and time left on stderr
};

// The generator seed of one stream of a run: distinct for every stream of a seed
// and setting (a bijection of the stream number).
uint32_t stream_seed(uint32_t seed, int setting, int stream);
// A machine at `setting` fresh from start-up, drawing from `rng`, with silent hooks.
void start_machine(Game& g, kit::RandomSource& rng, int setting);
// Games of stream k when `games` are spread over `streams` streams.
int64_t stream_games(int64_t games, int streams, int k);

// Sums of one time (normal or chance) over fresh draws only.
struct FreshTally {
    int64_t draws = 0;
    int64_t holds = 0;
    int64_t outcomes[OUTCOMES] = {};
    int64_t pay_sum = 0;  // multiples of the bet
    Wide pay_sq_sum = 0;
};

// Sums over batches of games in a row, for the intervals of ratios (delta method).
struct BatchSums {
    int64_t count = 0;
    Wide in_sq = 0, out_sq = 0, in_out = 0;          // coins bet, coins paid
    Wide games_sq = 0, hits_sq = 0, hits_games = 0;  // games, paying games
    Wide chance_sq = 0, chance_games = 0;            // chance-time games
};

// Where the return stood after 1024 * 2^k games of every stream.
struct Checkpoint {
    int64_t games = 0, coins_in = 0, coins_out = 0;
};

// Everything counted; all whole numbers, so tallies add up exactly in any order.
struct Tally {
    int64_t games = 0;
    int64_t coins_in = 0;
    int64_t coins_out = 0;
    int64_t hits = 0;     // games that paid something
    int64_t pay_sum = 0;  // per game, in bets
    Wide pay_sq_sum = 0;
    FreshTally fresh[2];  // [0] normal time, [1] chance time
    int64_t chance_entries = 0;
    int64_t chance_ended = 0;
    int64_t chance_games_ended = 0;  // games of the chance times that ended
    int64_t chance_max_games = 0;
    int64_t longest_loss_run = 0;
    BatchSums batch;
    std::map<int64_t, int64_t> win_sizes;       // win in bets -> games
    std::map<int64_t, int64_t> chance_lengths;  // games of an ended chance time -> times
    std::vector<Checkpoint> convergence;
    // The streams played: generator seed, stream number and stream count.
    struct Stream {
        uint32_t seed;
        uint32_t generator_seed;
        int index, count;
    };
    std::vector<Stream> streams;

    void merge(const Tally& o);
    int64_t chance_games() const { return fresh[1].draws + fresh[1].holds; }
};

// Plays config.games games at one setting: config.threads streams in this process,
// or the one stream of --shard.
Tally run_setting(const Config& config, int setting);
// One stream's share; deterministic for (seed, setting, stream).
Tally run_thread(const Config& config, int setting, int thread, int64_t games);

}  // namespace korvane::sim
