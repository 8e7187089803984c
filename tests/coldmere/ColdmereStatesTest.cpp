// The exports on the built-in fluids, as a model meets them: inputs that are no
// state, saturation states above the critical point, states outside the range of a
// fluid's equations, liquid volumes of equations without a liquid, compositions of
// the wrong size, the reference states SetH0S0 chooses, and the saturation inverses
// against the forward functions.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "ExportArguments.h"
#include "coldmere/ExportCalls.h"
#include "coldmere/LibraryState.h"
#include "coldmere/StateChecks.h"
#include "coldmere/mixture/Mixture.h"

namespace coldmere::test {
namespace {

// The text S holds after the last call.
std::string lastText;

double Call(const char* function, const std::string& fluid, const std::vector<long double>& inputs) {
    return CallFunction(function, fluid, inputs, lastText);
}

std::vector<double> CallProcedure(const char* procedure, const std::string& fluid,
                                  const std::vector<long double>& inputs, std::size_t outputs) {
    return test::CallProcedure(procedure, fluid, inputs, outputs, lastText);
}

// Every fluid back on its own scale after a test.
class ColdmereStatesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* fluid : {"R12", "R22", "R134a", "R717", "R718", "R290", "R123", "R407C", "R404A", "R410A"})
            CallProcedure("SetH0S0", fluid, {1}, 1);
    }
};

TEST_F(ColdmereStatesTest, InputsThatAreNoStateAndSaturationAboveTheCriticalPointAreRefused) {
    struct Case {
        const char* function;
        const char* fluid;
        std::vector<long double> inputs;
        const char* text;
    };
    const Case cases[] = {
        {"PTV", "R22", {-5, 0.25}, "PTV: the temperature must be above 0 K (-5 K given)."},
        {"VTP", "R407C", {300, -5}, "VTP: the pressure must be above 0 Pa (-5 Pa given)."},
        {"PDewT", "R718", {-5}, "PDewT: the temperature must be above 0 K (-5 K given)."},
        {"HGTV", "R134a", {300, 0}, "HGTV: the specific volume must be above 0 m3/kg (0 m3/kg given)."},
        {"PBubT", "R410A", {400},
         "PBubT: R410A has no saturation state above its critical temperature 347.82 K (T = 400 K)."},
        {"HDewT", "R22", {370}, "HDewT: R22 has no saturation state above its critical temperature 369.15 K (T = 370 K)."},
        {"TDewP", "R22", {6e6},
         "TDewP: R22 has no saturation state above its critical pressure 4.9774e+06 Pa (P = 6e+06 Pa)."},
        // R152a's equation has no vapour at its dew pressure from 372 K: the volume
        // iteration's root is a liquid's, not the saturated vapour (HDewT alike).
        {"VDewT", "R152a", {375},
         "VDewT: R152a's equation of state has no vapour at its dew pressure at T = 375 K: the root there, "
         "0.00156744 m3/kg, is denser than the critical point."},
        {"HDewT", "R152a", {380},
         "HDewT: R152a's equation of state has no vapour at its dew pressure at T = 380 K: the root there, "
         "0.00148248 m3/kg, is denser than the critical point."},
        // Inside R22's two-phase dome its equation of state turns negative.
        {"PTV", "R22", {250, 0.005},
         "PTV: R22 gives no positive pressure for these inputs (-100820 Pa): the state lies outside its equations."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.function, c.fluid, c.inputs), ErrorValue) << c.function << " " << c.fluid;
        EXPECT_EQ(lastText, c.text);
    }
}

