/*
 * Turns a Tally into JSON text and back by walking one field list, Fields<R>::list, with either a
 * Writer or a Reader as its visitor. Both classes offer the same method names, so a field listed
 * once is written and read under the same key and in the same shape. A nested record gets a
 * visitor of its own, through write_fields or read_fields. Compound entries are read by position,
 * so their order here is part of the file format. Reading ends with checks across fields, and
 * faults go through Members::fail.
 */
#include "tools/sim/report/tally_json.h"

#include <algorithm>
#include <tuple>

#include "tools/sim/play/tally_fields.h"
#include "tools/sim/report/json_write.h"

namespace korvane::sim {

namespace {

// Inside Writer the member named count hides this function, which is why the calls there are
// spelled sim::count.
std::string count(int64_t v) { return std::to_string(v); }

// Declared ahead because Writer and write_fields need each other: record() and records() call it
// for the type of the nested field.
template <typename R>
std::string write_fields(const R& r);

template <typename R>
class Writer {
public:
    explicit Writer(const R& r) : r_(r) {}
    std::string text() const { return o_.text(); }

    void count(const char* name, int64_t R::*m) { o_.add(name, sim::count(r_.*m)); }
    void highest(const char* name, int64_t R::*m) { count(name, m); }
    void wide(const char* name, Wide R::*m) { o_.add(name, wide_text(r_.*m)); }
    void counts(const char* name, int64_t (R::*m)[OUTCOMES]) {
        std::vector<std::string> items;
        for (int64_t v : r_.*m) items.push_back(sim::count(v));
        o_.add(name, json_list(items));
    }
    template <typename S>
    void record(const char* name, S R::*m) {
        o_.add(name, write_fields(r_.*m));
    }
    template <typename S>
    void records(const char* name, S (R::*m)[2]) {
        o_.add(name, json_list({write_fields((r_.*m)[0]), write_fields((r_.*m)[1])}));
    }
    // Pairs come out in ascending key order, as std::map iterates: {7: 1, 3: 5} is written as [3,
    // 5] then [7, 1].
    void pairs(const char* name, std::map<int64_t, int64_t> R::*m) {
        std::vector<std::string> items;
        for (const auto& [k, n] : r_.*m) items.push_back(json_list({sim::count(k), sim::count(n)}));
        o_.add(name, json_list(items));
    }
    void checkpoints(const char* name, std::vector<Checkpoint> R::*m) {
        std::vector<std::string> items;
        for (const Checkpoint& c : r_.*m)
            items.push_back(json_list({sim::count(c.games), sim::count(c.coins_in), sim::count(c.coins_out)}));
        o_.add(name, json_list(items));
    }
    void streams(const char* name, std::vector<Tally::Stream> R::*m) {
        // In one order however the shards came together, so merged files compare equal.
        std::vector<Tally::Stream> streams = r_.*m;
        // Works on a copy, since r_ is const. The generator seed comes last in the key and only
        // settles ties between streams equal in seed, count and index.
        std::sort(streams.begin(), streams.end(), [](const Tally::Stream& a, const Tally::Stream& b) {
            return std::tie(a.seed, a.count, a.index, a.generator_seed) <
                   std::tie(b.seed, b.count, b.index, b.generator_seed);
        });
        std::vector<std::string> items;
        // The order within an entry is seed, generator seed, index, count, unlike the sort key
        // above; Reader::streams picks them up by these positions.
        for (const Tally::Stream& s : streams)
            items.push_back(json_list(
                {sim::count(s.seed), sim::count(s.generator_seed), sim::count(s.index), sim::count(s.count)}));
        o_.add(name, json_list(items));
    }

private:
    const R& r_;
    JsonObject o_;
};

template <typename R>
std::string write_fields(const R& r) {
    Writer<R> w(r);
    Fields<R>::list(w);
    return w.text();
}

template <typename R>
void read_fields(const Members& from, R& r);

template <typename R>
class Reader {
public:
    Reader(const Members& from, R& r) : f_(from), r_(r) {}

