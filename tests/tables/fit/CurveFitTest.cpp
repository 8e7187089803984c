// The curve fit of plotted points: the solver of the normal equations, the four
// linear forms, their statistics, equation texts and fitted curve.
#include <gtest/gtest.h>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "support/FaultIds.h"
#include "support/QelTest.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/GaussJordan.h"

namespace qel {
namespace {

class CurveFitTest : public test::QelTest {};

// The exact inverse of the Hilbert matrix of order n (1-based i, j).
Extended HilbertInverse(int n, int i, int j) {
    const auto choose = [](int top, int k) {
        Extended c = 1;
        for (int m = 1; m <= k; ++m) c = c * (top - k + m) / m;
        return c;
    };
    const Extended sign = (i + j) % 2 == 0 ? 1 : -1;
    const Extended c = choose(i + j - 2, i - 1);
    return sign * (i + j - 1) * choose(n + i - 1, n - j) * choose(n + j - 1, n - i) * c * c;
}

TEST_F(CurveFitTest, HilbertMatricesBecomeTheirExactInverses) {
    for (int n = 3; n <= 6; ++n) {
        FitMatrix h = NewFitMatrix(n);
        std::vector<Extended> b(static_cast<std::size_t>(n)), x;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) h[i][j] = 1.0L / (i + j + 1);
            b[static_cast<std::size_t>(i)] = 0;
            for (int j = 0; j < n; ++j) b[static_cast<std::size_t>(i)] += h[i][j];  // solution all ones
        }
        ASSERT_FALSE(GaussJordanSolve(h, n, b, x)) << n;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(static_cast<double>(x[static_cast<std::size_t>(i)]), 1.0, 1e-9) << n;
            for (int j = 0; j < n; ++j) {
                const Extended exact = HilbertInverse(n, i + 1, j + 1);
                EXPECT_LT(std::fabs(h[i][j] - exact) / std::fabs(exact), 1e-9L) << n << " " << i << " " << j;
            }
        }
    }
}

TEST_F(CurveFitTest, ASingularMatrixLeavesTheResultAlone) {
    FitMatrix m = {{1, 2}, {2, 4}};
    std::vector<Extended> b = {1, 2}, x = {7, 8};
    EXPECT_EQ(test::FaultId(GaussJordanSolve(m, 2, b, x)), ErrSingularity);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(x, (std::vector<Extended>{7, 8}));
}

TEST_F(CurveFitTest, PivotsAreTakenFromAnyRowAndColumn) {
    // A zero on the diagonal needs full pivoting; the inverse comes back in order.
    FitMatrix m = {{0, 2, 0}, {3, 0, 0}, {0, 0, 4}};
    std::vector<Extended> b = {2, 6, 8}, x;
    ASSERT_FALSE(GaussJordanSolve(m, 3, b, x));
    EXPECT_EQ(x, (std::vector<Extended>{2, 1, 2}));
    const FitMatrix inverse = {{0, 1.0L / 3, 0}, {0.5L, 0, 0}, {0, 0, 0.25L}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(static_cast<double>(m[i][j]), static_cast<double>(inverse[i][j]), 1e-18);
    }
}

TEST_F(CurveFitTest, TheWorkedQuadratic) {
    TCurveFit fit;
    fit.SetPoints({0, 1, 2}, {1, 3, 7});
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 2)), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<double>(fit.Coefficients[i]), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.Bias), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.Rms), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.RSquared), 100, 1e-12);
}

TEST_F(CurveFitTest, EachFormRecoversTheCoefficientsOfItsOwnCurve) {
    struct Case {
        int32_t kind;
        Extended a0, a1;
        Extended (*f)(Extended, Extended, Extended);
    };
    const Case cases[] = {
        {FitPolynomial, -1.5L, 0.25L, [](Extended x, Extended a, Extended b) { return a + b * x; }},
        {FitExponential, 2, 0.5L, [](Extended x, Extended a, Extended b) { return a * std::exp(b * x); }},
        {FitPower, 3, 1.5L, [](Extended x, Extended a, Extended b) { return a * std::pow(x, b); }},
        {FitLogarithmic, 1, -2, [](Extended x, Extended a, Extended b) { return a + b * std::log(x); }},
    };
    for (const Case& c : cases) {
        std::vector<Extended> x, y;
        for (int i = 1; i <= 8; ++i) {
            x.push_back(0.5L * i);
            y.push_back(c.f(0.5L * i, c.a0, c.a1));
        }
        TCurveFit fit;
        fit.SetPoints(x, y);
        ASSERT_EQ(test::FaultId(fit.Fit(c.kind, 1)), 0) << c.kind;
        EXPECT_NEAR(static_cast<double>(fit.Coefficients[0]), static_cast<double>(c.a0), 1e-12) << c.kind;
        EXPECT_NEAR(static_cast<double>(fit.Coefficients[1]), static_cast<double>(c.a1), 1e-12) << c.kind;
        EXPECT_NEAR(static_cast<double>(fit.RSquared), 100, 1e-9) << c.kind;
        EXPECT_NEAR(static_cast<double>(fit.YPredicted(1.25L)), static_cast<double>(c.f(1.25L, c.a0, c.a1)), 1e-12);
    }
}