TEST_F(ColdmereStatesTest, AValueOutsideTheRangeOfTheEquationsStandsWithAWarning) {
    struct Case {
        const char* function;
        const char* fluid;
        std::vector<long double> inputs;
        double value;  // relative tolerance 1e-9
        const char* text;
    };
    const Case cases[] = {
        // R22's vapour-pressure equation carried far below its lowest temperature.
        {"PDewT", "R22", {20}, 8.257988902e-64,
         "Warning: PDewT: R22 extrapolated: T = 20 K lies outside 123.15 K to 1273.15 K, the range of its "
         "equations."},
        {"HGTP", "R134a", {2000, 1e5}, 1532477.388,
         "Warning: HGTP: R134a extrapolated: T = 2000 K lies outside 169.85 K to 1273.15 K, the range of its "
         "equations."},
        {"HGTP", "R134a", {450, 1e7}, 497468.1667,
         "Warning: HGTP: R134a extrapolated: P = 1e+07 Pa lies above 7.5e+06 Pa, the range of its equations."},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Call(c.function, c.fluid, c.inputs), c.value, std::fabs(c.value) * 1e-9) << c.function;
        EXPECT_EQ(lastText, c.text);
        EXPECT_EQ(lastText.rfind(qel::QelWarningPrefix, 0), 0u);
    }
    // Inside the range nothing is said.
    Call("HGTP", "R134a", {300, 1e5});
    EXPECT_EQ(lastText, "R134a");
    // A pressure found from a volume below the liquid's lies above the range too.
    // Ammonia's liquid at 300 K has 0.00167 m3/kg; at 0.0008 m3/kg its equation gives
    // 6.3 GPa.
    EXPECT_GT(Call("PTV", "R717", {300, 0.0008}), 1e9);
    EXPECT_EQ(lastText.rfind("Warning: PTV: R717 extrapolated: P = ", 0), 0u) << lastText;
    EXPECT_NE(lastText.find(" Pa lies above 2e+07 Pa, the range of its equations."), std::string::npos) << lastText;
}

// Ammonia's saturated-liquid viscosity was fitted from 200 to 370 K (+21 % at 395 K):
// beyond, its value stands with a warning that names the fitted range.
TEST_F(ColdmereStatesTest, ACorrelationOutsideItsFittedTemperaturesWarns) {
    const double inside = Call("VISBub", "R717", {300});
    EXPECT_GT(inside, 0);
    EXPECT_EQ(lastText, "R717");
    for (const double T : {198.0, 405.0}) {
        EXPECT_GT(Call("VISBub", "R717", {T}), 0) << T;
        EXPECT_EQ(lastText, "Warning: VISBub: R717 extrapolated: T = " + NumberText(T) +
                                " K lies outside 200 K to 370 K, the range its saturated-liquid viscosity was fitted to.");
    }
    // The note goes with the call that made it.
    Call("VISBub", "R717", {300});
    EXPECT_EQ(lastText, "R717");
}

