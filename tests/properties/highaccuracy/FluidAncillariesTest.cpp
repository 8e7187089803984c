// The refitted and published ancillaries wired into the fluids: the saturation line
// they give against the equal-area values of the fluid data files, the refinement on
// each fluid's equation, and the reference states the ideal parts were made for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/AncillaryRefit.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/highaccuracy/AncillaryCatalogue.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace qel::test {
namespace {

using highaccuracy::Real;

double Relative(Real value, Real expected) { return static_cast<double>(std::fabs(value / expected - 1)); }

const highaccuracy::HelmholtzEquation& EquationNamed(std::string_view name) {
    static const highaccuracy::NitrogenEquation nitrogen;
    for (highaccuracy::HelmholtzFluid f : highaccuracy::kHelmholtzFluids)
        if (name == highaccuracy::FluidName(f)) return highaccuracy::SharedEquation(f);
    return nitrogen;
}

// Each fluid of the ancillary catalogue with its equation and ancillaries.
struct CatalogueFluid {
    std::string name;
    const highaccuracy::HelmholtzEquation& f;
    const highaccuracy::SaturationAncillaries& a;
};
std::vector<CatalogueFluid> CatalogueFluids() {
    std::vector<CatalogueFluid> fluids;
    for (int i = 0; i < highaccuracy::AncillaryFluidCount(); ++i) {
        const std::string_view name = highaccuracy::AncillaryFluidName(i);
        fluids.push_back({std::string(name), EquationNamed(name), *highaccuracy::FindAncillaries(name)});
    }
    return fluids;
}

// The Pc of a V1 form and the rho_c of an L1 or L3 form: a literal, or the fluid's own.
Real FormPc(const highaccuracy::AncillaryEquation& e, const highaccuracy::HelmholtzConstants& c) {
    return e.Shape.Reference > 0 ? e.Shape.Reference : c.PCritical;
}
Real FormRhoC(const highaccuracy::AncillaryEquation& e, const highaccuracy::HelmholtzConstants& c) {
    return e.Shape.Reference > 0 ? e.Shape.Reference : 1 / c.VCritical;
}
bool IsL1OrL3(const highaccuracy::AncillaryEquation& e) {
    return e.Shape.Form == highaccuracy::AncillaryForm::L1 || e.Shape.Form == highaccuracy::AncillaryForm::L3;
}

TEST(FluidAncillariesTest, EveryFluidOfTheCatalogueHasItsSaturationLine) {
    for (const CatalogueFluid& fluid : CatalogueFluids()) {
        SCOPED_TRACE(fluid.name);
        const highaccuracy::HelmholtzEquation& f = fluid.f;
        const highaccuracy::SaturationAncillaries& a = fluid.a;
        const highaccuracy::HelmholtzConstants& c = f.Constants();
        // V1 gives its Pc at its critical temperature; L1 and L3 give rho_c there.
        if (a.Pressure.Shape.Form == highaccuracy::AncillaryForm::V1) {
            const Real tc = a.Pressure.Shape.LiteralTc > 0 ? a.Pressure.Shape.LiteralTc : c.TCritical;
            EXPECT_EQ(highaccuracy::EvaluatePressureAncillary(a.Pressure, highaccuracy::AncillaryDataOf(f), tc),
                      FormPc(a.Pressure, c));
        }
        if (IsL1OrL3(a.Liquid)) {
            const Real tc = a.Liquid.Shape.LiteralTc > 0 ? a.Liquid.Shape.LiteralTc : c.TCritical;
            EXPECT_EQ(highaccuracy::EvaluateDensityAncillary(a.Liquid, highaccuracy::AncillaryDataOf(f), tc, 0),
                      FormRhoC(a.Liquid, c));
        }
        // Across the range the line is a two-phase line: liquid denser than vapour,
        // pressure rising with temperature.
        Real previous = 0;
        for (int k = 0; k <= 20; ++k) {
            const Real T = c.TMin + (0.99L * c.TCritical - c.TMin) * k / 20;
            const Real p = f.SatPressure(T), rl = f.SatLiquidDensity(T), rv = f.SatVaporDensity(T);
            EXPECT_GT(p, previous) << static_cast<double>(T);
            EXPECT_GT(rl, rv) << static_cast<double>(T);
            EXPECT_GT(rv, 0) << static_cast<double>(T);
            previous = p;
        }
    }
}

TEST(FluidAncillariesTest, RefinedDensitiesHaveTheVapourPressureOnTheEquation) {
    for (const CatalogueFluid& fluid : CatalogueFluids()) {
        const std::string& name = fluid.name;
        const highaccuracy::SaturationAncillaries& a = fluid.a;
        const highaccuracy::HelmholtzEquation& f = fluid.f;
        const highaccuracy::HelmholtzConstants& c = f.Constants();
        for (int k = 0; k <= 8; ++k) {
            const Real T = c.TMin + (0.98L * c.TCritical - c.TMin) * k / 8 + 0.01L;
            SCOPED_TRACE(testing::Message() << name << " T=" << static_cast<double>(T));
            const Real p = f.SatPressure(T);
            if (a.Liquid.Shape.Refined) {
                EXPECT_LT(std::fabs(f.EquationPressure(T, f.SatLiquidDensity(T)) - p), 0.001L);
            }
            if (a.Vapour.Shape.Refined) {
                EXPECT_LT(std::fabs(f.EquationPressure(T, f.SatVaporDensity(T)) - p), 0.001L);
            }
        }
    }
}

// Above the critical temperature theta is negative: every real power of it is 0, so a
// V1 pressure is its Pc and an L1 or L3 liquid density is rho_c there; R134a_ha's vapour
// form alone takes -theta. No message is set (the callers keep T below the critical
// point; this is what they would see if they did not).
TEST(FluidAncillariesTest, AboveTheCriticalTemperatureTheFormsAnswerWithoutAMessage) {
    for (const CatalogueFluid& fluid : CatalogueFluids()) {
        SCOPED_TRACE(fluid.name);
        const highaccuracy::HelmholtzConstants& c = fluid.f.Constants();
        const highaccuracy::SaturationAncillaries& a = fluid.a;
        const highaccuracy::HelmholtzEquation& f = fluid.f;
        const Real T = 1.02L * c.TCritical;
        ClearErrorState();
        const Real p = f.SatPressure(T), rl = f.SatLiquidDensity(T), rv = f.SatVaporDensity(T);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_TRUE(std::isfinite(p) && std::isfinite(rl) && std::isfinite(rv));
        if (a.Pressure.Shape.Form == highaccuracy::AncillaryForm::V1) {
            EXPECT_EQ(p, FormPc(a.Pressure, c));
        }
        if (!a.Liquid.Shape.Refined && IsL1OrL3(a.Liquid)) {
            EXPECT_EQ(rl, FormRhoC(a.Liquid, c));
        }
    }
    // R134a_ha's vapour: 516.86 exp(sum of n_i (T/374.18 - 1)^t_i).
    const highaccuracy::HelmholtzEquation& r134a = EquationNamed("R134a_ha");
    const highaccuracy::AncillaryEquation& vapour = highaccuracy::FindAncillaries("R134a_ha")->Vapour;
    const Real T = 390, mirrored = T / 374.18L - 1;
    Real sum = 0;
    for (std::size_t k = 0; k < vapour.N.size(); ++k) sum += vapour.N[k] * std::pow(mirrored, vapour.Shape.Exponents[k]);
    EXPECT_LT(Relative(r134a.SatVaporDensity(T), 516.86L * std::exp(sum)), 1e-15);
    EXPECT_GT(Relative(r134a.SatVaporDensity(T), 516.86L), 1e-3);
}

// R32's refitted ancillaries against its equation's equal-area line across the range
// and against the data file's points. The four-term vapour-pressure form cannot follow
// the equation closer than about 6.4e-4 from the triple point up (even with the
// equation's own critical pressure in place of the literal one); the least worst fit
// reaches that, where a least-squares one was 1.3e-3 off at the triple point.
TEST(FluidAncillariesTest, R32FollowsItsEquationAsCloseAsItsFormsAllow) {
    const highaccuracy::HelmholtzEquation& r32 = EquationNamed("R32");
    const highaccuracy::RefitOutcome line =
        highaccuracy::RefitAncillaries(r32, *highaccuracy::FindAncillaryShapes("R32"), 40);
    ASSERT_FALSE(line.Line.empty());
    const highaccuracy::AncillaryDeviations d = highaccuracy::DeviationsFromLine(
        highaccuracy::AncillaryDataOf(r32), *highaccuracy::FindAncillaries("R32"), line.Line);
    EXPECT_LT(d.Worst[0], 6.5e-4L);
    EXPECT_LT(d.Worst[1], 4.3e-4L);
    EXPECT_LT(d.Worst[2], 1.05e-3L);
    const struct {
        Real T, P, liquid, vapour;
    } points[] = {{223.15L, 110.141986L, 1208.36233L, 3.2316425L}, {273.15L, 813.094315L, 1055.25788L, 22.0909678L}};
    for (const auto& p : points) {
        SCOPED_TRACE(static_cast<double>(p.T));
        EXPECT_LT(Relative(r32.SatPressure(p.T), p.P), 6.5e-4);
        EXPECT_LT(Relative(r32.SatLiquidDensity(p.T), p.liquid), 4.3e-4);
        EXPECT_LT(Relative(r32.SatVaporDensity(p.T), p.vapour), 1.05e-3);
    }
}

class FluidStatesTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        ClearFlashStateCache();
    }
    Extended Call(int32_t index, TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2, Extended v2) {
        std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
        EXPECT_NE(object, nullptr) << index;
        if (!object) return 0;
        ErrorCode = 0;
        const Extended value = CallProperty(*object, op, k1, v1, k2, v2);
        EXPECT_EQ(ErrorCode, 0) << index;
        return value;
    }
};

