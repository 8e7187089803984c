// The tabulated Helmholtz equations against the check values of their data files, their
// exact derivatives against differences, and the identities of their ideal parts.
#include <gtest/gtest.h>

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"
#include "properties/highaccuracy/HelmholtzFileChecks.h"

namespace qel::highaccuracy {
namespace {

using namespace filechecks;

// Evaluates the reduced Helmholtz energy of each tabulated fluid, its ideal part Phi0 and residual
// part PhiR, and compares values, derivatives and the pressures, densities, enthalpies and
// entropies built from them with reference data. SharedEquation supplies the equation; DensityAt
// inverts its pressure where a test starts from T and P, and ReducedGibbs then compares two
// phases. Deviation judges most results: relative to the expected value when that exceeds 1 in
// magnitude, absolute below. Callers wanting a relative measure at any size pass a ratio and 1.
// Tolerances widen where Numeric() marks a derivative as taken by differences.
double Deviation(Real value, Real expected) {
    return static_cast<double>(std::fabs(value - expected) / std::fmax(1.0L, std::fabs(expected)));
}

// Within 1e-10 where the slot is exact; central differences with a step of a thousandth
// of the argument leave an error of a few 1e-6 in these equations.
double SlotTolerance(bool numeric) { return numeric ? 1.5e-5 : 1e-10; }

// The equation's pressure carries the error of a numeric delta derivative.
double PressureTolerance(const TabulatedHelmholtzEquation& eq, double exact) {
    // The second argument is the tolerance for a fluid whose delta derivative is exact; a numeric
    // one replaces it with 5e-6, whatever the caller passed.
    return eq.Numeric().phiRDelta ? 5e-6 : exact;
}

TEST(TabulatedHelmholtzEquationTest, FunctionsMatchTheDataFiles) {
    for (const HelmholtzCheck& c : kHelmholtzChecks) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(c.fluid);
        // One flag for each derivative, so a fluid can be held to 1e-10 for one and to 1.5e-5 for
        // another.
        const NumericSlots& slots = eq.Numeric();
        SCOPED_TRACE(testing::Message() << FluidName(c.fluid) << " at (" << static_cast<double>(c.tau) << ", "
                                        << static_cast<double>(c.delta) << "), " << c.source);
        // The two functions themselves are never differenced, so they get the tight limit for
        // every fluid.
        EXPECT_LT(Deviation(eq.Phi0(c.tau, c.delta), c.phi0), 1e-10);
        EXPECT_LT(Deviation(eq.PhiR(c.tau, c.delta), c.phiR), 1e-10);
        EXPECT_LT(Deviation(eq.PhiRDelta(c.tau, c.delta), c.phiRDelta), SlotTolerance(slots.phiRDelta));
        EXPECT_LT(Deviation(eq.PhiRTau(c.tau, c.delta), c.phiRTau), SlotTolerance(slots.phiRTau));
        EXPECT_LT(Deviation(eq.Phi0Tau(c.tau, c.delta), c.phi0Tau), SlotTolerance(slots.phi0Tau));
        // The exact derivatives hold for every fluid, also where its slot takes differences.
        EXPECT_LT(Deviation(eq.ExactPhiRDelta(c.tau, c.delta), c.phiRDelta), 1e-10);
        EXPECT_LT(Deviation(eq.ExactPhiRTau(c.tau, c.delta), c.phiRTau), 1e-10);
        EXPECT_LT(Deviation(eq.ExactPhi0Tau(c.tau, c.delta), c.phi0Tau), 1e-10);
    }
}

TEST(TabulatedHelmholtzEquationTest, PressureAtTheCriticalPoint) {
    for (const CriticalPressureCheck& c : kCriticalPressureChecks) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(c.fluid);
        const HelmholtzConstants& k = eq.Constants();
        // The reciprocal of VCritical is the critical density, so delta and tau are both 1 here.
        const Real pressure = eq.EquationPressure(k.TCritical, 1 / k.VCritical);
        // The files give the pressure to 0.1 Pa.
        EXPECT_LT(Deviation(pressure / c.pressure, 1), PressureTolerance(eq, 6e-4 / static_cast<double>(c.pressure)))
            << FluidName(c.fluid);
    }
    // CarbonDioxide's published equation at its critical point.
    const TabulatedHelmholtzEquation& co2 = SharedEquation(HelmholtzFluid::CarbonDioxide);
    // Literal inputs, so this also fails if the stored constants and the check table were changed
    // together; 0.005 kPa is half of the last digit given.
    EXPECT_NEAR(static_cast<double>(co2.EquationPressure(304.128L, 467.6L)), 7377.16, 0.005);
}