// Argon, ethylene and air on the pressure equations fitted to reference tables: a
// state above the tables' highest temperature, or next to the critical point (0.97
// to 1.05 Tc at 0.4 to 1.6 times the critical density, and their saturation states
// there), is computed with a warning; the states just outside say nothing.
TEST_F(ColdmereStatesTest, TheFittedEquationsWarnAboveTheirTablesAndNextToTheCriticalPoint) {
    const std::string nearCritical =
        " K): its fitted pressure equation is off there by up to 2 % in density and 44 % in cp where measured, "
        "more at the critical point.";
    const std::string above = " the highest temperature its pressure equation was fitted to.";
    struct Case {
        const char* function;
        const char* fluid;
        std::vector<long double> inputs;
        std::string text;  // empty: nothing said
    };
    const Case cases[] = {
        {"HGTP", "R740", {451, 1e6}, "Warning: HGTP: R740 extrapolated: T = 451 K lies above 450 K," + above},
        {"HGTP", "R740", {449, 1e6}, ""},
        {"CPGas", "R729", {401, 1e6}, "Warning: CPGas: R729 extrapolated: T = 401 K lies above 400 K," + above},
        {"PTV", "R1150", {460, 0.01}, "Warning: PTV: R1150 extrapolated: T = 460 K lies above 450 K," + above},
        // The critical density at 1.02 Tc, and the gas and liquid beside it.
        {"CPGas", "R729", {135, 4147331}, "Warning: CPGas: R729 near its critical point (T = 135" + nearCritical},
        {"PTV", "R740", {155, 1 / 535.6}, "Warning: PTV: R740 near its critical point (T = 155" + nearCritical},
        {"PTV", "R740", {155, 1 / 53.56}, ""},
        {"PTV", "R740", {155, 1 / 1200.0}, ""},
        {"CPGas", "R740", {160, 6668607}, ""},
        // Saturation states within 3 % below the critical temperature.
        {"VDewT", "R1150", {280}, "Warning: VDewT: R1150 near its critical point (T = 280" + nearCritical},
        {"TDewP", "R729", {3.3e6}, "Warning: TDewP: R729 near its critical point (T = 129.8"},
        {"VDewT", "R1150", {270}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.fluid);
        EXPECT_NE(Call(c.function, c.fluid, c.inputs), ErrorValue) << lastText;
        if (c.text.empty())
            EXPECT_EQ(lastText, c.fluid);
        else
            EXPECT_EQ(lastText.substr(0, c.text.size()), c.text);
    }
    // A procedure's state likewise: TVHP of the near-critical state.
    const double h = Call("HGTP", "R740", {152, 5.2e6});
    const std::vector<double> tv = CallProcedure("TVHP", "R740", {h, 5.2e6}, 2);
    EXPECT_NEAR(tv[0], 152, 0.01);
    EXPECT_EQ(lastText.substr(0, 48), "Warning: TVHP: R740 near its critical point (T =");
}

// TVHP and TVHS find the gas states that HGTP and SGTP evaluate: dense gases above
// the critical pressure among them, which their Newton iterations from the critical
// temperature lost (R12 at 423.7 K and 6.2 MPa).
TEST_F(ColdmereStatesTest, TheEnthalpyInversesFindTheStatesTheForwardRoutinesEvaluate) {
    struct State {
        const char* fluid;
        double T, P;
    };
    // (States outside the band next to the critical point, where nothing is computed.)
    const State states[] = {{"R12", 423.7, 6.2e6},  {"R12", 500, 2e6},    {"R114", 450, 5e6},  {"R114", 450, 1e6},
                            {"R50", 210, 7e6},      {"R50", 300, 1e7},    {"R152a", 400, 3e6}, {"R152a", 350, 1e6},
                            {"R22", 400, 8e6},      {"R134a", 405, 6e6},
                            // R114's equations have no value at TMin under 4.9 MPa.
                            {"R114", 460.735, 4.8885e6}};
    for (const State& st : states) {
        SCOPED_TRACE(std::string(st.fluid) + " at " + NumberText(st.T) + " K, " + NumberText(st.P) + " Pa");
        const double H = Call("HGTP", st.fluid, {st.T, st.P});
        const double S = Call("SGTP", st.fluid, {st.T, st.P});
        const double V = Call("VTP", st.fluid, {st.T, st.P});
        ASSERT_NE(H, ErrorValue);
        const std::vector<double> fromHP = CallProcedure("TVHP", st.fluid, {H, st.P}, 2);
        EXPECT_NEAR(fromHP[0], st.T, 0.01) << lastText;
        EXPECT_NEAR(fromHP[1], V, 1e-3 * V) << lastText;
        const std::vector<double> fromHS = CallProcedure("TVHS", st.fluid, {H, S}, 2);
        EXPECT_NEAR(fromHS[0], st.T, 0.05) << lastText;
        EXPECT_NEAR(fromHS[1], V, 2e-3 * V) << lastText;
    }
}

