// Systems whose root the test chooses first and writes the equations around, in
// units that make rows and variables from 1E-12 to 1E12 apart: each must solve to that
// root. Small random sparse systems are written line by line, linear and nonlinear;
// large ones (400 and 3,000 unknowns) with DUPLICATE, their scales drawn by the
// model's own sin and cos of the index.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class KnownRootSystemsTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        AutomationRun = 1;
    }
    // A variable-information file of the guesses, included by the model.
    std::string Guesses(const std::vector<std::pair<std::string, long double>>& guesses) {
        const std::string path = MakeTempFolder() + "/guesses.var";
        FILE* out = std::fopen(path.c_str(), "wb");
        for (const auto& [name, guess] : guesses)
            std::fprintf(out, "%s\t%.19Lg\t-infinity\tinfinity\tA4\t1\t\r\n", name.c_str(), guess);
        std::fclose(out);
        return "$INCLUDE " + path + "\r\n";
    }
};

std::string Digits(long double x) {
    char text[48];
    std::snprintf(text, sizeof text, x < 0 ? "(%.19Lg)" : "%.19Lg", x);
    return text;
}

// Row i: 10^r_i (sum over j of a_ij v_j + b_i sin(v_i)) = 10^r_i c_i, where v_j = u_j /
// 10^k_j is the unknown u_j in its own units; the root v* is chosen, c_i computed from it.
TEST_F(KnownRootSystemsTest, RandomSparseSystemsInUnitsFarApartSolveToTheirRoot) {
    std::mt19937 rng(31337);
    std::uniform_real_distribution<double> unit(0, 1);
    int solved = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int n = std::vector<int>{2, 3, 5, 8, 20, 60}[static_cast<std::size_t>(trial % 6)];
        const bool nonlinear = trial % 2 == 1;
        std::vector<long double> root(n), rows(n), columns(n);
        for (int j = 0; j < n; ++j) {
            root[j] = (unit(rng) < 0.5 ? -1 : 1) * (0.5L + 4.5L * unit(rng));
            rows[j] = std::pow(10.0L, std::floor(-12 + 25 * unit(rng)));
            columns[j] = std::pow(10.0L, std::floor(-12 + 25 * unit(rng)));
        }
        // The units: k_j of each unknown and g_i of each row, given as variables. Angles
        // in radians, as the test's own sine takes them.
        std::string text = "$UNITS RAD\r\n";
        for (int j = 0; j < n; ++j)
            text += "k" + std::to_string(j + 1) + " = " + Digits(columns[j]) + "\r\ng" + std::to_string(j + 1) + " = " +
                    Digits(rows[j]) + "\r\n";
        std::vector<std::pair<std::string, long double>> guesses;
        for (int i = 0; i < n; ++i) {
            std::string sum;
            long double value = 0;
            // The diagonal and up to three other columns.
            std::vector<int> columnsOfRow{i};
            for (int k = 0; k < 3 && k < n - 1; ++k) {
                const int j = static_cast<int>(unit(rng) * n) % n;
                if (std::find(columnsOfRow.begin(), columnsOfRow.end(), j) == columnsOfRow.end()) columnsOfRow.push_back(j);
            }
            std::sort(columnsOfRow.begin(), columnsOfRow.end());
            for (const int j : columnsOfRow) {
                const bool diagonal = i == j;
                // Two decimals, so that the line stays short and the value computed here
                // uses the coefficient as written.
                const long double a = std::round(100 * (diagonal ? 4 + unit(rng) : unit(rng) - 0.5)) / 100;
                const std::string u = std::to_string(j + 1);
                sum += (sum.empty() ? "" : " + ") + Digits(a) + "*u" + u + "/k" + u;
                value += a * root[j];
            }
            const std::string u = std::to_string(i + 1);
            if (nonlinear) {
                sum += " + 0.5*sin(u" + u + "/k" + u + ")";
                value += 0.5L * std::sin(root[i]);
            }
            text += "g" + u + "*(" + sum + ") = g" + u + "*" + Digits(value) + "\r\n";
            guesses.push_back({"u" + u, root[i] * columns[i] * (1 + 0.3L * (unit(rng) - 0.5L))});
        }
        const TDispatchSummary summary = Solve(text + Guesses(guesses));
        EXPECT_TRUE(summary.Solved) << "trial " << trial << ", " << n << " unknowns: " << summary.MessageText;
        if (!summary.Solved) continue;
        ++solved;
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(static_cast<double>(ValueOf("u" + std::to_string(j + 1)) / (root[j] * columns[j])), 1.0, 1E-5)
                << "trial " << trial << ", u" << j + 1;
    }
    EXPECT_EQ(solved, 60);
}

