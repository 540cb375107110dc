// Small dense matrices for the exact figures: a dozen or two classes, so plain loops.
#pragma once

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace korvane::sim::dense {

using Vec = std::vector<double>;

// Square, stored row by row: in a 3 by 3 matrix, element (1, 2) is a[1 * 3 + 2] = a[5]. A diagonal
// of 1 gives the identity, the start value for powers.
struct Mat {
    int n;
    std::vector<double> a;
    explicit Mat(int size, double diagonal = 0) : n(size), a(static_cast<size_t>(size) * size, 0.0) {
        for (int i = 0; i < n; ++i) at(i, i) = diagonal;
    }
    double& at(int i, int j) { return a[static_cast<size_t>(i) * n + j]; }
    double at(int i, int j) const { return a[static_cast<size_t>(i) * n + j]; }
};

inline Mat operator*(const Mat& x, const Mat& y) {
    Mat r(x.n);
    for (int i = 0; i < x.n; ++i)
        for (int k = 0; k < x.n; ++k) {
            const double v = x.at(i, k);
            if (v == 0) continue;
            for (int j = 0; j < x.n; ++j) r.at(i, j) += v * y.at(k, j);
        }
    return r;
}

inline Mat operator+(Mat x, const Mat& y) {
    // Both matrices must have the same size, since y is indexed by x's length.
    for (size_t i = 0; i < x.a.size(); ++i) x.a[i] += y.a[i];
    return x;
}

inline Vec operator*(const Mat& m, const Vec& v) {
    Vec r(m.n, 0.0);
    for (int i = 0; i < m.n; ++i)
        for (int j = 0; j < m.n; ++j) r[i] += m.at(i, j) * v[j];
    return r;
}

inline double dot(const Vec& x, const Vec& y) {
    double s = 0;
    for (size_t i = 0; i < x.size(); ++i) s += x[i] * y[i];
    return s;
}

// m x = b by elimination with partial pivoting.
inline Vec solve(Mat m, Vec b) {
    const int n = m.n;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(m.at(r, col)) > std::fabs(m.at(pivot, col))) pivot = r;
        // The pivot is the largest entry left in its column, so zero here means no unique
        // solution.
        if (m.at(pivot, col) == 0) throw std::runtime_error("singular system in the chain");
        if (pivot != col) {
            for (int j = 0; j < n; ++j) std::swap(m.at(col, j), m.at(pivot, j));
            // The right side moves with its row, or the equations would change.
            std::swap(b[col], b[pivot]);
        }
        for (int r = col + 1; r < n; ++r) {
            const double f = m.at(r, col) / m.at(col, col);
            if (f == 0) continue;
            for (int j = col; j < n; ++j) m.at(r, j) -= f * m.at(col, j);
            b[r] -= f * b[col];
        }
    }
    Vec x(n);
    // Backwards, since row r needs every x[j] with j > r.
    for (int r = n - 1; r >= 0; --r) {
        double s = b[r];
        for (int j = r + 1; j < n; ++j) s -= m.at(r, j) * x[j];
        x[r] = s / m.at(r, r);
    }
    return x;
}

// The long-run share of each state of a chain whose steps are `step`:
// pi (step - I) = 0, with the last equation replaced by sum pi = 1.
inline Vec stationary(const Mat& step) {
    const int k = step.n;
    Mat lhs(k);
    for (int c = 0; c < k; ++c)
        for (int d = 0; d < k; ++d) lhs.at(d, c) = step.at(c, d) - (c == d ? 1 : 0);
    Vec rhs(k, 0.0);
    // When the rows of step sum to 1, the balance equations add up to zero, so one is redundant
    // and can make way for the sum. With chances 0.5 from state 0 to 1 and 0.25 back, the rows are
    // (-0.5, 0.25) = 0 and (1, 1) = 1, giving shares 1/3 and 2/3.
    for (int c = 0; c < k; ++c) lhs.at(k - 1, c) = 1;
    rhs[k - 1] = 1;
    return solve(lhs, rhs);
}

}  // namespace korvane::sim::dense