// TVHP and TVSP give back the state HGTP and SGTP were given, liquid or gas, to a
// millionth of T and V: liquid argon at the help's 94.93 K and 340410 Pa and at 1 MPa
// from 90 to 100 K, liquid air from 80 to 90 K ("could not be computed"), liquid
// ethylene at 150 K and 1 MPa (910.43 K, where its extrapolated h falls back to the
// liquid's), with gases and liquids of other fluids between them.
TEST_F(ColdmereStatesTest, TheIsobarInversesGiveBackTheirState) {
    struct State {
        const char* fluid;
        double T, P;
    };
    std::vector<State> states = {{"R740", 94.93, 340410}, {"R1150", 150, 1e6}, {"R134a", 350, 1e6},
                                 {"R744", 250, 5e6},      {"R290", 250, 2e6},  {"R717", 375, 8e6},
                                 {"R22", 300, 2e5},       {"R1150", 300, 2e6}, {"R729", 200, 5e6}};
    for (double T = 90; T <= 100; T += 2.5) states.push_back({"R740", T, 1e6});
    for (double T = 80; T <= 90; T += 2.5) states.push_back({"R729", T, 1e6});
    for (double T = 110; T <= 170; T += 15) states.push_back({"R1150", T, 3e6});
    for (const State& st : states) {
        SCOPED_TRACE(std::string(st.fluid) + " at " + NumberText(st.T) + " K, " + NumberText(st.P) + " Pa");
        const double V = Call("VTP", st.fluid, {st.T, st.P});
        ASSERT_NE(V, ErrorValue) << lastText;
        for (const char* pair : {"HP", "SP"}) {
            const bool h = pair[0] == 'H';
            const double value = Call(h ? "HGTP" : "SGTP", st.fluid, {st.T, st.P});
            const std::vector<double> tv = CallProcedure(h ? "TVHP" : "TVSP", st.fluid, {value, st.P}, 2);
            EXPECT_NEAR(tv[0], st.T, 1e-6 * st.T) << pair << " " << lastText;
            EXPECT_NEAR(tv[1], V, 1e-6 * V) << pair << " " << lastText;
        }
    }
    // Between the saturated liquid's and vapour's h at 1 MPa argon has no single phase.
    const double hLiquid = Call("HGTP", "R740", {100, 1e6});
    const double hGas = Call("HGTP", "R740", {125, 1e6});
    const std::vector<double> tv = CallProcedure("TVHP", "R740", {(hLiquid + hGas) / 2, 1e6}, 2);
    EXPECT_EQ(tv[0], ErrorValue);
    EXPECT_NE(lastText.find("lies inside its two-phase region"), std::string::npos) << lastText;
}

// On an isobar TVHP and TVSP give the coldest state of their h or s: a liquid's, never
// a gas far hotter whose extrapolated value happens to match (R1270's liquid at 310.165 K
// and 3.08 MPa by its s gave 1390.58 K). Liquids of every fluid that has one, from 0.6
// to 0.95 of its critical temperature a quarter above its bubble pressure.
TEST_F(ColdmereStatesTest, TheIsobarInversesOfALiquidGiveTheLiquid) {
    struct State {
        std::string fluid;
        double T, P;
    };
    std::vector<State> states = {{"R1270", 310.165, 3080252.10}};
    for (const char* fluid : {"R11",  "R113",  "R114",  "R1150", "R12",   "R123",  "R1270", "R13",   "R134a", "R14",
                              "R152a", "R170", "R21",   "R22",   "R23",   "R290",  "R401A", "R401B", "R401C", "R402A",
                              "R402B", "R404A", "R406A", "R407A", "R407B", "R407C", "R408A", "R409A", "R410A", "R410B",
                              "R50",  "R500",  "R502",  "R507",  "R508A", "R600",  "R600a", "R717",  "R718",  "R728",
                              "R729", "R732",  "R740",  "R744",  "RC318"}) {
        const double Tc = Call("Tck", fluid, {0}), Tmin = Call("TMin", fluid, {0});
        for (const double r : {0.6, 0.7, 0.8, 0.9, 0.95}) {
            const double T = r * Tc, Pb = T > Tmin ? Call("PBubT", fluid, {T}) : ErrorValue;
            if (Pb != ErrorValue) states.push_back({fluid, T, 1.25 * Pb});
        }
    }
    int found = 0;
    for (const State& st : states) {
        SCOPED_TRACE(st.fluid + " at " + NumberText(st.T) + " K, " + NumberText(st.P) + " Pa");
        const double V = Call("VTP", st.fluid, {st.T, st.P});
        if (V == ErrorValue) continue;
        for (const char* pair : {"HP", "SP"}) {
            const bool h = pair[0] == 'H';
            const double value = Call(h ? "HGTP" : "SGTP", st.fluid, {st.T, st.P});
            if (value == ErrorValue) continue;
            const std::vector<double> tv = CallProcedure(h ? "TVHP" : "TVSP", st.fluid, {value, st.P}, 2);
            if (tv[0] == ErrorValue) continue;
            ++found;
            EXPECT_NEAR(tv[0], st.T, 1e-6 * st.T) << pair << " " << lastText;
            EXPECT_NEAR(tv[1], V, 1e-5 * V) << pair << " " << lastText;
        }
    }
    EXPECT_GT(found, 100);
}

