// Moist air (AirH2O) in equations: the psychrometric state at 25 C and 50 %, the
// routes between the humidity measures, and the messages of impossible inputs.
#include <gtest/gtest.h>

#include <string>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using MoistAirTextTest = PropertyTextTest;

// One solve takes every equation together: R=0.5 gives w, h, v, B and D, and these computed values
// are then the inputs of the second group. The return routes therefore test that the functions
// agree with each other, while only w, h, v, B and D are held against fixed numbers.
TEST_F(MoistAirTextTest, StateAt25C50PercentMatchesThePsychrometricChart) {
    // The program's default units: SI with C, kPa and kJ/kg.
    Solve(Text({"T = 25", "P = 101.325", "w = HumRat(AirH2O, T=T, P=P, R=0.5)",
                "h = Enthalpy(AirH2O, T=T, P=P, R=0.5)", "v = Volume(AirH2O, T=T, P=P, R=0.5)",
                "rho = Density(AirH2O, T=T, P=P, R=0.5)", "B = WetBulb(AirH2O, T=T, P=P, R=0.5)",
                "D = DewPoint(AirH2O, T=T, P=P, R=0.5)",
                // Back from each measure to the others.
                "R_w = RelHum(AirH2O, T=T, P=P, w=w)", "w_B = HumRat(AirH2O, T=T, P=P, B=B)",
                "w_D = HumRat(AirH2O, T=T, P=P, D=D)", "R_D = RelHum(AirH2O, T=T, P=P, D=D)",
                "T_h = Temperature(AirH2O, h=h, P=P, R=0.5)", "T_B = Temperature(AirH2O, B=B, P=P, w=w)",
                "w_h = HumRat(AirH2O, h=h, T=T, P=P)", "B_h = WetBulb(AirH2O, T=T, P=P, h=h)",
                "D_w = DewPoint(AirH2O, T=T, P=P, w=w)", "h_B = Enthalpy(AirH2O, T=T, P=P, B=B)",
                "u = IntEnergy(AirH2O, T=T, P=P, R=0.5)"}));
    // A warning leaves a negative code, so this stops on warnings as well as errors, before values
    // of a failed solve are compared.
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    // Each tolerance against a chart value is half a unit of its last quoted digit: 0.009883 is
    // accepted within 0.0000005, 50.33 within 0.005.
    EXPECT_NEAR(Value("w"), 0.009883, 0.0000005);
    EXPECT_NEAR(Value("h"), 50.33, 0.005);
    EXPECT_NEAR(Value("v"), 0.8580, 0.00005);
    // Volume is per kilogram of dry air, so its reciprocal, about 1.1655 kg/m3, leaves out the
    // vapour's mass. The density of the whole mixture would be (1 + w) / v, about 1 % more, and
    // would fail here.
    EXPECT_NEAR(Value("rho"), 1 / Value("v"), 1e-12);
    EXPECT_NEAR(Value("B"), 17.89, 0.005);
    EXPECT_NEAR(Value("D"), 13.86, 0.005);
    EXPECT_NEAR(Value("R_w"), 0.5, 1e-9);
    EXPECT_NEAR(Value("w_B"), Value("w"), 1e-9);
    EXPECT_NEAR(Value("w_D"), Value("w"), 1e-9);
    EXPECT_NEAR(Value("R_D"), 0.5, 1e-8);
    EXPECT_NEAR(Value("T_h"), 25, 1e-6);
    EXPECT_NEAR(Value("T_B"), 25, 1e-3);
    EXPECT_NEAR(Value("w_h"), Value("w"), 1e-9);
    EXPECT_NEAR(Value("B_h"), Value("B"), 1e-5);
    EXPECT_NEAR(Value("D_w"), Value("D"), 1e-6);
    EXPECT_NEAR(Value("h_B"), Value("h"), 1e-5);
    // u = h - P v per kg of dry air.
    EXPECT_NEAR(Value("u"), Value("h") - 101.325 * Value("v"), 1e-6);
}

