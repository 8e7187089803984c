/*
 * Evaluates built-in ideal gases, made by substance number, and compares the results with
 * reference values and warning texts. The unit basis is set before each object is made, and each
 * property is called with its list of indicator and value pairs. Results come back as return
 * values, but warnings and refusals go to the shared ErrorCode and MessageText, so a test clears
 * that state between calls whose codes it compares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "core/errors/ErrorState.h"
#include "properties/PropertyTestSupport.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using test::CallProperty;
using IdealGasFluidTest = test::QelTest;

constexpr TPropertyIndicator T = piTemperature, P = piPressure;

TEST_F(IdealGasFluidTest, ReferenceStatesOfFormationEnthalpyAndAbsoluteEntropy) {
    test::UseSIUnits(true, true);
    auto co2 = MakeFluidObject(9);
    EXPECT_NEAR(CallProperty(*co2, &TFluidObject::Enthalpy, {{T, 298.15L}}), -393520, 1e-7);
    auto n2 = MakeFluidObject(12);
    // Entropy needs a pressure beside the temperature, while the enthalpy of an ideal gas depends
    // on temperature alone.
    EXPECT_NEAR(CallProperty(*n2, &TFluidObject::Entropy, {{T, 298.15L}, {P, 100}}), 191.502, 1e-9);
    auto h2o = MakeFluidObject(11);
    EXPECT_NEAR(CallProperty(*h2o, &TFluidObject::SpecHeat, {{T, 300}}), 33.73, 0.01);
    EXPECT_EQ(ErrorCode, 0);
    test::UseSIUnits(true);
    auto co2Mass = MakeFluidObject(9);
    // On a mass basis the same formation enthalpy is divided by the molar mass: -393520 / 44.01 is
    // about -8941.6.
    EXPECT_NEAR(CallProperty(*co2Mass, &TFluidObject::Enthalpy, {{T, 298.15L}}), -393520 / 44.01L, 1e-9);
}

TEST_F(IdealGasFluidTest, RangeWarningsNameTheGasAndItsRange) {
    test::UseSIUnits(true);
    auto c2h6 = MakeFluidObject(5);
    CallProperty(*c2h6, &TFluidObject::Enthalpy, {{T, 2000}});
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(MessageText,
              "C2H6 property correlations may not be accurate for temperatures outside of the range 250 K < T < 1500 K.");
    // Without this, the text compared below could still be the one left by the enthalpy call.
    ClearErrorState();
    CallProperty(*c2h6, &TFluidObject::Entropy, {{T, 2000}, {P, 100}});
    // Entropy words its range differently from enthalpy, without units or a final period; both
    // texts are compared exactly.
    EXPECT_EQ(MessageText,
              "C2H6 property correlations may not be accurate for temperatures outside of the range 250<T<1500");
}

TEST_F(IdealGasFluidTest, GasesWithoutTransportDataSayWhy) {
    test::UseSIUnits(true);
    auto no = MakeFluidObject(27);
    CallProperty(*no, &TFluidObject::Viscosity, {{T, 300}});
    EXPECT_EQ(ErrorCode, 137);
    ClearErrorState();
    auto no2 = MakeFluidObject(13);
    CallProperty(*no2, &TFluidObject::Viscosity, {{T, 300}});
    EXPECT_EQ(LoadMessageText(ErrorCode), "Viscosity data are not available for this substance.");
    ClearErrorState();
    auto so2 = MakeFluidObject(25);
    CallProperty(*so2, &TFluidObject::Conductivity, {{T, 1000}});
    EXPECT_EQ(ErrorCode, 137);
    ClearErrorState();
    // Missing data is a matter of the single property: SO2 refuses conductivity at 1000 K but
    // gives a viscosity at the same temperature.
    EXPECT_GT(CallProperty(*so2, &TFluidObject::Viscosity, {{T, 1000}}), 0);
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
