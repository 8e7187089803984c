// The Reynolds-equation fluids: each family's pressure, dew-curve,
// liquid-density and ideal-gas forms against the values the data files computed
// from their records, the critical guards, the closed-form enthalpy and entropy
// against the pressure equation they come from, the members' own forms, and the
// missing coefficients that must give "data not available" instead of a number
// made from zeros.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coldmere/BuiltInMembers.h"
#include "coldmere/DataNotAvailableCases.h"
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/ReynoldsSetChecks.h"
#include "coldmere/fluids/CRefrig729.h"
#include "coldmere/fluids/ReynoldsPTV3.h"
#include "coldmere/fluids/ReynoldsPTV4.h"

namespace coldmere::test {
namespace {

// The eleven-constant files print their constants to 10 digits, which reproduce
// their own check values to a few 1e-10 only in the gas; in the liquid the
// terms cancel to a fraction of their size and the rounding grows with it.
double PressureTolerance(const std::string& fluid, double rho) {
    if (fluid == "R170" || fluid == "R600" || fluid == "R600a") return rho <= 50 ? 2e-9 : 1e-8;
    return 1e-11;
}

TEST(ReynoldsEquations, PressureMatchesTheDataFilesValues) {
    for (const TPressureCheck& c : ReynoldsPressureChecks) {
        const auto fluid = MakeBuiltIn(c.fluid);
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.T) + " K, " + std::to_string(c.rho));
        EXPECT_NEAR(fluid->PTV(1, c.T, 1 / c.rho), c.P, PressureTolerance(c.fluid, c.rho) * std::fabs(c.P));
    }
}

TEST(ReynoldsEquations, DewPressureAndLiquidDensityMatchTheDataFilesValues) {
    for (const TSaturationLineCheck& c : ReynoldsSaturationChecks) {
        const auto fluid = MakeBuiltIn(c.fluid);
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.T) + " K");
        EXPECT_NEAR(fluid->PDewT(c.T), c.pDew, 1e-11 * c.pDew);
        // Methane's file took rho_c as 160.43 kg/m3; 1/Vck lies up to 2e-8 above
        // it.
        const double tolerance = std::string(c.fluid) == "R50" ? 3e-8 : 1e-11;
        EXPECT_NEAR(1 / fluid->VBubT(c.T), c.rhoBubble, tolerance * c.rhoBubble);
    }
}

TEST(ReynoldsEquations, MethanesDewCurveAndLiquidStartAtItsTriplePoint) {
    const auto methane = MakeBuiltIn("R50");
    EXPECT_EQ(methane->PDewT(90.68), 11743.5675);
    EXPECT_DOUBLE_EQ(1 / methane->VBubT(90.68), 451.562);
}

TEST(ReynoldsEquations, IdealGasIntegralsMatchTheDataFilesValues) {
    for (const TIdealGasCheck& c : ReynoldsIdealGasChecks) {
        const auto fluid = MakeBuiltIn(c.fluid);
        auto* family = dynamic_cast<TReynoldsEquationPTV4*>(fluid.get());
        ASSERT_NE(family, nullptr) << c.fluid;
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.T) + " K");
        EXPECT_NEAR(family->IdealGasPart(1, c.T), c.energy, 1e-12 * std::fabs(c.energy));
        EXPECT_NEAR(family->IdealGasPart(2, c.T), c.entropy, 1e-12 * std::fabs(c.entropy));
    }
}

// The ideal-gas integrals run from T0: there both are exactly 0, for every 19-
// and 32-term member with an ideal part.
TEST(ReynoldsEquations, IdealGasIntegralsAreExactlyZeroAtT0) {
    for (const char* name : {"R1270", "R744", "R740", "R728", "R732", "R729", "R50"}) {
        const auto fluid = MakeBuiltIn(name);
        SCOPED_TRACE(name);
        const double T0 = fluid->GetT0();
        if (auto* three = dynamic_cast<TReynoldsEquationPTV3*>(fluid.get())) {
            EXPECT_EQ(three->IdealGasPart(1, T0), 0);
            EXPECT_EQ(three->IdealGasPart(2, T0), 0);
        } else {
            auto* four = dynamic_cast<TReynoldsEquationPTV4*>(fluid.get());
            ASSERT_NE(four, nullptr);
            EXPECT_EQ(four->IdealGasPart(1, T0), 0);
            EXPECT_EQ(four->IdealGasPart(2, T0), 0);
        }
    }
}

