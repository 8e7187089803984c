// The saturation line of each Helmholtz equation itself, and the phase of a state at
// T and P taken from it: next to the line the ancillaries' small misfit must not turn
// a vapour into a two-phase mixture or a liquid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"
#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"
#include "properties/highaccuracy/HelmholtzFileChecks.h"

namespace qel::highaccuracy {
namespace {

using namespace filechecks;

TEST(EquationSaturation, MatchesTheEqualAreaPointsOfTheDataFiles) {
    for (const SaturationCheck& c : kSaturationChecks) {
        const TabulatedHelmholtzEquation fluid(c.fluid);
        EquationSaturationPoint p;
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fluid) << " at " << static_cast<double>(c.T) << " K");
        ASSERT_TRUE(fluid.EquationSaturation(c.T, p));
        EXPECT_NEAR(p.P, c.pressure, 1e-6L * c.pressure);
        // Argon, IsoPentane and RC318 take their density slopes by differences, good to
        // a few millionths.
        EXPECT_NEAR(p.RhoLiquid, c.liquidDensity, 5e-6L * c.liquidDensity);
        EXPECT_NEAR(p.RhoVapour, c.vaporDensity, 5e-6L * c.vaporDensity);
    }
}

TEST(EquationSaturation, NoLineAtOrAboveTheCriticalTemperature) {
    const TabulatedHelmholtzEquation r32(HelmholtzFluid::R32);
    EquationSaturationPoint p;
    EXPECT_FALSE(r32.EquationSaturation(r32.Constants().TCritical, p));
    EXPECT_FALSE(r32.EquationSaturation(400, p));
}

struct PhaseCase {
    const char* name;
    std::function<std::unique_ptr<HelmholtzEquation>()> make;
    Real T;
};

std::unique_ptr<HelmholtzEquation> Tabulated(HelmholtzFluid f) { return std::make_unique<TabulatedHelmholtzEquation>(f); }

// Temperatures where the ancillary vapour density or pressure is furthest from the
// equation's (R32 takes the ideal gas at or below 220 K), and an ordinary one.
const PhaseCase kPhaseCases[] = {
    {"R32", [] { return Tabulated(HelmholtzFluid::R32); }, 210},
    {"R134a_ha", [] { return Tabulated(HelmholtzFluid::R134aHa); }, 187},
    {"Isobutane", [] { return std::make_unique<AlkaneEquation>(IsobutaneRecord()); }, 204},
    {"CarbonDioxide", [] { return Tabulated(HelmholtzFluid::CarbonDioxide); }, 250},
};

// Just below the equation's saturation pressure the state is its vapour, just above
// its liquid: one phase at the pressure asked, on its side of the saturated state,
// with an enthalpy that carries on smoothly from pressures 5 and 10 % away (a mixture
// of the ancillary saturated states lies several kJ/kg off).
TEST(PhaseAtTemperatureAndPressure, TakenFromTheEquationsOwnSaturationPressure) {
    for (const PhaseCase& c : kPhaseCases) {
        SCOPED_TRACE(c.name);
        const auto fluid = c.make();
        EquationSaturationPoint sat;
        ASSERT_TRUE(fluid->EquationSaturation(c.T, sat));
        const FlashResult liquid = FlashPair(*fluid, fkT, c.T, fkX, 0, {});
        const FlashResult vapour = FlashPair(*fluid, fkT, c.T, fkX, 1, {});
        const Real hfg = vapour.h - liquid.h;
        for (const Real side : {-1.0L, 1.0L}) {
            const FlashResult near = FlashPair(*fluid, fkT, c.T, fkP, sat.P * (1 + side * 1e-5L), {});
            const FlashResult away = FlashPair(*fluid, fkT, c.T, fkP, sat.P * (1 + side * 0.05L), {});
            const FlashResult further = FlashPair(*fluid, fkT, c.T, fkP, sat.P * (1 + side * 0.1L), {});
            ASSERT_EQ(near.Status, KernelStatus::Ok);
            ASSERT_EQ(away.Status, KernelStatus::Ok);
            ASSERT_EQ(further.Status, KernelStatus::Ok);
            EXPECT_NEAR(fluid->EquationPressure(c.T, 1 / near.v), near.P, 1e-6L * near.P);
            if (side < 0) {
                EXPECT_EQ(near.x, VapourSideQuality);
                EXPECT_GE(near.v * sat.RhoVapour, 1);
            } else {
                EXPECT_EQ(near.x, LiquidSideQuality);
                EXPECT_LE(near.v * sat.RhoLiquid, 1);
            }
            EXPECT_NEAR(near.h, 2 * away.h - further.h, 0.002L * hfg);
        }
    }
}

TEST(PhaseAtTemperatureAndPressure, R32VapourAt54kPa) {
    // 0.34 kPa below the equation's saturation pressure at 210 K (54.344 kPa): the
    // vapour, a little above the equation's saturated-vapour enthalpy (490.40 kJ/kg).
    const TabulatedHelmholtzEquation r32(HelmholtzFluid::R32);
    const FlashResult r = FlashPair(r32, fkT, 210, fkP, 54, {});
    ASSERT_EQ(r.Status, KernelStatus::Ok);
    EXPECT_EQ(r.x, VapourSideQuality);
    EXPECT_NEAR(r.h, 490.43L, 0.01L);
}

}  // namespace
}  // namespace qel::highaccuracy