// A compressed liquid is never larger than the saturated liquid at its temperature:
// an equation without a liquid there (R152a's describes the vapour only; R12's,
// R717's and R407C's liquid lies 4 to 120 % off) is refused, and a sound liquid
// gives its volume (water at 100 C: 958.3 kg/m3).
TEST_F(ColdmereStatesTest, TheLiquidVolumeIsTheEquationsLiquidOrNone) {
    struct Refused {
        const char* fluid;
        double T, P;
    };
    for (const Refused& c : {Refused{"R152a", 233.15, 1e6}, Refused{"R12", 300, 3e6}, Refused{"R717", 233.15, 1e6},
                             Refused{"R407C", 300, 3e6}}) {
        EXPECT_EQ(Call("VLiqTP", c.fluid, {c.T, c.P}), ErrorValue) << c.fluid;
        EXPECT_EQ(lastText.rfind("VLiqTP: " + std::string(c.fluid) + "'s equation of state has no liquid at T = ", 0),
                  0u)
            << lastText;
    }
    EXPECT_NEAR(1 / Call("VLiqTP", "R718", {373.15, 101418}), 958.305, 0.01);
    // Liquids that the equation has, compressed above their bubble pressure: within
    // 3 % of the saturated liquid and smaller than it.
    struct Sound {
        const char* fluid;
        double T, P;
    };
    for (const Sound& c : {Sound{"R744", 250, 5e6}, Sound{"R290", 250, 2e6}, Sound{"R717", 350, 5e6},
                           Sound{"R404A", 250, 2e6}, Sound{"R410A", 250, 2e6}}) {
        const double V = Call("VLiqTP", c.fluid, {c.T, c.P});
        const double saturated = Call("VBubT", c.fluid, {c.T});
        EXPECT_LT(V, saturated) << c.fluid;
        EXPECT_GT(V, 0.95 * saturated) << c.fluid;
    }
}

