// Air and the built-in ideal gases in equations: values, the input pairs each
// function accepts, the messages of those it refuses and the range warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "properties/NasaPolynomials.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using IdealGasTextTest = PropertyTextTest;

TEST_F(IdealGasTextTest, AirEnthalpyAndItsInverse) {
    Solve(Text({"$UNITS SI K kPa", "h = Enthalpy(Air, T=300)", "dh = Enthalpy(Air, T=1000) - Enthalpy(Air, T=300)",
                "T1 = 412.5", "T2 = Temperature(Air, h=Enthalpy(Air, T=T1))", "s1 = Entropy(Air, T=300, P=100)",
                "s2 = Entropy(Air, T=300, P=200)", "k = IsentropicIndex(Air, T=300)",
                "beta = VolExpCoef(Air, T=300)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    // The reference enthalpy 8702.525767 kJ/kmol and entropy 165.157677 kJ/kmol-K at 300 K.
    EXPECT_NEAR(Value("h"), 8702.525767 / 28.9669, 1e-9);
    EXPECT_NEAR(Value("h"), 300.43, 0.005);
    EXPECT_NEAR(Value("dh"), 745.65, 0.005);
    EXPECT_NEAR(Value("T2"), 412.5, 1e-7);
    EXPECT_NEAR(Value("s1"), 165.157677 / 28.9669, 1e-9);
    EXPECT_NEAR(Value("s1") - Value("s2"), 8.31434 / 28.9669 * std::log(2.0), 1e-9);
    EXPECT_NEAR(Value("k"), 1.40, 0.005);
    EXPECT_NEAR(Value("beta"), 1.0 / 300, 1e-15);

    // The same text under other units is compiled again, its objects made anew.
    Solve(Text({"$UNITS SI K kPa MOLAR", "h = Enthalpy(Air, T=300)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("h"), 8702.525767, 1e-7);

    // The English system: 300 K is 540 R, and the index does not depend on the units.
    Solve(Text({"$UNITS ENG R psia MASS", "k = IsentropicIndex(Air, T=540)", "h = Enthalpy(Air, T=540)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("k"), 1.40, 0.005);
    EXPECT_NEAR(Value("h"), 300.43 / 2.326, 0.005);
}

TEST_F(IdealGasTextTest, EveryAcceptedInputPairFindsTheStateAgain) {
    // The state 500 K, 200 kPa given by each pair of 3 of its properties.
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"Temperature(Air, h=h1)", "T1"},        {"Temperature(Air, u=u1)", "T1"},
        {"Temperature(Air, P=P1, s=s1)", "T1"},  {"Temperature(Air, P=P1, v=v1)", "T1"},
        {"Temperature(Air, s=s1, v=v1)", "T1"},  {"Pressure(Air, T=T1, s=s1)", "P1"},
        {"Pressure(Air, T=T1, v=v1)", "P1"},     {"Pressure(Air, s=s1, v=v1)", "P1"},
        {"Pressure(Air, h=h1, v=v1)", "P1"},     {"Pressure(Air, u=u1, s=s1)", "P1"},
        {"Enthalpy(Air, u=u1)", "h1"},           {"Enthalpy(Air, P=P1, v=v1)", "h1"},
        {"Enthalpy(Air, P=P1, s=s1)", "h1"},     {"Enthalpy(Air, s=s1, v=v1)", "h1"},
        {"IntEnergy(Air, h=h1)", "u1"},          {"IntEnergy(Air, P=P1, v=v1)", "u1"},
        {"IntEnergy(Air, P=P1, s=s1)", "u1"},    {"IntEnergy(Air, s=s1, v=v1)", "u1"},
        {"Entropy(Air, T=T1, v=v1)", "s1"},      {"Entropy(Air, P=P1, v=v1)", "s1"},
        {"Entropy(Air, h=h1, P=P1)", "s1"},      {"Volume(Air, T=T1, s=s1)", "v1"},
        {"Volume(Air, P=P1, s=s1)", "v1"},       {"Volume(Air, u=u1, P=P1)", "v1"},
        {"1/Density(Air, T=T1, P=P1)", "v1"},
    };
    std::string text = Text({"$UNITS SI K kPa", "T1 = 500", "P1 = 200", "h1 = Enthalpy(Air, T=T1)",
                             "u1 = IntEnergy(Air, T=T1)", "s1 = Entropy(Air, T=T1, P=P1)",
                             "v1 = Volume(Air, T=T1, P=P1)"});
    int k = 0;
    for (const Case& c : cases) text += "r" + std::to_string(++k) + " = " + c.call + "\r\n";
    Solve(text);
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("v1"), 8.31434 / 28.9669 * 500 / 200, 1e-12);
    k = 0;
    for (const Case& c : cases) {
        const double expected = Value(c.expected);
        EXPECT_NEAR(Value("r" + std::to_string(++k)), expected, std::fabs(expected) * 1e-9) << c.call;
    }
}

TEST_F(IdealGasTextTest, RefusedInputsGiveTheirMessages) {
    struct Case {
        const char* call;
        int32_t message;
    };
    const Case cases[] = {
        {"Temperature(Air, T=300)", 101},          {"Temperature(Air, P=100)", 104},
        {"Temperature(Air, s=7)", 105},            {"Temperature(Air, v=1)", 106},
        {"Temperature(Air, x=0.5)", 103},          {"Temperature(Air, T=300, P=100)", 101},
        {"Temperature(Air, h=300, P=100)", 102},   {"Temperature(Air, P=100, x=0.5)", 103},
        {"Temperature(Air, P=100, s=7, v=1)", 102}, {"Pressure(Air, T=300)", 201},
        {"Pressure(Air, T=300, P=100)", 101},      {"Pressure(Air, T=300, h=300)", 107},
        {"Pressure(Air, T=300, x=1)", 103},        {"Enthalpy(Air, P=100)", 109},
        {"Enthalpy(Air, h=300)", 101},             {"Enthalpy(Air, s=7)", 111},
        {"Enthalpy(Air, v=1)", 112},               {"Enthalpy(Air, x=1)", 103},
        {"Enthalpy(Air, T=300, P=100)", 102},      {"Enthalpy(Air, h=300, P=100)", 101},
        {"IntEnergy(Air, P=100)", 113},            {"IntEnergy(Air, u=200)", 101},
        {"IntEnergy(Air, s=7)", 114},              {"IntEnergy(Air, v=1)", 115},
        {"IntEnergy(Air, h=300, P=100)", 102},     {"Entropy(Air, T=300)", 107},
        {"Entropy(Air, T=300, P=100, v=1)", 102},  {"Entropy(Air, T=300, s=7)", 101},
        {"Entropy(Air, T=300, h=300)", 107},       {"Volume(Air, T=300)", 201},
        {"Volume(Air, T=300, v=1)", 101},          {"Volume(Air, P=100, x=1)", 103},
        {"Quality(Air, T=300, P=100)", 103},       {"SpecHeat(Air, T=300, P=100)", 136},
        {"Viscosity(Air, T=1100)", 137},           {"Enthalpy(Air, T=-10)", 143},
        {"SurfaceTension(Air, T=300)", 216},       {"T_crit(Air)", 334},
        {"Prandtl(N2, P=100)", 136},               {"Viscosity(NO, T=300)", 137},
        {"Viscosity(NO2, T=300)", 215},            {"Conductivity(SO2, T=1000)", 137},
        {"Enthalpy(Steem, T=300)", 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", std::string("y = ") + c.call}), c.message) << c.call;
    }
    // Each of these is computed.
    Solve(Text({"$UNITS SI K kPa", "k = Conductivity(Air, T=1100)", "mu = Viscosity(SO2, T=1000)"}));
    EXPECT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_GT(Value("k"), 0.07);
    EXPECT_GT(Value("mu"), 3e-5);
}

TEST_F(IdealGasTextTest, MessagesNameWhatWentWrong) {
    struct Case {
        const char* call;
        const char* text;
    };
    const Case cases[] = {
        {"Pressure(Air, T=300, h=300)",
         "Insufficient information has been provided to determine the value of the thermodynamic function."},
        {"SpecHeat(Air, T=300, P=100)",
         "Temperature must be the only argument (aside from the fluid name) for the ideal gas SpecHeat function."},
        {"Viscosity(Air, T=1100)",
         "Temperature is out of range.  The allowable range is 250 < T [K] < 1050. The temperature provided to this "
         "function is 1100 K."},
        {"Volume(Air, T=300)", "Two independent variables must be supplied for this thermodynamic function."},
        {"Viscosity(NO2, T=300)", "Viscosity data are not available for this substance."},
        {"Enthalpy(Steem, T=300)", "Steem is not a recognized substance name."},
    };
    for (const Case& c : cases) {
        ErrorOf({"$UNITS SI K kPa", std::string("y = ") + c.call});
        EXPECT_EQ(MessageShown(), c.text) << c.call;
    }
}

TEST_F(IdealGasTextTest, OutsideTheirRangesCorrelationsWarnAndStillAnswer) {
    struct Case {
        const char* call;
        const char* text;
    };
    const Case cases[] = {
        {"Enthalpy(Air, T=50)",
         "Air property correlations may not be accurate for temperatures outside of the range 100<T<3500 K"},
        {"Entropy(Air, T=4000, P=100)",
         "Air property correlations may not be accurate for temperatures outside of the range 100<T<3500"},
        {"Enthalpy(C2H6, T=2000)",
         "C2H6 property correlations may not be accurate for temperatures outside of the range 250 K < T < 1500 K."},
        {"Entropy(C2H6, T=2000, P=100)",
         "C2H6 property correlations may not be accurate for temperatures outside of the range 250<T<1500"},
        {"Enthalpy(N2, T=200)",
         "N2 property correlations may not be accurate for temperatures outside of the range 250<T<3500 K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", std::string("y = ") + c.call}), WarnComposed) << c.call;
        EXPECT_EQ(MessageText, c.text);
        EXPECT_NE(Value("y"), static_cast<double>(BlankValue)) << c.call;
    }
}

TEST_F(IdealGasTextTest, ReferenceStatesOfTheGases) {
    Solve(Text({"$UNITS SI K kPa MOLAR", "hCO2 = Enthalpy(CO2, T=298.15)", "sN2 = Entropy(N2, T=298.15, P=100)",
                "cpH2O = SpecHeat(H2O, T=300)", "M = MolarMass(CO2)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("hCO2"), -393520, 1e-7);
    EXPECT_NEAR(Value("sN2"), 191.502, 1e-9);
    EXPECT_NEAR(Value("cpH2O"), 33.73, 0.01);
    EXPECT_EQ(Value("M"), 44.01);
    Solve(Text({"$UNITS SI K kPa MASS", "hCO2 = Enthalpy(CO2, T=298.15)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("hCO2"), -393520 / 44.01, 1e-8);
}

TEST_F(IdealGasTextTest, GasesAgreeWithTheNasaPolynomialsWithinTheirFits) {
    // The gases' specific-heat fits are good to about 1 % between 300 and 1500 K;
    // NO2 and SO2 (2 % low near 1500 K) less so. CH4's fit follows the JANAF table
    // (71.8 kJ/kmol-K at 1000 K), which lies 2.5 to 4 % below the NASA polynomial.
    // Enthalpy changes and entropies integrate them. C4H10 has no NASA polynomial.
    struct Case {
        const char* name;
        double cpPercent;
        double hPercent;
        double sPercent = 0.5;
    };
    const Case gases[] = {{"CH4", 4.0, 2.5, 0.7}, {"C2H6", 1.0, 1.0}, {"C3H8", 1.0, 1.0}, {"CO", 1.0, 1.0},
                          {"CO2", 1.0, 1.0},      {"H2", 1.0, 1.0},   {"H2O", 1.2, 1.0},  {"N2", 1.0, 1.0},
                          {"NO2", 2.0, 1.5},      {"O2", 1.0, 1.0},   {"SO2", 2.0, 1.0},  {"NO", 1.0, 1.0}};
    const auto nasa = ReadNasaFile();
    ASSERT_EQ(nasa.size(), 22u);
    const double temperatures[] = {300, 1000, 1500};
    for (const Case& c : gases) {
        const std::string gas = c.name;
        std::string text = Text({"$UNITS SI K kPa MOLAR", "h0 = Enthalpy(" + gas + ", T=298.15)"});
        for (int k = 0; k < 3; ++k) {
            const std::string t = std::to_string(temperatures[k]), n = std::to_string(k);
            text += "cp" + n + " = SpecHeat(" + gas + ", T=" + t + ")\r\n";
            text += "dh" + n + " = Enthalpy(" + gas + ", T=" + t + ") - h0\r\n";
            text += "s" + n + " = Entropy(" + gas + ", T=" + t + ", P=100)\r\n";
        }
        Solve(text);
        // The differences at 1500 K reach 1501 K, beyond the range of some fits: a warning.
        ASSERT_LE(ErrorCode, 0) << gas << ": " << MessageShown();
        const Nasa7& ref = nasa.at(gas);
        for (int k = 0; k < 3; ++k) {
            const Extended t = temperatures[k];
            const std::string n = std::to_string(k);
            const double cp = static_cast<double>(ref.Cp(t)), s = static_cast<double>(ref.S(t));
            const double rise = static_cast<double>(ref.H(t) - ref.H(298.15L));
            EXPECT_NEAR(Value("cp" + n), cp, cp * c.cpPercent / 100) << gas << " cp at " << t;
            EXPECT_NEAR(Value("dh" + n), rise, std::fabs(rise) * c.hPercent / 100 + 5) << gas << " h rise at " << t;
            EXPECT_NEAR(Value("s" + n), s, s * c.sPercent / 100) << gas << " s at " << t;
        }
    }
}

// The gases with the range of their fits, in K.
struct GasRange {
    const char* name;
    double low, high;
};
const GasRange kGasRanges[] = {{"Air", 100, 3500}, {"CH4", 250, 3500}, {"C2H6", 250, 1500}, {"C3H8", 250, 1500},
                               {"C4H10", 250, 1500}, {"CO", 250, 3500}, {"CO2", 250, 3500}, {"H2", 250, 3500},
                               {"H2O", 250, 3500}, {"N2", 250, 3500}, {"NO2", 250, 3500}, {"O2", 250, 3500},
                               {"SO2", 250, 1500}, {"NO", 250, 3500}};

TEST_F(IdealGasTextTest, EveryGasFindsItsTemperatureAgainAcrossItsRange) {
    // T from h, from u, from (P, s) and from (s, v) at 25 temperatures from end to
    // end of each fit's range, at pressures from 10 kPa to 20 MPa. Inside the range
    // nothing warns.
    const double pressures[] = {10, 100, 1000, 20000};
    constexpr int Points = 25;
    for (const GasRange& gas : kGasRanges) {
        const std::string g = gas.name;
        std::string text = Text({"$UNITS SI K kPa"});
        for (int k = 0; k < Points; ++k) {
            const std::string t = Num(gas.low + (gas.high - gas.low) * k / (Points - 1));
            const std::string p = Num(pressures[k % 4]), n = std::to_string(k);
            text += "th" + n + " = Temperature(" + g + ", h=Enthalpy(" + g + ", T=" + t + "))\r\n";
            text += "tu" + n + " = Temperature(" + g + ", u=IntEnergy(" + g + ", T=" + t + "))\r\n";
            text += "tps" + n + " = Temperature(" + g + ", P=" + p + ", s=Entropy(" + g + ", T=" + t + ", P=" + p +
                    "))\r\n";
            text += "tsv" + n + " = Temperature(" + g + ", s=Entropy(" + g + ", T=" + t + ", P=" + p + "), v=Volume(" +
                    g + ", T=" + t + ", P=" + p + "))\r\n";
        }
        Solve(text);
        ASSERT_EQ(ErrorCode, 0) << g << ": " << MessageShown();
        for (int k = 0; k < Points; ++k) {
            const double t = std::stod(Num(gas.low + (gas.high - gas.low) * k / (Points - 1)));
            for (const char* inverse : {"th", "tu", "tps", "tsv"})
                EXPECT_NEAR(Value(inverse + std::to_string(k)), t, t * 1e-9) << g << " " << inverse << " at " << t;
        }
    }
}

TEST_F(IdealGasTextTest, NoTemperatureIsTakenBeyondWhereAFitTurns) {
    // CH4's cp fit turns negative near 8000 K, so its entropy and enthalpy reach a
    // maximum there and meet every lower value a second time far above the range.
    Solve(Text({"$UNITS SI K kPa", "T1 = Temperature(CH4, P=100, s=Entropy(CH4, T=2100, P=100))",
                "T2 = Temperature(CH4, s=Entropy(CH4, T=1400, P=100), v=Volume(CH4, T=1400, P=100))",
                "P3 = Pressure(CH4, s=Entropy(CH4, T=3000, P=500), v=Volume(CH4, T=3000, P=500))",
                "v4 = Volume(CH4, P=100, s=Entropy(CH4, T=3400, P=100))"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("T1"), 2100, 1e-6);
    EXPECT_NEAR(Value("T2"), 1400, 1e-6);
    EXPECT_NEAR(Value("P3"), 500, 1e-6);
    EXPECT_NEAR(Value("v4"), 8.31434 / 16.043 * 3400 / 100, 1e-6);
    // A value no temperature of the fit reaches: the iteration says so.
    for (const char* call : {"Temperature(CH4, h=1E6)", "Temperature(CH4, P=100, s=1000)",
                             "Temperature(CH4, s=1000, v=1)", "Enthalpy(CH4, P=100, s=1000)"}) {
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", std::string("y = ") + call}), ErrPropertyFunctionNotConverged) << call;
        EXPECT_EQ(MessageShown(), "The Temperature function has failed to converge.  Try other guess values or "
                                  "setting limits.")
            << call;
    }
}

TEST_F(IdealGasTextTest, BeyondItsRangeTheInverseFollowsTheFitWithTheWarning) {
    // As the property itself does there: the value of the fit, and the range warning.
    struct Case {
        const char* gas;
        double t;
    };
    const Case cases[] = {{"N2", 200}, {"N2", 4000}, {"C2H6", 2000}, {"Air", 60}, {"Air", 4500}};
    for (const Case& c : cases) {
        const std::string g = c.gas, t = std::to_string(c.t);
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "y = Temperature(" + g + ", h=Enthalpy(" + g + ", T=" + t + "))"}),
                  WarnComposed)
            << g << " " << t;
        EXPECT_NE(MessageText.find(g + " property correlations may not be accurate"), std::string::npos);
        EXPECT_NEAR(Value("y"), c.t, c.t * 1e-9) << g;
    }
}

TEST_F(IdealGasTextTest, ARangeWarningIsShownAndTheBlocksAfterItStillSolve) {
    // Air below its range gives the warning; the blocks of other equations are no
    // concern of it, wherever the equation stands.
    const std::vector<std::vector<std::string>> models = {
        {"$UNITS SI K kPa", "ha = Enthalpy(Air, T=50)", "x+y=3", "x-y=1"},
        {"$UNITS SI K kPa", "x+y=3", "x-y=1", "ha = Enthalpy(Air, T=50)"},
        {"$UNITS SI K kPa", "ha = Enthalpy(Air, T=50)", "x+y=3", "x-y=1", "a*b=8", "a-b=2"},
    };
    for (const std::vector<std::string>& lines : models) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Solve(text);
        EXPECT_EQ(ErrorCode, WarnComposed) << text << MessageShown();
        EXPECT_NE(MessageText.find("Air property correlations may not be accurate"), std::string::npos) << MessageText;
        EXPECT_NEAR(Value("x"), 2, 1e-9) << text;
        EXPECT_NEAR(Value("y"), 1, 1e-9) << text;
        if (lines.size() > 4) {
            EXPECT_NEAR(Value("a"), 4, 1e-9) << text;
            EXPECT_NEAR(Value("b"), 2, 1e-9) << text;
        }
    }
}

TEST_F(IdealGasTextTest, SpecificHeatAtTheEndsOfARangeIsTakenInsideIt) {
    // cp of the published fits, cp = sum a (T/100 K)^n, at the two ends of each
    // range: no warning, and a difference of h good to 5e-5.
    struct Case {
        const char* gas;
        double low, high;
        double a[4], n[4];
        double molarMass;
    };
    const Case cases[] = {
        {"N2", 250, 3500, {39.06, -512.79, 1072.7, -820.4}, {0, -1.5, -2, -3}, 28.013},
        {"CH4", 250, 3500, {-672.87, 439.74, -24.875, 323.88}, {0, 0.25, 0.75, -0.5}, 16.043},
        {"C2H6", 250, 1500, {6.895, 17.26, -0.6402, 0.00728}, {0, 1, 2, 3}, 30.07},
        {"H2", 250, 3500, {56.505, -702.74, 1165.0, -560.7}, {0, -0.75, -1, -1.5}, 2.016},
    };
    for (const Case& c : cases) {
        const std::string g = c.gas;
        Solve(Text({"$UNITS SI K kPa", "cpLow = SpecHeat(" + g + ", T=" + std::to_string(c.low) + ")",
                    "cpHigh = SpecHeat(" + g + ", T=" + std::to_string(c.high) + ")"}));
        ASSERT_EQ(ErrorCode, 0) << g << ": " << MessageShown();
        for (const double t : {c.low, c.high}) {
            double cp = 0;
            for (int k = 0; k < 4; ++k) cp += c.a[k] * std::pow(t / 100, c.n[k]);
            cp /= c.molarMass;
            EXPECT_NEAR(Value(t == c.low ? "cpLow" : "cpHigh"), cp, cp * 5e-5) << g << " at " << t;
        }
    }
    // Air's range ends at 100 K and 3500 K; its cp there is its own fit's.
    Solve(Text({"$UNITS SI K kPa", "cpLow = SpecHeat(Air, T=100)", "cpHigh = SpecHeat(Air, T=3500)"}));
    EXPECT_EQ(ErrorCode, 0) << MessageShown();
}

TEST_F(IdealGasTextTest, AirBelowItsFitIsNoHotterThanAtRoomTemperature) {
    // Below 10 K the fit is replaced by a tiny value. An ideal gas of cp 1.005
    // kJ/kg-K with the program's 300.43 kJ/kg at 300 K has about 4 kJ/kg at 5 K.
    for (const char* units : {"$UNITS SI K kPa", "$UNITS SI K kPa MOLAR"}) {
        EXPECT_EQ(ErrorOf({units, "h = Enthalpy(Air, T=5)", "h300 = Enthalpy(Air, T=300)"}), WarnComposed);
        EXPECT_EQ(MessageText,
                  "Air property correlations may not be accurate for temperatures outside of the range 100<T<3500 K");
        const double perKg = std::string(units).find("MOLAR") != std::string::npos ? 28.9669 : 1;
        EXPECT_NEAR(Value("h") / perKg, 4, 5) << units;
        EXPECT_LT(Value("h"), Value("h300"));
    }
}

TEST_F(IdealGasTextTest, SubstancesNamedByStringVariables) {
    // The name is matched whatever its case; each evaluation of MolarMass builds the
    // object of the substance the string names at that moment.
    Solve(Text({"$UNITS SI K kPa", "F$ = 'co2'", "G$ = 'AIR'", "M = MolarMass(F$)", "h = Enthalpy(G$, T=300)",
                "n = MolarMass(G$)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_EQ(Value("M"), 44.01);
    EXPECT_EQ(Value("n"), 28.9669);
    EXPECT_NEAR(Value("h"), 300.43, 0.005);
    EXPECT_EQ(ErrorOf({"F$ = 'DEFER'", "M = MolarMass(F$)"}), ErrUnknownSubstance);
    EXPECT_EQ(MessageShown(), "DEFER is not a recognized substance name.");
}

}  // namespace
}  // namespace qel::test
