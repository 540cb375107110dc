// A session stops when the credit no longer pays the bet (chance-time games are free
// and always played out). Each session has its own generator, seeded from the seed,
// setting, bet and session number, so threads never change the figures.
#include "tools/sim/play/session.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "rules/play.h"
#include "tools/sim/play/block_random.h"
#include "tools/sim/play/tally.h"

namespace korvane::sim {

namespace {

uint32_t session_seed(uint32_t seed, int setting, int bet, int session) {
    return stream_seed(seed ^ (0x2545f491u * static_cast<uint32_t>(bet)), setting, session);
}

// A machine at one setting with its own generator, fresh from start-up.
struct Machine {
    BlockMt19937 rng;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    int64_t games = 0;

    Machine(uint32_t generator_seed, int setting) : rng(generator_seed) { start_machine(*game, rng, setting); }
    bool in_chance() const { return game->play.chance_time != 0; }
    // One game; a paid one takes the bet from the caller first. Returns the win in coins.
    int64_t play(int bet) {
        Game& g = *game;
        const bool chance = in_chance();
        if (!chance) g.play.bet = bet;
        g.play.credit = 0;
        play_game_unframed(g, !chance && games == 0 ? 1 : 0);  // the first game, as after start-up
        if ((++games & 0xffff) == 0)                           // the records' 32-bit counters
            for (StatsBlock* s : {&g.stats_total, &g.stats_since_start}) s->plays = s->coins_in = s->coins_out = 0;
        return g.play.credit;
    }
};

// The credit after each mark of one session.
std::vector<int64_t> play_session(uint32_t generator_seed, int setting, int bet) {
    Machine machine(generator_seed, setting);
    std::vector<int64_t> at_mark;
    int64_t credit = SESSION_START_CREDIT;
    while (at_mark.size() < std::size(SESSION_MARKS)) {
        if (machine.games == SESSION_MARKS[at_mark.size()]) {
            at_mark.push_back(credit);
            continue;
        }
        if (!machine.in_chance()) {
            if (credit < bet) {  // out of coins: the credit stays as it is
                while (at_mark.size() < std::size(SESSION_MARKS)) at_mark.push_back(credit);
                break;
            }
            credit -= bet;
        }
        credit += machine.play(bet);
    }
    return at_mark;
}

// The nearest-rank percentile of sorted values, and the ranks that hold it with 95%
// confidence (normal approximation to the binomial count below it).
Quantile quantile(const std::vector<int64_t>& sorted, double q) {
    const double n = static_cast<double>(sorted.size());
    auto at = [&](double rank) {
        const double r = std::clamp(std::ceil(rank), 1.0, n);
        return static_cast<double>(sorted[static_cast<size_t>(r) - 1]);
    };
    const double half = Z95 * std::sqrt(n * q * (1 - q));
    return {at(n * q), {at(n * q - half), at(n * q + half + 1)}};
}

// Wilson's interval for a share of n.
Interval wilson(double share, double n) {
    const double z2 = Z95 * Z95, centre = (share + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z95 * std::sqrt(share * (1 - share) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

SessionFigures summarise(const SessionConfig& config, int setting, int bet,
                         const std::vector<std::vector<int64_t>>& credits) {
    SessionFigures f{setting, bet, config.sessions, config.seed, {}};
    for (int m = 0; m < SESSION_MARK_COUNT; ++m) {
        std::vector<int64_t> v(credits[m]);
        std::sort(v.begin(), v.end());
        const double out = static_cast<double>(std::count_if(v.begin(), v.end(), [&](int64_t c) { return c < bet; }));
        const double n = static_cast<double>(v.size());
        f.marks[m] = {SESSION_MARKS[m],  quantile(v, 0.05), quantile(v, 0.5),
                      quantile(v, 0.95), out / n,           wilson(out / n, n)};
    }
    return f;
}

}  // namespace

std::vector<int64_t> paid_game_wins(uint32_t generator_seed, int setting, int64_t paid_games) {
    Machine machine(generator_seed, setting);
    std::vector<int64_t> wins;
    wins.reserve(static_cast<size_t>(paid_games));
    while (static_cast<int64_t>(wins.size()) < paid_games) {
        int64_t win = machine.play(1);
        while (machine.in_chance()) win += machine.play(1);
        wins.push_back(win);
    }
    return wins;
}

std::vector<std::vector<int64_t>> session_credits(const SessionConfig& config, int setting, int bet) {
    const int n = std::max(1, config.sessions);
    std::vector<std::vector<int64_t>> credits(SESSION_MARK_COUNT, std::vector<int64_t>(n));
    const int threads = std::clamp(config.threads, 1, n);
    std::vector<std::thread> workers;
    for (int k = 0; k < threads; ++k)
        workers.emplace_back([&, k] {
            for (int s = k; s < n; s += threads) {
                const std::vector<int64_t> c = play_session(session_seed(config.seed, setting, bet, s), setting, bet);
                for (int m = 0; m < SESSION_MARK_COUNT; ++m) credits[m][s] = c[m];
            }
        });
    for (auto& w : workers) w.join();
    return credits;
}

std::vector<SessionFigures> run_sessions(const SessionConfig& config, const std::vector<int>& settings) {
    std::vector<SessionFigures> out;
    for (int setting : settings)
        for (int bet : SESSION_BETS)
            out.push_back(summarise(config, setting, bet, session_credits(config, setting, bet)));
    return out;
}

}  // namespace korvane::sim
