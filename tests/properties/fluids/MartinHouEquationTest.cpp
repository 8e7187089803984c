// The Martin-Hou correlations of the built-in records: vapour pressures, the critical
// point built into each published set, the terms each record form keeps, the volume
// iteration and its fall-back, and the values at T = 0.
#include <gtest/gtest.h>

#include <cmath>
#include "properties/fluids/MartinHouFileChecks.h"
#include "properties/fluids/MartinHouKernelSupport.h"

namespace qel::test {
namespace {

using namespace martinhou;

TEST(MartinHouEquationTest, VapourPressureTakesTheFormOfItsDataSet) {
    TKernelFluid r134a(9), r11(1), r12(2);
    // Natural-logarithm form (set 9), common-logarithm form (sets 1 and 2).
    EXPECT_NEAR(MartinHouSaturationPressure(r134a.k, 491.67L), 42.4962L, 0.0001L);
    EXPECT_NEAR(MartinHouSaturationPressure(r11.k, 491.67L), 5.8273L, 0.00005L);
    EXPECT_NEAR(MartinHouSaturationPressure(r12.k, 491.67L), 44.73549L, 0.00001L);
    EXPECT_NEAR(MartinHouSaturationPressure(r12.k, 419.67L), 9.30027L, 0.00001L);
    EXPECT_EQ(r11.k.Status, mhOk);
}

TEST(MartinHouEquationTest, EachPublishedSetHasItsCriticalPointAtTcAndVc) {
    for (const TMartinHouCriticalCheck& c : MartinHouCriticalChecks) {
        TKernelFluid f(c.dataSet);
        const Real Tc = f.k.Tc(), vc = f.k.c(mhVc);
        const Real P = MartinHouPressure(f.k, Tc, vc);
        EXPECT_NEAR(P, c.pressureAtCritical, 2e-6L * P) << c.file;
        // Element 41 is that pressure to 0.1 psia, and the vapour pressure reaches it.
        EXPECT_NEAR(f.k.c(mhPc), P, 0.05L) << c.file;
        EXPECT_NEAR(MartinHouSaturationPressure(f.k, Tc), P, 2e-4L * P) << c.file;
        const Real slope = vc / P * MartinHouDPDV(f.k, Tc, vc);
        const Real dv = 1e-4L * vc;
        const Real curvature = vc * vc / P *
                               (MartinHouDPDV(f.k, Tc, vc + dv) - MartinHouDPDV(f.k, Tc, vc - dv)) / (2 * dv);
        EXPECT_LT(std::fabs(slope), 1e-3L) << c.file;
        EXPECT_LT(std::fabs(curvature), 2e-3L) << c.file;
        EXPECT_NEAR(slope, c.slope, 1e-6L + 0.02L * std::fabs(c.slope)) << c.file;
        EXPECT_NEAR(curvature, c.curvature, 1e-5L + 0.02L * std::fabs(c.curvature)) << c.file;
    }
}

TEST(MartinHouEquationTest, StoredR410APressureReproducesItsSource) {
    TKernelFluid r410a(22);
    EXPECT_NEAR(MartinHouPressure(r410a.k, 521.352L, 0.4004615843L), 157.150908L, 5e-6L);
}

// A copy of a record whose sixth term has other coefficients.
TKernelFluid WithOtherSixthTerm(int dataSet) {
    TMartinHouCoefficients record = BuiltinMartinHouRecord(dataSet);
    record[28] = record[28] * 1.5 + 1000;
    record[29] = record[29] * 1.5 + 1;
    record[30] = record[30] * 1.5 + 1000;
    return TKernelFluid(dataSet, record);
}

TEST(MartinHouEquationTest, TheSixthTermCountsOnlyWhereTheRecordFormKeepsIt) {
    struct Case {
        int dataSet;
        bool inPressure, inEnergy;  // whether changing A6, B6, C6 changes P, and h and s
    };
    // alpha = 0 (R12, R134a): no sixth term; alpha with c' = 0 (R11, R22): in P only;
    // R502 (c' = 7e-07): everywhere.
    const Case cases[] = {{2, false, false}, {9, false, false}, {1, true, false}, {5, true, false}, {8, true, true}};
    for (const Case& c : cases) {
        TKernelFluid base(c.dataSet);
        TKernelFluid other = WithOtherSixthTerm(c.dataSet);
        // Near vc the exponential term of every record is within its cut-offs.
        const Real T = 1.1L * base.k.Tc(), v = base.k.c(mhVc);
        const Real P = MartinHouPressure(base.k, T, v);
        EXPECT_EQ(MartinHouPressure(other.k, T, v) != P, c.inPressure) << c.dataSet;
        EXPECT_EQ(MartinHouDPDV(other.k, T, v) != MartinHouDPDV(base.k, T, v), c.inPressure) << c.dataSet;
        EXPECT_EQ(MartinHouDPDT(other.k, T, v) != MartinHouDPDT(base.k, T, v), c.inPressure) << c.dataSet;
        EXPECT_EQ(MartinHouEnthalpy(other.k, T, v, P) != MartinHouEnthalpy(base.k, T, v, P), c.inEnergy) << c.dataSet;
        EXPECT_EQ(MartinHouEntropy(other.k, T, v) != MartinHouEntropy(base.k, T, v), c.inEnergy) << c.dataSet;
    }
}

TEST(MartinHouEquationTest, CommonLogarithmFifthTermEndsAtV6) {
    TKernelFluid r11(1);
    const Real V6 = r11.k.c(13);
    for (const Real T : {V6, V6 + 5}) {
        const Real expected = std::exp(2.302585093L * (r11.k.c(8) + r11.k.c(9) / T +
                                                        r11.k.c(10) * std::log(T) / 2.3025851L + r11.k.c(11) * T));
        EXPECT_NEAR(MartinHouSaturationPressure(r11.k, T), expected, 1e-9L * expected) << T;
    }
    EXPECT_EQ(r11.k.Status, mhOk);
}

TEST(MartinHouEquationTest, VolumeOfACompressedLiquidIsThatOfTheSaturatedLiquid) {
    TKernelFluid r134a(9);
    const Real T = 500, Ps = MartinHouSaturationPressure(r134a.k, T);
    for (const Real P : {Ps + 2e-5L, Ps + 10, 5000.0L}) {
        EXPECT_EQ(MartinHouVolume(r134a.k, T, P), 1 / MartinHouLiquidDensity(r134a.k, T)) << P;
    }
    // Within 1e-5 psia of it the vapour root is sought.
    EXPECT_GT(MartinHouVolume(r134a.k, T, Ps), 0.5L);
    // No pressure: the vapour at 1 psia.
    EXPECT_EQ(MartinHouVolume(r134a.k, T, 0), MartinHouVolume(r134a.k, T, 1));
    EXPECT_EQ(MartinHouVolume(r134a.k, T, -3), MartinHouVolume(r134a.k, T, 1));
    EXPECT_EQ(r134a.k.Status, mhOk);
}

TEST(MartinHouEquationTest, VolumeFallsBackToTheScaledCriticalVolumeNearTc) {
    TKernelFluid r134a(9);
    const Real Tc = r134a.k.Tc(), Pc = r134a.k.c(mhPc), vc = r134a.k.c(mhVc);
    const Real v = MartinHouVolume(r134a.k, 1.01L * Tc, 1.5L * Pc);
    EXPECT_EQ(r134a.k.Status, mhOk);
    EXPECT_NEAR(v, vc * (1 / 1.5L) * 1.01L, 1e-15L);
}

TEST(MartinHouEquationTest, VolumeWithoutARootFarFromTcIsReportedNotConverged) {
    // A gas whose pressure never exceeds (RT)^2 / (-4 A2) = 90 psia at 600 R.
    TMartinHouCoefficients record{};
    record[mhGasConstant] = 0.1;
    record[16] = -10;  // A2
    record[mhTc] = 500;
    record[mhPc] = 100;
    record[mhVc] = 0.05;
    record[1] = 20;  // liquid density
    TKernelFluid fixture(30, record);
    const Real v = MartinHouVolume(fixture.k, 600, 200);
    EXPECT_EQ(fixture.k.Status, mhNotConverged);
    EXPECT_NEAR(v, 0.05L * (100 / 200.0L) * (600 / 500.0L), 1e-15L);
    // Within 5 % of Tc the same fall-back is silent.
    TKernelFluid nearTc(30, record);
    MartinHouVolume(nearTc.k, 520, 200);
    EXPECT_EQ(nearTc.k.Status, mhOk);
}

TEST(MartinHouEquationTest, LatentHeatOfPureFluidsFollowsTheVolumesAndOfBlendsTheTemperature) {
    TKernelFluid r134a(9), r410a(22);
    EXPECT_EQ(MartinHouLatentHeat(r134a.k, 42.5L, 0.0124L, 0.0124L, 491.67L), 0);
    EXPECT_GT(MartinHouLatentHeat(r134a.k, 42.5L, 0.0124L, 1.1L, 491.67L), 80);
    const Real hfg = MartinHouLatentHeat(r410a.k, 115.8L, 0.0137L, 0.52L, 491.67L);
    EXPECT_EQ(MartinHouLatentHeat(r410a.k, 1, 1, 7, 491.67L), hfg);
    EXPECT_NEAR(hfg, 94.7944L, 0.0001L);
}

TEST(MartinHouEquationTest, ZeroTemperatureGivesMinus999NotConverged) {
    TKernelFluid r410a(22);
    const auto expectFailed = [&](Real value, const char* what) {
        EXPECT_EQ(value, -999) << what;
        EXPECT_EQ(r410a.k.Status, mhNotConverged) << what;
        r410a.k.Status = mhOk;
    };
    expectFailed(MartinHouEnthalpy(r410a.k, 0, 1, 10), "h");
    expectFailed(MartinHouEntropy(r410a.k, 0, 1), "s");
    expectFailed(MartinHouSaturationPressure(r410a.k, 0), "bubble");
    expectFailed(MartinHouDewPressure(r410a.k, 0), "dew");
}

TEST(MartinHouEquationTest, SaturationTemperatureInvertsTheVapourPressureBelowTc) {
    TKernelFluid r22(5);
    for (const Real T : {419.67L, 491.67L, 600.0L}) {
        const Real P = MartinHouSaturationPressure(r22.k, T);
        r22.k.Status = mhQualityRange;  // left by an earlier call
        const Real found = MartinHouSaturationTemperature(r22.k, P);
        EXPECT_EQ(r22.k.Status, mhOk) << T;
        // The search stops within 0.1 psia.
        EXPECT_NEAR(MartinHouSaturationPressure(r22.k, found), P, 0.1L) << T;
    }
    // At and above the pressure of Tc - 0.01 R there is none: Tc and not converged.
    const Real top = MartinHouSaturationPressure(r22.k, r22.k.Tc() - 0.01L);
    for (const Real P : {top, top + 100}) {
        EXPECT_EQ(MartinHouSaturationTemperature(r22.k, P), r22.k.Tc());
        EXPECT_EQ(r22.k.Status, mhNotConverged);
    }
}

}  // namespace
}  // namespace qel::test
