// Equations whose two sides both go to 0 at the solution: their ratio there is
// rounding noise, so the model was reported as not solved to the tolerance although
// Newton had found the root. Measured against the terms of the equation they solve;
// equations whose small side is no rounding (no sum behind it) still hold to their
// relative residual.
#include <gtest/gtest.h>
#include <cmath>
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

}  // namespace
}  // namespace qel::test
