// The phase of a state given by T and P beside the saturation line. Every pair takes
// the ancillary vapour pressure as the line (the saturated states print it), so above
// it a state is the liquid and below it the vapour, searched on that phase's own branch
// of the isotherm, also where the equation's own saturation pressure lies a few tenths
// of a per cent to the other side.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/AncillaryRefit.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"
#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace qel {
namespace highaccuracy {
namespace {

struct PhaseCase {
    const char* name;
    std::function<std::unique_ptr<HelmholtzEquation>()> make;
    Real T;
};

std::unique_ptr<HelmholtzEquation> Tabulated(HelmholtzFluid f) { return std::make_unique<TabulatedHelmholtzEquation>(f); }

// Where the two lines lie furthest apart: Propane_ha's equation above its ancillary
// (by 0.4 % at 300 K), Isobutane's below (by 0.7 % at 224 K); R134a_ha at the
// temperature of the report, R32 where its vapour density is the ideal gas's.
const PhaseCase kPhaseCases[] = {
    {"Propane_ha", [] { return std::make_unique<AlkaneEquation>(PropaneHaRecord()); }, 300},
    {"Isobutane", [] { return std::make_unique<AlkaneEquation>(IsobutaneRecord()); }, 224.3L},
    {"R134a_ha", [] { return Tabulated(HelmholtzFluid::R134aHa); }, 205.799L},
    {"R32", [] { return Tabulated(HelmholtzFluid::R32); }, 210},
};

// Halfway between the printed vapour pressure and the equation's own the state is the
// phase of the printed one's side: one phase at the pressure asked, its density on the
// rising branch of the isotherm next to the saturated density of that phase, and its
// enthalpy carrying on smoothly from pressures 5 and 10 % away (the other phase lies a
// latent heat off).
TEST(PhaseBesideSaturation, BetweenThePrintedAndTheEquationsSaturationPressureTheSideOfThePrintedOne) {
    for (const PhaseCase& c : kPhaseCases) {
        SCOPED_TRACE(c.name);
        const auto fluid = c.make();
        const FlashResult liquid = FlashPair(*fluid, fkT, c.T, fkX, 0, {});
        const FlashResult vapour = FlashPair(*fluid, fkT, c.T, fkX, 1, {});
        ASSERT_EQ(liquid.Status, KernelStatus::Ok);
        EqualAreaPoint own;
        ASSERT_TRUE(SolveEqualArea(*fluid, c.T, own));
        const Real ps = liquid.P, between = (ps + own.P) / 2;
        ASSERT_GT(std::fabs(own.P / ps - 1), 1e-4) << "the two lines should lie apart here";
        const Real side = between > ps ? 1 : -1;
        const FlashResult r = FlashPair(*fluid, fkT, c.T, fkP, between, {});
        ASSERT_EQ(r.Status, KernelStatus::Ok);
        EXPECT_NEAR(fluid->EquationPressure(c.T, 1 / r.v), between, 1e-9L * between);
        const Real h = 1E-7L / r.v;
        EXPECT_GT(fluid->EquationPressure(c.T, 1 / r.v + h), fluid->EquationPressure(c.T, 1 / r.v));
        const FlashResult away = FlashPair(*fluid, fkT, c.T, fkP, ps * (1 + side * 0.05L), {});
        const FlashResult further = FlashPair(*fluid, fkT, c.T, fkP, ps * (1 + side * 0.1L), {});
        const Real hfg = vapour.h - liquid.h;
        EXPECT_NEAR(r.h, 2 * away.h - further.h, 0.002L * hfg);
        if (side > 0) {
            EXPECT_EQ(r.x, LiquidSideQuality);
            EXPECT_NEAR(r.v / liquid.v, 1, 0.005L);
        } else {
            EXPECT_EQ(r.x, VapourSideQuality);
            EXPECT_NEAR(r.v / vapour.v, 1, 0.01L);
        }
    }
}

TEST(PhaseBesideSaturation, R32VapourAt54kPa) {
    // Below both lines at 210 K: the vapour, a little above the saturated-vapour
    // enthalpy (490.40 kJ/kg), never a mixture of the ancillary saturated states
    // (482.57 kJ/kg).
    const TabulatedHelmholtzEquation r32(HelmholtzFluid::R32);
    const FlashResult r = FlashPair(r32, fkT, 210, fkP, 54, {});
    ASSERT_EQ(r.Status, KernelStatus::Ok);
    EXPECT_EQ(r.x, VapourSideQuality);
    EXPECT_NEAR(r.h, 490.43L, 0.01L);
}

TEST(PhaseBesideSaturation, NextToTheCriticalPointABranchThatEndsShortOfThePressureTellsNoPhase) {
    // A kelvin below Propane_ha's critical point its ancillary vapour pressure
    // (4192.6 kPa) lies above the highest pressure its equation's vapour reaches
    // (4178.9 kPa): just below the printed line there is no vapour to give, and the
    // phase cannot be told; just above it the liquid is found.
    const AlkaneEquation propane(PropaneHaRecord());
    const Real T = propane.Constants().TCritical - 1;
    const Real ps = propane.SatPressure(T);
    EXPECT_EQ(FlashPair(propane, fkT, T, fkP, ps * (1 - 1e-4L), {}).Status, KernelStatus::AtSaturation);
    const FlashResult liquid = FlashPair(propane, fkT, T, fkP, ps * (1 + 1e-4L), {});
    ASSERT_EQ(liquid.Status, KernelStatus::Ok);
    EXPECT_EQ(liquid.x, LiquidSideQuality);
    EXPECT_GT(1 / liquid.v, 255) << "on the liquid branch, beyond its lowest pressure near 255 kg/m3";
}

TEST(PhaseBesideSaturation, ACompressedLiquidLiesOnTheRisingBranch) {
    // Helium's equation rises to about 33 MPa at 4.188 K and falls again beyond
    // 270 kg/m3: 10 MPa is the liquid of 207.5 kg/m3 on the rising branch (not the
    // root of 297 kg/m3 where the pressure falls), and 40 MPa is no state of it.
    const TabulatedHelmholtzEquation helium(HelmholtzFluid::Helium);
    const FlashResult r = FlashPair(helium, fkT, 4.188L, fkP, 10000, {});
    ASSERT_EQ(r.Status, KernelStatus::Ok);
    EXPECT_NEAR(1 / r.v, 207.5L, 0.5L);
    EXPECT_EQ(FlashPair(helium, fkT, 4.188L, fkP, 40000, {}).Status, KernelStatus::NotConverged);
}

}  // namespace
}  // namespace highaccuracy

