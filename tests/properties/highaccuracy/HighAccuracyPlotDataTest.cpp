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

// Every request of R134a_ha's diagrams gives the points it gave when these were written
// down (K, kPa, kJ/kg): the dome, the isobars below and above Pc, the isotherms below and
// above Tc, the quality lines, the isochore, the isentropes and the line values.
TEST_F(HighAccuracyPlotDataTest, EveryRequestKeepsItsPoints) {
    const PlotPin pins[] = {
        {1, 0.2L, 1, 4, 18L, 0, 0.00196850393701L, 0, 4451.1818685L, 0},
        {10, 0.2L, 1, 4, 2733.49022583L, 0, 69.9707753242L, 0, 4255.53132132L, 0},
        {20, 0.2L, 1, 4, 2733.49022583L, 0, 69.9707753242L, 0, 4255.53132132L, 0},
        {70, 0.2L, 1, 4, 2733.49022583L, 0, 69.9707753242L, 0, 4255.53132132L, 0},
        {30, 0.2L, 1, 4, 327.299862396L, 0, 238.674835932L, 0, 1118.02388079L, 0},
        {40, 0.2L, 1, 4, 327.299862396L, 0, 238.674835932L, 0, 1118.02388079L, 0},
        {60, 0.2L, 1, 6, 3653.1L, 0, 5L, 0, 4985.08127359L, 0},
        {15, 0.2L, 1, 6, 0.00219006771477L, 0, 0.719762022199L, 0, 1.15505664089L, 0},
        {25, 0.2L, 1, 4, 1.66L, 0, 1.78L, 0, 6.88L, 0},
        {35, 0.2L, 1, 4, 1.6L, 0, 1.9L, 0, 7L, 0},
        {45, 0.2L, 1, 5, 1.7L, 0, 2.1L, 0, 9.5L, 0},
        {11, 0, 1, 27, 0.723518982383L, 220L, 1.55818196736L, 374.179899L, 31.7147607508L, 8323.69133477L},
        {61, 0, 1, 27, 1.12838830138L, 237.108613378L, 1.55818196736L, 388.1744347L, 35.5220504752L, 8095.60222995L},
        {12, 0, 1, 24, 1.55818196736L, 374.179899L, 1.80272166245L, 212.291005L, 40.994138488L, 7197.6895952L},
        {62, 0, 1, 24, 1.55818196736L, 388.1744347L, 1.80272166245L, 360.72025603L, 40.994138488L, 9660.84204897L},
        {21, 0, 1, 15, 0.000687244489246L, 220L, 0.00190861752212L, 374.179899L, 0.0148962780455L, 4603.39118867L},
        {71, 0, 1, 15, 131.794266918L, 220L, 388.1744347L, 374.179899L, 3852.3340842L, 4603.39118867L},
        {22, 0, 1, 21, 0.00190861752212L, 374.179899L, 0.719762022199L, 220L, 2.22242652064L, 6384.503297L},
        {72, 0, 1, 21, 388.1744347L, 374.179899L, 365.590445841L, 220L, 8509.87864321L, 6384.503297L},
        {31, 0, 1, 14, 0.000687244489246L, 24.4329132679L, 0.00190868699926L, 4058.999999L, 0.0139025238631L, 20859.43185L},
        {41, 0, 1, 14, 131.794266918L, 24.4329132679L, 388.176664282L, 4058.999999L, 3509.05348382L, 20859.43185L},
        {32, 0, 1, 28, 0.00190868699926L, 4058.999999L, 0.719762022199L, 24.4329132679L, 3.9329913777L, 32547.6490787L},
        {42, 0, 1, 28, 388.176664282L, 4058.999999L, 365.590445841L, 24.4329132679L, 11190.42946L, 32547.6490787L},
        {13, 1000L, 1, 22, 1.18770572612L, 312.559612482L, 2.22126083205L, 499.999982776L, 42.479969983L, 8730.64124677L},
        {13, 6000L, 1, 22, 2.03370129956L, 500L, 1.22285377623L, 323.55675979L, 35.8221058682L, 8847.61872775L},
        {63, 1000L, 1, 22, 2.22126087274L, 623.445911576L, 1.39633362902L, 320.732923351L, 39.7935393719L, 10102.3055049L},
        {73, 1000L, 1, 22, 255.52880212L, 312.559612482L, 623.445891231L, 499.999982776L, 11042.8615226L, 8730.64124677L},
        {23, 1000L, 1, 12, 0.000870160111897L, 312.559612482L, 0.0395548763322L, 500.000000001L, 0.330176915476L, 4716.57420581L},
        {23, 6000L, 1, 12, 0.00563685121828L, 500L, 0.00125002363655L, 380.228886681L, 0.041321249129L, 5173.84870874L},
        {33, 300L, 1, 19, 0.000777651177209L, 20295L, 0.995777619565L, 24.4329132679L, 2.84826971596L, 60406.6737316L},
        {33, 400L, 1, 19, 0.00228830455711L, 5894.86767914L, 0.719762022199L, 45.1460793538L, 2.62566724174L, 31714.4674766L},
        {43, 300L, 1, 20, 240.790689582L, 20295L, 427.468930507L, 24.4329132679L, 6793.23169345L, 60614.6858421L},
        {43, 400L, 1, 36, 383.490649073L, 16838.1443303L, 519.915675566L, 24.4329132679L, 17639.2382256L, 98736.7616359L},
        {16, 0.01L, 1, 24, 2.09479050961L, 500L, 0.737282143128L, 220L, 36.3892675224L, 8316.486855L},
        {16, 1L, 1, 24, 2.48927079513L, 500L, 1.81385730754L, 220L, 47.5664704984L, 6895.19345746L},
        {14, 0.5L, 1, 12, 1.55804152648L, 366.666666667L, 1.25487308816L, 220L, 16.8878612125L, 3520L},
        {24, 0.5L, 1, 12, 0.00262647511262L, 366.666666667L, 0.360224633344L, 220L, 0.794031871562L, 3520L},
        {34, 0.5L, 1, 22, 0.00244965281814L, 3653.1L, 0.360224633344L, 24.4329132679L, 1.78239162444L, 17128.6806166L},
        {44, 0.5L, 1, 22, 388.404217097L, 3653.1L, 248.69235638L, 24.4329132679L, 6753.61228865L, 17128.6806166L},
        {64, 0.5L, 1, 22, 1.56118373492L, 388.404217097L, 1.25487308816L, 248.69235638L, 30.3944303769L, 6753.61228865L},
        {74, 0.5L, 1, 22, 388.404217097L, 368.966953146L, 248.69235638L, 220L, 6753.61228865L, 6187.16198084L},
        {26, 1.7L, 1, 22, 0.00137603128218L, 449.53216931L, 0.661416937789L, 220L, 2.65094030973L, 6889.61873142L},
        {36, 1.7L, 1, 22, 0.00137603128218L, 16236L, 0.661416937789L, 24.4329132679L, 2.65094030973L, 60931.0919561L},
        {46, 1.7L, 1, 22, 465.267067494L, 16236L, 346.620432962L, 24.4329132679L, 8931.82982165L, 60931.0919561L},
        {76, 1.7L, 1, 22, 465.267067494L, 449.53216931L, 346.620432962L, 220L, 8931.82982165L, 6889.61873142L},
        {99, 1.7L, 1, 22, 0.000520734751042L, 748.3598L, 0.661416937789L, 220L, 1.00686474733L, 10651.9578L},
    };
    auto fluid = Fluid(kR134aHa);
    for (const PlotPin& pin : pins) ExpectPin(*fluid, pin);
}

}  // namespace
}  // namespace qel::test
