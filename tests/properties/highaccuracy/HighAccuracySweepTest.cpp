// Every high-accuracy fluid the factory offers, swept over a grid of states across its
// range (liquid, vapour, two-phase, supercritical, next to TMin, TMax, PMax and just
// below TCritical): each call gives a finite value or a message, never NaN, and a state
// given by T and P inside the range solves or says that it did not converge. The h-s
// search, whose trial states may stray below TMin, must return the state it was given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace qel::test {
namespace {

class HighAccuracySweepTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        ClearFlashStateCache();
    }
};

struct Call {
    TOperation op;
    TPropertyIndicator k1;
    Extended v1;
    TPropertyIndicator k2;
    Extended v2;
};

// The value of a call, or nothing when it reported a message; a NaN or an infinite
// value without a message fails the test.
bool Evaluate(THighAccuracyFluid& fluid, const Call& c, const char* what, Extended& value) {
    ClearErrorState();
    value = CallProperty(fluid, c.op, c.k1, c.v1, c.k2, c.v2);
    if (ErrorCode != 0) return false;
    EXPECT_TRUE(std::isfinite(value)) << what << " of substance " << fluid.SubstanceIndex << " at ("
                                      << static_cast<double>(c.v1) << ", " << static_cast<double>(c.v2) << ")";
    return std::isfinite(value);
}

// T(h, s) of a state given by T and P: either a message, or a temperature within the
// fluid's range whose state has that h and s (a temperature below TMin printed as an
// answer is the fault this guards against).
void CheckEnthalpyEntropyRoundTrip(THighAccuracyFluid& fluid, Extended T, Extended P, Extended h, Extended s) {
    const auto where = [&] {
        return "substance " + std::to_string(fluid.SubstanceIndex) + " at " + std::to_string(static_cast<double>(T)) +
               " K, " + std::to_string(static_cast<double>(P)) + " kPa";
    };
    Extended tFound = 0, pFound = 0;
    // Otherwise the answer would come from the state just computed, not from a search.
    ClearFlashStateCache();
    if (!Evaluate(fluid, {&TFluidObject::Temperature, piEnthalpy, h, piEntropy, s}, "T(h,s)", tFound)) {
        EXPECT_TRUE(ErrorCode == ErrTemperatureRange || ErrorCode == ErrInconsistentWithS ||
                    ErrorCode == ErrPropertyNotConverged)
            << where() << ": message " << ErrorCode;
        return;
    }
    // A state at TMin is found to the search's tolerance, a millionth either side.
    ASSERT_TRUE(tFound >= fluid.TMin * (1 - 1E-6L) && tFound <= fluid.TMax * (1 + 1E-6L))
        << where() << ": T(h,s) = " << static_cast<double>(tFound) << " K outside " << static_cast<double>(fluid.TMin)
        << " .. " << static_cast<double>(fluid.TMax);
    if (!Evaluate(fluid, {&TFluidObject::Pressure, piEnthalpy, h, piEntropy, s}, "P(h,s)", pFound)) return;
    // A two-phase answer has the saturation pressure at its T, which gives no phase back.
    const Extended x = FlashStateCache[piQuality];
    if (x >= 0 && x <= 1) return;
    Extended hBack = 0, sBack = 0;
    tFound = std::fmin(std::fmax(tFound, fluid.TMin), fluid.TMax);
    pFound = std::fmin(pFound, fluid.PMax);
    if (!Evaluate(fluid, {&TFluidObject::Enthalpy, piTemperature, tFound, piPressure, pFound}, "h(T,P)", hBack)) {
        // A state on the saturation line (at the triple point, say) has no phase from T and P.
        ASSERT_EQ(ErrorCode, ErrAtSaturation) << where();
        return;
    }
    ASSERT_TRUE(Evaluate(fluid, {&TFluidObject::Entropy, piTemperature, tFound, piPressure, pFound}, "s(T,P)", sBack))
        << where() << ": message " << ErrorCode;
    EXPECT_NEAR(static_cast<double>(hBack), static_cast<double>(h), 1E-4 * (1 + std::fabs(static_cast<double>(h))))
        << where() << ": T(h,s) = " << static_cast<double>(tFound) << " K";
    EXPECT_NEAR(static_cast<double>(sBack), static_cast<double>(s), 1E-6 * (1 + std::fabs(static_cast<double>(s))))
        << where() << ": T(h,s) = " << static_cast<double>(tFound) << " K";
}

