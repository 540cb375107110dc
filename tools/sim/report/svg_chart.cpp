/*
 * Draws the report's charts as SVG text. Each chart function first settles its axis range, then
 * defines small mappings from values to page positions, and appends shapes in painting order,
 * since later shapes cover earlier ones. Page positions grow downwards, so the mappings for y turn
 * the scale over. Titles and labels go in as markup, unescaped, and input that would leave a scale
 * without a range gets a fallback range or an early return.
 */
#include "tools/sim/report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane::sim::svg {

namespace {

constexpr int W = 560, H = 280;
constexpr int LEFT = 64, RIGHT = 16, TOP = 34, BOTTOM = 52;
// The plot area inside the margins: 560 - 64 - 16 = 480 wide and 280 - 34 - 52 = 194 high.
constexpr int PW = W - LEFT - RIGHT, PH = H - TOP - BOTTOM;
const char* const INK = "#1d2433";
const char* const GRID = "#d8dde6";
const char* const BAR = "#3f6fb5";
const char* const EXACT = "#c2410c";

std::string f(const char* format, double v) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}
// One decimal is enough for page positions and keeps the markup short.
std::string n(double v) { return f("%.1f", v); }

// Leaves the svg element open: each caller adds its shapes and then the closing tag. A caller with
// a varying number of rows passes its own height.
std::string open(const std::string& title, int height = H) {
    // No width or height: the page's style sizes the chart, the view box keeps its shape.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(W) + " " +
           std::to_string(height) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" fill=\"" + INK +
           "\"><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/><text x=\"" + std::to_string(LEFT) +
           "\" y=\"20\" font-size=\"14\" font-weight=\"bold\">" + title + "</text>";
}

// y is the baseline of the text, which is why callers add about 4 to centre a label on a grid
// line.
std::string text(double x, double y, const std::string& s, const char* anchor = "middle", int size = 12) {
    return "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
           std::to_string(size) + "\">" + s + "</text>";
}

std::string line(double x1, double y1, double x2, double y2, const char* colour, double width = 1,
                 const char* dash = nullptr) {
    return "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" stroke=\"" +
           colour + "\" stroke-width=\"" + f("%.1f", width) + "\"" +
           (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + "/>";
}

// A share of 10^k as a percentage: 100%, 10%, 1%, 0.1%, ...
std::string decade(int k) {
    // Below 1% each further decade needs one more decimal: k = -2 gives 1% with none, k = -3 gives
    // 0.1% with one.
    char b[32];
    std::snprintf(b, sizeof b, "%.*f%%", k + 2 < 0 ? -(k + 2) : 0, 100 * std::pow(10.0, k));
    return b;
}

// 10^k as a count: 1, 10, 100, 1k ... 100M, 1G.
std::string count_decade(int k) {
    static const char* const units[] = {"", "k", "M", "G", "T", "P"};
    // The unit table ends at k = 17, so other powers are written out as 1e18 or 1e-1.
    if (k < 0 || k >= 18) return "1e" + std::to_string(k);
    // The remainder gives the zeros and the quotient the unit: k = 4 gives one zero and "k", so
    // 10k.
    std::string s = "1" + std::string(k % 3, '0');
    return s + units[k / 3];
}

// The y axis of a log scale of shares: decades from `low` up to 10^0.
struct LogY {
    int low;
    double y(double v) const {
        // Raises smaller values, 0 included, to the bottom of the axis, as a logarithm of 0 has no
        // place on it. `low` must be below 0, because the next line divides by it. With low = -3,
        // a share of 0.01 lies two thirds of the way down.
        const double l = std::log10(std::max(v, std::pow(10.0, low)));
        return TOP + PH * (0 - l) / (0 - low);
    }
    std::string draw() const {
        std::string s;
        for (int k = low; k <= 0; ++k) {
            const double yy = y(std::pow(10.0, k));
            s += line(LEFT, yy, LEFT + PW, yy, GRID);
            s += text(LEFT - 6, yy + 4, decade(k), "end");
        }
        return s;
    }
};

// A shaded band between two lines of points on the page, the lower one walked back.
std::string band(const std::vector<Point>& upper, const std::vector<Point>& lower, const char* fill) {
    std::string poly;
    for (const Point& p : upper) poly += n(p.x) + "," + n(p.y) + " ";
    // Walking back along the lower edge closes the outline without crossing itself. The countdown
    // tests before it decrements, so an empty vector is fine with an unsigned index.
    for (size_t i = lower.size(); i-- > 0;) poly += n(lower[i].x) + "," + n(lower[i].y) + " ";
    return "<polygon points=\"" + poly + "\" fill=\"" + fill + "\" stroke=\"none\"/>";
}

// A line through points on the page, with a dot on each.
std::string dotted_line(const std::vector<Point>& points) {
    std::string path, dots;
    for (const Point& p : points) {
        path += (path.empty() ? "M" : " L") + n(p.x) + " " + n(p.y);
        dots += "<circle cx=\"" + n(p.x) + "\" cy=\"" + n(p.y) + "\" r=\"2.5\" fill=\"" + BAR + "\"/>";
    }
    return "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + BAR + "\" stroke-width=\"2\"/>" + dots;
}

}  // namespace

