/*
 * Plays the simulated games and sums them up. run_setting either splits the games into one stream
 * per thread or plays the single stream of a shard; play_stream runs each stream on its own Game
 * and generator, seeded through stream_seed, so the workers share no game state, only the progress
 * counter. Each stream yields a Tally, and those of the threads are added up once all workers have
 * ended.
 */
#include <atomic>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "rules/play.h"
#include "state/hooks.h"
#include "tools/sim/play/block_random.h"
#include "tools/sim/play/progress.h"
#include "tools/sim/play/tally.h"

namespace korvane::sim {

namespace {

// A bijection of 32-bit numbers (MurmurHash3's finaliser): distinct in, distinct out.
uint32_t mix32(uint32_t z) {
    // Each step can be undone: a right shift with xor leaves the top bits readable, and an odd
    // multiplier has an inverse modulo 2^32.
    z ^= z >> 16;
    z *= 0x85ebca6bu;
    z ^= z >> 13;
    z *= 0xc2b2ae35u;
    z ^= z >> 16;
    return z;
}

int64_t batch_size(int64_t games) {
    // Aims at about 1000 batches, but with at least 100 games to a full batch: 1000000 games make
    // batches of 1000, while 50000 games make 500 batches of 100.
    int64_t b = games / 1000;
    return b < 100 ? 100 : b;
}

constexpr int64_t FIRST_CHECKPOINT = 1024;

// The record counters are 32-bit: keep them far from overflowing in long runs.
void rewind_counters(Game& g) {
    for (StatsBlock* s : {&g.stats_total, &g.stats_since_start}) s->plays = s->coins_in = s->coins_out = 0;
}

struct Batch {
    int64_t in = 0, out = 0, games = 0, hits = 0, chance = 0;
};

Wide sq(int64_t v) { return static_cast<Wide>(v) * static_cast<Wide>(v); }
Wide mul(int64_t a, int64_t b) { return static_cast<Wide>(a) * static_cast<Wide>(b); }

void close_batch(BatchSums& s, Batch& b) {
    s.count += 1;
    s.in_sq += sq(b.in);
    s.out_sq += sq(b.out);
    s.in_out += mul(b.in, b.out);
    s.games_sq += sq(b.games);
    s.hits_sq += sq(b.hits);
    s.hits_games += mul(b.hits, b.games);
    s.chance_sq += sq(b.chance);
    s.chance_games += mul(b.chance, b.games);
    b = Batch{};
}

}  // namespace

uint32_t stream_seed(uint32_t seed, int setting, int stream) {
    // With seed and setting fixed, different streams get different seeds, because both the
    // addition and mix32 keep distinct values distinct. The + 1 lets setting 0 alter the seed as
    // well.
    return mix32(mix32(seed ^ (0x9e3779b9u * static_cast<uint32_t>(setting + 1))) + static_cast<uint32_t>(stream));
}

// The first streams take the remainder: 10 games over 4 streams give 3, 3, 2 and 2.
int64_t stream_games(int64_t games, int streams, int k) { return games / streams + (k < games % streams ? 1 : 0); }

void start_machine(Game& g, kit::RandomSource& rng, int setting) {
    g.rng = &rng;
    g.hooks = &silent_hooks();
    g.play.machine_setting = setting;
    g.lottery_number = 10000;
    g.bgm_level = g.bgm_loaded_level = -1;
}

namespace {

// One stream's games; `done` (when not null) follows them for the progress line.
Tally play_stream(const Config& config, int setting, int thread, int64_t games, std::atomic<int64_t>* done) {
    const uint32_t generator_seed = stream_seed(config.seed, setting, thread);
    BlockMt19937 rng(generator_seed);
    auto game = std::make_unique<Game>();
    Game& g = *game;
    start_machine(g, rng, setting);

    Tally t;
    const int count = config.shard_count > 0 ? config.shard_count : config.threads;
    t.streams.push_back({config.seed, generator_seed, thread, count});
    Batch batch;
    const int64_t per_batch = batch_size(games);
    const int bet = config.bet;
    int64_t loss_run = 0, chance_run = 0;
    int64_t next_checkpoint = FIRST_CHECKPOINT;
    // Win sizes in bets are few and small: counted in a plain array, kept as a map.
    std::vector<int64_t> wins(2048, 0);
    int bet_changed = 1;  // the first game of a run, as after start-up
    for (int64_t i = 0; i < games; ++i) {
        // Read before the game is played, so the game that starts a chance time counts as normal
        // and the one that ends it as chance.
        const int in_chance = g.play.chance_time;
        if (!in_chance) g.play.bet = bet;
        g.play.credit = 0;
        play_game_unframed(g, in_chance ? 0 : bet_changed);
        if (!in_chance) bet_changed = 0;
        const int win = g.play.credit;
        const int outcome = g.play.outcome;
        const int paid = bet == 1 ? win : win / bet;  // no division in the usual run

        const int64_t cost = in_chance ? 0 : bet;
        t.coins_in += cost;
        t.coins_out += win;
        t.hits += win > 0;
        t.pay_sum += paid;
        t.pay_sq_sum += static_cast<Wide>(static_cast<int64_t>(paid) * paid);
        if (paid >= 0 && paid < static_cast<int>(wins.size()))
            wins[paid] += 1;
        else
            t.win_sizes[paid] += 1;
        FreshTally& f = t.fresh[in_chance];
        if (g.lottery_held) {
            f.holds += 1;
        } else {
            f.draws += 1;
            f.outcomes[outcome] += 1;
            f.pay_sum += paid;
            f.pay_sq_sum += static_cast<Wide>(static_cast<int64_t>(paid) * paid);
        }
        if (outcome == LOSS) {
            if (++loss_run > t.longest_loss_run) t.longest_loss_run = loss_run;
        } else {
            loss_run = 0;
        }
        if (in_chance) {
            // If chance time starts in game 5 and the flag drops in game 9, games 6 to 9 make a
            // run of 4. A run still open when the stream ends is left out of the ended counts and
            // the lengths.
            chance_run += 1;
            if (!g.play.chance_time) {
                t.chance_ended += 1;
                t.chance_games_ended += chance_run;
                t.chance_lengths[chance_run] += 1;
                if (chance_run > t.chance_max_games) t.chance_max_games = chance_run;
                chance_run = 0;
            }
        } else if (g.play.chance_time) {
            t.chance_entries += 1;
        }

        batch.in += cost;
        batch.out += win;
        batch.hits += win > 0;
        batch.chance += in_chance;
        if (++batch.games == per_batch) close_batch(t.batch, batch);
        if (i + 1 == next_checkpoint) {
            t.convergence.push_back({i + 1, t.coins_in, t.coins_out});
            next_checkpoint *= 2;
        }
        // The progress counter moves on every 1048576 games, and every sixteenth time the record
        // counters are rewound as well. A remainder below that step is not added to done, so the
        // progress line can end short of the total.
        if ((i & 0xfffff) == 0xfffff) {
            if ((i & 0xffffff) == 0xffffff) rewind_counters(g);
            if (done) done->fetch_add(0x100000, std::memory_order_relaxed);
        }
    }
    if (batch.games > 0) close_batch(t.batch, batch);
    // The array holds the sizes 0 to 2047; larger ones went straight to the map, so the two do not
    // overlap.
    for (size_t w = 0; w < wins.size(); ++w)
        if (wins[w] > 0) t.win_sizes[static_cast<int64_t>(w)] += wins[w];
    t.games = games;
    return t;
}

}  // namespace

Tally run_thread(const Config& config, int setting, int thread, int64_t games) {
    return play_stream(config, setting, thread, games, nullptr);
}

Tally run_setting(const Config& config, int setting) {
    std::atomic<int64_t> done{0};
    std::atomic<int64_t>* counter = config.progress ? &done : nullptr;
    // Shard k of n plays the same games as thread k of a run with n threads, since both take their
    // seed and their share from k.
    if (config.shard_count > 0) {
        const int k = config.shard_index;
        Progress progress(counter, stream_games(config.games, config.shard_count, k), setting);
        return play_stream(config, setting, k, stream_games(config.games, config.shard_count, k), counter);
    }
    const int n = config.threads;
    // Sized in advance, so each worker writes to its own element and no lock is needed. k and
    // share are captured by value because they change with each pass of the loop.
    std::vector<Tally> parts(n);
    std::vector<std::thread> workers;
    Progress progress(counter, config.games, setting);
    for (int k = 0; k < n; ++k) {
        const int64_t share = stream_games(config.games, n, k);
        workers.emplace_back([&, k, share] { parts[k] = play_stream(config, setting, k, share, counter); });
    }
    for (auto& w : workers) w.join();
    Tally total;
    for (const Tally& p : parts) total.merge(p);
    return total;
}

}  // namespace korvane::sim
