// Goal rows and fair timing for the benchmarks. A goal row is a figure where lower is
// better (a time or a ratio of times) and the figure it must not exceed;
// `--check` makes a benchmark program print one line per row and fail when one falls
// short. Times are the thread's own processor time: on a shared machine the wall
// clock mostly measures the other programs.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bench {

void report_goal(const std::string& row, double figure, double goal);

// Processor time of the calling thread in nanoseconds.
double thread_ns();

double median(std::vector<double> v);
double percentile(std::vector<double> v, double p);  // p in 0..1, nearest rank

// Two jobs timed against each other in one run: each round times `reps` runs of a,
// then of b; the figures are medians over the rounds, the ratio the median of the
// rounds' ratios. reps is chosen so that a round of a takes about a millisecond.
struct Comparison {
    double a_ns = 0, b_ns = 0, ratio = 0;
};
Comparison compare(const std::function<void()>& a, const std::function<void()>& b, int rounds = 15);

// The median time of one run of a job, over rounds of about a millisecond.
double time_job(const std::function<void()>& job, int rounds = 15);

}  // namespace bench
