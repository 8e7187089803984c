// The unit check of whole models: each case is an Equations text compiled as the
// Check Units command compiles it, then checked equation by equation.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "core/compiler/CharacterSets.h"
#include "core/compiler/PostfixCompiler.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/functions/FluidObject.h"
#include "core/settings/Settings.h"
#include "core/units/UnitCheck.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"
#include "support/HandBuiltModel.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class UnitCheckTest : public test::SolvedTextTest {
protected:

    // Compiles the text as Check Units does (quietly, without solving), as a new
    // model: the units of an earlier case's variables must not carry over.
    void Compile(const std::string& text) {
        ResetModel();
        UnitSettings = units_;
        editor_.SetText(text);
        ClearErrorState();
        CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::QuietCheck});
        ASSERT_LE(ErrorCode, 0) << MessageText;
    }
    // The messages of the check, one per equation whose units do not agree.
    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const TUnitCheckProblem& p : CheckMainProgramUnits()) messages.push_back(p.Message);
        return messages;
    }
    std::vector<std::string> Check(const std::string& text) {
        Compile(text);
        return Messages();
    }

    TUnitSettings units_;  // the model's unit settings: SI, C, kPa, degrees unless a test changes them
};

struct TCase {
    const char* text;
    const char* message;  // "" when the units agree or the equation is not checked
};

void ExpectMessages(const std::vector<std::string>& got, const TCase& c) {
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(got.empty()) << c.text << "\n  got: " << (got.empty() ? "" : got[0]);
    } else {
        ASSERT_EQ(got.size(), 1u) << c.text;
        EXPECT_EQ(got[0], c.message) << c.text;
    }
}

TEST_F(UnitCheckTest, SumsProductsAndPowersCompareDimensionsThenFactors) {
    const TCase cases[] = {
        {"y = 5 \"[m]\"\r\nx = y + 2 \"[m]\"", ""},
        {"y = 5 \"[m]\"\r\nx = y + 2 \"[s]\"", "The dimensions of x [s] and y+2 [m] are inconsistent."},
        // A number on the left of "+" is compared; on the right it never is.
        {"y = 5 \"[m]\"\r\nx = 2 + y \"[m]\"", "The dimensions of 2 [dimensionless] and y [m] are inconsistent."},
        {"x = 3 \"[m]\"\r\ny = 4 \"[s]\"\r\n0 = x - y", "The dimensions of x [m] and y [s] are inconsistent."},
        // 0 = x - y is not flagged for its dimensionless left side.
        {"x = 3 \"[m]\"\r\ny = 4 \"[m]\"\r\n0 = x - y", ""},
        {"y = 5 \"[m]\"\r\nx = y + 2 \"[ft]\"", "The units of x [ft] and y+2 [m] differ by a factor of 0.3048."},
        // An angle in radians is a plain number; one in degrees is not.
        {"a = 30 \"[rad]\"\r\nb = 1\r\nc = a + b", ""},
        {"a = 30 \"[deg]\"\r\nb = 1\r\nc = a + b", "The dimensions of a [deg] and b [dimensionless] are inconsistent."},
        {"x = 3 \"[m]\"\r\nw = x^2 \"[s]\"", "The dimensions of w [s] and x^2 [m^2] are inconsistent."},
        {"x = 3 \"[m]\"\r\nw = x^2 \"[m^2]\"", ""},
        {"x = 3 \"[m]\"\r\nv = x^(-1) \"[s]\"", "The dimensions of v [s] and x^(-1) [m^(-1)] are inconsistent."},
        {"x = 3 \"[m]\"\r\nw = x^0.5",
         "This equation has variables raised to a fractional power;  unit consistency was not checked."},
        {"x = 3\r\nw = 2^x", ""},
        // An exponent set by the model counts with its value; one still to be solved
        // for cannot decide the units, so the equation is not checked.
        {"x = 3 \"[m]\"\r\nn = 2\r\nw = x^n \"[m^2]\"", ""},
        {"x = 3 \"[m]\"\r\nw = x^n \"[m^2]\"",
         "This equation has variables raised to a fractional power;  unit consistency was not checked."},
        {"x = 3 \"[m]\"\r\nw = x^1000^1000^1000",
         "This equation has variables raised to a fractional power;  unit consistency was not checked."},
        {"z = 2 \"[s]\"\r\ny = 3\r\nx = y^z", "The exponent has units of s but it should be [dimensionless]."},
        {"a = 4 \"[kJ/kg]\"\r\nb = 2 \"[kg]\"\r\nc = a*b \"[s]\"",
         "The dimensions of c [s] and a*b [(kJ/kg)*kg] are inconsistent."},
        {"a = 4 \"[kJ/kg]\"\r\nb = 2 \"[kg]\"\r\nc = a*b \"[kJ]\"", ""},
        {"b = 2 \"[kg]\"\r\nc = 2/b \"[s]\"", "The dimensions of c [s] and 2/b [1/kg] are inconsistent."},
        // Named constants bring their units.
        {"t = 2 \"[s]\"\r\nv = g# * t \"[m/s]\"", ""},
        {"t = 2 \"[s]\"\r\nv = g# * t \"[m]\"", "The dimensions of v [m] and g#*t [(m/s^2)*s] are inconsistent."},
        // Units naming a string variable are that variable's text.
        {"U$ = 'm'\r\nx = 3 \"[U$]\"\r\ny = x + 1 \"[s]\"", "The dimensions of y [s] and x+1 [m] are inconsistent."},
        // One variable and no function with units of its own: nothing to compare.
        {"x = 3 \"[XYZ]\"", ""},
    };
    for (const TCase& c : cases) ExpectMessages(Check(c.text), c);
}