TEST(ReynoldsEquations, ArgonsIdealPartHasAConstantHeatCapacity) {
    const auto argon = MakeBuiltIn("R740");
    auto* family = dynamic_cast<TReynoldsEquationPTV3*>(argon.get());
    ASSERT_NE(family, nullptr);
    const double T0 = argon->GetT0();
    EXPECT_NEAR(family->IdealGasPart(1, T0 + 100), 31219.2, 1e-9);
    EXPECT_NEAR(family->IdealGasPart(1, T0 + 200) - family->IdealGasPart(1, T0 + 100), 31219.2, 1e-9);
    EXPECT_NEAR(family->IdealGasPart(2, 2 * T0), 312.192 * std::log(2.0), 1e-12);
}

// Above 0.999999 Tck the 11- and 19-term dew curves stand at the critical point
// with no slope; at exactly that fraction the series is still evaluated. The
// liquid density of every family stands at DL1 above it.
TEST(ReynoldsEquations, CriticalGuards) {
    for (const char* name : {"R290", "R1270", "R744"}) {
        const auto fluid = MakeBuiltIn(name);
        SCOPED_TRACE(name);
        const double Tck = fluid->Tck(), atGuard = 0.999999 * Tck;
        EXPECT_EQ(fluid->PDewT(Tck), fluid->Pck());
        EXPECT_EQ(fluid->PDewT(std::nextafter(atGuard, 2 * Tck) + 1e-9), fluid->Pck());
        EXPECT_EQ(fluid->DPDewDT(Tck + 1e-5), 0);
        // The series at the guard: close to Pck, but computed, with its own slope.
        EXPECT_NE(fluid->PDewT(atGuard), fluid->Pck());
        EXPECT_NEAR(fluid->PDewT(atGuard), fluid->Pck(), 1e-3 * fluid->Pck());
        EXPECT_GT(fluid->DPDewDT(atGuard), 0);
    }
    const struct {
        const char* fluid;
        double DL1;
    } liquids[] = {{"R290", 197.38193}, {"R1270", 226.9993}, {"R728", 314.02991}};
    for (const auto& c : liquids) {
        const auto fluid = MakeBuiltIn(c.fluid);
        EXPECT_EQ(fluid->VBubT(fluid->Tck()), 1 / c.DL1) << c.fluid;
        EXPECT_EQ(fluid->VBubT(fluid->Tck() + 5), 1 / c.DL1) << c.fluid;
    }
}

// The slope of each dew curve is the derivative of the curve itself.
TEST(ReynoldsEquations, DewSlopeIsTheDerivativeOfTheDewCurve) {
    const struct {
        const char* fluid;
        double T;
    } cases[] = {{"R290", 250}, {"R1270", 300}, {"R744", 273.15}, {"R728", 100},
                 {"R732", 120}, {"R50", 150},   {"R729", 100}};
    for (const auto& c : cases) {
        const auto fluid = MakeBuiltIn(c.fluid);
        const double h = 1e-3;
        const double numeric = (fluid->PDewT(c.T + h) - fluid->PDewT(c.T - h)) / (2 * h);
        EXPECT_NEAR(fluid->DPDewDT(c.T), numeric, 1e-7 * std::fabs(numeric)) << c.fluid;
    }
}

// Enthalpy and entropy come from the pressure equation in closed form: they
// must obey (ds/dv)_T = (dP/dT)_v, (du/dv)_T = T (dP/dT)_v - P and (ds/dT)_v =
// (du/dT)_v / T, u = h - P v, in the gas and in the liquid.
TEST(ReynoldsEquations, EnthalpyAndEntropyAgreeWithThePressureEquation) {
    const struct {
        const char* fluid;
        double T, rho;
    } states[] = {{"R290", 300, 10},  {"R290", 250, 500}, {"R1270", 320, 30}, {"R744", 280, 800}, {"R744", 400, 100},
                  {"R728", 100, 650}, {"R728", 300, 50},  {"R732", 150, 600}, {"R50", 200, 250}};
    for (const auto& c : states) {
        const auto f = MakeBuiltIn(c.fluid);
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.T) + " K, " + std::to_string(c.rho));
        const double v = 1 / c.rho, dv = 1e-5 * v, dT = 1e-3;
        auto u = [&](double T, double V) { return f->HGTV(1, T, V) - f->PTV(1, T, V) * V; };
        auto s = [&](double T, double V) { return f->SGTV(1, T, V); };
        const double P = f->PTV(1, c.T, v);
        const double dPdT = (f->PTV(1, c.T + dT, v) - f->PTV(1, c.T - dT, v)) / (2 * dT);
        const double dsdv = (s(c.T, v + dv) - s(c.T, v - dv)) / (2 * dv);
        const double dudv = (u(c.T, v + dv) - u(c.T, v - dv)) / (2 * dv);
        const double dsdT = (s(c.T + dT, v) - s(c.T - dT, v)) / (2 * dT);
        const double dudT = (u(c.T + dT, v) - u(c.T - dT, v)) / (2 * dT);
        EXPECT_NEAR(dsdv, dPdT, 1e-5 * std::fabs(dPdT));
        EXPECT_NEAR(dudv, c.T * dPdT - P, 1e-5 * std::fabs(c.T * dPdT));
        EXPECT_NEAR(dsdT, dudT / c.T, 1e-5 * std::fabs(dsdT));
    }
}

