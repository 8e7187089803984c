// The flash solver of the Helmholtz fluids: every input pair found again from the
// state of another, on a fixture with exact answers and on Nitrogen and water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/SteamIAPWSEquation.h"

namespace qel::highaccuracy {
namespace {

// An ideal gas (phiR = 0) with cv = 2.5 R and closed-form ancillaries: Ps = exp(A -
// B / T), rhoL = 1000 - T, rhoV = Ps / (R T). Every state has an answer by hand.
class IdealFixture : public HelmholtzEquation {
public:
    IdealFixture() : HelmholtzEquation(HelmholtzConstants{8.314L, 400, 0, 1.0L / 100, 20, 50, 2000, 1E6L}) {
        C.PCritical = SatPressure(400);
    }
    Real Phi0(Real tau, Real delta) const override { return std::log(delta) - 2.5L * std::log(tau) + 2 * tau; }
    Real Phi0Tau(Real tau, Real) const override { return -2.5L / tau + 2; }
    Real PhiR(Real, Real) const override { return 0; }
    Real PhiRDelta(Real, Real) const override { return 0; }
    Real PhiRTau(Real, Real) const override { return 0; }
    Real SatPressure(Real T) const override { return std::exp(14 - 2400 / T); }
    Real SatLiquidDensity(Real T) const override { return 1000 - T; }
    Real SatVaporDensity(Real T) const override { return SatPressure(T) / (SpecificGasConstant() * T); }
};

const char* kKindNames = "?TPHUSVX";

Real Of(const FlashResult& r, int kind) {
    const Real values[] = {0, r.T, r.P, r.h, r.u, r.s, r.v, r.x};
    return values[kind];
}

FlashResult Solve(const HelmholtzEquation& f, int a, Real va, int b, Real vb) { return FlashPair(f, a, va, b, vb, {}); }

TEST(FlashSolverTest, IdealFixtureGivesTheStateByHand) {
    const IdealFixture gas;
    const Real R = gas.SpecificGasConstant();
    // Vapour at 300 K and 1 kPa: v = R T / P, u = 2.5 R T - 2 R Tc (phi0_tau = -2.5/tau + 2).
    const FlashResult r = Solve(gas, fkT, 300, fkP, 1);
    ASSERT_EQ(r.Status, KernelStatus::Ok);
    EXPECT_NEAR(r.v, R * 300 / 1, 1e-9L);
    EXPECT_NEAR(r.u, R * 300 * (400.0L / 300) * (-2.5L * 300 / 400 + 2), 1e-9L);
    EXPECT_NEAR(r.h, r.u + R * 300, 1e-9L);
    EXPECT_EQ(r.x, VapourSideQuality);
    // Half way between the ancillaries' saturated volumes at 300 K.
    const Real vl = 1 / 700.0L, vv = R * 300 / gas.SatPressure(300);
    const FlashResult mix = Solve(gas, fkT, 300, fkX, 0.5L);
    ASSERT_EQ(mix.Status, KernelStatus::Ok);
    EXPECT_NEAR(mix.v, (vl + vv) / 2, 1e-9L);
    EXPECT_NEAR(mix.P, gas.SatPressure(300), 1e-12L);
}

// States of a fluid from (T, P) or (T, x): compressed liquid, saturated liquid and
// vapour (below the temperature of the largest saturated-vapour enthalpy, above which
// h-x and u-x have a second answer), x = 0.5, superheated and supercritical, with the tolerance of each (relative
// in T, P, v, h and s). A saturated state found from a pair without T lies within the
// saturation temperature's tolerance of it, on either side of the line, and
// Nitrogen's saturated densities are its ancillaries', not refined on its equation, so
// that the liquid next to the line differs from them by the ancillaries' error (2E-4
// in v); a liquid's pressure follows from its volume only to the searches' residuals.
struct StateCase {
    const char* name;
    int kind;  // fkP or fkX
    Real T, second;
    Real tolerance, pressureTolerance;
};

bool OnTheLine(Real x) { return x == 0 || x == 1; }

void ExpectRoundTrips(const HelmholtzEquation& fluid, const std::vector<StateCase>& cases) {
    for (const StateCase& c : cases) {
        const FlashResult ref = Solve(fluid, fkT, c.T, c.kind, c.second);
        ASSERT_EQ(ref.Status, KernelStatus::Ok) << c.name;
        for (int a = fkT; a <= fkX; ++a) {
            for (int b = a + 1; b <= fkX; ++b) {
                if (a == fkH && b == fkU) continue;
                const bool twoPhaseState = ref.x >= 0 && ref.x <= 1;
                // Quality pairs only describe saturated states.
                if (b == fkX && !twoPhaseState) continue;
                // T-P does not tell where on the saturation line a state lies.
                if (a == fkT && b == fkP && twoPhaseState) continue;
                // A compressed liquid whose h exceeds the saturated liquid's at its T
                // shares T and h with a wet state: T-h names that one.
                if (a == fkT && b == fkH && ref.x == LiquidSideQuality) continue;
                const FlashResult r = Solve(fluid, a, Of(ref, a), b, Of(ref, b));
                SCOPED_TRACE(testing::Message() << c.name << " from " << kKindNames[a] << "-" << kKindNames[b]);
                ASSERT_EQ(r.Status, KernelStatus::Ok);
                // A liquid from two properties that barely change with its T and P
                // (h, u, s, v) is pinned only by the searches' absolute residuals.
                const bool looseLiquid = (ref.x == 0 || ref.x == LiquidSideQuality) && a >= fkH;
                const Real tol = looseLiquid ? 5e-3L : c.tolerance;
                EXPECT_NEAR(r.T, ref.T, tol * ref.T);
                EXPECT_NEAR(r.P, ref.P, (looseLiquid ? 5e-2L : c.pressureTolerance) * ref.P);
                EXPECT_NEAR(r.v, ref.v, tol * ref.v);
                EXPECT_NEAR(r.h, ref.h, tol * (std::fabs(ref.h) + 1));
                EXPECT_NEAR(r.s, ref.s, tol * (std::fabs(ref.s) + 0.01L));
                if (OnTheLine(ref.x) && a != fkT && b != fkX) {
                    const Real side = ref.x == 0 ? LiquidSideQuality : VapourSideQuality;
                    EXPECT_TRUE(std::fabs(r.x - ref.x) < 1e-3L || r.x == side) << r.x;
                } else if (twoPhaseState) {
                    EXPECT_NEAR(r.x, ref.x, 1e-5L);
                } else {
                    EXPECT_EQ(r.x, ref.x);
                }
            }
        }
    }
}

TEST(FlashSolverTest, EveryPairFindsTheNitrogenStatesAgain) {
    const NitrogenEquation n2;
    ExpectRoundTrips(n2, {
                             {"compressed liquid", fkP, 80, 2000, 1e-5L, 1e-3L},
                             {"saturated liquid", fkX, 90, 0, 5e-4L, 5e-4L},
                             {"two-phase", fkX, 100, 0.5L, 1e-5L, 1e-5L},
                             {"saturated vapour", fkX, 85, 1, 5e-4L, 5e-4L},
                             {"superheated vapour", fkP, 150, 1000, 1e-5L, 1e-5L},
                             {"dilute gas", fkP, 300, 100, 1e-5L, 1e-5L},
                             {"supercritical", fkP, 200, 10000, 1e-5L, 1e-5L},
                         });
}

TEST(FlashSolverTest, EveryPairFindsTheWaterStatesAgain) {
    const SteamIAPWSEquation water;
    ExpectRoundTrips(water, {
                                {"compressed liquid", fkP, 300, 10000, 1e-5L, 1e-3L},
                                {"saturated liquid", fkX, 400, 0, 1e-4L, 1e-4L},
                                {"two-phase", fkX, 450, 0.5L, 1e-5L, 1e-5L},
                                {"saturated vapour", fkX, 500, 1, 1e-4L, 1e-4L},
                                {"superheated vapour", fkP, 700, 1000, 1e-5L, 1e-5L},
                                {"dilute vapour", fkP, 600, 10, 1e-5L, 1e-5L},
                                {"supercritical", fkP, 800, 50000, 1e-5L, 1e-5L},
                            });
}

TEST(FlashSolverTest, PressureAtSaturationIsRefusedAndEitherSideIsAPhase) {
    const NitrogenEquation n2;
    const Real ps = n2.SatPressure(100);
    EXPECT_EQ(Solve(n2, fkT, 100, fkP, ps + 5e-8L).Status, KernelStatus::AtSaturation);
    const FlashResult liquid = Solve(n2, fkT, 100, fkP, ps + 1);
    ASSERT_EQ(liquid.Status, KernelStatus::Ok);
    EXPECT_EQ(liquid.x, LiquidSideQuality);
    const FlashResult vapour = Solve(n2, fkT, 100, fkP, ps - 1);
    ASSERT_EQ(vapour.Status, KernelStatus::Ok);
    EXPECT_EQ(vapour.x, VapourSideQuality);
}

TEST(FlashSolverTest, RefusedPairs) {
    const NitrogenEquation n2;
    struct Case {
        int a;
        Real va;
        int b;
        Real vb;
        KernelStatus expected;
    };
    const Case cases[] = {
        {fkT, 130, fkX, 0.5L, KernelStatus::AboveCritical},
        {fkP, 4000, fkX, 0.5L, KernelStatus::AboveCritical},
        {fkP, 100, fkX, 1.2L, KernelStatus::QualityOutOfRange},
        {fkT, 100, fkX, -0.1L, KernelStatus::QualityOutOfRange},
        {fkH, 0.5L, fkX, 1.2L, KernelStatus::QualityOutOfRange},
        {fkH, 100, fkU, 50, KernelStatus::EnergyPair},
        {fkT, -5, fkP, 100, KernelStatus::NegativeTemperature},
        {fkT, 100, fkP, -5, KernelStatus::NegativePressure},
        {fkT, 0, fkX, 0.5L, KernelStatus::DivisionByZero},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Solve(n2, c.a, c.va, c.b, c.vb).Status, c.expected) << kKindNames[c.a] << "-" << kKindNames[c.b];
}

TEST(FlashSolverTest, EnthalpyOfTheSaturatedLiquidGivesQualityZero) {
    const NitrogenEquation n2;
    const FlashResult liquid = Solve(n2, fkT, 90, fkX, 0);
    const FlashResult r = Solve(n2, fkT, 90, fkH, liquid.h);
    ASSERT_EQ(r.Status, KernelStatus::Ok);
    EXPECT_EQ(r.x, 0);
    EXPECT_NEAR(r.v, liquid.v, 1e-12L);
}

TEST(FlashSolverTest, CoincidingSaturatedStatesAtTheCriticalPointAreOnePhase) {
    // At Tc the ancillaries both give rho_c: the two-phase interpolation would divide 0 by 0.
    const NitrogenEquation n2;
    const Real tc = 126.193L, vc = 1 / 313.1057718L;
    const FlashResult r = Solve(n2, fkT, tc, fkV, vc);
    ASSERT_EQ(r.Status, KernelStatus::Ok);
    for (const Real value : {r.h, r.u, r.s, r.x}) EXPECT_TRUE(std::isfinite(value));
    EXPECT_NEAR(r.P, 3397.80L, 0.005L);
    EXPECT_EQ(r.x, VapourSideQuality);
    const FlashResult byH = Solve(n2, fkT, tc, fkH, r.h);
    ASSERT_EQ(byH.Status, KernelStatus::Ok);
    EXPECT_NEAR(byH.v, vc, 1e-6L * vc);
    EXPECT_TRUE(std::isfinite(byH.x));
}

TEST(FlashSolverTest, CancelEndsEverySearchAndIsNeverTakenForAnAnswer) {
    const NitrogenEquation n2;
    const FlashResult mix = Solve(n2, fkT, 100, fkX, 0.5L);
    const CancelCheck cancel = [] { return true; };
    const FlashResult refs[] = {Solve(n2, fkT, 300, fkP, 100), mix};
    struct Case {
        int a, b;
        const FlashResult& ref;
    };
    const Case cases[] = {{fkT, fkP, refs[0]}, {fkP, fkH, refs[0]}, {fkH, fkS, refs[0]}, {fkU, fkV, refs[0]},
                          {fkS, fkV, refs[0]}, {fkP, fkV, refs[0]}, {fkT, fkH, refs[0]}, {fkH, fkX, mix},
                          {fkU, fkX, mix},     {fkS, fkX, mix},     {fkV, fkX, mix}};
    for (const Case& c : cases) {
        const FlashResult r = FlashPair(n2, c.a, Of(c.ref, c.a), c.b, Of(c.ref, c.b), cancel);
        EXPECT_EQ(r.Status, KernelStatus::Cancelled) << kKindNames[c.a] << "-" << kKindNames[c.b];
    }
}

}  // namespace
}  // namespace qel::highaccuracy