// At R=1 the dew point and wet bulb both coincide with the air temperature, so 25 is expected
// without any table.
TEST_F(MoistAirTextTest, SaturatedAndDryAir) {
    Solve(Text({"D = DewPoint(AirH2O, T=25, P=101.325, R=1)", "B = WetBulb(AirH2O, T=25, P=101.325, R=1)",
                "h0 = Enthalpy(AirH2O, T=0, P=101.325, w=0)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("D"), 25, 1e-7);
    EXPECT_NEAR(Value("B"), 25, 1e-6);
    EXPECT_NEAR(Value("h0"), 0, 1e-12);
    // The zero of enthalpy moves with the unit system: dry air at 0 C in SI, at 0 F here. With the
    // SI zero kept, 0 F would give about -7.7 Btu/lb.
    Solve(Text({"$UNITS ENG F psia", "h0 = Enthalpy(AirH2O, T=0, P=14.696, w=0)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("h0"), 0, 1e-8);
}

TEST_F(MoistAirTextTest, MolarValuesArePerKmolOfDryAir) {
    Solve(Text({"$UNITS SI C kPa MOLAR", "h = Enthalpy(AirH2O, T=30, P=101.325, w=0.012)",
                "w = HumRat(AirH2O, T=30, P=101.325, B=20)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    // Kept before the next solve, which uses the same variable names on the mass basis.
    const double hMolar = Value("h"), wMolar = Value("w");
    Solve(Text({"$UNITS SI C kPa MASS", "h = Enthalpy(AirH2O, T=30, P=101.325, w=0.012)",
                "w = HumRat(AirH2O, T=30, P=101.325, B=20)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    // The ratio is the molar mass of dry air. Per kmol of the mixture it would be about 28.4 at
    // w=0.012, well outside the tolerance.
    EXPECT_NEAR(hMolar / Value("h"), 28.97, 0.01);
    EXPECT_NEAR(wMolar, Value("w"), 1e-12);  // the humidity ratio stays a mass ratio
}

TEST_F(MoistAirTextTest, InputsThatDoNotDescribeAStateGiveTheirMessages) {
    struct Case {
        const char* call;
        int32_t message;
    };
    // Some calls give the wanted property as its own input, some lack a third input, and others
    // have impossible values. For T=100, P=50, R=0.9 the vapour alone would need about 0.9 * 101 =
    // 91 kPa, more than the total pressure.
    const Case cases[] = {
        {"HumRat(AirH2O, T=25, P=101.325, w=0.01)", 123},
        {"HumRat(AirH2O, T=25, P=101.325)", 123},
        {"RelHum(AirH2O, T=25, P=101.325, R=0.5)", 124},
        {"DewPoint(AirH2O, T=25, P=101.325, D=10)", 125},
        {"WetBulb(AirH2O, T=25, P=101.325, B=10)", 126},
        {"Enthalpy(AirH2O, T=25, P=101.325, h=50)", 127},
        {"HumRat(AirH2O, T=25, P=101.325, R=1.2)", 128},
        {"Temperature(AirH2O, T=25, P=101.325, R=0.5)", 129},
        {"IntEnergy(AirH2O, T=25, P=101.325, s=1)", 131},
        {"HumRat(AirH2O, T=100, P=50, R=0.9)", 132},
        // Water boils below 105 C at 101.325 kPa: no air has that dew point or wet bulb.
        {"HumRat(AirH2O, T=120, P=101.325, D=105)", 132},
        {"HumRat(AirH2O, T=120, P=101.325, B=105)", 132},
        {"Volume(AirH2O, T=25, P=101.325, h=50)", 133},
        {"Pressure(AirH2O, T=25, P=101.325, R=0.5)", 134},
        {"Prandtl(AirH2O, T=25, P=101.325, R=0.5)", 134},
        {"Enthalpy(AirH2O, T=25, P=101.325, w=-0.01)", 135},
        {"Viscosity(AirH2O, T=827, P=101.325, w=0.01)", 137},
        {"MolarMass(AirH2O)", 337},
        // No temperature gives this much enthalpy with half-saturated air.
        {"Temperature(AirH2O, h=1E6, P=101.325, R=0.5)", 383},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf({std::string("y = ") + c.call}), c.message) << c.call << ": " << MessageShown();
    }
    // The number is already checked in the table, so the returned code is dropped and only the
    // wording is compared.
    ErrorOf({"y = Volume(AirH2O, T=25, P=100, h=50)"});
    EXPECT_EQ(MessageShown(),
              "The Volume or density function requires temperature (T), pressure (P), and relative humidity (R) (or "
              "humidity ratio (w) or wetbulb (B)) as arguments.");
    // Prandtl gives the same number, 134, in the table; the text here has to name Pressure, the
    // function called.
    ErrorOf({"y = Pressure(AirH2O, T=25, P=100, R=0.5)"});
    EXPECT_EQ(MessageShown(), "The Pressure function is not implemented for psychrometrics (AirH2O).");
}

// As vapour, the kilogram of water alone would bring about 2500 kJ, so -300 kJ/kg cannot belong to
// a gas mixture. The search has to end in an error instead of returning its last trial value.
TEST_F(MoistAirTextTest, AWetBulbThatDoesNotConvergeIsReported) {
    // A kilogram of water per kilogram of air with this little enthalpy is mostly
    // ice: no saturated air balances it.
    const int32_t error = ErrorOf({"y = WetBulb(AirH2O, h=-300, P=101.325, w=1)"});
    EXPECT_EQ(error, 145) << MessageShown();
}

}  // namespace
}  // namespace qel::test