// Carbon dioxide's 19-term equation and its dew curve are equal-area
// consistent: at the dew pressure the liquid and vapour roots are the file's
// and their Gibbs energies meet.
TEST(ReynoldsEquations, CarbonDioxideSaturationRootsAndGibbsEnergies) {
    const auto co2 = MakeBuiltIn("R744");
    for (const TEqualAreaCheck& c : CarbonDioxideEqualAreaChecks) {
        SCOPED_TRACE(c.T);
        const double P = co2->PDewT(c.T);
        EXPECT_NEAR(P, c.pDew, 0.1);
        const double vl = co2->VLiqTP(c.T, P, -1), vv = co2->VDewT(c.T, -1);
        // Within the volume iterations' own tolerances.
        EXPECT_NEAR(1 / vl, c.rhoLiquid, 1e-4 * c.rhoLiquid);
        EXPECT_NEAR(1 / vv, c.rhoVapour, 1e-4 * c.rhoVapour);
        const double gl = co2->HGTV(1, c.T, vl) - c.T * co2->SGTV(1, c.T, vl);
        const double gv = co2->HGTV(1, c.T, vv) - c.T * co2->SGTV(1, c.T, vv);
        // The file's equal-area residual, 7e-5 of P (v'' - v'), bounds the gap.
        EXPECT_NEAR(gl, gv, 1e-4 * P * (vv - vl));
    }
    EXPECT_NEAR(co2->PDewT(216.58), 518168, 1);
}

// Published handbook values of the vapour pressure at 0 C, which the 1976
// equations meet within 1 %.
TEST(ReynoldsEquations, HandbookVapourPressures) {
    const struct {
        const char* fluid;
        double P, tolerance;
    } cases[] = {{"R290", 474400, 4744}, {"R744", 3485000, 34850}};
    for (const auto& c : cases) EXPECT_NEAR(MakeBuiltIn(c.fluid)->PDewT(273.15), c.P, c.tolerance) << c.fluid;
}

double Through(TRefrigerantWrapper& wrapper, const char* fluid, const std::function<double(TRefrigerant&)>& call) {
    wrapper.SetRNumber(fluid);
    EXPECT_FALSE(wrapper.SelectionFailed()) << fluid;
    return wrapper.Evaluate(call);
}

// Air's overrides on a record whose pressure equation is missing: everything built
// on the equation gives "data not available" (never a number computed with zeros),
// what needs only the curves still answers.
class TAirWithoutPressureEquation : public TRefrigR729 {
public:
    TAirWithoutPressureEquation() : TRefrigR729(Without(ReynoldsSetR729)) {}

private:
    static TReynoldsPTV4Fields Without(TReynoldsPTV4Fields record) {
        record.G.Known = false;
        return record;
    }
};

TEST(ReynoldsEquations, MissingCoefficientsAreNotAvailable) {
    TAirWithoutPressureEquation air;
    EXPECT_THROW(air.PTV(1, 300, 0.1), TDataNotAvailable);
    EXPECT_THROW(air.HGTV(1, 300, 0.1), TDataNotAvailable);
    EXPECT_THROW(air.HBubT(100, -1), TDataNotAvailable);
    EXPECT_THROW(air.RT(100), TDataNotAvailable);
    EXPECT_NO_THROW(air.PBubT(100));
    EXPECT_NO_THROW(air.VBubT(100));
}

