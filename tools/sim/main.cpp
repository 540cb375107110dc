// korvane-sim: the machine's PAR sheet, played by the game's own rules.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/sim/play/session.h"
#include "tools/sim/report/figures.h"
#include "tools/sim/report/merge.h"
#include "tools/sim/report/report.h"

namespace {

using namespace korvane::sim;

// Ranges and defaults here are plain text. The limits that count are the parse_int and value calls
// in sim_main and merge_main, so a change to one has to be made in both places.
const char* const usage =
    "usage: korvane-sim [--setting S | --all-settings] [--games N] [--bet B] [--seed X]\n"
    "                   [--threads T | --shard K/N] [--exact] [--json] [--report FILE.html]\n"
    "       korvane-sim merge [--text] [--report FILE.html] FILE...\n"
    "  --setting S      machine setting 0..6 (default: all settings)\n"
    "  --all-settings   every setting 0..6\n"
    "  --games N        games per setting, chance-time games included (default 1000000;\n"
    "                   with --exact, no games unless given)\n"
    "  --bet B          coins per game 1..9 (default 1)\n"
    "  --seed X         seed 0..4294967295 (default 1)\n"
    "  --threads T      worker threads 1..256, one random stream each (default: the cores)\n"
    "  --shard K/N      play only shard K (1..N) of a run split into N: the games of\n"
    "                   thread K of --threads N, on one thread; merge the shards' --json\n"
    "  --exact          the exact long-run figures (a Markov chain over the rules); with\n"
    "                   --games also the Monte Carlo figures beside them with z-scores\n"
    "  --json           one JSON object per setting (an array with several settings),\n"
    "                   with the raw counts that merge sums\n"
    "  --report FILE    a self-contained HTML report with charts (needs games)\n"
    "  merge FILE...    sums --json files of the same settings and bet into one (JSON;\n"
    "                   --text for the text sheet); a bad file ends with status 2\n"
    "  --sessions N     also play N sessions from 1000 coins at bets 9 and 1 per setting\n"
    "                   and give the credit after 100, 1000 and 10000 games (default 1000\n"
    "                   with --report, else none; 0: none); for merge too\n"
    "Progress (games, rate, time left) goes to stderr when it is a terminal.\n";

// Accepts a whole decimal number within low..high, both ends included. The output is written only
// on success, so callers can preset a default or a "not given" mark.
bool parse_int(const char* text, long long low, long long high, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number. The test on *end refuses trailing text such as "12x".
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

// For bad arguments: prints the message with the usage text and gives back exit status 2, which
// the caller returns. Failures while running end with status 1 instead.
int fail(const std::string& message) {
    std::fprintf(stderr, "korvane-sim: %s\n%s", message.c_str(), usage);
    return 2;
}

bool write_report(const std::string& path, const std::vector<SettingTally>& settings,
                  const std::vector<SessionFigures>& sessions) {
    std::ofstream out(path, std::ios::binary);
    out << html_report(settings, sessions);
    // Closing first flushes the buffer, so a full disk shows up in the test below. A file that
    // failed to open is caught by the same test, since writes to a failed stream do nothing.
    out.close();
    if (!out) {
        std::fprintf(stderr, "korvane-sim: cannot write the report %s\n", path.c_str());
        return false;
    }
    return true;
}

// A setting's JSON object with its sessions added at the end.
std::string with_sessions(JsonObject object, int setting, const std::vector<SessionFigures>& sessions) {
    std::vector<SessionFigures> mine;
    for (const SessionFigures& f : sessions)
        if (f.setting == setting) mine.push_back(f);
    // With no sessions for this setting the member is left out entirely, not written as an empty
    // array.
    if (!mine.empty()) object.add("sessions", sessions_json(mine));
    return object.text();
}

// Writes JSON or text to stdout. Brackets and commas appear only for a JSON array; text sheets are
// parted by blank lines and followed by the footer on pick odds.
void print(const Config& config, const std::vector<SettingTally>& settings, bool json, bool array, bool exact,
           const std::vector<SessionFigures>& sessions) {
    if (array && json) std::fputs("[\n", stdout);
    for (size_t k = 0; k < settings.size(); ++k) {
        const SettingTally& s = settings[k];
        Config c = config;
        // Bet and seed come from the tally rather than the command line, because a merge passes a
        // default Config. to_text also relies on this seed to tell a single-seed run from a mixed
        // one.
        c.bet = s.bet;
        if (!s.tally.streams.empty()) c.seed = s.tally.streams.front().seed;
        if (json)
            std::printf("%s%s\n", with_sessions(to_json(c, s.setting, s.tally), s.setting, sessions).c_str(),
                        array && k + 1 < settings.size() ? "," : "");
        else
            std::printf("%s%s", k > 0 ? "\n" : "", to_text(c, s.setting, s.tally, exact).c_str());
    }
    if (array && json) std::fputs("]\n", stdout);
    if (!json && !settings.empty()) std::printf("\n%s%s", exact_footer().c_str(), sessions.empty() ? "" : "\n");
    if (!json) std::fputs(sessions_text(sessions).c_str(), stdout);
}

// Plays sessions for the settings that a merge found, in their order. A count of zero or less
// gives an empty list without starting any play.
std::vector<SessionFigures> sessions_of(const std::vector<SettingTally>& settings, int sessions, uint32_t seed) {
    if (sessions <= 0) return {};
    SessionConfig sc;
    sc.sessions = sessions;
    sc.seed = seed;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number of cores is unknown; one thread is used
    // then.
    sc.threads = cores > 0 ? static_cast<int>(cores) : 1;
    std::vector<int> list;
    for (const SettingTally& s : settings) list.push_back(s.setting);
    return run_sessions(sc, list);
}

constexpr int REPORT_SESSIONS = 1000;

int merge_main(int argc, char** argv) {
    bool text = false;
    std::string report;
    std::vector<std::string> files;
    // -1 means the option was not given, which must stay distinct from an explicit 0 that turns
    // sessions off even with a report.
    long long sessions = -1;
    // Starts at 2, as argv[1] is the word "merge" that led here.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--text")
            text = true;
        else if (arg == "--sessions") {
            // The bounds test comes first and short-circuits, so ++i never steps past the last
            // argument.
            if (i + 1 >= argc || !parse_int(argv[++i], 0, 1000000, sessions))
                return fail("--sessions needs a number 0..1000000");
        } else if (arg == "--report") {
            if (i + 1 >= argc) return fail("--report needs a file name");
            report = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0)
            return fail("unknown merge option '" + arg + "'");
        else
            files.push_back(arg);
    }
    if (files.empty()) return fail("merge needs at least one file");
    Run run;
    try {
        run = merge_runs(files);
    } catch (const MergeError& e) {
        std::fprintf(stderr, "korvane-sim merge: %s\n", e.what());
        return 2;
    }
    // Sessions played only for the report stay out of the printed sheet, so that the
    // JSON of a merge is the same with or without a report.
    const bool print_sessions = sessions > 0;
    if (sessions < 0) sessions = report.empty() ? 0 : REPORT_SESSIONS;
    // Sessions reuse the seed of the first merged stream, so repeating the same merge starts them
    // from the same seed; 1 is the fallback when no streams exist.
    uint32_t seed = 1;
    if (!run.settings.empty() && !run.settings.front().tally.streams.empty())
        seed = run.settings.front().tally.streams.front().seed;
    const std::vector<SessionFigures> played = sessions_of(run.settings, static_cast<int>(sessions), seed);
    print(Config{}, run.settings, !text, run.array, true, print_sessions ? played : std::vector<SessionFigures>{});
    // The sheet is already on stdout by now, so a report that cannot be written costs only the
    // report and sets status 1.
    if (!report.empty() && !write_report(report, run.settings, played)) return 1;
    return 0;
}

// Reads K/N with K counted from 1 and stores it counted from 0: "3/8" gives k = 2, n = 8. A second
// slash fails, because parse_int refuses the "2/3" left over from "1/2/3". Both outputs stay
// unchanged on failure.
bool parse_shard(const char* text, int& k, int& n) {
    if (!text) return false;
    const char* slash = std::strchr(text, '/');
    if (!slash) return false;
    const std::string left(text, slash);
    long long a = 0, b = 0;
    if (!parse_int(left.c_str(), 1, 1000000, a) || !parse_int(slash + 1, 1, 1000000, b) || a > b) return false;
    k = static_cast<int>(a - 1);
    n = static_cast<int>(b);
    return true;
}

}  // namespace

