/*
 * Loads the JSON results of simulator runs and adds them up into one Run. merge_runs takes the
 * paths in turn; each goes through read_file and the JSON parser to read_setting and read_counts,
 * which check the figures while copying them into a Tally. The first file fixes the settings and
 * bets the others must match, and a set of generator seeds keeps the same games from being counted
 * twice. Problems found here are thrown as a MergeError that says where they were.
 */
#include "tools/sim/merge.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "tools/sim/json_read.h"

namespace korvane::sim {

namespace {

// Reads the members of one setting's "counts"; `where` names the place for messages.
class Fields {
public:
    // The object is held by reference, so the parsed tree has to outlive the Fields; read_run
    // keeps its root until the last setting is read. The kind is checked here, so the lookups
    // below can take an object for granted.
    Fields(const Json& object, std::string where) : o_(object), where_(std::move(where)) {
        if (o_.kind != Json::OBJECT) fail("is not an object");
    }

    [[noreturn]] void fail(const std::string& what) const { throw MergeError(where_ + " " + what); }

    const Json& get(const char* key) const {
        const Json* v = o_.find(key);
        if (!v) fail(std::string("is missing \"") + key + "\"");
        return *v;
    }
    // The place grows with each level, so a message can read: a.json: the setting, in "counts", is
    // missing "games".
    Fields object(const char* key) const { return Fields(get(key), where_ + ", in \"" + key + "\","); }
    const std::string& where() const { return where_; }
    // A size of 0 accepts an array of any length; any other size has to match exactly, which lets
    // the caller index up to it without checking again.
    const std::vector<Json>& array(const char* key, size_t size = 0) const {
        const Json& v = get(key);
        if (v.kind != Json::ARRAY) fail(std::string("\"") + key + "\" is not an array");
        if (size && v.items.size() != size)
            fail(std::string("\"") + key + "\" has " + std::to_string(v.items.size()) + " entries, not " +
                 std::to_string(size));
        return v.items;
    }
    // Works on the digits of the text instead of a floating-point value, so large sums of squares
    // lose no precision. A sign, a point or an exponent is refused: neither -1 nor 1e3 passes.
    Wide wide(const Json& v, const char* key) const {
        if (v.kind != Json::NUMBER || v.text.empty() || v.text.find_first_not_of("0123456789") != std::string::npos)
            fail(std::string("\"") + key + "\" is not a whole number of 0 or more");
        Wide r = 0;
        for (char c : v.text) {
            const Wide next = r * 10 + static_cast<Wide>(c - '0');
            // Dividing by 10 gives r back as long as the new digit still fitted; a value that ran
            // over the top of Wide does not, and is refused.
            if (next / 10 != r) fail(std::string("\"") + key + "\" is too large");
            r = next;
        }
        return r;
    }
    Wide wide(const char* key) const { return wide(get(key), key); }
    int64_t count(const Json& v, const char* key) const {
        const Wide w = wide(v, key);
        if (w > static_cast<Wide>(INT64_MAX)) fail(std::string("\"") + key + "\" is too large");
        return static_cast<int64_t>(w);
    }
    int64_t count(const char* key) const { return count(get(key), key); }

private:
    const Json& o_;
    std::string where_;
};

std::map<int64_t, int64_t> read_pairs(const Fields& f, const char* key) {
    std::map<int64_t, int64_t> m;
    for (const Json& p : f.array(key)) {
        if (p.kind != Json::ARRAY || p.items.size() != 2) f.fail(std::string("\"") + key + "\" holds a bad pair");
        // Adding instead of assigning lets a key appear more than once: [[2, 5], [2, 3]] gives 8
        // under key 2.
        m[f.count(p.items[0], key)] += f.count(p.items[1], key);
    }
    return m;
}

Tally read_counts(const Fields& c) {
    Tally t;
    t.games = c.count("games");
    t.coins_in = c.count("coins_in");
    t.coins_out = c.count("coins_out");
    t.hits = c.count("hits");
    t.pay_sum = c.count("pay_sum");
    t.pay_sq_sum = c.wide("pay_sq_sum");
    const std::vector<Json>& fresh = c.array("fresh", 2);
    for (int k = 0; k < 2; ++k) {
        const Fields f(fresh[k], c.where() + " in \"fresh\" " + (k ? "(chance time)" : "(normal time)"));
        FreshTally& x = t.fresh[k];
        x.draws = f.count("draws");
        x.holds = f.count("holds");
        const std::vector<Json>& outcomes = f.array("outcomes", OUTCOMES);
        for (int o = 0; o < OUTCOMES; ++o) x.outcomes[o] = f.count(outcomes[o], "outcomes");
        x.pay_sum = f.count("pay_sum");
        x.pay_sq_sum = f.wide("pay_sq_sum");
    }
    t.chance_entries = c.count("chance_entries");
    t.chance_ended = c.count("chance_ended");
    t.chance_games_ended = c.count("chance_games_ended");
    t.chance_max_games = c.count("chance_max_games");
    t.longest_loss_run = c.count("longest_loss_run");
    const Fields b = c.object("batch");
    t.batch.count = b.count("count");
    t.batch.in_sq = b.wide("in_sq");
    t.batch.out_sq = b.wide("out_sq");
    t.batch.in_out = b.wide("in_out");
    t.batch.games_sq = b.wide("games_sq");
    t.batch.hits_sq = b.wide("hits_sq");
    t.batch.hits_games = b.wide("hits_games");
    t.batch.chance_sq = b.wide("chance_sq");
    t.batch.chance_games = b.wide("chance_games");
    t.win_sizes = read_pairs(c, "win_sizes");
    t.chance_lengths = read_pairs(c, "chance_lengths");
    for (const Json& p : c.array("convergence")) {
        if (p.kind != Json::ARRAY || p.items.size() != 3) c.fail("\"convergence\" holds a bad point");
        t.convergence.push_back(
            {c.count(p.items[0], "convergence"), c.count(p.items[1], "convergence"), c.count(p.items[2], "convergence")});
    }
    for (const Json& p : c.array("streams")) {
        if (p.kind != Json::ARRAY || p.items.size() != 4) c.fail("\"streams\" holds a bad stream");
        const int64_t seed = c.count(p.items[0], "streams"), generator = c.count(p.items[1], "streams");
        const int64_t index = c.count(p.items[2], "streams"), n = c.count(p.items[3], "streams");
        // The ranges are checked on the 64-bit values because the casts below would cut larger
        // ones silently. The index counts from 0, so with a count of 4 the last index that passes
        // is 3.
        if (seed > UINT32_MAX || generator > UINT32_MAX || n < 1 || n > INT32_MAX || index >= n)
            c.fail("\"streams\" holds a bad stream");
        t.streams.push_back({static_cast<uint32_t>(seed), static_cast<uint32_t>(generator), static_cast<int>(index),
                             static_cast<int>(n)});
    }
    // Without streams the check for repeated games in merge_runs would have nothing to compare.
    if (t.streams.empty()) c.fail("lists no streams (an --exact run without games has nothing to merge)");
    // Each game is a fresh draw or a hold of normal time, or else a game of chance time. With 900
    // draws, 60 holds and 40 chance games, the total must be 1000.
    if (t.fresh[0].draws + t.fresh[0].holds + t.chance_games() != t.games)
        c.fail("does not add up: the fresh draws and holds are not all the games");
    return t;
}

SettingTally read_setting(const Json& object, const std::string& where) {
    const Fields f(object, where);
    SettingTally s;
    const int64_t setting = f.count("setting");
    // count has already refused negative numbers, so the upper bound is enough here, while the bet
    // below also needs a lower bound to keep out 0.
    if (setting > 6) f.fail("has a setting outside 0..6");
    const int64_t bet = f.count("bet");
    if (bet < 1 || bet > 9) f.fail("has a bet outside 1..9");
    s.setting = static_cast<int>(setting);
    s.bet = static_cast<int>(bet);
    s.tally = read_counts(f.object("counts"));
    return s;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw MergeError(path + ": cannot be read");
    std::ostringstream s;
    // An empty file sets only the fail bit of s, so it comes back as an empty string and is left
    // for the JSON parser to judge.
    s << in.rdbuf();
    if (in.bad()) throw MergeError(path + ": cannot be read");
    return s.str();
}

}  // namespace

Run read_run(const std::string& path) {
    Json root;
    try {
        root = parse_json(read_file(path));
    } catch (const JsonError& e) {
        throw MergeError(path + ": not valid JSON: " + e.what());
    }
    Run run;
    if (root.kind == Json::OBJECT) {
        run.settings.push_back(read_setting(root, path + ": the setting"));
    } else if (root.kind == Json::ARRAY && !root.items.empty()) {
        run.array = true;
        for (size_t k = 0; k < root.items.size(); ++k)
            run.settings.push_back(read_setting(root.items[k], path + ": setting entry " + std::to_string(k + 1)));
    } else {
        throw MergeError(path + ": expected a setting object or an array of them from korvane-sim --json");
    }
    return run;
}

Run merge_runs(const std::vector<std::string>& paths) {
    if (paths.empty()) throw MergeError("merge needs at least one file");
    Run total = read_run(paths.front());
    std::set<std::pair<int, uint32_t>> seen;  // (setting, generator seed) of every stream
    // Registers a tally's streams and throws at the first one already known. The key holds the
    // generator seed rather than the user's seed, because that is what the stream's random numbers
    // start from: two streams of one setting that share it would repeat each other.
    auto note_streams = [&](const SettingTally& s, const std::string& path) {
        for (const Tally::Stream& m : s.tally.streams)
            if (!seen.insert({s.setting, m.generator_seed}).second)
                throw MergeError(path + ": setting " + std::to_string(s.setting) + " stream " +
                                 std::to_string(m.index + 1) + "/" + std::to_string(m.count) + " of seed " +
                                 std::to_string(m.seed) + " is already in the merge (the same games twice)");
    };
    // The first file is registered too, so naming it twice, or a file that lists the same stream
    // twice, is caught.
    for (const SettingTally& s : total.settings) note_streams(s, paths.front());
    for (size_t f = 1; f < paths.size(); ++f) {
        const Run run = read_run(paths[f]);
        auto list = [](const Run& r) {
            std::string l;
            for (const SettingTally& s : r.settings) l += (l.empty() ? "" : ", ") + std::to_string(s.setting);
            return l;
        };
        if (run.settings.size() != total.settings.size())
            throw MergeError(paths[f] + ": holds settings " + list(run) + ", but " + paths.front() + " holds " +
                             list(total) + " (different settings cannot be merged)");
        // Settings are paired by position, which the size check above makes possible; a file
        // holding 1, 2 therefore does not match one holding 2, 1.
        for (size_t k = 0; k < run.settings.size(); ++k) {
            const SettingTally& s = run.settings[k];
            SettingTally& into = total.settings[k];
            if (s.setting != into.setting)
                throw MergeError(paths[f] + ": holds settings " + list(run) + ", but " + paths.front() + " holds " +
                                 list(total) + " (different settings cannot be merged)");
            if (s.bet != into.bet)
                throw MergeError(paths[f] + ": setting " + std::to_string(s.setting) + " was played with bet " +
                                 std::to_string(s.bet) + ", " + paths.front() + " with bet " +
                                 std::to_string(into.bet) + " (different bets cannot be merged)");
            // The streams are noted before the sums are added. A throw at either step abandons
            // total, so no half-merged result reaches the caller.
            note_streams(s, paths[f]);
            into.tally.merge(s.tally);
        }
    }
    return total;
}

}  // namespace korvane::sim
