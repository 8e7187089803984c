// The fluids with equations of their own (water, ammonia, R410B, R152a, R134a): their
// values against the published check values and handbooks, the edges of their liquid
// curves, their enthalpy and entropy against their pressure equations, and their
// transport rows.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include "coldmere/BuiltInMembers.h"
#include "coldmere/DataNotAvailableCases.h"
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/fluids/CRefrig718.h"

namespace coldmere::test {
namespace {

struct TCase {
    const char* fluid;
    const char* operation;
    std::function<double(TRefrigerant&)> call;
    double expected, tolerance;
    const char* source;
};

TEST(OwnEquationFluids, PublishedValues) {
    const TCase cases[] = {
        {"R718", "PTV(500, 0.2)", [](TRefrigerant& f) { return f.PTV(1, 500, 0.2); }, 1097420.9, 0.05, "R718-KKHM.md"},
        {"R718", "PTV(600, 0.02)", [](TRefrigerant& f) { return f.PTV(1, 600, 0.02); }, 10023940.0, 0.5,
         "R718-KKHM.md"},
        // At 200 kg/m3 the terms cancel to a tenth: the file's value holds to 4e-8.
        {"R718", "PTV(700, 0.005)", [](TRefrigerant& f) { return f.PTV(1, 700, 0.005); }, 31000868.4, 1.5,
         "R718-KKHM.md"},
        {"R718", "1/VLiqTP(373.15, 101418)", [](TRefrigerant& f) { return 1 / f.VLiqTP(373.15, 101418, -1); }, 958.305,
         0.01, "R718-KKHM.md"},
        {"R718", "1/VLiqTP(450, 1e6)", [](TRefrigerant& f) { return 1 / f.VLiqTP(450, 1e6, -1); }, 890.388, 0.01,
         "R718-KKHM.md"},
        {"R718", "PDewT(373.15)", [](TRefrigerant& f) { return f.PDewT(373.15); }, 101347.8, 0.05, "R718-KKHM.md"},
        {"R718", "PDewT(500)", [](TRefrigerant& f) { return f.PDewT(500); }, 2637074, 0.5, "R718-KKHM.md"},
        {"R718", "PDewT(373.15)", [](TRefrigerant& f) { return f.PDewT(373.15); }, 101420, 100, "steam tables"},
        {"R717", "PDewT(273.15)", [](TRefrigerant& f) { return f.PDewT(273.15); }, 429400, 4300, "handbook"},
        {"R134a", "PDewT(273.15)", [](TRefrigerant& f) { return f.PDewT(273.15); }, 292800, 2900, "handbook"},
        {"R410B", "PDewT(273.15)", [](TRefrigerant& f) { return f.PDewT(273.15); }, 791100, 100, "its dew curve"},
        {"R410B", "PBubT(273.15)", [](TRefrigerant& f) { return f.PBubT(273.15); }, 794300, 100, "its bubble curve"},
        {"R152a", "PDewT(248)", [](TRefrigerant& f) { return f.PDewT(248); }, 100650, 50, "its dew curve"},
        {"R152a", "1/VBubT(248)", [](TRefrigerant& f) { return 1 / f.VBubT(248); }, 1011, 10, "handbook"},
        {"R717", "VBubT(Tck - 0.35)", [](TRefrigerant& f) { return f.VBubT(f.Tck() - 0.35); }, 0.0036555, 1e-7,
         "its liquid curve"},
    };
    for (const TCase& c : cases) {
        const auto f = MakeBuiltIn(c.fluid);
        EXPECT_NEAR(c.call(*f), c.expected, c.tolerance) << c.fluid << " " << c.operation << " (" << c.source << ")";
    }
}

// The liquid curves at the critical point: ammonia's series runs into a straight line
// 0.35 K below Tck and stands at Vck from 0.02 K below; water's stands at Vck within
// 0.01 K on either side.
TEST(OwnEquationFluids, LiquidCurvesAtTheCriticalPoint) {
    const auto ammonia = MakeBuiltIn("R717");
    const double Tck = ammonia->Tck(), edge = Tck - 0.35;
    // The series reaches the line's 0.0036555 to 5 digits.
    EXPECT_NEAR(ammonia->VBubT(edge - 1e-7), ammonia->VBubT(edge + 1e-7), 1e-7);
    EXPECT_NEAR(ammonia->VBubT(edge - 1e-7), 0.0036555, 1e-7);
    EXPECT_NEAR(ammonia->VBubT(edge + 1e-7), 0.0036555, 1e-9);
    EXPECT_EQ(ammonia->VBubT(Tck - 0.019), ammonia->Vck());
    EXPECT_EQ(ammonia->VBubT(Tck), ammonia->Vck());
    EXPECT_LT(ammonia->VBubT(Tck - 0.1), ammonia->Vck());
    EXPECT_GT(ammonia->VBubT(Tck - 0.1), 0.0036555);
    const auto water = MakeBuiltIn("R718");
    for (const double d : {-0.0099, 0.0, 0.0099}) EXPECT_EQ(water->VBubT(water->Tck() + d), 0.003155) << d;
    EXPECT_LT(water->VBubT(water->Tck() - 1), 0.003155);
}

TEST(OwnEquationFluids, WatersIdealPartStartsAtT0) {
    TRefrigR718 water;
    EXPECT_EQ(water.IdealEnergy(water.GetT0()), 0);
    EXPECT_EQ(water.IdealEntropy(water.GetT0()), 0);
    // cv0 of steam at 400 K: cp0 1.901 kJ/(kg K) less R.
    EXPECT_NEAR(water.IdealEnergy(401) - water.IdealEnergy(400), 1901 - 8314.3 / 18.016, 10);
}

// (ds/dv)_T = (dP/dT)_v, (du/dv)_T = T (dP/dT)_v - P and (ds/dT)_v = (du/dT)_v / T.
// Ammonia's pressure carries its ideal-gas term as 4.080162 Pck Tr delta, 7e-5 above the
// R T rho of its enthalpy and entropy, and meets them to 1e-4 only.
TEST(OwnEquationFluids, EnthalpyAndEntropyAgreeWithThePressureEquation) {
    const struct {
        const char* fluid;
        double T, v;
    } states[] = {{"R718", 500, 0.2},     {"R718", 400, 0.00107}, {"R718", 700, 0.005},
                  {"R717", 300, 0.1},     {"R717", 250, 0.0015},  {"R134a", 300, 0.03},
                  {"R134a", 280, 0.0008}, {"R410B", 300, 0.02},   {"R152a", 300, 0.05}};
    for (const auto& c : states) {
        const auto f = MakeBuiltIn(c.fluid);
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.T) + " K, " + std::to_string(c.v));
        const double dv = 1e-5 * c.v, dT = 1e-3, r = std::string(c.fluid) == "R717" ? 1e-4 : 1e-5;
        auto u = [&](double T, double V) { return f->HGTV(1, T, V) - f->PTV(1, T, V) * V; };
        auto s = [&](double T, double V) { return f->SGTV(1, T, V); };
        const double P = f->PTV(1, c.T, c.v);
        const double dPdT = (f->PTV(1, c.T + dT, c.v) - f->PTV(1, c.T - dT, c.v)) / (2 * dT);
        const double dsdv = (s(c.T, c.v + dv) - s(c.T, c.v - dv)) / (2 * dv);
        const double dudv = (u(c.T, c.v + dv) - u(c.T, c.v - dv)) / (2 * dv);
        const double dsdT = (s(c.T + dT, c.v) - s(c.T - dT, c.v)) / (2 * dT);
        const double dudT = (u(c.T + dT, c.v) - u(c.T - dT, c.v)) / (2 * dT);
        EXPECT_NEAR(dsdv, dPdT, r * std::fabs(dPdT) + 1e-3);
        EXPECT_NEAR(dudv, c.T * dPdT - P, r * std::fabs(c.T * dPdT) + 1e-3);
        EXPECT_NEAR(dsdT, dudT / c.T, r * std::fabs(dsdT));
    }
}