TEST_F(CurveFitTest, AnExponentialAfterAHigherPolynomialIsTheFreshOne) {
    const std::vector<Extended> x = {1, 2, 3, 4, 5, 6, 7}, y = {2.1L, 3.9L, 8.2L, 15.8L, 33, 63, 130};
    TCurveFit reused, fresh;
    reused.SetPoints(x, y);
    fresh.SetPoints(x, y);
    ASSERT_EQ(test::FaultId(reused.Fit(FitPolynomial, 5)), 0);
    ASSERT_EQ(test::FaultId(reused.Fit(FitExponential, 5)), 0);
    ASSERT_EQ(test::FaultId(fresh.Fit(FitExponential, 1)), 0);
    EXPECT_EQ(reused.Coefficients, fresh.Coefficients);
    EXPECT_EQ(reused.StdErrors, fresh.StdErrors);
    EXPECT_EQ(reused.RSquared, fresh.RSquared);
    EXPECT_EQ(reused.EquationText(true, true, "X", "Y"), fresh.EquationText(true, true, "X", "Y"));
}

TEST_F(CurveFitTest, PointsTheFormCannotTakeAreRefused) {
    struct Case {
        int32_t kind;
        std::vector<Extended> x, y;
    };
    const Case cases[] = {
        {FitPower, {0, 1, 2}, {1, 2, 3}},      // x = 0
        {FitPower, {1, 2, 3}, {1, -2, 3}},     // y below 0
        {FitExponential, {1, 2, 3}, {1, 0, 3}},
        {FitLogarithmic, {-1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TCurveFit fit;
        fit.SetPoints(c.x, c.y);
        EXPECT_EQ(test::FaultId(fit.Fit(c.kind, 1)), ErrNegativeBasePower) << c.kind;
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_FALSE(fit.Fitted());
    }
}

// Values near the blank marker (9.99E3998) fit, but their squares overflow: a fit
// whose rms or R^2 is no finite number is refused in every form, with its numbers.
TEST_F(CurveFitTest, AFitWhoseStatisticsAreNotFiniteIsRefused) {
    const std::vector<Extended> x = {1, 2, 3, 4}, y = {1E3990L, 3E3990L, 2E3990L, 5E3990L};
    struct Case {
        const char* form;
        int32_t kind;
    };
    const Case cases[] = {{"polynomial", FitPolynomial},
                          {"exponential", FitExponential},
                          {"power", FitPower},
                          {"logarithmic", FitLogarithmic},
                          {"user equation", FitUserEquation}};
    for (const Case& c : cases) {
        TCurveFit fit;
        fit.SetPoints(x, y);
        std::optional<TFault> fault;
        if (c.kind == FitUserEquation) {
            // The coefficients a user fit found: the line through the first and last point.
            fit.CoefCount = 2;
            fit.Coefficients[0] = -1E3990L / 3;
            fit.Coefficients[1] = 4E3990L / 3;
            fault = fit.FinishUserFit([&fit](Extended v) { return fit.Coefficients[0] + fit.Coefficients[1] * v; }, 2);
        } else {
            fault = fit.Fit(c.kind, 1);
        }
        ASSERT_EQ(test::FaultId(fault), ErrFitNotFinite) << c.form;
        EXPECT_EQ(ErrorCode, 0) << c.form;
        EXPECT_FALSE(fit.Fitted()) << c.form;
        EXPECT_EQ(fit.EquationText(true, true, "X", "Y").find("E+"), std::string::npos) << c.form;
        EXPECT_EQ(FaultText(*fault).rfind("The fit was not made: its statistics are no finite numbers (rms = ", 0), 0u)
            << c.form;
    }
    // The same points a billion times smaller fit as before.
    TCurveFit fit;
    fit.SetPoints(x, {1, 3, 2, 5});
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 1)), 0);
    EXPECT_TRUE(std::isfinite(fit.Rms));
}

