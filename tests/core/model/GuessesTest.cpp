/*
 * Checks what is reported before a solve and what happens to guess values around it. Records and
 * globals are filled in by hand, without compiling an equation, and the functions under test read
 * them from there. BuildCheckSummary turns the counts into a message and also sets the global
 * DegreesOfFreedom. The guess functions copy solved values or defaults into the variables, whose
 * indexes start at 1. Names are added to whatever CurrentModule points at, so tests switch it
 * before filling a module and switch it back afterwards.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/base/Handles.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Stands in for the main window: a test chooses the Diagram's input count and can see how often
// the window table was cleared.
class FakeMainWindow : public MainWindowServices {
public:
    int32_t diagramInputs = 0;
    int windowTableCleared = 0;
    int32_t DiagramInputCount() override { return diagramInputs; }
    void ClearWindowTable() override { ++windowTableCleared; }
};

class GuessesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ASSERT_NE(CreateMainModule(), nullptr);
        InstallMainWindowServices(&window_);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        InstallMainWindowServices(nullptr);
        DestroyModelStore();
        ResetCompileContext();
        QelTest::TearDown();
    }
    // Pushes blank records at the front, which is enough for counting along Next. LastEquation is
    // not maintained, so these chains are not ready for appending.
    static void AddEquations(TModuleRecord* m, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            auto* eq = NewRecord<TEquationRecord>();
            eq->Next = m->FirstEquation;
            m->FirstEquation = eq;
        }
    }
    // Indexes are those of the model, from 1; at() throws on one out of range instead of reading
    // past the end.
    TVariableRecord& Var(TModuleRecord* m, int32_t i) { return *m->Variables.at(i); }
    FakeMainWindow window_;
};

struct SummaryCase {
    // FRA and FRC select the French phrases, in either letter case. Parts without a translation
    // stay English, so mixed sentences are expected.
    const char* language;
    bool module;           // a MODULE "Pump" with one input instead of the main program
    int32_t equations;
    // Goes into NumUsed, which includes a module's inputs. With 3 used and one input the text says
    // 2 variables.
    int32_t used;
    int32_t integrals;
    int32_t tableInputs;
    int32_t diagramInputs;
    // Replaces the verdict on an under- or overspecified problem with the success text; the
    // degrees of freedom are still computed.
    uint8_t checkOnly;
    // Allows spare degrees of freedom: 3 pass without a verdict, while 12 exceed the limit of ten
    // and the message replaces the counts.
    uint8_t minMax;
    uint8_t complexMode;
    // Shown in seconds with one decimal and no zero before the separator: 2345 gives 2.3 and 400
    // gives .4.
    uint32_t compileMs;
    char separator;
    const char* expected;
    // Used variables less integration variables, table inputs, Diagram inputs and equations: 6 - 1
    // - 2 - 0 - 3 = 0. A module subtracts its inputs and ignores the Diagram, so 2 - 1 - 2 = -1
    // even with three Diagram inputs.
    int32_t degreesOfFreedom;
};

// Accented letters are single bytes written as hex escapes. A literal is split after \xE9 where an
// e follows, because e is a hex digit and would be read as part of the escape.
const SummaryCase kSummaryCases[] = {
    {"ENU", false, 1, 1, 0, 0, 0, 0, 0, 0, 2345, '.',
     "There is one equation and one variable.  No syntax errors were detected.  Compilation time: 2.3 sec", 0},
    {"ENU", false, 2, 2, 0, 0, 0, 0, 0, 0, 40, '.',
     "There are 2 equations and 2 variables.  No syntax errors were detected.  Compilation time: .0 sec", 0},
    {"ENU", false, 2, 2, 0, 0, 0, 0, 0, 0, 12345, ',',
     "There are 2 equations and 2 variables.  No syntax errors were detected.  Compilation time: 12,3 sec", 0},
    {"ENU", false, 3, 5, 2, 0, 0, 0, 0, 0, 400, '.',
     "There are 3 equations and 5 variables with 2 variables used for integration.  "
     "No syntax errors were detected.  Compilation time: .4 sec", 0},
    {"ENU", false, 3, 6, 1, 2, 0, 0, 0, 0, 1000, '.',
     "There are 3 equations and 6 variables with 1 variable used for integration and 2 set in the "
     "Parametric table.  No syntax errors were detected.  Compilation time: 1.0 sec", 0},
    {"ENU", false, 2, 4, 0, 1, 1, 0, 0, 0, 0, '.',
     "There are 2 equations and 4 variables with 1 set in the Diagram with 1 set in the Parametric table.  "
     "No syntax errors were detected.  Compilation time: .0 sec", 0},
    {"ENU", false, 2, 3, 0, 0, 0, 0, 0, 0, 0, '.',
     "There are 2 equations and 3 variables.  The problem is underspecified and cannot be solved.", 1},
    {"ENU", false, 3, 2, 0, 0, 0, 0, 0, 0, 0, '.',
     "There are 3 equations and 2 variables.  The problem is overspecified and cannot be solved.", -1},
    {"ENU", false, 2, 3, 0, 0, 0, 1, 0, 0, 0, '.',
     "There are 2 equations and 3 variables.  No syntax errors were detected.  Compilation time: .0 sec", 1},
    {"ENU", false, 2, 14, 0, 0, 0, 0, 1, 0, 0, '.',
     "Minimization or maximization is possible only with ten or fewer degrees of freedom.", 12},
    {"ENU", false, 2, 5, 0, 0, 0, 0, 1, 0, 0, '.', "There are 2 equations and 5 variables.  ", 3},
    {"ENU", false, 2, 2, 0, 0, 0, 0, 0, 1, 0, '.',
     "There are 2 equations and 2 variables in complex number mode.  No syntax errors were detected.  "
     "Compilation time: .0 sec", 0},
    {"ENU", true, 2, 3, 0, 0, 0, 0, 0, 0, 0, '.',
     "There are 2 equations and 2 variables.  Module Pump is missing one or more equations since it "
     "currently does not have any outputs.", 0},
    {"ENU", true, 2, 4, 0, 0, 0, 0, 0, 0, 0, '.',
     "There are 2 equations and 3 variables.  Module Pump is underspecified and cannot be solved.", 1},
    // The Diagram counts only for the main program.
    {"ENU", true, 2, 2, 0, 0, 3, 0, 0, 0, 0, '.',
     "There are 2 equations and one variable.  Module Pump is overspecified and cannot be solved.", -1},
    {"FRA", false, 2, 3, 0, 0, 0, 0, 0, 0, 0, '.',
     "Il y a 2 \xE9quations et 3 variables.  Le probl\xE8me  is underspecified and cannot be solved.", 1},
    {"fra", false, 3, 5, 2, 0, 0, 0, 0, 1, 2345, ',',
     "Il y a 3 \xE9quations et 5 variables dans le mode complexe avec 2 variables utilis\xE9" "es pour cette "
     "integration.  No syntax errors were detected.  Temps de compilation: 2,3 sec", 0},
    {"FRC", false, 3, 6, 1, 1, 1, 0, 0, 0, 0, ',',
     "Il y a 3 \xE9quations et 6 variables avec 1 variable utilis\xE9" "e pour cette integration et 1 "
     "fix\xE9" "e(s) dans le diagramme et 1 fix\xE9" "e(s) dans la table param\xE9trique.  "
     "No syntax errors were detected.  Temps de compilation: ,0 sec", 0},
    {"FRA", false, 1, 1, 0, 0, 0, 0, 0, 0, 0, '.',
     "There is one equation and une variable.  No syntax errors were detected.  Temps de compilation: .0 sec", 0},
    {"FRA", true, 3, 3, 0, 0, 0, 0, 0, 0, 0, '.',
     "Il y a 3 \xE9quations et 2 variables.  Le module Pump is overspecified and cannot be solved.", -1},
};

TEST_F(GuessesTest, CheckSummaryReadsAsWritten) {
    for (const auto& c : kSummaryCases) {
        SCOPED_TRACE(c.expected);
        // Each row gets a new store, since equations and the Pump module would otherwise pile up
        // from row to row. MainModule has to be read again after this.
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        ClearErrorState();
        TModuleRecord* m = MainModule;
        if (c.module) {
            m = FindOrCreateModule("Pump");
            m->NumInputs = 1;
        }
        AddEquations(m, c.equations);
        m->NumUsed = static_cast<int16_t>(c.used);
        m->NumIntegrals = c.integrals;
        window_.diagramInputs = c.diagramInputs;
        platform_.language = c.language;
        CheckOnly = c.checkOnly;
        MinMaxMode = c.minMax;
        Preferences.ComplexMode = c.complexMode;
        DecimalSeparator = c.separator;
        CurrentCompile().StartTick = 5000;
        // The reported time is the difference of the two ticks, so the starting value of 5000 must
        // not show in the text.
        CurrentCompile().StopTick = 5000 + static_cast<int32_t>(c.compileMs);
        std::string text;
        BuildCheckSummary(m, c.tableInputs, text);
        EXPECT_EQ(text, c.expected);
        // Compared in every row, including those whose text hides the imbalance.
        EXPECT_EQ(DegreesOfFreedom, c.degreesOfFreedom);
    }
}

TEST_F(GuessesTest, CompileTimeAcrossATickCounterWrap) {
    AddEquations(MainModule, 1);
    MainModule->NumUsed = 1;
    // As a signed number this is -256, so the difference is 256 + 256 = 512 ms, shown as .5.
    // Comparing the ticks by size as unsigned values would put the stop before the start.
    CurrentCompile().StartTick = static_cast<int32_t>(0xFFFFFF00u);
    CurrentCompile().StopTick = 0x100;  // 512 ms later
    EXPECT_EQ(BuildCheckSummary(MainModule, 0),
              "There is one equation and one variable.  No syntax errors were detected.  Compilation time: .5 sec");
}

TEST_F(GuessesTest, CountEquationsFollowsTheChain) {
    // Neither an empty chain nor a null module is an error; both count as 0.
    EXPECT_EQ(CountEquations(MainModule), 0);
    AddEquations(MainModule, 7);
    EXPECT_EQ(CountEquations(MainModule), 7);
    EXPECT_EQ(CountEquations(nullptr), 0);
}

TEST_F(GuessesTest, UpdateGuessesCopiesSolvedValues) {
    for (const char* n : {"a", "b", "c"}) AddVariable(n);
    Var(MainModule, 1).Value = 10;
    Var(MainModule, 2).Value = BlankValue;  // not solved: its guess stays
    Var(MainModule, 2).Guess = 4;
    Var(MainModule, 3).Value = 30;
    MainModule->IsUsed = 1;

    TModuleRecord* pump = FindOrCreateModule("Pump");
    CurrentModule = pump;
    for (const char* n : {"p", "q", "r", "s"}) AddVariable(n);
    CurrentModule = MainModule;
    pump->IsUsed = 1;
    // A module's guesses are updated when it is in use and has exactly one call. Several instances
    // could offer different values for the same variable.
    pump->NumCalls = 1;
    // Links to the instance variables of the main program; 3 is the last one.
    const int16_t links[] = {1, 3, 0, 4};
    for (int32_t i = 1; i <= 4; ++i) {
        Var(pump, i).BlockNumber = links[i - 1];
        Var(pump, i).Guess = 100 + i;
    }

    UpdateGuesses(2);  // the module only
    EXPECT_EQ(Var(pump, 1).Guess, 10);
    EXPECT_EQ(Var(pump, 2).Guess, 30);
    EXPECT_EQ(Var(pump, 3).Guess, 103);
    EXPECT_EQ(Var(pump, 4).Guess, 104);
    EXPECT_EQ(Var(MainModule, 1).Guess, 1);

    // With -1 the main program is updated too, while the call above left its guess at the initial
    // 1.
    UpdateGuesses(-1);
    EXPECT_EQ(Var(MainModule, 1).Guess, 10);
    EXPECT_EQ(Var(MainModule, 2).Guess, 4);
    EXPECT_EQ(Var(MainModule, 3).Guess, 30);

    // Several instances, or a module no CALL used: guesses stay.
    pump->NumCalls = 2;
    // A new value makes an unwanted copy visible: p would change from 10 to 11.
    Var(MainModule, 1).Value = 11;
    UpdateGuesses(2);
    EXPECT_EQ(Var(pump, 1).Guess, 10);
    pump->NumCalls = 1;
    pump->IsUsed = 0;
    UpdateGuesses(-1);
    EXPECT_EQ(Var(pump, 1).Guess, 10);
    EXPECT_EQ(Var(MainModule, 1).Guess, 11);
    UpdateGuesses(9);  // no such module
}

TEST_F(GuessesTest, ResetGuessesFromTheDefaults) {
    // Defaults are kept by first letter in upper case, so x1 and x2 both use the X entry. This is
    // a reference, and the assignments change the table itself.
    TVarDefaults& x = VarDefaults['X' - 'A'];
    x.Guess = 7;
    x.Lower = -1;
    x.Upper = 70;
    for (const char* n : {"x1", "x2"}) AddVariable(n);
    for (int32_t i = 1; i <= 2; ++i) {
        Var(MainModule, i).Guess = 3;
        Var(MainModule, i).Lower = 2;
        Var(MainModule, i).Upper = 4;
        // Nonzero here so that the checks can show the reset clearing these along with the
        // numbers.
        Var(MainModule, i).GuessVar = 2;
        Var(MainModule, i).UpperVar = 1;
    }
    MainModule->IsDefined = 1;
    TModuleRecord* lib = FindOrCreateModule("Lib");
    CurrentModule = lib;
    AddVariable("x");
    Var(lib, 1).Guess = 3;
    lib->IsLibrary = 1;
    lib->IsDefined = 1;
    // IsDefined is left unset on this module, which is enough for the reset to pass it by.
    TModuleRecord* undefined = FindOrCreateModule("Gone");
    CurrentModule = undefined;
    AddVariable("x");
    Var(undefined, 1).Guess = 3;
    CurrentModule = MainModule;

    // Here 2 is a variable of the current module, unlike the module number UpdateGuesses takes. x1
    // therefore keeps its 3.
    ResetGuesses(2);
    EXPECT_EQ(Var(MainModule, 1).Guess, 3);
    EXPECT_EQ(Var(MainModule, 2).Guess, 7);
    EXPECT_EQ(Var(MainModule, 2).Lower, -1);
    EXPECT_EQ(Var(MainModule, 2).Upper, 70);
    EXPECT_EQ(Var(MainModule, 2).GuessVar, 0);
    EXPECT_EQ(Var(MainModule, 2).UpperVar, 0);

    // Zero resets all variables of the main program, but leaves the library module and the
    // undefined one alone.
    ResetGuesses(0);
    EXPECT_EQ(Var(MainModule, 1).Guess, 7);
    EXPECT_EQ(Var(MainModule, 1).GuessVar, 0);
    EXPECT_EQ(Var(lib, 1).Guess, 3);
    EXPECT_EQ(Var(undefined, 1).Guess, 3);
}

TEST_F(GuessesTest, RemoveFromSolveList) {
    for (const char* n : {"a", "b", "c", "d"}) FindOrAddVariable(n);
    RemoveFromSolveList(9);  // not in the list: nothing changes
    EXPECT_EQ(MainModule->NumSolve, 4);
    // The list 1, 2, 3, 4 closes up to 1, 3, 4. SolvePos has to follow, from 3 to 2 for variable 3
    // and from 4 to 3 for variable 4, or the variables would point at the wrong entries.
    RemoveFromSolveList(2);
    ASSERT_EQ(MainModule->NumSolve, 3);
    EXPECT_EQ(MainModule->SolveList[1], 1);
    EXPECT_EQ(MainModule->SolveList[2], 3);
    EXPECT_EQ(MainModule->SolveList[3], 4);
    EXPECT_EQ(Var(MainModule, 1).SolvePos, 1);
    EXPECT_EQ(Var(MainModule, 3).SolvePos, 2);
    EXPECT_EQ(Var(MainModule, 4).SolvePos, 3);
    // The argument is a variable index, not a position: variable 4 now sits at position 3, the end
    // of the list.
    RemoveFromSolveList(4);
    EXPECT_EQ(MainModule->NumSolve, 2);
    // The used list is separate and keeps all four variables.
    EXPECT_EQ(MainModule->NumUsed, 4);
}

TEST_F(GuessesTest, ResetMainModule) {
    AddVariable("a");
    MainModule->IsLibrary = 1;
    MainModule->NumUsed = 1;
    MainModule->NumSolve = 1;
    ResultWindowKind = 4;
    Preferences.ComplexMode = 1;
    ResetMainModule();
    EXPECT_EQ(ResultWindowKind, 1);
    EXPECT_EQ(window_.windowTableCleared, 1);
    EXPECT_EQ(MainModule->IsLibrary, 0);
    EXPECT_EQ(MainModule->IsUsed, 1);
    EXPECT_EQ(MainModule->IsDefined, 1);
    EXPECT_EQ(MainModule->NumVariables, 0);
    EXPECT_EQ(MainModule->NumUsed, 0);
    EXPECT_EQ(MainModule->NumSolve, 0);
    // The mode is taken over from the preferences, set to 1 above.
    EXPECT_EQ(MainModule->ComplexMode, 1);
    ASSERT_EQ(MainModule->NameHash.size(), 12001u);
    // The name table must be emptied with the variables; a leftover entry would find an a that no
    // longer exists. Adding it again yields index 1.
    EXPECT_EQ(FindVariable("a"), 0);
    EXPECT_EQ(AddVariable("a"), 1);
}

}  // namespace
}  // namespace qel
