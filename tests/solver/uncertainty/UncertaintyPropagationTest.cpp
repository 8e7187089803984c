#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/UncertaintySettings.h"
#include "solver/uncertainty/UncertaintyPropagation.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class UncertaintyPropagationTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        ResetUncertaintySettings();
    }
    void TearDown() override {
        SetCalculationMode(TCalculationMode::Plain);
        ResetUncertaintySettings();
        SolvedTextTest::TearDown();
    }
    // The Uncertainty Propagation command: compiled in uncertainty mode, the choice
    // made in the dialog, then the propagation, whose summary is kept.
    void Propagate(const std::string& text, const std::string& calculated,
                   const std::vector<std::pair<std::string, Extended>>& measured, bool relative = false) {
        SetCalculationMode(TCalculationMode::Uncertainty);
        Solve(text, TCompileIntent::Uncertainty);
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        std::vector<int32_t> indices;
        for (const auto& [name, u] : measured) {
            indices.push_back(FindVariable(name));
            Var(name)->Uncertainty = u;
            Var(name)->UncertaintyRelative = relative ? 1 : 0;
        }
        SetUncertaintyChoice(FindVariable(calculated), indices);
        summary_ = RunUncertaintyPropagation();
    }
    TSolveSummary summary_;
    Extended Partial(int i) const { return UncertaintySettings.Partials[static_cast<std::size_t>(i)]; }
};

TEST_F(UncertaintyPropagationTest, PerturbationStepsAreRelativeExceptAtZero) {
    EXPECT_EQ(PerturbedUp(2), 2 * 1.00001L);
    EXPECT_EQ(PerturbedDown(2), 2 * 0.99999L);
    EXPECT_NEAR(static_cast<double>(PerturbedUp(2)), 2.00002, 1E-15);
    EXPECT_EQ(PerturbedUp(0), 1E-5L);
    EXPECT_EQ(PerturbedDown(0), -1E-5L);
    EXPECT_EQ(PerturbedUp(-1E-6L), -1E-6L * 1.00001L);
    EXPECT_EQ(PerturbedDown(1E-300L), 1E-300L * 0.99999L);
}

// Small measured values: each partial derivative against the one worked out by hand,
// and the uncertainty from it, at values from 1E-5 to 1E-300 (a fixed step of 1E-5
// would make the cube's slope 3,300 times too large at 1E-7, and take the logarithm's
// and the root's arguments below 0).
TEST_F(UncertaintyPropagationTest, SmallMeasuredValuesGiveTheirOwnSlopes) {
    for (const char* a : {"1E-5", "2E-6", "1E-7", "1E-12", "1E-300"}) {
        const Extended x = std::strtold(a, nullptr);
        // Each its own result, so that no case starts from another's values. 2 + 5*a
        // changes below its digits for a step of a's own size below about 1E-9 (5 times
        // 1E-5 of a against 2^-44 of 2): its derivative there comes with the warning.
        const struct {
            std::string result, equation;
            Extended slope;
            bool resolved;
        } cases[] = {
            {"Yc", "Yc = a^3", 3 * x * x, true},
            {"Yl", "Yl = ln(a)", 1 / x, true},
            {"Ys", "Ys = sqrt(a)", 0.5L / std::sqrt(x), true},
            {"Yp", "Yp = 5*a + 2", 5, x > 1E-10L},
        };
        for (const auto& c : cases) {
            Propagate(std::string("a = ") + a + "\r\n" + c.equation, c.result, {{"a", 0.01L}}, true);
            ASSERT_LE(ErrorCode, 0) << c.equation << " at " << a << ": " << MessageText;
            const bool warned = ErrorCode < 0 && MessageText.find("could not be resolved") != std::string::npos;
            EXPECT_EQ(warned, !c.resolved) << c.equation << " at " << a << ": " << MessageText;
            if (!c.resolved) continue;
            EXPECT_NEAR(static_cast<double>(Partial(1) / c.slope), 1, 1E-8) << c.equation << " at " << a;
            EXPECT_NEAR(static_cast<double>(Var(c.result)->Uncertainty / std::fabs(c.slope * 0.01L * x)), 1, 1E-8)
                << c.equation << " at " << a;
        }
    }
}

