// The Martin-Hou refrigerants in equations: published and file check values of every
// record, the reference states, in the English units the records are written in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "properties/fluids/MartinHouFileChecks.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

const std::string kEnglish = "$UNITS ENG F PSIA MASS";

class MartinHouTextTest : public PropertyTextTest {};

TEST_F(MartinHouTextTest, WorkedValues) {
    Solve(Text({kEnglish, "p1 = Pressure(R134a, T=32, x=0)", "p2 = Pressure(R12, T=32, x=0)",
                "p3 = Pressure(R11, T=32, x=0)", "p4 = Pressure(Ammonia, T=32, x=0)",
                "d4 = Density(Ammonia, T=32, x=0)", "h4 = Enthalpy(Ammonia, T=32, x=1)",
                "p5 = Pressure(R410A, T=32, x=0)", "p6 = Pressure(R410A, T=32, x=1)",
                "h5 = Enthalpy(R410A, T=32, x=0)", "h7 = Enthalpy(R407C, T=32, x=0)",
                "p8 = Pressure(R717, T=32, x=0)", "m = MolarMass(R290)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("p1"), 42.50, 0.005);
    EXPECT_NEAR(Value("p2"), 44.735, 0.0005);  // 308.6 kPa in the handbook
    EXPECT_NEAR(Value("p3"), 5.8273, 0.00005);
    EXPECT_NEAR(Value("p4"), 62.2918, 0.00005);
    EXPECT_NEAR(Value("d4"), 39.862, 0.0005);
    EXPECT_NEAR(Value("h4"), 619.61, 0.005);
    EXPECT_NEAR(Value("p5"), 115.853, 0.0005);
    EXPECT_NEAR(Value("p6"), 115.505, 0.0005);
    EXPECT_NEAR(Value("h5"), 24.26958, 0.000005);
    EXPECT_NEAR(Value("h7"), 23.05984, 0.000005);  // with R407C's refitted latent heat
    EXPECT_EQ(Value("p8"), Value("p4"));
    EXPECT_NEAR(Value("m"), 44.097, 1e-12);
}

// The files' "Saturated states" tables, record values, at -40, 0, 32, 77, 100 and 140 F.
TEST_F(MartinHouTextTest, SaturatedStatesOfTheFiles) {
    std::string text = kEnglish + "\r\n";
    int row = 0;
    for (const TMartinHouSaturatedCheck& c : MartinHouSaturatedChecks) {
        const std::string at = std::string("(") + c.substance + ", T=" + Num(static_cast<double>(c.t - 459.67L));
        const std::string n = std::to_string(++row);
        text += "pb" + n + " = Pressure" + at + ", x=0)\r\npd" + n + " = Pressure" + at + ", x=1)\r\n";
        text += "rf" + n + " = Density" + at + ", x=0)\r\nvg" + n + " = Volume" + at + ", x=1)\r\n";
        text += "hf" + n + " = Enthalpy" + at + ", x=0)\r\nsf" + n + " = Entropy" + at + ", x=0)\r\n";
        text += "hg" + n + " = Enthalpy" + at + ", x=1)\r\nsg" + n + " = Entropy" + at + ", x=1)\r\n";
    }
    Solve(text);
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    row = 0;
    for (const TMartinHouSaturatedCheck& c : MartinHouSaturatedChecks) {
        const std::string n = std::to_string(++row);
        SCOPED_TRACE(std::string(c.file) + " T = " + Num(static_cast<double>(c.t)) + " R");
        // The files print six significant digits (h and s of the liquid to 1e-5 and
        // 1e-6); their vapour volume is the exact root, the program's is within its
        // iteration's tolerance of 2e-5 in pressure.
        const auto near = [&](const std::string& name, long double expected, double relative, double absolute) {
            EXPECT_NEAR(Value(name + n), static_cast<double>(expected),
                        relative * std::fabs(static_cast<double>(expected)) + absolute)
                << name;
        };
        near("pb", c.pBubble, 6e-6, 0);
        near("pd", c.pDew, 6e-6, 0);
        near("rf", c.rhoF, 6e-6, 0);
        near("vg", c.vG, 3e-5, 0);
        near("hf", c.hF, 0, 6e-5);
        near("sf", c.sF, 0, 2e-6);
        near("hg", c.hG, 6e-6, 1e-3);
        near("sg", c.sG, 6e-6, 2e-6);
    }
}

TEST_F(MartinHouTextTest, ReferenceStateOfEveryRecord) {
    struct Case {
        const char* substance;
        double h, s;  // |h| and |s| of the saturated liquid at -40 F, as the files record them
    };
    // R14's critical point lies below -40 F.
    const Case cases[] = {{"R11", 0.0001, 1e-6},    {"R12", 0.0063, 0.000015},  {"R13", 0.0003, 1e-6},
                          {"R22", 0.0053, 0.000012}, {"R114", 0.0041, 0.00001}, {"R500", 0.0001, 1e-6},
                          {"R502", 0.1525, 0.000178}, {"R134a", 0.0054, 0.000014}, {"Ammonia", 5e-5, 5e-7},
                          {"R123", 5e-5, 5e-7},     {"Propane", 5e-5, 5e-7},    {"n-Butane", 5e-5, 5e-7},
                          {"R141b", 5e-5, 5e-7},    {"R407C", 5e-5, 5e-7},      {"R410A", 5e-5, 5e-7},
                          {"R404A", 5e-5, 5e-7}};
    for (const Case& c : cases) {
        Solve(Text({kEnglish, std::string("h = Enthalpy(") + c.substance + ", T=-40, x=0)",
                    std::string("s = Entropy(") + c.substance + ", T=-40, x=0)"}));
        ASSERT_EQ(ErrorCode, 0) << c.substance << ": " << MessageShown();
        EXPECT_NEAR(Value("h"), 0, c.h + 5e-5) << c.substance;
        EXPECT_NEAR(Value("s"), 0, c.s + 5e-7) << c.substance;
    }
}

}  // namespace
}  // namespace qel::test
