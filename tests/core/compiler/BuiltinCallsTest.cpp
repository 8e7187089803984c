/*
 * Tests how calls of built-in functions are compiled: a statement goes in as text and comes out as
 * a postfix token stream, which is compared in printed form or evaluated. Other checks cover what
 * a call leaves beside its tokens (list records, constants, integral references, registered
 * integration variables) and the codes and texts of errors. Units, window services and table forms
 * are global, so a test sets them before it compiles and the fixture's TearDown clears them. The
 * last test compiles random call texts and checks what must hold after each.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/SumProduct.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/model/IntegralCall.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/text/StringPool.h"
#include "core/units/UnitConversion.h"
#include "core/units/UnitTable.h"
#include "CallCompilerFixture.h"
#include "core/compiler/DuplicateBlocks.h"
#include "core/model/TableWindows.h"

namespace qel {
namespace {

class BuiltinCallsTest : public test::CallCompilerTest {
protected:
    // Runs after the test body's locals are gone, so the editor and table objects that tests
    // install by address are already destroyed here. Their pointers are dropped before anything
    // else can follow them, and the base class cleans up last.
    void TearDown() override {
        DisposeUnitList();
        InstallEquationWindowServices(nullptr);
        InstallMainWindowServices(nullptr);
        TableForms = {};
        ParametricColumnVars.clear();
        CallCompilerTest::TearDown();
    }
    // The program folder has to be set before the load, so that the unit list comes from the test
    // data folder.
    void LoadShippedUnits() {
        platform_.programFolder = test::ProgramDataFolder();
        LoadUnitList();
    }
    // The tests rely on equal texts sharing one pool index: the number pooled here for the
    // expected code is the one the compiler gets for the same text.
    std::string Pooled(const std::string& text) { return std::to_string(PoolString(text)); }
};

TEST_F(BuiltinCallsTest, CallsCompileToTheirOpcodeAfterTheArguments) {
    // The code is postfix. In "y X 228 X 229 5 7" the sine and cosine each follow their argument,
    // 5 adds the two results and 7 ends the statement. A 4 follows each argument of a call after
    // the first, so IF with five arguments has four of them.
    struct Case {
        std::string statement;
        std::string code;
    };
    // In an indexed sum the index is replaced by its value term by term: X[i+1]*i for i = 1 to 2
    // becomes X[2] 1 8 and X[3] 2 8, then 5 adds them. A list function instead keeps its items as
    // arguments and puts their count before the opcode, 3 for MAX(A, B, C).
    const Case cases[] = {
        {"y = SIN(X)", "y X 228 7"},
        {"y = sin(x) + Cos(X)", "y X 228 X 229 5 7"},
        // A sub-opcode is a new first argument.
        {"y = ROUND(X)", "y 1 X 4 247 7"},
        {"y = ARCCOSH(X)", "y 3 X 4 247 7"},
        {"y = STEP(X-1)", "y 10 X 1 6 4 247 7"},
        {"y = BESSEL_J0(X)", "y 3 X 4 200 7"},
        {"y = IF(A, B, 1, 2, 3)", "y A B 4 1 4 2 4 3 4 204 7"},
        {"Y$ = CONCAT$(A$, B$)", "Y$ 1 A$ 4 B$ 4 249 7"},
        {"y = 2*pi", "y 2 3.14159265359 8 7"},
        // List functions take their count as the last argument.
        {"y = MAX(A, B, C)", "y 2 A 4 B 4 C 4 3 4 233 7"},
        {"y = AVERAGE(A, B)", "y 3 A 4 B 4 2 4 233 7"},
        {"y = SUM(X[1..5])", "y 4 X[1] X[2] X[3] X[4] X[5] 4 5 4 233 7"},
        {"y = SUM(A, B)", "y 4 A 4 B 4 2 4 233 7"},
        // Indexed sums and products are expanded into their terms.
        {"y = SUM(X[i], i=1, 3)", "y 195 X[1] X[2] 5 X[3] 5 197 197 4 7"},
        {"y = PRODUCT(X[j], j=1, 2) * 2", "y 196 X[1] X[2] 8 197 197 4 2 8 7"},
        {"y = SUM(X[i+1]*i, i=1, 2)", "y 195 X[2] 1 8 X[3] 2 8 5 197 197 4 7"},
        {"y = UNITSYSTEM('Mass')", "y 3 248 7"},
        {"y = UNITSYSTEM('english')", "y 2 248 7"},
        {"y = UNITSYSTEM('C')", "y 11 248 7"},
        {"y = UnitSystem('kPa')", "y 7 248 7"},
        // Without the table code installed the arguments stay as written.
        {"y = TABLEVALUE(1, 2)", "y 1 2 4 252 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Code(c.statement), c.code) << c.statement;
}

TEST_F(BuiltinCallsTest, ListFunctionsRecordTheirArguments) {
    // Two list calls in one statement give two records, chained through Next in the order they are
    // written.
    TEquationRecord* eq = Compile("y = MAX(A, B, C) + MIN(X[1..2])");
    ASSERT_NE(eq, nullptr);
    ASSERT_NE(eq->ListRecords, nullptr);
    EXPECT_EQ(eq->ListRecords->Name, "MAX");
    EXPECT_EQ(eq->ListRecords->Kind, -3);
    EXPECT_EQ(eq->ListRecords->Items, (std::vector<int32_t>{0, 0, 0}));
    ASSERT_NE(eq->ListRecords->Next, nullptr);
    EXPECT_EQ(eq->ListRecords->Next->Name, "MIN");
    // The range X[1..2] is one written argument but two items: its first element is recorded as 0
    // and the next as -1, whereas the three separate arguments of MAX above are all 0.
    EXPECT_EQ(eq->ListRecords->Next->Items, (std::vector<int32_t>{0, -1}));
}

TEST_F(BuiltinCallsTest, WrongCallsGiveTheirMessages) {
    struct Case {
        std::string statement;
        int32_t message;
    };
    // The term limit lies between the 200000 refused here and the 100000 terms that the evaluation
    // test below accepts.
    const Case cases[] = {
        {"y = SIN(X, Y)", ErrArgumentCount},
        {"y = ROUND(1, 2)", ErrArgumentCount},
        {"y = IF(1, 2, 3)", ErrArgumentCount},
        {"y = SIN(X[1..3])", ErrArgumentCount},  // a range is three arguments
        {"y = CONVERTTEMP(C, F)", ErrArgumentCount},
        {"y = SUM(X[i], i=3, 1)", ErrSumLimitsReversed},
        {"y = SUM(SUM(X[i,j], j=1, 2), i=1, 2)", ErrNestedSum},
        {"y = PRODUCT(X[1..3])", ErrSumForm},
        {"y = SUM(X[i], i=1, Q)", ErrBadLimit},
        {"y = SUM(X[i], i=1, 200000)", ErrStackLimit},  // more terms than an expansion takes
        {"y = UNITSYSTEM(Mass)", ErrUnitSystemArgument},
        {"y = UNITSYSTEM('XY')", ErrUnitSystemArgument},
        {"y = UNITSYSTEM('')", ErrUnitSystemArgument},
        {"y = LOOKUP(1)", ErrLookupFormat},
        {"y = LOOKUPCOL(1, 2, 3, 4)", ErrLookupColFormat},
        {"y = LOOKUPROW(1)", ErrLookupRowFormat},
        {"y = INTEGRAL(x, t, 0)", ErrIntegralArguments},
        {"y = INTEGRAL(x)", ErrIntegralArguments},
        {"y = INTEGRAL(x, 2*t, 0, 1)", ErrIntegralVariable},
        {"y = MAX(2*X[1..3])", ErrSyntax},  // a range only as a whole argument
        {"y = NOSUCHF(3)", ErrNotDefined},
        {"y = Duplicate(3)", ErrNotDefined},
    };
    for (const Case& c : cases) {
        Compile(c.statement);
        EXPECT_EQ(ErrorCode, c.message) << c.statement;
        // A failed call must leave no expansion queued, or its remaining terms would still be
        // waiting when the next statement is compiled.
        EXPECT_EQ(CurrentCompile().Expansions.First, nullptr) << c.statement;
    }
    // The message spells the function name in lower case, however the statement wrote it, and
    // gives the number of arguments expected, not the number found.
    Compile("y = SIN(X, Y)");
    EXPECT_EQ(MessageText, "The sin function should have 1 argument(s).");
    Compile("y = IF(1, 2, 3)");
    EXPECT_EQ(MessageText, "The if function should have 5 argument(s).");
    Compile("y = SUM(X[i], i=1, Q)");
    EXPECT_NE(MessageText.find("limit in the SUM command"), std::string::npos) << MessageText;
}

// The text goes to the front wherever it was written, so ERROR(X, 'too small') and ERROR('too
// small', X) share one layout. Without a text the first argument is 0, and a string variable is
// announced by 0 1 6, which is 0 - 1 = -1, with the variable itself as the next argument.
TEST_F(BuiltinCallsTest, ErrorTakesItsTextAsAPoolIndex) {
    struct Case {
        std::string statement;
        std::string code;
    };
    const Case cases[] = {
        {"y = ERROR('too big', X)", "y " + Pooled("too big") + " X 4 198 7"},
        {"y = ERROR(X, 'too small')", "y " + Pooled("too small") + " X 4 198 7"},
        {"y = ERROR('Stop')", "y " + Pooled("Stop") + " 198 7"},
        {"y = ERROR(X)", "y 0 X 4 198 7"},
        {"y = ERROR(R$, X)", "y 0 1 6 R$ 4 X 4 198 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Code(c.statement), c.code) << c.statement;
}

// When both units are known at compile time the factor is looked up then and stored as a constant.
// With an unfixed string variable the code carries 9999 in the factor's place and the conversion
// is left to run time.
TEST_F(BuiltinCallsTest, ConvertFactorIsComputedOnceAtFullPrecision) {
    LoadShippedUnits();
    std::string shown;
    const Extended footInMetres = GetConversionFactor("ft", "m", shown);
    TEquationRecord* eq = Compile("y = CONVERT('ft', 'm')");
    ASSERT_NE(eq, nullptr);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The constants are the factor and then the two unit texts, stored as pool index plus
    // FixedTextOffset. The factor is compared exactly, because a round trip through printed digits
    // would lose precision.
    ASSERT_EQ(eq->Constants.size(), 3u);
    EXPECT_EQ(eq->Constants[0], footInMetres);
    EXPECT_EQ(eq->Constants[1], PoolString("ft") + FixedTextOffset);
    EXPECT_EQ(eq->Constants[2], PoolString("m") + FixedTextOffset);
    EXPECT_EQ(Value("CONVERT('ft', 'm')"), footInMetres);
    EXPECT_EQ(Value("CONVERT(Btu/hr-ft^2-R, 'W/m^2-K')"), GetConversionFactor("Btu/hr-ft^2-R", "W/m^2-K", shown));

    // A string variable not yet fixed: the factor waits for run time.
    EXPECT_EQ(Code("y = CONVERT(A$, 'm')"), "y 9999 A$ 4 " + std::to_string(PoolString("m") + FixedTextOffset) + " 4 201 7");
    // Fixing B$ first lets the compiler read its value, so the same form of call that had to wait
    // with A$ now gets its factor at once.
    Compile("B$ = 'inch'");
    eq = Compile("y = CONVERT(B$, 'm')");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(eq->Constants[0], GetConversionFactor("inch", "m", shown));
    EXPECT_EQ(eq->Text.front(), '~');  // depends on B$'s value

    // Two different failures: known units of different dimensions, and a unit name that is not in
    // the list.
    Compile("y = CONVERT('ft', 'kg')");
    EXPECT_EQ(ErrorCode, ErrInconsistentUnits);
    Compile("y = CONVERT('ft', 'furlongs')");
    EXPECT_EQ(ErrorCode, ErrUnknownUnit);
}

// The scale letters are texts even without quotes, so a variable named C or F is not read here.
// Lower case is folded: 'c' gives the same token as C.
TEST_F(BuiltinCallsTest, ConvertTempTakesItsScalesAsFixedTexts) {
    const std::string c = std::to_string(PoolString("C") + FixedTextOffset);
    const std::string f = std::to_string(PoolString("F") + FixedTextOffset);
    EXPECT_EQ(Code("y = CONVERTTEMP(C, F, T)"), "y 2 " + c + " 4 " + f + " 4 T 4 250 7");
    EXPECT_EQ(Code("y = ConvertTemp('c', 'f', 100)"), "y 2 " + c + " 4 " + f + " 4 100 4 250 7");
}

TEST_F(BuiltinCallsTest, IntegralsAreNumberedAndRegistered) {
    // Both integrals run over x but differ in limits, and only the second has a step. The first
    // shows 999 in the step's place, the second its 0.1.
    TEquationRecord* eq = Compile("y = INTEGRAL(f, x, 0, 1) + INTEGRAL(g, x, 0, 2, 0.1)");
    ASSERT_NE(eq, nullptr);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Looked up after the compile, since it is the statement above that brings x into being.
    const int32_t x = FindVariable("x");
    const std::string ix = std::to_string(x);
    EXPECT_EQ(test::DumpTokens(*eq), "y 1 f 4 " + ix + " 4 88881 4 0 4 1 4 999 4 251 1 g 4 " + ix +
                                         " 4 88882 4 0 4 2 4 0.1 4 251 5 7");
    ASSERT_NE(eq->IntegralCalls, nullptr);
    ASSERT_NE(eq->IntegralCalls->Next, nullptr);
    EXPECT_EQ(eq->IntegralCalls->Id, FirstIntegralCallId);
    EXPECT_EQ(eq->IntegralCalls->Next->Id, FirstIntegralCallId + 1);
    EXPECT_EQ(eq->IntegralCalls->Variable, x);
    // Of two integrals over the same variable, the first one in the statement has Controls set and
    // the second does not.
    EXPECT_EQ(eq->IntegralCalls->Controls, 1);
    EXPECT_EQ(eq->IntegralCalls->Next->Controls, 0);
    EXPECT_EQ(Variable("x")->SolvePos, -3);
    // One entry for two calls: the module registers integration variables, not references. The
    // later integral over t therefore takes entry 1.
    EXPECT_EQ(CurrentModule->NumIntegrals, 1);
    EXPECT_EQ(CurrentModule->Integrals[0].Variable, x);
    EXPECT_EQ(eq->Text.front(), '~');
    // The integration variable cannot be fixed afterwards.
    Compile("x = 3");
    EXPECT_EQ(ErrorCode, ErrIntegrationVariableFixed);

    // Each statement numbers its own references from the first number.
    eq = Compile("z = INTEGRAL(h, t, 0, 1)");
    EXPECT_EQ(eq->IntegralCalls->Id, FirstIntegralCallId);
    EXPECT_EQ(CurrentModule->Integrals[1].Variable, FindVariable("t"));
}

TEST_F(BuiltinCallsTest, TheIntegralCodeRegistersTheVariablesWhenInstalled) {
    // Static, so that the lambda can reach it without a capture. It also outlives the test, hence
    // the clear before use in case the test runs again in the same process.
    static std::vector<int32_t> registered;
    registered.clear();
    CompileHooks.AssignIntegrationVariables = [](TModuleRecord* module) {
        // The reference is in the module's chain of equations by then.
        for (TEquationRecord* e = module->FirstEquation; e; e = e->Next) {
            for (TIntegralCall* c = e->IntegralCalls; c; c = c->Next) registered.push_back(c->Variable);
        }
    };
    Compile("y = INTEGRAL(f, x, 0, 1)");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(registered, std::vector<int32_t>{FindVariable("x")});
    // With the hook installed the compiler leaves registration to it. This hook only collects the
    // variables, so the module's own count stays at 0.
    EXPECT_EQ(CurrentModule->NumIntegrals, 0);
}

TEST_F(BuiltinCallsTest, SevenIntegrationVariablesAreTooMany) {
    // Each statement needs its own variable, t1 to t6, because a second integral over the same one
    // would not add to the count.
    for (int k = 1; k <= 6; ++k) {
        Compile("y" + std::to_string(k) + " = INTEGRAL(f, t" + std::to_string(k) + ", 0, 1)");
        ASSERT_EQ(ErrorCode, 0) << k;
    }
    Compile("y7 = INTEGRAL(f, t7, 0, 1)");
    EXPECT_EQ(ErrorCode, ErrTooManyIntegrationVariables);
    EXPECT_EQ(MessageText, "This equation attempts to exceed the limit of 6 integration variables.");
}

// An open Parametric table window; its columns come from ParametricColumnVars.
class OpenParametricTable : public TTableWindow {
public:
    int32_t Kind() const override { return ParametricTableKind; }
    // The cell methods are stubs that return blanks and drop writes; the test below needs only an
    // open window of the right kind.
    Extended GetMyCell(int32_t, int32_t, int32_t, std::string*, uint8_t*) override { return BlankValue; }
    void SetmyCell(int32_t, int32_t, int32_t, Extended, uint8_t) override {}
    std::string ColumnName(int32_t) const override { return {}; }
    bool IsStringColumn(int32_t) override { return false; }
};

// An integral without limits takes its range from a Parametric table, so its variable must be one
// of the table's columns. The test goes through no table, a check-only compile and an open table.
TEST_F(BuiltinCallsTest, TableIntegralNeedsAParametricColumn) {
    Compile("y = INTEGRAL(f, t)");
    EXPECT_EQ(ErrorCode, ErrTableIntegralColumn);
    EXPECT_EQ(MessageParams[1], "t");

    // While only checking, the missing column is tolerated: the reference is still marked as table
    // based, with column 0 for none.
    CheckOnly = 1;
    TEquationRecord* eq = Compile("y = INTEGRAL(f, t)");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(eq->IntegralCalls->TableBased, 1);
    EXPECT_EQ(eq->IntegralCalls->Column, 0);
    CheckOnly = 0;

    OpenParametricTable table;
    TableForms[ParametricTableKind] = &table;
    const int32_t t = FindVariable("t");
    // Columns count from 1, so t as the second entry is expected as column 2.
    ParametricColumnVars = {40, static_cast<int16_t>(t)};
    eq = Compile("y = INTEGRAL(f, t)");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(eq->IntegralCalls->Column, 2);
    EXPECT_EQ(test::DumpTokens(*eq), "y 1 f 4 " + std::to_string(t) + " 4 88881 4 251 7");
    // Not an integration variable of the equation-based kind.
    EXPECT_NE(Variable("t")->SolvePos, -3);
}

// The refusal comes from the place, not the form: the same four arguments are accepted in an
// equation outside a function.
TEST_F(BuiltinCallsTest, NoIntegralInsideAFunction) {
    OpenFunction("F", {"a"});
    Compile("F := INTEGRAL(a, b, 0, 1)");
    EXPECT_EQ(ErrorCode, ErrRoutineIntegral);
}

TEST_F(BuiltinCallsTest, SumIndexInUseByADuplicateIsRefused) {
    // A DUPLICATE block over j is open.
    std::string header = "DUPLICATE j=1,2";
    // The block must be open before the sum is compiled, as the clash is with an index in use at
    // that moment. Case does not matter in the call, and the message shows the name as J.
    ASSERT_TRUE(HandleDuplicateStatement(header));
    Compile("y = Sum(X[j], j=1, 2)");
    EXPECT_EQ(ErrorCode, ErrDuplicateIndexUsed);
    EXPECT_EQ(MessageText,
              "Variable J is currently being used as an index in a Duplicate statement.  To avoid confusion, "
              "please use a loop variable name other than J in the Sum function.");
    // Only the clashing name is refused: a sum over k still expands while the block over j is
    // open.
    EXPECT_EQ(Code("y = SUM(X[k], k=1, 2)"), "y 195 X[1] X[2] 5 197 197 4 7");
    // The block was never closed by a statement of its own, so it is released here rather than
    // left to the next test.
    FreeDuplicates();
}

// An argument may be a whole expression: R+1 arrives as R 1 5 and still counts as one argument.
TEST_F(BuiltinCallsTest, TableArgumentsAreCompiledFromTheWholeCall) {
    // Row and column alone read the Lookup table: its number 0 goes in front, and the
    // column is no name (flag 0).
    EXPECT_EQ(Code("y = LOOKUP(2, R+1)"), "y 1 0 4 2 4 R 1 5 4 0 4 244 7");
}

TEST_F(BuiltinCallsTest, FunctionNamesAreWrittenBackInThePreferredCase) {
    class OneLineEditor : public EquationWindowServices {
    public:
        bool Exists() override { return true; }
        int32_t LineFromPosition(int32_t) override { return 0; }
        std::string LineText(int32_t) override { return line; }
        void SetLineText(int32_t, const std::string& text) override { line = text; }
        std::string line = "y = 2 + sin(x)";
    } editor;
    InstallEquationWindowServices(&editor);
    Preferences.FunctionNameCase = 2;
    // The compiled text and the window's line must be the same, because the name is replaced
    // inside that line. Only the function name changes case; the variable x keeps its own.
    Compile(editor.line);
    EXPECT_EQ(editor.line, "y = 2 + SIN(x)");
}

TEST_F(BuiltinCallsTest, CallsEvaluateThroughTheRunTimeHandlers) {
    // The elements are fixed first, because the sums and products below read X[1..3] as 2, 3 and
    // 4.
    Compile("X[1] = 2");
    Compile("X[2] = 3");
    Compile("X[3] = 4");
    LoadShippedUnits();
    struct Case {
        std::string expression;
        Extended value;
    };
    // SUM(i*X[i+3], i=-2, 0) is -2*2 - 1*3 + 0*4 = -7. PRODUCT(1 + i/2, i=1, 2) is 1.5*2 = 3;
    // pasting the terms together ungrouped would give 1 + 1/2*1 + 2/2 = 2.5. Likewise i^2 at i =
    // -2 must be 4, not -4.
    const Case cases[] = {
        {"AVERAGE(1, 2, 3, 4)", 2.5L},
        {"MAX(3, 7, 5)", 7},
        {"MIN(3, 7, 5)", 3},
        {"SUM(X[i], i=1, 3)", 9},
        {"SUM(X[1..3])", 9},
        {"PRODUCT(X[k], k=1, 3)", 24},
        {"MAX(X[1..3], 10)", 10},
        {"SUM(X[i]*X[i], i=2, 3)", 25},
        // A negative index inside and outside square brackets.
        {"SUM(i^2, i=-2, 2)", 10},
        {"SUM(i*X[i+3], i=-2, 0)", -7},
        // Each term is one operand, whatever operators it holds.
        {"PRODUCT(1 + i/2, i=1, 2)", 3},
        {"PRODUCT(i - 1/2, i=1, 2)", 0.75L},
        {"SUM(-X[i], i=1, 3)", -9},
        {"PRODUCT(-X[i], i=1, 2)", 6},
        {"SUM(1, i=1, 100000)", 100000},  // as many terms as an expansion takes
        {"ROUND(2.6)", 3},
        {"TRUNC(-2.6)", -2},
        {"ABS(-4) + SQRT(16)", 8},
        {"UNITSYSTEM('SI')", 1},
        {"UNITSYSTEM('Eng')", 0},
        {"IF(1, 2, 10, 20, 30)", 10},
        {"CONVERT('km', 'm')", 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(Value(c.expression), c.value) << c.expression;
    // Degrees are the default angle unit.
    EXPECT_NEAR(static_cast<double>(Value("SIN(90)")), 1.0, 1E-9);
    // Compared with a tolerance, as the compiled pi has only twelve digits.
    EXPECT_NEAR(static_cast<double>(Value("2*PI")), 6.28318530718, 1E-12);
}

TEST_F(BuiltinCallsTest, AnyCallTextCompilesOrFailsCleanly) {
    // The fixed seed gives the same texts on every run, and taking remainders of the raw numbers
    // avoids library distributions, whose results differ between implementations. A failure can
    // therefore be repeated.
    std::mt19937 rng(20240612);
    const std::string pieces[] = {"SIN(", "SUM(", "PRODUCT(", "MAX(", "ERROR(", "ROUND(", "CONVERT(",
                                  "UNITSYSTEM(", "INTEGRAL(", "ARRAYELMT(", "IF(", "LOOKUP(", "CONVERTTEMP(",
                                  "PI", "(", ")", ",", "X[i]", "i=1", "i=3", "3", "'ft'", "'SI'", "[", "]",
                                  "..", "N", "-", "*", "+", "X[1..2]", "i", "$", "A$", "0"};
    for (int round = 0; round < 4000; ++round) {
        std::string expression;
        // The count is drawn once, from 1 to 10 pieces. Most joins are not valid calls, which is
        // intended.
        for (unsigned n = 1 + rng() % 10; n > 0; --n) expression += pieces[rng() % std::size(pieces)];
        TEquationRecord* eq = Compile("y = " + expression);
        ASSERT_EQ(CurrentCompile().Expansions.First, nullptr) << expression;
        // A refused statement may give no equation, so the tokens are checked only when there is
        // one and no positive error code. Such an equation must be complete, with the equals token
        // last.
        if (eq && ErrorCode <= 0) {
            ASSERT_FALSE(eq->Tokens.empty()) << expression;
            ASSERT_EQ(eq->Tokens.back(), tkEquals) << expression;
        }
    }
}

}  // namespace
}  // namespace qel
