// Nitrogen and Steam_IAPWS in equations, solved as the Solve command does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

// Each test builds a small equation text, solves it, and then reads either the solved variables by
// name or the error code and the message shown. A units directive heads every text, so expected
// numbers are in K, kPa and kJ, per kg except where one test switches to a molar basis.
class HighAccuracyTextTest : public PropertyTextTest {};

TEST_F(HighAccuracyTextTest, NitrogenAtItsNormalBoilingPoint) {
    Solve(Text({"$UNITS SI K KPA MASS", "P = Pressure(Nitrogen, T=77.355, x=0)",
                "rl = Density(Nitrogen, T=77.355, x=0)", "rv = Density(Nitrogen, T=77.355, x=1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    // Each tolerance is half a unit in the last digit of the reference value, so 101.41 accepts
    // 101.405 to 101.415.
    EXPECT_NEAR(Value("P"), 101.41, 0.005);
    EXPECT_NEAR(Value("rl"), 806.46, 0.005);
    EXPECT_NEAR(Value("rv"), 4.6257, 0.00005);
}

TEST_F(HighAccuracyTextTest, ABasisChangedByTheUnitsDirectiveIsNotAnsweredFromTheLastState) {
    const std::string body = "h = Enthalpy(Nitrogen, T=100, x=1)";
    Solve(Text({"$UNITS SI K KPA MASS", body}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    const double mass = Value("h");
    // T and x are the same as in the first solve, so a state remembered without regard to the
    // basis would return the per-kg number here.
    Solve(Text({"$UNITS SI K KPA MOL", body}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    // The molar mass, 28.0134 kg/kmol, turns kJ/kg into kJ/kmol; fabs keeps the tolerance positive
    // if the enthalpy is negative.
    EXPECT_NEAR(Value("h"), mass * 28.0134, std::fabs(mass) * 28.0134 * 1e-9);
}

TEST_F(HighAccuracyTextTest, WaterAtTheStatesOfTheFormulationsCheckTable) {
    // Flash values use GasConstant / MolarWeight, a few ppm from the formulation's R.
    Solve(Text({"$UNITS SI K KPA MASS", "P = Pressure(Steam_IAPWS, T=500, v=1/838.025)",
                "cp = SpecHeat(Steam_IAPWS, T=500, v=1/838.025)", "h = Enthalpy(Steam_IAPWS, T=500, v=1/838.025)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("P"), 10000.39, 10000.39 * 1e-5);
    EXPECT_NEAR(Value("cp"), 4.602224481, 4.602224481 * 1e-8);
    EXPECT_NEAR(Value("h"), 977.1816241, 977.1816241 * 1e-5);
}

// At exactly the critical temperature the alkanes' liquid ancillary is at its limit,
// the critical density, rather than a logarithm of zero.
TEST_F(HighAccuracyTextTest, AlkanesAnswerAtTheirCriticalTemperature) {
    for (const char* fluid : {"Propane_ha", "Isobutane", "n-Butane_ha"}) {
        SCOPED_TRACE(fluid);
        const std::string f = fluid;
        // Tc is solved in the same text, so both enthalpy calls receive the fluid's own critical
        // temperature instead of a rounded literal.
        Solve(Text({"$UNITS SI K KPA MASS", "Tc = T_crit(" + f + ")", "hv = Enthalpy(" + f + ", T=Tc, x=1)",
                    "hl = Enthalpy(" + f + ", T=Tc, x=0)"}));
        ASSERT_EQ(ErrorCode, 0) << MessageShown();
        EXPECT_TRUE(std::isfinite(Value("hv")));
        // Liquid and vapour merge at the critical point, so their enthalpies must agree within 1
        // kJ/kg.
        EXPECT_NEAR(Value("hv"), Value("hl"), 1.0);
    }
}

TEST_F(HighAccuracyTextTest, RangeMessageShownToTheUser) {
    // 60 K lies below the 63.15 K lower limit; the message must give both the permitted range and
    // the rejected value.
    Solve(Text({"$UNITS SI K KPA MASS", "h = Enthalpy(Nitrogen, T=60, P=100)"}));
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_NE(MessageShown().find("63.15 < T [K] < 2000"), std::string::npos) << MessageShown();
    EXPECT_NE(MessageShown().find("60 K"), std::string::npos) << MessageShown();
}

}  // namespace
}  // namespace qel::test