Ticks nice_ticks(double lo, double hi, int about) {
    // Gives an empty or reversed range a width of 1, so the logarithm below gets a positive
    // number.
    if (!(hi > lo)) hi = lo + 1;
    const double rough = (hi - lo) / std::max(1, about);
    const double mag = std::pow(10.0, std::floor(std::log10(rough)));
    double step = mag;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * mag >= rough) {
            step = m * mag;
            break;
        }
    Ticks t;
    t.step = step;
    // The small tolerance keeps a bound that is already a multiple of the step, give or take
    // rounding, from being pushed out by a whole step.
    t.low = std::floor(lo / step + 1e-9) * step;
    t.high = std::ceil(hi / step - 1e-9) * step;
    // Enough decimals to tell the ticks apart: 0 for a step of 2, 1 for 0.2, and one extra for a
    // step of 2.5.
    const int decimals =
        std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)) + (step / mag == 2.5 ? 1 : 0));
    // The slack on the end lets the last tick through although repeated adding may have carried v
    // slightly past it.
    for (double v = t.low; v <= t.high + step * 1e-6; v += step) {
        // Adding steps can leave a tiny remainder in place of 0, which could print as a negative
        // zero.
        t.values.push_back(std::fabs(v) < step * 1e-9 ? 0 : v);
        char b[32];
        std::snprintf(b, sizeof b, "%.*f", decimals, t.values.back());
        t.labels.push_back(b);
    }
    return t;
}

std::string log_bars(const std::string& title, const std::vector<Bar>& bars, const std::string& x_name,
                     int label_every) {
    std::string s = open(title);
    // Starts at 1, the top of the scale, so a chart without positive bars still gets one decade.
    double smallest = 1;
    for (const Bar& b : bars)
        if (b.value > 0) smallest = std::min(smallest, b.value);
    // Half a decade below the smallest bar at least, so that it still shows.
    const LogY axis{std::min(-1, static_cast<int>(std::floor(std::log10(smallest) - 0.5)))};
    // For a smallest share of 0.005 the logarithm is -2.3, less half a decade -2.8, so the axis
    // starts at 10^-3; for 0.002 it is -3.2 and the axis starts at 10^-4.
    s += axis.draw();
    s += "<text x=\"16\" y=\"" + n(TOP + PH / 2.0) + "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         n(TOP + PH / 2.0) + ")\">share (log scale)</text>";
    // The slot is the bar's share of the width; the bar fills 76% of it with 12% free on each
    // side.
    const double slot = bars.empty() ? PW : static_cast<double>(PW) / bars.size();
    for (size_t i = 0; i < bars.size(); ++i) {
        const double x = LEFT + slot * i;
        // An empty bar keeps its slot and label but draws no shape.
        if (bars[i].value > 0) {
            const double top = axis.y(bars[i].value);
            s += "<rect x=\"" + n(x + slot * 0.12) + "\" y=\"" + n(top) + "\" width=\"" + n(slot * 0.76) +
                 "\" height=\"" + n(TOP + PH - top) + "\" fill=\"" + BAR + "\"><title>" + bars[i].label + ": " +
                 f("%.3g", bars[i].value) + "</title></rect>";
        }
        if (static_cast<int>(i) % label_every == 0) s += text(x + slot / 2, TOP + PH + 16, bars[i].label, "middle", 10);
    }
    s += line(LEFT, TOP + PH, LEFT + PW, TOP + PH, INK);
    s += text(LEFT + PW / 2.0, H - 10, x_name);
    return s + "</svg>";
}