TEST_F(UnitCheckTest, UnitsThatDoNotParseNameTheirVariable) {
    std::vector<std::string> got = Check("T = 300 \"[XYZ]\"\r\nx = T + 1 \"[K]\"");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "XYZ appearing in variable T is not a recognized unit.  If you wish, you can add this unit "
                      "definition to the Units file.");
    // A malformed unit: the parser's own message.
    got = Check("T = 300 \"[m/s/s]\"\r\nx = T + 1 \"[K]\"");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], LoadMessageText(ErrTwoDivisions));
}

// The check runs on what was compiled and never stops it: a model whose units
// disagree still solves.
TEST_F(UnitCheckTest, DisagreeingUnitsDoNotStopASolve) {
    Solve("y = 5 \"[m]\"\r\nx = y + 2 \"[s]\"");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("x"), 7);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(UnitCheckTest, AFiftyFirstStackEntryIsReported) {
    // y, then fifty x's before the first "+": 51 entries.
    std::string sum = "x";
    for (int i = 1; i < 50; ++i) sum = "x+(" + sum + ")";
    const std::vector<std::string> got = Check("x = 1 \"[m]\"\r\ny = " + sum + " \"[m]\"");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], LoadMessageText(ErrStackLimit));
    // Forty-nine x's fit.
    sum = "x";
    for (int i = 1; i < 49; ++i) sum = "x+(" + sum + ")";
    EXPECT_TRUE(Check("x = 1 \"[m]\"\r\ny = " + sum + " \"[m]\"").empty());
}