TEST_F(CurveFitTest, ASingularFitShowsNoNumbersOfAnEarlierFit) {
    TCurveFit fit;
    fit.SetPoints({1, 2, 3}, {2, 4, 6});
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 1)), 0);
    EXPECT_EQ(fit.EquationText(true, true, "X", "Y"), "Y=0 + 2*X");
    fit.SetPoints({2, 2, 2}, {1, 2, 3});  // every X alike: no line through them
    EXPECT_EQ(test::FaultId(fit.Fit(FitPolynomial, 1)), ErrSingularity);
    EXPECT_FALSE(fit.Fitted());
    EXPECT_EQ(fit.EquationText(true, true, "X", "Y"), "Y=a\\d0\\ + a\\d1\\*X");
}

TEST_F(CurveFitTest, BlankAndInfinitePointsAreLeftOut) {
    TCurveFit fit;
    fit.SetPoints({0, 1, BlankValue, 2, 5}, {1, 3, 4, 7, std::numeric_limits<Extended>::infinity()});
    EXPECT_EQ(fit.PointCount(), 3);
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 2)), 0);
    EXPECT_NEAR(static_cast<double>(fit.Coefficients[2]), 1.0, 1e-15);
}

TEST_F(CurveFitTest, EquationTexts) {
    TCurveFit line;
    line.SetPoints({0, 1, 2}, {1, -1.5L, -4});
    ASSERT_EQ(test::FaultId(line.Fit(FitPolynomial, 1)), 0);
    TCurveFit quadratic;
    quadratic.SetPoints({0, 1, 2, 3}, {1, 3, 7, 13});
    ASSERT_EQ(test::FaultId(quadratic.Fit(FitPolynomial, 2)), 0);
    TCurveFit exponential, power, logarithmic;
    exponential.SetPoints({0, 1, 2}, {2, 2 * std::exp(0.5L), 2 * std::exp(1.0L)});
    ASSERT_EQ(test::FaultId(exponential.Fit(FitExponential, 1)), 0);
    power.SetPoints({1, 4, 9}, {3, 24, 81});
    ASSERT_EQ(test::FaultId(power.Fit(FitPower, 1)), 0);
    logarithmic.SetPoints({1, std::exp(1.0L), std::exp(2.0L)}, {1, 3, 5});
    ASSERT_EQ(test::FaultId(logarithmic.Fit(FitLogarithmic, 1)), 0);
    struct Case {
        const TCurveFit* fit;
        bool numbers, plain;
        std::string text;
    };
    const Case cases[] = {
        // A coefficient of -2.5: a blank, the minus sign, a blank, the number.
        {&line, true, false, "T=1 - 2.5\xB7P"},
        {&line, true, true, "T=1 - 2.5*P"},
        {&quadratic, false, false, "T=a\\d0\\ + a\\d1\\\xB7P + a\\d2\\\xB7P\\u2\\"},
        {&quadratic, true, true, "T=1 + 1*P + 1*P^2"},
        {&exponential, true, true, "T=2*exp(0.5*P)"},
        {&exponential, true, false, "T=2\xB7" "exp(0.5\xB7P)"},
        {&power, true, true, "T=3*P^(1.5)"},
        {&power, true, false, "T=3\xB7P\\u1.5\\"},
        {&logarithmic, true, true, "T=1 + 2 * ln(P)"},
        {&logarithmic, false, false, "T=a\\d0\\ + a\\d1\\\xB7ln(P)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fit->EquationText(c.numbers, c.plain, "P", "T"), c.text);
    // Coefficients below 1E-4 are written with their exponent, with the same five
    // significant digits: one form for the small terms of one equation.
    TCurveFit small;
    const Extended a0 = 0.32206L, a1 = 1.0805E-05L;
    small.SetPoints({0, 1, 2, 3}, {a0, a0 + a1, a0 + 2 * a1, a0 + 3 * a1});
    ASSERT_EQ(test::FaultId(small.Fit(FitPolynomial, 1)), 0);
    EXPECT_EQ(small.EquationText(true, false, "P_high", "eta"), "eta=0.32206 + 1.0805E-05\xB7P_high");
    EXPECT_EQ(FitCoefficientText(-3.1032E-10L), "-3.1032E-10");
    EXPECT_EQ(FitCoefficientText(0.00012345L), "0.00012345");
    // Without a known X name only the first coefficient is shown.
    EXPECT_EQ(line.EquationText(true, false, UnknownFitName, "T"), "1");
}

TEST_F(CurveFitTest, ATypedEquationIsShownWithItsNamesAsTyped) {
    // eta = a0 + a1*P_high + a2*P_high^2 fitted: the names keep their case, the
    // product is a dot, the power a superscript, and the negative a2 leaves no "+ -".
    TCurveFit fit;
    fit.SetPoints({1, 2, 3}, {1, 2, 3});
    fit.CoefCount = 3;
    fit.CoefMap.fill(-1);
    fit.CoefMap[0] = 0;
    fit.CoefMap[1] = 1;
    fit.CoefMap[2] = 2;
    fit.Coefficients[0] = 0.32206L;
    fit.Coefficients[1] = 1.0805E-05L;
    fit.Coefficients[2] = -3.1032E-10L;
    fit.FinishUserFit([](Extended) { return Extended{0}; }, 3);
    const std::string typed = "eta = a0 + a1*P_high + a2*P_high^2";
    EXPECT_EQ(fit.EquationText(true, false, "P_high", "eta", typed),
              "eta = 0.32206 + 1.0805E-05\xB7P_high - 3.1032E-10\xB7P_high\\u2\\");
    EXPECT_EQ(fit.EquationText(true, true, "P_high", "eta", typed),
              "eta = 0.32206 + 1.0805E-05*P_high - 3.1032E-10*P_high^2");
}

TEST_F(CurveFitTest, SignPairsAreCleaned) {
    const std::pair<std::string, std::string> cases[] = {
        {"Y=1--2", "Y=1+2"}, {"Y=1-+2", "Y=1-2"}, {"Y=1+-2", "Y=1-2"}, {"Y=1+--2", "Y=1+2"}, {"Y=---1", "Y=-1"},
        // A coefficient put after the sign the user wrote, one blank between.
        {"Y=1 + -2E-05*X", "Y=1 - 2E-05*X"}, {"Y=1 - -2*X", "Y=1 + 2*X"}, {"Y=1 - +2", "Y=1 - 2"},
        // The minus of an exponent is no sign pair.
        {"Y=1 + 3.1E-10*X", "Y=1 + 3.1E-10*X"},
    };
    for (auto [in, out] : cases) {
        CleanSignPairs(in);
        EXPECT_EQ(in, out);
    }
}

TEST_F(CurveFitTest, TheOrderSpinWrapsAndTheMinimumIsTold) {
    EXPECT_EQ(WrapFitOrder(-1), 6);
    EXPECT_EQ(WrapFitOrder(7), 0);
    EXPECT_EQ(WrapFitOrder(3), 3);
    EXPECT_EQ(TooFewPointsText(2), "A mininum of 3 data points are required.");
}

TEST_F(CurveFitTest, TheFittedCurveSpansTheDataInThirtyOnePoints) {
    TCurveFit fit;
    fit.SetPoints({-2, 1, 4}, {-3, 0, 3});  // Y = X - 1
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 1)), 0);
    std::vector<Extended> x, y;
    fit.FittedCurvePoints(false, false, x, y);
    ASSERT_EQ(x.size(), 31u);
    EXPECT_EQ(x.front(), -2);
    EXPECT_NEAR(static_cast<double>(x[15]), 1.0, 1e-15);
    EXPECT_EQ(x.back(), 4);
    EXPECT_NEAR(static_cast<double>(y[30]), 3.0, 1e-15);
    // On logarithmic axes values not above 0 are drawn at 0.1.
    fit.FittedCurvePoints(true, true, x, y);
    EXPECT_EQ(x[0], 0.1L);
    EXPECT_EQ(y[0], 0.1L);                          // 0.1 - 1 is below 0
    EXPECT_NEAR(static_cast<double>(y[30]), 3.0, 1e-15);
}

