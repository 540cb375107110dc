// korvane-sim: the machine's PAR sheet, played by the game's own rules.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/sim/par.h"

namespace {

const char* const usage =
    "usage: korvane-sim [--setting S | --all-settings] [--games N] [--bet B] [--seed X]\n"
    "                   [--threads T] [--json]\n"
    "  --setting S     machine setting 0..6 (default: all settings)\n"
    "  --all-settings  every setting 0..6\n"
    "  --games N       games per setting, chance-time games included (default 1000000)\n"
    "  --bet B         coins per game 1..9 (default 1)\n"
    "  --seed X        seed 0..4294967295 (default 1)\n"
    "  --threads T     worker threads 1..256 (default: the number of cores)\n"
    "  --json          one JSON object per setting (an array with --all-settings)\n";

bool parse_int(const char* text, long long low, long long high, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "korvane-sim: %s\n%s", message.c_str(), usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvane::sim;
    Config config;
    unsigned cores = std::thread::hardware_concurrency();
    config.threads = cores > 0 ? static_cast<int>(cores) : 1;
    bool one_setting = false, all_settings = false, json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](long long low, long long high, long long& out) {
            return i + 1 < argc && parse_int(argv[++i], low, high, out);
        };
        long long v = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--all-settings") {
            all_settings = true;
        } else if (arg == "--setting") {
            if (!value(0, 6, v)) return fail("--setting needs a number 0..6");
            config.setting = static_cast<int>(v);
            one_setting = true;
        } else if (arg == "--games") {
            if (!value(1, 1000000000000000LL, v)) return fail("--games needs a positive number");
            config.games = v;
        } else if (arg == "--bet") {
            if (!value(1, 9, v)) return fail("--bet needs a number 1..9");
            config.bet = static_cast<int>(v);
        } else if (arg == "--seed") {
            if (!value(0, 4294967295LL, v)) return fail("--seed needs a number 0..4294967295");
            config.seed = static_cast<uint32_t>(v);
        } else if (arg == "--threads") {
            if (!value(1, 256, v)) return fail("--threads needs a number 1..256");
            config.threads = static_cast<int>(v);
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    if (one_setting && all_settings) return fail("--setting and --all-settings exclude each other");
    const int first = one_setting ? config.setting : 0;
    const int last = one_setting ? config.setting : 6;
    const bool array = json && !one_setting;

    if (array) std::fputs("[\n", stdout);
    for (int s = first; s <= last; ++s) {
        const Tally t = run_setting(config, s);
        if (json)
            std::printf("%s%s\n", to_json(config, s, t).c_str(), array && s < last ? "," : "");
        else
            std::printf("%s%s", s > first ? "\n" : "", to_text(config, s, t).c_str());
        std::fflush(stdout);
    }
    if (array) std::fputs("]\n", stdout);
    return 0;
}