namespace test {
namespace {

// Every high-accuracy substance (CarbonDioxide and R744 share one type).
const int32_t kEveryFluid[] = {28, 29, 31, 33, 34, 37, 43, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};

// The property object of a substance as a model's call makes it; null for one of
// another family.
std::unique_ptr<THighAccuracyFluid> MakeFluid(int32_t index) {
    std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
    if (!dynamic_cast<THighAccuracyFluid*>(object.get())) return nullptr;
    return std::unique_ptr<THighAccuracyFluid>(static_cast<THighAccuracyFluid*>(object.release()));
}

class PhaseBesideSaturationScan : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        ClearFlashStateCache();
    }
    Extended Call(TFluidObject& fluid, TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2,
                  Extended v2) {
        ClearErrorState();
        const Extended value = CallProperty(fluid, op, k1, v1, k2, v2);
        EXPECT_EQ(ErrorCode, 0) << "substance " << dynamic_cast<THighAccuracyFluid&>(fluid).SubstanceIndex << " at "
                                << static_cast<double>(v1) << ", " << static_cast<double>(v2);
        return value;
    }
};

// Every high-accuracy fluid from 0.55 to 0.95 Tc, at pressures a fraction above and
// below the vapour pressure that its saturated states print: above, the liquid (its
// quality -100 and its density within 1 % of the saturated liquid's), below, the vapour
// (100, within 5 % of the saturated vapour's).
TEST_F(PhaseBesideSaturationScan, AboveThePrintedVapourPressureTheLiquidBelowItTheVapour) {
    for (const int32_t index : kEveryFluid) {
        const std::unique_ptr<THighAccuracyFluid> fluid = MakeFluid(index);
        ASSERT_NE(fluid, nullptr) << index;
        for (int step = 0; step <= 40; ++step) {
            const Extended T = (0.55L + step / 100.0L) * fluid->TCritical;
            if (T < fluid->TMin) continue;  // below the triple point (CarbonDioxide's 0.71 Tc)
            const Extended ps = Call(*fluid, &TFluidObject::Pressure, piTemperature, T, piQuality, 0);
            const Extended liquid = 1 / Call(*fluid, &TFluidObject::Volume, piTemperature, T, piQuality, 0);
            const Extended vapour = 1 / Call(*fluid, &TFluidObject::Volume, piTemperature, T, piQuality, 1);
            for (const Extended fraction : {0.0002L, 0.001L, 0.003L, 0.01L}) {
                for (const Extended side : {1.0L, -1.0L}) {
                    const Extended P = ps * (1 + side * fraction);
                    SCOPED_TRACE(testing::Message() << "substance " << index << " at " << static_cast<double>(T)
                                                    << " K and " << static_cast<double>(P) << " kPa");
                    const Extended rho = 1 / Call(*fluid, &TFluidObject::Volume, piTemperature, T, piPressure, P);
                    const Extended x = Call(*fluid, &TFluidObject::Quality, piTemperature, T, piPressure, P);
                    if (side > 0) {
                        EXPECT_EQ(x, -100);
                        EXPECT_NEAR(static_cast<double>(rho / liquid), 1, 0.01);
                    } else {
                        EXPECT_EQ(x, 100);
                        EXPECT_NEAR(static_cast<double>(rho / vapour), 1, 0.05);
                    }
                }
            }
        }
    }
}

