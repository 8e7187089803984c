// Steam at the edges of its formulation: above the temperatures of its published
// tables, next to the critical point, and at high pressure, where its transport
// properties are taken at its own density.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using SteamLimitsTextTest = PropertyTextTest;

TEST_F(SteamLimitsTextTest, AboveTheTablesTemperaturesSteamWarns) {
    const char* warned[] = {"Enthalpy(Steam, T=5000, P=100)", "Entropy(Steam_NBS, T=2500, P=1000)",
                            "Temperature(Steam, P=100, h=Enthalpy(Steam, T=3000, P=100))",
                            "Volume(R718, T=2300, h=Enthalpy(Steam, T=2300, P=1000))"};
    for (const char* call : warned) {
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", std::string("y = ") + call}), WarnComposed) << call;
        EXPECT_EQ(MessageText,
                  "Steam property correlations may not be accurate for temperatures outside of the range T < 2273.15 K")
            << call;
        EXPECT_GT(Value("y"), 0) << call;
    }
    // Up to 2000 C the formulation's own check values, without a warning: h at 1500 K
    // and 0.1 kg/m3; cp at 2000 C and 0.1 MPa (2.931 kJ/kg-K in the printed tables).
    Solve(Text({"$UNITS SI K kPa", "h = Enthalpy(Steam, T=1500, v=10)", "cp = SpecHeat(Steam, T=2273.15, P=100)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("h"), 5220.0839, 1e-3);
    EXPECT_NEAR(Value("cp"), 2.93149885, 2e-3);
}

TEST_F(SteamLimitsTextTest, NextToTheCriticalPointEveryStateIsFoundAgain) {
    // Superheated states half a kelvin to 10 K above saturation and compressed
    // liquid below it, from 21,960 to 22,040 kPa: T from (P, h) and from (h, s)
    // finds each again. A state computed just before is reused, so each inverse
    // follows another state's.
    const double pressures[] = {21960, 21970, 21980, 21990, 22000, 22010, 22040};
    const double offsets[] = {0.5, 1, 2, 3, 5, 10, -2, -5};
    std::string states = Text({"$UNITS SI K kPa"}), fromPH = "z1 = Enthalpy(Steam, T=300, P=100)\r\n",
                fromHS = "z2 = Enthalpy(Steam, T=300, P=100)\r\n";
    int k = 0;
    for (const double p : pressures) {
        for (const double dt : offsets) {
            const std::string n = std::to_string(++k), ps = Num(p);
            states += "T" + n + " = Temperature(Steam, P=" + ps + ", x=1) + (" + Num(dt) + ")\r\n";
            states += "h" + n + " = Enthalpy(Steam, T=T" + n + ", P=" + ps + ")\r\n";
            states += "s" + n + " = Entropy(Steam, T=T" + n + ", P=" + ps + ")\r\n";
            fromPH += "a" + n + " = Temperature(Steam, P=" + ps + ", h=h" + n + ")\r\n";
            fromHS += "b" + n + " = Temperature(Steam, h=h" + n + ", s=s" + n + ")\r\n";
        }
    }
    Solve(states + fromPH + fromHS);
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    for (int j = 1; j <= k; ++j) {
        const std::string n = std::to_string(j);
        const double t = Value("T" + n);
        EXPECT_NEAR(Value("a" + n), t, 1e-7) << "state " << n << " at " << t << " K from P, h";
        // (h, s) stops on its entropy within 1e-7 kJ/kg-K, where s hardly changes.
        EXPECT_NEAR(Value("b" + n), t, 1e-4) << "state " << n << " at " << t << " K from h, s";
    }
    // The state of the report: 21,980 kPa, 2400 kJ/kg is vapour about 2 K above saturation.
    Solve(Text({"$UNITS SI K kPa", "T = Temperature(Steam, P=21980, h=2400)", "h = Enthalpy(Steam, T=T, P=21980)",
                "Ts = Temperature(Steam, P=21980, x=1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("h"), 2400, 1e-5);
    EXPECT_GT(Value("T"), Value("Ts"));
    EXPECT_LT(Value("T"), Value("Ts") + 5);
}

TEST_F(SteamLimitsTextTest, TransportPropertiesMatchTheReleasesCheckValues) {
    // The viscosity and conductivity of ordinary water substance at given T and
    // density, against the check values of the current releases (viscosity in uPa-s;
    // conductivity without the critical enhancement, in mW/m-K; 0.001 kg/m3 stands for
    // their dilute-gas rows). The formulation used here is the earlier one; at these
    // states the two agree within 1 % (at 1200 kg/m3 and at 1173 K and 400 kg/m3 they
    // part by 4 to 8 %).
    struct Case {
        const char* property;
        double t, rho, expected;
    };
    const Case cases[] = {
        {"Viscosity", 298.15, 998, 889.735100},    {"Viscosity", 373.15, 1000, 307.883622},
        {"Viscosity", 433.15, 1, 14.538324},       {"Viscosity", 433.15, 1000, 217.685358},
        {"Viscosity", 873.15, 1, 32.619287},       {"Viscosity", 873.15, 100, 35.802262},
        {"Viscosity", 873.15, 600, 77.430195},     {"Viscosity", 1173.15, 100, 47.640433},
        {"Conductivity", 298.15, 0.001, 18.4341883}, {"Conductivity", 298.15, 998, 607.712868},
        {"Conductivity", 873.15, 0.001, 79.1034659},
    };
    for (const Case& c : cases) {
        const std::string call = std::string(c.property) + "(Steam, T=" + Num(c.t) +
                                 ", v=" + Num(1 / c.rho) + ")";
        Solve(Text({"$UNITS SI K kPa", "y = " + call}));
        ASSERT_EQ(ErrorCode, 0) << call << ": " << MessageShown();
        const double scale = std::string(c.property) == "Viscosity" ? 1e6 : 1e3;
        EXPECT_NEAR(Value("y") * scale, c.expected, c.expected * 0.01) << call;
    }
}

TEST_F(SteamLimitsTextTest, AtHighPressureSteamsTransportIsTakenAtItsOwnDensity) {
    // Compressed liquid and supercritical states above 350 atm, with their densities
    // by the formulation (v in m3/kg, from its published equations).
    struct Case {
        const char* fluid;
        double t, p, v;
    };
    const Case cases[] = {{"Steam_NBS", 300, 50000, 9.8249783e-4}, {"Steam", 900, 50000, 6.5677707e-3},
                          {"R718", 800, 100000, 2.0739788e-3},     {"Steam", 700, 30000, 5.4301604e-3}};
    for (const Case& c : cases) {
        const std::string f = c.fluid, t = Num(c.t), p = Num(c.p), v = Num(c.v);
        Solve(Text({"$UNITS SI K kPa", "mu = Viscosity(" + f + ", T=" + t + ", P=" + p + ")",
                    "k = Conductivity(" + f + ", T=" + t + ", P=" + p + ")",
                    "muv = Viscosity(" + f + ", T=" + t + ", v=" + v + ")",
                    "kv = Conductivity(" + f + ", T=" + t + ", v=" + v + ")",
                    "Pr = Prandtl(" + f + ", T=" + t + ", P=" + p + ")",
                    "beta = VolExpCoef(" + f + ", T=" + t + ", P=" + p + ")"}));
        ASSERT_EQ(ErrorCode, 0) << f << " " << t << " K " << p << " kPa: " << MessageShown();
        EXPECT_NEAR(Value("mu"), Value("muv"), Value("muv") * 1e-6) << f << " " << t;
        EXPECT_NEAR(Value("k"), Value("kv"), Value("kv") * 1e-6) << f << " " << t;
        EXPECT_GT(Value("Pr"), 0);
    }
    // Water, the fast model, is fitted up to 350 atm and names the model to use.
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "mu = Viscosity(Water, T=300, P=50000)"}), ErrWaterPressureTooHigh);
}

}  // namespace
}  // namespace qel::test
