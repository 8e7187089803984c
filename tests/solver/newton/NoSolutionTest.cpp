// Models that have no solution, as engineers write them by mistake: an insulated plate
// with a net heat input, a pipe network whose demands do not balance and that has no
// reference pressure, a balance that cannot close. Summed, their left sides cancel and
// their right sides do not, so no values solve them; each must end with the message
// that its equations are singular or inconsistent, at every size, in every way it is
// written (with DUPLICATE and line by line, scaled by 1E-12 or 1E12), and never with a
// "solution" whose values the solver blew up until the residuals looked small beside
// them.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class NoSolutionTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        AutomationRun = 1;  // as qelsolve: the message stays in the summary, nobody is asked
    }
    void ExpectSingularOrInconsistent(const std::string& what, const std::string& text) {
        const TDispatchSummary s = Solve(text);
        EXPECT_TRUE(s.MessageId == ErrSingularEquation || s.MessageId == ErrInconsistentSet)
            << what << ": ended with message " << s.MessageId << " (" << s.MessageText.substr(0, 120) << ")";
        EXPECT_FALSE(s.Solved) << what;
    }
};

std::string Digits17(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// The ghost-cell grid of N x N cells: insulated edges, a source 0.001 (i - c)(j - c) that
// sums to 0 and a uniform one ms that does not; scale multiplies every equation.
std::string GhostCellGrid(int n, const std::string& ms, const std::string& scale) {
    return "N = " + std::to_string(n) + "\r\nms = " + ms + "\r\nk = " + scale +
           "\r\nDUPLICATE j = 1, N\r\n  k*W[0,j] = k*W[1,j]\r\n  k*W[N+1,j] = k*W[N,j]\r\n"
           "  k*W[j,0] = k*W[j,1]\r\n  k*W[j,N+1] = k*W[j,N]\r\nEND\r\n"
           "DUPLICATE i = 1, N\r\n  DUPLICATE j = 1, N\r\n"
           "    k*(W[i-1,j] + W[i+1,j] + W[i,j-1] + W[i,j+1] - 4*W[i,j]) = k*(0.001*(i - (N+1)/2)*(j - (N+1)/2) + ms)\r\n"
           "  END\r\nEND\r\n";
}

// The same plate without ghost cells, line by line: each cell exchanges with the
// neighbours it has; the sources add up to the net input.
std::string InsulatedPlateLines(int n, double netInput, const std::string& unit) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            std::string left;
            const int neighbours[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& q : neighbours)
                if (q[0] >= 1 && q[0] <= n && q[1] >= 1 && q[1] <= n)
                    left += (left.empty() ? "" : " + ") + ("(T_" + std::to_string(q[0]) + "_" + std::to_string(q[1]) +
                                                           " - T_" + std::to_string(i) + "_" + std::to_string(j) + ")");
            const double source = netInput / (n * n) + 0.01 * ((i + 2 * j) % 3 - 1);
            text += unit + "*(" + left + ") = " + unit + "*(" + Digits17(source) + ")\r\n";
        }
    return text;
}

// A ring of K nodes with chords, pipes with a drop linear or quadratic in the flow,
// demands that do not sum to 0 and no node whose pressure is given.
std::string NetworkWithoutReference(int k, bool quadratic) {
    std::string text;
    std::vector<std::string> balance(static_cast<std::size_t>(k) + 1);
    auto pipe = [&](int a, int b, int number) {
        const std::string q = "Q" + std::to_string(number);
        const std::string r = Digits17(1.0 + 0.1 * (number % 7));
        text += quadratic ? "p" + std::to_string(a) + " - p" + std::to_string(b) + " = " + r + "*" + q + "*abs(" + q + ")\r\n"
                          : q + " = (p" + std::to_string(a) + " - p" + std::to_string(b) + ")/" + r + "\r\n";
        balance[static_cast<std::size_t>(a)] += " - " + q;
        balance[static_cast<std::size_t>(b)] += " + " + q;
    };
    int number = 0;
    for (int i = 1; i <= k; ++i) pipe(i, i % k + 1, ++number);
    for (int i = 1; i + 2 <= k; i += 3) pipe(i, i + 2, ++number);
    for (int i = 1; i <= k; ++i)
        text += "0" + balance[static_cast<std::size_t>(i)] + " = " + Digits17(0.5 + 0.25 * (i % 3)) + "\r\n";
    return text;
}

TEST_F(NoSolutionTest, AnInsulatedGridWithANetSourceIsInconsistentAtEverySize) {
    for (const int n : {2, 3, 4, 6, 10, 16, 30})
        for (const char* scale : {"1", "1E-12", "1E12"})
            ExpectSingularOrInconsistent("ghost cells, N = " + std::to_string(n) + ", k = " + scale,
                                         GhostCellGrid(n, "0.01", scale));
}

TEST_F(NoSolutionTest, AnInsulatedPlateWrittenLineByLineIsInconsistent) {
    for (const int n : {2, 3, 5, 8})
        for (const char* unit : {"1", "1E-12", "1E12"})
            ExpectSingularOrInconsistent("plate, N = " + std::to_string(n) + ", unit " + unit,
                                         InsulatedPlateLines(n, 0.5, unit));
}

TEST_F(NoSolutionTest, ANetworkWithoutAReferencePressureAndUnbalancedDemandsIsInconsistent) {
    for (const int k : {3, 5, 10, 40, 250})
        for (const bool quadratic : {false, true})
            ExpectSingularOrInconsistent("network of " + std::to_string(k) + (quadratic ? " nodes, quadratic" : " nodes"),
                                         NetworkWithoutReference(k, quadratic));
}

