// FUNCTION and PROCEDURE blocks, directives and property calls, from the Equations
// text through the compile and the solve.
#include <gtest/gtest.h>
#include <string>
#include "core/compiler/Directives.h"
#include "core/compiler/RoutineCalls.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/ModelStore.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

using RoutinesTest = SolvedTextTest;

TEST_F(RoutinesTest, AFunctionComputesItsValueFromItsInputs) {
    // x gets its value in a later equation, so the call depends on a variable of the system and
    // not on the order of the lines. Hyp(3, 4) = 5 and Hyp(5, 12) = 13 add up to 18.
    Solve(Text({"FUNCTION Hyp(a, b)", "  Hyp := sqrt(a^2 + b^2)", "END", "c = Hyp(3, 4) + Hyp(x, 12)", "x = 5"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("c")), 18.0, 1E-12);
}

TEST_F(RoutinesTest, IfThenElseOnOneLineTakesOneBranchAndGoesOnAfterIt) {
    // The line after the IF belongs to neither branch and runs for both calls: Clamp(5) sets y to
    // 1 and gives 10, while Clamp(0.5) keeps y = 0.5 and gives 5.
    Solve(Text({"FUNCTION Clamp(x)", "  IF (x > 1) THEN y := 1 ELSE y := x", "  Clamp := 10*y", "END",
                "a = Clamp(5)", "b = Clamp(0.5)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("a")), 10.0, 1E-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("b")), 5.0, 1E-12);
}

TEST_F(RoutinesTest, GotoLoopsRunUntilTheirCondition) {
    // Sum of 1..10 by a loop of labelled statements.
    Solve(Text({"FUNCTION SumTo(n)", "  s := 0", "  i := 0", "10: i := i + 1", "  s := s + i",
                "  IF (i < n) THEN GOTO 10", "  SumTo := s", "END", "t = SumTo(10)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The condition stands at the end of the loop, after the term is added. With i = 9 it jumps
    // back once more, i becomes 10 and is added, then 10 < 10 fails and s is 55.
    EXPECT_NEAR(static_cast<double>(ValueOf("t")), 55.0, 1E-12);
}

TEST_F(RoutinesTest, ASmallValueAssignedOverALargeOneKeepsAllItsDigits) {
    // An assignment worked out as a change to the old value would lose the result: next to 1E20 a
    // number of 1.25E-7 lies far below the last digit, and the difference would come back as 0.
    Solve(Text({"FUNCTION Small(x)", "  r := 1E20", "  r := x", "  Small := r", "END", "v = Small(1.25E-7)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The tolerance is about 1E-15 of the value, close to the precision of a double. A looser one,
    // such as the 1E-12 used elsewhere, would still be small here but would hide lost digits.
    EXPECT_NEAR(static_cast<double>(ValueOf("v")), 1.25E-7, 1E-22);
}

TEST_F(RoutinesTest, AnUnchangedHeaderKeepsTheRoutineAndAChangedOneRebuildsItInItsSlot) {
    const std::string first = Text({"FUNCTION F(x)", "  F := 2*x", "END", "y = F(3)"});
    Solve(first);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Routine slots count from 1, so this is F. The pointer is kept for comparison and must not be
    // followed after the header changes, since the record may then have been replaced.
    TRoutineRecord* kept = RoutineTable[1];
    Solve(first);
    EXPECT_EQ(RoutineTable[1], kept);
    // Nothing but the parameter's name differs in the header, and that is enough to rebuild the
    // routine.
    Solve(Text({"FUNCTION F(z)", "  F := 3*z", "END", "y = F(3)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The rebuilt F takes over its old slot; a second entry would make the count 2. The new body
    // gives 3*3 = 9, where the old one would still give 6.
    EXPECT_EQ(RoutineCount, 1);
    EXPECT_NEAR(static_cast<double>(ValueOf("y")), 9.0, 1E-12);
}

TEST_F(RoutinesTest, AFunctionReadingCommonVariablesIsRunAtEveryCall) {
    // Its input stays 1 while Newton's method changes the common k: a result kept
    // from an earlier call would solve a different equation.
    Solve(Text({"FUNCTION G(x)", "  $COMMON k", "  G := x*k^2", "END", "G(1) + k = 12"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // With x = 1 the equation is k^2 + k = 12, which k = -4 solves as well. The test counts on the
    // starting guess leading to 3.
    EXPECT_NEAR(static_cast<double>(ValueOf("k")), 3.0, 1E-9);
}

TEST_F(RoutinesTest, StructureErrorsGiveTheirMessages) {
    struct Case {
        const char* what;
        std::string text;
        int32_t error;
    };
    // Several of these programs have no equation that calls the routine, among them the recursive
    // one, so their faults have to be found while the block itself is compiled. The others add a
    // call because the fault lies in the call or is expected once the routine is used. P has two
    // inputs and one output, and using it as a function of two arguments is reported as a wrong
    // count.
    const Case cases[] = {
        {"a FUNCTION after an equation", Text({"x = 1", "FUNCTION F(a)", "F := a", "END"}), ErrRoutineAfterEquations},
        {"a FUNCTION inside a MODULE", Text({"MODULE M(a : b)", "FUNCTION F(a)", "F := a", "END"}),
         ErrRoutinesNested},
        {"a FUNCTION that never sets its value", Text({"FUNCTION F(a)", "b := a", "END", "x = F(1)"}),
         ErrFunctionValueNotAssigned},
        {"an END without a block", Text({"x = 1", "END"}), ErrMisplacedEnd},
        {"a block without END", Text({"FUNCTION F(a)", "F := a"}), ErrRoutineEndMissing},
        {"a wrong argument count", Text({"FUNCTION F(a)", "F := a", "END", "x = F(1, 2)"}),
         ErrFunctionArgumentCount},
        {"a built-in's name in capitals", Text({"FUNCTION NTABLEROWS(a)", "NTABLEROWS := a", "END"}),
         ErrExistingFunctionName},
        {"a parameter named like a function",
         Text({"FUNCTION F(a)", "F := a", "END", "FUNCTION G(F)", "G := 1", "END", "x = G(1)"}),
         ErrParameterIsFunctionName},
        {"a GOTO without its label", Text({"FUNCTION F(a)", "GOTO 7", "F := a", "END", "x = F(1)"}),
         ErrLabelNotFound},
        {"a PROCEDURE without its colon", Text({"PROCEDURE P(a, b)", "b := a", "END"}), ErrProcedureColonMissing},
        {"a recursive call", Text({"FUNCTION F(a)", "F := F(a)", "END"}), ErrRecursion},
        {"SUBPROGRAM", Text({"SUBPROGRAM S(a : b)", "END"}), ErrSubprogramKeyword},
        {"a PROCEDURE used as a function",
         Text({"PROCEDURE P(a, b : c)", "c := a + b", "END", "y = 5 + P(2, 1)"}), ErrProcedureArgumentCount},
    };
    // All cases run on one fixture, so each program is compiled after the faulty one before it,
    // and an error left standing would show up as a wrong code in the next case.
    for (const Case& c : cases) {
        Solve(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.what << ": " << MessageText;
    }
}

TEST_F(RoutinesTest, AGotoLoopThatNeverEndsStopsAtTheTimeLimit) {
    // The test clock stands still: a limit below 0 is passed at once.
    const int32_t limit = StopCriteria.MaxElapsedTime;
    StopCriteria.MaxElapsedTime = -1;
    Solve(Text({"FUNCTION F(a)", "10: F := a", "GOTO 10", "END", "x = F(1)"}));
    // The limit is put back before the check, so it is restored whether or not the expectation
    // holds.
    StopCriteria.MaxElapsedTime = limit;
    EXPECT_EQ(ErrorCode, ErrTimeExceeded) << MessageText;
}

TEST_F(RoutinesTest, KeywordsCountOnlyAsWholeWords) {
    // Names that begin with a keyword are equations of the main program.
    Solve(Text({"ModuleLoss = 5", "FunctionCount = 2", "Ending = ModuleLoss + FunctionCount"}));
    // The names begin with MODULE, FUNCTION and END. Reading Ending as END, for example, would be
    // a misplaced END instead of an equation, and no solution would follow.
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("Ending")), 7.0, 1E-12);
}

TEST_F(RoutinesTest, UnitDirectiveWordsSetTheUnitSystem) {
    Solve(Text({"$UNITS SI BAR K RAD", "x = 1"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
    EXPECT_EQ(UnitSettings.PressureUnit, 1);
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 1);
    EXPECT_EQ(UnitSettings.Radians, 1);
    EXPECT_EQ(UnitSettings.AngleFactor, 1);
    // The first program left the unit system at 0 and the pressure unit and radians at 1. All
    // three are expected to change here, so a directive that was passed over cannot go unnoticed.
    Solve(Text({"$UNITS ENG KPA RAD DEG", "x = 1"}));
    EXPECT_EQ(UnitSettings.UnitSystem, 1);
    EXPECT_EQ(UnitSettings.PressureUnit, 0);  // psia: the first pressure unit
    EXPECT_EQ(UnitSettings.Radians, 0);       // the later word wins
}

TEST_F(RoutinesTest, WarningArrayAndExportDirectivesAreTaken) {
    // Compiled only: the directives are taken, nothing is written.
    editor_.SetText(Text({"$WARN OFF", "$ARRAY OFF", "$Export /A Results.csv x", "$INTEGRALTABLE t, x", "x = 1"}));
    // The text is compiled directly instead of through Solve, so the checks below see what the
    // directives set during the compile, with no solve after it.
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Preferences.ShowWarnings, 0);
    EXPECT_EQ(Preferences.UseArraysWindow, 0);
    // The size is asserted before the element is read, since indexing an empty list is undefined.
    ASSERT_EQ(ExportDirectives.size(), 1u);
    EXPECT_EQ(ExportDirectives[0], "/A Results.csv x");  // the file name keeps its case
    EXPECT_EQ(IntegralTableSpec, "t, x");
}

TEST_F(RoutinesTest, CommonRangesDeclareEachElementAndLongRangesAreRefused) {
    // The range in the first index stands for Y[1,5] and Y[2,5]. Both must be tied to the main
    // program's variables for F(10) to give 10 + 1 + 2 = 13.
    Solve(Text({"FUNCTION F(a)", "$COMMON Y[1..2,5]", "F := a + Y[1,5] + Y[2,5]", "END", "Y[1,5] = 1", "Y[2,5] = 2",
                "z = F(10)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("z")), 13.0, 1E-12);
    // The second range has just three elements, but its limits are near 1E20 and do not fit in a
    // 64-bit integer, whose largest value is about 9.2E18. It has to be refused by its limits and
    // not by its count.
    Solve(Text({"FUNCTION F(a)", "$COMMON Y[1..2,100000000000000000000..100000000000000000002]", "F := a", "END"}));
    EXPECT_EQ(ErrorCode, ErrArrayRange);
}

TEST_F(RoutinesTest, AirEnthalpyAtThreeHundredKelvin) {
    // Air as an ideal gas, enthalpy 300.43 kJ/kg at 300 K.
    Solve(Text({"$UNITS SI K", "h = Enthalpy(Air, T=300)", "rho = Density(Air, T=300, P=100)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("h")), 300.43, 0.01);
    // p/(R T) with R = 8.314/28.97 kJ/(kg K).
    EXPECT_NEAR(static_cast<double>(ValueOf("rho")), 100.0 / (8.314 / 28.97 * 300), 0.002);
}

TEST_F(RoutinesTest, PropertyCallFaultsGiveTheirMessages) {
    struct Case {
        const char* text;
        int32_t error;
    };
    // A wrong or surplus indicator and a missing one are told apart: W for water, C for air and a
    // fourth input for AirH2O give the indicator error, while a call with no input besides the
    // substance is a syntax error.
    const Case cases[] = {
        {"h = Enthalpy(Steem, T=300, P=100)", ErrUnknownSubstance},
        {"h = Enthalpy(Water, T=300, W=0.01)", ErrPropertyIndicator},
        {"h = Enthalpy(AirH2O, T=300, P=100, W=0.01, R=0.5)", ErrPropertyIndicator},
        {"h = Enthalpy(Air, C=300)", ErrPropertyIndicator},
        {"h = Enthalpy(Air)", ErrPropertyCallSyntax},
    };
    for (const Case& c : cases) {
        Solve(Text({c.text}));
        EXPECT_EQ(ErrorCode, c.error) << c.text << ": " << MessageText;
    }
}

TEST_F(RoutinesTest, ASubstanceGivenByAStringVariableIsNamedAtRunTime) {
    Solve(Text({"$UNITS SI K", "F$ = 'Air'", "h = Enthalpy(F$, T=300)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("h")), 300.43, 0.01);
    // The call itself is the same as before and compiles without knowing the name. The fault
    // depends on the value of F$, and is reported with the same code as a misspelt name written in
    // the call.
    Solve(Text({"$UNITS SI K", "F$ = 'Unobtainium'", "h = Enthalpy(F$, T=300)"}));
    EXPECT_EQ(ErrorCode, ErrUnknownSubstance);
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

TEST_F(RoutinesTest, AProcedureGivesEachOutputThroughCall) {
    // x^2 - 5x + 6 = 0 has the roots 3 and 2; the inputs come as an array range.
    Solve(Text({"PROCEDURE Roots(c[1..3] : x1, x2)", "  d := sqrt(c[2]^2 - 4*c[1]*c[3])",
                "  x1 := (-c[2] + d)/(2*c[1])", "  x2 := (-c[2] - d)/(2*c[1])", "END", "k[1] = 1", "k[2] = -5",
                "k[3] = 6", "CALL Roots(k[1..3] : r1, r2)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // k[1..3] fills the three inputs c[1] to c[3]. d = sqrt(25 - 24) = 1, so x1 = (5 + 1)/2 = 3
    // and x2 = (5 - 1)/2 = 2; swapped outputs would fail here.
    EXPECT_NEAR(static_cast<double>(ValueOf("r1")), 3.0, 1E-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("r2")), 2.0, 1E-12);
    // The call matches the header, but c is not assigned in the body, so the output y would have
    // no value.
    Solve(Text({"PROCEDURE P(a : b, c)", "  b := a", "END", "CALL P(1 : x, y)"}));
    EXPECT_EQ(ErrorCode, ErrProcedureOutputNotSet);
    // Now both outputs are set and the fault is the second input, so the two errors cannot be
    // mistaken for each other.
    Solve(Text({"PROCEDURE P(a : b, c)", "  b := a", "  c := a", "END", "CALL P(1, 2 : x, y)"}));
    EXPECT_EQ(ErrorCode, ErrProcedureArgumentCount);
}

TEST_F(RoutinesTest, ALibraryCompileMarksOnlyWhatItDefined) {
    Solve(Text({"FUNCTION Own(x)", "  Own := 2*x", "END", "y = Own(1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Own is already in the table when the library is compiled. The result lists the slots of the
    // library's two routines, which lets the marks be checked without assuming which slots they
    // took.
    const TLibraryDefinitions defined = CompileEquationLibrary(
        Text({"FUNCTION Twice(x)", "  Twice := 2*x", "END", "PROCEDURE Split(x : a, b)", "  a := x/2", "  b := x - a",
              "END"}),
        "/libs/HALVES.LIB", "");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_EQ(defined.Routines.size(), 2u);
    for (int32_t slot : defined.Routines) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(slot)];
        EXPECT_EQ(r->IsLibrary, 1) << r->Name;
        // LibraryFile is a pointer to the name, so it has to be asserted before it is followed
        // below.
        ASSERT_NE(r->LibraryFile, nullptr);
        EXPECT_EQ(*r->LibraryFile, "/libs/HALVES.LIB");
    }
    EXPECT_EQ(RoutineTable[1]->Name, "Own");
    // Own was compiled from the equations and must keep its mark of 0, or it would pass for a part
    // of the library.
    EXPECT_EQ(RoutineTable[1]->IsLibrary, 0);
    // The library's routines serve the model's next compiles.
    Solve(Text({"FUNCTION Own(x)", "  Own := 2*x", "END", "y = Own(1) + Twice(3)", "CALL Split(y : p, q)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Neither Twice nor Split is defined in this text, so both come from the earlier library
    // compile. y = 2*1 + 2*3 = 8, and Split gives p = 4 and q = 8 - 4 = 4.
    EXPECT_NEAR(static_cast<double>(ValueOf("y")), 8.0, 1E-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("q")), 4.0, 1E-12);
}

// An external function that sums its inputs and the length of its text (a short
// string: its first byte is the length).
long double SumWithTextLength(unsigned char* text, int32_t, int32_t, TExternalArgNode* inputs) {
    // A call without text passes a null pointer and counts as length 0. The byte is unsigned, so
    // lengths above 127 do not turn negative.
    long double sum = text ? text[0] : 0;
    for (TExternalArgNode* n = inputs; n; n = n->Next) sum += n->Value;
    return sum;
}

TEST_F(RoutinesTest, ExternalFunctionNamesAreOfferedBeforeThePropertyFunctions) {
    // An external function named like a property function takes the name; its call
    // carries the function number, the quoted text's pool index and the count.
    auto* enthalpy = new TExternalFunction;
    // The record holds the name in capitals, while the call below writes it as Enthalpy; the two
    // have to match regardless of case.
    enthalpy->UpperName = "ENTHALPY";
    enthalpy->Number = 7;
    enthalpy->EntryPoint = SumWithTextLength;
    // The record goes in at the head of the list and keeps whatever was registered before behind
    // it.
    enthalpy->Next = ExternalFunctions;
    ExternalFunctions = enthalpy;
    Solve(Text({"y = Enthalpy('abc', 2)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The text 'abc' has length 3 and the one number is 2, which makes 5. The sum shows that both
    // the text and the number reached the function.
    EXPECT_EQ(ValueOf("y"), 5);
    TEquationRecord* eq = MainModule->FirstEquation;
    ASSERT_NE(eq, nullptr);
    ASSERT_NE(eq->CallRecords, nullptr);
    EXPECT_EQ(eq->CallRecords->Kind, -3);
    EXPECT_EQ(eq->CallRecords->Name, "ENTHALPY");
    // Had the name been taken as the property function, the equation would be expected to hold
    // property objects; with the external function it has none.
    EXPECT_EQ(eq->PropertyObjects, nullptr);
    // y, 7, the pooled 'abc', 2, the count 2 (the text counted), 255, =
    ASSERT_EQ(eq->Constants.size(), 4u);
    EXPECT_EQ(eq->Constants[0], 7);
    // The exact position in the pool is not part of what is tested, just that the text has a place
    // above 0.
    EXPECT_GT(eq->Constants[1], 0);
    EXPECT_EQ(eq->Constants[2], 2);
    // The two values of 2 differ in meaning: the one before is the argument itself, and this is
    // the number of arguments, 'abc' included.
    EXPECT_EQ(eq->Constants[3], 2);
}

}  // namespace
}  // namespace qel::test