TEST_F(CurveFitTest, StatisticsOfAnInexactFit) {
    // The least-squares line is 1 + 0.6 x; rms = sqrt(sum d^2 / (N - 1)).
    TCurveFit fit;
    fit.SetPoints({1, 2, 3, 4}, {2, 1, 4, 3});
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 1)), 0);
    EXPECT_NEAR(static_cast<double>(fit.Coefficients[0]), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.Coefficients[1]), 0.6, 1e-15);
    // Predicted 1.6, 2.2, 2.8, 3.4 against 2, 1, 4, 3.
    const double squares = 0.16 + 1.44 + 1.44 + 0.16;
    EXPECT_NEAR(static_cast<double>(fit.Rms), std::sqrt(squares / 3), 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.Bias), 0, 1e-15);
    // SSR 1.8 of SST 5.
    EXPECT_NEAR(static_cast<double>(fit.RSquared), 36, 1e-12);
    // The standard error of the slope: sqrt((X'X)^-1 [1][1]) = sqrt(1/5) times the
    // residual standard deviation, whose variance has N - 2 degrees of freedom.
    EXPECT_NEAR(static_cast<double>(fit.StdErrors[1]), std::sqrt(0.2) * std::sqrt(squares / 2), 1e-15);
}

TEST_F(CurveFitTest, TheExponentialsErrorsAreThoseOfItsLogarithmicLine) {
    // ln y = ln a0 + a1 x is the straight line fitted: the slope's standard error is
    // the line's, and a0 = exp(c0) has a0 times the error of c0.
    const std::vector<Extended> x = {1, 2, 3, 4, 5, 6, 7}, y = {2.1L, 3.9L, 8.2L, 15.8L, 33, 63, 130};
    std::vector<Extended> logY;
    for (Extended v : y) logY.push_back(std::log(v));
    TCurveFit exponential, line;
    exponential.SetPoints(x, y);
    line.SetPoints(x, logY);
    ASSERT_EQ(test::FaultId(exponential.Fit(FitExponential, 1)), 0);
    ASSERT_EQ(test::FaultId(line.Fit(FitPolynomial, 1)), 0);
    EXPECT_NEAR(static_cast<double>(exponential.Coefficients[1]), static_cast<double>(line.Coefficients[1]), 1e-15);
    EXPECT_NEAR(static_cast<double>(exponential.StdErrors[1] / line.StdErrors[1]), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(exponential.StdErrors[0] / (exponential.Coefficients[0] * line.StdErrors[0])), 1,
                1e-15);
}