// How far the printed vapour pressure, the ancillary equation's, lies from the
// equation of state's own saturation pressure (equal pressure and Gibbs energy) from
// 0.55 to 0.95 Tc: the band within which a state next to the line is the metastable
// continuation of its phase.
TEST_F(PhaseBesideSaturationScan, ThePrintedVapourPressureLiesCloseToTheEquationsOwn) {
    const struct {
        int32_t index;
        double bound;
    } fluids[] = {{28, 6e-4},  {29, 4e-5},   {31, 6e-5},   {33, 1e-5},   {34, 4e-4},   {37, 7e-4},
                  {47, 7e-4},  {48, 4e-4},   {49, 2.5e-3}, {50, 7e-4},   {51, 1e-4},   {52, 3.5e-3},
                  {53, 7.5e-3}, {54, 2.5e-3}, {55, 1e-4},   {56, 3e-5},   {57, 4e-4},   {58, 2e-4},
                  {59, 6e-5},  {60, 3e-5},   {61, 1.5e-3}, {62, 2e-4}};
    for (const auto& f : fluids) {
        const std::unique_ptr<THighAccuracyFluid> fluid = MakeFluid(f.index);
        ASSERT_NE(fluid, nullptr) << f.index;
        for (int step = 0; step <= 8; ++step) {
            const Extended T = (0.55L + step / 20.0L) * fluid->TCritical;
            if (T < fluid->TMin) continue;
            highaccuracy::EqualAreaPoint own;
            ASSERT_TRUE(highaccuracy::SolveEqualArea(fluid->Equation(), T, own)) << f.index << " at " << static_cast<double>(T);
            EXPECT_NEAR(static_cast<double>(fluid->SatPressure(T) / own.P), 1, f.bound)
                << "substance " << f.index << " at " << static_cast<double>(T) << " K";
        }
    }
}

// The inverse of the printed vapour pressure gives back its temperature over the whole
// line: a hundredth of a kelvin above TMin (Propane_ha's 1.7E-7 kPa among them) and
// 0.05 K below the critical point, where the alkanes' line lies above PCritical.
TEST_F(PhaseBesideSaturationScan, TheVapourPressureGivesBackItsTemperatureFromTMinToTheCriticalPoint) {
    for (const int32_t index : kEveryFluid) {
        const std::unique_ptr<THighAccuracyFluid> fluid = MakeFluid(index);
        ASSERT_NE(fluid, nullptr) << index;
        for (const Extended T : {fluid->TMin + 0.01L, (fluid->TMin + fluid->TCritical) / 2, fluid->TCritical - 0.05L}) {
            SCOPED_TRACE(testing::Message() << "substance " << index << " at " << static_cast<double>(T) << " K");
            const Extended ps = Call(*fluid, &TFluidObject::Pressure, piTemperature, T, piQuality, 0);
            for (const Extended x : {0.0L, 1.0L})
                EXPECT_NEAR(static_cast<double>(Call(*fluid, &TFluidObject::Temperature, piPressure, ps, piQuality, x)),
                            static_cast<double>(T), 1e-6);
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace qel
