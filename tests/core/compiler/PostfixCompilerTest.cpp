/*
 * Takes whole statements through conversion and compares the postfix tokens, the variables created
 * and the error left behind. Compile repeats the order of the statement compiler: strip blanks,
 * make the record, normalise, convert, then settle constants at once. Operands come out in written
 * order with operators behind them and "=" last, while calls, array subscripts and SUM terms are
 * worked in by their own compilers. The stages share the current equation, the module's variables,
 * ErrorCode and several pending lists, so many tests also check what is left there afterwards. A
 * final random run checks that accepted text gives code with a balanced stack.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/ConstantShortcut.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/base/Handles.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/compiler/Normaliser.h"
#include "core/units/PendingUnits.h"
#include "core/compiler/PostfixCompiler.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/StringPool.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"
#include "support/TokenDump.h"
#include "core/units/NamedConstants.h"

namespace qel {
namespace {

// Runs Reset both before and after a test, because the function table, the expansion queue and the
// named constants are global and would otherwise carry over into the next test.
class PostfixCompilerTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ASSERT_NE(CreateMainModule(), nullptr);
        Reset();
    }
    void TearDown() override {
        CurrentRoutine = 0;
        // Call records still in this list have not been handed to an equation, so they are
        // disposed separately from the model.
        DisposeCallChain(CurrentCompile().PendingCallRecords);
        DestroyModelStore();
        Reset();
        ResetCompileContext();
        QelTest::TearDown();
    }
    static void Reset() {
        // A test therefore starts without built-in functions; those that use SIN, AVERAGE or SUM
        // build the table themselves.
        FreeBuiltinFunctionTables();
        ClearExpansionQueue();
        CurrentCompile().PendingUnits = {};
        NamedConstants.clear();
        CurrentCompile().RangeStatement = CurrentCompile().RangeArguments = CurrentCompile().StringOutputAssignment = 0;
    }
    // One statement the way the statement compiler takes it through: blanks removed,
    // record made, normalised, converted, then the constant shortcut.
    TEquationRecord* Compile(std::string text, int32_t line = 1) {
        // Returns null only when StripBlanks fails, because no record exists by then. After a
        // later error the record is returned all the same, so a caller must look at ErrorCode and
        // not just at the pointer.
        ErrorCode = 0;
        StripBlanks(text);
        if (ErrorCode != 0) return nullptr;
        // Only statements of the main program are counted. The constant shortcut takes its
        // statement off the count again, so this has to come first.
        if (CurrentRoutine == 0) ++CurrentModule->NumEquations;
        NewEquation(text, line);
        CurrentCompile().CurrentEquation->Text = text;
        NormaliseEquation(text);
        if (ErrorCode == 0) ConvertToPostfix(text);
        // Called even after an error; the shortcut itself has to hold back then, which
        // FailedStatementFixesNothing checks.
        ApplyConstantShortcut();
        return CurrentCompile().CurrentEquation;
    }
    std::string Code(const std::string& text) {
        TEquationRecord* eq = Compile(text);
        return eq ? test::DumpTokens(*eq) : "";
    }
    // Variables are numbered from 1, so a result of 0 or less means the name is not in the table
    // and gives null.
    TVariableRecord* Var(const std::string& name) {
        const int32_t i = FindVariable(name);
        return i > 0 ? CurrentModule->Variables[i] : nullptr;
    }
    TRoutineRecord* OpenFunction() {
        TRoutineRecord* r = NewRecord<TRoutineRecord>();
        r->Name = r->UpperName = "F";
        TParamRecord* own = NewRecord<TParamRecord>();
        own->Name = own->UpperName = "F";
        // Being first in the chain makes the function's own name local0; names first used in its
        // statements follow as local1, local2 and so on.
        r->Params = own;
        RoutineTable[1] = r;
        RoutineCount = 1;
        CurrentRoutine = 1;
        return r;
    }
};

TEST_F(PostfixCompilerTest, OperatorPrecedenceAndAssociativity) {
    struct Case {
        std::string text;
        std::string code;
    };
    // The numbers are operator positions: 5 "+", 6 "-", 7 "=", 8 "*", 9 "/", 10 unary minus, 11
    // "^". In x=a+b*c the "*" is written first, so 8 comes before 5. Equal ranks go from left to
    // right, also for powers: a^b^c is (a^b)^c. The unary minus ranks below "^", so -a^2 squares
    // first and then negates.
    const Case cases[] = {
        {"x=a+b*c", "x a b c 8 5 7"},
        {"x=(a+b)*c", "x a b 5 c 8 7"},
        {"x=a-b-c", "x a b 6 c 6 7"},
        {"x=a/b*c", "x a b 9 c 8 7"},
        {"x=a^b^c", "x a b 11 c 11 7"},
        {"x=-a^2", "x a 2 11 10 7"},
        {"x=a*(-b)", "x a b 10 8 7"},
        {"x=-b", "x b 10 7"},
        {"-x=b", "x 10 b 7"},
        {"a+b=c*d", "a b 5 c d 8 7"},
        {"x=((a))", "x a 7"},
        {"x=1.5E-3", "x 0.0015 7"},
        {"x=2RAD", "x 2 RAD 7"},
        {"x=.5+2.", "x 0.5 2 5 7"},
        {"X$='abc'", "X$ 'abc' 7"},
        {"Y$='a+b)'", "Y$ 'a+b)' 7"},
        {"x=TABLERUN#", "x TABLERUN# 7"},
        {"x=NOSUCH#", "x NOSUCH# 7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Code(c.text), c.code) << c.text;
        // Only a positive code counts as a failure, so a warning would not fail these cases.
        EXPECT_LE(ErrorCode, 0) << c.text;
    }
}

TEST_F(PostfixCompilerTest, ConversionErrors) {
    struct Case {
        std::string text;
        int32_t message;
    };
    // A sign straight after an operator passes the normaliser but is refused here: x=a*-b fails
    // where x=a*(-b) compiles. Constants are checked at both ends of the number range, and a value
    // that is too small is an error instead of a silent 0. A constant whose digits are all zero is
    // a true 0 and passes with any exponent, as 0.000E-9999 does.
    const Case cases[] = {
        {"x=a*-b", ErrSyntax}, {"x=a^-2", ErrSyntax}, {"x=1.2.3", ErrMissingOperator},
        {"x=1E99999", ErrBadConstant}, {"x=1E+*2", ErrBadConstant}, {"x=12abc", ErrIllegalCharacter},
        {"x=1.5", 0}, {"x=a:b", ErrReservedColon}, {"x=NOSUCHF(3)", ErrNotDefined}, {"x=a{b", ErrIllegalName},
        {"x=2'a'", ErrIllegalCharacter}, {"x=('a'b)", ErrStringOperation}, {"x=a[1]b", ErrBadSubscript},
        // Operands that stand side by side, or an operator without its operands,
        // would make code that computes something else than what is written.
        {"x=(a)b", ErrSyntax}, {"x=(a)2", ErrSyntax}, {"x=(*a)", ErrSyntax}, {"x=(/a)", ErrSyntax},
        {"=5", ErrSyntax}, {"x=2(a)", ErrSyntax}, {"x=a\xC0" "b", ErrSyntax},
        // Characters of the compiler's own codes, typed into the text.
        {"x=\xE9", ErrSyntax}, {"x=\xC2", ErrSyntax}, {"x=\xC5", ErrSyntax}, {"x=a\xC1" "b", 0},
        // Below the number range a constant would read as 0 or as a denormal with a
        // few bits of its digits; the smallest normal value is 3.3621031E-4932.
        {"x=1E-5000", ErrBadConstant}, {"x=-2E-4951", ErrBadConstant}, {"x=1E-4940", ErrBadConstant},
        {"x=3.36E-4932", ErrBadConstant}, {"x=0.0000001E-4925", ErrBadConstant}, {"c1=3.37E-4932", 0},
        {"c2=1E-4931", 0}, {"c3=0E-5000", 0}, {"c4=0.000E-9999", 0}, {"c5=1E-300", 0},
    };
    // The constants that must pass have names of their own, c1 to c5: a second constant for the
    // same variable would fail with ErrVariablePreviouslyDefined and hide the result.
    for (const Case& c : cases) {
        Compile(c.text);
        EXPECT_EQ(ErrorCode, c.message) << c.text;
    }
}

TEST_F(PostfixCompilerTest, MessagesNameWhatWentWrong) {
    Compile("x = NOSUCHF(3)");
    EXPECT_EQ(MessageText, "Function NOSUCHF is not defined.");
    // The message shows the text in upper case, whatever was typed: the "a" of 12abc is reported
    // as A.
    Compile("x = 12abc");
    EXPECT_EQ(MessageText, "Illegal character A was encountered while evaluating 12ABC.");
}

TEST_F(PostfixCompilerTest, DecimalComma) {
    BuildCharacterSets(',');
    DecimalSeparator = ',';
    BuildBuiltinFunctionTable();
    // The comma is now part of 1,5 and ";" parts the arguments, while the tokens are the same as
    // with a decimal point. In the code, 3 selects the list function, each value is followed by a
    // 4, then come the count 3, one more 4 and the opcode 233; 8 multiplies the result by 1.5.
    EXPECT_EQ(Code("x=1,5*AVERAGE(a;b;c)"), "x 1.5 3 a 4 b 4 c 4 3 4 233 8 7");
    Compile("x=1.5");
    EXPECT_EQ(ErrorCode, ErrIllegalCharacter);
    Compile("x=1,2,3");
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
}

TEST_F(PostfixCompilerTest, OpcodesFollowTheirArguments) {
    BuildBuiltinFunctionTable();
    struct Case {
        std::string text;
        std::string code;
    };
    // A finished call counts as one operand. In a*SIN(b+c)^2 the argument ends with 5, 228 takes
    // it, the power is formed with 2 and 11, and only then does 8 multiply by a.
    const Case cases[] = {
        {"x = SIN(a) + 1", "x a 228 1 5 7"},
        {"x = SIN(SIN(a))", "x a 228 228 7"},
        // The list functions: sub-opcode, the values, their count, 233.
        {"x = AVERAGE(a, b, c)", "x 3 a 4 b 4 c 4 3 4 233 7"},
        {"x = 2^SIN(a)", "x 2 a 228 11 7"},
        {"x = -SIN(a)", "x a 228 10 7"},
        {"x = a*SIN(b+c)^2", "x a b c 5 228 2 11 8 7"},
        {"x = AVERAGE(a*b, -c, (d))", "x 3 a b 8 4 c 10 4 d 4 3 4 233 7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Code(c.text), c.code) << c.text;
        EXPECT_EQ(ErrorCode, 0) << c.text;
    }
}

TEST_F(PostfixCompilerTest, UserFunctionCallMovesItsRecord) {
    TRoutineRecord* g = OpenFunction();
    g->Name = g->UpperName = "G";
    g->IsFunction = 1;
    g->NumInputs = 2;
    // Back to the main program, so the statement calls the routine instead of being compiled
    // inside it.
    CurrentRoutine = 0;
    EXPECT_EQ(Code("x = G(a, b) + 1"), "x a b 4 1 4 208 1 5 7");  // routine 1
    // The call record is first kept in the pending list and then moved to the equation. It must be
    // gone from the list afterwards, or two owners would dispose of the same record.
    ASSERT_NE(CurrentCompile().CurrentEquation->CallRecords, nullptr);
    EXPECT_EQ(CurrentCompile().CurrentEquation->CallRecords->Kind, 1);
    EXPECT_EQ(CurrentCompile().PendingCallRecords, nullptr);
}

TEST_F(PostfixCompilerTest, ExpansionTermsAreSplicedIn) {
    BuildBuiltinFunctionTable();
    // The three terms are compiled one after another and added from left to right, X[1] X[2] 5
    // X[3] 5. The factor 2 stands behind the whole call, so it multiplies the sum and not the last
    // term.
    EXPECT_EQ(Code("x = SUM(X[i], i=1, 3) * 2"), "x 195 X[1] X[2] 5 X[3] 5 197 197 4 2 8 7");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(CurrentCompile().Expansions.First, nullptr);
}

TEST_F(PostfixCompilerTest, AFailedExpansionLeavesNoTermsBehind) {
    BuildBuiltinFunctionTable();
    // The constant in the term is malformed, so conversion fails while terms are queued. Terms
    // left in the queue could be spliced into the next SUM, which the second statement would show.
    Compile("x = SUM(1.2.3*X[i], i=1, 2)");
    EXPECT_GT(ErrorCode, 0);
    EXPECT_EQ(CurrentCompile().Expansions.First, nullptr);
    EXPECT_EQ(Code("y = SUM(X[i], i=1, 3)"), "y 195 X[1] X[2] 5 X[3] 5 197 197 4 7");
}

TEST_F(PostfixCompilerTest, AnErrorOfACallCompilerStopsTheSearch) {
    BuildBuiltinFunctionTable();
    TRoutineRecord* g = OpenFunction();
    g->Name = g->UpperName = "SIN";
    g->IsFunction = 1;
    CurrentRoutine = 0;
    // The built-in SIN refuses two arguments; the routine of the same name is not asked.
    Compile("x = SIN(1, 2)");
    EXPECT_EQ(ErrorCode, ErrArgumentCount);
    // A call of the routine would have left a record here, as in UserFunctionCallMovesItsRecord.
    EXPECT_EQ(CurrentCompile().CurrentEquation->CallRecords, nullptr);
    // A name no compiler takes is a variable unless a "(" follows it.
    EXPECT_EQ(Code("x = G + 1"), "x G 1 5 7");
}

TEST_F(PostfixCompilerTest, NamedConstantsByPosition) {
    TNamedConstant g;
    g.Name = "g#";
    g.Units = {"m/s^2", "ft/s^2"};
    TNamedConstant r;
    r.Name = "R#";
    r.Units = {"kJ/kmol-K", "Btu/lbmol-R"};
    NamedConstants = {g, r};
    // Each operand takes two entries, its kind and a number. A constant is stored by its index in
    // NamedConstants counted from 0, so R# is 1; a variable counts from 1. The name is found in
    // either case, and the variable receives the unit at the index given by UnitSystem.
    const std::vector<int32_t> expected = {tkVariable, 1, tkNamedConstant, 1, tkEquals};
    EXPECT_EQ(Compile("Ru = r#")->Tokens, expected);
    EXPECT_EQ(Var("Ru")->Units, "kJ/kmol-K");
    UnitSettings.UnitSystem = 1;
    Compile("a = G#");
    EXPECT_EQ(Var("a")->Units, "ft/s^2");
}

TEST_F(PostfixCompilerTest, ConstantShortcutFixesTheVariable) {
    // Uses X before it is defined, so that X stands in the list of unknowns and its removal can be
    // seen.
    Compile("y = X + 1");
    const int16_t solveBefore = CurrentModule->NumSolve;
    TEquationRecord* eq = Compile("X = 5");
    EXPECT_EQ(ErrorCode, 0);
    TVariableRecord* x = Var("X");
    EXPECT_EQ(x->Value, 5);
    EXPECT_EQ(x->SolvePos, -1);
    EXPECT_EQ(eq->IsConstant, 1);
    EXPECT_EQ(eq->BlockNumber, SettledBlockNumber);
    EXPECT_EQ(eq->Residual, 0);
    EXPECT_EQ(CurrentModule->NumSolve, solveBefore - 1);
    // Two statements were compiled, but the settled one no longer counts as an equation to solve.
    EXPECT_EQ(CurrentModule->NumEquations, 1);
    for (int32_t i = 1; i <= CurrentModule->NumSolve; ++i) EXPECT_NE(CurrentModule->SolveList[i], FindVariable("X"));

    // The earlier value must survive the refused second definition.
    Compile("X = 6");
    EXPECT_EQ(ErrorCode, ErrVariablePreviouslyDefined);
    EXPECT_EQ(MessageText, "The value of variable X has been previously defined.");
    EXPECT_EQ(x->Value, 5);
}

TEST_F(PostfixCompilerTest, WhichStatementsAreShortcuts) {
    struct Case {
        std::string text;
        bool fixed;
        Extended value;
    };
    // Only a bare number, with at most one minus directly before it, is settled. Anything that
    // needs calculating stays an equation, even 5 + 0, and so does a number on the left side. Each
    // statement has its own letter, so no definition affects another.
    const Case cases[] = {
        {"A = 5", true, 5},   {"B = -5", true, -5},   {"C = 5 + 0", false, 0}, {"D = 2*3", false, 0},
        {"E = -(-5)", false, 0}, {"5 = H", false, 0}, {"I = J", false, 0},
    };
    for (const Case& c : cases) {
        TEquationRecord* eq = Compile(c.text);
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(eq->IsConstant, c.fixed ? 1 : 0) << c.text;
        // Takes the first letter as the variable's name. For 5 = H that is no name, but it is
        // looked up only for the cases that are fixed.
        const std::string name(1, c.text[0]);
        if (c.fixed) {
            EXPECT_EQ(Var(name)->Value, c.value) << c.text;
            EXPECT_EQ(Var(name)->SolvePos, -1) << c.text;
        }
    }
    Compile("A$ = 'abc'");
    // A string variable holds the number of its text in the string pool as its value.
    EXPECT_EQ(Var("A$")->Value, PoolString("abc"));
    EXPECT_EQ(Var("A$")->SolvePos, -1);
}

TEST_F(PostfixCompilerTest, ValueOutsideTheBoundsIsOnlyAWarning) {
    const int32_t x = AddVariable("X");
    // The value 5 lies below this limit. The warning must not undo the shortcut, so the variable
    // is fixed all the same.
    CurrentModule->Variables[x]->Lower = 10;
    Compile("X = 5");
    EXPECT_EQ(ErrorCode, WarnComposedText);
    EXPECT_EQ(MessageText, LoadMessageText(ErrGuessOutsideBounds));
    EXPECT_NE(MessageText.find("for X is not"), std::string::npos);
    EXPECT_EQ(Var("X")->SolvePos, -1);
    EXPECT_EQ(CurrentCompile().CurrentEquation->IsConstant, 1);

    // A bound taken from another variable, and no warning during a quiet check.
    const int32_t lim = AddVariable("LIM");
    CurrentModule->Variables[lim]->Value = 2;
    const int32_t y = AddVariable("Y");
    // The limit is read from LIM when Y is fixed: Upper becomes 2, and 3 then exceeds it.
    CurrentModule->Variables[y]->UpperVar = static_cast<int16_t>(lim);
    Compile("Y = 3");
    EXPECT_EQ(ErrorCode, WarnComposedText);
    EXPECT_EQ(Var("Y")->Upper, 2);
    // From here on values outside the limits pass without a word, as -1 does for W with a lower
    // limit of 0.
    QuietCheck = 1;
    Compile("Z = -1E30");
    AddVariable("W");
    Var("W")->Lower = 0;
    Compile("W = -1");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(PostfixCompilerTest, IntegrationVariableCannotBeFixed) {
    const int32_t t = AddVariable("t");
    // Entered by hand as the variable of the only integral. Without this, t = 1 would be a plain
    // constant like A = 5.
    CurrentModule->NumIntegrals = 1;
    CurrentModule->Integrals[0].Variable = t;
    Compile("t = 1");
    EXPECT_EQ(ErrorCode, ErrIntegrationVariableFixed);
    EXPECT_EQ(MessageParams[1], "t");
    EXPECT_EQ(CurrentCompile().CurrentEquation->IsConstant, 0);
}

TEST_F(PostfixCompilerTest, FailedStatementFixesNothing) {
    // The steps are written out instead of calling Compile, so that an error can be set between
    // conversion and shortcut. Conversion has already added X to the table, and it must stay there
    // as an unknown with a blank value.
    NewEquation("X=5", 1);
    CurrentCompile().CurrentEquation->Text = "X=5";
    std::string text = "X=5";
    NormaliseEquation(text);
    ConvertToPostfix(text);
    SetError(ErrMoreThanOneEqualSign);  // a later check of the statement failed
    ApplyConstantShortcut();
    EXPECT_EQ(ErrorCode, ErrMoreThanOneEqualSign);
    EXPECT_NE(Var("X")->SolvePos, -1);
    EXPECT_EQ(Var("X")->Value, BlankValue);
}

TEST_F(PostfixCompilerTest, ShortcutsInsideARoutineFixLocals) {
    TRoutineRecord* r = OpenFunction();
    // Fixed locals are marked with ValueState -1 instead of SolvePos. The code of m = -2 keeps 2
    // and the negate 10, yet the stored value is -2; n depends on k and stays open with state 0.
    // No name may reach the variables of the main module.
    EXPECT_EQ(Code("k = 3"), "local1 3 7");
    EXPECT_EQ(Code("m = -2"), "local2 2 10 7");
    EXPECT_EQ(Code("n = k + 1"), "local3 local1 1 5 7");
    EXPECT_EQ(Code("F = TABLERUN#"), "local0 TABLERUN# 7");
    EXPECT_EQ(r->CompileFlags[RoutineTableRunFlag], 1);
    std::vector<std::pair<Extended, int32_t>> locals;
    for (TParamRecord* p = r->Params; p; p = p->Next) locals.emplace_back(p->Value, p->ValueState);
    ASSERT_EQ(locals.size(), 4u);
    EXPECT_EQ(locals[1], (std::pair<Extended, int32_t>{3, -1}));
    EXPECT_EQ(locals[2], (std::pair<Extended, int32_t>{-2, -1}));
    EXPECT_EQ(locals[3].second, 0);
    EXPECT_EQ(CurrentModule->NumVariables, 0);
}

TEST_F(PostfixCompilerTest, UnitsWrittenWithTheEquation) {
    CurrentCompile().PendingUnits = {"kPa", 7};
    Compile("P = 100", 6);
    EXPECT_NE(Var("P")->Units, "kPa");
    EXPECT_EQ(CurrentCompile().PendingUnits.Line, 7);
    Compile("P*2 = 100", 7);  // an expression names no variable
    EXPECT_NE(Var("P")->Units, "kPa");
    Compile("Q = 100", 7);
    EXPECT_EQ(Var("Q")->Units, "kPa");
    EXPECT_EQ(Var("Q")->UnitsPending, 0);
    EXPECT_EQ(CurrentCompile().PendingUnits.Line, 0);
    // An array element is one variable too.
    CurrentCompile().PendingUnits = {"C", 8};
    Compile("T[1] = 32", 8);
    EXPECT_EQ(Var("T[1]")->Units, "C");
    EXPECT_EQ(CurrentCompile().PendingUnits.Line, 0);
    CurrentCompile().PendingUnits = {"m", 9};
    Compile("X[1,2] = 3", 9);
    EXPECT_EQ(Var("X[1,2]")->Units, "m");
}

TEST_F(PostfixCompilerTest, ComplexModeGivesBothParts) {
    CurrentModule->ComplexMode = 1;
    // A variable stands for two operands, its real and its imaginary part, while a number remains
    // one. Naming a part on the left, as in Z_R = 5, gives a single target and marks the equation
    // with RealPartTarget or ImagPartTarget.
    EXPECT_EQ(Code("Z = W"), "Z_r Z_i W_r W_i 7");
    EXPECT_EQ(Code("Z = 3*i"), "Z_r Z_i 3 IMAG 8 7");
    EXPECT_EQ(Code("Z = 45DEG"), "Z_r Z_i 45 DEG 7");
    EXPECT_EQ(CurrentCompile().CurrentEquation->RealPartTarget, 0);

    TEquationRecord* eq = Compile("Z_R = 5");
    EXPECT_EQ(test::DumpTokens(*eq), "Z_r 5 7");
    EXPECT_EQ(eq->RealPartTarget, 1);
    eq = Compile("Z_I = 2");
    EXPECT_EQ(eq->Tokens[0], tkImaginaryPart);
    EXPECT_EQ(eq->ImagPartTarget, 1);
    EXPECT_EQ(Var("Z_i")->ComplexPart, 1);
    // The two parts refer to each other by variable number, so either can be found from the other.
    EXPECT_EQ(Var("Z_r")->Partner, FindVariable("Z_i"));
    EXPECT_EQ(Var("Z_i")->Partner, FindVariable("Z_r"));

    Compile("S$ = T$");
    EXPECT_EQ(Var("S$_r")->IsString, 1);

    // In a range statement only the real part is written.
    CurrentCompile().RangeStatement = 1;
    EXPECT_EQ(Code("V = 1"), "V_r 1 7");
}

TEST_F(PostfixCompilerTest, DegreesOnlyInComplexMode) {
    // DEG is refused here, although RAD is accepted without complex mode, as x=2RAD shows.
    Compile("x = 45DEG");
    EXPECT_EQ(ErrorCode, ErrIllegalCharacter);
}

TEST_F(PostfixCompilerTest, SubscriptsAreReducedWhenTheyCanBe) {
    BuildBuiltinFunctionTable();
    // A subscript that can be worked out now becomes part of the name, so y[1+1] and y[2] are the
    // same variable.
    EXPECT_EQ(Code("x = y[1+1] + z[2,3]"), "x y[2] z[2,3] 5 7");
    Compile("x = y[(1)]");
    EXPECT_EQ(ErrorCode, ErrBadSubscript);
    // Inside a routine a subscript that must wait for run time becomes an
    // ARRAYELMT call.
    TRoutineRecord* f = OpenFunction();
    TParamRecord* n = NewRecord<TParamRecord>();
    n->Name = n->UpperName = "N";
    n->Number = 1;
    // Adds N behind the function's own name, as its first input, so that it compiles to local1 and
    // has no value yet.
    f->Params->Next = n;
    f->NumInputs = 1;
    // The call has the layout of the list functions: 1 selects the function, then come the array
    // name and the index, each followed by a 4, their count 2, a 4 and the opcode 234.
    EXPECT_EQ(Code("F = y[N]"), "local0 1 'y' 4 local1 4 2 4 234 7");
    EXPECT_EQ(CurrentCompile().CurrentEquation->Text.substr(0, 1), "~");
}

TEST_F(PostfixCompilerTest, RangesStandForTheirElements) {
    // With this flag a range is replaced by its elements side by side, without a separator between
    // them.
    CurrentCompile().RangeArguments = 1;
    Compile("y = X[1..2]");
    EXPECT_EQ(test::DumpTokens(*CurrentCompile().CurrentEquation), "y X[1] X[2] 7");
}

// Every code a successful conversion leaves must keep the interpreter's stack sound:
// no operator without its operands, one value left before the "=".
int32_t StackDepthAfter(const std::vector<int32_t>& code, bool& sound) {
    int32_t depth = 0;
    sound = true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int32_t t = code[i];
        // Skips the word that belongs to the operand, which could otherwise be mistaken for an
        // operator.
        if (OperandHasWord(t)) ++i;
        // Negative codes are operands and add a value. DEG and RAD are the exceptions: they change
        // the value before them and leave the depth as it was.
        if (t < 0) {
            if (t != tkDegrees && t != tkRadians) ++depth;
            if ((t == tkDegrees || t == tkRadians) && depth < 1) sound = false;
        } else if (t == tkNegate) {
            if (depth < 1) sound = false;
        } else if (t >= tkArgSeparator && t <= tkPower) {
            // Each of these takes two values and leaves one, the argument separator included,
            // since it joins two arguments. "=" does the same, so x a b 5 7 runs through the
            // depths 1, 2, 3, 2, 1 and a sound statement ends at 1. The unary minus lies within
            // this range of codes and has to be tested first.
            if (depth < 2) sound = false;
            --depth;
        } else if (t > tkColon) {
            if (depth < 1) sound = false;  // a typed opcode character: a call
        } else {
            sound = false;
        }
    }
    return depth;
}

// A random equation that is correct, to be damaged afterwards.
std::string RandomExpression(std::mt19937& rng, int depth) {
    static const char* const operands[] = {"a", "b2", "x", "2", "1.5", "1E3", ".5", "c[1]"};
    static const char* const operators[] = {"+", "-", "*", "/", "^"};
    // Deeper than 3 only the two operand cases can be drawn, which ends the recursion.
    switch (rng() % (depth > 3 ? 2u : 6u)) {
        case 0:
        case 1: return operands[rng() % std::size(operands)];
        case 2:
        case 3:
            return RandomExpression(rng, depth + 1) + operators[rng() % std::size(operators)] +
                   RandomExpression(rng, depth + 1);
        case 4: return "(" + RandomExpression(rng, depth + 1) + ")";
        default: return "-" + RandomExpression(rng, depth + 1);
    }
}

TEST_F(PostfixCompilerTest, AnyTextGivesSoundCodeOrAnError) {
    // The seed is fixed, so a failing text comes up again in the next run of the same build.
    std::mt19937 rng(20240611);
    const std::string pieces[] = {"a", "2", "+", "-", "*", "/", "^", "(", ")", "=", ",", ":", "'s'",
                                  "$", "[", "]", " ", "\xC0", "\xC1", "\xE9", "E", ".", "--", "**"};
    for (int round = 0; round < 6000; ++round) {
        std::string text = RandomExpression(rng, 0) + "=" + RandomExpression(rng, 0);
        // Damage it: pieces put in, characters dropped or replaced by any byte.
        for (unsigned damage = rng() % 4; damage > 0 && !text.empty(); --damage) {
            // The loop stops on an empty text, because the remainder by its size would divide by
            // zero.
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0: text.insert(at, pieces[rng() % std::size(pieces)]); break;
                case 1: text.erase(at, 1); break;
                default: text[at] = static_cast<char>(rng() % 256); break;
            }
        }
        // Cuts or pads the text with "z" to 255 characters, to reach long names and statements as
        // well.
        if (round % 50 == 0) text.resize(255, 'z');
        // Cleared before the chain is disposed, so that no pointer to a disposed record is left
        // for the next statement.
        CurrentModule->LastEquation = nullptr;
        DisposeEquationChain(CurrentModule->FirstEquation);
        TEquationRecord* eq = Compile(text);
        // A refused text is a good outcome; only accepted ones are checked. Undamaged texts can
        // land here too, for example with a minus straight behind "*", or when a variable was
        // already fixed in an earlier round.
        if (!eq || ErrorCode > 0) continue;
        bool sound = false;
        const int32_t depth = StackDepthAfter(eq->Tokens, sound);
        ASSERT_TRUE(sound) << text << " -> " << test::DumpTokens(*eq);
        ASSERT_EQ(depth, 1) << text << " -> " << test::DumpTokens(*eq);
        ASSERT_EQ(eq->Tokens.back(), tkEquals) << text;
    }
}

TEST_F(PostfixCompilerTest, LongStatementsCompileWhole) {
    std::string text = "x=a1";
    // Ends with +a65 at 252 characters.
    for (int i = 2; text.size() < 250; ++i) text += "+a" + std::to_string(i);
    TEquationRecord* eq = Compile(text);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(eq->Tokens.back(), tkEquals);
    bool sound = false;
    EXPECT_EQ(StackDepthAfter(eq->Tokens, sound), 1);
    EXPECT_TRUE(sound);

    // Parentheses leave no tokens, so 120 levels must come down to the bare assignment.
    std::string deep = "x=" + std::string(120, '(') + "a" + std::string(120, ')');
    EXPECT_EQ(Code(deep), "x a 7");
}

}  // namespace
}  // namespace qel
