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

}  // namespace
}  // namespace qel::test
