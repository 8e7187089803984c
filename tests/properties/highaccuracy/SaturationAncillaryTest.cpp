// The ancillary forms of the saturation line: published ancillaries against the
// values the fluid data files computed from them, the forms' fixed points, R32's
// ideal-gas vapour at low temperatures and the refinement on the equation of state.
#include <gtest/gtest.h>

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/AncillaryCatalogue.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"

namespace qel::highaccuracy {
namespace {

double Relative(Real value, Real expected) { return static_cast<double>(std::fabs(value / expected - 1)); }

// Tc, Pc, rho_c, M and molar R of the fluids.
constexpr AncillaryFluidData kCarbonDioxide{304.128L, 7377.3L, 467.6L, 44.01L, 8.3144L};
constexpr AncillaryFluidData kArgon{150.687L, 4863, 535.6L, 39.948L, 8.31451L};
constexpr AncillaryFluidData kMethane{190.564L, 4599.2L, 162.66L, 16.043L, 8.3144L};
constexpr AncillaryFluidData kR32{351.255L, 5784, 424, 52.024L, 8.3144L};
constexpr AncillaryFluidData kAmmonia{405.4L, 11333, 225, 17.03L, 8.3144L};

// The published ancillaries' values as the data files list them (fitted values,
// before any refinement).
struct PublishedCase {
    const char* fluid;
    AncillaryFluidData data;
    Real T, P, rhoLiquid, rhoVapour;
};
const PublishedCase kPublished[] = {
    {"CarbonDioxide", kCarbonDioxide, 240, 1282.5108L, 1088.936L, 33.296944L},
    {"CarbonDioxide", kCarbonDioxide, 280, 4160.7177L, 883.56072L, 121.74117L},
    {"Argon", kArgon, 100, 323.77476L, 1313.711L, 16.85917L},
    {"Argon", kArgon, 140, 3168.2267L, 943.66854L, 178.85836L},
    {"Methane", kMethane, 120, 191.43515L, 409.90208L, 3.2617374L},
    {"Methane", kMethane, 170, 2328.4172L, 310.5031L, 38.974333L},
};

TEST(SaturationAncillaryTest, PublishedAncillariesGiveTheDataFilesValues) {
    for (const PublishedCase& c : kPublished) {
        SCOPED_TRACE(testing::Message() << c.fluid << " T=" << static_cast<double>(c.T));
        ASSERT_TRUE(HasPublishedAncillaries(c.fluid));
        const SaturationAncillaries& a = *FindAncillaries(c.fluid);
        const Real p = EvaluatePressureAncillary(a.Pressure, c.data, c.T);
        EXPECT_LT(Relative(p, c.P), 1e-7);
        EXPECT_LT(Relative(EvaluateDensityAncillary(a.Liquid, c.data, c.T, p), c.rhoLiquid), 1e-7);
        EXPECT_LT(Relative(EvaluateDensityAncillary(a.Vapour, c.data, c.T, p), c.rhoVapour), 1e-7);
    }
}

TEST(SaturationAncillaryTest, FormsMeetTheCriticalPointAtTheirCriticalTemperature) {
    const struct {
        const char* fluid;
        AncillaryFluidData data;
        Real pc, rhoLiquid;
    } cases[] = {
        {"CarbonDioxide", kCarbonDioxide, 7377.3L, 467.6L},  // L3 with its literal 467.6 at its literal Tc
        {"Argon", kArgon, 4863, 535.6L},                     // L3
        {"Methane", kMethane, 4599.2L, 162.66L},             // L3
        {"R32", kR32, 5781.16L, 424},                        // V1 with its literal Pc; L2 with r0 = rho_c
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fluid);
        const SaturationAncillaries& a = *FindAncillaries(c.fluid);
        const Real tc = a.Pressure.Shape.LiteralTc > 0 ? a.Pressure.Shape.LiteralTc : c.data.TCritical;
        EXPECT_EQ(EvaluatePressureAncillary(a.Pressure, c.data, tc), c.pc);
        const Real tcLiquid = a.Liquid.Shape.LiteralTc > 0 ? a.Liquid.Shape.LiteralTc : c.data.TCritical;
        EXPECT_EQ(EvaluateDensityAncillary(a.Liquid, c.data, tcLiquid, c.pc), c.rhoLiquid);
    }
    // An L1 form: rho_c (1 + 0) whatever its coefficients.
    const Real n[] = {3.1L, -2.2L, 0.7L};
    const AncillaryEquation l1{FindAncillaryShapes("Oxygen")->Liquid, n};
    EXPECT_EQ(l1.Shape.Form, AncillaryForm::L1);
    EXPECT_EQ(EvaluateDensityAncillary(l1, kArgon, kArgon.TCritical, 0), kArgon.RhoCritical);
}

TEST(SaturationAncillaryTest, R32VapourIsTheIdealGasUpTo220Kelvin) {
    const AncillaryEquation& vapour = FindAncillaries("R32")->Vapour;
    const Real psat = 50;
    EXPECT_EQ(EvaluateDensityAncillary(vapour, kR32, 220, psat), psat * 52.024L / (8.314471L * 220));
    // Just above, the fitted form: r0 = 424 times the exponential of its sum.
    AncillaryEquation fitted = vapour;
    fitted.Shape.IdealGasUpTo = 0;
    const Real above = EvaluateDensityAncillary(vapour, kR32, 220.001L, psat);
    EXPECT_EQ(above, EvaluateDensityAncillary(fitted, kR32, 220.001L, psat));
    EXPECT_NE(above, psat * 52.024L / (8.314471L * 220.001L));
}

TEST(SaturationAncillaryTest, AmmoniaVapourPressureFormFollowsThePublishedTables) {
    const SaturationAncillaries& a = *FindAncillaries("Ammonia_ha");
    EXPECT_EQ(CoefficientCount(a.Pressure.Shape), 0);
    // 101.325 kPa at the normal boiling point 239.823 K, 429.39 kPa at 273.15 K.
    EXPECT_LT(Relative(EvaluatePressureAncillary(a.Pressure, kAmmonia, 239.82342L), 101.325L), 1e-3);
    EXPECT_LT(Relative(EvaluatePressureAncillary(a.Pressure, kAmmonia, 273.15L), 429.38753L), 1e-3);
    // The vapour form divides that pressure by R T Z.
    EXPECT_LT(Relative(EvaluateDensityAncillary(a.Vapour, kAmmonia, 273.15L, 429.38753L), 3.4567L), 1e-2);
}

TEST(SaturationAncillaryTest, ARefinedDensityHasTheVapourPressureOnTheEquation) {
    const NitrogenEquation n2;
    AncillaryEquation liquid = FindAncillaries("Nitrogen")->Liquid;
    AncillaryEquation vapour = FindAncillaries("Nitrogen")->Vapour;
    ASSERT_FALSE(liquid.Shape.Refined);
    for (const Real T : {65.0L, 77.355L, 100.0L, 120.0L}) {
        SCOPED_TRACE(static_cast<double>(T));
        const Real psat = n2.SatPressure(T);
        // Nitrogen's own densities are fitted ones, off the equation's pressure...
        EXPECT_GT(std::fabs(n2.EquationPressure(T, n2.SatLiquidDensity(T)) - psat), 0.001L);
        EXPECT_GT(std::fabs(n2.EquationPressure(T, n2.SatVaporDensity(T)) - psat), 0.001L);
        // ... which the refinement puts right.
        liquid.Shape.Refined = vapour.Shape.Refined = true;
        EXPECT_LT(std::fabs(n2.EquationPressure(T, AncillarySatDensity(liquid, n2, T)) - psat), 0.001L);
        EXPECT_LT(std::fabs(n2.EquationPressure(T, AncillarySatDensity(vapour, n2, T)) - psat), 0.001L);
        liquid.Shape.Refined = vapour.Shape.Refined = false;
    }
}

TEST(SaturationAncillaryTest, EveryFluidHasAsManyCoefficientsAsItsFormsTake) {
    for (int i = 0; i < AncillaryFluidCount(); ++i) {
        const SaturationAncillaries& a = *FindAncillaries(AncillaryFluidName(i));
        SCOPED_TRACE(std::string(AncillaryFluidName(i)));
        EXPECT_EQ(static_cast<int>(a.Pressure.N.size()), CoefficientCount(a.Pressure.Shape));
        EXPECT_EQ(static_cast<int>(a.Liquid.N.size()), CoefficientCount(a.Liquid.Shape));
        EXPECT_EQ(static_cast<int>(a.Vapour.N.size()), CoefficientCount(a.Vapour.Shape));
    }
}

}  // namespace
}  // namespace qel::highaccuracy