// R134a computes in kJ: the enthalpy is 1000 times the kJ/kg value plus HOffset, so a
// unit of H0 moves it 1000 J/kg and the offset moves it one for one.
TEST(OwnEquationFluids, R134aEnthalpyScale) {
    const auto f = MakeBuiltIn("R134a");
    const double h = f->HGTV(1, 300, 0.03);
    f->SetHOffset(1234.5);
    EXPECT_NEAR(f->HGTV(1, 300, 0.03) - h, 1234.5, 1e-8);
    f->SetH0(f->GetH0() + 1);
    EXPECT_NEAR(f->HGTV(1, 300, 0.03) - h, 2234.5, 1e-8);
    // The saturated vapour at 0 C lies about 398.6 kJ/kg on the scale whose liquid
    // there is 200 kJ/kg: the latent heat is about 198.6 kJ/kg.
    f->SetHOffset(0);
    f->SetH0(f->GetH0() - 1);
    EXPECT_NEAR(f->HDewT(273.15, -1), 398600, 1500);
}

TEST(OwnEquationFluids, R410BsLatentHeatStartsFromTheBubbleLiquidAtTheDewPressure) {
    TRefrigerantWrapper wrapper;
    wrapper.SetRNumber("R410B");
    TRefrigerant& f = *wrapper.Current();
    const double T = 273.15, P = f.PDewT(T), Tb = f.TBubP(P, -1);
    // The bubble curve lies above the dew curve: at the dew pressure the liquid is colder.
    EXPECT_LT(Tb, T);
    EXPECT_NEAR(f.PBubT(Tb), P, 1e-3 * P);
    EXPECT_NEAR(f.RT(T), f.HGTP(1, T, P, -1) - f.HBubT(Tb, -1), 1e-6);
    EXPECT_GT(f.RT(T), f.HGTP(1, T, P, -1) - f.HBubT(T, -1));
    ExpectDataNotAvailable({DewSlope("R410B")});
}

