// Property-plot data of the high-accuracy fluids: the diagram limits, the default
// isoline values, the point counts of the dome and isolines, the lines that must stay
// off the dome, the points whose state fails, and the requests left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/NitrogenFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/PlotDataCalls.h"
#include "properties/highaccuracy/TransportTestSupport.h"

namespace qel::test {
namespace {

constexpr int32_t kCarbonDioxide = 29, kR134aHa = 47;

// The equation of a real fluid whose saturation temperature cannot be found for
// pressures inside one window: every saturated state asked by pressure there fails.
class FailingWindowEquation : public highaccuracy::HelmholtzEquation {
public:
    FailingWindowEquation(const highaccuracy::HelmholtzEquation& real, Extended pLow, Extended pHigh)
        : HelmholtzEquation(real.Constants()), real_(real), low_(pLow), high_(pHigh) {}
    Extended Phi0(Extended t, Extended d) const override { return real_.Phi0(t, d); }
    Extended PhiR(Extended t, Extended d) const override { return real_.PhiR(t, d); }
    Extended PhiRDelta(Extended t, Extended d) const override { return real_.PhiRDelta(t, d); }
    Extended Phi0Tau(Extended t, Extended d) const override { return real_.Phi0Tau(t, d); }
    Extended PhiRTau(Extended t, Extended d) const override { return real_.PhiRTau(t, d); }
    Extended SatPressure(Extended T) const override { return real_.SatPressure(T); }
    Extended SatLiquidDensity(Extended T) const override { return real_.SatLiquidDensity(T); }
    Extended SatVaporDensity(Extended T) const override { return real_.SatVaporDensity(T); }
    Extended SatTemperature(Extended P, highaccuracy::KernelStatus& status) const override {
        if (P >= low_ && P <= high_) {
            status = highaccuracy::KernelStatus::NotConverged;
            return 0;
        }
        return real_.SatTemperature(P, status);
    }

private:
    const highaccuracy::HelmholtzEquation& real_;
    Extended low_, high_;
};

class HighAccuracyPlotDataTest : public HighAccuracyTransportTest, protected PlotDataCalls {
protected:
    void SetUp() override {
        HighAccuracyTransportTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        ClearFlashStateCache();
    }
    void TearDown() override {
        AbortRequested = 0;
        UseUnits(false, true);
        HighAccuracyTransportTest::TearDown();
    }
    static std::unique_ptr<THighAccuracyFluid> Fluid(int32_t index) {
        return std::unique_ptr<THighAccuracyFluid>(InitTabulatedFluid(index));
    }
    // A curve through one value (entry 1).
    void Line(THighAccuracyFluid& fluid, int32_t code, Extended value) {
        values_ = {};
        values_[0] = value;
        Plot(fluid, code, 1);
    }
    // The flash of one state in the user's units.
    static void State(THighAccuracyFluid& fluid, int32_t k1, Extended v1, int32_t k2, Extended v2) {
        ErrorCode = 0;
        int32_t wanted = piTemperature;
        while (wanted == k1 || wanted == k2) ++wanted;
        FlashState(fluid, 2, wanted, k1, k2, v1, v2);
    }
};

// The critical point of carbon dioxide (Tc 304.1282 K, Pc 7377.3 kPa, rho_c 467.6
// kg/m3) in the user's units and basis.
TEST_F(HighAccuracyPlotDataTest, DiagramLimitsAreInTheUsersUnits) {
    struct Case {
        bool english, molar;
        Extended Tc, Pc, vc, tol;
    } cases[] = {
        {false, false, 304.1282L, 7377.3L, 1 / 467.6L, 2e-4L},
        {true, false, 304.1282L * 1.8L, 7377.3L / 6.894757L, 16.018463L / 467.6L, 2e-4L},
        {false, true, 304.1282L, 7377.3L, 44.0098L / 467.6L, 2e-4L},
    };
    auto co2 = Fluid(kCarbonDioxide);
    for (const Case& c : cases) {
        UseUnits(c.english, true, c.molar);
        Plot(*co2, 1);
        ASSERT_EQ(n_, 4);
        EXPECT_EQ(values_[0], 18);
        EXPECT_NEAR(values_[1], c.Tc, c.tol * c.Tc) << c.english << c.molar;
        EXPECT_NEAR(values_[2], c.Pc, c.tol * c.Pc) << c.english << c.molar;
        EXPECT_NEAR(values_[3], c.vc, 2e-3L * c.vc) << c.english << c.molar;
    }
}

TEST_F(HighAccuracyPlotDataTest, CodesOutsideTheTablesLeaveEveryOutputAlone) {
    auto co2 = Fluid(kCarbonDioxide);
    for (int32_t code : {0, 2, 5, 9, 17, 19, 50, 53, 65, 66, 75, 77, 98, 100, -13}) {
        TPlotValues values{};
        values.fill(7);
        int32_t n = 3, count = 11;
        std::vector<Extended> xs{1, 2}, ys{3};
        co2->PlotData(code, n, values, count, xs, ys);
        EXPECT_EQ(n, 3) << code;
        EXPECT_EQ(count, 11) << code;
        for (Extended v : values) EXPECT_EQ(v, 7) << code;
        EXPECT_EQ(xs, (std::vector<Extended>{1, 2})) << code;
        EXPECT_EQ(ys, (std::vector<Extended>{3})) << code;
    }
}

// The range test is off only inside a request: a state outside the fluid's range is
// refused again right after, whatever the request was.
TEST_F(HighAccuracyPlotDataTest, RangeTestIsBackAfterEveryRequest) {
    auto co2 = Fluid(kCarbonDioxide);
    for (int32_t code : {1, 10, 15, 25, 35, 45, 60, 11, 12, 13, 16, 23, 33, 43, 14, 46, 99}) {
        values_.fill(0.5L);
        values_[0] = code == 13 || code == 23 ? 3000 : code == 33 || code == 43 ? 280 : code == 16 ? 0.01L : 1.5L;
        Plot(*co2, code, 1);
        EXPECT_FALSE(co2->SkipRangeCheck) << code;
        State(*co2, piTemperature, 100, piPressure, 100);  // below the triple point
        EXPECT_EQ(ErrorCode, ErrTemperatureRange) << code;
    }
}

// Every point of these curves is a state the fluid has: each curve holds the points
// of its table.
TEST_F(HighAccuracyPlotDataTest, CurvesHoldTheirTablesPoints) {
    struct Case {
        int32_t fluid, code;
        Extended value;
        int32_t points;
    } cases[] = {
        {kR134aHa, 11, 0, 27},   {kR134aHa, 61, 0, 27},   {kR134aHa, 12, 0, 24},   {kR134aHa, 21, 0, 15},
        {kR134aHa, 22, 0, 21},   {kR134aHa, 31, 0, 14},   {kR134aHa, 32, 0, 28},   {kR134aHa, 13, 1000, 22},
        {kR134aHa, 73, 1000, 22}, {kR134aHa, 23, 1000, 12}, {kR134aHa, 33, 300, 19}, {kR134aHa, 43, 300, 20},
        {kCarbonDioxide, 11, 0, 27}, {kCarbonDioxide, 32, 0, 28}, {kCarbonDioxide, 43, 320, 36},
    };
    for (const Case& c : cases) {
        auto fluid = Fluid(c.fluid);
        Line(*fluid, c.code, c.value);
        EXPECT_EQ(count_, c.points) << c.fluid << " code " << c.code;
        EXPECT_EQ(xs_.size(), static_cast<std::size_t>(count_)) << c.fluid << " code " << c.code;
        EXPECT_EQ(ys_.size(), xs_.size()) << c.fluid << " code " << c.code;
    }
}

// A point whose state fails is left out of every curve, also of those whose other
// points are all stored: the failed state's cache would put it at (999, 999).
TEST_F(HighAccuracyPlotDataTest, FailedPointsAreLeftOut) {
    auto real = Fluid(kR134aHa);
    const Extended P0 = real->SatPressure(real->PlotTMin), Pc = real->PCritical;
    // The window holds the second pressure of the P-v liquid line, P0 (Pc/P0)^(1/10),
    // and the twenty-first of the vapour line, P0 (Pc/P0)^(3/24), and no other point.
    const Extended p2 = P0 * std::pow(Pc / P0, 0.1L);
    FailingWindowEquation failing(real->Equation(), P0 * std::pow(Pc / P0, 0.099L), P0 * std::pow(Pc / P0, 0.126L));
    THighAccuracyFluid fluid(failing, THighAccuracyTypeData{kR134aHa, real->PlotTMin, real->PlotTMax});
    struct Case {
        int32_t code;
        int32_t points;
    } cases[] = {{31, 13}, {41, 13}, {32, 27}, {42, 27}};
    for (const Case& c : cases) {
        Plot(fluid, c.code);
        EXPECT_EQ(count_, c.points) << c.code;
        ASSERT_EQ(xs_.size(), static_cast<std::size_t>(count_)) << c.code;
        for (std::size_t i = 0; i < ys_.size(); ++i) {
            EXPECT_NE(xs_[i], FlashFailureValue) << c.code << " point " << i;
            EXPECT_LT(ys_[i], 1.001L * Pc) << c.code << " point " << i;
        }
    }
    // An isobar in the window has neither a liquid nor a vapour end: no points at all.
    Line(fluid, 13, p2);
    EXPECT_EQ(count_, 0);
    EXPECT_TRUE(xs_.empty());
}

// Above the critical pressure the T-s isobar runs down from its hot end and passes
// beside the dome: none of its points is a two-phase state.
TEST_F(HighAccuracyPlotDataTest, SupercriticalIsobarStaysOffTheDome) {
    for (int32_t index : {kCarbonDioxide, kR134aHa}) {
        auto fluid = Fluid(index);
        const Extended P = 1.5L * fluid->PCritical;
        Line(*fluid, 13, P);
        ASSERT_GT(count_, 10) << index;
        EXPECT_NEAR(ys_[0], fluid->PlotTMax, 1e-3L) << index;
        for (int32_t i = 1; i < count_; ++i) {
            EXPECT_LT(ys_[i], ys_[i - 1]) << index << " point " << i;
            EXPECT_LT(xs_[i], xs_[i - 1]) << index << " point " << i;
        }
        const std::vector<Extended> s = xs_, T = ys_;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (T[i] >= fluid->TCritical) continue;
            State(*fluid, piTemperature, T[i], piQuality, 0);
            EXPECT_LT(s[i], FlashStateCache[piEntropy]) << index << " T " << static_cast<double>(T[i]);
        }
    }
}

// The T-s line of quality 0.5 holds the grid temperatures below Tc, and no others.
TEST_F(HighAccuracyPlotDataTest, QualityLineStopsBelowTheCriticalPoint) {
    auto fluid = Fluid(kR134aHa);
    const Extended Th = fluid->PlotTMax, Tl = fluid->PlotTMin, Tc = fluid->TCritical;
    int32_t below = 0;
    for (int i = 0; i <= 21; ++i) below += Th + i / 21.0L * (Tl - Th) < Tc ? 1 : 0;
    Line(*fluid, 14, 0.5L);
    EXPECT_EQ(count_, below);
    for (Extended T : ys_) EXPECT_LT(T, Tc);
}

// The lowest default isobar of the h-s diagram is 5 kPa, or the vapour pressure at
// the low end of the diagram when that is lower; the highest 0.9 Pc.
TEST_F(HighAccuracyPlotDataTest, LowestDefaultIsobarOfTheHsDiagram) {
    for (int32_t index : {kCarbonDioxide, kR134aHa, 60 /* IsoPentane */}) {
        auto fluid = Fluid(index);
        const Extended P0 = fluid->SatPressure(fluid->PlotTMin);
        Plot(*fluid, 60);
        ASSERT_EQ(n_, 6);
        EXPECT_NEAR(values_[0], 0.9L * fluid->PCritical, 1e-9L * fluid->PCritical) << index;
        EXPECT_NEAR(values_[5], std::min<Extended>(5, P0), 1e-12L) << index;
        for (int i = 1; i < 6; ++i) EXPECT_LT(values_[i], values_[i - 1]) << index;
    }
}

// The default isentropes start at a round value and step by a round, non-zero step.
TEST_F(HighAccuracyPlotDataTest, DefaultIsentropesAreRound) {
    auto fluid = Fluid(kR134aHa);
    for (int32_t code : {25, 35, 45}) {
        Plot(*fluid, code);
        ASSERT_GE(n_, 4) << code;
        const Extended step = values_[1] - values_[0];
        EXPECT_NE(step, 0) << code;
        EXPECT_NEAR(step * 1E4L, std::round(step * 1E4L), 1e-6L) << code;
        EXPECT_NEAR(values_[0] * 1E4L, std::round(values_[0] * 1E4L), 1e-6L) << code;
        for (int i = 2; i < n_; ++i) EXPECT_NEAR(values_[i] - values_[i - 1], step, 1e-12L) << code;
    }
}

// Every high-accuracy fluid draws its dome and its default isobars of T-s, with every
// value finite and the dome's temperatures between Tc and the vapour line's last
// point, a twentieth of Tc - PlotTMin below PlotTMin.
TEST_F(HighAccuracyPlotDataTest, EveryFluidDrawsItsDome) {
    for (int32_t index : {28, 29, 31, 33, 34, 37, 43, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62}) {
        std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
        auto* fluid = dynamic_cast<THighAccuracyFluid*>(object.get());
        ASSERT_NE(fluid, nullptr) << index;
        Plot(*fluid, 10);
        ASSERT_EQ(n_, 4) << index;
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::isfinite(values_[i]) && values_[i] > 0 && values_[i] < fluid->PCritical) << index;
        }
        for (int32_t code : {11, 12}) {
            Plot(*fluid, code);
            EXPECT_GT(count_, 20) << index << " code " << code;
            for (int32_t i = 0; i < count_; ++i) {
                EXPECT_TRUE(std::isfinite(xs_[i])) << index << " code " << code << " point " << i;
                EXPECT_LE(ys_[i], fluid->TCritical) << index << " code " << code << " point " << i;
                const Extended lowest = fluid->PlotTMin - (fluid->TCritical - fluid->PlotTMin) / 20;
                EXPECT_GE(ys_[i], lowest - 1e-9L) << index << " code " << code << " point " << i;
            }
        }
    }
}

// Esc during a request ends it (every loop is bounded) with the range test back on.
TEST_F(HighAccuracyPlotDataTest, EscDuringARequestEndsIt) {
    auto fluid = Fluid(kCarbonDioxide);
    AbortRequested = 1;
    for (int32_t code : {11, 13, 33, 46}) {
        Line(*fluid, code, code == 13 ? 3000 : code == 33 ? 280 : 1.5L);
        EXPECT_EQ(xs_.size(), static_cast<std::size_t>(count_)) << code;
        EXPECT_FALSE(fluid->SkipRangeCheck) << code;
    }
    AbortRequested = 0;
}

}  // namespace
}  // namespace qel::test
