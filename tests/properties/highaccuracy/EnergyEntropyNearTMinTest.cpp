// The h-s search on compressed liquids at and just above TMin. The equation continued
// below TMin holds a second state with the same h and s, which the search from half the
// critical volume used to reach and print as the answer (87 K for Ethylene given
// 104 K); it must find the state it was given.
#include <gtest/gtest.h>

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace qel::highaccuracy {
namespace {

struct LiquidState {
    HelmholtzFluid fluid;
    Real T, P;  // K, kPa
};

TEST(EnergyEntropyNearTMinTest, CompressedLiquidNearTMinIsFoundAgain) {
    const LiquidState cases[] = {
        {HelmholtzFluid::Ethylene, 104, 26000},
        {HelmholtzFluid::Ethylene, 105, 2600},
        // At PMax the liquid is too dense for the search from half the critical
        // volume, which used to end without a state (h and s "not consistent").
        {HelmholtzFluid::Ethylene, 109, 260000},
    };
    for (const LiquidState& c : cases) {
        const TabulatedHelmholtzEquation& fluid = SharedEquation(c.fluid);
        const FlashResult given = FlashPair(fluid, fkT, c.T, fkP, c.P, {});
        ASSERT_EQ(given.Status, KernelStatus::Ok);
        const FlashResult found = FlashPair(fluid, fkH, given.h, fkS, given.s, {});
        ASSERT_EQ(found.Status, KernelStatus::Ok) << static_cast<double>(c.T) << " K";
        EXPECT_NEAR(static_cast<double>(found.T), static_cast<double>(c.T), 1E-4);
        EXPECT_NEAR(static_cast<double>(found.P), static_cast<double>(c.P), 1E-4 * static_cast<double>(c.P));
        EXPECT_EQ(found.x, LiquidSideQuality);
    }
}

// A liquid state below TMin has h and s too, but no answer inside the fluid's range:
// the search says so and names the temperature it found instead of printing it.
TEST(EnergyEntropyNearTMinTest, StateBelowTMinIsOutsideTheRange) {
    const TabulatedHelmholtzEquation& ethylene = SharedEquation(HelmholtzFluid::Ethylene);
    const FlashResult below = FlashPair(ethylene, fkT, 90, fkP, 26000, {});
    ASSERT_EQ(below.Status, KernelStatus::Ok);
    const FlashResult found = FlashPair(ethylene, fkH, below.h, fkS, below.s, {});
    EXPECT_EQ(found.Status, KernelStatus::OutsideRange);
    EXPECT_LT(found.T, ethylene.Constants().TMin);
}

}  // namespace
}  // namespace qel::highaccuracy