TEST_F(UnitCheckTest, BuiltInFunctionsDemandAndGiveUnits) {
    const TCase cases[] = {
        {"x = 3 \"[m]\"\r\ny = EXP(x)", "The argument to Exp should be [dimensionless] but its units are [m]."},
        // Dimensions are tested before the factor.
        {"x = 3 \"[cm]\"\r\ny = LN(x)", "The argument to Ln should be [dimensionless] but its units are [cm]."},
        {"a = 3 \"[ft]\"\r\nb = 2 \"[m]\"\r\ny = LN(a/b)",
         "The argument of the Ln function (a/b) has units that differ by a factor of 0.3048."},
        {"a = 3 \"[m]\"\r\nb = 2 \"[m]\"\r\ny = LN(a/b)", ""},
        {"x = 3\r\ny = SIN(x)", "The argument to sin should be [deg] but its units are [dimensionless]."},
        {"x = 3 \"[deg]\"\r\ny = SIN(x)", ""},
        {"x = 2\r\ny = x*SIN(30)", ""},
        {"A = 4 \"[m^2]\"\r\nL = SQRT(A) \"[m]\"", ""},
        {"A = 4 \"[m^2]\"\r\nL = SQRT(A) \"[s]\"", "The dimensions of L [s] and A [sqrt(m^2)] are inconsistent."},
        {"V = 4 \"[m^3]\"\r\nL = SQRT(V) \"[m]\"",
         "This equation has variables raised to a fractional power;  unit consistency was not checked."},
        {"x = 3\r\ny = 2^SQRT(x)", ""},
        // The last argument sets the units; a number there compares nothing.
        {"x = 3 \"[m]\"\r\nz = MAX(x, 0) \"[m]\"", ""},
        {"x = 3 \"[m]\"\r\nz = MAX(0, x)", "The argument to Max( ) should be [m] but its units are [dimensionless]."},
        {"x = 3 \"[m]\"\r\nw = 2 \"[m]\"\r\nz = MIN(x, w) \"[s]\"",
         "The dimensions of z [s] and Min( ) [m] are inconsistent."},
        // IF takes the units of the branch its checked values choose.
        {"a = 1\r\nb = 2\r\nx = 3 \"[m]\"\r\nz = 4 \"[s]\"\r\ny = IF(a, b, x, z, z) \"[m]\"", ""},
        {"a = 3\r\nb = 2\r\nx = 3 \"[m]\"\r\nz = 4 \"[s]\"\r\ny = IF(a, b, x, z, z) \"[m]\"",
         "The dimensions of y [m] and z [s] are inconsistent."},
        {"x = 3 \"[m]\"\r\ny = 2 \"[s]\"\r\nz = y*ROUND(x) \"[s]\"", ""},
        {"x = 3 \"[m]\"\r\ny = BESSEL_J0(x)", "The argument to J0 should be [dimensionless] but its units are [m]."},
        {"x = 3 \"[m]\"\r\ny = ERF(x)", "The argument to Erf should be [dimensionless] but its units are [m]."},
        {"x = 3 \"[ft]\"\r\ny = x * CONVERT(ft, m) \"[m]\"", ""},
        {"x = 3 \"[ft]\"\r\ny = x * CONVERT(ft, m) \"[ft]\"",
         "The units of y [ft] and x*0.3048 [ft*(m/ft)] differ by a factor of 0.3048."},
        // In degree mode the inverse functions give degrees.
        {"x = 0.5\r\ny = ARCSIN(x) \"[deg]\"", ""},
        {"x = 0.5\r\ny = ARCSIN(x) \"[rad]\"", "The units of y [rad] and arcsin(x) [deg] differ by a factor of 57.3."},
        {"v = 3 \"[m/s]\"\r\ny = INTEGRAL(v, t, 0, 10) \"[m/s]\"", ""},
    };
    for (const TCase& c : cases) ExpectMessages(Check(c.text), c);
}

TEST_F(UnitCheckTest, AnIntegralHasTheUnitsOfIntegrandTimesVariable) {
    Compile("v = 3 \"[m/s]\"\r\ny = INTEGRAL(v, t, 0, 10) \"[m]\"");
    Var("t")->Units = "s";
    EXPECT_TRUE(Messages().empty());
    Var("y")->Units = "s";
    const std::vector<std::string> got = Messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "The dimensions of y [s] and Integral(v,t) [(m/s)*s] are inconsistent.");
}

TEST_F(UnitCheckTest, RadiansModeExpectsRadians) {
    units_.Radians = 1;
    units_.AngleFactor = RadiansAngleFactor;
    const TCase cases[] = {
        {"x = 3 \"[deg]\"\r\ny = SIN(x)", "The argument to sin should be [rad] but its units are [deg]."},
        {"x = 3 \"[rad]\"\r\ny = SIN(x)", ""},
        {"x = 0.5\r\ny = ARCSIN(x) \"[rad]\"", ""},
    };
    for (const TCase& c : cases) ExpectMessages(Check(c.text), c);
}

