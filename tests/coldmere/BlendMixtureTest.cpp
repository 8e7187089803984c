// The blends' cubic equation of state: one-component fixtures against the textbook
// Peng-Robinson and Soave-Redlich-Kwong pressures, the mixing rules, the mixture
// constants of a changed composition and the phase iterations.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "coldmere/Catalogue.h"
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/mixture/PatelTeja.h"
#include "coldmere/mixture/PengRobinson.h"
#include "coldmere/mixture/RedlichKwongSoave.h"

namespace coldmere {
namespace {

constexpr double R = 8314.3;

// Catalogue numbers of the twelve blends.
constexpr int32_t R401A = 12, R402A = 15, R404A = 17, R407B = 19, R407C = 20, R410A = 21, R408A = 25, R409A = 26;
constexpr int32_t Blends[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 25, 26};

TMixture& Mixture(std::unique_ptr<TRefrigerant>& fluid) { return dynamic_cast<TMixture&>(*fluid); }

// R22 alone, by its Peng-Robinson and Soave-Redlich-Kwong constants (Tc 369.16 K,
// Pc 4.977 MPa, omega 0.2214).
constexpr double Tc = 369.16, Pc = 4977000, Omega = 0.2214;

class TOnePengRobinson : public TPengRobinson {
public:
    TOnePengRobinson() {
        FNumComponents = 1;
        Concentrations[1] = 1;
        ComponentTc[1] = Tc;
        ComponentPc[1] = Pc;
        ComponentOmega[1] = Omega;
        ComponentAc[1] = 0.457235 * R * R * Tc * Tc / Pc;
        ComponentB[1] = ComponentC[1] = 0.077796 * R * Tc / Pc;
        ComponentMolarMass[1] = 86.48;
        FRMol = 86.48;
    }
};

class TOneRedlichKwongSoave : public TRedlichKwongSoave {
public:
    TOneRedlichKwongSoave() {
        FNumComponents = 1;
        Concentrations[1] = 1;
        ComponentTc[1] = Tc;
        ComponentPc[1] = Pc;
        ComponentOmega[1] = Omega;
        ComponentAc[1] = 0.42747 * R * R * Tc * Tc / Pc;
        ComponentB[1] = 0.08664 * R * Tc / Pc;
        ComponentMolarMass[1] = 86.48;
        FRMol = 86.48;
    }
};

TEST(BlendEquationOfState, OneComponentGivesThePengRobinsonAndSoaveRedlichKwongPressures) {
    TOnePengRobinson pr;
    TOneRedlichKwongSoave srk;
    const TComponentVector x = pr.Concentrations;
    for (double T : {200.0, 300.0, 360.0, 450.0}) {
        const double Tr = T / Tc;
        // Peng-Robinson with its own alpha, written out: kappa of the Stryjek-Vera form.
        const double kappa = pr.Kappa(1, T);
        const double alphaPR = std::pow(1 + kappa * (1 - std::sqrt(Tr)), 2);
        const double aPR = 0.457235 * R * R * Tc * Tc / Pc * alphaPR, bPR = 0.077796 * R * Tc / Pc;
        const double m = 0.48508 + 1.55191 * Omega - 0.15613 * Omega * Omega;
        const double alphaSRK = std::pow(1 + m * (1 - std::sqrt(Tr)), 2);
        const double aSRK = 0.42747 * R * R * Tc * Tc / Pc * alphaSRK, bSRK = 0.08664 * R * Tc / Pc;
        for (double v : {0.09, 0.5, 3.0, 25.0}) {
            const double expectedPR = R * T / (v - bPR) - aPR / (v * v + 2 * bPR * v - bPR * bPR);
            const double expectedSRK = R * T / (v - bSRK) - aSRK / (v * (v + bSRK));
            EXPECT_NEAR(pr.MixturePressure(x, 1, v, T), expectedPR, 1e-9 * std::fabs(expectedPR) + 1e-6) << T << " " << v;
            EXPECT_NEAR(srk.MixturePressure(x, 1, v, T), expectedSRK, 1e-9 * std::fabs(expectedSRK) + 1e-6) << T << " " << v;
        }
    }
}

TEST(BlendEquationOfState, TheSoaveRedlichKwongCubicHasNoThirdParameter) {
    auto fluid = CreateBuiltInFluid(R409A);
    TMixture& m = Mixture(fluid);
    const double P = 300000, T = 280;
    m.SetCubicCoefficients(m.Concentrations, 3, P, T);
    EXPECT_EQ(m.MixC, 0);
    const double A = m.MixA * P / (R * T * R * T), B = m.MixB * P / (R * T);
    EXPECT_DOUBLE_EQ(m.ZCoefficient2, -1);
    EXPECT_NEAR(m.ZCoefficient1, A - B - B * B, 1e-15);
    EXPECT_NEAR(m.ZCoefficient0, -A * B, 1e-15);
}

TEST(BlendEquationOfState, APureCompositionIsThatComponentAlone) {
    // R407C's first component is R32; set against a one-component fluid of its data.
    auto fluid = CreateBuiltInFluid(R407C);
    TPengRobinson& blend = dynamic_cast<TPengRobinson&>(*fluid);
    struct TOne : TPengRobinson {
        explicit TOne(const TPengRobinson& from) {
            FNumComponents = 1;
            ComponentTc[1] = from.ComponentTc[1];
            ComponentPc[1] = from.ComponentPc[1];
            ComponentOmega[1] = from.ComponentOmega[1];
            ComponentKappa1[1] = from.ComponentKappa1[1];
            ComponentAc[1] = from.ComponentAc[1];
            ComponentB[1] = ComponentC[1] = from.ComponentB[1];
            ComponentH0[1] = from.ComponentH0[1];
            ComponentS0[1] = from.ComponentS0[1];
            ComponentT0[1] = from.ComponentT0[1];
            for (int k = 0; k < 6; ++k) ComponentCp[0][k] = from.ComponentCp[0][k];
        }
    } one(blend);
    TComponentVector pure, single;
    pure[1] = 1;
    single[1] = 1;
    const double T = 300, P = 500000;
    const double v = blend.VapourVolume(pure, 3, P, T);
    EXPECT_NEAR(v, one.VapourVolume(single, 1, P, T), 1e-12 * v);
    // No mixing entropy for the components at 0.
    EXPECT_NEAR(blend.MolarEntropy(pure, 3, v, T), one.MolarEntropy(single, 1, v, T), 1e-6);
    EXPECT_NEAR(blend.MolarEnthalpy(pure, 3, v, T), one.MolarEnthalpy(single, 1, v, T), 1e-6);
    // An absent component has no fugacity; the present one has that of the pure fluid.
    EXPECT_EQ(blend.ComponentFugacity(pure, 2, 3, v, T), 0);
    EXPECT_EQ(blend.ComponentFugacity(pure, 3, 3, v, T), 0);
    EXPECT_NEAR(blend.ComponentFugacity(pure, 1, 3, v, T), one.ComponentFugacity(single, 1, 1, v, T), 1e-6);
}

TEST(BlendEquationOfState, OneRealRootGivesOneVolume) {
    // Above every component's critical temperature the cubic has one real root.
    for (int32_t number : {R407C, R410A, R409A}) {
        auto fluid = CreateBuiltInFluid(number);
        EXPECT_EQ(fluid->VLiqTP(420, 100000, -1), fluid->VTP(1, 420, 100000, -1)) << fluid->RNumber();
    }
}

TEST(BlendEquationOfState, FugacitiesAgreeWithTheResidualGibbsEnergy) {
    // sum x_k ln phi_k is the mixture's residual Gibbs energy over RT, which the
    // enthalpy and entropy departures of the same equation give independently.
    auto fluid = CreateBuiltInFluid(R407C);
    TMixture& m = Mixture(fluid);
    const TComponentVector z = m.Concentrations;
    const double T = 280, P = 400000;
    for (bool liquid : {false, true}) {
        const double v = liquid ? m.LiquidVolume(z, 3, P, T) : m.VapourVolume(z, 3, P, T);
        double sum = 0;
        for (int k = 1; k <= 3; ++k) sum += z[k] * std::log(m.ComponentFugacity(z, k, 3, v, T) / (z[k] * P));
        // g^res = h^res - T s^res at (T, P), from the departures of the same equation.
        const double hRes = m.MolarEnthalpy(z, 3, v, T) - (m.IdealGasEnergy(z, 3, T) + R * T);
        double mixing = 0;
        for (int k = 1; k <= 3; ++k) mixing += z[k] * std::log(z[k]);
        const double sIdeal = m.IdealGasEntropy(z, 3, T) - R * std::log(P) - R * mixing;
        const double sRes = m.MolarEntropy(z, 3, v, T) - sIdeal;
        EXPECT_NEAR(sum, (hRes - T * sRes) / (R * T), 1e-6) << (liquid ? "liquid" : "vapour");
    }
}

TEST(BlendMixingRules, AlphaIsOneAtEachCriticalTemperature) {
    for (int32_t number : Blends) {
        auto fluid = CreateBuiltInFluid(number);
        TMixture& m = Mixture(fluid);
        for (int i = 1; i <= m.NumComponents(); ++i)
            EXPECT_NEAR(m.AlphaFunction(i, m.ComponentTc[i]), 1, 1e-14) << m.RNumber() << " " << i;
    }
}

TEST(BlendMixingRules, TheStryjekVeraTermSwitchesOffAtTr07) {
    auto fluid = CreateBuiltInFluid(R407C);
    TPengRobinson& m = dynamic_cast<TPengRobinson&>(*fluid);
    for (int i = 1; i <= 3; ++i) {
        const double Tc = m.ComponentTc[i], kappa1 = m.ComponentKappa1[i];
        const double below = 0.7 * Tc * (1 - 1e-12), at = 0.7 * Tc;
        EXPECT_NEAR(m.Kappa(i, below), m.Kappa(i, at), 1e-10);
        EXPECT_NEAR(m.AlphaFunction(i, below), m.AlphaFunction(i, at), 1e-10);
        EXPECT_NEAR(m.KappaDerivative(i, below), -(1 + std::sqrt(0.7)) * kappa1 / Tc, 1e-12);
        EXPECT_EQ(m.KappaDerivative(i, at), 0);
        // The analytic slope of alpha agrees with its differences on both sides.
        for (double T : {0.5 * Tc, 0.9 * Tc}) {
            const double difference = (m.AlphaFunction(i, T + 1e-4) - m.AlphaFunction(i, T - 1e-4)) / 2e-4;
            EXPECT_NEAR(m.AlphaDerivative(i, T), difference, 1e-8) << i << " " << T;
        }
    }
}

TEST(BlendMixingRules, AttractionSlopeIsTheSlopeOfTheAttraction) {
    for (int32_t number : {R410A, R409A, R407C}) {
        auto fluid = CreateBuiltInFluid(number);
        TMixture& m = Mixture(fluid);
        const TComponentVector z = m.Concentrations;
        const int n = m.NumComponents();
        for (double T : {200.0, 300.0}) {
            m.MixParameters(z, n, T);
            EXPECT_NEAR(m.AttractionParameter(z, n, T), m.MixA, 1e-9 * m.MixA);
            const double difference = (m.AttractionParameter(z, n, T + 0.01) - m.AttractionParameter(z, n, T - 0.01)) / 0.02;
            EXPECT_NEAR(m.AttractionDerivative(z, n, T), difference, 1e-6 * std::fabs(difference)) << m.RNumber();
        }
    }
}

TEST(BlendIdealGas, EnergyAndEntropyStartFromTheirConstantsAtT0) {
    for (int32_t number : {R410A, R407C, R401A}) {
        auto fluid = CreateBuiltInFluid(number);
        TMixture& m = Mixture(fluid);
        const TComponentVector z = m.Concentrations;
        const int n = m.NumComponents();
        double h0 = 0, s0 = 0;
        for (int i = 1; i <= n; ++i) {
            h0 += z[i] * m.ComponentH0[i];
            s0 += z[i] * m.ComponentS0[i];
        }
        EXPECT_NEAR(m.IdealGasEnergy(z, n, 273.15), 1000 * h0, 1e-6) << m.RNumber();
        EXPECT_NEAR(m.IdealGasEntropy(z, n, 273.15), 1000 * s0, 1e-9) << m.RNumber();
    }
}

// The Soave-Redlich-Kwong blends' heat-capacity polynomial is an ideal-gas cv: their
// entropy must agree with their enthalpy, T (ds/dT)_P = (dh/dT)_P, which fails by R
// without the R' ln(T/T0) term of the ideal-gas entropy.
TEST(BlendIdealGas, SoaveRedlichKwongEntropyAgreesWithItsEnthalpy) {
    for (int32_t number : {R409A, R408A}) {
        auto fluid = CreateBuiltInFluid(number);
        const double R1 = R / fluid->RMol();
        for (double T : {300.0, 350.0, 450.0}) {
            const double P = 100000, dT = 0.01;
            const double dh = (fluid->HGTP(1, T + dT, P, -1) - fluid->HGTP(1, T - dT, P, -1)) / (2 * dT);
            const double ds = (fluid->SGTP(1, T + dT, P, -1) - fluid->SGTP(1, T - dT, P, -1)) / (2 * dT);
            EXPECT_NEAR(T * ds, dh, 0.02 * R1) << fluid->RNumber() << " " << T;
        }
        // Its cv per kilogram at 300 K, as the blend makers give it.
        TMixture& m = Mixture(fluid);
        const double cv = (m.IdealGasEnergy(m.Concentrations, 3, 300.05) - m.IdealGasEnergy(m.Concentrations, 3, 299.95)) /
                          0.1 / m.RMol();
        EXPECT_NEAR(cv, number == R409A ? 614 : 700, 10) << fluid->RNumber();
    }
}

}  // namespace
}  // namespace coldmere
