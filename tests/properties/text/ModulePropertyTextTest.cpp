// Property functions inside a MODULE that the main program calls: each instance has
// property objects of its own, made for the same substance as the module's, which
// answer as a direct call of the main program does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "properties/text/UserGasTextTest.h"

namespace qel::test {
namespace {

using ModulePropertyTextTest = UserGasTextTest;

std::string Replaced(std::string call, const std::string& a, const std::string& b) {
    for (std::size_t at; (at = call.find("{a}")) != std::string::npos;) call.replace(at, 3, a);
    for (std::size_t at; (at = call.find("{b}")) != std::string::npos;) call.replace(at, 3, b);
    return call;
}

TEST_F(ModulePropertyTextTest, EverySubstanceKindAnswersInAnInstanceAsInADirectCall) {
    struct Case {
        const char* call;  // of the module's inputs {a} and {b}
        double a1, b1, a2, b2;
    };
    const Case cases[] = {
        {"Enthalpy(Air, T={a})", 400, 0, 600, 0},
        {"SpecHeat(Air, T={a})", 500, 0, 1000, 0},
        {"Temperature(Air, h={a})", 400, 0, 700, 0},
        {"Entropy(Air, T={a}, P={b})", 400, 100, 700, 300},
        {"Enthalpy(CH4, T={a})", 400, 0, 700, 0},
        {"Enthalpy(C2H6, T={a})", 400, 0, 700, 0},
        {"Enthalpy(C3H8, T={a})", 400, 0, 700, 0},
        {"Enthalpy(C4H10, T={a})", 400, 0, 700, 0},
        {"Enthalpy(CO, T={a})", 400, 0, 700, 0},
        {"Enthalpy(CO2, T={a})", 400, 0, 700, 0},
        {"Enthalpy(H2, T={a})", 400, 0, 700, 0},
        {"Enthalpy(H2O, T={a})", 400, 0, 700, 0},
        {"Enthalpy(N2, T={a})", 400, 0, 700, 0},
        {"Enthalpy(NO2, T={a})", 400, 0, 700, 0},
        {"Enthalpy(O2, T={a})", 400, 0, 700, 0},
        {"Enthalpy(SO2, T={a})", 400, 0, 700, 0},
        {"Enthalpy(NO, T={a})", 400, 0, 700, 0},
        {"Volume(CO2, T={a}, P={b})", 400, 100, 700, 300},
        {"Enthalpy(MyN2, T={a})", 400, 0, 700, 0},
        {"HumRat(AirH2O, T={a}, P=101.325, R={b})", 303.15, 0.5, 298.15, 0.8},
        {"Enthalpy(AirH2O, T={a}, P=101.325, R={b})", 303.15, 0.5, 298.15, 0.8},
        {"Enthalpy(Water, T={a}, P={b})", 400, 100, 500, 1000},
        {"Enthalpy(Steam, T={a}, P={b})", 400, 100, 500, 1000},
        {"Viscosity(Steam, T={a}, P={b})", 400, 100, 500, 1000},
    };
    for (const Case& c : cases) {
        const bool two = std::string(c.call).find("{b}") != std::string::npos;
        const std::string inputs = two ? "a, b" : "a";
        Solve(Text({"$UNITS SI K kPa", "MODULE PM(" + inputs + " : y)", "y = " + Replaced(c.call, "a", "b"), "END",
                    "a1 = " + std::to_string(c.a1), "b1 = " + std::to_string(c.b1), "a2 = " + std::to_string(c.a2),
                    "b2 = " + std::to_string(c.b2), "CALL PM(" + std::string(two ? "a1, b1" : "a1") + " : y1)",
                    "CALL PM(" + std::string(two ? "a2, b2" : "a2") + " : y2)",
                    "d1 = " + Replaced(c.call, "a1", "b1"), "d2 = " + Replaced(c.call, "a2", "b2")}));
        ASSERT_EQ(ErrorCode, 0) << c.call << ": " << MessageShown();
        const double d1 = Value("d1"), d2 = Value("d2");
        EXPECT_NEAR(Value("y1"), d1, std::fabs(d1) * 1e-9) << c.call;
        EXPECT_NEAR(Value("y2"), d2, std::fabs(d2) * 1e-9) << c.call;
        EXPECT_GT(std::fabs(d1 - d2), std::fabs(d1) * 1e-4) << c.call;
    }
}

TEST_F(ModulePropertyTextTest, AirHeatedInTwoInstances) {
    // Air at 50 C and 300 C: 323.46 and 578.88 kJ/kg in the ideal-gas table of air
    // (interpolated; the program's reference state lies 0.24 kJ/kg above the table's).
    Solve(Text({"$UNITS SI C kPa", "MODULE HM(t : h)", "h = Enthalpy(Air, T=t)", "END", "CALL HM(50 : h1)",
                "CALL HM(300 : h2)", "h3 = Enthalpy(Air, T=50)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("h1"), 323.46, 0.5);
    EXPECT_NEAR(Value("h2"), 578.88, 0.5);
    EXPECT_NEAR(Value("h1"), Value("h3"), 1e-9);
}

}  // namespace
}  // namespace qel::test
