// One showing of the Curve Fit dialog without its widgets: names, states, the fit,
// the Plot stage and the statistics texts.
#include <gtest/gtest.h>
#include "core/errors/ErrorState.h"
#include "support/QelTest.h"
#include "tables/fit/CurveFitDialogModel.h"

namespace qel {
namespace {

// Drives the dialog model from a small made-up source, checking how curve choice, order and kind
// settings and the fit change its names, equation texts and plotting state, and how the statistics
// are written and copied. The order and kind persist in the global CurveFitSettings, which the
// fixture resets before and after each test so that no test starts from another's choices.
class CurveFitDialogModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CurveFitSettings = TCurveFitSettings{};
    }
    void TearDown() override {
        CurveFitSettings = TCurveFitSettings{};
        QelTest::TearDown();
    }
    static TCurveFitSource Source() {
        TCurveFitSource source;
        TFitCurveChoice c;
        c.Description = "T vs. P";
        // The points lie exactly on 1 + x + x^2 (1, 3, 7), so an order 2 fit gives all three
        // coefficients as 1.
        c.X = {0, 1, 2};
        c.Y = {1, 3, 7};
        c.TableKind = 2;
        c.AxisNames = {"P", "T"};
        source.Curves.push_back(c);
        // push_back copied c, so the second curve differs from the first in its kind alone.
        c.TableKind = -1000;  // a fitted curve: the axis titles name it
        source.Curves.push_back(c);
        // The expected names show the clean-up: the unit in brackets is dropped, and so is the
        // blank inside "Temp erature".
        source.Texts = {"Pressure [kPa]", "Temp erature"};
        return source;
    }
};

TEST_F(CurveFitDialogModelTest, NamesComeFromTheCurveOrTheAxisTitles) {
    TCurveFitDialogModel session(Source());
    EXPECT_EQ(session.XName(), "P");
    EXPECT_EQ(session.YName(), "T");
    session.ChooseCurve(1);
    EXPECT_EQ(session.XName(), "Pressure");
    EXPECT_EQ(session.YName(), "Temperature");
    EXPECT_EQ(session.UserPrompt(),
              "Enter your equation here in the form Temperature = f(Pressure).   The coefficients which are to be "
              "determined must be represented as a0, a1, a2, ... a9.");
}

TEST_F(CurveFitDialogModelTest, FitThenPlot) {
    struct Added {
        // 99 is no index of the two curves, so the later check for curve 0 passes only if the
        // callback ran.
        std::size_t curve = 99;
        int32_t kind = 0;
        std::size_t points = 0;
        std::string equation;
    } added;
    TCurveFitSource source = Source();
    source.AddToPlot = [&](std::size_t curve, int32_t kind, const std::vector<Extended>& x,
                           const std::vector<Extended>&, const std::string& equation) {
        added = {curve, kind, x.size(), equation};
        return true;
    };
    TCurveFitDialogModel session(std::move(source));
    session.SpinOrder(+1);  // order 2
    EXPECT_EQ(session.ShownEquation(), "T=a\\d0\\ + a\\d1\\\xB7P + a\\d2\\\xB7P\\u2\\");
    // Order 2 has three coefficients and the source has three points: just enough.
    EXPECT_EQ(session.TooFewPoints(), "");
    ASSERT_TRUE(session.DoFit());
    EXPECT_TRUE(session.Plotting());
    EXPECT_EQ(session.PlainEquation(), "T=1 + 1*P + 1*P^2");
    ASSERT_TRUE(session.Plot(true));
    EXPECT_EQ(added.curve, 0u);
    EXPECT_EQ(added.kind, FitPolynomial);
    // These are points along the fitted curve, not the three data points.
    EXPECT_EQ(added.points, 31u);
    EXPECT_EQ(added.equation, "T=1 + 1\xB7P + 1\xB7P\\u2\\");
    // Any change returns to the fitting state.
    session.SetKind(FitExponential);
    EXPECT_FALSE(session.Plotting());
    // Order 3 needs four points.
    session.SpinOrder(+1);
    EXPECT_EQ(session.TooFewPoints(), "A mininum of 4 data points are required.");
}

TEST_F(CurveFitDialogModelTest, TheSpinWrapsAndChoosesThePolynomial) {
    TCurveFitDialogModel session(Source());
    session.SetKind(FitPower);
    // The model reads the order from the global settings, so setting it here puts the spin at its
    // lower end: 0 - 1 wraps to 6, and 6 + 1 back to 0.
    CurveFitSettings.Order = 0;
    session.SpinOrder(-1);
    EXPECT_EQ(session.Order(), 6);
    EXPECT_EQ(session.Kind(), FitPolynomial);
    session.SpinOrder(+1);
    EXPECT_EQ(session.Order(), 0);
}

TEST_F(CurveFitDialogModelTest, StatisticsTextsAndTheirCopy) {
    // Zero iterations add no line of their own, so R^2 stays last.
    EXPECT_EQ(FitStatisticsLines(3, 0.0012345678L, -2.5e-7L, 99.5L, 0),
              (std::vector<std::string>{"No. points = 3", "rms = 1.2346E-03", "bias = -2.5000E-07", "R^2 = 99.50%"}));
    EXPECT_EQ(FitStatisticsLines(5, 0, 0, std::nullopt, 12).back(), "No. iterations = 12");
    // A curve worse than the mean of its values says so.
    EXPECT_EQ(FitStatisticsLines(6, 1, 0, -76.26096743635662L, 0).back(), "R^2 = -76.26%");
    const std::vector<TStatsRow> rows = {{"    a0", "  1", "  2"}, {"    a1", "  3", "  4"}};
    // Rows paste as rows (CR LF as the tables copy), each named by its coefficient.
    EXPECT_EQ(StatsCopyText(rows, 0, 1, 1, 2), "a0\t1\t2\r\na1\t3\t4");
    // The arguments are first and last row, then first and last column; the name is put in front,
    // without its padding, though column 0 is not selected.
    EXPECT_EQ(StatsCopyText(rows, 0, 1, 1, 1), "a0\t1\r\na1\t3");
    EXPECT_EQ(StatsCopyText(rows, 1, 1, 2, 2), "a1\t4");
}

}  // namespace
}  // namespace qel
