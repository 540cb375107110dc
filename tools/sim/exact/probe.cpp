// Reads the lottery off the rules: plays single lotteries with chosen random answers
// and watches what they do, so the exact figures follow any change to the tables.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kit/random.h"
#include "rules/lottery.h"
#include "rules/play.h"
#include "state/game.h"
#include "tools/sim/exact/exact.h"

namespace korvane::sim {

namespace {

// Answers the hold test and the number draw as told and every other draw (the black
// WILD, the star chance) from a list that the caller walks through.
class ChosenAnswers final : public kit::RandomSource {
public:
    ChosenAnswers(int hold_bound, int normal_bound, int chance_bound)
        : hold_bound_(hold_bound), normal_bound_(normal_bound), chance_bound_(chance_bound) {
        if (hold_bound == normal_bound || hold_bound == chance_bound || normal_bound == chance_bound)
            throw std::runtime_error("the setting's ranges cannot be told apart");
    }
    int hold = 0, draw = 0;
    std::vector<int> other;  // answers to the other draws, in order
    std::vector<int> asked;  // their bounds, as asked

private:
    int answer(int n) override {
        if (n == hold_bound_) return hold;
        if (n == normal_bound_ || n == chance_bound_) return draw;
        const size_t k = asked.size();
        asked.push_back(n);
        return k < other.size() ? other[k] : 0;
    }

    int hold_bound_, normal_bound_, chance_bound_;
};

struct Result {
    bool held;
    int stored, outcome, wild;
};

class Prober {
public:
    explicit Prober(int setting)
        : ranges_(setting_ranges[setting]), answers_(ranges_.hold_range, ranges_.normal_range, ranges_.chance_range) {
        game_.rng = &answers_;
        game_.play.machine_setting = setting;
    }

    const SettingRanges& ranges() const { return ranges_; }

    // One lottery from a stored number, the previous game a LOSS.
    Result play(int time, int stored, int hold, int draw, const std::vector<int>& other = {}) {
        PlayState& p = game_.play;
        p.chance_time = time;
        p.outcome = LOSS;
        p.combo = 1;
        game_.lottery_number = stored;
        answers_.hold = hold;
        answers_.draw = draw;
        answers_.other = other;
        answers_.asked.clear();
        draw_outcome(game_, 0);
        return {game_.lottery_held != 0, game_.lottery_number, p.outcome, p.wild_flag};
    }
    const std::vector<int>& asked() const { return answers_.asked; }

