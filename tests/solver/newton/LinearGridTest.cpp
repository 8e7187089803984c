#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

using test::SolvedTextTest;

class LinearGridTest : public SolvedTextTest {};

// Steady conduction on a k x k grid, the edges fixed (100 at the top, 20 at the bottom
// and right, 50 at the left), a uniform source: the five-point equation of T[i,j] in a
// nested DUPLICATE, written as `form` gives it (i, j the indices).
std::string GridModel(int k, const std::string& form) {
    std::string text = "N = " + std::to_string(k) + "\r\nq = 1000\r\nk = 15\r\nh = 0.01\r\n";
    text += "DUPLICATE j = 1, N\r\n  T[0,j] = 100\r\n  T[N+1,j] = 20\r\n  T[j,0] = 50\r\n  T[j,N+1] = 20\r\nEND\r\n";
    text += "DUPLICATE i = 1, N\r\n  DUPLICATE j = 1, N\r\n    " + form + "\r\n  END\r\nEND\r\n";
    return text;
}

// The same system solved apart: banded Gaussian elimination (no pivoting: the matrix is
// diagonally dominant) over the unknowns in row-major order, bandwidth k.
std::vector<long double> GridByBandedElimination(int k) {
    const int n = k * k;
    const long double source = -1000.0L * 0.01L * 0.01L / 15;
    // a[row][offset + k]: the coefficient of unknown row + offset.
    std::vector<std::vector<long double>> a(static_cast<std::size_t>(n), std::vector<long double>(2 * k + 1, 0));
    std::vector<long double> b(static_cast<std::size_t>(n), source);
    auto edge = [&](int i, int j) -> long double {
        if (i == 0) return 100;
        if (i == k + 1) return 20;
        if (j == 0) return 50;
        return 20;  // j == k + 1
    };
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j <= k; ++j) {
            const int row = (i - 1) * k + (j - 1);
            a[row][k] = -4;
            const int di[] = {-1, 1, 0, 0}, dj[] = {0, 0, -1, 1};
            for (int t = 0; t < 4; ++t) {
                const int ni = i + di[t], nj = j + dj[t];
                if (ni < 1 || ni > k || nj < 1 || nj > k) b[row] -= edge(ni, nj);
                else a[row][((ni - 1) * k + (nj - 1)) - row + k] = 1;
            }
        }
    for (int p = 0; p < n; ++p)
        for (int r = p + 1; r <= std::min(n - 1, p + k); ++r) {
            const long double f = a[r][p - r + k] / a[p][k];
            if (f == 0) continue;
            for (int c = p; c <= std::min(n - 1, p + k); ++c) a[r][c - r + k] -= f * a[p][c - p + k];
            b[r] -= f * b[p];
        }
    std::vector<long double> x(static_cast<std::size_t>(n));
    for (int p = n - 1; p >= 0; --p) {
        long double s = b[p];
        for (int c = p + 1; c <= std::min(n - 1, p + k); ++c) s -= a[p][c - p + k] * x[c];
        x[p] = s / a[p][k];
    }
    return x;
}

// A linear block is factorised once: grids of 225 and 576 unknowns (the larger one
// factorised in a fill-reducing order), the equation written in several forms and
// units, each solve one Newton iteration whose residuals pass the plain test, with
// the temperatures of an elimination done apart.
TEST_F(LinearGridTest, ALinearGridIsSolvedByOneFactorisation) {
    const std::string forms[] = {
        "T[i-1,j] + T[i+1,j] + T[i,j-1] + T[i,j+1] - 4*T[i,j] = -q*h^2/k",
        "4*T[i,j] = T[i-1,j] + T[i+1,j] + T[i,j-1] + T[i,j+1] + q*h^2/k",
        "1000*(T[i,j+1] - T[i,j]) + 1000*(T[i,j-1] - T[i,j]) + 1000*(T[i+1,j] + T[i-1,j] - 2*T[i,j]) = -1000*q*h^2/k",
        "(T[i-1,j] + T[i+1,j] + T[i,j-1] + T[i,j+1])/4 = T[i,j] - q*h^2/(4*k)",
    };
    for (const int k : {15, 24}) {
        const std::vector<long double> expected = GridByBandedElimination(k);
        for (const std::string& form : forms) {
            const TDispatchSummary summary = Solve(GridModel(k, form));
            ASSERT_EQ(summary.Solve.MessageId, 0) << k << ": " << form;
            EXPECT_EQ(summary.Solve.Iterations, 1) << k << ": " << form;
            EXPECT_LT(std::fabs(summary.Solve.WorstResidual), StopCriteria.MaxRelResidual) << k << ": " << form;
            for (const int i : {1, (k + 1) / 2, k})
                for (const int j : {1, k / 3, k}) {
                    const long double want = expected[static_cast<std::size_t>((i - 1) * k + (j - 1))];
                    const std::string name = "T[" + std::to_string(i) + "," + std::to_string(j) + "]";
                    EXPECT_NEAR(static_cast<double>(ValueOf(name)), static_cast<double>(want), 1E-9 * std::fabs(static_cast<double>(want)))
                        << k << ": " << form << " " << name;
                }
        }
    }
}

}  // namespace
}  // namespace qel
