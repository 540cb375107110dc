/*
 * Reads files of setting counts and adds them up into one run. read_run takes one file through
 * parse_json and read_settings and turns their errors into MergeError. merge_runs starts from the
 * first file and adds each later one setting by setting, after checking that the settings and bets
 * agree and that no stream was seen before. A fault throws out of the whole merge, so no partial
 * total is returned.
 */
#include "tools/sim/report/merge.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "tools/sim/report/json_read.h"
#include "tools/sim/report/tally_json.h"

namespace korvane::sim {

namespace {

SettingTally read_setting(const Json& object, const std::string& where) {
    const Members f(object, where);
    SettingTally s;
    const int64_t setting = f.count("setting");
    // Only the upper bound needs a test, as count() already refuses negative numbers. Both ranges
    // are checked before the values are narrowed to int.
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
    s << in.rdbuf();
    if (in.bad()) throw MergeError(path + ": cannot be read");
    return s.str();
}

Run read_settings(const Json& root, const std::string& path) {
    Run run;
    if (root.kind == Json::OBJECT) {
        run.settings.push_back(read_setting(root, path + ": the setting"));
    } else if (root.kind == Json::ARRAY && !root.items.empty()) {
        // Set even for an array of one entry, so the run remembers the form of the file and not
        // the number of settings.
        run.array = true;
        for (size_t k = 0; k < root.items.size(); ++k)
            run.settings.push_back(read_setting(root.items[k], path + ": setting entry " + std::to_string(k + 1)));
    } else {
        throw MergeError(path + ": expected a setting object or an array of them from korvane-sim --json");
    }
    return run;
}

}  // namespace

Run read_run(const std::string& path) {
    Json root;
    try {
        root = parse_json(read_file(path));
    } catch (const JsonError& e) {
        // The parser knows only line and byte, so the path is added here; a FieldError below
        // already starts with it through the place given to read_setting.
        throw MergeError(path + ": not valid JSON: " + e.what());
    }
    try {
        return read_settings(root, path);
    } catch (const FieldError& e) {
        throw MergeError(e.what());
    }
}

Run merge_runs(const std::vector<std::string>& paths) {
    if (paths.empty()) throw MergeError("merge needs at least one file");
    Run total = read_run(paths.front());
    // The setting is part of the key, so two settings may share a generator seed, while the same
    // file given twice fails on its first repeated stream.
    std::set<std::pair<int, uint32_t>> seen;  // (setting, generator seed) of every stream
    auto note_streams = [&](const SettingTally& s, const std::string& path) {
        for (const Tally::Stream& m : s.tally.streams)
            if (!seen.insert({s.setting, m.generator_seed}).second)
                throw MergeError(path + ": setting " + std::to_string(s.setting) + " stream " +
                                 std::to_string(m.index + 1) + "/" + std::to_string(m.count) + " of seed " +
                                 std::to_string(m.seed) + " is already in the merge (the same games twice)");
    };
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
        // Settings are matched by position, so the order must agree too: a file holding 0, 1 does
        // not merge with one holding 1, 0.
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
            // Streams are noted before their counts are added, so a repeated stream throws before
            // it can be counted twice.
            note_streams(s, paths[f]);
            into.tally.merge(s.tally);
        }
    }
    return total;
}

}  // namespace korvane::sim
