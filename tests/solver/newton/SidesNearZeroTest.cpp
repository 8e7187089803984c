// Equations whose two sides both go to 0 at the solution: their ratio there is
// rounding noise, so the model was reported as not solved to the tolerance although
// Newton had found the root. Measured against the terms of the equation they solve;
// equations whose small side is no rounding (no sum behind it) still hold to their
// relative residual.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class SidesNearZeroTest : public SolvedTextTest {};

TEST_F(SidesNearZeroTest, AModelWhoseSidesVanishAtTheRootSolves) {
    struct Expected {
        const char* name;
        double value, within;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> values;
    };
    const double third = 200.0 / 3;
    const Case cases[] = {
        // The root is x = 0.01, y = 0: y = 3*x - b and x - a/10 are differences of
        // terms of order 0.01 whose result is 0.
        {"sin(y) + y^2 = x - a/10",
         Text({"$UNITS RAD", "a = 0.1", "b = 0.3*a", "y = 3*x - b", "sin(y) + y^2 = x - a/10"}),
         {{"x", 0.01, 1E-15}, {"y", 0, 1E-15}}},
        // A balanced bridge (2/4 = 3/6): no flow through pipe 5, pB = pC.
        {"balanced bridge",
         Text({"pA = 300; pD = 100", "pA - pB = 2*Q1*abs(Q1)", "pA - pC = 3*Q2*abs(Q2)", "pB - pD = 4*Q3*abs(Q3)",
               "pC - pD = 6*Q4*abs(Q4)", "pB - pC = 5*Q5*abs(Q5)", "Q1 = Q3 + Q5", "Q2 + Q5 = Q4"}),
         {{"pB", 100 + 2 * third, 1E-6}, {"pC", 100 + 2 * third, 1E-6}, {"Q1", std::sqrt(third / 2), 1E-7},
          {"Q2", std::sqrt(2 * third / 6), 1E-7}, {"Q5", 0, 1E-7}}},
        // y is small, but x*y = 2E-7 has no sum: it holds to its relative residual,
        // and y keeps its digits.
        {"a small value fixed without a sum", Text({"x*y = 2E-7", "x + 10*y = 1 + 2E-6"}),
         {{"x", 1, 1E-12}, {"y", 2E-7, 1E-18}}},
    };
    for (const Case& c : cases) {
        Solve(c.text);
        EXPECT_EQ(ErrorCode, 0) << c.what << ": " << MessageText;
        EXPECT_TRUE(platform_.shownBoxes.empty()) << c.what << ": " << platform_.shownBoxes.front().text;
        platform_.shownBoxes.clear();
        for (const Expected& v : c.values)
            EXPECT_NEAR(static_cast<double>(ValueOf(v.name)), v.value, v.within) << c.what << ": " << v.name;
    }
}

// From guesses of 0 an equation has no scale at the first Jacobian (both sides 0) and
// is judged against its size at typical values; once its terms are nonzero it is judged
// against them again. The weak acid's root, from the quadratic H^2 + Ka H - Ka C = 0,
// in every form the equilibrium is written: either the solve reaches it or it says not.
TEST_F(SidesNearZeroTest, AnEquationStartedFromZeroIsJudgedAgainstItsTermsOnceItHasThem) {
    const std::string folder = MakeTempFolder();
    std::ofstream(folder + "/zero.var", std::ios::binary)
        << "H\t0\t-infinity\tinfinity\tA3\t1\t\r\nA\t0\t-infinity\tinfinity\tA3\t1\t\r\n"
           "HA\t0\t-infinity\tinfinity\tA3\t1\t\r\n";
    const char* forms[] = {"Ka*HA = H*A", "Ka = H*A/HA", "H*A - Ka*HA = 0", "HA = H*A/Ka", "Ka*HA/(H*A) = 1"};
    int reached = 0;
    for (const double ka : {1.8E-6, 1.8E-5, 1E-3, 1E-9})
        for (const double c : {1E-5, 0.1, 1.0})
            for (const char* form : forms) {
                char constants[96];
                std::snprintf(constants, sizeof constants, "Ka = %.17g\r\nC = %.17g\r\n", ka, c);
                const std::string what = std::string(form) + ", " + constants;
                const TDispatchSummary s = Solve("$INCLUDE " + folder + "/zero.var\r\n" + constants + form +
                                                 "\r\nHA + A = C\r\nH = A\r\n");
                if (!s.Solved) continue;
                ++reached;
                // Solved to the relative residual 1E-6: H and HA within a few parts in 1E6.
                const double h = 2 * ka * c / (ka + std::sqrt(ka * ka + 4 * ka * c));
                EXPECT_NEAR(static_cast<double>(ValueOf("H")) / h, 1, 3E-6) << what;
                EXPECT_NEAR(static_cast<double>(ValueOf("HA")) / (c - h), 1, 3E-6) << what;
            }
    // The form as chemists write it reaches the root from 0 at every strength.
    EXPECT_GE(reached, 12);
}

}  // namespace
}  // namespace qel::test