static int sim_main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "merge") == 0) return merge_main(argc, argv);
    Config config;
    unsigned cores = std::thread::hardware_concurrency();
    // Each thread has its own random stream, so this default splits a run differently on machines
    // with other core counts. Give --threads to keep the split the same.
    config.threads = cores > 0 ? static_cast<int>(cores) : 1;
    config.progress = true;
    bool one_setting = false, all_settings = false, json = false, exact = false, games_given = false;
    bool threads_given = false;
    std::string report;
    long long sessions = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as an option's value and moves i onto it, so the loop does not
        // read it again as an option. A missing value fails in the same way as a malformed one.
        auto value = [&](long long low, long long high, long long& out) {
            return i + 1 < argc && parse_int(argv[++i], low, high, out);
        };
        long long v = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--exact") {
            exact = true;
        } else if (arg == "--all-settings") {
            all_settings = true;
        } else if (arg == "--setting") {
            if (!value(0, 6, v)) return fail("--setting needs a number 0..6");
            config.setting = static_cast<int>(v);
            one_setting = true;
        } else if (arg == "--games") {
            // At the top limit and 9 coins a game the coins bet reach 9e15, well within a 64-bit
            // count.
            if (!value(1, 1000000000000000LL, v)) return fail("--games needs a positive number");
            config.games = v;
            games_given = true;
        } else if (arg == "--bet") {
            if (!value(1, 9, v)) return fail("--bet needs a number 1..9");
            config.bet = static_cast<int>(v);
        } else if (arg == "--seed") {
            if (!value(0, 4294967295LL, v)) return fail("--seed needs a number 0..4294967295");
            config.seed = static_cast<uint32_t>(v);
        } else if (arg == "--threads") {
            if (!value(1, 256, v)) return fail("--threads needs a number 1..256");
            config.threads = static_cast<int>(v);
            // config.threads already holds the core count, so its value cannot tell whether the
            // user chose it; the shard check below needs to know.
            threads_given = true;
        } else if (arg == "--shard") {
            if (!parse_shard(i + 1 < argc ? argv[++i] : nullptr, config.shard_index, config.shard_count))
                return fail("--shard needs K/N with 1 <= K <= N <= 1000000");
        } else if (arg == "--report") {
            if (i + 1 >= argc) return fail("--report needs a file name");
            report = argv[++i];
        } else if (arg == "--sessions") {
            if (!value(0, 1000000, sessions)) return fail("--sessions needs a number 0..1000000");
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    // Conflicts are checked after the loop, so the order of options on the command line does not
    // matter.
    if (one_setting && all_settings) return fail("--setting and --all-settings exclude each other");
    if (threads_given && config.shard_count > 0) return fail("a shard plays on one thread: leave out --threads");
    // False only for --exact without --games. No options at all, or --exact with --games, both
    // play.
    const bool play = games_given || !exact;
    if (!play && (!report.empty() || config.shard_count > 0)) return fail("--report and --shard need --games");
    const int first = one_setting ? config.setting : 0;
    const int last = one_setting ? config.setting : 6;
    const bool array = !one_setting;

    // As in merge_main, this is read before the default is filled in: sessions played only because
    // of --report go to the report and not to stdout.
    const bool print_sessions = sessions > 0;
    if (sessions < 0) sessions = report.empty() ? 0 : REPORT_SESSIONS;
    std::vector<int> list;
    for (int s = first; s <= last; ++s) list.push_back(s);
    // Exact figures as text: one table with a row per setting, then each setting's pay table, then
    // the footer. JSON without games takes the path below instead, where to_json sees the empty
    // tally and writes only the exact part.
    if (!play && !json) {
        std::fputs(exact_header().c_str(), stdout);
        for (int s = first; s <= last; ++s) std::fputs(exact_text(s, exact_figures(s)).c_str(), stdout);
        for (int s = first; s <= last; ++s) std::printf("\n%s", paid_game_text(s, exact_figures(s)).c_str());
        std::printf("\n%s", exact_footer().c_str());
        if (sessions > 0) {
            // The braces fill the fields in the order sessions, seed, threads, so the order
            // matters if SessionConfig changes.
            SessionConfig sc{static_cast<int>(sessions), config.seed, config.threads};
            std::printf("\n%s", sessions_text(run_sessions(sc, list)).c_str());
        }
        return 0;
    }
    std::vector<SettingTally> settings;
    for (int s = first; s <= last; ++s) {
        SettingTally st;
        st.setting = s;
        st.bet = config.bet;
        // Left out when nothing is played; the tally then has no streams, which is the sign
        // to_json uses to recognise an exact-only request.
        if (play) st.tally = run_setting(config, s);
        settings.push_back(std::move(st));
    }
    SessionConfig sc{static_cast<int>(sessions), config.seed, config.threads};
    // Played once and used twice: the report gets the full list, while print gets it only if
    // --sessions asked for it.
    const std::vector<SessionFigures> played = sessions > 0 ? run_sessions(sc, list) : std::vector<SessionFigures>{};
    print(config, settings, json, array, exact, print_sessions ? played : std::vector<SessionFigures>{});
    if (!report.empty() && !write_report(report, settings, played)) return 1;
    return 0;
}

// An exception that reaches this point becomes one line on stderr and status 1, without the usage
// text, since the arguments were already accepted.
int main(int argc, char** argv) {
    try {
        return sim_main(argc, argv);
    } catch (const std::exception& e) {  // the exact chain refusing a machine it cannot solve
        std::fprintf(stderr, "korvane-sim: %s\n", e.what());
        return 1;
    }
}