// A tridiagonal system of N unknowns written with DUPLICATE, each row in units
// 10^(12 cos(5i)) and each unknown in units 10^(12 sin(3i)), its root t[i] = 1 + cos(i)/2
// in those units; linear, and with a sine term, from guesses within 20 % of the root (from
// the default guesses of 1 a row's terms differ by 1E24, more than its rounding can
// hold, and no difference quotient can see the smaller ones).
TEST_F(KnownRootSystemsTest, LargeBandedSystemsInUnitsFarApartSolveToTheirRoot) {
    const auto k = [](const std::string& i) { return "k[" + i + "]"; };
    const auto t = [](const std::string& i) { return "(1+0.5*cos(" + i + "))"; };
    for (const int n : {400, 3000})
        for (const bool nonlinear : {false, true}) {
            // Row i in its units: 4 v[i] - v[i-1] - v[i+1] (+ sin v[i]/2) with v = u/k, the
            // right side the same of the root t; rows 1 and N without the missing neighbour.
            const auto row = [&](const std::string& i, bool hasLeft, bool hasRight) {
                const std::string g = "10^(12*cos(5*" + (i.size() > 1 && i != "i" ? "(" + i + ")" : i) + "))";
                std::string left = "4*u[" + i + "]/" + k(i), right = "4*" + t(i);
                if (hasLeft) {
                    left += " - u[" + i + "-1]/" + k(i + "-1");
                    right += " - " + t(i + "-1");
                }
                if (hasRight) {
                    left += " - u[" + i + "+1]/" + k(i + "+1");
                    right += " - " + t(i + "+1");
                }
                if (nonlinear) {
                    left += " + 0.5*sin(u[" + i + "]/" + k(i) + ")";
                    right += " + 0.5*sin" + t(i);
                }
                return g + "*(" + left + ") = " + g + "*(" + right + ")\r\n";
            };
            const std::string last = std::to_string(n);
            const std::string text = "$UNITS RAD\r\nN = " + last +
                                     "\r\nDUPLICATE i = 0, N+1\r\n  k[i] = 10^(12*sin(3*i))\r\nEND\r\n" + row("1", false, true) +
                                     "DUPLICATE i = 2, N-1\r\n  " + row("i", true, true) + "END\r\n" +
                                     row(last, true, false);
            std::vector<std::pair<std::string, long double>> guesses;
            for (int i = 1; i <= n; ++i)
                guesses.push_back({"u[" + std::to_string(i) + "]", std::pow(10.0L, 12 * std::sin(3.0L * i)) *
                                                                       (1 + 0.5L * std::cos(1.0L * i)) *
                                                                       (1 + 0.2L * std::sin(7.0L * i))});
            const TDispatchSummary summary = Solve(text + Guesses(guesses));
            ASSERT_TRUE(summary.Solved) << n << (nonlinear ? " nonlinear" : "") << ": " << summary.MessageText;
            for (const int i : {1, 2, n / 3, n / 2, n - 1, n}) {
                const long double root = std::pow(10.0L, 12 * std::sin(3.0L * i)) * (1 + 0.5L * std::cos(1.0L * i));
                EXPECT_NEAR(static_cast<double>(ValueOf("u[" + std::to_string(i) + "]") / root), 1.0, 1E-6)
                    << n << (nonlinear ? " nonlinear" : "") << " at " << i;
            }
        }
}

}  // namespace
}  // namespace qel::test
