/*
 * Checks air as an ideal gas through the general fluid object interface. Enthalpy and internal
 * energy depend on temperature alone and take one input, while entropy, pressure and volume need
 * two independent ones, and much of the testing concerns which combinations are accepted. Results
 * are compared with reference values, with ideal gas relations and with each other through inverse
 * calls. Each test sets the units before it makes its object, and outcomes other than a value are
 * read from the global ErrorCode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "properties/PropertyTestSupport.h"
#include "properties/basic/gases/AirFluid.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using test::CallProperty;
using AirFluidTest = test::QelTest;

constexpr TPropertyIndicator T = piTemperature, P = piPressure, H = piEnthalpy, U = piIntEnergy, S = piEntropy,
                             V = piVolume, X = piQuality;

// Goes through the factory, so the tests also confirm that substance number 1 is air. The cast to
// TAirFluid further down relies on this.
std::unique_ptr<TFluidObject> Air() {
    auto air = MakeFluidObject(1);
    EXPECT_NE(air, nullptr);
    return air;
}

TEST_F(AirFluidTest, EnthalpyIsTheReferenceAt300KOnBothBases) {
    test::UseSIUnits(true);
    auto air = Air();
    // The reference is held per kmol: 8702.525767 / 28.9669 = 300.43 kJ/kg. On the molar basis the
    // same number must come back undivided.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 300}}), 8702.525767L / 28.9669L, 1e-9);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 300}}), 300.43, 0.005);
    test::UseSIUnits(true, true);
    auto molar = Air();
    EXPECT_NEAR(CallProperty(*molar, &TFluidObject::Enthalpy, {{T, 300}}), 8702.525767L, 1e-8);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(AirFluidTest, EnthalpyRiseFrom300To1000KMatchesTheAirTable) {
    test::UseSIUnits(true);
    auto air = Air();
    // Taking a difference cancels the enthalpy reference, so the table's 300.19 against 300.43
    // here does not matter.
    const Extended rise = CallProperty(*air, &TFluidObject::Enthalpy, {{T, 1000}}) -
                          CallProperty(*air, &TFluidObject::Enthalpy, {{T, 300}});
    // Air tables (ideal gas): h(1000 K) - h(300 K) = 1046.04 - 300.19 = 745.85 kJ/kg;
    // this fit gives 745.65.
    EXPECT_NEAR(rise, 745.65, 0.01);
}

TEST_F(AirFluidTest, TemperatureFromEnthalpyOrIntEnergyReturnsTheTemperature) {
    test::UseSIUnits(true);
    auto air = Air();
    // All four temperatures lie inside the 100 to 3500 K range of the fit, so no range warning may
    // appear in ErrorCode.
    for (Extended t1 : {150.0L, 300.0L, 812.5L, 2400.0L}) {
        const Extended h = CallProperty(*air, &TFluidObject::Enthalpy, {{T, t1}});
        EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{H, h}}), t1, 1e-7) << t1;
        const Extended u = CallProperty(*air, &TFluidObject::IntEnergy, {{T, t1}});
        EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{U, u}}), t1, 1e-7) << t1;
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(AirFluidTest, StateRelationsOfTheIdealGasHoldForEveryInputPair) {
    test::UseSIUnits(true);
    auto air = Air();
    const Extended t = 450, p = 250;
    // The gas constant per kg is 8.31434 / 28.9669 = 0.28703 kJ/kg-K, which makes v = 0.28703 *
    // 450 / 250 = 0.5167 m3/kg. The calls below give the input kinds in varying order, because the
    // order must not affect the result.
    const Extended r = 8.31434L / 28.9669L;
    const Extended s = CallProperty(*air, &TFluidObject::Entropy, {{T, t}, {P, p}});
    const Extended v = CallProperty(*air, &TFluidObject::Volume, {{P, p}, {T, t}});
    EXPECT_NEAR(v, r * t / p, 1e-12);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{P, p}, {S, s}}), t, 1e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{S, s}, {V, v}}), t, 1e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{V, v}, {P, p}}), t, 1e-9);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Pressure, {{T, t}, {S, s}}), p, 1e-7);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Pressure, {{S, s}, {V, v}}), p, 1e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Entropy, {{V, v}, {P, p}}), s, 1e-9);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Volume, {{T, t}, {S, s}}), v, 1e-9);
    const Extended h = CallProperty(*air, &TFluidObject::Enthalpy, {{T, t}});
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{P, p}, {S, s}}), h, 1e-6);
    // For an ideal gas u = h - pv = h - RT, here 129.16 kJ/kg below h.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::IntEnergy, {{P, p}, {V, v}}), h - r * t, 1e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Entropy, {{H, h}, {P, p}}), s, 1e-9);
    EXPECT_EQ(ErrorCode, 0);
    // The reference entropy at 300 K and 100 kPa, and R ln 2 less at twice the pressure.
    const Extended sRef = CallProperty(*air, &TFluidObject::Entropy, {{T, 300}, {P, 100}});
    EXPECT_NEAR(sRef, 165.157677L / 28.9669L, 1e-12);
    // R ln 2 is about 0.199 kJ/kg-K, taken from a reference of about 5.702.
    EXPECT_NEAR(sRef - CallProperty(*air, &TFluidObject::Entropy, {{T, 300}, {P, 200}}), r * std::log(2.0L), 1e-12);
}

TEST_F(AirFluidTest, RefusedInputCombinationsGiveTheirMessagesAtCompileAndRunTime) {
    struct Case {
        test::PropertyOperation op;
        std::initializer_list<TPropertyIndicator> kinds;
        int32_t message;
    };
    // The codes follow a pattern. 101 means the wanted property is itself an input, 102 more
    // inputs than needed, and 103 that quality is given or asked for. 107 means the inputs do not
    // fix the state: T with H, or H with U, settle only the temperature. Pressure and Volume
    // answer 201 when they do not get two inputs, whereas Entropy gives 107 for one and 102 for
    // three. 136 marks properties that accept temperature alone.
    const Case cases[] = {
        {&TFluidObject::Temperature, {T}, 101},       {&TFluidObject::Temperature, {P}, 104},
        {&TFluidObject::Temperature, {S}, 105},       {&TFluidObject::Temperature, {V}, 106},
        {&TFluidObject::Temperature, {X}, 103},       {&TFluidObject::Temperature, {P, H}, 102},
        {&TFluidObject::Temperature, {P, P}, 107},    {&TFluidObject::Temperature, {P, S, V}, 102},
        {&TFluidObject::Pressure, {T}, 201},          {&TFluidObject::Pressure, {T, P}, 101},
        {&TFluidObject::Pressure, {T, H}, 107},       {&TFluidObject::Pressure, {T, S, V}, 201},
        {&TFluidObject::Enthalpy, {P}, 109},          {&TFluidObject::Enthalpy, {H}, 101},
        {&TFluidObject::Enthalpy, {S}, 111},          {&TFluidObject::Enthalpy, {V}, 112},
        {&TFluidObject::Enthalpy, {T, P}, 102},       {&TFluidObject::Enthalpy, {X, P}, 103},
        {&TFluidObject::IntEnergy, {P}, 113},         {&TFluidObject::IntEnergy, {S}, 114},
        {&TFluidObject::IntEnergy, {V}, 115},         {&TFluidObject::IntEnergy, {U}, 101},
        {&TFluidObject::Entropy, {T}, 107},           {&TFluidObject::Entropy, {T, S}, 101},
        {&TFluidObject::Entropy, {H, U}, 107},        {&TFluidObject::Entropy, {T, P, V}, 102},
        {&TFluidObject::Volume, {T}, 201},            {&TFluidObject::Volume, {T, V}, 101},
        {&TFluidObject::Volume, {T, H}, 107},         {&TFluidObject::Quality, {T, P}, 103},
        {&TFluidObject::SpecHeat, {T, P}, 136},       {&TFluidObject::Viscosity, {P}, 136},
    };
    test::UseSIUnits(true);
    auto air = Air();
    for (const Case& c : cases) {
        ClearErrorState();
        test::TrialCall(*air, c.op, c.kinds);
        EXPECT_EQ(ErrorCode, c.message) << "trial, message " << c.message;
        ClearErrorState();
        // The same three numbers serve every case, whatever kinds they stand for, because the
        // refusal must come from the kinds. Those kinds are not set again here: the run uses what
        // the trial call left on the object, so the trial has to come first.
        TPropertyInputs values{300, 100, 1};
        air->Checking = 0;
        ConvertPropertyUnits = 1;
        ((*air).*(c.op))(values);
        EXPECT_EQ(ErrorCode, c.message) << "run, message " << c.message;
    }
}

TEST_F(AirFluidTest, MessagesNameTheFunctionAndTheRange) {
    test::UseSIUnits(true);
    auto air = Air();
    CallProperty(*air, &TFluidObject::SpecHeat, {{T, 300}, {P, 100}});
    EXPECT_EQ(LoadMessageText(ErrorCode),
              "Temperature must be the only argument (aside from the fluid name) for the ideal gas SpecHeat function.");
    ClearErrorState();
    // The upper limit belongs to the viscosity fit only: 1100 K is refused here, while the
    // conductivity below accepts the same temperature without a message.
    CallProperty(*air, &TFluidObject::Viscosity, {{T, 1100}});
    EXPECT_EQ(ErrorCode, 137);
    EXPECT_EQ(LoadMessageText(ErrorCode),
              "Temperature is out of range.  The allowable range is 250 < T [K] < 1050. The temperature provided to "
              "this function is 1100 K.");
    ClearErrorState();
    CallProperty(*air, &TFluidObject::Enthalpy, {{T, -5}});
    EXPECT_EQ(ErrorCode, 143);
    ClearErrorState();
    EXPECT_GT(CallProperty(*air, &TFluidObject::Conductivity, {{T, 1100}}), 0.06);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(AirFluidTest, OutsideTheFitARangeWarningIsLeftAndTheValueComputed) {
    test::UseSIUnits(true);
    auto air = Air();
    const Extended h = CallProperty(*air, &TFluidObject::Enthalpy, {{T, 50}});
    // Unlike the viscosity limit, leaving the enthalpy range is only a warning, and a caller that
    // treats every nonzero code as failure would discard a usable value.
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(MessageText,
              "Air property correlations may not be accurate for temperatures outside of the range 100<T<3500 K");
    EXPECT_LT(h, 300);
    // An error already set stays as it was.
    ErrorCode = 137;
    // Calls the fit directly at 50 K, which would otherwise leave WarnComposed. The warning must
    // give way to the earlier code, or it would hide the real error.
    static_cast<TAirFluid&>(*air).IdealGasEnthalpy(50);
    EXPECT_EQ(ErrorCode, 137);
}

TEST_F(AirFluidTest, TransportAndDerivedPropertiesAt300K) {
    test::UseSIUnits(true);
    auto air = Air();
    // Air at 300 K (Incropera, table A.4), within the fits' 1 %: mu 184.6e-7 kg/m-s, k 26.3e-3 W/m-K, Pr 0.707.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Viscosity, {{T, 300}}), 184.6e-7, 1.9e-7);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Conductivity, {{T, 300}}), 26.3e-3, 0.3e-3);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Prandtl, {{T, 300}}), 0.707, 0.01);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::SpecHeat, {{T, 300}}), 1.005, 0.005);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::IsentropicIndex, {{T, 300}}), 1.4, 0.002);
    // The expansion coefficient of an ideal gas is exactly 1/T, hence the tight tolerance.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::VolExpCoef, {{T, 300}}), 1 / 300.0, 1e-12);
    EXPECT_EQ(ErrorCode, 0);
    // 540 R is 300 K, and both properties checked here are dimensionless, so the SI numbers must
    // return. A unit factor left in specific heat, viscosity or conductivity would show up in the
    // Prandtl number.
    UnitSettings.UnitSystem = 1;  // English, R
    auto english = Air();
    EXPECT_NEAR(CallProperty(*english, &TFluidObject::IsentropicIndex, {{T, 540}}), 1.4, 0.002);
    EXPECT_NEAR(CallProperty(*english, &TFluidObject::Prandtl, {{T, 540}}), 0.707, 0.01);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(AirFluidTest, EnglishUnitsConvertAtTheBoundary) {
    test::UseSIUnits(true);
    // Only the unit system changes. The absolute temperature setting stays, so temperatures are in
    // R and not F.
    UnitSettings.UnitSystem = 1;  // R, psia, Btu/lb_m
    auto air = Air();
    // 540 R is the 300 K reference point, and 2.326 kJ/kg make one Btu/lb: 300.43 / 2.326 = 129.16
    // Btu/lb.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 540}}), 8702.525767L / 28.9669L / 2.326L, 1e-9);
    const Extended h = CallProperty(*air, &TFluidObject::Enthalpy, {{T, 1200}});
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{H, h}}), 1200, 1e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Volume, {{T, 540}, {P, 14.696L}}), 13.6, 0.05);  // ft3/lb
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(AirFluidTest, BelowItsRangeTheTemperatureFollowsTheFitAsFarAsHalfItsLowEnd) {
    test::UseSIUnits(true);
    auto air = Air();
    // The fit's own root, about 60 K, with the warning the entropy gives there.
    const Extended t = CallProperty(*air, &TFluidObject::Temperature, {{P, 100}, {S, 2}});
    EXPECT_EQ(ErrorCode, WarnComposed);
    ClearErrorState();
    // Feeds the root back into the entropy. This only shows that the inverse agrees with the fit,
    // not that the fit describes air at this temperature.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Entropy, {{T, t}, {P, 100}}), 2, 1e-12);
    EXPECT_LT(t, 100);
    // Below 50 K none is looked for.
    ClearErrorState();
    // 50 K is half of the range's 100 K low end. An entropy whose root would lie lower ends in an
    // error and not in the range warning.
    CallProperty(*air, &TFluidObject::Temperature, {{P, 100}, {S, -20}});
    EXPECT_EQ(ErrorCode, ErrPropertyFunctionNotConverged);
}

TEST_F(AirFluidTest, SubstanceOnlyFunctions) {
    test::UseSIUnits(true);
    auto air = Air();
    EXPECT_EQ(air->MolarMass(), 28.9669L);
    EXPECT_EQ(air->IsIdealGas(), 1);
    // A constant that does not apply to an ideal gas returns FailureValue and sets a code, which
    // has to be cleared before the next call is judged.
    EXPECT_EQ(air->TCrit(), FailureValue);
    EXPECT_EQ(ErrorCode, 334);
    ClearErrorState();
    CallProperty(*air, &TFluidObject::SurfaceTension, {{T, 300}});
    EXPECT_EQ(LoadMessageText(ErrorCode), "Surface tension data are not applicable for an ideal gas substance.");
}

}  // namespace
}  // namespace qel