// Expects points in ascending order of games, all above 0, as the first and last set the
// logarithmic x axis.
std::string convergence(const std::string& title, const std::vector<Point>& points, double reference,
                        const std::vector<Point>& band_low, const std::vector<Point>& band_high) {
    std::string s = open(title);
    if (points.empty()) return s + text(W / 2.0, H / 2.0, "too few games for a curve") + "</svg>";
    double lo = reference, hi = reference;
    for (const Point& p : points) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    // The band is widest at the start, so it may stretch the axis only to three times the
    // reference; Y cuts off what lies beyond.
    for (const Point& p : band_high) hi = std::max(hi, std::min(p.y, reference * 3));
    for (const Point& p : band_low) lo = std::min(lo, std::max(p.y, 0.0));
    lo = std::max(0.0, lo);  // a return is never below 0
    // The tiny addition keeps the grid line of a run that ends exactly on a power of ten, which
    // rounding down could lose, and gives a single point a range above 0.
    const double x0 = std::log10(points.front().x), x1 = std::log10(points.back().x) + 1e-9;
    auto X = [&](double x) { return LEFT + PW * (std::log10(x) - x0) / (x1 - x0 > 0 ? x1 - x0 : 1); };
    // Captures lo and hi by reference, so it follows the rounded range set below. It must not be
    // called before that, because until then hi may equal lo.
    auto Y = [&](double y) { return TOP + PH * (hi - std::clamp(y, lo, hi)) / (hi - lo); };
    const Ticks ticks = nice_ticks(100 * lo, 100 * hi, 5);  // the return axis, in %
    lo = ticks.low / 100, hi = ticks.high / 100;
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        const double v = ticks.values[k] / 100;
        s += line(LEFT, Y(v), LEFT + PW, Y(v), GRID) + text(LEFT - 6, Y(v) + 4, ticks.labels[k] + "%", "end");
    }
    for (int d = static_cast<int>(std::ceil(x0)); d <= static_cast<int>(std::floor(x1)); ++d)  // games axis
        s += line(X(std::pow(10.0, d)), TOP, X(std::pow(10.0, d)), TOP + PH, GRID) +
             text(X(std::pow(10.0, d)), TOP + PH + 16, count_decade(d), "middle", 11);
    auto page = [&](const std::vector<Point>& v) {
        std::vector<Point> out;
        for (const Point& p : v) out.push_back({X(p.x), Y(p.y)});
        return out;
    };
    // The band needs a low and a high for each point; otherwise the curve is drawn without it. It
    // comes before the lines so that they stay visible on top.
    if (band_low.size() == points.size() && band_high.size() == points.size())
        s += band(page(band_high), page(band_low), "#fde7d9");
    s += line(LEFT, Y(reference), LEFT + PW, Y(reference), EXACT, 1.5, "6 4");
    s += dotted_line(page(points));
    s += line(LEFT, TOP + PH, LEFT + PW, TOP + PH, INK);
    s += text(LEFT + PW / 2.0, H - 10, "games played (log scale)");
    s += "<text x=\"16\" y=\"" + n(TOP + PH / 2.0) + "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         n(TOP + PH / 2.0) + ")\">return</text>";
    s += "<g font-size=\"11\">" + line(LEFT + PW - 210, TOP + 8, LEFT + PW - 190, TOP + 8, EXACT, 1.5, "6 4") +
         text(LEFT + PW - 186, TOP + 12, "exact, shaded: 95% of runs", "start", 11) + "</g>";
    return s + "</svg>";
}

