/*
 * Checks the curves, limits and default isoline values that the water and steam objects supply for
 * property diagrams. Each request goes through PlotData with a numeric code, and the answer comes
 * back in the point count, the xs and ys vectors, or n_ and values. The values array is both input
 * and output and keeps its contents between requests, so a test sets the entries it needs before
 * asking.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "core/errors/ErrorState.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/water/WaterFluid.h"
#include "properties/basic/water/WaterPlotEngine.h"
#include "WaterTestSupport.h"

namespace qel::test {
namespace {

class WaterPlotDataTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(true, false);  // F, psia
        water.reset(TWaterFluid::InitWaterFluid());
        steam.reset(TSteamNBSFluid::InitSteamNBSFluid());
    }
    // PlotData can overwrite n_, as code 1 does when it turns the default 1 into 4, so tests read
    // the member and not their argument. Starting count at -1 makes a request that leaves it
    // untouched differ from every expected count, including 0.
    int32_t Plot(TFluidObject& object, int32_t code, int32_t n = 1) {
        n_ = n;
        count = -1;
        object.PlotData(code, n_, values, count, xs, ys);
        return count;
    }
    std::unique_ptr<TWaterFluid> water;
    std::unique_ptr<TSteamNBSFluid> steam;
    int32_t n_ = 0, count = 0;
    TPlotValues values{};
    std::vector<Extended> xs, ys;
};

TEST_F(WaterPlotDataTest, LimitsOfTheDiagram) {
    Plot(*water, 1);
    EXPECT_EQ(n_, 4);
    EXPECT_EQ(values[0], 18);
    EXPECT_NEAR(values[1], 705.44L, 1e-12L);
    EXPECT_NEAR(values[2], 3200, 1e-12L);
    EXPECT_NEAR(values[3], 0.05078L, 1e-12L);
    // The steam object was made under English units in SetUp, yet answers in K and kPa: units are
    // taken when PlotData is called.
    UseUnits(false, true);
    Plot(*steam, 1);
    EXPECT_NEAR(values[1], 647.134L, 1e-12L);
    EXPECT_NEAR(values[2], 22064, 1e-9L);
    EXPECT_NEAR(values[3], 0.0031059L, 1e-12L);
}

TEST_F(WaterPlotDataTest, TsDomeMeetsAtTheCriticalPoint) {
    ASSERT_EQ(Plot(*water, 11), 15);
    EXPECT_NEAR(xs.back(), 1.058L, 1e-12L);
    EXPECT_NEAR(ys.back(), 705.44L, 1e-12L);
    // The liquid half rises in temperature from 40 F.
    EXPECT_NEAR(ys.front(), 40, 1e-9L);
    for (std::size_t k = 1; k < ys.size(); ++k) EXPECT_GT(ys[k], ys[k - 1]);
    ASSERT_EQ(Plot(*water, 12), 16);
    EXPECT_NEAR(xs.front(), 1.058L, 1e-12L);
    EXPECT_NEAR(ys.front(), 705.44L, 1e-12L);
    EXPECT_NEAR(ys.back(), 40, 1e-9L);
    // Saturated vapour at 40 F: s about 2.1582 Btu/lb-R.
    EXPECT_NEAR(xs.back(), 2.1582L, 2e-3L);
}

TEST_F(WaterPlotDataTest, IsolinesAndQualityLines) {
    values[0] = 100;  // psia
    ASSERT_EQ(Plot(*water, 13, 1), 12);
    // The isobar starts at the saturated liquid of 100 psia (327.8 F).
    EXPECT_NEAR(ys[0], 327.8L, 0.2L);
    // Boiling at constant pressure keeps the temperature, so the isobar's second point is level
    // with its first.
    EXPECT_NEAR(ys[1], ys[0], 1e-9L);
    values[1] = 0.5L;
    // n picks the isoline value counting from 1: the isobar used values[0], this quality line uses
    // the 0.5 in values[1].
    EXPECT_EQ(Plot(*water, 14, 2), 22);
    values[0] = 400;  // F, an isotherm on P-h
    EXPECT_EQ(Plot(*water, 43, 1), 19);
    EXPECT_EQ(ErrorCode, 0);
    // The T-h diagram gets nothing from the water models.
    EXPECT_EQ(Plot(*water, 71), 0);
}

TEST_F(WaterPlotDataTest, DefaultIsolineValues) {
    // The fractions go in and are replaced by pressures. The span runs down to 40 F: 705.44 - 0.2
    // * (705.44 - 40) = 572.352 F.
    values = {0.2L, 0.4L, 0.6L, 0.8L};
    Plot(*water, 10);
    EXPECT_EQ(n_, 4);
    // Fraction 0.2 of the way down from the critical temperature: Psat(572.352 F).
    EXPECT_NEAR(values[0], 1238, 15);
    Plot(*water, 15);
    EXPECT_EQ(n_, 6);
    EXPECT_LT(values[0], values[5]);
}

TEST_F(WaterPlotDataTest, SteamDomeInSIUnits) {
    UseUnits(false, true);
    EXPECT_EQ(Plot(*steam, 11), 18);
    EXPECT_NEAR(xs.back(), 4.4298L, 1e-12L);
    EXPECT_NEAR(ys.back(), 647.134L, 1e-12L);
    EXPECT_EQ(Plot(*steam, 12), 14);
    EXPECT_EQ(Plot(*steam, 31), 14);
    EXPECT_EQ(Plot(*steam, 21), 13);
    values[0] = 1000;  // kPa
    EXPECT_EQ(Plot(*steam, 13, 1), 22);
}

}  // namespace
}  // namespace qel::test
