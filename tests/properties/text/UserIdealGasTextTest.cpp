// A user's ideal gas (.IDG file in USERLIB beside the program) in equations: the
// gas is known by the name on its file's first line, read once and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "core/errors/MessageIds.h"
#include "properties/text/UserGasTextTest.h"

namespace fs = std::filesystem;

namespace qel::test {
namespace {

using UserIdealGasTextTest = UserGasTextTest;

TEST_F(UserIdealGasTextTest, AFileWithN2sTermsGivesN2sProperties) {
    Solve(Text({"$UNITS SI K kPa MOLAR", "M = MolarMass(MyN2)", "h1 = Enthalpy(MyN2, T=700)",
                "h2 = Enthalpy(N2, T=700)", "s1 = Entropy(MyN2, T=1000, P=300)", "s2 = Entropy(N2, T=1000, P=300)",
                "cp1 = SpecHeat(MyN2, T=2500)", "cp2 = SpecHeat(N2, T=2500)", "mu1 = Viscosity(myn2, T=400)",
                "mu2 = Viscosity(N2, T=400)", "T1 = Temperature(MyN2, h=h1)", "s0 = Entropy(MyN2, T=298.15, P=100)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_EQ(Value("M"), 28.013);
    EXPECT_NEAR(Value("h1"), Value("h2"), 1e-8);
    EXPECT_NEAR(Value("s1"), Value("s2"), 1e-10);
    EXPECT_NEAR(Value("cp1"), Value("cp2"), 1e-8);
    EXPECT_NEAR(Value("mu1"), Value("mu2"), 1e-15);
    EXPECT_NEAR(Value("T1"), 700, 1e-7);
    EXPECT_NEAR(Value("s0"), 191.502, 1e-9);
}

TEST_F(UserIdealGasTextTest, TheFileIsReadOnceAndKeptForTheRun) {
    Solve(Text({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=500)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    const double h = Value("h");
    // Gone or changed since: later objects of the gas are built from what was read.
    fs::remove(path_);
    Solve(Text({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=500)", "k = Conductivity(MyN2, T=500)",
                "G$ = 'MYN2'", "M = MolarMass(G$)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_EQ(Value("h"), h);
    EXPECT_GT(Value("k"), 0.03);
    EXPECT_EQ(Value("M"), 28.013);
}

TEST_F(UserIdealGasTextTest, AFileThatCannotBeReadNamesItsLineUntilItIsMended) {
    struct Case {
        int line;
        const char* text;
        int reported;
    };
    const Case cases[] = {
        {9, "-820.4 x", 9},  // a letter where the exponent stands
        {2, "0", 2},         // a molar mass of 0 would divide by zero
        {3, "0", 3},         // so would a temperature scale of 0
        {5, "200", 5},       // upper limit below the lower one
        {30, "", 37},        // the file ends early
    };
    for (const Case& c : cases) {
        WriteGas(c.line, c.text);
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=500)"}), ErrFileLine) << c.text;
        EXPECT_EQ(MessageShown(), "Error in reading " + path_ + " on line " + std::to_string(c.reported) + ".");
    }
    WriteGas();
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=500)"}), 0) << MessageShown();
    fs::remove(path_);
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=600)"}), 0) << MessageShown();
}

// A file far larger than a gas's few lines is not read into memory (sparse: no disk
// space taken); the gas's name on its first line is still known.
TEST_F(UserIdealGasTextTest, AFileLargerThanTheReadLimitIsRefusedWithItsMessage) {
    fs::resize_file(path_, std::uintmax_t{3} << 30);
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=500)"}), ErrFileTooLarge);
    EXPECT_EQ(MessageShown(), path_ + " is larger than 64 MB and was not read.");
}

TEST_F(UserIdealGasTextTest, OutsideItsLimitsTheGasWarnsWhenWarningsAreShown) {
    Preferences.ShowWarnings = 1;
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(MyN2, T=200)"}), WarnComposed);
    EXPECT_EQ(MessageText,
              "MyN2 property correlations may not be accurate for temperatures outside of the range 250<T<3500 K.  "
              "This message can be suppressed by unselecting Display Warning Messages in the Preferences dialog.");
    EXPECT_EQ(ErrorOf({"$WARN OFF", "$UNITS SI K kPa", "h = Enthalpy(MyN2, T=190)"}), 0);
}

}  // namespace
}  // namespace qel::test