    // The game's win in bets for the outcome and wild flag just drawn.
    int pay() {
        PlayState& p = game_.play;
        p.bet = 1;
        p.win = 0;
        if (p.outcome == LOSS) return 0;
        get_win(game_);
        return p.win;
    }

private:
    SettingRanges ranges_;
    ChosenAnswers answers_;
    Game game_;
};

// Mean pay and chance of paying, over every answer of the draws besides the hold
// test and the number: each answer of each of them is equally likely.
void average_over_other_draws(Prober& pr, int time, int stored, int hold, int draw, double& pay, double& hit,
                              double& pay_sq) {
    pr.play(time, stored, hold, draw);
    const std::vector<int> bounds = pr.asked();
    std::vector<int> other(bounds.size(), 0);
    double n = 0, pays = 0, hits = 0, squares = 0;
    for (;;) {
        pr.play(time, stored, hold, draw, other);
        if (pr.asked() != bounds) throw std::runtime_error("the lottery asked for other draws than before");
        const int w = pr.pay();
        n += 1;
        pays += w;
        squares += static_cast<double>(w) * w;
        hits += w > 0;
        size_t k = 0;  // the next combination of answers, like an odometer
        while (k < other.size() && other[k] == bounds[k]) other[k++] = 0;
        if (k == other.size()) break;
        other[k] += 1;
    }
    pay = pays / n;
    hit = hits / n;
    pay_sq = squares / n;
}

}  // namespace

std::vector<int> read_setting_odds() {
    // Answers each R call with the next number, and notes the bound it was asked.
    struct Counting final : kit::RandomSource {
        int chosen = 0, bound = -1;
        int answer(int n) override {
            bound = n;
            return chosen;
        }
    } answers;
    Game game;
    game.rng = &answers;
    std::vector<int> odds;
    pick_machine_setting(game);
    for (int r = 0; r <= answers.bound; ++r) {
        answers.chosen = r;
        const int s = pick_machine_setting(game);
        if (s < 0) throw std::runtime_error("the setting pick gave a negative setting");
        if (static_cast<int>(odds.size()) <= s) odds.resize(s + 1, 0);
        odds[s] += 1;
    }
    return odds;
}

LotteryTable read_lottery(int setting) {
    Prober pr(setting);
    const SettingRanges& s = pr.ranges();
    const int range[2] = {s.normal_range, s.chance_range};
    LotteryTable t;
    t.setting = setting;

    // A stored number matters through what a hold does with it, in either time.
    std::map<std::pair<int, int>, int> class_of_key;
    std::map<int, int> class_of_number;
    auto class_of = [&](int n) {
        auto it = class_of_number.find(n);
        if (it != class_of_number.end()) return it->second;
        int key = 0;
        for (int time = 0; time < 2; ++time) {
            const Result r = pr.play(time, n, 0, 0);
            key = key * 64 + (r.held ? 1 + r.outcome : 0);
        }
        const std::pair<int, int> k{key, outcome_of_number(n)};
        auto [c, fresh] = class_of_key.emplace(k, t.classes);
        if (fresh) {
            t.classes += 1;
            t.example.push_back(n);
        }
        class_of_number.emplace(n, c->second);
        return c->second;
    };
    t.start_class = class_of(10000);

    // Fresh draws: every number once, from a number that is never held.
    std::vector<Step> fresh_steps[2];
    bool have[2][2][OUTCOME_KINDS] = {};
    for (int time = 0; time < 2; ++time) {
        std::map<std::pair<int, int>, int> by_next;  // (next class, outcome) -> numbers
        int64_t counts[OUTCOME_KINDS] = {};
        const double all = range[time] + 1.0;
        const int never_holds = s.hold_range;  // the top answer fails every hold test
        for (int x = 0; x <= range[time]; ++x) {
            const Result r = pr.play(time, 10000, never_holds, x);
            if (r.held) throw std::runtime_error("the top hold answer held");
            by_next[{class_of(r.stored), r.outcome}] += 1;
            counts[r.outcome] += 1;
            if (!have[time][0][r.outcome]) {
                have[time][0][r.outcome] = true;
                average_over_other_draws(pr, time, 10000, never_holds, x, t.pay[time][0][r.outcome],
                                         t.hit[time][0][r.outcome], t.pay_sq[time][0][r.outcome]);
            }
        }
        // Counted whole and divided once, so that the chances add up to 1 to the last bit.
        for (const auto& [k, n] : by_next) fresh_steps[time].push_back({n / all, k.second, k.first, false});
        for (int o = 0; o < OUTCOME_KINDS; ++o) {
            t.fresh[time][o] = counts[o] / all;
            t.fresh_rtp[time] += t.fresh[time][o] * t.pay[time][0][o];
        }
    }

    // Holds: each class's example tried with every answer of the hold test.
    for (int time = 0; time < 2; ++time) {
        t.steps[time].resize(t.classes);
        for (int c = 0; c < t.classes; ++c) {
            const int n = t.example[c];
            int holds = 0;
            Result held{};
            for (int h = 0; h <= s.hold_range; ++h) {
                const Result r = pr.play(time, n, h, 0);
                if (!r.held) continue;
                holds += 1;
                held = r;
            }
            const double p_hold = static_cast<double>(holds) / (s.hold_range + 1);
            std::vector<Step>& out = t.steps[time][c];
            if (holds > 0) {
                if (class_of(held.stored) != c) throw std::runtime_error("a hold changed the stored number's class");
                out.push_back({p_hold, held.outcome, c, true});
                if (!have[time][1][held.outcome]) {
                    have[time][1][held.outcome] = true;
                    int h = 0;
                    while (!pr.play(time, n, h, 0).held) ++h;
                    average_over_other_draws(pr, time, n, h, 0, t.pay[time][1][held.outcome],
                                             t.hit[time][1][held.outcome], t.pay_sq[time][1][held.outcome]);
                }
            }
            for (const Step& f : fresh_steps[time]) out.push_back({f.p * (1 - p_hold), f.outcome, f.next, false});
        }
    }
    for (int o = 0; o < OUTCOME_KINDS; ++o) t.chance_hit[o] = is_chance_hit(o);
    return t;
}

}  // namespace korvane::sim