// Points across the gas, the liquid and the critical region (CarbonDioxide's
// non-analytic terms are steep there but smooth off delta = 1).
struct Point {
    // Reduced coordinates as ReducedGibbs forms them: tau is TCritical / T and delta is density
    // times VCritical, so a large tau is cold and a small delta is thin gas.
    Real tau, delta;
};
// The deltas nearest to 1 are 0.93 and 1.07, and the difference steps are a millionth of the
// argument, so no difference reaches across delta = 1.
constexpr Point kPoints[] = {{1.25L, 2.5L}, {0.8L, 0.5L}, {2.2L, 3.1L}, {1.02L, 1.07L}, {0.97L, 0.93L}, {1.6L, 0.004L}, {0.4L, 1.3L}};

TEST(TabulatedHelmholtzEquationTest, ExactDerivativesMatchCentralDifferences) {
    const Real h = 1E-6L;
    for (HelmholtzFluid fluid : kHelmholtzFluids) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(fluid);
        for (const Point& p : kPoints) {
            SCOPED_TRACE(testing::Message() << FluidName(fluid) << " at (" << static_cast<double>(p.tau) << ", "
                                            << static_cast<double>(p.delta) << ")");
            // Steps proportional to the argument keep the relative error alike across the points:
            // at delta 0.004 the step is 4e-9, where a fixed 1e-6 would be a far coarser one.
            const Real dd = p.delta * h, dt = p.tau * h;
            const Real phiRDelta = (eq.PhiR(p.tau, p.delta + dd) - eq.PhiR(p.tau, p.delta - dd)) / (2 * dd);
            const Real phiRTau = (eq.PhiR(p.tau + dt, p.delta) - eq.PhiR(p.tau - dt, p.delta)) / (2 * dt);
            const Real phi0Tau = (eq.Phi0(p.tau + dt, p.delta) - eq.Phi0(p.tau - dt, p.delta)) / (2 * dt);
            EXPECT_LT(Deviation(eq.ExactPhiRDelta(p.tau, p.delta), phiRDelta), 1e-8);
            EXPECT_LT(Deviation(eq.ExactPhiRTau(p.tau, p.delta), phiRTau), 1e-8);
            EXPECT_LT(Deviation(eq.ExactPhi0Tau(p.tau, p.delta), phi0Tau), 1e-8);
            // The ideal part's delta enters only as ln(delta).
            EXPECT_EQ(eq.ExactPhi0Tau(p.tau, p.delta), eq.ExactPhi0Tau(p.tau, 2 * p.delta));
        }
    }
}

TEST(TabulatedHelmholtzEquationTest, ResidualTermPartsAreTheResidualAndItsDerivatives) {
    const TabulatedHelmholtzEquation& co2 = SharedEquation(HelmholtzFluid::CarbonDioxide);
    for (const Point& p : kPoints) {
        EXPECT_EQ(co2.ResidualTerm(0, p.tau, p.delta), co2.PhiR(p.tau, p.delta));
        EXPECT_EQ(co2.ResidualTerm(1, p.tau, p.delta), co2.PhiRTau(p.tau, p.delta));
        EXPECT_EQ(co2.ResidualTerm(2, p.tau, p.delta), co2.PhiRDelta(p.tau, p.delta));
        // Makes sure the two derivatives really differ at these points; otherwise swapped
        // selectors would pass the lines above.
        EXPECT_NE(co2.ResidualTerm(1, p.tau, p.delta), co2.ResidualTerm(2, p.tau, p.delta));
        for (int other : {-1, 3, 7}) EXPECT_EQ(co2.ResidualTerm(other, p.tau, p.delta), 0);
    }
}