std::string intervals(const std::string& title, const std::vector<Range>& rows, const std::string& unit) {
    // The height follows the rows: 7 rows give 34 + 210 + 44 = 288, the last 44 holding the tick
    // labels and the legend.
    const int row_h = 30, height = TOP + row_h * static_cast<int>(rows.size()) + 44;
    std::string s = open(title, height);
    double lo = 1e300, hi = -1e300;
    for (const Range& r : rows) {
        for (double v : {r.low, r.high, r.reference, r.value})
            if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    }
    // Still reversed means that no finite value was found, so any valid range will do.
    if (lo > hi) lo = 0, hi = 1;
    const Ticks ticks = nice_ticks(lo, hi, 5);
    lo = ticks.low, hi = ticks.high;
    auto X = [&](double v) { return LEFT + PW * (v - lo) / (hi - lo); };
    const double bottom = TOP + row_h * rows.size();
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        const double v = ticks.values[k];
        s += line(X(v), TOP, X(v), bottom, GRID) + text(X(v), bottom + 16, ticks.labels[k] + unit, "middle", 11);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Range& r = rows[i];
        const double y = TOP + row_h * (i + 0.5);
        s += text(LEFT - 8, y + 4, r.label, "end");
        // A row without a finite interval still shows its label and its exact mark.
        if (std::isfinite(r.low) && std::isfinite(r.high))
            s += line(X(r.low), y, X(r.high), y, BAR, 3) + line(X(r.low), y - 6, X(r.low), y + 6, BAR, 2) +
                 line(X(r.high), y - 6, X(r.high), y + 6, BAR, 2);
        if (std::isfinite(r.value))
            s += "<circle cx=\"" + n(X(r.value)) + "\" cy=\"" + n(y) + "\" r=\"4\" fill=\"" + BAR + "\"/>";
        // A small triangle pointing down at the top of the exact line, so that the mark stands out
        // where the interval covers it.
        s += "<path d=\"M" + n(X(r.reference)) + " " + n(y - 9) + " l5 -6 h-10 z\" fill=\"" + EXACT + "\"/>" +
             line(X(r.reference), y - 9, X(r.reference), y + 9, EXACT, 2);
    }
    s += "<g font-size=\"11\"><circle cx=\"" + std::to_string(LEFT + 4) + "\" cy=\"" + n(height - 12.0) +
         "\" r=\"4\" fill=\"" + BAR + "\"/>" +
         text(LEFT + 12, height - 8, "Monte Carlo with 95% interval", "start", 11) +
         line(LEFT + 230, height - 18, LEFT + 230, height - 6, EXACT, 2) +
         text(LEFT + 238, height - 8, "exact (Markov chain)", "start", 11) + "</g>";
    return s + "</svg>";
}

// Expects marks in ascending order of games, above 0. The scale is logarithmic both ways.
std::string fan(const std::string& title, const std::vector<FanMark>& marks, double start) {
    // A small chart, several to a row: its own size, the same fonts.
    constexpr int w = 300, h = 210, left = 44, right = 12, top = 28, bottom = 46;
    constexpr int pw = w - left - right, ph = h - top - bottom;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " +
                    std::to_string(h) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"11\" fill=\"" +
                    INK + "\"><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>" +
                    text(left, 17, "<tspan font-weight=\"bold\">" + title + "</tspan>", "start", 13);
    if (marks.empty()) return s + "</svg>";
    double top_value = start;
    for (const FanMark& m : marks) top_value = std::max(top_value, m.p95);
    // At least four decades, so small credits share one scale; a 95th percentile of 25,000 raises
    // it to five. The tolerance keeps an exact power of ten from adding an empty decade.
    const int k_high = std::max(4, static_cast<int>(std::ceil(std::log10(top_value) - 1e-9)));
    const double x0 = std::log10(marks.front().games), x1 = std::log10(marks.back().games);
    // A single mark has no range to spread over and goes in the middle.
    auto X = [&](double g) { return left + pw * (x1 > x0 ? (std::log10(g) - x0) / (x1 - x0) : 0.5); };
    // Credit 0 and 1 share the bottom line: a log scale has no 0.
    auto Y = [&](double v) { return top + ph * (k_high - std::log10(std::max(v, 1.0))) / k_high; };
    // With four decades a credit of 1,000 sits a quarter of the way down, at 28 + 136 / 4 = 62.
    for (int k = 0; k <= k_high; ++k)
        s += line(left, Y(std::pow(10.0, k)), left + pw, Y(std::pow(10.0, k)), GRID) +
             text(left - 4, Y(std::pow(10.0, k)) + 4, count_decade(k), "end", 10);
    std::vector<Point> high, low, median;
    for (const FanMark& m : marks) {
        high.push_back({X(m.games), Y(m.p95)});
        low.push_back({X(m.games), Y(m.p5)});
        median.push_back({X(m.games), Y(m.median)});
    }
    s += band(high, low, "#cfdcf0");
    s += line(left, Y(start), left + pw, Y(start), EXACT, 1.2, "5 3");
    s += dotted_line(median);
    for (const FanMark& m : marks) {
        // Rounds to the nearest power of ten for the label, so marks should stand at powers of ten
        // such as 100 or 1,000.
        const std::string games = count_decade(static_cast<int>(std::lround(std::log10(m.games))));
        // The outer labels are anchored inwards so that they do not run over the edges of the
        // small chart. Comparing addresses works because m refers to the element itself.
        const char* anchor = &m == &marks.front() ? "start" : &m == &marks.back() ? "end" : "middle";
        s += text(X(m.games), top + ph + 14, games + " games", anchor, 10);
        s += text(X(m.games), top + ph + 27, f("out %.0f%%", 100 * m.out_of_coins), anchor, 10);
    }
    s += line(left, top + ph, left + pw, top + ph, INK);
    return s + "</svg>";
}

}  // namespace korvane::sim::svg