    void count(const char* name, int64_t R::*m) { r_.*m = f_.count(name); }
    void highest(const char* name, int64_t R::*m) { count(name, m); }
    void wide(const char* name, Wide R::*m) { r_.*m = f_.wide(name); }
    void counts(const char* name, int64_t (R::*m)[OUTCOMES]) {
        const std::vector<Json>& items = f_.array(name, OUTCOMES);
        for (int o = 0; o < OUTCOMES; ++o) (r_.*m)[o] = f_.count(items[o], name);
    }
    template <typename S>
    void record(const char* name, S R::*m) {
        read_fields(f_.object(name), r_.*m);
    }
    template <typename S>
    void records(const char* name, S (R::*m)[2]) {
        const std::vector<Json>& items = f_.array(name, 2);
        // The place text grows with each level, so a fault deep inside names its whole path. The
        // temporary Members lives until read_fields returns, long enough for the Reader that keeps
        // a reference to it.
        for (int k = 0; k < 2; ++k)
            read_fields(Members(items[k], f_.where() + " in \"" + name + "\" (" + time_name(k) + ")"), (r_.*m)[k]);
    }
    void pairs(const char* name, std::map<int64_t, int64_t> R::*m) {
        for (const Json& p : f_.array(name)) {
            // Kind and size are tested before p.items[0] and p.items[1] are touched, which relies
            // on fail() not returning.
            if (p.kind != Json::ARRAY || p.items.size() != 2) f_.fail(std::string("\"") + name + "\" holds a bad pair");
            (r_.*m)[f_.count(p.items[0], name)] += f_.count(p.items[1], name);
        }
    }
    // Appends in file order without clearing first, so the target has to start empty, as it does
    // in the new Tally of read_counts.
    void checkpoints(const char* name, std::vector<Checkpoint> R::*m) {
        for (const Json& p : f_.array(name)) {
            if (p.kind != Json::ARRAY || p.items.size() != 3)
                f_.fail(std::string("\"") + name + "\" holds a bad point");
            (r_.*m).push_back({f_.count(p.items[0], name), f_.count(p.items[1], name), f_.count(p.items[2], name)});
        }
    }
    void streams(const char* name, std::vector<Tally::Stream> R::*m) {
        for (const Json& p : f_.array(name)) {
            const std::string bad = std::string("\"") + name + "\" holds a bad stream";
            if (p.kind != Json::ARRAY || p.items.size() != 4) f_.fail(bad);
            const int64_t seed = f_.count(p.items[0], name), generator = f_.count(p.items[1], name);
            const int64_t index = f_.count(p.items[2], name), n = f_.count(p.items[3], name);
            // These bounds come before the narrowing casts below, which would otherwise change a
            // large value silently. A stream's index counts from 0: with a count of 4, index 3
            // passes and 4 fails.
            if (seed > UINT32_MAX || generator > UINT32_MAX || n < 1 || n > INT32_MAX || index >= n) f_.fail(bad);
            (r_.*m).push_back({static_cast<uint32_t>(seed), static_cast<uint32_t>(generator), static_cast<int>(index),
                               static_cast<int>(n)});
        }
    }

private:
    const Members& f_;
    R& r_;
};

template <typename R>
void read_fields(const Members& from, R& r) {
    Reader<R> reader(from, r);
    Fields<R>::list(reader);
}

}  // namespace

std::string counts_json(const Tally& t) { return write_fields(t); }

Tally read_counts(const Members& c) {
    Tally t;
    read_fields(c, t);
    if (t.streams.empty()) c.fail("lists no streams (an --exact run without games has nothing to merge)");
    // A game is either a fresh draw, a fresh hold or a chance game. With 1000 games, 900 draws and
    // 60 holds, chance_games() has to give 40.
    if (t.fresh[0].draws + t.fresh[0].holds + t.chance_games() != t.games)
        c.fail("does not add up: the fresh draws and holds are not all the games");
    return t;
}

}  // namespace korvane::sim
