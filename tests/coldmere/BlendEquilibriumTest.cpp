// The blends' phase iterations and their member data: flashes on each side of the
// two-phase region, the saturated liquid, near-azeotropes, one-substance
// compositions, the constants of a changed composition, the correlations that
// replace saturation and transport operations, and published saturation states.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "coldmere/Catalogue.h"
#include "coldmere/DataNotAvailableCases.h"
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/mixture/Mixture.h"

namespace coldmere {
namespace {

constexpr int32_t R401A = 12, R404A = 17, R407B = 19, R407C = 20, R410A = 21, R409A = 26;

TMixture& Mixture(std::unique_ptr<TRefrigerant>& fluid) { return dynamic_cast<TMixture&>(*fluid); }

TEST(BlendFlash, SingleSidesGiveQualitiesOutsideZeroToOne) {
    for (int32_t number : {R407C, R410A, R409A}) {
        auto fluid = CreateBuiltInFluid(number);
        TMixture& m = Mixture(fluid);
        const double P = 500000;
        const double hb = m.HBubP(P, -1, -1), hd = m.HDewP(P, -1, -1);
        struct Case {
            double h;
            bool liquid;
        };
        for (const Case& c : {Case{hb - 30000, true}, Case{hd + 30000, false}}) {
            double T = 0, x = 0;
            m.TXPH(P, c.h, T, x, -1);
            ASSERT_NE(T, ErrorValue) << m.RNumber();
            EXPECT_TRUE(c.liquid ? x < 0 : x > 1) << m.RNumber() << " " << x;
            // The temperature found has the enthalpy asked for, in its phase.
            const double v = c.liquid ? m.VLiqTP(T, P, -1) : m.VTP(1, T, P, -1);
            EXPECT_NEAR(m.HGTV(1, T, v), c.h, 20) << m.RNumber();
            for (int i = 1; i <= m.NumComponents(); ++i) {
                EXPECT_EQ(m.LiquidComposition[i], m.Concentrations[i]);
                EXPECT_EQ(m.VapourComposition[i], m.Concentrations[i]);
            }
        }
    }
}

TEST(BlendFlash, TheBubbleEnthalpyIsTheSaturatedLiquid) {
    // Its own bubble temperature and quality 0, from P (and P back from T), not a
    // vapour searched for with the liquid's enthalpy. R407C's bubble point is that of
    // its own bubble curve.
    for (int32_t number : {R407C, R409A, R410A}) {
        auto fluid = CreateBuiltInFluid(number);
        TMixture& m = Mixture(fluid);
        const TComponentVector z = m.Concentrations;
        const int n = m.NumComponents();
        const double P = 400000;
        TComponentVector y, x, vapour, liquid;
        const double Tb = m.TBubP(P, -1);
        const double hb = m.MolarEnthalpy(z, n, m.LiquidVolume(z, n, P, Tb), Tb);
        double T = 0, q = -7;
        m.MixFlashPH(z, n, P, hb, T, q, liquid, vapour);
        EXPECT_EQ(T, Tb) << m.RNumber();
        EXPECT_EQ(q, 0) << m.RNumber();
        const double Pb = m.PBubT(Tb);
        const double hbT = m.MolarEnthalpy(z, n, m.LiquidVolume(z, n, Pb, Tb), Tb);
        double Pfound = 0;
        m.MixFlashTH(z, n, Tb, hbT, Pfound, q, liquid, vapour);
        EXPECT_EQ(Pfound, Pb) << m.RNumber();
        EXPECT_EQ(q, 0) << m.RNumber();
    }
}

TEST(BlendFlash, ANearAzeotropeGoesFromItsBubbleToItsDewPointByTheQuality) {
    // R410A's glide at its dew pressure of 233.15 K is under 0.1 K.
    auto fluid = CreateBuiltInFluid(R410A);
    TMixture& m = Mixture(fluid);
    const TComponentVector z = m.Concentrations;
    const double P = m.PDewT(233.15);
    TComponentVector y, x, liquid, vapour;
    const double Tb = m.BubbleTemperature(z, 2, P, y), Td = m.DewTemperature(z, 2, P, x);
    ASSERT_LT(Td - Tb, 0.1);
    ASSERT_GT(Td - Tb, 0);
    const double hb = m.MolarEnthalpy(z, 2, m.LiquidVolume(z, 2, P, Tb), Tb);
    const double hd = m.MolarEnthalpy(z, 2, m.VapourVolume(z, 2, P, Td), Td);
    double T = 0, q = 0;
    m.MixFlashPH(z, 2, P, hb + 0.3 * (hd - hb), T, q, liquid, vapour);
    EXPECT_NEAR(T, Tb + 0.3 * (Td - Tb), 1e-9);
    EXPECT_NEAR(q, 0.3, 1e-12);
    EXPECT_EQ(liquid[1], z[1]);
    EXPECT_EQ(vapour[1], z[1]);
}

TEST(BlendFlash, TwoPhaseStatesKeepTheLeverRule) {
    for (int32_t number : {R407C, R401A, R409A}) {
        auto fluid = CreateBuiltInFluid(number);
        TMixture& m = Mixture(fluid);
        const double P = 500000;
        const double hb = m.HBubP(P, -1, -1), hd = m.HDewP(P, -1, -1);
        double T = 0, q = 0;
        m.TXPH(P, 0.6 * hb + 0.4 * hd, T, q, -1);
        ASSERT_NE(T, ErrorValue) << m.RNumber();
        // Taken before the bubble and dew searches below write their own.
        const TComponentVector x = m.LiquidComposition, y = m.VapourComposition, z = m.Concentrations;
        EXPECT_GT(T, m.TBubP(P, -1));
        EXPECT_LT(T, m.TDewP(P, -1));
        EXPECT_NEAR(q, 0.4, 0.02) << m.RNumber();
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR((1 - q) * x[i] + q * y[i], z[i], 1e-5) << m.RNumber() << " " << i;
        // The same state from T and P, and P back from T and h.
        EXPECT_NEAR(m.XTP(T, P), q, 1e-3) << m.RNumber();
        double Pback = 0, qback = 0;
        m.PXTH(T, 0.6 * hb + 0.4 * hd, Pback, qback);
        EXPECT_NEAR(Pback, P, 100) << m.RNumber();
        EXPECT_NEAR(qback, q, 1e-3) << m.RNumber();
    }
}

TEST(BlendFlash, OutsideTheTwoPhaseRegionThereIsNoQualityFromTAndP) {
    auto fluid = CreateBuiltInFluid(R407C);
    TMixture& m = Mixture(fluid);
    for (double P : {200000.0, 3000000.0}) {
        EXPECT_EQ(m.XTP(280, P), ErrorValue) << P;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(m.LiquidComposition[i], m.Concentrations[i]);
            EXPECT_EQ(m.VapourComposition[i], m.Concentrations[i]);
        }
    }
}

TEST(BlendFlash, OneSubstanceTakesItsBubbleTemperature) {
    auto fluid = CreateBuiltInFluid(R407C);
    TMixture& m = Mixture(fluid);
    TComponentVector z;
    z[1] = 1;
    TComponentVector y, x, liquid, vapour;
    const double P = 800000;
    const double Tb = m.BubbleTemperature(z, 3, P, y), Td = m.DewTemperature(z, 3, P, x);
    ASSERT_NE(Tb, ErrorValue);
    const double hb = m.MolarEnthalpy(z, 3, m.LiquidVolume(z, 3, P, Tb), Tb);
    const double hd = m.MolarEnthalpy(z, 3, m.VapourVolume(z, 3, P, Td), Td);
    double T = 0, q = 0;
    m.MixFlashPH(z, 3, P, 0.5 * (hb + hd), T, q, liquid, vapour);
    EXPECT_EQ(T, Tb);
    EXPECT_NEAR(q, 0.5, 1e-12);
    // Between its dew and bubble pressures it is two-phase, at no particular quality.
    const double Pb = m.BubblePressure(z, 3, 260, y), Pd = m.DewPressure(z, 3, 260, x);
    if (Pb - Pd > 2) {
        m.MixFlashTP(z, 3, 260, (Pb + Pd) / 2, q, liquid, vapour);
        EXPECT_EQ(q, 0.5);
    }
}

TEST(BlendSaturation, RTIsTheEnthalpyAcrossTheRegionAtTheDewPressure) {
    auto fluid = CreateBuiltInFluid(R407C);
    const double T = 270;
    const double Pd = fluid->PDewT(T);
    const double Tb = fluid->TBubP(Pd, -1);
    EXPECT_LT(Tb, T - 3);  // a zeotrope: the liquid end is colder
    EXPECT_NEAR(fluid->RT(T), fluid->HDewT(T, -1) - fluid->HBubT(Tb, -1), 1e-6);
}

TEST(BlendSaturation, CorrelationsReplaceTheEquationThroughTheVirtualTable) {
    auto fluid = CreateBuiltInFluid(R407C);
    const double T = 260;
    // R407C's bubble curve: 1000 exp(42.7103 - 3344.6/T - 4.39387 ln T + 6.86997e-6 T^2).
    const double Pb = 1000 * std::exp(42.7103 - 3344.6 / T - 4.39387 * std::log(T) + 6.86997e-06 * T * T);
    EXPECT_NEAR(fluid->PBubT(T), Pb, 1e-6 * Pb);
    const double v = fluid->VLiqTP(T, Pb, -1);
    EXPECT_NEAR(fluid->HBubT(T, -1), fluid->HGTV(1, T, v), 1e-6);
    EXPECT_NEAR(fluid->SBubT(T, -1), fluid->SGTV(1, T, v), 1e-9);
    // R407C's liquid density form; R404A has none, so its liquid volume is the
    // equation's at its correlated bubble pressure.
    const double a = std::cbrt(1 - T / 359.89);
    EXPECT_NEAR(1 / fluid->VBubT(T), 527.3 * (1 + 2.350274 * a - 2.029024 * a * a + 2.74646 * a * a * a), 1e-9);
    auto r404a = CreateBuiltInFluid(R404A);
    EXPECT_NEAR(r404a->VBubT(T), r404a->VLiqTP(T, r404a->PBubT(T), -1), 1e-15);
}

TEST(BlendConstants, AveragedAndFixedValues) {
    struct Case {
        int32_t number;
        double RMol, Tck, Vck;
    };
    const Case cases[] = {
        {R410A, 72.583, 347.82, 0.002182},  // R125's 0.00185 m3/kg stands in for the missing value
        {R407B, 102.94, 0, 0},
        {R407C, 86.2, 359.89, 0.0019},
    };
    for (const Case& c : cases) {
        auto fluid = CreateBuiltInFluid(c.number);
        EXPECT_NEAR(fluid->RMol(), c.RMol, 0.001) << fluid->RNumber();
        if (c.Tck) {
            EXPECT_NEAR(fluid->Tck(), c.Tck, 0.005) << fluid->RNumber();
        }
        if (c.Vck) {
            EXPECT_NEAR(fluid->Vck(), c.Vck, 5e-7) << fluid->RNumber();
        }
    }
    auto r407c = CreateBuiltInFluid(R407C);
    TComponentVector w;
    r407c->ConcentrationsWeight(w);
    EXPECT_NEAR(w[1], 0.23, 0.002);
    EXPECT_NEAR(w[2], 0.25, 0.002);
    EXPECT_NEAR(w[3], 0.52, 0.002);
    // Divided by the fixed RMol, not by the sum.
    EXPECT_NEAR(w[1] + w[2] + w[3], 1.00004, 1e-5);
}

TEST(BlendConstants, AChangedCompositionUsesItsOwnMolarMass) {
    TRefrigerantWrapper wrapper;
    wrapper.SetRNumber("R407C");
    TMixture& m = dynamic_cast<TMixture&>(*wrapper.Current());
    TComponentVector z;
    z[1] = 0.5;
    z[2] = 0.2;
    z[3] = 0.3;
    wrapper.SetConcentrations(z);
    const double M = 0.5 * 52.02 + 0.2 * 120.03 + 0.3 * 102.03;
    EXPECT_NEAR(m.RMol(), M, 1e-9);
    EXPECT_NEAR(m.Tck(), 0.5 * 350.6 + 0.2 * 339.19 + 0.3 * 374.2, 1e-9);
    // Per kilogram of this composition.
    const double T = 320, P = 200000;
    const double vMolar = m.VapourVolume(z, 3, P, T);
    EXPECT_NEAR(m.VTP(1, T, P, -1), vMolar / M, 1e-12);
    EXPECT_NEAR(m.HGTP(1, T, P, -1), m.MolarEnthalpy(z, 3, vMolar, T) / M, 1e-6);
    TComponentVector w;
    m.ConcentrationsWeight(w);
    EXPECT_NEAR(w[1] + w[2] + w[3], 1, 1e-12);
    // Back at the blend's own composition its fixed constants hold again.
    TComponentVector own;
    own[1] = 0.3811;
    own[2] = 0.17956;
    own[3] = 0.43934;
    wrapper.SetConcentrations(own);
    EXPECT_EQ(m.RMol(), 86.2);
    EXPECT_EQ(m.Tck(), 359.89);
}

// The reference state chosen for a blend holds for a changed composition at once,
// as it does when the blend is selected again.
TEST(BlendConstants, TheReferenceStateFollowsAChangedComposition) {
    TRefrigerantWrapper wrapper;
    wrapper.SetRNumber("R407C");
    wrapper.SetReferenceState({ReferenceIIR, 0, 0, 0, 0});
    TComponentVector z;
    z[1] = 0.5;
    z[2] = 0.2;
    z[3] = 0.3;
    wrapper.SetConcentrations(z);
    EXPECT_NEAR(wrapper.Current()->HBubT(273.15, -1), 200000, 1);
}

// Near its critical point R407B's dew pressure is a true saturation point, with a
// liquid of another volume whose fugacities equal the vapour's, or the error value;
// never the start estimate, where liquid and vapour are one phase.
TEST(BlendSaturation, TheDewPressureIsNeverTheOnePhaseStart) {
    auto fluid = CreateBuiltInFluid(R407B);
    TMixture& m = Mixture(fluid);
    for (double T : {330.0, 338.0, 340.0, 342.0}) {
        TComponentVector x;
        const double P = m.DewPressure(m.Concentrations, 3, T, x);
        if (P == ErrorValue) continue;
        const double vL = m.LiquidVolume(x, 3, P, T), vV = m.VapourVolume(m.Concentrations, 3, P, T);
        EXPECT_GT(std::fabs(vV - vL), 0.05 * vV) << T;
        for (int i = 1; i <= 3; ++i) {
            const double fL = m.ComponentFugacity(x, i, 3, vL, T), fV = m.ComponentFugacity(m.Concentrations, i, 3, vV, T);
            EXPECT_NEAR(fL / fV, 1, 1e-3) << T << " component " << i;
        }
    }
    // Where it converges the result lies on the curve found by continuation.
    TComponentVector x;
    const double P340 = m.DewPressure(m.Concentrations, 3, 340, x);
    if (P340 != ErrorValue) {
        EXPECT_NEAR(P340, 3.3735e6, 0.01 * 3.3735e6);
    }
}

TEST(BlendConstants, BadFractionsAreRefusedAndChangeNothing) {
    TRefrigerantWrapper wrapper;
    wrapper.SetRNumber("R404A");
    TComponentVector before;
    wrapper.GetConcentrations(before);
    struct Case {
        double z1, z2, z3;
    };
    for (const Case& c : {Case{-0.1, 0.6, 0.5}, Case{0.5, 0.3, 0.3}, Case{0.5, 0.3, 0.1999}}) {
        TComponentVector z;
        z[1] = c.z1;
        z[2] = c.z2;
        z[3] = c.z3;
        double out = 0;
        wrapper.EvaluateOutputs([&](TRefrigerant&, double* o) { wrapper.SetConcentrations(z), o[0] = 0; }, &out, 1);
        EXPECT_EQ(out, ErrorValue) << c.z1 << " " << c.z2 << " " << c.z3;
        EXPECT_EQ(wrapper.LastFailure(), TFailure::BadComposition);
        TComponentVector after;
        wrapper.GetConcentrations(after);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(wrapper.RMol(), 97.6);
    }
}

TEST(BlendTransport, GasPairAndTemperatureOnlyForms) {
    auto r407c = CreateBuiltInFluid(R407C);
    const double T = 280;
    const double mu0 = (-0.0013724 + 5.359e-05 * T - 1.53122e-08 * T * T) / 1000;
    const double mus = (0.375554 - 33.3749 / T - 0.00136789 * T + 1.77845e-06 * T * T) / 1000;
    EXPECT_NEAR(r407c->VISG(T, 100000), mu0, 1e-15);
    EXPECT_NEAR(r407c->VISG(T, r407c->PDewT(T)), mus, 1e-15);
    const double above = 380;
    const double mu0Above = (-0.0013724 + 5.359e-05 * above - 1.53122e-08 * above * above) / 1000;
    for (double P : {100000.0, 2000000.0, 5000000.0}) EXPECT_DOUBLE_EQ(r407c->VISG(above, P), mu0Above);
    auto r404a = CreateBuiltInFluid(R404A);
    EXPECT_EQ(r404a->TCONG(300, 100000), r404a->TCONG(300, 3000000));
    EXPECT_NEAR(r404a->TCONG(300, 100000), 2.03903e-07 * 300 * 300 - 1.63795e-10 * 300 * 300 * 300, 1e-15);
    // What a blend has no correlation for is missing data, and so is every blend's dew slope.
    test::ExpectDataNotAvailable({test::GasViscosity("R410A"), test::GasConductivity("R401A"),
                                  test::LiquidViscosity("R409A"), test::LiquidConductivity("R410A"),
                                  test::DewSlope("R404A")});
}

// Saturation states of R407C, R404A and R410A from the published pseudo-pure
// equations of state of each blend (Lemmon, Int. J. Thermophys. 24, 991, 2003) with
// their saturation ancillaries, in English units: bubble and dew pressure (psia),
// bubble-liquid density (lbm/ft3) and dew-vapour volume (ft3/lbm). A cubic equation
// without volume translation loses liquid density towards the critical point.
TEST(BlendSaturation, PublishedSaturationStates) {
    struct Row {
        double F, Pb, Pd, rho, vg;
    };
    struct Set {
        int32_t number;
        Row rows[6];
    };
    const Set sets[] = {
        {R407C,
         {{-40, 17.4411, 12.426, 85.4927, 4.05076},
          {0, 44.19, 34.131, 81.0356, 1.55623},
          {32, 82.3655, 66.8224, 77.1722, 0.81348},
          {77, 172.629, 147.931, 71.0138, 0.366003},
          {100, 240.164, 210.799, 67.347, 0.25084},
          {140, 401.675, 366.739, 59.3739, 0.13059}}},
        {R404A,
         {{-40, 19.622, 18.9971, 80.3423, 2.29297},
          {0, 48.3555, 47.3049, 75.7996, 0.959439},
          {32, 88.4992, 87.0622, 71.7909, 0.525944},
          {77, 181.961, 180.026, 65.1766, 0.245471},
          {100, 251.474, 249.374, 61.025, 0.168492},
          {140, 418.434, 416.435, 50.773, 0.0822811}}},
        {R410A,
         {{-40, 25.4539, 25.3598, 81.9631, 2.29175},
          {0, 63.1316, 62.9154, 77.2292, 0.958651},
          {32, 116.132, 115.752, 73.0374, 0.523914},
          {77, 240.364, 239.622, 66.1048, 0.242897},
          {100, 333.23, 332.251, 61.7564, 0.165942},
          {140, 557.329, 556.195, 50.9019, 0.0797122}}},
    };
    constexpr double Psia = 6894.757, LbmPerFt3 = 16.018463, Ft3PerLbm = 0.06242796;
    for (const Set& set : sets) {
        auto fluid = CreateBuiltInFluid(set.number);
        for (const Row& r : set.rows) {
            const double T = (r.F + 459.67) / 1.8;
            EXPECT_NEAR(fluid->PBubT(T) / Psia / r.Pb, 1, 0.035) << fluid->RNumber() << " " << r.F;
            EXPECT_NEAR(fluid->PDewT(T) / Psia / r.Pd, 1, 0.035) << fluid->RNumber() << " " << r.F;
            EXPECT_NEAR(1 / fluid->VBubT(T) / LbmPerFt3 / r.rho, 1, r.F <= 32 ? 0.035 : 0.15) << fluid->RNumber() << " " << r.F;
            EXPECT_NEAR(fluid->VDewT(T, -1) / Ft3PerLbm / r.vg, 1, 0.05) << fluid->RNumber() << " " << r.F;
        }
    }
}

}  // namespace
}  // namespace coldmere
