// Differences along the temperature that stay within one phase: a property with a kink
// at a phase boundary (T = 10) must be differenced on the state's own side of it.
#include <gtest/gtest.h>

#include "properties/fluids/highaccuracy/TemperatureDifferences.h"

namespace qel {
namespace {

// Slope 2 below T = 10 (quality 0, density 5), slope 7 above (quality 1, density 1).
TPointAlongT Kinked(Extended t) {
    if (t <= 10) return {2 * t, 0, 5};
    return {20 + 7 * (t - 10), 1, 1};
}

TEST(TemperatureDifferencesTest, OneSidedStaysInThePhaseOfTheState) {
    struct Case {
        Extended t0, expected;
        const char* why;
    } cases[] = {
        {5, 2, "backward inside the lower phase"},
        {10.05L, 7, "the step below crosses the boundary: forward instead"},
        {12, 7, "backward inside the upper phase"},
    };
    for (const Case& c : cases) {
        Extended d = 0;
        ASSERT_TRUE(OneSidedDerivative(Kinked, c.t0, Kinked(c.t0), 0.1L, d)) << c.why;
        EXPECT_NEAR(d, c.expected, 1e-12L) << c.why;
    }
}

TEST(TemperatureDifferencesTest, OneSidedStopsAtAFailedState) {
    const TPropertyAlongT failsBelow = [](Extended t) {
        TPointAlongT p = Kinked(t);
        p.ok = t > 10;
        return p;
    };
    Extended d = -1;
    EXPECT_FALSE(OneSidedDerivative(failsBelow, 10.05L, Kinked(10.05L), 0.1L, d));
    EXPECT_EQ(d, -1);
}

TEST(TemperatureDifferencesTest, CentralTakesTheSideOfTheStatesDensity) {
    struct Case {
        Extended t0, rho, expected;
        const char* why;
    } cases[] = {
        {5, 5, 2, "central inside one phase"},
        {10.02L, 1, 7, "across the boundary, the upper phase's density"},
        {10.02L, 5, 2, "across the boundary, the lower phase's density"},
    };
    for (const Case& c : cases) {
        Extended d = 0;
        CentralDerivative(Kinked, c.t0, c.rho, 0.05L, d);
        EXPECT_NEAR(d, c.expected, 1e-12L) << c.why;
    }
}

}  // namespace
}  // namespace qel
