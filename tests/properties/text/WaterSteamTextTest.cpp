// Water (the fast English-unit model) and Steam (the 1984 NBS/NRC formulation) in
// equations: published values, every input pair back to its state, and messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

class WaterSteamTextTest : public PropertyTextTest {
protected:
    // Solves a state given by T1 and P1 or x1, then asks for it again from every
    // pair of its properties in pairs: each call must find the state's value of the
    // first property of T, P, h that is not one of its inputs.
    void RoundTrip(const std::string& units, const std::string& fluid, double t, char second, double value,
                   const std::vector<std::pair<char, char>>& pairs, double relative) {
        const std::string given = std::string(1, second) + "1";
        const std::string state = "(" + fluid + ", T=T1, " + second + "=" + given + ")";
        std::string text = Text({units, "T1 = " + std::to_string(t), given + " = " + std::to_string(value),
                                 "h1 = Enthalpy" + state, "u1 = IntEnergy" + state, "s1 = Entropy" + state,
                                 "v1 = Volume" + state});
        if (second == 'x') text += "P1 = Pressure" + state + "\r\n";
        static const std::string wanted = "TPh";
        static const char* const function[] = {"Temperature", "Pressure", "Enthalpy"};
        std::vector<std::string> names;
        int k = 0;
        for (const auto& [a, b] : pairs) {
            std::size_t w = 0;
            while (wanted[w] == a || wanted[w] == b) ++w;
            names.push_back(std::string(1, wanted[w]) + "1");
            text += "r" + std::to_string(++k) + " = " + function[w] + "(" + fluid + ", " + a + "=" + a + "1, " +
                    b + "=" + b + "1)\r\n";
        }
        Solve(text);
        ASSERT_EQ(ErrorCode, 0) << fluid << " " << t << " " << given << ": " << MessageShown();
        k = 0;
        for (const auto& [a, b] : pairs) {
            const double expected = Value(names[static_cast<std::size_t>(k)]);
            EXPECT_NEAR(Value("r" + std::to_string(++k)), expected, std::fabs(expected) * relative)
                << fluid << " " << t << " " << given << " from " << a << ", " << b;
        }
    }
};

// Every pair of T, P, h, u, s, v but the refused (h, u); with x where the state is wet.
const std::vector<std::pair<char, char>> kVapourPairs = {
    {'T', 'h'}, {'T', 'u'}, {'T', 's'}, {'T', 'v'}, {'P', 'h'}, {'P', 'u'}, {'P', 's'},
    {'P', 'v'}, {'h', 's'}, {'h', 'v'}, {'u', 's'}, {'u', 'v'}, {'s', 'v'}};
const std::vector<std::pair<char, char>> kWetPairs = {
    {'T', 'h'}, {'T', 'u'}, {'T', 's'}, {'T', 'v'}, {'T', 'x'}, {'P', 'h'}, {'P', 'u'}, {'P', 's'}, {'P', 'v'},
    {'P', 'x'}, {'h', 's'}, {'h', 'v'}, {'u', 's'}, {'u', 'v'}, {'s', 'v'}, {'h', 'x'}, {'u', 'x'}, {'s', 'x'},
    {'v', 'x'}};
// A compressed liquid is found from its pressure and one property.
const std::vector<std::pair<char, char>> kLiquidPairs = {{'P', 'h'}, {'P', 'u'}, {'P', 's'}, {'P', 'v'}};