TEST_F(NoSolutionTest, BalancesThatCannotCloseAreInconsistent) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"two differences", "x - y = 1\r\ny - x = 1\r\n"},
        {"three streams, one balance twice",
         "F1 + F2 = F3\r\n2*F1 + 2*F2 = 2*F3 + 1\r\nF1 = 2*F2\r\n"},
        {"scaled by 1E-12", "1E-12*x - 1E-12*y = 1E-12\r\n1E-12*y - 1E-12*x = 1E-12\r\n"},
    };
    for (const auto& c : cases) ExpectSingularOrInconsistent(c.what, c.text);
}

// Rows that others make up, with columns in units far apart: a column whose coefficients
// are 1E-5 of the others' changes its residual by 1E-10 of its terms, and its
// difference quotients carry that rounding. Written with every term on the left, the
// runaway step the rounding makes used to leave residuals that looked small beside the
// values it blew up. Not solved, whatever the units; the same rows made consistent
// with the right sides of a regular block solve to the root computed here.
TEST_F(NoSolutionTest, RowsThatOthersMakeUpAreInconsistentInAnyUnitsOfTheirColumns) {
    uint32_t seed = 12345;
    const auto draw = [&seed](int low, int high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int>((seed >> 8) % static_cast<uint32_t>(high - low + 1));
    };
    for (const int n : {2, 3, 4, 6})
        for (const double weak : {1E-5, 1E-6, 1E5, 1.0})
            for (const bool zeroForm : {true, false})
                for (int draws = 0; draws < 3; ++draws) {
                    // Rows and columns in units 2^-20 to 2^20 apart (exact scalings): the
                    // values run away while the residuals, against the terms that made,
                    // look met.
                    const bool scaled = draws == 2;
                    std::vector<int> rowUnit(static_cast<std::size_t>(n)), columnUnit(static_cast<std::size_t>(n));
                    for (int k = 0; k < n; ++k) {
                        rowUnit[k] = scaled ? draw(-20, 20) : 0;
                        columnUnit[k] = scaled ? draw(-20, 20) : 0;
                    }
                    // Integer coefficients; the last row a sum of multiples of the others.
                    std::vector<std::vector<long double>> a(static_cast<std::size_t>(n),
                                                            std::vector<long double>(static_cast<std::size_t>(n)));
                    std::vector<long double> b(static_cast<std::size_t>(n));
                    for (int i = 0; i + 1 < n; ++i) {
                        for (int j = 0; j < n; ++j) a[i][j] = draw(-9, 9);
                        a[i][i] += 20;
                        b[i] = draw(-9, 9);
                    }
                    std::vector<int> multiple(static_cast<std::size_t>(n));
                    for (int i = 0; i + 1 < n; ++i) multiple[i] = draw(1, 3);
                    for (int j = 0; j < n; ++j) {
                        a[n - 1][j] = 0;
                        for (int i = 0; i + 1 < n; ++i) a[n - 1][j] += multiple[i] * a[i][j];
                    }
                    long double consistent = 0;
                    for (int i = 0; i + 1 < n; ++i) consistent += multiple[i] * b[i];
                    b[n - 1] = consistent + draw(1, 5);  // off by a whole number: no solution
                    // Column 0 in units `weak` times the others'.
                    std::string text;
                    for (int i = 0; i < n; ++i) {
                        std::string left;
                        for (int j = 0; j < n; ++j)
                            left += (j ? " + " : "") + std::string("(") +
                                    Digits17(std::ldexp(static_cast<double>(a[i][j]) * (j == 0 ? weak : 1),
                                                        rowUnit[i] + columnUnit[j])) +
                                    ")*x" + std::to_string(j);
                        const std::string right = Digits17(std::ldexp(static_cast<double>(b[i]), rowUnit[i]));
                        text += zeroForm ? left + " - (" + right + ") = 0\r\n" : left + " = " + right + "\r\n";
                    }
                    ExpectSingularOrInconsistent("n = " + std::to_string(n) + ", weak column " + Digits17(weak) +
                                                     (zeroForm ? ", = 0 form" : "") + ":\n" + text,
                                                 text);
                }
}

// Systems with no solution, rows and columns in units 2^-20 to 2^20 apart, written
// against 0: the values ran away until the residuals, against the terms that made,
// looked met (they missed their constants by up to 39 %), and the block ended solved.
TEST_F(NoSolutionTest, SystemsWhoseValuesRanAwayFromTheirResidualsAreInconsistent) {
    const char* systems[] = {
        "(-47.125)*x0 + (-34816.0)*x1 + (-0.0078125)*x2 - (-5006.25) = 0\r\n"
        "(-0.000823974609375)*x0 + (0.4375)*x1 - (-0.06890869140625) = 0\r\n"
        "(-992.0)*x1 + (-0.0001220703125)*x2 + (0.107421875)*x0 - (-9.66015625) = 0\r\n",
        "(-2359296.0)*x4 + (-3200.0)*x5 - (-31744.0) = 0\r\n"
        "(-26214400.0)*x2 + (-1280.0)*x3 + (0.0078125)*x1 - (360.375) = 0\r\n"
        "(-0.00372314453125)*x0 + (0.01318359375)*x1 + (-1703936.0)*x2 - (-310.75) = 0\r\n"
        "(-5.5)*x1 + (452984832.0)*x2 + (-0.052734375)*x0 - (34904.0) = 0\r\n"
        "(-3.25)*x3 + (-7.125)*x4 + (-5.9604644775390625e-06)*x1 - (0.0559234619140625) = 0\r\n"
        "(-253952.0)*x3 + (-466944.0)*x4 + (-0.140625)*x1 + (-838860800.0)*x2 - (15709.0) = 0\r\n",
    };
    for (const char* text : systems) ExpectSingularOrInconsistent(text, text);
}

}  // namespace
}  // namespace qel::test