TEST_F(ColdmereStatesTest, CompositionsTakeExactlyOneValuePerComponent) {
    // R406A is computed as one fluid; R407C has three components.
    EXPECT_EQ(CallProcedure("SetConcentrations", "R406A", {-0.5, 1, 0.5}, 1), (std::vector<double>{ErrorValue}));
    EXPECT_EQ(lastText, "SetConcentrations: R406A has 1 component: give 1 value (3 given).");
    EXPECT_EQ(CallProcedure("SetConcentrations", "R406A", {0.5}, 1), (std::vector<double>{ErrorValue}));
    EXPECT_EQ(lastText, "SetConcentrations: the molar concentrations must not be negative and must sum to 1.");
    EXPECT_EQ(CallProcedure("SetConcentrations", "R406A", {1}, 1), (std::vector<double>{0}));
    const std::vector<double> four = CallProcedure("GetConcentrations", "R407C", {0}, 4);
    EXPECT_EQ(four[0], ErrorValue);
    EXPECT_EQ(lastText, "GetConcentrations: R407C has 3 components: give 3 outputs (4 given).");
    EXPECT_EQ(CallProcedure("GetConcentrations", "R407C", {0}, 3), (std::vector<double>{0.3811, 0.17956, 0.43934}));
    EXPECT_EQ(CallProcedure("SetConcentrations", "R407C", {0.3811, 0.17956}, 1), (std::vector<double>{ErrorValue}));
    EXPECT_EQ(lastText, "SetConcentrations: R407C has 3 components: give 3 values (2 given).");
    // A procedure given more outputs than it writes.
    EXPECT_EQ(CallProcedure("TVHP", "R22", {420000, 1e5}, 3)[0], ErrorValue);
    EXPECT_EQ(lastText, "TVHP: gives 2 outputs (3 asked).");
}

// SetH0S0: 2 ASHRAE (h' = 0, s' = 0 at -40 C), 3 IIR (200 kJ/kg, 1 kJ/kg-K at 0 C),
// 4 the normal boiling point (h' = 0, s' = 0 at the bubble point of 101325 Pa), 1
// the fluid's own scale again.
TEST_F(ColdmereStatesTest, EachReferenceStateHoldsAtItsTemperature) {
    struct Kind {
        double reference;
        double T;  // 0: the normal boiling point
        double h, s;
    };
    const Kind kinds[] = {{2, 233.15, 0, 0}, {3, 273.15, 200000, 1000}, {4, 0, 0, 0}};
    for (const char* fluid : {"R12", "R22", "R134a", "R717", "R718", "R290", "R123", "R407C", "R404A", "R410A"}) {
        for (const Kind& k : kinds) {
            ASSERT_EQ(CallProcedure("SetH0S0", fluid, {k.reference}, 1), (std::vector<double>{0})) << fluid;
            const double T = k.T > 0 ? k.T : Call("TBubP", fluid, {101325});
            EXPECT_NEAR(Call("HBubT", fluid, {T}), k.h, 1e-6) << fluid << " " << k.reference;
            EXPECT_NEAR(Call("SBubT", fluid, {T}), k.s, 1e-9) << fluid << " " << k.reference;
        }
        // The normal boiling point is that of 101325 Pa on the fluid's bubble curve.
        EXPECT_NEAR(Call("PBubT", fluid, {Call("TBubP", fluid, {101325})}), 101325, 1e-6) << fluid;
        CallProcedure("SetH0S0", fluid, {1}, 1);
        EXPECT_GT(std::fabs(Call("HBubT", fluid, {233.15})), 1000) << fluid;
    }
    EXPECT_EQ(CallProcedure("SetH0S0", "R22", {5}, 1), (std::vector<double>{ErrorValue}));
    EXPECT_EQ(lastText, "SetH0S0: Reference must be 1, 2, 3 or 4.");
}

// Each saturation inverse gives back what its forward function took: the blends'
// own bubble and dew curves and their cubic equations alike, and the pure fluids'
// vapour-pressure curves.
TEST_F(ColdmereStatesTest, SaturationInversesGiveTheirInputBack) {
    for (const char* fluid : {"R401A", "R401B", "R402A", "R404A", "R407A", "R407C", "R408A", "R409A", "R410A"}) {
        for (double T : {200.0, 233.15, 263.15, 300.0, 330.0}) {
            EXPECT_NEAR(Call("TBubP", fluid, {Call("PBubT", fluid, {T})}), T, 1e-6) << fluid << " " << T;
            EXPECT_NEAR(Call("TDewP", fluid, {Call("PDewT", fluid, {T})}), T, 1e-6) << fluid << " " << T;
        }
    }
    for (const char* fluid : {"R12", "R22", "R134a", "R717", "R718", "R290", "R744", "R123", "R410B", "R406A"}) {
        for (double fraction : {0.6, 0.8, 0.95}) {
            const double T = fraction * Call("Tck", fluid, {});
            EXPECT_NEAR(Call("TDewP", fluid, {Call("PDewT", fluid, {T})}), T, 1e-6) << fluid << " " << T;
            EXPECT_NEAR(Call("TBubP", fluid, {Call("PBubT", fluid, {T})}), T, 1e-6) << fluid << " " << T;
        }
    }
}

