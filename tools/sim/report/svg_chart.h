// Small inline SVG charts for the HTML report: no scripts, no fonts to fetch.
#pragma once

#include <string>
#include <vector>

namespace korvane::sim::svg {

struct Bar {
    std::string label;
    double value;  // a share 0..1, drawn on a log scale
};

// Bars on a log scale of shares, a label under each (every `label_every`-th).
std::string log_bars(const std::string& title, const std::vector<Bar>& bars, const std::string& x_name,
                     int label_every = 1);

struct Point {
    double x, y;
};

// A line over a log scale of x, with a reference value and a band around it.
std::string convergence(const std::string& title, const std::vector<Point>& points, double reference,
                        const std::vector<Point>& band_low, const std::vector<Point>& band_high);

struct Range {
    std::string label;
    double value, low, high, reference;
};

// Estimates with their intervals beside a reference value (the exact one), one a row;
// `unit` follows each tick label ("%").
std::string intervals(const std::string& title, const std::vector<Range>& rows, const std::string& unit = "");

// Round tick values (steps of 1, 2, 2.5 or 5 times a power of ten) covering lo..hi.
struct Ticks {
    double low, high, step;
    std::vector<double> values;
    std::vector<std::string> labels;
};
Ticks nice_ticks(double lo, double hi, int about);

// A player's credit over a session: the 5th..95th percentile band and the median at
// each mark of games (log scales), with the starting credit dashed.
struct FanMark {
    double games, p5, median, p95, out_of_coins;
};
std::string fan(const std::string& title, const std::vector<FanMark>& marks, double start);

}  // namespace korvane::sim::svg
