// The saturated states of the Martin-Hou R407C against the saturation table of its
// reference equation (Lemmon's pseudo-pure equation with its bubble and dew
// equations), at states between the rows its latent heat was fitted to, and the
// refusal above the temperature up to which that fit holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "core/errors/MessageIds.h"
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

class MartinHouBlendSaturation : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
    }
    Extended At(TFluidObject& fluid, TOperation op, Extended T, Extended x) {
        return Call(fluid, op, piTemperature, T, piQuality, x);
    }
};

// T (K), h'' - h' (J/kg) and s'' - s' (J/(kg K)) of the dew vapour and the bubble
// liquid at the same temperature.
struct TLatentRow {
    double T, dh, ds;
};
constexpr TLatentRow LatentRows[] = {
    {205, 261932.3, 1302.6035}, {245, 233257.7, 966.1492}, {285, 197760.9, 701.8280},
    {305, 174948.6, 579.3650},  {325, 145807.7, 452.5680}, {335, 127115.4, 382.5310},
};

// The latent heat was 7 % high near 333 K: the saturated liquid is formed from the
// vapour at the bubble pressure, which the polynomial now allows for. The entropy
// difference cannot follow both (one polynomial serves h and s): within 1.7 %.
TEST_F(MartinHouBlendSaturation, R407CLatentHeatFollowsTheReferenceTable) {
    auto r407c = Fluid(siR407C);
    for (const TLatentRow& r : LatentRows) {
        const Extended hg = At(*r407c, &TFluidObject::Enthalpy, r.T, 1);
        ASSERT_EQ(ErrorCode, 0) << r.T;
        const Extended hf = At(*r407c, &TFluidObject::Enthalpy, r.T, 0);
        ASSERT_EQ(ErrorCode, 0) << r.T;
        EXPECT_NEAR((hg - hf) * 1000 / r.dh, 1, 2e-3) << r.T;
        const Extended sg = At(*r407c, &TFluidObject::Entropy, r.T, 1);
        const Extended sf = At(*r407c, &TFluidObject::Entropy, r.T, 0);
        EXPECT_NEAR((sg - sf) * 1000 / r.ds, 1, 0.017) << r.T;
    }
}

// Above 340 K the record has no vapour at the bubble pressure: saturated and
// two-phase states are refused with the limit, a superheated vapour is not.
TEST_F(MartinHouBlendSaturation, R407CRefusesSaturatedStatesAboveItsFit) {
    auto r407c = Fluid(siR407C);
    At(*r407c, &TFluidObject::Enthalpy, 340, 0);
    EXPECT_EQ(ErrorCode, 0);
    for (const Extended x : {0.0L, 0.5L, 1.0L}) {
        At(*r407c, &TFluidObject::Enthalpy, 345, x);
        EXPECT_EQ(ErrorCode, ErrBlendSaturationRange) << static_cast<double>(x);
        EXPECT_EQ(MessageParams[1], "340");
        EXPECT_EQ(MessageParams[2], "345");
    }
    Call(*r407c, &TFluidObject::Enthalpy, piTemperature, 350, piPressure, 1000);
    EXPECT_EQ(ErrorCode, 0);
}

// A liquid below 340 K at a pressure whose bubble temperature lies above it is found
// from that pressure with its own h, u, s or v: the saturated states at that pressure
// are none of the fluid's (the latent heat carried past 340 K made the liquid at
// 338.862 K and 3843.25 kPa look two-phase at 349 K, refused with the limit).
TEST_F(MartinHouBlendSaturation, R407CLiquidBelowItsLimitIsFoundFromItsPressure) {
    auto r407c = Fluid(siR407C);
    const Extended P340 = At(*r407c, &TFluidObject::Pressure, 340, 0);
    ASSERT_EQ(ErrorCode, 0);
    for (const Extended T : {300.0L, 330.0L, 338.862L, 339.9L})
        for (const Extended P : {P340 * 1.02L, 3843.25L, P340 * 1.3L, 2 * P340}) {
            Call(*r407c, &TFluidObject::Enthalpy, piTemperature, T, piPressure, P);
            ASSERT_EQ(ErrorCode, 0) << T << " K, " << P << " kPa";
            ASSERT_EQ(MartinHouState[piQuality], -100) << T << " K, " << P << " kPa";
            const Extended values[] = {0, 0, 0, MartinHouState[piEnthalpy], MartinHouState[piIntEnergy],
                                       MartinHouState[piEntropy], MartinHouState[piVolume]};
            for (const TPropertyIndicator kind : {piEnthalpy, piIntEnergy, piEntropy, piVolume}) {
                BlankMartinHouState();
                const Extended found = Call(*r407c, &TFluidObject::Temperature, piPressure, P, kind, values[kind]);
                EXPECT_EQ(ErrorCode, 0) << T << " K, " << P << " kPa from " << PropertyIndicatorLetters[kind - 1];
                EXPECT_NEAR(found, T, 1e-5L * T) << P << " kPa from " << PropertyIndicatorLetters[kind - 1];
            }
        }
    // The state itself.
    EXPECT_NEAR(Call(*r407c, &TFluidObject::Temperature, piPressure, 3843.25L, piEnthalpy, 158.44187224012253L),
                338.862L, 1e-3L);
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel::test
