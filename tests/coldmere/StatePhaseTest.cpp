// The routines of a state take its phase first: a (T, P) above the bubble pressure
// below the critical temperature is the liquid, and VTP, HGTP, SGTP, CPGas and the
// speed of sound give the liquid's values (not the metastable vapour's the volume
// iteration found from the ideal-gas volume), or a text that says why not; two phases,
// a state next to the critical point and a liquid where the fluid's equation was not
// held to a reference are refused.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "ExportArguments.h"
#include "ProgramFluidCalls.h"
#include "coldmere/BuiltInMembers.h"
#include "coldmere/ExportCalls.h"
#include "core/functions/BuiltinFluids.h"
#include "core/functions/Substances.h"
#include "support/QelTest.h"

namespace coldmere::test {
namespace {

std::string lastText;

double Call(const char* function, const std::string& fluid, const std::vector<long double>& inputs) {
    return CallFunction(function, fluid, inputs, lastText);
}

bool Starts(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using StatePhaseTest = TProgramFluidsTest;

// The states the issue met: liquids below 1.05 Pc whose volume iteration, started
// from the ideal gas, settled on the metastable vapour (argon at 94.93 K and 340.41 kPa
// gave cp 681 J/kg-K against 1133, and the volume 0.0524 m3/kg against 0.000741).
// Each is now its liquid, held to the program's independent evaluation of the
// published equation of the same substance, within the figures the help states for
// the fluid's liquid (argon 0.4 % in density and 8.4 % in cp, ethylene 0.28 % and 3.3
// %, carbon dioxide 0.27 % and 9.4 %, propane 2.4 % and 9.4 %).
TEST_F(StatePhaseTest, ALiquidBelowTheCriticalPressureIsTheLiquid) {
    const struct {
        const char* fluid;
        int32_t reference;
        double T, P, rho, cp;  // tolerances in per cent
    } cases[] = {
        {"R740", qel::fluid::Argon, 94.93, 340410, 0.4, 8.4},
        {"R740", qel::fluid::Argon, 110, 2.5e6, 0.4, 8.4},
        {"R1150", qel::fluid::Ethylene, 178, 1e6, 0.28, 3.3},
        {"R1150", qel::fluid::Ethylene, 200, 3e6, 0.28, 3.3},
        {"R1150", qel::fluid::Ethylene, 220, 4e6, 0.28, 3.3},
        {"R744", qel::fluid::CarbonDioxide, 220, 1e6, 0.27, 9.4},
        {"R744", qel::fluid::CarbonDioxide, 237, 4e6, 0.27, 9.4},
        {"R290", qel::fluid::PropaneHa, 233, 1e6, 2.4, 9.4},
        {"R290", qel::fluid::PropaneHa, 260, 2e6, 2.4, 9.4},
        {"R290", qel::fluid::PropaneHa, 289, 4e6, 2.4, 9.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.T) + " K, " + std::to_string(c.P) + " Pa");
        TProgramFluid reference(c.reference);
        ASSERT_TRUE(reference.Usable());
        const double v = Call("VTP", c.fluid, {c.T, c.P});
        ASSERT_NE(v, ErrorValue) << lastText;
        EXPECT_EQ(v, Call("VLiqTP", c.fluid, {c.T, c.P}));
        EXPECT_LT(v, Call("VBubT", c.fluid, {c.T}));
        EXPECT_NEAR(reference.Volume(c.T, c.P) / v, 1, c.rho / 100);
        EXPECT_NEAR(Call("CPGas", c.fluid, {c.T, c.P}) / reference.Cp(c.T, c.P), 1, c.cp / 100);
        // h and s of the same liquid: the departure from the saturated vapour at T is
        // the reference's within 2 kJ/kg and 10 J/kg-K.
        const double dew = Call("PDewT", c.fluid, {c.T});
        const double hDrop = Call("HGTP", c.fluid, {c.T, c.P}) - Call("HDewT", c.fluid, {c.T});
        const double sDrop = Call("SGTP", c.fluid, {c.T, c.P}) - Call("SDewT", c.fluid, {c.T});
        const double refDew = reference.SaturationPressure(c.T) * (1 - 1e-7);
        EXPECT_NEAR(hDrop, reference.Enthalpy(c.T, c.P) - reference.Enthalpy(c.T, refDew), 2000) << dew;
        EXPECT_NEAR(sDrop, reference.Entropy(c.T, c.P) - reference.Entropy(c.T, refDew), 10);
        // The speed of sound of that volume, from its pressure.
        EXPECT_NEAR(Call("SoundVelocity", c.fluid, {c.T, v, c.P}), reference.SoundSpeed(c.T, c.P),
                    0.15 * reference.SoundSpeed(c.T, c.P));
    }
}

// The help's example, and where the liquid cp of argon and ethylene begins to be
// answered: where their fitted equations' cp comes within 10 % of the reference grids
// (argon 9.8 % off at 90 K, 13.6 % at 85 K; ethylene 7.3 % at 110 K, 12.9 % at 105 K).
TEST_F(StatePhaseTest, TheLiquidCpOfTheFittedEquationsFromWhereItHolds) {
    EXPECT_NEAR(Call("CPGas", "R740", {94.93, 340410}), 1172.76, 0.01);
    EXPECT_NEAR(Call("VTP", "R740", {94.93, 340410}), 0.000741226, 1e-9);
    EXPECT_EQ(Call("CPGas", "R740", {90, 1e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "from 0.6 to 1 Tc only (here 0.597 Tc)")) << lastText;
    EXPECT_NE(Call("CPGas", "R740", {91, 1e6}), ErrorValue);
    EXPECT_NE(Call("VTP", "R740", {85, 1e6}), ErrorValue) << "its density holds there";
    EXPECT_EQ(Call("SoundVelocity", "R1150", {109, Call("VTP", "R1150", {109, 1e6}), 1e6}), ErrorValue);
    EXPECT_NE(Call("CPGas", "R1150", {111, 1e6}), ErrorValue);
}

// Air has no program fluid of its own equation: its liquid is the equation's, found
// at the same volume by every routine.
TEST_F(StatePhaseTest, AirsLiquidIsOneStateForEveryRoutine) {
    for (const auto& [T, P] : {std::pair{84.0, 3e5}, {95.0, 1.5e6}, {103.0, 3.5e6}}) {
        SCOPED_TRACE(T);
        const double v = Call("VTP", "R729", {T, P});
        EXPECT_EQ(v, Call("VLiqTP", "R729", {T, P}));
        EXPECT_LT(v, 1.1 * Call("VBubT", "R729", {T}));
        const auto air = MakeBuiltIn("R729");
        EXPECT_DOUBLE_EQ(Call("CPGas", "R729", {T, P}), air->IsobaricHeatCapacity(T, v));
        EXPECT_DOUBLE_EQ(Call("HGTP", "R729", {T, P}), air->HGTV(1, T, v));
    }
}

// A gas keeps the volume the equation gives it.
TEST_F(StatePhaseTest, AGasIsTheGasRoot) {
    for (const auto& [fluid, T, P] : {std::tuple{"R12", 300.0, 1e5}, {"R744", 250.0, 1e6}, {"R407C", 300.0, 5e5},
                                      {"R718", 500.0, 1e6}, {"R744", 350.0, 1e7}}) {
        const auto f = MakeBuiltIn(fluid);
        EXPECT_DOUBLE_EQ(Call("VTP", fluid, {T, P}), f->VTP(1, T, P, -1)) << fluid;
        EXPECT_DOUBLE_EQ(Call("CPGas", fluid, {T, P}), f->IsobaricHeatCapacity(T, f->VTP(1, T, P, -1))) << fluid;
    }
}

// A blend's dew pressure is not found within a few kelvin of its critical point; a
// state far below every saturation pressure there is the gas all the same.
TEST_F(StatePhaseTest, ABlendsGasNextToItsCriticalTemperatureIsTheGas) {
    const auto r410a = MakeBuiltIn("R410A");
    int withoutDew = 0;
    for (double T = 340; T < r410a->Tck(); T += 0.5) {
        withoutDew += Call("PDewT", "R410A", {T}) == ErrorValue;
        EXPECT_NEAR(Call("HGTP", "R410A", {T, 4e5}), r410a->HGTP(1, T, 4e5, -1), 1e-6) << T << " " << lastText;
    }
    EXPECT_GT(withoutDew, 0);
}

TEST_F(StatePhaseTest, WhatIsNotOneComputedPhaseIsRefused) {
    // A blend between its dew and bubble pressures.
    const double dew = Call("PDewT", "R407C", {300}), bubble = Call("PBubT", "R407C", {300});
    ASSERT_LT(dew, bubble);
    EXPECT_EQ(Call("VTP", "R407C", {300, (dew + bubble) / 2}), ErrorValue);
    EXPECT_TRUE(Starts(lastText, "VTP: R407C at T = 300 K, P = ")) << lastText;
    EXPECT_TRUE(Holds(lastText, "lies inside its two-phase region")) << lastText;
    // Next to the critical point: R12 at 1.0005 Tc and 1.005 Pc, where its equation's
    // volume was 33 % off.
    EXPECT_EQ(Call("VTP", "R12", {385.34, 4.18e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "R12 is not computed next to its critical point")) << lastText;
    EXPECT_EQ(Call("CPGas", "R744", {305, 7.5e6}), ErrorValue);
    // ... where argon, ethylene and air are computed with a warning.
    EXPECT_NE(Call("VTP", "R740", {152, 5e6}), ErrorValue);
    EXPECT_TRUE(Starts(lastText, "Warning: VTP: R740 near its critical point")) << lastText;
    // A liquid whose equation was never held to a reference, or held and found off.
    EXPECT_EQ(Call("VTP", "R401A", {250, 2e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "R401A's liquid volume at T = 250 K, P = 2e+06 Pa is not computed")) << lastText;
    EXPECT_EQ(Call("HGTP", "R717", {300, 5e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "from 0.92 to 0.97 Tc only (here 0.740 Tc)")) << lastText;
    EXPECT_NE(Call("VTP", "R717", {300, 5e6}), ErrorValue) << "its volume holds there";
    EXPECT_EQ(Call("CPGas", "R290", {170, 2e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "R290's liquid cp, speed of sound and isentropic exponent at")) << lastText;
    // The gas correlations of a liquid; the liquid volume of a gas.
    EXPECT_EQ(Call("VISG", "R744", {250, 5e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "is a liquid: VISG and TCONG are of the gas")) << lastText;
    EXPECT_NE(Call("VISG", "R744", {250, 1e6}), ErrorValue);
    EXPECT_EQ(Call("VLiqTP", "R744", {250, 1e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "is a gas: below its dew pressure there is no liquid")) << lastText;
    // R23's equation above a fifth of its critical density.
    EXPECT_EQ(Call("VTP", "R23", {330, 9.7e6}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "up to 0.2 times the critical density only")) << lastText;
}

// The speed of sound and the isentropic exponent of a pure fluid are of the state
// (T, V): a volume inside the two-phase dome is no state. A blend's are of (T, P),
// whose phase gives the volume.
TEST_F(StatePhaseTest, TheSpeedOfSoundTakesThePhaseOfItsState) {
    const auto co2 = MakeBuiltIn("R744");
    const double dew = co2->PDewT(250);
    const double inside = 0.5 * (co2->VTP(1, 250, dew, -1) + co2->VBubT(250));
    EXPECT_EQ(Call("SoundVelocity", "R744", {250, inside, dew}), ErrorValue);
    EXPECT_TRUE(Holds(lastText, "lies inside its two-phase region")) << lastText;
    EXPECT_EQ(Call("IsentExp", "R744", {250, inside}), ErrorValue);
    const double liquid = Call("VTP", "R744", {250, 5e6});
    EXPECT_DOUBLE_EQ(Call("SoundVelocity", "R744", {250, liquid, 5e6}), co2->SoundSpeedAt(250, liquid));
    const auto r410a = MakeBuiltIn("R410A");
    const double blendLiquid = r410a->VLiqTP(280, 3e6, -1);
    EXPECT_NEAR(Call("SoundVelocity", "R410A", {280, 1, 3e6}), r410a->SoundSpeedAt(280, blendLiquid),
                1e-9 * r410a->SoundSpeedAt(280, blendLiquid));
    // The gas, as before.
    const double gas = r410a->VTP(1, 300, 5e5, -1);
    EXPECT_NEAR(Call("SoundVelocity", "R410A", {300, 1, 5e5}), r410a->SoundSpeedAt(300, gas), 1e-6);
}

// A state found from h or s is held like one given: TVHP does not hand back a state
// next to the critical point that HGTP refuses.
TEST_F(StatePhaseTest, TheInversesRefuseWhatTheForwardRoutinesRefuse) {
    const auto r134a = MakeBuiltIn("R134a");
    const double h = r134a->HGTP(1, 380, 5e6, -1);
    EXPECT_EQ(Call("HGTP", "R134a", {380, 5e6}), ErrorValue);
    const std::vector<double> tv = CallProcedure("TVHP", "R134a", {h, 5e6}, 2, lastText);
    EXPECT_EQ(tv[0], ErrorValue);
    EXPECT_TRUE(Holds(lastText, "TVHP: R134a is not computed next to its critical point")) << lastText;
}

}  // namespace
}  // namespace coldmere::test