TEST_F(FluidStatesTest, ReferenceStatesOfTheIdealParts) {
    // Saturated liquid at 0 C: 200 kJ/kg and 1 kJ/kg-K, the reference the ideal parts
    // of these fluids were written for.
    for (const int32_t index : {57, 49, 62, 50}) {  // R22_ha, R23, RC318, Ammonia_ha
        SCOPED_TRACE(index);
        EXPECT_NEAR(Call(index, &TFluidObject::Enthalpy, piTemperature, 273.15L, piQuality, 0), 200.00L, 0.01L);
        EXPECT_NEAR(Call(index, &TFluidObject::Entropy, piTemperature, 273.15L, piQuality, 0), 1.0000L, 0.0001L);
    }
    // R22_ha's saturated vapour there.
    EXPECT_NEAR(Call(57, &TFluidObject::Enthalpy, piTemperature, 273.15L, piQuality, 1), 404.98L, 0.01L);
    EXPECT_NEAR(Call(57, &TFluidObject::Entropy, piTemperature, 273.15L, piQuality, 1), 1.75043L, 0.00005L);
}

TEST_F(FluidStatesTest, CarbonDioxideAt240KelvinThroughItsPublishedAncillaries) {
    EXPECT_NEAR(Call(29, &TFluidObject::Pressure, piTemperature, 240, piQuality, 0), 1282.51L, 0.005L);
    // The refined densities lie on the equation at the ancillary's pressure.
    EXPECT_LT(Relative(1 / Call(29, &TFluidObject::Volume, piTemperature, 240, piQuality, 0), 1088.87L), 1e-4);
    EXPECT_LT(Relative(1 / Call(29, &TFluidObject::Volume, piTemperature, 240, piQuality, 1), 33.295L), 1e-4);
}

}  // namespace
}  // namespace qel::test

