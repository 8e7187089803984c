// The blends' two numeric helpers: the real roots of a cubic and the dense LU solver.
#include <gtest/gtest.h>
#include <cmath>
#include "coldmere/mixture/CubicSolver.h"
#include "coldmere/mixture/LinearSolver.h"

namespace coldmere {
namespace {

struct TRoots {
    double zMin, zMid, zMax;
};

TRoots Solve(double a3, double a2, double a1, double a0) {
    TRoots r{};
    SolveCubic(r.zMin, r.zMid, r.zMax, a3, a2, a1, a0);
    return r;
}

// Cubics built from known roots r1 r2 r3: (z - r1)(z - r2)(z - r3), scaled by a3.
TEST(CubicSolver, RootsComeBackAscendingWhateverTheirOrder) {
    struct Case {
        double a3, r1, r2, r3;  // roots in any order
        double low, mid, high;
        double tolerance;
    };
    const Case cases[] = {
        {1, 3, 1, 2, 1, 2, 3, 1e-9},
        {1, 0.9, 0.01, 0.05, 0.01, 0.05, 0.9, 1e-9},  // a liquid, middle and vapour Z
        {2, -4, 5, 0.5, -4, 0.5, 5, 1e-9},            // a3 divides out
        {1, 1, 2, 1, 1, 1, 2, 1e-5},                  // a double root, adjacent
        {1, 2, 1, 2, 1, 2, 2, 1e-5},                  // the double root above the single one
    };
    for (const Case& c : cases) {
        const double a2 = -c.a3 * (c.r1 + c.r2 + c.r3);
        const double a1 = c.a3 * (c.r1 * c.r2 + c.r1 * c.r3 + c.r2 * c.r3);
        const double a0 = -c.a3 * c.r1 * c.r2 * c.r3;
        const TRoots r = Solve(c.a3, a2, a1, a0);
        EXPECT_NEAR(r.zMin, c.low, c.tolerance) << c.r1 << " " << c.r2 << " " << c.r3;
        EXPECT_NEAR(r.zMid, c.mid, c.tolerance) << c.r1 << " " << c.r2 << " " << c.r3;
        EXPECT_NEAR(r.zMax, c.high, c.tolerance) << c.r1 << " " << c.r2 << " " << c.r3;
    }
}

TEST(CubicSolver, ATripleRootIsMinusAOverThreeThreeTimes) {
    // (z - 2)^3: Q = R = 0.
    const TRoots r = Solve(1, -6, 12, -8);
    EXPECT_DOUBLE_EQ(r.zMin, 2);
    EXPECT_DOUBLE_EQ(r.zMid, 2);
    EXPECT_DOUBLE_EQ(r.zMax, 2);
}

TEST(CubicSolver, OneRealRootFillsAllThree) {
    struct Case {
        double a2, a1, a0, root;
    };
    const Case cases[] = {
        {0, 0, -27, 3},       // Q = 0, R not 0: z^3 = 27
        {0, 1, 10, -2},       // (z + 2)(z^2 - 2z + 5)
        {-1, 0.5, -0.01, 0},  // a vapour-only cubic: checked by its residual
    };
    for (const Case& c : cases) {
        const TRoots r = Solve(1, c.a2, c.a1, c.a0);
        EXPECT_EQ(r.zMin, r.zMid);
        EXPECT_EQ(r.zMid, r.zMax);
        const double z = r.zMax;
        EXPECT_NEAR(((z + c.a2) * z + c.a1) * z + c.a0, 0, 1e-12) << c.a0;
        if (c.root != 0) {
            EXPECT_NEAR(z, c.root, 1e-12) << c.a0;
        }
    }
}

TMatrix12 Matrix(int n, std::initializer_list<double> rows) {
    TMatrix12 a;
    int k = 0;
    for (double v : rows) {
        a(k / n + 1, k % n + 1) = v;
        ++k;
    }
    return a;
}

TEST(LinearSolver, OneFactorisationServesSeveralRightHandSides) {
    // Needs an interchange: the first pivot is zero.
    const int n = 3;
    TMatrix12 a = Matrix(n, {0, 2, 1, 1, 1, 1, 2, 1, 3});
    const TMatrix12 original = a;
    TIndexVector12 indx;
    double d = 0;
    bool singular = true;
    LUDecompose(a, n, indx, d, singular);
    ASSERT_FALSE(singular);
    EXPECT_EQ(d, -1);
    const TMatrix12 factors = a;
    const TIndexVector12 kept = indx;
    const double solutions[2][3] = {{1, 2, 3}, {-1, 0.5, 4}};
    for (const auto& x : solutions) {
        TVector12 b;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) b[i] += original(i, j) * x[j - 1];
        LUBackSubstitute(a, n, indx, b);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(b[i], x[i - 1], 1e-12) << i;
        // The caller's factors and interchanges are untouched.
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(indx[i], kept[i]);
            for (int j = 1; j <= n; ++j) EXPECT_EQ(a(i, j), factors(i, j));
        }
    }
}

TEST(LinearSolver, AZeroRowIsSingular) {
    struct Case {
        int n;
        TMatrix12 a;
    };
    const Case cases[] = {{1, Matrix(1, {0})}, {3, Matrix(3, {1, 2, 3, 0, 0, 0, 4, 5, 6})}};
    for (Case c : cases) {
        TIndexVector12 indx;
        double d = 0;
        bool singular = false;
        LUDecompose(c.a, c.n, indx, d, singular);
        EXPECT_TRUE(singular) << c.n;
    }
}

TEST(LinearSolver, WithoutAZeroRowNoPivotIsZero) {
    // Rank one: every candidate of column 2 is zero after elimination, so row 2
    // stays the pivot row and its zero becomes 1e-20; the last pivot likewise.
    const int n = 3;
    TMatrix12 a = Matrix(n, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    TIndexVector12 indx;
    double d = 0;
    bool singular = true;
    LUDecompose(a, n, indx, d, singular);
    EXPECT_FALSE(singular);
    for (int i = 1; i <= n; ++i) EXPECT_NE(a(i, i), 0) << i;
    EXPECT_EQ(indx[2], 2);
    EXPECT_EQ(a(2, 2), 1e-20);
}

}  // namespace
}  // namespace coldmere
