/*
 * Evaluates moist air, substance 2, from combinations of temperature, pressure and one measure of
 * humidity or energy. States are computed forwards, then fed back through other input combinations
 * to see that the functions agree with each other. Further tests cover the limits of dry and
 * saturated air, English and molar units, and the codes given for wrong inputs and impossible
 * states. Units are set before the object is made, and loops over failing cases clear the shared
 * ErrorCode before each call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/errors/ErrorState.h"
#include "properties/PropertyTestSupport.h"
#include "properties/basic/moistair/MoistAirCorrelations.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using test::CallProperty;
using AirH2OFluidTest = test::QelTest;

// W is a mass ratio of water to dry air, while R is a fraction from 0 to 1, so 50 % is passed as
// 0.5.
constexpr TPropertyIndicator T = piTemperature, P = piPressure, H = piEnthalpy, S = piEntropy, B = piWetBulb,
                             D = piDewPoint, W = piHumRat, R = piRelHum;

// A null object is reported with EXPECT because the ASSERT macros return without a value and
// cannot be used in a function that returns one.
std::unique_ptr<TFluidObject> MoistAir() {
    auto air = MakeFluidObject(2);
    EXPECT_NE(air, nullptr);
    return air;
}

TEST_F(AirH2OFluidTest, StateAt25C50PercentMatchesThePsychrometricChart) {
    test::UseSIUnits(false);
    auto air = MoistAir();
    // By hand: half of the saturation pressure 3.17 kPa is 1.585 kPa of vapour, and 0.622 * 1.585
    // / (101.325 - 1.585) is about 0.00988.
    const Extended w = CallProperty(*air, &TFluidObject::HumRat, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    EXPECT_NEAR(w, 0.009883, 0.0000005);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 25}, {P, 101.325L}, {R, 0.5L}}), 50.33, 0.005);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Volume, {{T, 25}, {P, 101.325L}, {R, 0.5L}}), 0.8580, 0.00005);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::WetBulb, {{T, 25}, {P, 101.325L}, {R, 0.5L}}), 17.89, 0.005);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::DewPoint, {{T, 25}, {P, 101.325L}, {R, 0.5L}}), 13.86, 0.005);
    EXPECT_EQ(ErrorCode, 0);
    // Each measure of humidity leads back to the others.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::RelHum, {{T, 25}, {P, 101.325L}, {W, w}}), 0.5, 1e-9);
    // Wet bulb and dew point are given rounded to two decimals, so the way back is held to a
    // looser tolerance than with w, which is passed on at full precision. Half a unit in the last
    // place of the dew point, 0.005 K, already shifts w by about 3e-6.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::HumRat, {{T, 25}, {P, 101.325L}, {B, 17.89L}}), w, 2e-6);
    // The pairs come in another order here: inputs are recognised by their indicator, not by their
    // position.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::HumRat, {{P, 101.325L}, {D, 13.86L}, {T, 25}}), w, 5e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::RelHum, {{T, 25}, {P, 101.325L}, {D, 13.86L}}), 0.5, 2e-4);
    const Extended h = CallProperty(*air, &TFluidObject::Enthalpy, {{T, 25}, {P, 101.325L}, {W, w}});
    // Temperature is the unknown here, found from enthalpy and relative humidity. Since h was
    // computed from the unrounded w, 25 C must come back closely.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{H, h}, {P, 101.325L}, {R, 0.5L}}), 25, 1e-6);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Temperature, {{P, 101.325L}, {B, 17.89L}, {W, w}}), 25, 0.01);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::HumRat, {{H, h}, {T, 25}, {P, 101.325L}}), w, 1e-9);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::WetBulb, {{T, 25}, {P, 101.325L}, {H, h}}), 17.89, 0.005);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(AirH2OFluidTest, SaturatedAndDryAirLimits) {
    test::UseSIUnits(false);
    auto air = MoistAir();
    // In saturated air no more water can evaporate, so dew point, wet bulb and dry bulb coincide.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::DewPoint, {{T, 25}, {P, 101.325L}, {R, 1}}), 25, 1e-7);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::WetBulb, {{T, 25}, {P, 101.325L}, {R, 1}}), 25, 1e-6);
    // In SI units the enthalpy of dry air is zero at 0 C, which fixes the reference for the other
    // enthalpies.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 0}, {P, 101.325L}, {W, 0}}), 0, 1e-12);
    EXPECT_EQ(ErrorCode, 0);
    // Saturation pressure of water (IAPWS tables): 3.1699 kPa at 25 C, 101.418 at 100 C;
    // over ice 0.10326 kPa at -20 C.
    EXPECT_NEAR(MoistSatPressure(298.15L), 3.1699, 0.0001);
    EXPECT_NEAR(MoistSatPressure(373.15L), 101.418, 0.001);
    EXPECT_NEAR(MoistSatPressure(253.15L), 0.10326, 0.00002);
}

TEST_F(AirH2OFluidTest, EnglishUnitsPutDryAirZeroAt0F) {
    test::UseSIUnits(false);
    UnitSettings.UnitSystem = 1;  // F, psia, Btu/lb_m
    auto air = MoistAir();
    // The zero of dry air moves with the unit system, from 0 C to 0 F, so enthalpies of the two
    // systems differ by more than a conversion factor.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 0}, {P, 14.696L}, {W, 0}}), 0, 1e-8);
    // 77 F, 50 %, 14.696 psia: w = 0.00988 and, by the ASHRAE approximation
    // h = 0.240 t + w (1061 + 0.444 t), 29.30 Btu/lb of dry air.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::HumRat, {{T, 77}, {P, 14.696L}, {R, 0.5L}}), 0.00988, 0.00002);
    // Traced by the approximation: 0.240 * 77 = 18.48 for the air, plus 0.00988 * (1061 + 0.444 *
    // 77) = 10.82 for the water, gives 29.30. The tolerance of 0.05 allows for its rounded
    // coefficients.
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::Enthalpy, {{T, 77}, {P, 14.696L}, {R, 0.5L}}), 29.30, 0.05);
    EXPECT_NEAR(CallProperty(*air, &TFluidObject::WetBulb, {{T, 77}, {P, 14.696L}, {R, 0.5L}}), 64.2, 0.05);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(AirH2OFluidTest, MolarBasisIsPerKmolOfDryAir) {
    test::UseSIUnits(false);
    auto mass = MoistAir();
    const Extended hMass = CallProperty(*mass, &TFluidObject::Enthalpy, {{T, 30}, {P, 101.325L}, {W, 0.012L}});
    test::UseSIUnits(false, true);
    auto molar = MoistAir();
    const Extended hMolar = CallProperty(*molar, &TFluidObject::Enthalpy, {{T, 30}, {P, 101.325L}, {W, 0.012L}});
    // The ratio is the molar mass of dry air alone. Were the water counted in the basis, the
    // vapour at w = 0.012 would lower it.
    EXPECT_NEAR(hMolar / hMass, 28.97, 0.01);
    // The humidity ratio stays a mass ratio.
    EXPECT_NEAR(CallProperty(*molar, &TFluidObject::HumRat, {{T, 30}, {P, 101.325L}, {B, 20}}),
                CallProperty(*mass, &TFluidObject::HumRat, {{T, 30}, {P, 101.325L}, {B, 20}}), 1e-12);
}

TEST_F(AirH2OFluidTest, WrongInputsGiveTheFunctionsMessage) {
    struct Case {
        test::PropertyOperation op;
        // An initializer_list does not own its elements. They live as long as the cases array
        // below, so a Case copied out must not outlive it.
        std::initializer_list<TPropertyIndicator> kinds;
        int32_t message;
    };
    // The inputs are wrong in one of three ways: one is missing, the wanted property is given as
    // its own input, or the indicator is not accepted. The code belongs to the function called,
    // though Volume and Entropy share 133. Pressure and Prandtl give 134 even with a complete
    // state.
    const Case cases[] = {
        {&TFluidObject::HumRat, {T, P, W}, 123},          {&TFluidObject::HumRat, {T, P}, 123},
        {&TFluidObject::RelHum, {T, P, R}, 124},          {&TFluidObject::DewPoint, {T, P, D}, 125},
        {&TFluidObject::WetBulb, {T, P, B}, 126},         {&TFluidObject::Enthalpy, {T, P, H}, 127},
        {&TFluidObject::Temperature, {T, P, R}, 129},     {&TFluidObject::IntEnergy, {T, P, S}, 131},
        {&TFluidObject::Volume, {T, P, H}, 133},          {&TFluidObject::Entropy, {T, R}, 133},
        {&TFluidObject::Pressure, {T, P, R}, 134},        {&TFluidObject::Prandtl, {T, P, R}, 134},
    };
    test::UseSIUnits(false);
    auto air = MoistAir();
    for (const Case& c : cases) {
        ClearErrorState();
        // Just the indicators are supplied, without values, so the combination itself must be
        // refused.
        test::TrialCall(*air, c.op, c.kinds);
        EXPECT_EQ(ErrorCode, c.message) << c.message;
    }
    ClearErrorState();
    CallProperty(*air, &TFluidObject::Pressure, {{T, 25}, {P, 100}, {R, 0.5L}});
    EXPECT_EQ(LoadMessageText(ErrorCode), "The Pressure function is not implemented for psychrometrics (AirH2O).");
    ClearErrorState();
    CallProperty(*air, &TFluidObject::Volume, {{T, 25}, {P, 100}, {H, 50}});
    EXPECT_EQ(LoadMessageText(ErrorCode),
              "The Volume or density function requires temperature (T), pressure (P), and relative humidity (R) (or "
              "humidity ratio (w) or wetbulb (B)) as arguments.");
    ClearErrorState();
    // The molar mass of dry air is returned even though the call also sets code 337, so a caller
    // that needs to know must look at ErrorCode as well as the value.
    EXPECT_EQ(air->MolarMass(), 28.967L);
    EXPECT_EQ(ErrorCode, 337);
}

TEST_F(AirH2OFluidTest, ImpossibleStatesAreRefused) {
    test::UseSIUnits(false);
    auto air = MoistAir();
    struct Case {
        test::PropertyOperation op;
        std::initializer_list<std::pair<TPropertyIndicator, Extended>> inputs;
        int32_t message;
    };
    // Code 132 stands for more vapour pressure than the total allows: at 100 C and 90 % it would
    // be about 0.9 * 101.4 = 91 kPa in air at 50 kPa. A relative humidity above 1 and a negative
    // humidity ratio have codes of their own.
    const Case cases[] = {
        {&TFluidObject::HumRat, {{T, 25}, {P, 101.325L}, {R, 1.2L}}, 128},
        {&TFluidObject::Enthalpy, {{T, 25}, {P, 101.325L}, {W, -0.01L}}, 135},
        {&TFluidObject::HumRat, {{T, 100}, {P, 50}, {R, 0.9L}}, 132},
        // Water boils below 105 C at 101.325 kPa: no air has that dew point or wet bulb.
        {&TFluidObject::HumRat, {{T, 120}, {P, 101.325L}, {D, 105}}, 132},
        {&TFluidObject::HumRat, {{T, 120}, {P, 101.325L}, {B, 105}}, 132},
        {&TFluidObject::Volume, {{T, 90}, {P, 50}, {R, 1}}, 132},
        {&TFluidObject::Viscosity, {{T, 827}, {P, 101.325L}, {W, 0.01L}}, 137},
        // No temperature gives this much enthalpy with half-saturated air.
        {&TFluidObject::Temperature, {{H, 1e6}, {P, 101.325L}, {R, 0.5L}}, 383},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        const Extended value = CallProperty(*air, c.op, c.inputs);
        EXPECT_EQ(ErrorCode, c.message) << c.message << " value " << static_cast<double>(value);
    }
}

TEST_F(AirH2OFluidTest, TransportAndEntropyOfMoistAir) {
    test::UseSIUnits(false);
    auto air = MoistAir();
    const Extended mu = CallProperty(*air, &TFluidObject::Viscosity, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    EXPECT_NEAR(mu, 1.83e-5, 0.03e-5);
    const Extended k = CallProperty(*air, &TFluidObject::Conductivity, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    EXPECT_NEAR(k, 0.0258, 0.0004);
    const Extended cp = CallProperty(*air, &TFluidObject::SpecHeat, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    // Per kg of dry air, 1.006 for the air plus 0.009883 * 1.86 for its water vapour makes about
    // 1.024 kJ/K.
    EXPECT_NEAR(cp, 1.006 + 0.009883 * 1.86, 0.01);
    const Extended s1 = CallProperty(*air, &TFluidObject::Entropy, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    // The warmer state is given by W, not R: heating keeps the water content but lowers the
    // relative humidity.
    const Extended s2 = CallProperty(*air, &TFluidObject::Entropy, {{T, 35}, {P, 101.325L}, {W, 0.009883L}});
    // Heating at constant humidity: ds = cp ln(T2/T1).
    EXPECT_NEAR(s2 - s1, cp * std::log(308.15 / 298.15), 0.002);
    const Extended u = CallProperty(*air, &TFluidObject::IntEnergy, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    const Extended h = CallProperty(*air, &TFluidObject::Enthalpy, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    const Extended v = CallProperty(*air, &TFluidObject::Volume, {{T, 25}, {P, 101.325L}, {R, 0.5L}});
    // Enthalpy and internal energy differ by P v, and kPa times m3 gives kJ: 101.325 * 0.858 is
    // about 86.9. The three must therefore share the dry-air basis.
    EXPECT_NEAR(h - u, 101.325 * v, 1e-6);
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
