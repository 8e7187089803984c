/*
 * Asks fluid objects for property-plot data and checks the answers by count, end values and
 * direction rather than point by point. Each test sets the unit system, makes its object and sends
 * its requests through Ask, which keeps what PlotData changed. Where a line needs a value or a
 * chart needs limits, a request for defaults usually comes first and its values feed the later
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "core/errors/ErrorState.h"
#include "properties/PropertyTestSupport.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using PropertyPlotDataTest = test::QelTest;

struct PlotAnswer {
    int32_t n = 0, count = 0;
    TPlotValues values{};
    std::vector<Extended> xs, ys;
};

// PlotData writes into n and values as well as the point arrays, so both are copied into the
// answer and the caller's values stay usable for the next request.
PlotAnswer Ask(TFluidObject& object, int32_t request, int32_t n, const TPlotValues& values) {
    PlotAnswer a;
    a.n = n;
    a.values = values;
    object.PlotData(request, a.n, a.values, a.count, a.xs, a.ys);
    return a;
}

TEST_F(PropertyPlotDataTest, AirIsobarOnTheTsDiagram) {
    test::UseSIUnits(true);
    auto air = MakeFluidObject(1);
    PlotAnswer isobars = Ask(*air, 10, 0, {});
    EXPECT_EQ(isobars.n, 4);
    EXPECT_EQ(isobars.values[0], 100);
    EXPECT_EQ(isobars.values[3], 1000);
    PlotAnswer line = Ask(*air, 13, 1, {100});
    ASSERT_EQ(line.count, 18);
    ASSERT_EQ(line.xs.size(), 18u);
    EXPECT_NEAR(line.ys.front(), 273.15, 1e-12);
    EXPECT_NEAR(line.ys.back(), 1500, 1e-9);
    // With temperature on y, entropy on x must rise strictly from 273.15 K to 1500 K; a repeated
    // point would fail too.
    for (int k = 1; k < 18; ++k) EXPECT_GT(line.xs[k], line.xs[k - 1]);
    EXPECT_LE(ErrorCode, 0);
}

TEST_F(PropertyPlotDataTest, IsentropeValuesAreRoundSteps) {
    test::UseSIUnits(true);
    auto air = MakeFluidObject(1);
    for (int32_t request : {25, 35}) {
        PlotAnswer a = Ask(*air, request, 0, {});
        ASSERT_EQ(a.n, 6);
        const Extended step = a.values[1] - a.values[0];
        EXPECT_NE(step, 0);
        // The step must be a multiple of 0.1: 0.2 gives 2 and passes, 0.25 gives 2.5 and fails.
        EXPECT_NEAR(step * 10, std::round(step * 10), 1e-9) << request;
        for (int k = 2; k < 6; ++k) EXPECT_NEAR(a.values[k] - a.values[k - 1], step, 1e-9);
    }
    // An isentrope on P-v: 24 points from 10 to 1000 kPa, volume falling.
    PlotAnswer s = Ask(*air, 35, 0, {});
    PlotAnswer line = Ask(*air, 36, 1, {s.values[0]});
    ASSERT_EQ(line.count, 24);
    EXPECT_NEAR(line.ys.front(), 10, 1e-12);
    EXPECT_NEAR(line.ys.back(), 1000, 1e-9);
    for (int k = 1; k < 24; ++k) EXPECT_LT(line.xs[k], line.xs[k - 1]);
}

TEST_F(PropertyPlotDataTest, PsychrometricChart) {
    test::UseSIUnits(false);
    auto air = MakeFluidObject(2);
    PlotAnswer defaults = Ask(*air, 50, 0, {});
    ASSERT_EQ(defaults.n, 6);
    EXPECT_NEAR(defaults.values[0], 10, 1e-9);
    EXPECT_NEAR(defaults.values[5], 35, 1e-9);
    EXPECT_NEAR(defaults.values[7], 0, 1e-9);
    EXPECT_NEAR(defaults.values[8], 40, 1e-9);
    EXPECT_NEAR(defaults.values[9], 101.3, 1e-9);

    // At 5 kPa, air of 40 C cannot be saturated (water boils near 33 C).
    TPlotValues lowPressure = defaults.values;
    lowPressure[9] = 5;
    // The verdict comes back in n: -1 refuses the limits, 2 accepts them.
    EXPECT_EQ(Ask(*air, 1, 0, lowPressure).n, -1);
    EXPECT_EQ(Ask(*air, 1, 0, defaults.values).n, 2);

    PlotAnswer saturation = Ask(*air, 51, 0, defaults.values);
    ASSERT_EQ(saturation.count, 19);
    EXPECT_NEAR(saturation.ys.back(), 0.0491, 0.0003);  // 40 C, 101.3 kPa

    TPlotValues wetBulb = defaults.values;
    wetBulb[0] = 20;
    PlotAnswer line = Ask(*air, 53, 1, wetBulb);
    ASSERT_EQ(line.count, 12);
    // The line starts at saturation, where dry bulb equals the wet bulb of 20 C, and ends in dry
    // air with no humidity.
    EXPECT_NEAR(line.xs.front(), 20, 1e-9);
    EXPECT_GT(line.xs.back(), 35);
    EXPECT_NEAR(line.ys.back(), 0, 1e-12);
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