TEST(TabulatedHelmholtzEquationTest, NeonTakesAMillionthForADensityThatIsNotPositive) {
    const TabulatedHelmholtzEquation& neon = SharedEquation(HelmholtzFluid::Neon);
    for (Real tau : {0.5L, 1.0L, 1.7L}) {
        // The ideal part with delta replaced by 1e-6. At tau = 1 the logarithm of tau is zero,
        // leaving 10.72380803 - 16.75308709 - 13.81551056 = -19.84478962.
        const Real expected = 1.5L * std::log(tau) + 10.72380803L - 16.75308709L * tau + std::log(1E-6L);
        EXPECT_NEAR(static_cast<double>(neon.Phi0(tau, 0)), static_cast<double>(expected), 1e-12);
        EXPECT_NEAR(static_cast<double>(neon.Phi0(tau, -0.3L)), static_cast<double>(expected), 1e-12);
    }
    // Any other fluid takes ln(delta) as it comes.
    EXPECT_TRUE(std::isinf(SharedEquation(HelmholtzFluid::Argon).Phi0(1, 0)));
}

TEST(TabulatedHelmholtzEquationTest, HeatCapacityFormsAtTheirReferenceState) {
    struct Case {
        HelmholtzFluid fluid;
        // The temperature of the reference state and the enthalpy and entropy the ideal gas is
        // given there, on a molar basis like GasConstant.
        Real T0, h0, s0;
    };
    const Case cases[] = {{HelmholtzFluid::IsoPentane, 298.15L, 0, 0},
                          {HelmholtzFluid::RC318, 273.15L, 63304.96671L, 325.3113813L},
                          {HelmholtzFluid::R23, 273.15L, 26632.36993L, 178.8420355L}};
    for (const Case& c : cases) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(c.fluid);
        const HelmholtzConstants& k = eq.Constants();
        const Real R = k.GasConstant;
        // Reduced density of the ideal gas at T0 and 1 kPa: with M in g/mol and R in J/(mol K), M
        // / (R T0) is in kg/m3. IsoPentane: 72.151 / (8.3143 * 298.15) = 0.0291, then times
        // VCritical.
        const Real delta0 = k.VCritical * k.MolarWeight / (R * c.T0);
        // Helmholtz energy is h - P v - T s, and P v is R T for an ideal gas; divided by R T that
        // gives this sum. With h0 and s0 zero it is -1.
        const Real expected = c.h0 / (R * c.T0) - c.s0 / R - 1;
        EXPECT_NEAR(static_cast<double>(eq.Phi0(k.TCritical / c.T0, delta0)), static_cast<double>(expected), 1e-12)
            << FluidName(c.fluid);
    }
    const TabulatedHelmholtzEquation& iso = SharedEquation(HelmholtzFluid::IsoPentane);
    // Repeats the IsoPentane case with its molar weight, gas constant and critical temperature
    // written out, so a wrong stored constant cannot cancel out of both sides.
    const Real delta0 = iso.Constants().VCritical * 72.151L / (8.3143L * 298.15L);
    EXPECT_NEAR(static_cast<double>(iso.Phi0(460.39L / 298.15L, delta0)), -1.0, 1e-12);
}

TEST(TabulatedHelmholtzEquationTest, BoundaryTermsKeepTheResidualZeroAtZeroDensity) {
    for (HelmholtzFluid fluid :
         {HelmholtzFluid::Helium, HelmholtzFluid::Propylene, HelmholtzFluid::IsoPentane, HelmholtzFluid::RC318}) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(fluid);
        for (Real tau : {0.6L, 1.0L, 2.5L}) {
            // At zero density the gas is ideal, so the residual part has to vanish at any tau, and
            // its tau derivative with it.
            EXPECT_NEAR(static_cast<double>(eq.PhiR(tau, 0)), 0.0, 1e-15) << FluidName(fluid);
            EXPECT_NEAR(static_cast<double>(eq.PhiRTau(tau, 0)), 0.0, 1e-15) << FluidName(fluid);
            EXPECT_NEAR(static_cast<double>(eq.ExactPhiRTau(tau, 0)), 0.0, 1e-15) << FluidName(fluid);
        }
    }
}

