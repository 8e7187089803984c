// The Helmholtz equations of Nitrogen and of water substance (1995 IAPWS
// formulation) and their saturation equations, against the published check values.
#include <gtest/gtest.h>

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/SteamIAPWSEquation.h"

namespace qel::highaccuracy {
namespace {

double Relative(Real value, Real expected) { return static_cast<double>(std::fabs(value / expected - 1)); }

TEST(NitrogenEquationTest, CriticalPointValuesOfTheEquation) {
    const NitrogenEquation n2;
    EXPECT_NEAR(n2.Phi0(1, 1), 1.99061285L, 5e-9);
    EXPECT_NEAR(n2.PhiR(1, 1), -0.930786883L, 5e-10);
    EXPECT_NEAR(n2.PhiRDelta(1, 1), -0.710259293L, 5e-10);
    EXPECT_NEAR(n2.PhiRTau(1, 1), -1.98590557L, 5e-9);
    EXPECT_NEAR(n2.Phi0Tau(1, 1), -5.77082578L, 5e-9);
    // The equation's pressure at its critical point is the fluid's critical pressure.
    EXPECT_NEAR(n2.EquationPressure(126.193L, 313.1057718L), 3397.80L, 0.005L);
}

TEST(NitrogenEquationTest, AncillariesAtTheNormalBoilingPoint) {
    const NitrogenEquation n2;
    EXPECT_NEAR(n2.SatPressure(77.355L), 101.41L, 0.005L);
    EXPECT_NEAR(n2.SatLiquidDensity(77.355L), 806.46L, 0.005L);
    EXPECT_NEAR(n2.SatVaporDensity(77.355L), 4.6257L, 0.00005L);
    // At the critical temperature all three meet the critical point.
    EXPECT_NEAR(n2.SatPressure(126.193L), 3397.8L, 1e-9L);
    EXPECT_NEAR(n2.SatLiquidDensity(126.193L), 313.1057718L, 1e-9L);
    EXPECT_NEAR(n2.SatVaporDensity(126.193L), 313.1057718L, 1e-9L);
}

TEST(SteamIAPWSEquationTest, ReleaseTable6AtFiveHundredKelvin) {
    // Table 6 of the release: T = 500 K, rho = 838.025 kg/m3.
    const SteamIAPWSEquation water;
    const Real tau = 647.096L / 500, delta = 838.025L / 322;
    EXPECT_LT(Relative(water.Phi0(tau, delta), 2.04797733L), 5e-9);
    EXPECT_LT(Relative(water.Phi0Tau(tau, delta), 9.04611106L), 5e-9);
    EXPECT_LT(Relative(water.PhiR(tau, delta), -3.42693206L), 5e-9);
    EXPECT_LT(Relative(water.PhiRDelta(tau, delta), -0.364366650L), 5e-9);
    EXPECT_LT(Relative(water.PhiRTau(tau, delta), -5.81403435L), 5e-9);
    const HelmholtzDerivatives ideal = SteamIAPWSEquation::IdealPart(tau, delta, hpAll);
    EXPECT_LT(Relative(ideal.D, 0.384236747L), 5e-9);
}

// Single-phase states (T, rho) of the formulation; the release's property relations
// with the formulation's own gas constant 0.46151805 kJ/kg-K.
struct SteamRow {
    double T, rho, P_MPa, cv, s, h, u, cp;
};
const SteamRow kSteamRows[] = {
    {300, 996.556, 9.924183504e-02, 4.130181116, 0.393062643, 112.6529816, 112.5533968, 4.180641665},
    {300, 1005.308, 2.000225153e+01, 4.067983471, 0.387405401, 130.8398126, 110.9431724, 4.128217676},
    {300, 1188.202, 7.000047035e+02, 3.461355802, 0.132609616, 668.5179252, 79.3885486, 3.773219434},
    {500, 0.435, 9.996794232e-02, 1.508175414, 7.944882714, 2928.5596580, 2698.7482964, 1.981249317},
    {500, 4.532, 9.999381248e-01, 1.669910245, 6.825027253, 2891.2210833, 2670.5816029, 2.279452788},
    {500, 838.025, 1.000038580e+01, 3.221062187, 2.566909185, 977.1816241, 965.2483455, 4.602224481},
    {500, 1084.564, 7.000004055e+02, 3.074376930, 2.032375092, 1411.1139824, 765.6929602, 3.671541091},
    {647, 358.0, 2.203847557e+01, 6.183157277, 4.320923067, 2028.5096934, 1966.9497058, 3531.798427674},
    {900, 0.241, 1.000625587e-01, 1.758906570, 9.166531939, 3764.9757578, 3349.7784188, 2.221644685},
    {900, 52.615, 2.000006904e+01, 1.935105255, 6.590702249, 3612.7855548, 3232.6645049, 2.719285383},
    {900, 870.769, 7.000000058e+02, 2.664223498, 4.172238016, 2865.5245585, 2061.6374131, 3.580319857},
};

TEST(SteamIAPWSEquationTest, SinglePhaseStatesOfTheFormulation) {
    constexpr Real R = SteamSpecificGasConstant;
    for (const SteamRow& row : kSteamRows) {
        const Real T = row.T, rho = row.rho;
        const Real tau = 647.096L / T, delta = rho / 322;
        const HelmholtzDerivatives i = SteamIAPWSEquation::IdealPart(tau, delta, hpAll);
        const HelmholtzDerivatives r = SteamIAPWSEquation::ResidualPart(tau, delta, hpAll);
        const Real p = rho * R * T * (1 + delta * r.D) / 1000;
        const Real u = R * T * tau * (i.T + r.T);
        const Real s = R * (tau * (i.T + r.T) - i.Value - r.Value);
        const Real h = u + p * 1000 / rho;
        Real cp = 0, cv = 0;
        SteamHeatCapacities(T, rho, cp, cv);
        SCOPED_TRACE(testing::Message() << "T=" << row.T << " rho=" << row.rho);
        EXPECT_LT(Relative(p, row.P_MPa), 1e-8);
        EXPECT_LT(Relative(u, row.u), 1e-8);
        EXPECT_LT(Relative(h, row.h), 1e-8);
        EXPECT_LT(Relative(s, row.s), 1e-8);
        EXPECT_LT(Relative(cv, row.cv), 1e-8);
        EXPECT_LT(Relative(cp, row.cp), 1e-8);
    }
}

TEST(SteamIAPWSEquationTest, NonAnalyticTermsStayFiniteOnTheCriticalIsochore) {
    // delta = 1 makes the negative powers of (delta - 1)^2 singular; the terms are finite.
    const HelmholtzDerivatives r = SteamIAPWSEquation::ResidualPart(0.99L, 1, hpAll);
    for (const Real value : {r.Value, r.D, r.DD, r.T, r.TT, r.DT}) EXPECT_TRUE(std::isfinite(value));
    const HelmholtzDerivatives near = SteamIAPWSEquation::ResidualPart(0.99L, 1 + 1e-7L, hpD | hpT);
    EXPECT_NEAR(r.D, near.D, 1e-4L);
    EXPECT_NEAR(r.T, near.T, 1e-4L);
}

TEST(HelmholtzEquationTest, AnalyticDerivativesAgreeWithDifferences) {
    const NitrogenEquation n2;
    const SteamIAPWSEquation water;
    const AlkaneEquation propane(PropaneHaRecord()), isobutane(IsobutaneRecord()), butane(NButaneHaRecord());
    const HelmholtzEquation* fluids[] = {&n2, &water, &propane, &isobutane, &butane};
    const Real points[][2] = {{0.5L, 0.1L}, {1.3L, 2.4L}, {2.0L, 0.01L}, {1.05L, 1.2L}, {0.8L, 3.0L}};
    for (const HelmholtzEquation* f : fluids) {
        for (const auto& pt : points) {
            const Real tau = pt[0], delta = pt[1], hd = delta * 1e-6L, ht = tau * 1e-6L;
            SCOPED_TRACE(testing::Message() << "tau=" << static_cast<double>(tau) << " delta=" << static_cast<double>(delta));
            const Real dDelta = (f->PhiR(tau, delta + hd) - f->PhiR(tau, delta - hd)) / (2 * hd);
            const Real dTau = (f->PhiR(tau + ht, delta) - f->PhiR(tau - ht, delta)) / (2 * ht);
            const Real d0Tau = (f->Phi0(tau + ht, delta) - f->Phi0(tau - ht, delta)) / (2 * ht);
            EXPECT_NEAR(f->PhiRDelta(tau, delta), dDelta, 1e-7L * (1 + std::fabs(dDelta)));
            EXPECT_NEAR(f->PhiRTau(tau, delta), dTau, 1e-7L * (1 + std::fabs(dTau)));
            EXPECT_NEAR(f->Phi0Tau(tau, delta), d0Tau, 1e-7L * (1 + std::fabs(d0Tau)));
        }
    }
}

TEST(SteamIAPWSEquationTest, SaturationEquationsAtTheNormalBoilingPoint) {
    const SteamIAPWSEquation water;
    EXPECT_NEAR(water.SatPressure(373.1243L), 101.325L, 0.0005L);
    EXPECT_NEAR(water.SatLiquidDensity(373.1243L), 958.365L, 0.0005L);
    EXPECT_NEAR(water.SatVaporDensity(373.1243L), 0.597586L, 0.0000005L);
    KernelStatus status = KernelStatus::Ok;
    EXPECT_NEAR(water.SatTemperature(101.325L, status), 373.1243L, 0.005L);
    EXPECT_EQ(status, KernelStatus::Ok);
}

TEST(SteamIAPWSEquationTest, SaturationTemperatureStartIsClampedAndFailsAboveCritical) {
    const SteamIAPWSEquation water;
    KernelStatus status = KernelStatus::Ok;
    // Far below the triple point the start value is held at 0.422 Tc, and the search
    // still finds the temperature of the pressure.
    const Real low = water.SatTemperature(0.1L, status);
    EXPECT_EQ(status, KernelStatus::Ok);
    EXPECT_NEAR(water.SatPressure(low), 0.1L, 0.1L * 8e-6L * 2);
    status = KernelStatus::Ok;
    EXPECT_NEAR(water.SatTemperature(30000, status), 0.999999L * 647.096L, 1e-9L);
    EXPECT_EQ(status, KernelStatus::NotConverged);
}

TEST(SteamIAPWSEquationTest, TransportAtThePublishedCheckStates) {
    // Viscosity (uPa s) of the IAPWS 2008 viscosity release, Table 4 (dilute, liquid
    // and vapour) and Table 5 (near the critical point, with its enhancement), and
    // conductivity (mW/m-K) of the 2011 conductivity release, Table 4 (its dilute rows
    // at 0 density given here at 0.001 kg/m3). The 1985 formulations agree with these
    // to within 1 % at these states and 2 % near the critical point.
    struct Case {
        bool viscosity;
        double T, rho, expected, tolerance;
    };
    const Case cases[] = {
        {true, 298.15, 998, 889.735100, 0.01},
        {true, 373.15, 1000, 307.883622, 0.01},     {true, 433.15, 1, 14.538324, 0.01},
        {true, 873.15, 1, 32.619287, 0.01},         {true, 873.15, 600, 77.430195, 0.01},
        {true, 647.35, 222, 31.337589, 0.02},       {true, 647.35, 322, 42.961579, 0.02},
        {false, 298.15, 0.001, 18.4341883, 0.01},   {false, 298.15, 998, 607.712868, 0.01},
        {false, 873.15, 0.001, 79.1034659, 0.01},
    };
    for (const Case& c : cases) {
        Real mu = 0, lambda = 0;
        SteamTransport(c.T, c.rho, mu, lambda);
        const double value = c.viscosity ? static_cast<double>(mu) * 1e6 : static_cast<double>(lambda) * 1e3;
        EXPECT_NEAR(value, c.expected, c.expected * c.tolerance) << (c.viscosity ? "mu" : "lambda") << " T=" << c.T
                                                                 << " rho=" << c.rho;
    }
}

// Steam_IAPWS's viscosity and conductivity are the IAPS 1985 formulations with their
// critical enhancement. Against the current releases (IAPWS 2008 viscosity, IAPWS 2011
// conductivity; the values computed with python-iapws 1.5.2 at the IAPWS-95 density of
// each T and P) they depart by the figures the fluids help page states, in per cent.
TEST(SteamIAPWSEquationTest, TransportDeparturesFromTheCurrentReleases) {
    struct Case {
        bool viscosity;
        double T, rho, reference, percent;  // K, kg/m3, Pa s or W/m-K
    };
    const Case cases[] = {
        {true, 1173, 198.3568, 5.227258e-05, 3.01},   // 100 MPa
        {true, 750, 309.9338, 4.400766e-05, -1.14},   // 50 MPa, the largest up to 900 K
        {false, 1173, 198.3568, 0.2361815, -6.78},    // 100 MPa
        {false, 650, 218.2784, 0.3174173, -5.35},     // 22.5 MPa, near the critical density
    };
    for (const Case& c : cases) {
        Real mu = 0, lambda = 0;
        SteamTransport(c.T, c.rho, mu, lambda);
        const double value = static_cast<double>(c.viscosity ? mu : lambda);
        EXPECT_NEAR(100 * (value / c.reference - 1), c.percent, 0.02) << (c.viscosity ? "mu" : "lambda") << " T=" << c.T;
    }
}

TEST(SteamIAPWSEquationTest, CriticalTermsOnlyWhereTheFormulationPutsThem) {
    Real mu = 0, lambda = 0, muBox = 0, lambdaBox = 0;
    // Outside the viscosity's box (Tr above 1.0082) there is no enhancement: the
    // viscosity is the background value whatever the compressibility.
    SteamTransportReduced(660, 322, 1e6L, 0.1L, mu, lambda);
    SteamTransportReduced(660, 322, 1e-6L, 0.1L, muBox, lambdaBox);
    EXPECT_EQ(mu, muBox);
    // Inside it a large compressibility raises the viscosity.
    SteamTransportReduced(647.35L, 322, 1e6L, 0.1L, mu, lambda);
    SteamTransportReduced(647.35L, 322, 1e-6L, 0.1L, muBox, lambdaBox);
    EXPECT_GT(mu, muBox);
    // At rhor >= 3 no critical conductivity term: dP/dT makes no difference.
    SteamTransportReduced(647.35L, 3 * 317.763L, 1.0L, 0.0L, mu, lambda);
    SteamTransportReduced(647.35L, 3 * 317.763L, 1.0L, 50.0L, muBox, lambdaBox);
    EXPECT_EQ(lambda, lambdaBox);
    SteamTransportReduced(647.35L, 2.9L * 317.763L, 1.0L, 0.0L, mu, lambda);
    SteamTransportReduced(647.35L, 2.9L * 317.763L, 1.0L, 50.0L, muBox, lambdaBox);
    EXPECT_NE(lambda, lambdaBox);
}

}  // namespace
}  // namespace qel::highaccuracy
