// Every count of a Tally, listed once, in the order the JSON files carry them. The
// writer and the reader (report/tally_json.cpp) and the merge (play/tally_merge.cpp)
// all walk these lists, so a new count is added here and nowhere else.
#pragma once

#include "tools/sim/play/tally.h"

namespace korvane::sim {

// A walker W<R> offers, for the fields of a record R:
//   count      a whole number that runs add up
//   highest    a whole number of which the merge keeps the larger
//   wide       a 128-bit sum (sums of squares)
//   counts     one count per outcome
//   record     a record of its own (listed by its own Fields)
//   records    one record per time, normal then chance
//   pairs      value -> count pairs, added up value by value
//   checkpoints, streams: the convergence points and the streams played
template <typename R>
struct Fields;

template <>
struct Fields<FreshTally> {
    template <typename W>
    static void list(W& w) {
        w.count("draws", &FreshTally::draws);
        w.count("holds", &FreshTally::holds);
        w.counts("outcomes", &FreshTally::outcomes);
        w.count("pay_sum", &FreshTally::pay_sum);
        w.wide("pay_sq_sum", &FreshTally::pay_sq_sum);
    }
};

template <>
struct Fields<BatchSums> {
    template <typename W>
    static void list(W& w) {
        w.count("count", &BatchSums::count);
        w.wide("in_sq", &BatchSums::in_sq);
        w.wide("out_sq", &BatchSums::out_sq);
        w.wide("in_out", &BatchSums::in_out);
        w.wide("games_sq", &BatchSums::games_sq);
        w.wide("hits_sq", &BatchSums::hits_sq);
        w.wide("hits_games", &BatchSums::hits_games);
        w.wide("chance_sq", &BatchSums::chance_sq);
        w.wide("chance_games", &BatchSums::chance_games);
    }
};

template <>
struct Fields<Tally> {
    template <typename W>
    static void list(W& w) {
        w.count("games", &Tally::games);
        w.count("coins_in", &Tally::coins_in);
        w.count("coins_out", &Tally::coins_out);
        w.count("hits", &Tally::hits);
        w.count("pay_sum", &Tally::pay_sum);
        w.wide("pay_sq_sum", &Tally::pay_sq_sum);
        w.records("fresh", &Tally::fresh);
        w.count("chance_entries", &Tally::chance_entries);
        w.count("chance_ended", &Tally::chance_ended);
        w.count("chance_games_ended", &Tally::chance_games_ended);
        w.highest("chance_max_games", &Tally::chance_max_games);
        w.highest("longest_loss_run", &Tally::longest_loss_run);
        w.record("batch", &Tally::batch);
        w.pairs("win_sizes", &Tally::win_sizes);
        w.pairs("chance_lengths", &Tally::chance_lengths);
        w.checkpoints("convergence", &Tally::convergence);
        w.streams("streams", &Tally::streams);
    }
};

// The names of the two entries of a `records` field, for messages.
inline const char* time_name(int k) { return k ? "chance time" : "normal time"; }

}  // namespace korvane::sim