TEST(TabulatedHelmholtzEquationTest, EthaneIdealHeatCapacityOfThePublishedEquation) {
    // cp0/R = 1 - tau^2 d2phi0/dtau2; the published theta 5.5074874 gives these values
    // (the misprinted 5.55074874 would give 4.64521, 6.32076 and 9.35288).
    const TabulatedHelmholtzEquation& ethane = SharedEquation(HelmholtzFluid::Ethane);
    struct Case {
        Real T, cp0OverR;
    };
    for (const Case& c : {Case{150, 4.64582L}, Case{300, 6.33746L}, Case{500, 9.37965L}}) {
        const Real tau = 305.33L / c.T, h = 1E-6L * tau;
        // Differencing the exact first derivative once loses fewer digits than differencing Phi0
        // twice. Delta is 1 only for convenience, since this derivative does not depend on it.
        const Real second = (ethane.ExactPhi0Tau(tau + h, 1) - ethane.ExactPhi0Tau(tau - h, 1)) / (2 * h);
        // At 300 K tau is 1.01777 and the second derivative about -5.1527, so 1 + 1.03585 * 5.1527
        // gives 6.3375. The limit is little more than the rounding of the five decimals, while the
        // misprint would move this value by 0.017.
        EXPECT_NEAR(static_cast<double>(1 - tau * tau * second), static_cast<double>(c.cp0OverR), 6e-6) << c.T;
    }
}

// The density on one branch of the isotherm whose pressure is P, by Newton's steps from a
// guess on that branch.
Real DensityAt(const HelmholtzEquation& eq, Real T, Real P, Real guess) {
    // The guess decides which root is found: below the critical temperature one pressure can
    // belong to a liquid and a vapour density, and Newton's steps settle near where they start.
    Real rho = guess;
    for (int i = 0; i < 100; ++i) {
        const Real h = rho * 1E-7L;
        const Real f = eq.EquationPressure(T, rho) - P;
        // Uses pressure alone, so it works for any HelmholtzEquation; the step scales with the
        // density, 1e-4 at 1000 kg/m3.
        const Real slope = (eq.EquationPressure(T, rho + h) - eq.EquationPressure(T, rho - h)) / (2 * h);
        const Real step = f / slope;
        rho -= step;
        // Tested after the step is applied, so the last correction is kept. If 100 steps do not
        // suffice, the latest density is returned without a signal, and the callers' comparisons
        // have to catch it.
        if (std::fabs(step) < rho * 1E-14L) break;
    }
    return rho;
}

// Gibbs energy over R T.
Real ReducedGibbs(const HelmholtzEquation& eq, Real T, Real rho) {
    const Real tau = eq.Constants().TCritical / T, delta = rho * eq.Constants().VCritical;
    // The Helmholtz part is Phi0 + PhiR; the rest, 1 + delta * PhiRDelta, is P v / (R T), which
    // turns it into the Gibbs energy.
    return 1 + eq.Phi0(tau, delta) + eq.PhiR(tau, delta) + delta * eq.PhiRDelta(tau, delta);
}

TEST(TabulatedHelmholtzEquationTest, SaturationPointsHaveEqualPressureAndGibbsEnergy) {
    for (const SaturationCheck& c : kSaturationChecks) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(c.fluid);
        SCOPED_TRACE(testing::Message() << FluidName(c.fluid) << " at " << static_cast<double>(c.T) << " K");
        const Real liquid = DensityAt(eq, c.T, c.pressure, c.liquidDensity);
        const Real vapor = DensityAt(eq, c.T, c.pressure, c.vaporDensity);
        // As ratios, because a vapour density below 1 kg/m3 would otherwise be judged by its
        // absolute error.
        EXPECT_LT(Deviation(liquid / c.liquidDensity, 1), PressureTolerance(eq, 2e-7));
        EXPECT_LT(Deviation(vapor / c.vaporDensity, 1), PressureTolerance(eq, 2e-7));
        // Both densities were solved for the same pressure, so equal Gibbs energy is the remaining
        // condition for the two phases to coexist.
        EXPECT_LT(Deviation(ReducedGibbs(eq, c.T, liquid), ReducedGibbs(eq, c.T, vapor)), 2e-7);
    }
}

