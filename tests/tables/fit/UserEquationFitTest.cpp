// The fit of a typed equation: its compile and check, the Levenberg-Marquardt
// iteration with its bounds and stopping rules, and the model left as it was.
#include <gtest/gtest.h>
#include <cmath>
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"
#include "support/FaultIds.h"
#include "support/SolvedTextTest.h"
#include "tables/fit/CurveFitDialogModel.h"
#include "tables/fit/FitGuesses.h"
#include "tables/fit/UserEquationFit.h"

namespace qel {
namespace {

class UserEquationFitTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        // X and Y are variables of a solved model, as on a Parametric plot.
        Solve("X = 3\r\nY = X + 1\r\n");
        ASSERT_EQ(ErrorCode, 0) << MessageText;
    }
    bool Check(const std::string& text) { return equation_.Check(text, "X", "Y"); }
    void Line(TCurveFit& fit) {
        std::vector<Extended> x, y;
        for (int i = 0; i < 6; ++i) {
            x.push_back(i);
            y.push_back(2 + 3 * i);
        }
        fit.SetPoints(x, y);
    }
    TUserEquation equation_;
};

TEST_F(UserEquationFitTest, CoefficientNamesAreMarked) {
    const std::pair<std::string, std::string> cases[] = {
        {"Y=a0+a1*X", "Y=a0!+a1!*X"}, {"Y=A3*exp(-a2*X)", "Y=A3!*exp(-a2!*X)"},
        {"Y=a12*X", "Y=a12*X"},       {"Y=ta1+X", "Y=ta1+X"}, {"Y=max(a0,X)", "Y=max(a0!,X)"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MarkCoefficientNames(in), out);
}

TEST_F(UserEquationFitTest, RefusedEquations) {
    const std::pair<std::string, std::string> cases[] = {
        {"Y=a0+a12*X", "Unrecognized variable: a12"},
        {"Y=a0+Q*X", "Unrecognized variable: Q"},
        {"Y=a0*2", "Equation does not use independent variable X."},
        {"a0=a1*X", "The equation be of the form Y=f(X).  Y was not referenced."},
        {"Y=X^2", "There are no parameters in this equation.  Parameter names must be a0, a1, ... a9."},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(Check(text)) << text;
        EXPECT_EQ(ErrorCode, ErrComposedText) << text;
        EXPECT_EQ(MessageText, message);
    }
    EXPECT_FALSE(Check("Y=a0+*X"));
    EXPECT_GT(ErrorCode, 0);
    EXPECT_NE(ErrorCode, ErrComposedText);
}

TEST_F(UserEquationFitTest, EveryUsedCoefficientHasItsPlace) {
    ASSERT_TRUE(Check("Y=a0+a1*X+a2*X^2+a3*X^3+a4*X^4+a5*X^5+a6*X^6+a7*X^7+a9*X^9")) << MessageText;
    ASSERT_EQ(equation_.CoefCount(), 9);
    EXPECT_EQ(equation_.CoefNumber(7), 7);
    EXPECT_EQ(equation_.CoefNumber(8), 9);
    EXPECT_EQ(equation_.Coefficient(8).Name, "a9!");
}

TEST_F(UserEquationFitTest, ThePromptNamesAsManyCoefficientsAsTheFitTakes) {
    // The prompt's last coefficient name, up to its full stop.
    TCurveFitSource source;
    TFitCurveChoice curve;
    curve.X = {0, 1, 2};
    curve.Y = {1, 2, 3};
    curve.AxisNames = {"X", "Y"};
    source.Curves.push_back(curve);
    const std::string prompt = TCurveFitDialogModel(source).UserPrompt();
    ASSERT_TRUE(prompt.ends_with(".")) << prompt;
    const std::string last = prompt.substr(prompt.rfind(' ') + 1, prompt.size() - prompt.rfind(' ') - 2);
    ASSERT_EQ(last.substr(0, 1), "a") << prompt;
    const int32_t count = std::stoi(last.substr(1)) + 1;
    // Every coefficient up to that one is taken and gets its row of guesses.
    std::string text = "Y=a0";
    for (int32_t k = 1; k < count; ++k) text += "+a" + std::to_string(k) + "*X^" + std::to_string(k);
    ASSERT_TRUE(Check(text)) << text << ": " << MessageText;
    EXPECT_EQ(equation_.CoefCount(), count);
    const std::vector<TGuessCells> rows = GuessCells(equation_);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(rows.back().Label, "    " + last);
    // The refusal of an equation without coefficients names the same last one.
    EXPECT_FALSE(Check("Y=X^2"));
    EXPECT_TRUE(MessageText.ends_with(" " + last + ".")) << MessageText;
}

TEST_F(UserEquationFitTest, ALineConvergesAndTheModelKeepsItsValues) {
    ASSERT_TRUE(Check("Y=a0+a1*X")) << MessageText;
    const uint8_t solved = SolutionAvailable;
    TCurveFit fit;
    Line(fit);
    const TUserEquation::TFitRun outcome = equation_.Fit(fit, 100, 0.0001L);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_FALSE(outcome.IterationLimit);
    EXPECT_NEAR(static_cast<double>(fit.Coefficients[0]), 2, 1e-9);
    EXPECT_NEAR(static_cast<double>(fit.Coefficients[1]), 3, 1e-9);
    EXPECT_NEAR(static_cast<double>(fit.Rms), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(fit.StdErrors[0]), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(fit.StdErrors[1]), 0, 1e-9);
    EXPECT_EQ(fit.RSquared, -1);
    // The fitted curve and the text evaluate the equation again; the model's X and Y
    // stay those of its solution.
    std::vector<Extended> x, y;
    fit.FittedCurvePoints(false, false, x, y);
    EXPECT_NEAR(static_cast<double>(y[30]), 17, 1e-9);
    EXPECT_EQ(ValueOf("X"), 3);
    EXPECT_EQ(ValueOf("Y"), 4);
    EXPECT_EQ(SolutionAvailable, solved);
    EXPECT_EQ(fit.EquationText(true, true, "X", "Y", "Y=a0+a1*X"), "Y=2+3*X");
}

TEST_F(UserEquationFitTest, ACoefficientWithEqualBoundsStaysFixed) {
    ASSERT_TRUE(Check("Y=a0+a1*X")) << MessageText;
    TVariableRecord& slope = equation_.Coefficient(1);
    slope.Guess = slope.Lower = slope.Upper = 2;
    TCurveFit fit;
    Line(fit);  // y = 2 + 3x at x = 0 .. 5
    equation_.Fit(fit, 100, 0.0001L);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(fit.Coefficients[1], 2);
    // The intercept moves from its guess of 1 toward the best one for slope 2, the
    // mean of y - 2x = 4.5; the fixed coefficient's derivative of 1 shares each step
    // with it, so it gets there slowly.
    EXPECT_NEAR(static_cast<double>(fit.Coefficients[0]), 4.5, 0.1);
    // The held coefficient has no error; the intercept's is that of a mean of six
    // points, of five degrees of freedom.
    EXPECT_EQ(fit.StdErrors[1], 0);
    Extended squares = 0;
    for (int i = 0; i < 6; ++i) squares += std::pow(2 + 3 * i - (fit.Coefficients[0] + 2 * i), 2);
    EXPECT_NEAR(static_cast<double>(fit.StdErrors[0]), static_cast<double>(std::sqrt(squares / 5 / 6)), 1e-4);
}

TEST_F(UserEquationFitTest, StandardErrorsAreThoseOfTheSameFormFittedLinearly) {
    // A quadratic typed as an equation: its coefficients and standard errors are the
    // polynomial fit's, whatever damping the last step had.
    ASSERT_TRUE(Check("Y=a0+a1*X+a2*X^2")) << MessageText;
    std::vector<Extended> x, y;
    for (int i = 0; i < 12; ++i) {
        x.push_back(100 + 50 * i);
        y.push_back(0.4L + 1.5e-4L * x.back() - 6e-8L * x.back() * x.back() + ((i * 7) % 5 - 2) * 1e-3L);
    }
    TCurveFit typed, polynomial;
    typed.SetPoints(x, y);
    polynomial.SetPoints(x, y);
    ASSERT_EQ(test::FaultId(polynomial.Fit(FitPolynomial, 2)), 0);
    for (int32_t p = 0; p < 3; ++p) equation_.Coefficient(p).Guess = 0;
    equation_.Fit(typed, 200, 1e-10L);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_NEAR(static_cast<double>(typed.Coefficients[p] / polynomial.Coefficients[p]), 1, 1e-6) << p;
        EXPECT_NEAR(static_cast<double>(typed.StdErrors[p] / polynomial.StdErrors[p]), 1, 1e-6) << p;
    }
}

