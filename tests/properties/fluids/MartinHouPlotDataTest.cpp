// Property-plot data of the Martin-Hou fluids: the diagram data, the low end of the
// lines, the blend's dome top, the curves' point counts and the requests left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "core/base/RunState.h"
#include "properties/PlotDataCalls.h"
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

class MartinHouPlotDataTest : public MartinHouFluidTest, protected PlotDataCalls {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(true, true);  // R, psia, Btu/lbm
    }
};

TEST_F(MartinHouPlotDataTest, DiagramData) {
    auto r134a = Fluid(siR134a);
    Plot(*r134a, 1);
    ASSERT_EQ(n_, 4);
    EXPECT_NEAR(values_[0], 102.03L, 1e-12L);
    EXPECT_NEAR(values_[1], 673.65L, 1e-9L);
    EXPECT_NEAR(values_[2], 589.8L, 1e-9L);
    EXPECT_NEAR(values_[3], 0.2603L, 0.00005L);
    auto r410a = Fluid(siR410A);
    Plot(*r410a, 1);
    EXPECT_NEAR(values_[3], 0.2553L, 0.00005L);
}

// The lines start at the smaller of 420 R and 0.65 Tc: the first point of the liquid
// line of the T-s dome lies there.
TEST_F(MartinHouPlotDataTest, LowEndOfTheLines) {
    struct Case {
        int32_t substance;
        Extended tlow;
    } cases[] = {{siAmmonia, 420}, {siR13, 0.65L * 543.6L}};
    for (const auto& c : cases) {
        auto fluid = Fluid(c.substance);
        Plot(*fluid, 11);
        ASSERT_EQ(ErrorCode, 0) << c.substance;
        ASSERT_EQ(count_, 17);
        EXPECT_NEAR(ys_[0], c.tlow, 1e-6L) << c.substance;
    }
}

// The vapour line of a blend starts 1 R further below Tc than a pure fluid's.
TEST_F(MartinHouPlotDataTest, BlendDomeTop) {
    auto r134a = Fluid(siR134a);
    Plot(*r134a, 12);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(count_, 13);
    EXPECT_NEAR(ys_[0], 673.65L - 0.0001L, 1e-6L);
    auto r410a = Fluid(siR410A);
    Plot(*r410a, 12);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(ys_[0], 621.5L - 1.0001L, 1e-6L);
}

// An isobar above Pc keeps only the states that were found, and says how many: R134a
// finds all 14 at 800 psia; R410A's vapour fit fails next to its critical temperature
// there, so some tries are left out. Every point kept lies on the isobar.
TEST_F(MartinHouPlotDataTest, IsobarAbovePcKeepsTheStatesFound) {
    struct Case {
        int32_t substance;
        bool complete;
    } cases[] = {{siR134a, true}, {siR410A, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.substance);
        auto fluid = Fluid(c.substance);
        values_[0] = 800;  // psia
        Plot(*fluid, 13);
        ASSERT_EQ(count_, static_cast<int32_t>(xs_.size()));
        ASSERT_EQ(ys_.size(), xs_.size());
        if (c.complete) {
            EXPECT_EQ(count_, 14);
        } else {
            EXPECT_LT(count_, 14);
            EXPECT_GT(count_, 3);
        }
        const std::vector<Extended> s = xs_, T = ys_;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(s[i], s[i - 1]) << i;  // from the hot end down
            }
            EXPECT_NEAR(Call(*fluid, &TFluidObject::Temperature, piPressure, 800, piEntropy, s[i]), T[i], 1e-3L) << i;
            EXPECT_EQ(ErrorCode, 0) << i;
        }
    }
}

// An isochore counts the points it keeps.
TEST_F(MartinHouPlotDataTest, IsochoreCountsItsPoints) {
    auto r134a = Fluid(siR134a);
    values_[0] = 0.5L;  // ft3/lbm
    Plot(*r134a, 16);
    EXPECT_EQ(count_, static_cast<int32_t>(xs_.size()));
    EXPECT_GT(count_, 12);
    // From 1.25 Tc down through the saturated vapour of that volume to the low end.
    EXPECT_NEAR(ys_.front(), 1.25L * 673.65L, 1e-6L);
    for (std::size_t i = 1; i < ys_.size(); ++i) EXPECT_LT(ys_[i], ys_[i - 1]) << i;
}

// Code 41 leaves the enthalpy of its last point in Values[10], where code 42 starts.
TEST_F(MartinHouPlotDataTest, VapourLineStartsWhereTheLiquidLineEnded) {
    auto r22 = Fluid(siR22);
    Plot(*r22, 41);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(count_, 18);
    const Extended h = values_[9];
    EXPECT_EQ(xs_.back(), h);
    Plot(*r22, 42);
    ASSERT_GT(count_, 0);
    EXPECT_EQ(xs_[0], h);
    EXPECT_NEAR(ys_[0], 721.9L, 1e-9L);  // Pc
}

TEST_F(MartinHouPlotDataTest, OtherRequestsChangeNothing) {
    auto r134a = Fluid(siR134a);
    for (int32_t code : {51, 52, 53, 70, 71, 72, 73, 74, 75, 76, 65, 66}) {
        TPlotValues before{};
        for (int i = 0; i < 10; ++i) before[i] = i + 0.5L;
        values_ = before;
        n_ = 3;
        count_ = 7;
        xs_ = {1, 2};
        ys_ = {3};
        r134a->PlotData(code, n_, values_, count_, xs_, ys_);
        EXPECT_EQ(values_, before) << code;
        EXPECT_EQ(n_, 3);
        EXPECT_EQ(count_, 7);
        EXPECT_EQ(xs_.size(), 2u);
        EXPECT_EQ(ys_.size(), 1u);
    }
}

// A saturated point that never evaluates is given up, with a message, not retried forever.
TEST_F(MartinHouPlotDataTest, FailingSaturatedPointIsGivenUp) {
    TMartinHouCoefficients record = martinhou::BuiltinMartinHouRecord(9);
    record[8] = std::nan("");  // no saturation pressure anywhere
    auto fluid = Fluid(siR134a);
    fluid->Coefficients = &record;
    // The liquid lines by temperature (T-v) and by pressure (P-v).
    for (int32_t code : {21, 31}) {
        Plot(*fluid, code);
        EXPECT_EQ(ErrorCode, ErrPropertyNotConverged) << code;
        EXPECT_LT(count_, 18) << code;
    }
    // Esc stops the retries at once.
    AbortRequested = 1;
    Plot(*fluid, 21);
    AbortRequested = 0;
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

}  // namespace
}  // namespace qel::test