TEST_F(WaterSteamTextTest, WaterMatchesTheSteamTablesInEnglishUnits) {
    Solve(Text({"$UNITS ENG F psia", "v1 = Volume(Water, T=300, P=14.696)", "h1 = Enthalpy(Water, T=300, P=14.696)",
                "s1 = Entropy(Water, T=300, P=14.696)", "v2 = Volume(Water, T=500, P=100)",
                "h2 = Enthalpy(Water, T=500, P=100)", "s2 = Entropy(Water, T=500, P=100)",
                "hf = Enthalpy(Water, T=212, x=0)", "hg = Enthalpy(Water, T=212, x=1)",
                "Psat = Pressure(Water, T=212, x=0.5)", "Tsat = Temperature(Water, P=14.7, h=1000)",
                "x = Quality(Water, P=14.7, h=1000)", "M = MolarMass(Water)", "Tc = T_crit(Water)",
                "Pc = P_crit(Water)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("v1"), 30.533, 0.0005);
    EXPECT_NEAR(Value("h1"), 1192.83, 0.005);
    EXPECT_NEAR(Value("s1"), 1.81598, 0.000005);
    EXPECT_NEAR(Value("v2"), 5.5894, 0.00005);
    EXPECT_NEAR(Value("h2"), 1279.13, 0.005);
    EXPECT_NEAR(Value("s2"), 1.70853, 0.000005);
    EXPECT_NEAR(Value("hf"), 180.07, 0.005);
    EXPECT_NEAR(Value("hg"), 1150.33, 0.005);
    EXPECT_NEAR(Value("Psat"), 14.69, 0.01);
    EXPECT_NEAR(Value("Tsat"), 212, 0.1);
    EXPECT_GT(Value("x"), 0);
    EXPECT_LT(Value("x"), 1);
    EXPECT_EQ(Value("M"), 18.016);
    EXPECT_NEAR(Value("Tc"), 705.44, 1e-9);
    EXPECT_NEAR(Value("Pc"), 3200, 1e-9);
    // 0.071970 N/m at 25 C (the IAPWS release on the surface tension of water: 71.97 mN/m).
    Solve(Text({"$UNITS SI K kPa", "sigma = SurfaceTension(Water, T=298.15)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("sigma"), 0.071970, 0.0000005);
}

TEST_F(WaterSteamTextTest, EveryWaterInputPairFindsTheStateAgain) {
    RoundTrip("$UNITS ENG F psia", "Water", 500, 'P', 100, kVapourPairs, 2e-6);
    RoundTrip("$UNITS ENG F psia", "Water", 300, 'x', 0.4, kWetPairs, 2e-6);
    // A liquid's volume hardly changes with its temperature: the iteration's stop on
    // 1e-7 ft3/lb of volume leaves about 0.01 F in the temperature from (P, v).
    RoundTrip("$UNITS ENG F psia", "Water", 200, 'P', 500, kLiquidPairs, 1e-4);
    // The same states in SI units with the molar basis.
    RoundTrip("$UNITS SI C kPa MOLAR", "Water", 260, 'P', 700, kVapourPairs, 2e-6);
}

TEST_F(WaterSteamTextTest, EverySteamInputPairFindsTheStateAgain) {
    RoundTrip("$UNITS SI K kPa", "Steam", 600, 'P', 1000, kVapourPairs, 1e-6);
    RoundTrip("$UNITS SI K kPa", "Steam", 450, 'x', 0.4, kWetPairs, 1e-6);
    RoundTrip("$UNITS SI K kPa", "Steam", 350, 'P', 10000, kLiquidPairs, 1e-6);
    // Above the critical point (the iteration starts from the vapour side).
    RoundTrip("$UNITS SI K kPa", "Steam", 700, 'P', 30000, kVapourPairs, 1e-6);
    RoundTrip("$UNITS ENG F psia MOLAR", "Steam_NBS", 500, 'P', 100, kVapourPairs, 1e-6);
}

TEST_F(WaterSteamTextTest, SteamReproducesTheFormulationsCheckValues) {
    // States of the 1984 formulation (Haar, Gallagher and Kell) at given T (K) and
    // P (MPa): v (m3/kg), h (kJ/kg), s (kJ/kg-K).
    struct Case {
        double T, P, v, h, s;
    };
    const Case cases[] = {
        {300, 0.1, 1.0034450e-03, 112.5811, 0.392803},   {350, 10, 1.0223728e-03, 329.7124, 1.031431},
        {450, 5, 1.1197535e-03, 751.4839, 2.103653},     {550, 20, 1.2887122e-03, 1215.0989, 2.996624},
        {300, 50, 9.8249783e-04, 157.6670, 0.377967},    {400, 0.1, 1.8259982e+00, 2730.0405, 7.501045},
        {500, 1, 2.2051880e-01, 2889.9874, 6.821968},    {600, 10, 2.0068406e-02, 2817.7678, 5.771571},
        {700, 30, 5.4301604e-03, 2632.7837, 5.176889},   {900, 50, 6.5677707e-03, 3352.4380, 5.936662},
        {1000, 25, 1.7276945e-02, 3845.7972, 6.739726},  {800, 100, 2.0739788e-03, 2466.3332, 4.680553},
    };
    std::string text = Text({"$UNITS SI K kPa"});
    int k = 0;
    for (const Case& c : cases) {
        const std::string n = std::to_string(++k);
        const std::string state = "(Steam, T=" + std::to_string(c.T) + ", P=" + std::to_string(c.P * 1000) + ")";
        text += "v" + n + " = Volume" + state + "\r\nh" + n + " = Enthalpy" + state + "\r\ns" + n + " = Entropy" +
                state + "\r\n";
    }
    Solve(text);
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    k = 0;
    for (const Case& c : cases) {
        const std::string n = std::to_string(++k);
        EXPECT_NEAR(Value("v" + n), c.v, c.v * 1e-6) << c.T << " K " << c.P << " MPa";
        EXPECT_NEAR(Value("h" + n), c.h, 1e-3) << c.T << " K " << c.P << " MPa";
        EXPECT_NEAR(Value("s" + n), c.s, 2e-6) << c.T << " K " << c.P << " MPa";
    }

    // Saturation from the equality of the phases' Gibbs energies.
    struct Saturation {
        double T, P, hf, hg, sf, sg;
    };
    const Saturation saturation[] = {
        {300, 3.5357343, 112.492364, 2549.62938, 0.3928295, 8.5166196},
        {450, 931.375139, 749.360261, 2774.97667, 2.1090729, 6.6104427},
        {550, 6113.85665, 1219.696948, 2782.64371, 3.0379307, 5.8796521},
        {620, 15892.9213, 1645.214806, 2583.60652, 3.7385535, 5.2520885},
    };
    text = Text({"$UNITS SI K kPa"});
    k = 0;
    for (const Saturation& c : saturation) {
        const std::string n = std::to_string(++k), t = "T=" + std::to_string(c.T);
        text += "P" + n + " = Pressure(Steam, " + t + ", x=0)\r\n";
        text += "hf" + n + " = Enthalpy(Steam, " + t + ", x=0)\r\nhg" + n + " = Enthalpy(Steam, " + t + ", x=1)\r\n";
        text += "sf" + n + " = Entropy(Steam, " + t + ", x=0)\r\nsg" + n + " = Entropy(Steam, " + t + ", x=1)\r\n";
        text += "Ts" + n + " = Temperature(Steam, P=P" + n + ", x=0.5)\r\n";
    }
    Solve(text);
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    k = 0;
    for (const Saturation& c : saturation) {
        const std::string n = std::to_string(++k);
        EXPECT_NEAR(Value("P" + n), c.P, c.P * 1e-5) << c.T;
        EXPECT_NEAR(Value("hf" + n), c.hf, 2e-3) << c.T;
        EXPECT_NEAR(Value("hg" + n), c.hg, 2e-3) << c.T;
        EXPECT_NEAR(Value("sf" + n), c.sf, 5e-6) << c.T;
        EXPECT_NEAR(Value("sg" + n), c.sg, 5e-6) << c.T;
        // The saturation temperature of that pressure is the formulation's own.
        EXPECT_NEAR(Value("Ts" + n), c.T, 1e-4) << c.T;
    }
}

TEST_F(WaterSteamTextTest, DerivedAndTransportPropertiesOfLiquidWater) {
    // Liquid water at 300 K and 100 kPa: cp 4.18312 kJ/kg-K and cp/cv 1.0123 of the 1984
    // formulation; viscosity 853.7e-6 kg/m-s and conductivity 0.6103 W/m-K (IAPWS
    // tables), which the 1985 transport formulations at steam's density meet to 0.07 %
    // and 0.15 % (and at the Water model's density, 0.07 % above steam's, to 0.03 %).
    Solve(Text({"$UNITS SI K kPa MASS", "cp = SpecHeat(Steam, T=300, P=100)", "k = IsentropicIndex(Steam, T=300, P=100)",
                "mu = Viscosity(Steam, T=300, P=100)", "lambda = Conductivity(Steam, T=300, P=100)",
                "Pr = Prandtl(Steam, T=300, P=100)", "mu_w = Viscosity(Water, T=300, P=100)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("cp"), 4.18312, 0.0005);
    EXPECT_NEAR(Value("k"), 1.0123, 0.0005);
    EXPECT_NEAR(Value("mu"), 853.7e-6, 0.6e-6);
    EXPECT_NEAR(Value("lambda"), 0.6103, 0.001);
    EXPECT_NEAR(Value("Pr"), Value("mu") * Value("cp") * 1000 / Value("lambda"), 1e-9);
    EXPECT_NEAR(Value("mu_w"), 853.7e-6, 0.4e-6);
}

TEST_F(WaterSteamTextTest, SteamOnTheMolarBasisIsSteamPerKilogramTimesItsMolarMass) {
    Solve(Text({"$UNITS SI K kPa MOLAR", "v = Volume(Steam, T=700, P=30000)", "h = Enthalpy(Steam, T=700, P=30000)",
                "s = Entropy(Steam, T=700, P=30000)", "h2 = Enthalpy(Steam, T=700, u=IntEnergy(Steam, T=700, P=30000))",
                "x = Quality(Steam, T=700, h=h)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("v"), 18.016 * 5.4301604e-03, 18.016 * 5.4301604e-03 * 1e-6);
    EXPECT_NEAR(Value("h"), 18.016 * 2632.7837, 18.016 * 1e-3);
    EXPECT_NEAR(Value("s"), 18.016 * 5.176889, 18.016 * 2e-6);
    EXPECT_NEAR(Value("h2"), Value("h"), Value("h") * 1e-9);
    // Above the critical temperature the state lies on the vapour side.
    EXPECT_EQ(Value("x"), 100);
}

TEST_F(WaterSteamTextTest, StatesThatDoNotExistGiveTheirMessages) {
    struct Case {
        const char* setup;  // the units, or the string naming the substance
        const char* call;
        int32_t message;
    };
    const Case cases[] = {
        {"$UNITS ENG F psia", "Enthalpy(Water, T=500, P=6000)", 151},
        {"$UNITS ENG F psia", "Enthalpy(Water, T=300)", 201},
        {"$UNITS ENG F psia", "Enthalpy(Water, T=100, T=200)", 202},
        {"$UNITS ENG F psia", "Enthalpy(Water, T=300, h=100)", 203},
        {"$UNITS ENG F psia", "Quality(Water, T=212, P=Pressure(Water, T=212, x=0))", 204},
        // T and exactly the saturation pressure of T.
        {"$UNITS ENG F psia", "Enthalpy(Water, T=212, P=Pressure(Water, T=212, x=0))", 204},
        // A humidity input reaches the models only through a substance named by a string.
        {"F$ = 'Water'", "Enthalpy(F$, T=212, w=0.01)", 205},
        {"F$ = 'Steam'", "Enthalpy(F$, T=400, R=0.5)", 205},
        {"$UNITS SI K kPa", "Pressure(Steam, T=300, h=100)", 206},
        {"$UNITS SI K kPa", "Temperature(Steam, P=-1, x=0.5)", 208},
        {"$UNITS ENG F psia", "Pressure(Water, T=710, x=0.5)", 209},
        // Water's own critical pressure is 3200 psia: no wet state lies above it.
        {"$UNITS ENG F psia", "Temperature(Water, P=4000, x=0.5)", 209},
        {"$UNITS SI K kPa", "Temperature(Steam, P=22065, x=0.5)", 209},
        {"$UNITS SI K kPa", "Pressure(Steam, T=650, x=0.5)", 209},
        {"$UNITS ENG F psia", "Volume(Water, T=300, x=1.5)", 211},
        {"$UNITS SI K kPa", "Volume(Steam, T=300, x=-0.1)", 211},
        {"$UNITS ENG F psia", "Temperature(Water, h=1000, u=900)", 212},
        {"$UNITS SI K kPa", "Temperature(Steam, h=1000, u=900)", 212},
        {"$UNITS ENG F psia", "Volume(Water, h=1000, s=3)", 213},
        {"$UNITS ENG F psia", "SpecHeat(Water, T=300, x=0.5)", 214},
        {"$UNITS SI K kPa", "Viscosity(Steam, T=400, x=0.5)", 214},
        {"$UNITS SI K kPa", "Prandtl(Water, T=300, x=0)", 117},
        {"$UNITS SI K kPa", "SurfaceTension(Water, T=300, P=100)", 136},
        {"$UNITS SI K kPa", "SurfaceTension(Water, T=647.2)", 137},
        {"$UNITS SI K kPa", "Enthalpy(Water, T=-5, P=100)", 143},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf({c.setup, std::string("y = ") + c.call}), c.message) << c.call << ": " << MessageShown();
    }
    struct Shown {
        const char* call;
        const char* text;
    };
    const Shown texts[] = {
        {"Enthalpy(Water, T=500, P=6000)",
         "The Steam/Water property correlations are not accurate for pressures above 350 atm.  Use the Steam_NBS "
         "substance."},
        {"Temperature(Water, P=4000, x=0.5)",
         "The temperature or pressure is above the critical point.  A two-phase condition can not exist. "},
        {"SpecHeat(Water, T=300, x=0.5)", "SpecHeat can not be determined for a two-phase state with a quality of 0.5."},
        {"Volume(Water, h=1000, s=3)",
         "Convergence not attained;  The values of h (or u) and s may not be consistent."},
    };
    for (const Shown& c : texts) {
        ErrorOf({"$UNITS ENG F psia", std::string("y = ") + c.call});
        EXPECT_EQ(MessageShown(), c.text) << c.call;
    }
    ErrorOf({"$UNITS SI K kPa", "y = SurfaceTension(Water, T=647.2)"});
    EXPECT_EQ(MessageShown(),
              "Temperature is out of range.  The allowable range is 273.15 K < T < 647.09 K. The temperature provided "
              "to this function is 647.2 K.");
    // Up to 647.1 K the surface tension is computed.
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "y = SurfaceTension(Water, T=647.1)"}), 0) << MessageShown();
}

}  // namespace
}  // namespace qel::test