TEST(OwnEquationFluids, R152aCatchesItsOwnPressureFault) {
    const auto f = MakeBuiltIn("R152a");
    EXPECT_EQ(f->PTV(1, 300, 0), ErrorValue);
    EXPECT_EQ(f->VBubT(372), ErrorValue);
    // A dilute vapour lies a little below the ideal gas.
    const double ideal = 8314.3 / 66.05 * 300 / 0.5;
    EXPECT_LT(f->PTV(1, 300, 0.5), ideal);
    EXPECT_GT(f->PTV(1, 300, 0.5), 0.97 * ideal);
}

TEST(OwnEquationFluidsTransport, AmmoniasGasConductivity) {
    const auto ammonia = MakeBuiltIn("R717");
    EXPECT_NEAR(ammonia->TCONG(599.999, 1e5), 0.0659, 0.0001);
    EXPECT_NEAR(ammonia->TCONG(600, 1e5), 0.0656, 0.0001);
    // The saturated vapour above t = 240 (387.59 K) meets the branch below.
    const double T240 = (240 + 457.67) / 1.8;
    for (const double T : {T240 - 1e-6, T240 + 1e-6, T240 + 5}) {
        const double k = ammonia->TCONG(T, ammonia->PDewT(T));
        EXPECT_GT(k, 0.07) << T;
        EXPECT_LT(k, 0.085) << T;
    }
    EXPECT_NEAR(ammonia->TCONG(T240 + 1e-6, ammonia->PDewT(T240 + 1e-6)), 0.07645, 0.00001);
    EXPECT_NEAR(ammonia->TCONG(T240 - 1e-6, ammonia->PDewT(T240 - 1e-6)), 0.07672, 0.00001);
}

TEST(OwnEquationFluidsTransport, R134aDependsOnTemperatureAlone) {
    const auto f = MakeBuiltIn("R134a");
    EXPECT_EQ(f->VISG(300, 1e5), f->VISG(300, 6e5));
    EXPECT_EQ(f->TCONG(300, 1e5), f->TCONG(300, 6e5));
    EXPECT_NEAR(f->TCONG(300, 1e5), 0.0138, 0.0005);    // handbook 13.8 mW/(m K)
    EXPECT_NEAR(f->VISBub(273.15), 0.000267, 0.00002);  // handbook 267 uPa s
}

TEST(OwnEquationFluidsTransport, FluidsWithoutCorrelationsSayDataNotAvailable) {
    ExpectDataNotAvailable({GasViscosity("R152a"), GasConductivity("R152a")});
    EXPECT_GT(MakeBuiltIn("R152a")->VISBub(250), 0);
    for (const char* name : {"R718", "R410B"})
        ExpectDataNotAvailable(
            {GasViscosity(name), GasConductivity(name), LiquidViscosity(name), LiquidConductivity(name)});
}

}  // namespace
}  // namespace coldmere::test