// What the eleven-constant members have works: the pressure equation and the
// generic operations built on it alone, and the transport where it needs no dew
// pressure.
TEST(ReynoldsEquations, ElevenConstantMembersWorkWithWhatTheyHave) {
    TRefrigerantWrapper wrapper;
    EXPECT_NEAR(Through(wrapper, "R170", [](TRefrigerant& f) { return f.VTP(1, 400, 14679228.6798546, -1); }), 0.005,
                1e-4 * 0.005);
    EXPECT_EQ(wrapper.LastFailure(), TFailure::None);
    EXPECT_GT(Through(wrapper, "R600a", [](TRefrigerant& f) { return f.DPDT(450, 0.005); }), 0);
    EXPECT_LT(Through(wrapper, "R600a", [](TRefrigerant& f) { return f.DPDV(450, 0.005); }), 0);
    const double eta0 = Through(wrapper, "R600", [](TRefrigerant& f) { return f.VISG(430, 1e5); });
    EXPECT_NEAR(eta0, 1e-6 * std::sqrt(430.0) / (509.379 / 430 + 0.92242 - 29982.9 / (430.0 * 430)), 1e-18);
    EXPECT_EQ(Through(wrapper, "R600", [](TRefrigerant& f) { return f.VISG(430, 3e6); }), eta0);
    // At Tck itself the low-pressure value stands, whatever the pressure.
    const double atTck = Through(wrapper, "R600", [](TRefrigerant& f) { return f.VISG(f.Tck(), 3e6); });
    EXPECT_NE(atTck, ErrorValue);
    EXPECT_EQ(Through(wrapper, "R600", [](TRefrigerant& f) { return f.VISG(f.Tck(), 1e5); }), atTck);
    EXPECT_NEAR(Through(wrapper, "R600", [](TRefrigerant& f) { return f.VISBub(300); }),
                std::exp(4961.5 / 300 - 11.3668 - 629503.0 / 90000) / 1000, 1e-15);
    EXPECT_NEAR(Through(wrapper, "R600", [](TRefrigerant& f) { return f.TCONBub(300); }), 0.234 - 0.00039167 * 300,
                1e-15);
}

// Air's bubble temperature: Newton from 0.7 Tck, whatever the guess.
TEST(ReynoldsEquations, AirsBubbleTemperatureIgnoresTheGuess) {
    const auto air = MakeBuiltIn("R729");
    for (const double P : {2e5, 1e6, 3e6}) {
        const double T = air->TBubP(P, -1);
        ASSERT_NE(T, ErrorValue) << P;
        EXPECT_NEAR(air->PBubT(T), P, 1e-3 * P);
        EXPECT_EQ(air->TBubP(P, 0.99 * air->Tck()), T);
        EXPECT_EQ(air->TBubP(P, 70), T);
    }
    // Its dew curve lies below its bubble curve: the bubble temperature of the
    // dew pressure is colder.
    EXPECT_LT(air->TBubP(air->PDewT(100), -1), 100);
}

// Air's overrides on nitrogen's record, in place of the record still missing.
class TAirOnNitrogen : public TRefrigR729 {
public:
    TAirOnNitrogen() : TRefrigR729(ReynoldsSetR728) {}
};

// Air's latent heat runs from the liquid at the bubble temperature of the dew
// pressure, which is colder than T: it exceeds the isothermal difference
// between the saturated vapour and the saturated liquid at T, by about the
// liquid's heat over the gap.
TEST(ReynoldsEquations, AirsLatentHeatStartsFromTheColderBubbleLiquid) {
    TAirOnNitrogen air;
    const double T = 100, P = air.PDewT(T), Tb = air.TBubP(P, -1);
    ASSERT_LT(Tb, T);
    const double isothermal = air.HGTP(1, T, P, -1) - air.HBubT(T, -1);
    const double latent = air.RT(T);
    ASSERT_NE(latent, ErrorValue);
    const double liquidHeat = (air.HBubT(T, -1) - air.HBubT(T - 1, -1)) * (T - Tb);
    EXPECT_GT(latent, isothermal);
    EXPECT_NEAR(latent - isothermal, liquidHeat, 0.05 * liquidHeat);
}

TEST(ReynoldsTransport, CorrelationsOfTheMembers) {
    const auto co2 = MakeBuiltIn("R744");
    EXPECT_NEAR(co2->TCONG(250, 1e5), 0.0129, 0.0001);
    const auto propane = MakeBuiltIn("R290");
    EXPECT_EQ(propane->VISBub(propane->Tck() + 0.5), ErrorValue);
    EXPECT_EQ(propane->TCONBub(propane->Tck() + 0.5), ErrorValue);
    EXPECT_NEAR(propane->TCONBub(300), 0.23979 - 0.00047857 * 300, 1e-15);
    // At 1 bar and at the dew pressure the gas correlations take their two
    // anchors.
    const double Ps = propane->PDewT(300);
    EXPECT_NEAR(propane->VISG(300, Ps), 1e-3 * (2.80976e-08 * 2.7e7 - 2.58451e-05 * 9e4 + 0.00794972 * 300 - 0.8086),
                1e-15);
}

// No transport correlation was published for these members.
TEST(ReynoldsTransport, MembersWithoutCorrelationsSayDataNotAvailable) {
    for (const char* name : {"R170", "R1150", "R1270", "R740", "R728", "R729", "R732", "R50"})
        ExpectDataNotAvailable(
            {GasViscosity(name), GasConductivity(name), LiquidViscosity(name), LiquidConductivity(name)});
}

}  // namespace
}  // namespace coldmere::test
