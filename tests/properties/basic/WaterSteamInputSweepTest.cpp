// Every pair of inputs over values far inside and far outside the models' ranges:
// each call either reports a message or gives a state that its own T and P (or T and
// quality) give again. No input may crash, hang or give a number that is no state.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <memory>
#include "core/errors/ErrorState.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/water/WaterFluid.h"
#include "WaterTestSupport.h"

namespace qel::test {
namespace {

class WaterSteamInputSweepTest : public QelTest, public ::testing::WithParamInterface<bool> {};

void ExpectEveryAnswerIsAState(TFluidObject& object) {
    const Extended values[] = {-500, 0, 1e-9L, 0.5L, 1, 100, 373.15L, 705.44L, 3200, 23000, 1e30L};
    for (TPropertyIndicator k1 = piTemperature; k1 <= piQuality; ++k1) {
        for (TPropertyIndicator k2 = piTemperature; k2 <= piQuality; ++k2) {
            if (k1 == k2) continue;
            for (Extended v1 : values) {
                for (Extended v2 : values) {
                    ErrorCode = 0;
                    SteamStateCache[WaterCacheValidity] = 0;
                    CallProperty(object, &TFluidObject::Temperature, k1, v1, k2, v2);
                    if (ErrorCode > 0) continue;
                    std::array<Extended, 11> state = SteamStateCache;
                    const Extended x = state[7];
                    SCOPED_TRACE(std::to_string(k1) + "," + std::to_string(k2) + " " + std::to_string(double(v1)) +
                                 " " + std::to_string(double(v2)));
                    ASSERT_TRUE(x == QualitySuperheated || x == QualityLiquid || (x >= 0 && x <= 1));
                    const bool wet = x >= 0 && x <= 1;
                    ErrorCode = 0;
                    SteamStateCache[WaterCacheValidity] = 0;
                    const Extended h = CallProperty(object, &TFluidObject::Enthalpy, piTemperature, state[1],
                                                    wet ? piQuality : piPressure, wet ? x : state[2]);
                    if (ErrorCode == ErrWaterPressureTooHigh) ErrorCode = 0;  // the water model's pressure warning
                    if (ErrorCode == WarnComposed) ErrorCode = 0;  // steam beyond its tables' temperatures
                    ASSERT_EQ(ErrorCode, 0);
                    EXPECT_NEAR(h, state[3], 1e-3L * std::fabs(state[3]) + 0.05L);
                    EXPECT_NEAR(SteamStateCache[5], state[5], 1e-3L * std::fabs(state[5]) + 1e-4L);
                    EXPECT_NEAR(SteamStateCache[6], state[6], 2e-3L * std::fabs(state[6]));
                }
            }
        }
    }
}

TEST_P(WaterSteamInputSweepTest, WaterAnswersWithAStateOrAMessage) {
    UseUnits(GetParam(), !GetParam());
    std::unique_ptr<TWaterFluid> water(TWaterFluid::InitWaterFluid());
    ExpectEveryAnswerIsAState(*water);
}

TEST_P(WaterSteamInputSweepTest, SteamAnswersWithAStateOrAMessage) {
    UseUnits(GetParam(), !GetParam());
    std::unique_ptr<TSteamNBSFluid> steam(TSteamNBSFluid::InitSteamNBSFluid());
    ExpectEveryAnswerIsAState(*steam);
}

// English units (F, psia) and SI units (K, kPa).
INSTANTIATE_TEST_SUITE_P(Units, WaterSteamInputSweepTest, ::testing::Values(true, false));

}  // namespace
}  // namespace qel::test