TEST_F(CurveFitTest, RSquaredIsThatOfTheCurveShown) {
    // R^2 = 100 (1 - sum (y - yp)^2 / sum (y - mean y)^2) of the values and the curve
    // drawn, computed apart with numpy/scipy: scipy.stats.linregress of ln y on x (or
    // ln x) for the coefficients, then the sums in double over the curve's values.
    // The straight line fitted to the logarithms has another R^2 (rvalue^2 given
    // below), which is not what the plot shows. A curve that misses the values worse
    // than their mean has an R^2 below 0.
    struct Case {
        int32_t kind;
        std::vector<Extended> x, y;
        double curve, line;
    };
    const Case cases[] = {
        {FitExponential, {1, 2, 3, 4, 5, 6, 7}, {2.1L, 3.9L, 8.2L, 15.8L, 33, 63, 130}, 99.95618827603312,
         99.9670408116069},
        {FitExponential, {1, 2, 3, 4, 5, 6, 7, 8}, {3.0L, 2.2L, 2.6L, 1.1L, 1.9L, 0.7L, 1.5L, 1.4L}, 57.817187166207205,
         42.05460000713654},
        {FitPower, {0.5L, 1, 2, 4, 8, 16}, {1.2L, 2.1L, 2.8L, 4.1L, 5.5L, 8.3L}, 99.58020753266608, 99.11150412854681},
        {FitExponential, {1, 2, 3, 4, 5, 6}, {10, 0.01L, 10, 0.01L, 10, 0.01L}, -76.26096743635662, 8.571428571428573},
    };
    for (const Case& c : cases) {
        TCurveFit fit;
        fit.SetPoints(c.x, c.y);
        ASSERT_EQ(test::FaultId(fit.Fit(c.kind, 1)), 0) << c.curve;
        EXPECT_NEAR(static_cast<double>(fit.RSquared), c.curve, 1e-9) << c.kind;
        EXPECT_GT(std::fabs(static_cast<double>(fit.RSquared) - c.line), 0.01) << c.curve;
    }
}

TEST_F(CurveFitTest, APolynomialTooIllConditionedToTrustIsSingular) {
    // Order 6 over x = 1E6 .. 1E6 + 6: the powers agree in all but their last
    // digits, and no coefficient could be trusted. The same shape at x = 0 .. 6 fits.
    std::vector<Extended> far, near, y;
    for (int i = 0; i <= 6; ++i) {
        near.push_back(i);
        far.push_back(1e6L + i);
        y.push_back(1 + i * i - (i % 2));
    }
    TCurveFit fit;
    fit.SetPoints(near, y);
    ASSERT_EQ(test::FaultId(fit.Fit(FitPolynomial, 6)), 0);
    fit.SetPoints(far, y);
    EXPECT_EQ(test::FaultId(fit.Fit(FitPolynomial, 6)), ErrSingularity);
    EXPECT_FALSE(fit.Fitted());
}

}  // namespace
}  // namespace qel
