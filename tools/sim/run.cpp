/*
 * Plays the simulated games of one machine setting on several threads and gathers the results in a
 * Tally. run_setting splits the games into shares and starts run_thread for each; a thread has its
 * own generator, Game and Tally, so the counting needs no locks. After all threads are joined,
 * Tally::merge adds the parts in thread order. The thread number goes into the generator seed, so
 * repeating a run takes the same thread count as well as the same seed.
 */
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "rules/block_random.h"
#include "rules/hooks.h"
#include "rules/play.h"
#include "tools/sim/par.h"

namespace korvane::sim {

namespace {

// SplitMix64: spreads (seed, setting, thread) over the generator's seeds.
uint32_t thread_seed(uint32_t seed, int setting, int thread) {
    // Setting and thread take 8 bits each below the seed, so inputs stay distinct while both are
    // under 256. Seed 1, setting 2, thread 3 gives 65536 + 512 + 3 = 66051 before mixing.
    uint64_t z = (static_cast<uint64_t>(seed) << 16) ^ (static_cast<uint64_t>(setting) << 8) ^
                 static_cast<uint64_t>(thread);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int64_t batch_size(int64_t games) {
    // About a thousand batches in a long run, with a floor of 100 games: 5,000,000 games give
    // batches of 5000, while 50,000 give 500 batches of 100.
    int64_t b = games / 1000;
    return b < 100 ? 100 : b;
}

// The record counters are 32-bit: keep them far from overflowing in long runs.
void rewind_counters(Game& g) {
    for (StatsBlock* s : {&g.stats_total, &g.stats_since_start}) s->plays = s->coins_in = s->coins_out = 0;
}

struct Batch {
    int64_t in = 0, out = 0, games = 0;
};

// Adds the squares and the cross product of one batch's totals, then empties it for the next. A
// batch with 300 in and 250 out adds 90000, 62500 and 75000. The cast makes the product a double,
// not a 64-bit integer.
void close_batch(Tally& t, Batch& b) {
    t.batches += 1;
    t.batch_in_sq += static_cast<double>(b.in) * b.in;
    t.batch_out_sq += static_cast<double>(b.out) * b.out;
    t.batch_in_out += static_cast<double>(b.in) * b.out;
    b = Batch{};
}

}  // namespace

void Tally::merge(const Tally& o) {
    games += o.games;
    coins_in += o.coins_in;
    coins_out += o.coins_out;
    hits += o.hits;
    pay_sum += o.pay_sum;
    pay_sq_sum += o.pay_sq_sum;
    for (int t = 0; t < 2; ++t) {
        fresh[t].draws += o.fresh[t].draws;
        fresh[t].holds += o.fresh[t].holds;
        fresh[t].pay_sum += o.fresh[t].pay_sum;
        fresh[t].pay_sq_sum += o.fresh[t].pay_sq_sum;
        for (int k = 0; k < OUTCOMES; ++k) fresh[t].outcomes[k] += o.fresh[t].outcomes[k];
    }
    chance_entries += o.chance_entries;
    chance_ended += o.chance_ended;
    chance_games_ended += o.chance_games_ended;
    // Highest values take the larger side, not the sum. Loss runs are not joined across parts: 7
    // at the end of one and 5 at the start of the next stay 7.
    if (o.chance_max_games > chance_max_games) chance_max_games = o.chance_max_games;
    if (o.longest_loss_run > longest_loss_run) longest_loss_run = o.longest_loss_run;
    batches += o.batches;
    batch_in_sq += o.batch_in_sq;
    batch_out_sq += o.batch_out_sq;
    batch_in_out += o.batch_in_out;
}

Tally run_thread(const Config& config, int setting, int thread, int64_t games) {
    BlockMt19937 rng(thread_seed(config.seed, setting, thread));
    auto game = std::make_unique<Game>();
    Game& g = *game;
    g.rng = &rng;
    g.block_rng = &rng;
    g.hooks = &silent_hooks();
    g.play.machine_setting = setting;
    g.lottery_number = 10000;
    g.bgm_level = g.bgm_loaded_level = -1;

    Tally t;
    Batch batch;
    const int64_t per_batch = batch_size(games);
    const int bet = config.bet;
    int64_t loss_run = 0, chance_run = 0;
    int bet_changed = 1;  // the first game of a run, as after start-up
    for (int64_t i = 0; i < games; ++i) {
        // Read before the game, which may change it. It also indexes t.fresh, so it has to be 0 or
        // 1.
        const int in_chance = g.play.chance_time;
        if (!in_chance) g.play.bet = bet;
        // Starting from zero lets the credit after the game be read as its win.
        g.play.credit = 0;
        play_game_unframed(g, in_chance ? 0 : bet_changed);
        if (!in_chance) bet_changed = 0;
        const int win = g.play.credit;
        const int outcome = g.play.outcome;
        // Pay per coin bet, in whole numbers: a win of 30 at bet 3 counts as 10. The bet must not
        // be 0.
        const int paid = bet == 1 ? win : win / bet;  // no division in the usual run

        const int64_t cost = in_chance ? 0 : bet;
        t.coins_in += cost;
        t.coins_out += win;
        t.hits += win > 0;
        t.pay_sum += paid;
        t.pay_sq_sum += static_cast<double>(paid) * paid;
        FreshTally& f = t.fresh[in_chance];
        // A held game adds to holds only, leaving the outcomes and fresh pay to real draws; its
        // win is already in the overall sums above.
        if (g.lottery_held) {
            f.holds += 1;
        } else {
            f.draws += 1;
            f.outcomes[outcome] += 1;
            f.pay_sum += paid;
            f.pay_sq_sum += static_cast<double>(paid) * paid;
        }
        if (outcome == LOSS) {
            if (++loss_run > t.longest_loss_run) t.longest_loss_run = loss_run;
        } else {
            loss_run = 0;
        }
        // Compares the state before and after the game. If game 10 enters and game 18 ends it, the
        // run is 8 games, 11 to 18; one still open when the loop stops is not counted as ended.
        if (in_chance) {
            chance_run += 1;
            if (!g.play.chance_time) {
                t.chance_ended += 1;
                t.chance_games_ended += chance_run;
                if (chance_run > t.chance_max_games) t.chance_max_games = chance_run;
                chance_run = 0;
            }
        } else if (g.play.chance_time) {
            t.chance_entries += 1;
        }

        batch.in += cost;
        batch.out += win;
        if (++batch.games == per_batch) close_batch(t, batch);
        // True once every 16,777,216 games. The Tally takes nothing from these counters, so its
        // sums run on.
        if ((i & 0xffffff) == 0xffffff) rewind_counters(g);
    }
    if (batch.games > 0) close_batch(t, batch);
    t.games = games;
    return t;
}

Tally run_setting(const Config& config, int setting) {
    const int n = config.threads;
    std::vector<Tally> parts(n);
    std::vector<std::thread> workers;
    for (int k = 0; k < n; ++k) {
        // The first threads take the remainder: 10 games on 4 threads are 3, 3, 2, 2.
        const int64_t share = config.games / n + (k < config.games % n ? 1 : 0);
        // k and share are copied because they change with each loop pass; the rest is held by
        // reference and outlives the workers, which are joined below. Each writes only its own
        // slot of parts, sized beforehand.
        workers.emplace_back([&, k, share] { parts[k] = run_thread(config, setting, k, share); });
    }
    for (auto& w : workers) w.join();
    Tally total;
    for (const Tally& p : parts) total.merge(p);
    return total;
}

}  // namespace korvane::sim