// Compressed liquids and superheated vapours of every high-accuracy fluid, each found
// from its h and s alone (nothing computed before it): 20 liquids at five temperatures
// between TMin and 0.9 Tc, from just above the vapour pressure to six critical
// pressures (at most PMax), and 20 vapours at the same temperatures below the vapour
// pressure. R32 refused 10 of 20 such liquids, after seconds each. (Above PMax a
// liquid is taken at PMax.)
TEST_F(HighAccuracySweepTest, LiquidsAndVapoursAreFoundFromHAndSAlone) {
    for (const int32_t index : {28, 29, 31, 33, 34, 37, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62}) {
        std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
        auto* fluid = dynamic_cast<THighAccuracyFluid*>(object.get());
        ASSERT_NE(fluid, nullptr) << index;
        const Extended tMin = fluid->TMin, tc = fluid->TCritical, pc = fluid->PCritical, pMax = fluid->PMax;
        for (const Extended share : {0.1L, 0.3L, 0.5L, 0.7L, 0.9L}) {
            const Extended T = tMin + share * (0.9L * tc - tMin);
            Extended ps = 0;
            ASSERT_TRUE(Evaluate(*fluid, {&TFluidObject::Pressure, piTemperature, T, piQuality, 0}, "Ps(T)", ps));
            std::vector<Extended> pressures = {1.5L * ps + 10, std::fmin(1.2L * pc, pMax), std::fmin(3 * pc, pMax),
                                               std::fmin(6 * pc, pMax)};
            for (const Extended f : {0.01L, 0.1L, 0.5L, 0.9L}) pressures.push_back(f * ps);
            for (const Extended P : pressures) {
                if (P < 1E-6L) continue;
                const std::string where = "substance " + std::to_string(index) + " at " +
                                          std::to_string(static_cast<double>(T)) + " K, " +
                                          std::to_string(static_cast<double>(P)) + " kPa";
                Extended h = 0, s = 0, tFound = 0, pFound = 0;
                ASSERT_TRUE(Evaluate(*fluid, {&TFluidObject::Enthalpy, piTemperature, T, piPressure, P}, "h", h)) << where;
                ASSERT_TRUE(Evaluate(*fluid, {&TFluidObject::Entropy, piTemperature, T, piPressure, P}, "s", s)) << where;
                ClearFlashStateCache();
                EXPECT_TRUE(Evaluate(*fluid, {&TFluidObject::Temperature, piEnthalpy, h, piEntropy, s}, "T", tFound))
                    << where << ": message " << ErrorCode;
                EXPECT_NEAR(static_cast<double>(tFound), static_cast<double>(T), 1E-5 * static_cast<double>(T)) << where;
                // The pressure of the state just found.
                EXPECT_TRUE(Evaluate(*fluid, {&TFluidObject::Pressure, piEnthalpy, h, piEntropy, s}, "P", pFound))
                    << where << ": message " << ErrorCode;
                EXPECT_NEAR(static_cast<double>(pFound), static_cast<double>(P), 1E-3 * static_cast<double>(P)) << where;
            }
        }
    }
}