TEST_F(UserEquationFitTest, ABoundHoldsTheCoefficient) {
    ASSERT_TRUE(Check("Y=a0+a1*X")) << MessageText;
    equation_.Coefficient(0).Upper = 1;
    TCurveFit fit;
    Line(fit);
    equation_.Fit(fit, 100, 0.0001L);
    EXPECT_LE(fit.Coefficients[0], 1);
}

TEST_F(UserEquationFitTest, AGuessOfZeroStepsByAMillionth) {
    // At a0 = 0 the steps -1e-6 and +1e-6 of a0*a0 give a derivative 0: the
    // curvature matrix is singular. Relative steps of 0 would have given equal trial
    // values and a derivative of 1.
    ASSERT_TRUE(Check("Y=a0*a0*X")) << MessageText;
    equation_.Coefficient(0).Guess = 0;
    TCurveFit fit;
    Line(fit);
    equation_.Fit(fit, 100, 0.0001L);
    EXPECT_EQ(ErrorCode, ErrSingularity);
    EXPECT_FALSE(fit.Fitted());
}

TEST_F(UserEquationFitTest, StoppingRules) {
    ASSERT_TRUE(Check("Y=a0*exp(a1*X)")) << MessageText;
    TCurveFit fit;
    std::vector<Extended> x, y;
    for (int i = 0; i < 8; ++i) {
        x.push_back(i * 0.5L);
        y.push_back(1.5L * std::exp(0.7L * i * 0.5L) + (i % 2 ? 0.05L : -0.05L));
    }
    fit.SetPoints(x, y);
    // Two iterations allowed: three steps, then the limit is told.
    equation_.Coefficient(0).Guess = 10;
    equation_.Coefficient(1).Guess = -1;
    TUserEquation::TFitRun outcome = equation_.Fit(fit, 2, 0.0001L);
    EXPECT_EQ(outcome.Iterations, 3);
    EXPECT_TRUE(outcome.IterationLimit);
    EXPECT_TRUE(fit.Fitted());  // the coefficients found so far are kept

    // A tolerance so loose that every improvement is small: three end the fit.
    ASSERT_TRUE(Check("Y=a0+a1*X")) << MessageText;
    equation_.Coefficient(0).Guess = 0;
    equation_.Coefficient(1).Guess = 0;
    TCurveFit line;
    Line(line);
    outcome = equation_.Fit(line, 100, 1e30L);
    EXPECT_EQ(outcome.Iterations, 3);
    EXPECT_FALSE(outcome.IterationLimit);
    EXPECT_NEAR(static_cast<double>(line.Coefficients[1]), 3, 0.01);

    // Esc ends the fit silently with the cancel state: a pending cancel, or Esc held
    // on the keyboard while the fit runs (which leaves nothing pending afterwards).
    AbortRequested = 1;
    equation_.Fit(fit, 100, 0.0001L);
    AbortRequested = 0;
    EXPECT_EQ(ErrorCode, ErrCancelled);
    ErrorCode = 0;
    platform_.escDown = true;
    outcome = equation_.Fit(fit, 100, 0.0001L);
    platform_.escDown = false;
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(outcome.Iterations, 1);
    EXPECT_EQ(AbortRequested, 0);
}

