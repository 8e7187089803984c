// The fits against the NIST statistical reference data sets (tests/data/strd): the
// polynomial curve fit and the regression on the linear sets, the user-equation
// fit on three nonlinear sets from both certified start points. Each case states
// the correct digits the normal equations in extended arithmetic reach; standard
// errors are compared only where the fit's divisor is the certificate's (N - 2 of
// the regression on a straight line).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "support/SolvedTextTest.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/LinearRegression.h"
#include "tables/fit/UserEquationFit.h"
#include "StrdFile.h"

namespace qel {
namespace {

class StrdReferenceTest : public test::SolvedTextTest {};

struct LinearCase {
    const char* set;
    int32_t order;          // of the polynomial in x; 1 for Longley's six predictors
    double coefficientDigits;
    double rSquaredDigits;
};

// Digits reached on this machine, less about half a digit: the normal equations in
// extended arithmetic keep 14 to 15 digits of the easy sets and about 10 of the
// fifth-degree Wampler sets and of Longley.
const LinearCase kLinearCases[] = {
    {"Norris", 1, 14, 14.5},  {"Pontius", 2, 14.5, 14.5}, {"Wampler1", 5, 9.5, 14.5}, {"Wampler2", 5, 12.5, 14.5},
    {"Wampler3", 5, 9.5, 14.5}, {"Wampler4", 5, 9.5, 14.5}, {"Wampler5", 5, 9.5, 14.5}, {"Longley", 1, 9.8, 12.4},
};

double MinDigits(const std::vector<Extended>& computed, const std::vector<Extended>& certified) {
    double digits = 15;
    for (std::size_t i = 0; i < certified.size(); ++i) digits = std::min(digits, test::StrdDigits(computed[i], certified[i]));
    return digits;
}

TEST_F(StrdReferenceTest, LinearSetsByCurveFitAndRegression) {
    for (const LinearCase& c : kLinearCases) {
        const test::TStrdSet set = test::ReadStrd(c.set);
        ASSERT_FALSE(set.Rows.empty()) << c.set;
        const std::size_t predictors = set.Rows[0].size() - 1;

        // The regression: one variable of the given order, or Longley's six.
        TLinearRegression regression;
        std::vector<std::string> names;
        for (std::size_t v = 0; v < predictors; ++v) names.push_back("x" + std::to_string(v + 1));
        regression.SetVariables("y", names);
        regression.SetOrder(c.order);
        regression.BuildTerms();
        std::vector<std::vector<Extended>> columns;
        for (std::size_t col = 0; col <= predictors; ++col) columns.push_back(set.Column(col));
        ASSERT_EQ(regression.Fit(columns), 0) << c.set;
        const double regressionDigits = MinDigits(regression.Coefficients, set.Certified);
        EXPECT_GE(regressionDigits, c.coefficientDigits) << c.set;
        EXPECT_GE(test::StrdDigits(regression.RSquared / 100, set.RSquared), c.rSquaredDigits) << c.set;
        std::printf("%-9s regression: coefficients %.1f digits, R^2 %.1f digits\n", c.set, regressionDigits,
                    test::StrdDigits(regression.RSquared / 100, set.RSquared));

        if (predictors != 1) continue;
        TCurveFit fit;
        fit.SetPoints(set.Column(1), set.Column(0));
        ASSERT_EQ(fit.Fit(FitPolynomial, c.order), 0) << c.set;
        const std::vector<Extended> coefficients(fit.Coefficients.begin(), fit.Coefficients.begin() + c.order + 1);
        const double fitDigits = MinDigits(coefficients, set.Certified);
        EXPECT_GE(fitDigits, c.coefficientDigits) << c.set;
        EXPECT_GE(test::StrdDigits(fit.RSquared / 100, set.RSquared), c.rSquaredDigits) << c.set;
        std::printf("%-9s curve fit:  coefficients %.1f digits, R^2 %.1f digits\n", c.set, fitDigits,
                    test::StrdDigits(fit.RSquared / 100, set.RSquared));
    }
}

TEST_F(StrdReferenceTest, NorrisStandardErrorsOfTheRegression) {
    const test::TStrdSet set = test::ReadStrd("Norris");
    TLinearRegression regression;
    regression.SetVariables("y", {"x"});
    regression.SetOrder(1);
    regression.BuildTerms();
    ASSERT_EQ(regression.Fit({set.Column(0), set.Column(1)}), 0);
    EXPECT_GE(MinDigits(regression.StdErrors, set.CertifiedSd), 11);
}

// The numerical derivatives (steps of 0.5 % of each coefficient) limit the
// coefficients to 6 to 7.5 digits.
struct NonlinearCase {
    const char* set;
    const char* equation;
    double digits;
};

const NonlinearCase kNonlinearCases[] = {
    {"Misra1a", "Y=a0*(1-exp(-a1*X))", 7},
    {"Chwirut2", "Y=exp(-a0*X)/(a1+a2*X)", 5.7},
    {"DanWood", "Y=a0*X^a1", 6},
};

TEST_F(StrdReferenceTest, NonlinearSetsByTheUserEquationFromBothStarts) {
    Solve("X = 1\r\nY = 2\r\n");
    for (const NonlinearCase& c : kNonlinearCases) {
        const test::TStrdSet set = test::ReadStrd(c.set);
        ASSERT_FALSE(set.Rows.empty()) << c.set;
        for (int start = 0; start < 2; ++start) {
            TUserEquation equation;
            ASSERT_TRUE(equation.Check(c.equation, "X", "Y")) << MessageText;
            for (int32_t p = 0; p < equation.CoefCount(); ++p) {
                equation.Coefficient(p).Guess = set.Starts[static_cast<std::size_t>(p)][static_cast<std::size_t>(start)];
            }
            TCurveFit fit;
            fit.SetPoints(set.Column(1), set.Column(0));
            // The fit stops after 2n + 1 steps without a small improvement, however
            // much each improves: from a far start it is run again from the
            // coefficients found, as the user does by entering them as guesses.
            double firstDigits = 0, digits = 0;
            int32_t runs = 0;
            for (; runs < 30; ++runs) {
                ErrorCode = 0;
                const TUserEquation::TOutcome outcome = equation.Fit(fit, 1000, 1e-12L);
                ASSERT_EQ(ErrorCode, 0) << c.set << " " << MessageText;
                EXPECT_FALSE(outcome.IterationLimit) << c.set;
                const std::vector<Extended> coefficients(fit.Coefficients.begin(),
                                                         fit.Coefficients.begin() + equation.CoefCount());
                const double now = MinDigits(coefficients, set.Certified);
                if (runs == 0) firstDigits = now;
                if (runs > 0 && now <= digits) break;
                digits = now;
                for (int32_t p = 0; p < equation.CoefCount(); ++p) {
                    equation.Coefficient(p).Guess = fit.Coefficients[static_cast<std::size_t>(p)];
                }
            }
            EXPECT_GE(digits, c.digits) << c.set << " start " << start + 1;
            std::printf("%-9s start %d: coefficients %.1f digits after one fit, %.1f after %d\n", c.set, start + 1,
                        firstDigits, digits, runs);
        }
    }
}

}  // namespace
}  // namespace qel
