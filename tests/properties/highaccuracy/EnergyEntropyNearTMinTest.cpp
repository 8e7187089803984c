// The h-s search on compressed liquids at and just above TMin. The equation continued
// below TMin holds a second state with the same h and s, which the search from half the
// critical volume used to reach and print as the answer (87 K for Ethylene given
// 104 K); it must find the state it was given.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <utility>
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"
#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace qel::highaccuracy {
namespace {

struct LiquidState {
    HelmholtzFluid fluid;
    Real T, P;  // K, kPa
    int energy = fkH;  // the energy given with the entropy: h or u
};

// The state of the case's T and P, and the state found from its energy and entropy.
std::pair<FlashResult, FlashResult> GivenAndFound(const LiquidState& c) {
    const TabulatedHelmholtzEquation& fluid = SharedEquation(c.fluid);
    const FlashResult given = FlashPair(fluid, fkT, c.T, fkP, c.P, {});
    return {given, FlashPair(fluid, c.energy, c.energy == fkH ? given.h : given.u, fkS, given.s, {})};
}

TEST(EnergyEntropyNearTMinTest, CompressedLiquidNearTMinIsFoundAgain) {
    const LiquidState cases[] = {
        {HelmholtzFluid::Ethylene, 104, 26000},
        {HelmholtzFluid::Ethylene, 105, 2600},
        // At PMax the liquid is too dense for the search from half the critical
        // volume, which used to end without a state (h and s "not consistent").
        {HelmholtzFluid::Ethylene, 109, 260000},
        // The same state by its internal energy: at the saturated liquid's volume of
        // TMin no state has that energy, so the search must start denser.
        {HelmholtzFluid::Ethylene, 109, 260000, fkU},
        {HelmholtzFluid::Ethylene, 104, 26000, fkU},
        // Next to the saturated liquid, where the entropy of the given enthalpy is steep
        // on the liquid side and flat on the two-phase side of the volume: the secant
        // steps used to get lost there (h and s "not consistent").
        {HelmholtzFluid::R23, 119, 1000},
        {HelmholtzFluid::R23, 119, 100000, fkU},
    };
    for (const LiquidState& c : cases) {
        const auto [given, found] = GivenAndFound(c);
        ASSERT_EQ(given.Status, KernelStatus::Ok);
        ASSERT_EQ(found.Status, KernelStatus::Ok) << static_cast<double>(c.T) << " K, energy " << c.energy;
        EXPECT_NEAR(static_cast<double>(found.T), static_cast<double>(c.T), 1E-4);
        EXPECT_NEAR(static_cast<double>(found.P), static_cast<double>(c.P), 1E-4 * static_cast<double>(c.P));
        EXPECT_EQ(found.x, LiquidSideQuality);
    }
}

// A liquid state below TMin has h and s too, but no answer inside the fluid's range:
// the search says so and names the temperature it found instead of printing it.
TEST(EnergyEntropyNearTMinTest, StateBelowTMinIsOutsideTheRange) {
    const LiquidState cases[] = {
        {HelmholtzFluid::Ethylene, 90, 26000},
        // Just below the triple point of R23 (118.02 K), next to the saturated liquid:
        // these used to end as "not consistent" instead of out of range.
        {HelmholtzFluid::R23, 118, 1000},
        {HelmholtzFluid::R23, 118, 100},
        {HelmholtzFluid::R23, 118, 100000},
        {HelmholtzFluid::R23, 118, 1000, fkU},
    };
    for (const LiquidState& c : cases) {
        const auto [below, found] = GivenAndFound(c);
        ASSERT_EQ(below.Status, KernelStatus::Ok);
        EXPECT_EQ(found.Status, KernelStatus::OutsideRange) << static_cast<double>(c.P) << " kPa, energy " << c.energy;
        EXPECT_LT(found.T, SharedEquation(c.fluid).Constants().TMin) << static_cast<double>(c.P) << " kPa, energy " << c.energy;
    }
}

// Cold compressed liquids far from TMin, from h and s alone: the volume search used to
// step to volumes where the equation has no value, and the call stopped with an invalid
// operation. Each is found, and the caller's floating-point flags come back as they
// were, clear or raised.
TEST(EnergyEntropyNearTMinTest, ColdCompressedLiquidsAreFoundWithTheCallersFlagsKept) {
    const NitrogenEquation nitrogen;
    const AlkaneEquation propane(PropaneHaRecord());
    const struct {
        const HelmholtzEquation& fluid;
        Real T, P;
    } cases[] = {
        {nitrogen, 75.7L, 10190},
        {propane, 221.9L, 12700},
        {SharedEquation(HelmholtzFluid::R134aHa), 224.5L, 12200},
    };
    for (const auto& c : cases) {
        const FlashResult given = FlashPair(c.fluid, fkT, c.T, fkP, c.P, {});
        ASSERT_EQ(given.Status, KernelStatus::Ok);
        for (const int raised : {0, FE_DIVBYZERO}) {
            std::feclearexcept(FE_ALL_EXCEPT);
            if (raised) std::feraiseexcept(raised);
            const FlashResult found = FlashPair(c.fluid, fkH, given.h, fkS, given.s, {});
            EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), raised) << static_cast<double>(c.T);
            std::feclearexcept(FE_ALL_EXCEPT);
            ASSERT_EQ(found.Status, KernelStatus::Ok) << static_cast<double>(c.T);
            EXPECT_NEAR(static_cast<double>(found.T), static_cast<double>(c.T), 1E-4);
            EXPECT_NEAR(static_cast<double>(found.P), static_cast<double>(c.P), 1E-4 * static_cast<double>(c.P));
            EXPECT_EQ(found.x, LiquidSideQuality);
        }
    }
}

}  // namespace
}  // namespace qel::highaccuracy