TEST_F(HighAccuracySweepTest, EveryStateGivesAValueOrAMessage) {
    std::vector<int32_t> swept;
    for (int32_t index = 28; index <= 62; ++index) {
        std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
        auto* fluid = dynamic_cast<THighAccuracyFluid*>(object.get());
        if (!fluid) continue;
        swept.push_back(index);
        const Extended tMin = fluid->TMin, tMax = fluid->TMax, tc = fluid->TCritical;
        const Extended pc = fluid->PCritical, pMax = fluid->PMax;
        const std::vector<Extended> temperatures = {tMin,           tMin * 1.001L, (tMin + tc) / 2, 0.9L * tc,
                                                    0.999L * tc,    tc,            1.01L * tc,      (tc + tMax) / 2,
                                                    tMax * 0.999L,  tMax};
        const std::vector<Extended> pressures = {0.01L, 1, 100, pc / 2, pc, 2 * pc, pMax / 2, pMax};
        for (const Extended T : temperatures) {
            for (const Extended P : pressures) {
                Extended h = 0, s = 0, v = 0;
                const bool solved = Evaluate(*fluid, {&TFluidObject::Enthalpy, piTemperature, T, piPressure, P}, "h(T,P)", h);
                if (!solved) {
                    EXPECT_TRUE(ErrorCode == ErrTemperatureRange || ErrorCode == ErrPressureRange || ErrorCode == ErrPropertyNotConverged)
                        << "substance " << index << " at " << static_cast<double>(T) << " K, "
                        << static_cast<double>(P) << " kPa: message " << ErrorCode;
                    continue;
                }
                if (!Evaluate(*fluid, {&TFluidObject::Entropy, piTemperature, T, piPressure, P}, "s(T,P)", s)) continue;
                if (!Evaluate(*fluid, {&TFluidObject::Volume, piTemperature, T, piPressure, P}, "v(T,P)", v)) continue;
                Extended value = 0;
                // The same state from the pairs the flash solver searches on.
                Evaluate(*fluid, {&TFluidObject::Temperature, piPressure, P, piEnthalpy, h}, "T(P,h)", value);
                Evaluate(*fluid, {&TFluidObject::Temperature, piPressure, P, piEntropy, s}, "T(P,s)", value);
                Evaluate(*fluid, {&TFluidObject::Pressure, piTemperature, T, piVolume, v}, "P(T,v)", value);
                // Searched afresh for compressed liquids next to TMin, which have a
                // second h-s state below the range; elsewhere the state just computed
                // answers.
                if (T == tMin && P == 2 * pc)
                    CheckEnthalpyEntropyRoundTrip(*fluid, T, P, h, s);
                else
                    Evaluate(*fluid, {&TFluidObject::Temperature, piEnthalpy, h, piEntropy, s}, "T(h,s)", value);
            }
            if (T >= tc) continue;
            for (const Extended x : {0.0L, 0.5L, 1.0L}) {
                Extended value = 0;
                Evaluate(*fluid, {&TFluidObject::Enthalpy, piTemperature, T, piQuality, x}, "h(T,x)", value);
                Evaluate(*fluid, {&TFluidObject::Volume, piTemperature, T, piQuality, x}, "v(T,x)", value);
            }
        }
        for (const Extended P : pressures) {
            if (P >= pc) continue;
            for (const Extended x : {0.0L, 0.5L, 1.0L}) {
                Extended value = 0;
                Evaluate(*fluid, {&TFluidObject::Temperature, piPressure, P, piQuality, x}, "T(P,x)", value);
            }
        }
    }
    // Every high-accuracy fluid, R744 besides CarbonDioxide.
    const std::vector<int32_t> all = {28, 29, 31, 33, 34, 37, 43, 47, 48, 49, 50, 51,
                                      52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};
    EXPECT_EQ(swept, all);
}

// cp and the isentropic index at the critical temperature itself and a little either
// side, on isobars away from the critical pressure, where both change smoothly with T:
// each against the slope of h over +-1E-4 Tc (computed apart, from h at T other than
// Tc), and cp(Tc) between its neighbours. At T = Tc exactly the density was solved a
// millionth of Tc higher, and cp came out 16 % high (R134a_ha at 2000 kPa).
TEST_F(HighAccuracySweepTest, SpecHeatAndIsentropicIndexAreContinuousThroughTc) {
    for (int32_t index = 28; index <= 62; ++index) {
        std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
        auto* fluid = dynamic_cast<THighAccuracyFluid*>(object.get());
        if (!fluid) continue;
        const Extended tc = fluid->TCritical, pc = fluid->PCritical;
        for (const Extended share : {0.2L, 0.5L, 1.5L, 2.5L}) {
            const Extended P = share * pc;
            if (P > fluid->PMax) continue;
            const auto at = [&](TOperation op, Extended T) {
                Extended value = NAN;
                ClearFlashStateCache();
                // A message (RC318's liquid just below Tc above Pc does not converge) is
                // no value to compare; a value is.
                if (!Evaluate(*fluid, {op, piTemperature, T, piPressure, P}, "at Tc", value)) return double(NAN);
                return static_cast<double>(value);
            };
            const std::string where = "substance " + std::to_string(index) + " at " + std::to_string(double(P)) + " kPa";
            // Steps in parts of Tc: helium's Tc is 5.2 K.
            const Extended step = 1E-4L * tc;
            const double slope =
                (at(&TFluidObject::Enthalpy, tc + step) - at(&TFluidObject::Enthalpy, tc - step)) / double(2 * step);
            for (const Extended dT : {-3E-5L * tc, 0.0L, 3E-6L * tc, 3E-5L * tc}) {
                const double cp = at(&TFluidObject::SpecHeat, tc + dT);
                if (std::isnan(cp) || std::isnan(slope)) {
                    std::printf("%s, Tc + %g: a message\n", where.c_str(), double(dT));
                    continue;
                }
                EXPECT_NEAR(cp / slope, 1, 2E-3) << where << ", Tc + " << double(dT);
            }
            const double below = at(&TFluidObject::IsentropicIndex, tc - 3E-5L * tc);
            const double above = at(&TFluidObject::IsentropicIndex, tc + 3E-5L * tc);
            const double k = at(&TFluidObject::IsentropicIndex, tc);
            if (!std::isnan(below + above + k)) { EXPECT_NEAR(k / ((below + above) / 2), 1, 2E-3) << where; }
        }
    }
}

}  // namespace
}  // namespace qel::test
