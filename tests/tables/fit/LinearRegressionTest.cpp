// The linear regression of table columns: its terms and texts, exclusions, the fit
// with its statistics and refusals, and the rows it reads from a table.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "support/FaultIds.h"
#include "support/QelTest.h"
#include "tables/TableForm.h"
#include "tables/fit/LinearRegression.h"
#include "tables/fit/RegressionRows.h"

namespace qel {
namespace {

class LinearRegressionTest : public test::QelTest {};

TEST_F(LinearRegressionTest, TermsAndTheirTexts) {
    struct Case {
        int32_t order;
        bool cross;
        std::vector<std::string> names;
        std::string text;
    };
    const Case cases[] = {
        // Cross powers run only from 1 to order - 1.
        {2, true, {"X", "Z"}, "Y=a0+a1*X+a2*X^2+a3*Z+a4*Z^2+a5*X*Z"},
        {3, true, {"X", "Z"}, "Y=a0+a1*X+a2*X^2+a3*X^3+a4*Z+a5*Z^2+a6*Z^3+a7*X*Z+a8*X*Z^2+a9*X^2*Z+a10*X^2*Z^2"},
        {2, false, {"X", "Z"}, "Y=a0+a1*X+a2*X^2+a3*Z+a4*Z^2"},
        {0, false, {"X"}, "Y=a0"},
        // The spin stops at its ends.
        {9, false, {"X"}, "Y=a0+a1*X+a2*X^2+a3*X^3+a4*X^4+a5*X^5+a6*X^6"},
        // Seven variables: the first six are used.
        {1, false, {"A", "B", "C", "D", "E", "F", "G"}, "Y=a0+a1*A+a2*B+a3*C+a4*D+a5*E+a6*F"},
    };
    for (const Case& c : cases) {
        TLinearRegression r;
        r.SetVariables("Y", c.names);
        r.SetOrder(c.order);
        r.SetCrossTerms(c.cross);
        r.BuildTerms();
        EXPECT_EQ(r.EquationText(false), c.text);
    }
}

TEST_F(LinearRegressionTest, ALongEquationKeepsEveryTerm) {
    TLinearRegression r;
    r.SetVariables("Efficiency", {"Temperature1", "Temperature2", "Temperature3", "Pressure1", "Pressure2", "Load"});
    r.SetOrder(6);
    r.SetCrossTerms(true);
    r.BuildTerms();
    // 1 + 6 x 6 own terms + 15 pairs x 25 cross terms.
    ASSERT_EQ(r.Terms().size(), 412u);
    const std::string text = r.EquationText(false);
    EXPECT_GT(text.size(), 2048u);
    EXPECT_TRUE(text.ends_with("+a411*Pressure2^5*Load^5")) << text.substr(text.size() - 60);
    EXPECT_TRUE(r.TooManyTerms());
    const std::optional<TFault> fault = r.Fit({{1, 2, 3}});
    ASSERT_EQ(test::FaultId(fault), ErrTooManyFitTerms);
    EXPECT_EQ(fault->Params, (std::vector<std::string>{"40"}));
}

TEST_F(LinearRegressionTest, OrderZeroFitsTheMean) {
    TLinearRegression r;
    r.SetVariables("Y", {"X"});
    r.SetOrder(0);
    r.BuildTerms();
    ASSERT_EQ(test::FaultId(r.Fit({{1, 2, 6}, {5, 6, 7}})), 0);
    EXPECT_NEAR(static_cast<double>(r.Coefficients[0]), 3.0, 1e-15);
}

TEST_F(LinearRegressionTest, AnExcludedTermIsLeftOut) {
    // y = 1 + 2x exactly; the X^2 term excluded.
    TLinearRegression r;
    r.SetVariables("Y", {"X"});
    r.SetOrder(2);
    r.BuildTerms();
    EXPECT_EQ(r.TermLabel(2), "a2*X^2");
    r.ToggleExcluded(2);
    ASSERT_EQ(test::FaultId(r.Fit({{1, 3, 5, 7}, {0, 1, 2, 3}})), 0);
    EXPECT_NEAR(static_cast<double>(r.Coefficients[0]), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.Coefficients[1]), 2.0, 1e-15);
    EXPECT_EQ(r.Coefficients[2], 0);
    EXPECT_EQ(r.StdErrors[2], BlankValue);
    EXPECT_EQ(r.EquationText(true), "Y=1+2*X");
    // Rebuilding the symbolic equation clears the mark.
    r.BuildTerms();
    EXPECT_FALSE(r.Excluded(2));
}

TEST_F(LinearRegressionTest, WithoutTheConstantTheEquationStillReadsYEquals) {
    // y = -2x exactly, a0 left out: "Y=-2*X", not "Y-2*X" or "Y=+...".
    TLinearRegression r;
    r.SetVariables("Y", {"X"});
    r.SetOrder(1);
    r.BuildTerms();
    r.ToggleExcluded(0);
    ASSERT_EQ(test::FaultId(r.Fit({{0, -2, -4, -6}, {0, 1, 2, 3}})), 0);
    const auto terms = r.EquationTerms(true);
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].Sign, "=");
    EXPECT_EQ(r.EquationText(true), "Y=-2*X");
    // The last term left in cannot be left out: a fit of nothing is no equation.
    r.ToggleExcluded(1);
    EXPECT_FALSE(r.Excluded(1));
    EXPECT_EQ(r.IncludedCount(), 1);
}