TEST(TabulatedHelmholtzEquationTest, SaturatedStatesAtTheIcePointKeepTheirReferenceState) {
    for (const ReferenceStateCheck& c : kReferenceStateChecks) {
        const TabulatedHelmholtzEquation& eq = SharedEquation(c.fluid);
        const HelmholtzConstants& k = eq.Constants();
        const Real R = eq.SpecificGasConstant(), tau = k.TCritical / c.T;
        SCOPED_TRACE(FluidName(c.fluid));
        // A liquid near the ice point is taken to be about 2.6 times as dense as the critical
        // state; the vapour search starts from the ideal gas law.
        const Real liquid = DensityAt(eq, c.T, c.pressure, 2.6L / k.VCritical);
        const Real vapor = DensityAt(eq, c.T, c.pressure, c.pressure / (R * c.T));
        // The two roots must lie on opposite sides of the critical density; if both searches ended
        // in one phase, the comparisons below would be made with the wrong column.
        ASSERT_GT(liquid, 1 / k.VCritical);
        ASSERT_LT(vapor, 1 / k.VCritical);
        for (const Real rho : {liquid, vapor}) {
            const Real delta = rho * k.VCritical;
            const Real tauDerivatives = tau * (eq.Phi0Tau(tau, delta) + eq.PhiRTau(tau, delta));
            // Enthalpy takes the tau derivatives plus the P v term; entropy below takes the same
            // tau derivatives less Phi0 and PhiR. An offset in the ideal part's constants
            // therefore shows in one or both.
            const Real h = R * c.T * (1 + tauDerivatives + delta * eq.PhiRDelta(tau, delta));
            const Real s = R * (tauDerivatives - eq.Phi0(tau, delta) - eq.PhiR(tau, delta));
            // Exact comparison works because rho is a copy of one of the two densities, and the
            // assertions above guarantee that they differ.
            const bool isLiquid = rho == liquid;
            EXPECT_NEAR(static_cast<double>(h), static_cast<double>(isLiquid ? c.liquidEnthalpy : c.vaporEnthalpy),
                        1e-3);
            EXPECT_NEAR(static_cast<double>(s), static_cast<double>(isLiquid ? c.liquidEntropy : c.vaporEntropy),
                        4e-6);
        }
    }
}

TEST(TabulatedHelmholtzEquationTest, PublishedSinglePhaseDensities) {
    struct Case {
        HelmholtzFluid fluid;
        // The guess selects the phase: both CarbonDioxide rows have the same T and P, and starting
        // from 1100 or 30 leads to the liquid or the vapour. Tolerances are absolute, in kg/m3,
        // and follow the decimals published, as 0.0005 for 1283.588.
        Real T, P, density, tolerance, guess;
    };
    // R22_ha: the publication's Table 11; CarbonDioxide: its saturation table at 240 K.
    const Case cases[] = {
        {HelmholtzFluid::R22Ha, 273.15L, 1000, 1283.588L, 0.0005L, 1300},
        {HelmholtzFluid::R22Ha, 323.15L, 1000, 36.588L, 0.0005L, 30},
        {HelmholtzFluid::CarbonDioxide, 240, 1282.5L, 1088.87L, 0.005L, 1100},
        {HelmholtzFluid::CarbonDioxide, 240, 1282.5L, 33.295L, 0.002L, 30},
    };
    for (const Case& c : cases) {
        const Real rho = DensityAt(SharedEquation(c.fluid), c.T, c.P, c.guess);
        EXPECT_NEAR(static_cast<double>(rho), static_cast<double>(c.density), static_cast<double>(c.tolerance))
            << FluidName(c.fluid) << " at " << static_cast<double>(c.T) << " K";
    }
}

}  // namespace
}  // namespace qel::highaccuracy