// The two-phase splits of the blends end where their saturation functions do: just
// inside the dew enthalpy the quality is just below 1, just inside the bubble
// enthalpy just above 0, at the temperature or pressure of the saturation state.
TEST_F(ColdmereStatesTest, TwoPhaseSplitsMeetTheSaturationFunctions) {
    for (const char* fluid : {"R401A", "R402A", "R404A", "R407C", "R408A", "R409A", "R410A"}) {
        for (double T : {233.15, 263.15, 300.0}) {
            const double Pd = Call("PDewT", fluid, {T}), Pb = Call("PBubT", fluid, {T});
            const double hd = Call("HDewT", fluid, {T}), hb = Call("HBubT", fluid, {T});
            std::vector<double> split = CallProcedure("TXPH", fluid, {Pd, hd - 1}, 2);
            EXPECT_NEAR(split[0], T, 1e-3) << fluid << " " << T;
            EXPECT_LE(split[1], 1) << fluid << " " << T;
            EXPECT_GT(split[1], 0.9999) << fluid << " " << T;
            split = CallProcedure("TXPH", fluid, {Pb, hb + 1}, 2);
            EXPECT_NEAR(split[0], T, 1e-3) << fluid << " " << T;
            EXPECT_GE(split[1], 0) << fluid << " " << T;
            EXPECT_LT(split[1], 1e-4) << fluid << " " << T;
            // From T and h: the dew pressure back.
            split = CallProcedure("PXTH", fluid, {T, hd - 1}, 2);
            EXPECT_NEAR(split[0], Pd, 1e-4 * Pd) << fluid << " " << T;
            EXPECT_LE(split[1], 1) << fluid << " " << T;
            // Halfway between the bubble and dew pressures, a two-phase state.
            const double q = Call("XTP", fluid, {T, (Pb + Pd) / 2});
            EXPECT_GT(q, 0) << fluid << " " << T;
            EXPECT_LT(q, 1) << fluid << " " << T;
        }
    }
}

// A blend's own saturation curves hold for the composition it was built with; for
// another one its equation of state answers, with inverses to match.
TEST_F(ColdmereStatesTest, AnotherCompositionLeavesTheBlendsOwnCurves) {
    TRefrigerantWrapper& wrapper = *LibraryWrapper();
    const double own = Call("PBubT", "R407C", {263.15});
    ASSERT_EQ(CallProcedure("SetConcentrations", "R407C", {0.5, 0.2, 0.3}, 1), (std::vector<double>{0}));
    auto& blend = dynamic_cast<TMixture&>(*wrapper.Current());
    TComponentVector y;
    const double equation = blend.BubblePressure(blend.Concentrations, 3, 263.15, y);
    const double other = Call("PBubT", "R407C", {263.15});
    EXPECT_NEAR(other, equation, 1e-6 * equation);
    EXPECT_GT(std::fabs(other - own), 0.05 * own);
    EXPECT_NEAR(Call("TBubP", "R407C", {other}), 263.15, 1e-6);
    CallProcedure("SetConcentrations", "R407C", {0.3811, 0.17956, 0.43934}, 1);
    EXPECT_EQ(Call("PBubT", "R407C", {263.15}), own);
}

}  // namespace
}  // namespace coldmere::test
