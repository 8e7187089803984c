// The fits against the NIST statistical reference data sets (tests/data/strd): every
// linear set through the regression of table columns, and through the polynomial
// curve fit where its form takes the model; the nonlinear sets through the fit of a
// typed equation from both certified start points. Each case states the correct
// digits (of the coefficients, their standard errors and R^2) that the fits reach.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "support/SolvedTextTest.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/LinearRegression.h"
#include "tables/fit/UserEquationFit.h"
#include "StrdFile.h"

namespace qel {
namespace {

class StrdReferenceTest : public test::SolvedTextTest {};

double MinDigits(const std::vector<Extended>& computed, const std::vector<Extended>& certified) {
    double digits = 15;
    for (std::size_t i = 0; i < certified.size(); ++i) digits = std::min(digits, test::StrdDigits(computed[i], certified[i]));
    return digits;
}

struct LinearCase {
    const char* set;
    // The power of x in each independent column; none: the data's own columns.
    std::vector<int32_t> powers;
    int32_t order;
    // The model's highest power of x: terms above it are excluded.
    int32_t degree;
    bool constant;
    // The correct digits reached, less about 0.4: of the coefficients, of their
    // standard errors and the residual standard deviation, and of R^2.
    double coefficientDigits, errorDigits, rSquaredDigits;
};

// Filip's tenth degree is more than the order 6 of one variable: its columns are x,
// x^3, x^4, x^5, x^7 and x^9 to the second order, the squares of x^7 and x^9 excluded.
// The sets without a constant have it excluded; their R^2 is the uncentred one.
const LinearCase kLinearCases[] = {
    {"Norris", {1}, 1, 1, true, 14.0, 14.3, 14.5},
    {"Pontius", {1}, 2, 2, true, 14.5, 14.3, 14.5},
    {"NoInt1", {1}, 1, 1, false, 14.3, 14.5, 14.5},
    {"NoInt2", {1}, 1, 1, false, 14.5, 14.5, 14.5},
    {"Filip", {1, 3, 4, 5, 7, 9}, 2, 10, true, 11.0, 10.2, 12.6},
    {"Longley", {}, 1, 1, true, 14.2, 14.3, 14.5},
    {"Wampler1", {1}, 5, 5, true, 12.2, 12.3, 14.5},
    {"Wampler2", {1}, 5, 5, true, 14.5, 14.5, 14.5},
    {"Wampler3", {1}, 5, 5, true, 12.3, 14.1, 14.5},
    {"Wampler4", {1}, 5, 5, true, 10.7, 14.1, 14.5},
    {"Wampler5", {1}, 5, 5, true, 8.7, 14.1, 14.5},
};

TEST_F(StrdReferenceTest, LinearSetsByTheRegression) {
    for (const LinearCase& c : kLinearCases) {
        const test::TStrdSet set = test::ReadStrd(c.set);
        ASSERT_FALSE(set.Rows.empty()) << c.set;
        std::vector<std::vector<Extended>> columns = {set.Column(0)};
        std::vector<std::string> names;
        const std::size_t variables = c.powers.empty() ? set.Rows[0].size() - 1 : c.powers.size();
        for (std::size_t v = 0; v < variables; ++v) {
            names.push_back("x" + std::to_string(v + 1));
            std::vector<Extended> column = set.Column(c.powers.empty() ? v + 1 : 1);
            if (!c.powers.empty()) {
                for (Extended& x : column) x = PowerInt(c.powers[v], x);
            }
            columns.push_back(column);
        }
        TLinearRegression regression;
        regression.SetVariables("y", names);
        regression.SetOrder(c.order);
        regression.BuildTerms();
        // Each term's certified coefficient: by the power of x it holds, or by its
        // place for the data's own columns.
        std::vector<Extended> coefficients(set.Certified.size()), errors(set.Certified.size());
        const std::size_t first = c.constant ? 0 : 1;
        for (std::size_t t = 0; t < regression.Terms().size(); ++t) {
            int32_t power = static_cast<int32_t>(t);
            if (!c.powers.empty()) {
                power = 0;
                for (std::size_t v = 0; v < variables; ++v) power += c.powers[v] * regression.Terms()[t].Powers[v];
            }
            if ((!c.powers.empty() && power > c.degree) || (t == 0 && !c.constant)) {
                regression.ToggleExcluded(static_cast<int32_t>(t));
            }
        }
        ASSERT_FALSE(regression.Fit(columns)) << c.set;
        for (std::size_t t = 0; t < regression.Terms().size(); ++t) {
            if (regression.Excluded(static_cast<int32_t>(t))) continue;
            int32_t power = static_cast<int32_t>(t);
            if (!c.powers.empty()) {
                power = 0;
                for (std::size_t v = 0; v < variables; ++v) power += c.powers[v] * regression.Terms()[t].Powers[v];
            }
            coefficients[static_cast<std::size_t>(power) - first] = regression.Coefficients[t];
            errors[static_cast<std::size_t>(power) - first] = regression.StdErrors[t];
        }
        const double coefficientDigits = MinDigits(coefficients, set.Certified);
        const double errorDigits = MinDigits(errors, set.CertifiedSd);
        const double rmsDigits = test::StrdDigits(regression.Rms, set.ResidualSd);
        const double rSquaredDigits = test::StrdDigits(regression.RSquared / 100, set.RSquared);
        EXPECT_GE(coefficientDigits, c.coefficientDigits) << c.set;
        EXPECT_GE(errorDigits, c.errorDigits) << c.set;
        EXPECT_GE(rmsDigits, c.errorDigits) << c.set;
        EXPECT_GE(rSquaredDigits, c.rSquaredDigits) << c.set;
        std::printf("%-9s regression: coefficients %.1f, standard errors %.1f, rms %.1f, R^2 %.1f digits\n", c.set,
                    coefficientDigits, errorDigits, rmsDigits, rSquaredDigits);
    }
}

TEST_F(StrdReferenceTest, LinearSetsByThePolynomialCurveFit) {
    for (const LinearCase& c : kLinearCases) {
        if (c.powers.size() != 1 || !c.constant || c.degree > MaxPolynomialOrder) continue;
        const test::TStrdSet set = test::ReadStrd(c.set);
        TCurveFit fit;
        fit.SetPoints(set.Column(1), set.Column(0));
        ASSERT_FALSE(fit.Fit(FitPolynomial, c.degree)) << c.set;
        const auto count = static_cast<std::ptrdiff_t>(set.Certified.size());
        const double coefficientDigits =
            MinDigits({fit.Coefficients.begin(), fit.Coefficients.begin() + count}, set.Certified);
        const double errorDigits = MinDigits({fit.StdErrors.begin(), fit.StdErrors.begin() + count}, set.CertifiedSd);
        const double rSquaredDigits = test::StrdDigits(fit.RSquared / 100, set.RSquared);
        EXPECT_GE(coefficientDigits, c.coefficientDigits) << c.set;
        EXPECT_GE(errorDigits, c.errorDigits) << c.set;
        EXPECT_GE(rSquaredDigits, c.rSquaredDigits) << c.set;
        std::printf("%-9s curve fit:  coefficients %.1f, standard errors %.1f, R^2 %.1f digits\n", c.set,
                    coefficientDigits, errorDigits, rSquaredDigits);
    }
}

struct NonlinearCase {
    const char* set;
    const char* equation;
    // The certified start points the fit reaches the minimum from: 1, 2 or both (3).
    int starts;
    double digits, errorDigits;
};

// The sets the fit reaches from their certified start points, with the digits of the
// coefficients and of their standard errors: the derivatives by differences over
// 0.5 % of each coefficient limit both. Not here: Hahn1, MGH10 and Bennett5, from
// neither start; Eckerle4, whose second start gives under 3 digits; Nelson, whose
// model has two predictors.
const NonlinearCase kNonlinearCases[] = {
    {"Misra1a", "Y=a0*(1-exp(-a1*X))", 3, 7.0, 5.0},
    {"Chwirut2", "Y=exp(-a0*X)/(a1+a2*X)", 3, 5.8, 4.3},
    {"Chwirut1", "Y=exp(-a0*X)/(a1+a2*X)", 3, 5.4, 4.3},
    {"Lanczos3", "Y=a0*exp(-a1*X)+a2*exp(-a3*X)+a4*exp(-a5*X)", 1, 4.9, 3.3},
    {"Gauss1", "Y=a0*exp(-a1*X)+a2*exp(-(X-a3)^2/a4^2)+a5*exp(-(X-a6)^2/a7^2)", 3, 5.9, 2.5},
    {"Gauss2", "Y=a0*exp(-a1*X)+a2*exp(-(X-a3)^2/a4^2)+a5*exp(-(X-a6)^2/a7^2)", 3, 5.1, 2.4},
    {"DanWood", "Y=a0*X^a1", 3, 6.2, 4.1},
    {"Misra1b", "Y=a0*(1-(1+a1*X/2)^(-2))", 3, 7.2, 4.9},
    {"Kirby2", "Y=(a0+a1*X+a2*X^2)/(1+a3*X+a4*X^2)", 3, 5.8, 4.2},
    {"MGH17", "Y=a0+a1*exp(-X*a3)+a2*exp(-X*a4)", 2, 4.9, 3.4},
    {"Lanczos1", "Y=a0*exp(-a1*X)+a2*exp(-a3*X)+a4*exp(-a5*X)", 1, 10.2, 3.3},
    {"Lanczos2", "Y=a0*exp(-a1*X)+a2*exp(-a3*X)+a4*exp(-a5*X)", 1, 6.3, 3.3},
    {"Gauss3", "Y=a0*exp(-a1*X)+a2*exp(-(X-a3)^2/a4^2)+a5*exp(-(X-a6)^2/a7^2)", 3, 5.7, 2.2},
    {"Misra1c", "Y=a0*(1-(1+2*a1*X)^(-0.5))", 3, 7.4, 4.8},
    {"Misra1d", "Y=a0*a1*X*((1+a1*X)^(-1))", 3, 7.3, 4.9},
    {"Roszman1", "Y=a0-a1*X-arctan(a2/(X-a3))/pi", 3, 5.1, 4.4},
    {"ENSO",
     "Y=a0+a1*cos(2*pi*X/12)+a2*sin(2*pi*X/12)+a4*cos(2*pi*X/a3)+a5*sin(2*pi*X/a3)+a7*cos(2*pi*X/a6)+a8*sin(2*pi*X/a6)",
     3, 2.3, 1.9},
    {"MGH09", "Y=a0*(X^2+X*a1)/(X^2+X*a2+a3)", 2, 6.1, 4.2},
    {"Thurber", "Y=(a0+a1*X+a2*X^2+a3*X^3)/(1+a4*X+a5*X^2+a6*X^3)", 3, 4.1, 2.5},
    {"BoxBOD", "Y=a0*(1-exp(-a1*X))", 2, 5.3, 4.5},
    {"Rat42", "Y=a0/(1+exp(a1-a2*X))", 3, 5.7, 3.8},
    {"Rat43", "Y=a0/((1+exp(a1-a2*X))^(1/a3))", 3, 3.2, 3.0},
};

TEST_F(StrdReferenceTest, NonlinearSetsByTheUserEquationFromBothStarts) {
    Solve("X = 1\r\nY = 2\r\n");
    // The trigonometric models take their angles in radians.
    UnitSettings.Radians = 1;
    UnitSettings.AngleFactor = RadiansAngleFactor;
    for (const NonlinearCase& c : kNonlinearCases) {
        const test::TStrdSet set = test::ReadStrd(c.set);
        ASSERT_FALSE(set.Rows.empty()) << c.set;
        for (int start = 0; start < 2; ++start) {
            if ((c.starts & (1 << start)) == 0) continue;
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
            double digits = 0, errorDigits = 0;
            int32_t runs = 0;
            for (; runs < 30; ++runs) {
                ErrorCode = 0;
                const TUserEquation::TFitRun outcome = equation.Fit(fit, 1000, 1e-12L);
                ASSERT_EQ(ErrorCode, 0) << c.set << " " << MessageText;
                EXPECT_FALSE(outcome.IterationLimit) << c.set;
                const auto count = static_cast<std::ptrdiff_t>(equation.CoefCount());
                const double now = MinDigits({fit.Coefficients.begin(), fit.Coefficients.begin() + count}, set.Certified);
                if (runs > 0 && now <= digits) break;
                digits = now;
                errorDigits = MinDigits({fit.StdErrors.begin(), fit.StdErrors.begin() + count}, set.CertifiedSd);
                for (int32_t p = 0; p < equation.CoefCount(); ++p) {
                    equation.Coefficient(p).Guess = fit.Coefficients[static_cast<std::size_t>(p)];
                }
            }
            EXPECT_GE(digits, c.digits) << c.set << " start " << start + 1;
            EXPECT_GE(errorDigits, c.errorDigits) << c.set << " start " << start + 1;
            std::printf("%-9s start %d: coefficients %.1f digits, standard errors %.1f after %d runs\n", c.set,
                        start + 1, digits, errorDigits, runs);
        }
    }
}

}  // namespace
}  // namespace qel
