// Estimates and their intervals: every figure's 95% interval is made here.
#pragma once

namespace korvane::sim {

struct Interval {
    double low, high;
};
struct Estimate {
    double value, std_error;
};
// Standard errors either side of a two-sided 95% interval.
constexpr double Z95 = 1.959963984540054;
// The 95% interval of an estimate: every figure's interval is this one.
Interval ci95(const Estimate& e);
// Standard deviations either side of a two-sided 90% interval (the volatility index).
constexpr double Z90 = 1.6448536269514722;

}  // namespace korvane::sim