TEST_F(UnitCheckTest, PropertyInputsMustBeInTheUnitsOfTheUnitSystem) {
    const TCase cases[] = {
        // Temperatures are compared by name: a factor cannot tell C from K.
        {"t = 100 \"[F]\"\r\nh = Enthalpy(Steam, T=t, P=100)",
         "Enthalpy expects a temperature input with units of [C] but the units are [F]."},
        {"t = 100 \"[K]\"\r\nh = Enthalpy(Steam, T=t, P=100)",
         "Enthalpy expects a temperature input with units of [C] but the units are [K]."},
        {"t = 100 \"[C]\"\r\nh = Enthalpy(Steam, T=t, P=100) \"[kJ/kg]\"", ""},
        {"t = 100 \"[C]\"\r\nh = Enthalpy(Steam, T=t, P=100) \"[Btu/lb_m]\"",
         "The units of h [Btu/lb_m] and Enthalpy [kJ/kg] differ by a factor of 2.326."},
        {"p = 100 \"[psia]\"\r\nh = Enthalpy(Steam, T=100, P=p)",
         "Enthalpy expects a pressure input with units of [kPa] but the units are [psia]."},
        {"p = 100 \"[kPa]\"\r\nh = Enthalpy(Steam, T=100, P=p) \"[kJ/kg]\"", ""},
        {"h = 2 \"[Btu/lb_m]\"\r\nT = Temperature(Steam, h=h, P=100)",
         "Temperature expects a enthalpy input with units of [kJ/kg] but the units are [Btu/lb_m]."},
        // A quality counts as a number and is compared with nothing.
        {"h = 400 \"[kJ/kg]\"\r\nx = Quality(Steam, P=100, h=h) \"[m]\"", ""},
        {"t = 100 \"[C]\"\r\nmu = Viscosity(Steam, T=t, P=100) \"[kg/m-s]\"", ""},
        {"t = 100 \"[C]\"\r\nmu = Viscosity(Steam, T=t, P=100) \"[m]\"",
         "The dimensions of mu [m] and Viscosity [kg/m-s] are inconsistent."},
        {"M = MolarMass(Steam) \"[kg]\"", "The dimensions of M [kg] and MolarMass [g/gmol] are inconsistent."},
        {"M = MolarMass(Steam) \"[kg/kmol]\"", ""},
        // The cursor follows the calls: the second call's inputs are checked with its own kinds.
        {"t = 100 \"[C]\"\r\np = 100 \"[psia]\"\r\nd = Density(Steam, T=t, P=100) + Density(Steam, P=p, T=t) \"[kg/m^3]\"",
         "Density expects a pressure input with units of [kPa] but the units are [psia]."},
    };
    for (const TCase& c : cases) ExpectMessages(Check(c.text), c);
}

TEST_F(UnitCheckTest, PropertyUnitsFollowTheUnitSystem) {
    units_.UnitSystem = 1;  // English, F, psia
    const TCase cases[] = {
        {"t = 100 \"[C]\"\r\nh = Enthalpy(Steam, T=t, P=100)",
         "Enthalpy expects a temperature input with units of [F] but the units are [C]."},
        {"t = 100 \"[F]\"\r\nh = Enthalpy(Steam, T=t, P=100) \"[Btu/lb_m]\"", ""},
        {"t = 100 \"[F]\"\r\nmu = Viscosity(Steam, T=t, P=100) \"[lb_m/ft-hr]\"", ""},
    };
    for (const TCase& c : cases) ExpectMessages(Check(c.text), c);
}