TEST_F(LinearRegressionTest, RefusedFits) {
    TLinearRegression r;
    r.SetVariables("Y", {"X", "Z"});
    r.SetOrder(1);
    r.BuildTerms();
    const std::optional<TFault> fault = r.Fit({{1, 2}, {1, 2}, {3, 4}});
    ASSERT_EQ(test::FaultId(fault), ErrTooFewPointsForFit);
    // Three terms, two points.
    EXPECT_EQ(fault->Params, (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_FALSE(r.Fitted());
}

TEST_F(LinearRegressionTest, DependentTermsAreSingularAndShowNoNumbers) {
    struct Case {
        const char* what;
        int32_t order;
        std::vector<std::vector<Extended>> columns;  // Y, X, Z
    };
    // Z off X by parts in 1e16: within the digits the data hold, the same column.
    std::vector<Extended> nearlyX;
    for (int i = 1; i <= 5; ++i) nearlyX.push_back(i * (1 + (i % 2) * 1e-16L));
    const Case cases[] = {
        {"Z twice X", 1, {{1, 2, 4, 3, 5}, {1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}}},
        {"Z nearly X", 1, {{1, 2, 4, 3, 5}, {1, 2, 3, 4, 5}, nearlyX}},
        // Two distinct X take no square: X^2 = 3 X - 2 at X = 1 and 2.
        {"two X values", 2, {{1, 2, 4, 3, 5}, {1, 2, 1, 2, 1}, {5, 1, 4, 2, 3}}},
    };
    for (const Case& c : cases) {
        TLinearRegression r;
        r.SetVariables("Y", {"X", "Z"});
        r.SetOrder(c.order);
        r.BuildTerms();
        EXPECT_EQ(test::FaultId(r.Fit(c.columns)), ErrSingularity) << c.what;
        EXPECT_FALSE(r.Fitted()) << c.what;
        EXPECT_EQ(r.EquationText(true), r.EquationText(false)) << c.what;
    }
}

TEST_F(LinearRegressionTest, ARowWithAnEmptyCellIsNoPoint) {
    // y = 1 + 2x at four rows; the row whose x is empty would otherwise be a point
    // at 1E3999.
    TLinearRegression r;
    r.SetVariables("Y", {"X"});
    r.SetOrder(1);
    r.BuildTerms();
    ASSERT_EQ(test::FaultId(r.Fit({{3, 5, 100, 7, 9}, {1, 2, BlankValue, 3, 4}})), 0);
    EXPECT_EQ(r.PointCount, 4);
    EXPECT_NEAR(static_cast<double>(r.Coefficients[0]), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.Coefficients[1]), 2.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.RSquared), 100, 1e-12);
}

TEST_F(LinearRegressionTest, StatisticsUseNMinusTwo) {
    TLinearRegression r;
    r.SetVariables("Y", {"X"});
    r.SetOrder(1);
    r.BuildTerms();
    ASSERT_EQ(test::FaultId(r.Fit({{2, 1, 4, 3}, {1, 2, 3, 4}})), 0);
    // Line 1 + 0.6 x, residual squares 3.2 over N - 2 = 2.
    EXPECT_NEAR(static_cast<double>(r.Rms), std::sqrt(1.6), 1e-15);
    EXPECT_NEAR(static_cast<double>(r.RSquared), 36, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.StdErrors[1]), std::sqrt(0.2 * 1.6), 1e-15);
}

// Values near the blank marker: the residual sums overflow, and a regression with
// an rms or R^2 that is no finite number is refused instead of shown.
TEST_F(LinearRegressionTest, ARegressionWhoseStatisticsAreNotFiniteIsRefused) {
    TLinearRegression r;
    r.SetVariables("Y", {"X"});
    r.SetOrder(1);
    r.BuildTerms();
    EXPECT_EQ(test::FaultId(r.Fit({{2E3990L, 1E3990L, 4E3990L, 3E3990L}, {1, 2, 3, 4}})), ErrFitNotFinite);
    EXPECT_FALSE(r.Fitted());
    ASSERT_EQ(test::FaultId(r.Fit({{2, 1, 4, 3}, {1, 2, 3, 4}})), 0);
    EXPECT_TRUE(r.Fitted());
}

TEST_F(LinearRegressionTest, RowsOfTheTables) {
    // Three points are the fewest: the first row may be the last row - 2.
    const TRegressionRange range{1, 10};
    EXPECT_EQ(CheckRegressionRows(8, 10, range), 0);
    EXPECT_EQ(CheckRegressionRows(9, 10, range), 1);
    EXPECT_EQ(CheckRegressionRows(0, 10, range), 1);
    EXPECT_EQ(CheckRegressionRows(1, 11, range), 2);
    EXPECT_EQ(CheckRegressionRows(5, 4, range), 2);

    // An Arrays table whose indices start at 0: rows 0 .. n - 1 are table rows 1 .. n.
    TableRows[ArraysTableKind] = 4;
    TableCols[ArraysTableKind] = 2;
    std::unique_ptr<TTableForm> arrays = TTableForm::Create(ArraysTableKind);
    ASSERT_NE(arrays, nullptr);
    arrays->ArraysFirstRow = 0;
    for (int row = 1; row <= 4; ++row) {
        arrays->Columns[0].Values[static_cast<std::size_t>(row)] = row;
        arrays->Columns[1].Values[static_cast<std::size_t>(row)] = 10 * row;
    }
    const TRegressionRange arraysRange = RegressionTableRange(*arrays);
    EXPECT_EQ(arraysRange.First, 0);
    EXPECT_EQ(arraysRange.Last, 3);
    const auto columns = ReadRegressionColumns(*arrays, {2, 1}, 0, 3);
    EXPECT_EQ(columns[0], (std::vector<Extended>{10, 20, 30, 40}));
    EXPECT_EQ(columns[1], (std::vector<Extended>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace qel
