// The benchmark programs' entry: Google Benchmark's own, plus --check, which prints
// the goal rows the benchmarks reported and exits 1 when any falls short.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "bench/goal.h"

namespace bench {

namespace {

// A figure and the most it may be; a figure equal to its goal still passes.
struct Row {
    double figure, goal;
};
// Keyed by name: a row reported again (repetitions) keeps its last figure.
std::vector<std::pair<std::string, Row>>& rows() {
    // Built on first call and kept for the whole run. A vector rather than a map, so main prints
    // the rows in the order they were first reported.
    static std::vector<std::pair<std::string, Row>> r;
    return r;
}

}  // namespace

void report_goal(const std::string& row, double figure, double goal) {
    for (auto& [name, r] : rows())
        if (name == row) {
            r = Row{figure, goal};
            return;
        }
    rows().emplace_back(row, Row{figure, goal});
}

double thread_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// With an even count this gives the upper of the two middle values, not their mean: for four
// values the index is 0.5 * 3 + 0.5 = 2.
double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Clamping p keeps the index within the vector, and adding 0.5 rounds to the nearest rank:
    // 3600 values at 0.99 give 3563.51, so v[3563]. The empty case has to return earlier, since
    // size() - 1 would wrap around.
    size_t k = size_t(std::max(0.0, std::min(1.0, p)) * double(v.size() - 1) + 0.5);
    return v[k];
}

namespace {

double run_ns(const std::function<void()>& job, int reps) {
    double t0 = thread_ns();
    for (int i = 0; i < reps; ++i) job();
    return (thread_ns() - t0) / reps;
}

int reps_for(const std::function<void()>& job) {
    job();  // warm caches and lazily built data
    // The floor of 50 ns keeps the division sound for a job too short to measure and caps the
    // count at 20000. A job of 3000 ns gets 333 runs, one longer than a millisecond gets 1.
    double one = std::max(run_ns(job, 3), 50.0);
    return std::max(1, int(1e6 / one));
}

}  // namespace

Comparison compare(const std::function<void()>& a, const std::function<void()>& b, int rounds) {
    int ra = reps_for(a), rb = reps_for(b);
    std::vector<double> ta, tb, ratio;
    for (int i = 0; i < rounds; ++i) {
        ta.push_back(run_ns(a, ra));
        tb.push_back(run_ns(b, rb));
        // The two jobs ran back to back, so a slow spell tends to hit both and largely cancels in
        // the ratio. The median of these ratios need not equal a_ns / b_ns.
        ratio.push_back(ta.back() / tb.back());
    }
    return Comparison{median(ta), median(tb), median(ratio)};
}

double time_job(const std::function<void()>& job, int rounds) {
    int reps = reps_for(job);
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) t.push_back(run_ns(job, reps));
    return median(t);
}

}  // namespace bench

int main(int argc, char** argv) {
    bool check = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // Taken out before the library sees the arguments, because it would report the flag as
        // unrecognized and the program would exit 1.
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!check) return 0;
    bool short_any = false;
    for (const auto& [name, r] : bench::rows()) {
        bool ok = r.figure <= r.goal;
        short_any |= !ok;
        std::printf("GOAL %s %.3g %.3g %s\n", name.c_str(), r.figure, r.goal, ok ? "ok" : "short");
    }
    return short_any ? 1 : 0;
}