// The table functions, on code as the table compiler lays it out (sub-opcode, table,
// row, column, name flag for LOOKUP), reading a lookup file in memory.
class TableUnitCheckTest : public UnitCheckTest {
protected:
    void SetUp() override {
        UnitCheckTest::SetUp();
        ResetModel();
        UnitSettings = units_;
        model_.UseMainModule();
        y_ = model_.Unknown("y");
        file_ = new TLookupFile;
        file_->FileName = "/data/flight.lkt";
        file_->Position = 1;
        file_->Cols = 3;
        file_->Columns = Column(1, "Time", "s", false);
        file_->Columns->Next = Column(2, "Dist", "[m]", false);
        file_->Columns->Next->Next = Column(3, "Note", "m", true);
        LookupFiles = file_;
    }
    void TearDown() override {
        LookupFiles = nullptr;
        FreeLookupFile(file_);
        UnitCheckTest::TearDown();
    }
    static TLookupColumn* Column(int32_t number, const char* name, const char* units, bool text) {
        auto* c = new TLookupColumn;
        c->Number = number;
        c->Name = name;
        c->Units = units;
        c->IsString = text ? 1 : 0;
        return c;
    }
    // y = the call, with y in the given units; a column text becomes a string constant.
    std::string CheckCall(const std::string& units, const std::string& words, const std::string& columnText = "") {
        ClearErrorState();
        DisposeEquationChain(MainModule->FirstEquation);
        MainModule->NumEquations = 0;
        model_.tail_ = nullptr;
        model_.Var(y_).Units = units;
        TEquationRecord* e = model_.Eq("@y " + words + " =");
        if (!columnText.empty()) e->StringConstants.push_back(PoolString(columnText));
        CheckEquationUnits(e);
        return ErrorCode == 0 ? std::string() : MessageText;
    }

    test::HandBuiltModel model_;
    int32_t y_ = 0;
    TLookupFile* file_ = nullptr;
};

TEST_F(TableUnitCheckTest, LookupTakesTheUnitsOfItsColumn) {
    const std::string column = std::to_string(tkStringConstant);
    struct Case {
        const char* units;
        std::string words;
        const char* columnText;
        std::string message;
    };
    const Case cases[] = {
        // Column 2 given as #2; its units are stored in brackets.
        {"m", "c1 c1 c3 #" + column + " c1 #244", "#2", ""},
        {"s", "c1 c1 c3 #" + column + " c1 #244", "#2", "The dimensions of y [s] and Lookup() [m] are inconsistent."},
        // By name.
        {"m", "c1 c1 c3 #" + column + " c1 #244", "time", "The dimensions of y [m] and Lookup() [s] are inconsistent."},
        // A column number computed by the equation.
        {"s", "c1 c1 c3 c1 c0 #244", "", ""},
        // A text column has no units.
        {"", "c1 c1 c3 c3 c0 #244", "", ""},
        {"m", "c1 c1 c3 #" + column + " c1 #244", "Speed", "A column with the name Speed was not found."},
        {"m", "c1 c1 c3 c9 c0 #244", "", LoadMessageText(ErrLookupFileRead)},
        // Files that are not loaded, and the windows, which are not open.
        {"m", "c1 c7 c3 c2 c0 #244", "", LoadMessageText(ErrNoLookupTable)},
        {"m", "c1 c0 c3 c2 c0 #244", "", LoadMessageText(ErrNoLookupTable)},
        {"m", "c1 c-1 c3 c2 c0 #244", "", LoadMessageText(ErrNoParametricTable)},
        // LOOKUPCOL and LOOKUPROW give positions, pure numbers.
        {"", "c1 c1 c3 c5 #245", "", ""},
        {"m", "c1 c1 c2 c0 c5 #246", "", "The dimensions of y [m] and LookupRow() [dimensionless] are inconsistent."},
        // TABLEVALUE needs the Parametric table.
        {"m", "c1 c2 #252", "", LoadMessageText(ErrTableValueNoTable)},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckCall(c.units, c.words, c.columnText), c.message) << c.words;
}

// The units of a FUNCTION's, a MODULE's or an external routine's result are not
// known here: an equation calling one is not checked.
TEST_F(TableUnitCheckTest, EquationsCallingRoutinesAreNotChecked) {
    const std::string call = " #" + std::to_string(tkArgSeparator) + " c1 #";
    EXPECT_EQ(CheckCall("m", "c2" + call + std::to_string(tkUserFunction)), "");
    EXPECT_EQ(CheckCall("m", "c2" + call + std::to_string(tkExternalFunction)), "");
    EXPECT_EQ(CheckCall("m", "c2 c1 #" + std::to_string(OpcodeExp) + " +"), "");  // one variable, nothing with units
    model_.Unknown("x");
    model_.Var("x").Units = "s";
    EXPECT_EQ(CheckCall("m", "@x #" + std::to_string(OpcodeExp) + " c1 +"),
              "The argument to Exp should be [dimensionless] but its units are [s].");
}

}  // namespace
}  // namespace qel
