/*
 * Checks the water correlations by calling them directly, without a fluid object, in F, psia,
 * Btu/lb and ft3/lb. Forward results are compared with fixed numbers, and inverse functions are
 * fed forward results and must return the starting state. Errors show only as a fallback return
 * value together with the global ErrorCode, so the tests look at both.
 */
#include <gtest/gtest.h>
#include "core/errors/ErrorState.h"
#include "properties/basic/water/WaterCorrelations.h"
#include "support/QelTest.h"

namespace qel::test {
namespace {

class WaterCorrelationsTest : public QelTest {};

// Published steam-table values at atmospheric and moderate pressure.
TEST_F(WaterCorrelationsTest, SuperheatedSteamMatchesTheTables) {
    struct Case {
        Extended p, t, v, h, s;
    };
    for (const Case& c : {Case{14.696L, 300, 30.533L, 1192.83L, 1.81598L}, Case{100, 500, 5.5894L, 1279.13L, 1.70853L}}) {
        SCOPED_TRACE(static_cast<double>(c.t));
        EXPECT_NEAR(VaporVolume(c.p, c.t), c.v, 5e-4L);
        EXPECT_NEAR(VaporEnthalpy(c.p, c.t), c.h, 5e-3L);
        EXPECT_NEAR(VaporEntropy(c.p, c.t), c.s, 5e-6L);
    }
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(WaterCorrelationsTest, SaturationAtTheNormalBoilingPoint) {
    EXPECT_NEAR(SatLiquidEnthalpy(212), 180.07L, 5e-3L);
    EXPECT_NEAR(SatVaporEnthalpy(212), 1150.33L, 5e-3L);
    EXPECT_NEAR(WaterSaturationPressure(212), 14.69L, 0.01L);
    EXPECT_NEAR(WaterSatTemperature(14.696L), 212.0L, 0.05L);
    // The curve ends at its own critical pressure, above the reported 3200 psia.
    EXPECT_NEAR(WaterSaturationPressure(705.44L), 3206.7L, 0.5L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(WaterCorrelationsTest, IceBelowFreezingAndTheLowerLimit) {
    // The two points lie 0.0001 F either side of 32 F, where the ice fit takes over from the
    // liquid one. The pressures may differ by at most 1e-4 psia, so a change to either fit must
    // keep them joined there.
    const Extended above = WaterSaturationPressure(32.0001L);
    const Extended below = WaterSaturationPressure(31.9999L);
    EXPECT_NEAR(above, 0.0886L, 5e-4L);
    EXPECT_NEAR(below, above, 1e-4L);
    EXPECT_EQ(ErrorCode, 0);
    // Below 100 K the ice fit ends: ErrTemperatureRange names the kelvin value.
    EXPECT_EQ(WaterSaturationPressure(-300), 999);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    // (-300 + 459.67) / 1.8 = 88.71 K, below the 100 K limit.
    EXPECT_EQ(MessageParams[2], "88.71 K");
}

TEST_F(WaterCorrelationsTest, InverseFunctionsFindTheStateAgain) {
    EXPECT_NEAR(VaporTemperatureFromH(100, VaporEnthalpy(100, 500)), 500, 1e-6L);
    EXPECT_NEAR(VaporEnthalpyFromS(VaporEntropy(100, 500), 100), VaporEnthalpy(100, 500), 1e-6L);
    // The estimate is close enough to start from.
    EXPECT_NEAR(EnthalpyEstimateFromS(VaporEntropy(100, 500), 100), VaporEnthalpy(100, 500), 0.5L);
    for (Extended p : {0.5L, 20.0L, 1000.0L}) {
        const Extended t = WaterSatTemperature(p);
        // The tolerance is relative, so 0.5 psia is held to 5e-7 psia and 1000 psia to 1e-3.
        EXPECT_NEAR(WaterSaturationPressure(t), p, 1e-6L * p);
    }
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(WaterCorrelationsTest, VapourVolumeOutsideItsRangeSaysNotConverged) {
    for (Extended p : {0.0L, 14700.5L}) {
        // Cleared on each pass, since otherwise the code left by the first pressure could satisfy
        // the check for the second.
        ErrorCode = 0;
        EXPECT_EQ(VaporVolume(p, 300), 1);
        EXPECT_EQ(ErrorCode, ErrPropertyNotConverged);
    }
}

}  // namespace
}  // namespace qel::test