TEST_F(UncertaintyPropagationTest, LinearModelGivesItsCoefficientsAndTheRootSumSquare) {
    Propagate("x1 = 1\r\nx2 = 2\r\nY = 2 * x1 + 3 * x2", "Y", {{"x1", 0.1L}, {"x2", 0.2L}});
    ASSERT_TRUE(summary_.Converged()) << MessageText;
    EXPECT_EQ(summary_.Module, MainModule);
    EXPECT_NEAR(static_cast<double>(Partial(1)), 2, 1E-9);
    EXPECT_NEAR(static_cast<double>(Partial(2)), 3, 1E-9);
    EXPECT_NEAR(static_cast<double>(Var("Y")->Uncertainty), std::sqrt(0.04 + 0.36), 1E-9);  // 0.632...
    EXPECT_EQ(Var("Y")->UncertaintyRelative, 0);
    // The model is left at its solution, not a step away from it.
    EXPECT_EQ(ValueOf("x1"), 1);
    EXPECT_EQ(ValueOf("x2"), 2);
    EXPECT_NEAR(static_cast<double>(ValueOf("Y")), 8, 1E-12);
    EXPECT_EQ(Var("Y")->MeasuredOrder, 0);
    EXPECT_EQ(Var("x1")->MeasuredOrder, 1);
    EXPECT_EQ(Var("x2")->MeasuredOrder, 2);
}

// The units a property function gives the variable it sets are kept after the
// propagation, as a Solve gives them.
TEST_F(UncertaintyPropagationTest, VariablesSetByPropertyFunctionsKeepTheirUnits) {
    Propagate("T = 280\r\nh = enthalpy(Air, T=T)\r\nv = volume(Air, T=T, P=100)\r\n", "h", {{"T", 1}});
    ASSERT_TRUE(summary_.Converged()) << MessageText;
    EXPECT_EQ(Var("h")->Units, "kJ/kg");
    EXPECT_EQ(Var("v")->Units, "m^3/kg");
    EXPECT_NEAR(static_cast<double>(Var("h")->Uncertainty), 1.0396, 1E-3);
}

TEST_F(UncertaintyPropagationTest, RelativeUncertaintyCountsTimesTheValue) {
    // 1 % of x = 50 is 0.5; dY/dx = 2 x = 100, so U = 50.
    Propagate("x = 50\r\nY = x^2", "Y", {{"x", 0.01L}}, true);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(Partial(1)), 100, 1E-6);
    EXPECT_NEAR(static_cast<double>(Var("Y")->Uncertainty), 50, 1E-6);
    EXPECT_EQ(Var("Y")->UncertaintyRelative, 0);
}

TEST_F(UncertaintyPropagationTest, AZeroValueIsMovedByAnAbsoluteStep) {
    // Y = x^2 + 3 x at x = 0: the central difference over +-1E-5 gives 3 exactly.
    Propagate("x = 0\r\nY = x^2 + 3 * x", "Y", {{"x", 0.5L}});
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(Partial(1)), 3, 1E-9);
    EXPECT_NEAR(static_cast<double>(Var("Y")->Uncertainty), 1.5, 1E-9);
}

TEST_F(UncertaintyPropagationTest, ANonlinearBlockIsSolvedAgainForEachStep) {
    // Y solves Y^3 + Y = x: dY/dx = 1 / (3 Y^2 + 1) = 1/13 at x = 10 (Y = 2). Each
    // solve stops within the residual tolerance (1E-6), so the difference quotient
    // over the step of 1E-4 is good to some 1E-4 of its value.
    Propagate("x = 10\r\nY^3 + Y = x", "Y", {{"x", 1.3L}});
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(ValueOf("Y")), 2, 1E-6);
    EXPECT_NEAR(static_cast<double>(Partial(1)), 1.0 / 13, 1E-5);
    EXPECT_NEAR(static_cast<double>(Var("Y")->Uncertainty), 0.1, 1E-5);
}

TEST_F(UncertaintyPropagationTest, AFailingSolveIsReportedAndLeavesTheUncertaintyAlone) {
    // Moving x below zero makes ln fail while the derivative is formed.
    Propagate("x = 0\r\nY = ln(x + 1E-6) + x", "Y", {{"x", 0.1L}});
    EXPECT_EQ(summary_.Termination, TSolveTermination::Failed);
    EXPECT_EQ(summary_.MessageId, ErrorCode);
    EXPECT_EQ(Var("Y")->Uncertainty, BlankValue);
    EXPECT_FALSE(platform_.shownBoxes.empty());
}

TEST_F(UncertaintyPropagationTest, SingleRunListsSplitIntoFixedAndCalculatedVariables) {
    SetCalculationMode(TCalculationMode::Uncertainty);
    Solve("x1 = 1\r\nx2 = 2\r\nY = 2 * x1 + 3 * x2\r\nW = Y^2", TCompileIntent::Uncertainty);
    ASSERT_EQ(ErrorCode, 0);
    auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(MeasuredCandidates(false)), sorted({FindVariable("x1"), FindVariable("x2")}));
    EXPECT_EQ(sorted(CalculatedCandidates(false)), sorted({FindVariable("Y"), FindVariable("W")}));
}

}  // namespace
}  // namespace qel