TEST_F(UserEquationFitTest, WithoutSmallImprovementsTheFitStops) {
    // An exact fit from the start: chi-square cannot fall, and 2n + 1 steps later the
    // fit stops without the limit.
    ASSERT_TRUE(Check("Y=a0+a1*X")) << MessageText;
    equation_.Coefficient(0).Guess = 2;
    equation_.Coefficient(1).Guess = 3;
    TCurveFit fit;
    Line(fit);
    const TUserEquation::TFitRun outcome = equation_.Fit(fit, 100, 0.0001L);
    EXPECT_EQ(outcome.Iterations, 2 * 2 + 1);
    EXPECT_FALSE(outcome.IterationLimit);
}

TEST_F(UserEquationFitTest, GuessRowsByCoefficientNumber) {
    ASSERT_TRUE(Check("Y=a2+a7*X")) << MessageText;
    equation_.Coefficient(1).Lower = 0;
    std::vector<TGuessCells> rows = GuessCells(equation_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Label, "    a2");
    EXPECT_EQ(rows[1].Label, "    a7");
    EXPECT_EQ(rows[0].Lower, "  -infinity");
    EXPECT_EQ(rows[1].Upper, "  infinity");
    EXPECT_EQ(rows[1].Lower, "  0.0000E+00");

    struct Case {
        TGuessCells a7;
        int32_t column;  // refused cell of the a7 row, 0 none
    };
    const Case cases[] = {
        {{"", "5", "-1", "INF"}, 0},  {{"", "x", "-1", "9"}, 1},  {{"", "5", "", "9"}, 2},
        {{"", "5", "9", "1"}, 3},     // lower above upper
        {{"", "10", "-1", "9"}, 1},   // the guess outside its bounds
    };
    for (const Case& c : cases) {
        equation_.Coefficient(1).Guess = 1;
        rows[0] = {"", "3", "-INF", "INF"};
        rows[1] = c.a7;
        const TGuessRefusal refusal = StoreGuessCells(equation_, rows);
        EXPECT_EQ(refusal.Row, c.column == 0 ? -1 : 1) << c.a7.Guess;
        EXPECT_EQ(refusal.Column, c.column) << c.a7.Guess;
        // The other row is stored either way; a refused row keeps its old guess.
        EXPECT_EQ(equation_.Coefficient(0).Guess, 3);
        EXPECT_EQ(equation_.Coefficient(1).Guess, c.column == 0 ? 5 : 1);
    }
}

TEST_F(UserEquationFitTest, IterationLimitAndTolerance) {
    CurveFitSettings = TCurveFitSettings{};
    EXPECT_EQ(MaxIterationsText(), "100");
    EXPECT_EQ(ToleranceText(), "1.000E-04");
    const std::pair<std::string, std::string> refusedLimits[] = {{"1", "1"}, {"2.5", "1"}, {"1e9", "1"}, {"", "1"}};
    for (const auto& [limit, tol] : refusedLimits) EXPECT_EQ(StoreIterationSettings(limit, tol), 1) << limit;
    EXPECT_EQ(StoreIterationSettings("2", "abc"), 2);
    EXPECT_EQ(StoreIterationSettings("2", "-1"), 2);
    EXPECT_EQ(CurveFitSettings.MaxIterations, 100);
    EXPECT_EQ(StoreIterationSettings("2", "1e-6"), 0);
    EXPECT_EQ(CurveFitSettings.MaxIterations, 2);
    EXPECT_EQ(CurveFitSettings.Tolerance, 1e-6L);
    CurveFitSettings = TCurveFitSettings{};
}

}  // namespace
}  // namespace qel
