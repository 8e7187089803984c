// The alkanes with the modified Benedict-Webb-Rubin equation: the equation against
// the data files' check values, its ancillaries referred to the triple point, and the
// property objects through the factory.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include "core/errors/ErrorState.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/AlkaneFluid.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"

namespace qel::highaccuracy {
namespace {

// Checks the modified Benedict-Webb-Rubin alkanes on two levels: first the bare equation objects,
// then the property objects made from them. The equation tests share one object per fluid, built
// on first use, and compare it with tabulated numbers, either by relative error or to half a unit
// of the last printed digit. The object tests go through the factory and the global ErrorCode,
// which has to be cleared around a call expected to fail. The relative error divides by the
// expected value, so that must not be zero; a negative one is fine.
double Relative(Real value, Real expected) { return static_cast<double>(std::fabs(value / expected - 1)); }

const AlkaneEquation& Propane() {
    static const AlkaneEquation e(PropaneHaRecord());
    return e;
}
const AlkaneEquation& Isobutane() {
    static const AlkaneEquation e(IsobutaneRecord());
    return e;
}
const AlkaneEquation& NButane() {
    static const AlkaneEquation e(NButaneHaRecord());
    return e;
}

// The five Helmholtz values of the data files (Isobutane.md, n-Butane_ha.md), made
// with the fluids' constants and ideal parts.
struct HelmholtzCase {
    // A function pointer, not a reference: the table at namespace scope then holds only addresses,
    // and no equation is built until a test calls it.
    const AlkaneEquation& (*fluid)();
    Real tau, delta, phi0, phiR, phiRDelta, phiRTau, phi0Tau;
};
// The last column is phi0Tau, apart from phi0. Both fluids are taken at the same two points, one
// with tau above 1 and one below.
const HelmholtzCase kHelmholtzCases[] = {
    {Isobutane, 1.25L, 2.5L, -0.2149573574449L, -2.711991948691L, -0.04450679828945L, -5.187766984438L,
     10.37921972132L},
    {Isobutane, 0.8L, 0.5L, -7.650110504975L, -0.3221562382236L, -0.5452675213092L, -1.012816717914L,
     16.89491842396L},
    {NButane, 1.25L, 2.5L, -0.4809502858133L, -2.745170551235L, -0.02890832563855L, -5.275684005105L,
     10.8240712864L},
    {NButane, 0.8L, 0.5L, -8.162524466228L, -0.3187054939759L, -0.5528069522146L, -1.068206447403L,
     17.5698151635L},
};

TEST(AlkaneEquationTest, HelmholtzValuesOfTheDataFiles) {
    for (const HelmholtzCase& c : kHelmholtzCases) {
        const AlkaneEquation& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.Record().Name << " tau=" << static_cast<double>(c.tau));
        EXPECT_LT(Relative(f.Phi0(c.tau, c.delta), c.phi0), 1e-10);
        EXPECT_LT(Relative(f.PhiR(c.tau, c.delta), c.phiR), 1e-10);
        EXPECT_LT(Relative(f.PhiRDelta(c.tau, c.delta), c.phiRDelta), 1e-10);
        EXPECT_LT(Relative(f.PhiRTau(c.tau, c.delta), c.phiRTau), 1e-10);
        EXPECT_LT(Relative(f.Phi0Tau(c.tau, c.delta), c.phi0Tau), 1e-10);
    }
}

TEST(AlkaneEquationTest, TheEquationGivesTheCriticalPressureAtTheCriticalPoint) {
    const struct {
        const AlkaneEquation& fluid;
        // Each tolerance is half a unit of the pressure's last digit: 0.005 for 4247.66 and 0.05
        // for 3640.0, in kPa.
        Real pressure, tolerance;
    } cases[] = {{Propane(), 4247.66L, 0.005L}, {Isobutane(), 3640.0L, 0.05L}, {NButane(), 3796.0L, 0.05L}};
    for (const auto& c : cases) {
        const AlkaneRecord& r = c.fluid.Record();
        SCOPED_TRACE(r.Name);
        EXPECT_NEAR(c.fluid.EquationPressure(r.TCritical, 1 / r.VCritical), c.pressure, c.tolerance);
    }
}

// Delta enters the ideal part as a logarithm added to terms in tau alone, so it drops out of the
// tau derivative. The comparison is therefore exact, not within a tolerance.
TEST(AlkaneEquationTest, TheIdealPartsTauDerivativeDoesNotReadDelta) {
    for (const AlkaneEquation* f : {&Propane(), &Isobutane(), &NButane()}) {
        SCOPED_TRACE(f->Record().Name);
        for (const Real tau : {0.7L, 1.0L, 2.5L}) EXPECT_EQ(f->Phi0Tau(tau, 0.01L), f->Phi0Tau(tau, 3.2L));
    }
}

TEST(AlkaneEquationTest, AncillariesAndEquationAgreeAtThreeHundredKelvin) {
    const AlkaneEquation& p = Propane();
    EXPECT_NEAR(p.SatPressure(300), 995.1L, 0.05L);
    const Real vapour = p.SatVaporDensity(300);
    EXPECT_NEAR(vapour, 21.70L, 0.005L);
    // The ancillaries are fits of their own: the equation's pressure there is higher.
    EXPECT_NEAR(p.EquationPressure(300, vapour), 999, 0.5L);
    // With the rounded density as a fixed input, the fit's own error stays out and the equation
    // alone is held to 0.0005 kPa. The result is about 4 kPa, or 0.4 %, above the 995.1 of the
    // saturation fit.
    EXPECT_NEAR(p.EquationPressure(300, 21.70L), 999.0717L, 0.0005L);
    EXPECT_NEAR(p.SatLiquidDensity(300), 489.3L, 0.05L);
    const AlkaneEquation& b = NButane();
    EXPECT_NEAR(b.SatPressure(300), 258.2L, 0.05L);
    EXPECT_NEAR(b.SatVaporDensity(300), 6.52L, 0.005L);
    EXPECT_NEAR(b.SatLiquidDensity(300), 570.5L, 0.05L);
}

TEST(AlkaneEquationTest, AncillariesStartAtTheTriplePoint) {
    for (const AlkaneEquation* f : {&Propane(), &Isobutane(), &NButane()}) {
        const AlkaneRecord& r = f->Record();
        SCOPED_TRACE(r.Name);
        // Exact equality: at the triple temperature the fit must return the record's own value,
        // scaled by 1000 from MPa to kPa.
        EXPECT_EQ(f->SatPressure(r.TripleTemperature), 1000 * r.TriplePressure);
        EXPECT_EQ(f->SatLiquidDensity(r.TripleTemperature), r.TripleLiquidDensity * r.MolarWeight);
        // The vapour fit only comes within 3 % of the record here, unlike the liquid's, which is
        // exact.
        EXPECT_LT(Relative(f->SatVaporDensity(r.TripleTemperature), r.TripleVaporDensity * r.MolarWeight), 3e-2);
        // Both densities meet the critical density at the critical temperature.
        EXPECT_LT(Relative(f->SatLiquidDensity(r.TCritical - 1e-9L), 1 / r.VCritical), 1e-3);
        EXPECT_LT(Relative(f->SatVaporDensity(r.TCritical), 1 / r.VCritical), 1e-12);
    }
}

TEST(AlkaneFluidTest, TheFactoryBuildsTheThreeAlkanesWithTheirConstants) {
    const struct {
        int32_t index;
        Real tCritical, tripleTemperature, molarWeight;
    } cases[] = {{52, 369.85L, 85.47L, 44.098L}, {53, 407.85L, 113.45L, 58.125L}, {54, 425.16L, 134.86L, 58.125L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::unique_ptr<TFluidObject> object = BuildFluidObject(c.index);
        const auto* alkane = dynamic_cast<const TAlkaneFluid*>(object.get());
        // Stops the whole test, remaining cases included, because the lines below dereference the
        // pointer. The object still belongs to the unique_ptr above.
        ASSERT_NE(alkane, nullptr);
        EXPECT_EQ(alkane->SubstanceIndex, c.index);
        EXPECT_EQ(alkane->TCritical, c.tCritical);
        EXPECT_EQ(alkane->TripleTemperature, c.tripleTemperature);
        EXPECT_EQ(alkane->MolarWeight, c.molarWeight);
    }
}

TEST(AlkaneFluidTest, VapourPressureAtZeroKelvinIsADivisionByZero) {
    const std::unique_ptr<TPropaneHaFluid> propane(TPropaneHaFluid::InitPropaneHaFluid());
    ErrorCode = 0;
    EXPECT_EQ(propane->SatPressure(0), -999);
    EXPECT_EQ(ErrorCode, 4);
    // ErrorCode is global, so the 4 left here would otherwise be seen by the next test in the
    // process.
    ErrorCode = 0;
}

}  // namespace
}  // namespace qel::highaccuracy
