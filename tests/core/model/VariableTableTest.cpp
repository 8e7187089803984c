/*
 * Checks how variables are named, found, added, renamed and registered during a compile, and how
 * the spelling in the equation text is made to follow. The name table is probed from a hashed
 * start slot, and both slots and variable indices count from 1, so an index of 0 means absent or
 * refused. The tests share global state with the code: the current module, the compile context,
 * the error state and the preferences. The fixture therefore builds a main module before each test
 * and takes the store down afterwards. Text changes go to an in-memory editor that a test must
 * install first.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// An Equations window whose text is a list of lines ending in CR LF.
class FakeEditor : public EquationWindowServices {
public:
    // The texts are held without their line ends. The position functions add the two characters of
    // CR LF themselves.
    std::vector<std::string> lines;
    int writes = 0;
    bool Exists() override { return true; }
    int32_t LineFromPosition(int32_t position) override {
        int32_t start = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int32_t next = start + static_cast<int32_t>(lines[i].size()) + 2;
            if (position < next) return static_cast<int32_t>(i);
            start = next;
        }
        return -1;
    }
    // The inverse of LineFromPosition for the first character of a line. The line must not be
    // greater than the number of lines, because the sum reads each earlier one.
    int32_t LineStartPosition(int32_t line) override {
        int32_t start = 0;
        for (int32_t i = 0; i < line; ++i) start += static_cast<int32_t>(lines[i].size()) + 2;
        return start;
    }
    // at() throws on a line that does not exist, so a wrong line number fails the test instead of
    // reading outside the vector.
    std::string LineText(int32_t line) override { return lines.at(line); }
    void SetLineText(int32_t line, const std::string& text) override {
        lines.at(line) = text;
        ++writes;
    }
};

class VariableTableTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // The compile context is global, so it is cleared before the module is made and no test
        // sees the flags or the current equation of another.
        ResetCompileContext();
        ASSERT_NE(CreateMainModule(), nullptr);
    }
    void TearDown() override {
        // The editors are local to the tests and are gone by now, so the pointer is removed before
        // any other clean-up can call through it.
        InstallEquationWindowServices(nullptr);
        DestroyModelStore();
        ResetCompileContext();
        SimulatedAllocationFailures = 0;
        QelTest::TearDown();
    }
    // Reads from whichever module is current: after a test switches modules, the same index names
    // another record.
    TVariableRecord& Var(int32_t index) { return *CurrentModule->Variables.at(index); }
    // A FUNCTION (no outputs) or PROCEDURE (outputs) with its own name and inputs.
    TRoutineRecord* MakeRoutine(const std::string& name, const std::vector<std::string>& inputs, int32_t outputs) {
        auto* r = NewRecord<TRoutineRecord>();
        r->Name = name;
        r->UpperName = NameToUpper(name);
        r->NumInputs = static_cast<int32_t>(inputs.size());
        r->NumOutputs = outputs;
        // The parameter list starts with the routine's own name as number 0, followed by the
        // inputs from 1. Outputs are only counted and get no record. For F with input a the list
        // is F 0, a 1, so the first new local becomes 2.
        std::vector<std::string> names{name};
        names.insert(names.end(), inputs.begin(), inputs.end());
        // Points at the link to fill next, so the first record needs no special case and the order
        // of the names is kept.
        TParamRecord** tail = &r->Params;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto* p = NewRecord<TParamRecord>();
            p->Name = names[i];
            p->UpperName = NameToUpper(names[i]);
            p->Number = static_cast<int32_t>(i);
            *tail = p;
            tail = &p->Next;
        }
        // Entry 1 is overwritten without freeing what it held, so a test that calls this twice
        // must keep the first pointer and put it back.
        RoutineTable[1] = r;
        RoutineCount = 1;
        CurrentRoutine = 1;
        return r;
    }
};

// The names of the first slot-12000 collision among Wn, so that the wrap is tested
// whatever the hash.
std::vector<std::string> NamesStartingAtTheLastSlot(std::size_t count) {
    // The search runs until the hash has given enough names for the last slot, which takes about
    // 12,000 tries per name when the names spread evenly.
    std::vector<std::string> names;
    for (int i = 1; names.size() < count; ++i)
        if (NameHashStart("W" + std::to_string(i)) == NameHashSlots) names.push_back("W" + std::to_string(i));
    return names;
}

TEST_F(VariableTableTest, EveryNameIsFoundInItsSlotAndTheSlotsAreInRange) {
    for (const char* name : {"A", "B", "AB", "ABC", "ABCD", "T$", "X[1]", "@1\\2:X"}) {
        const int32_t start = NameHashStart(name);
        ASSERT_GE(start, 1) << name;
        ASSERT_LE(start, NameHashSlots) << name;
        const int32_t index = AddVariable(name);
        const int32_t slot = FindNameSlot(name);
        // The slot holds the variable's index rather than the name, which links the table to the
        // Variables list.
        EXPECT_EQ(CurrentModule->NameHash[slot], index) << name;
        EXPECT_EQ(FindVariable(NameToUpper(name)), index) << name;
    }
}

TEST_F(VariableTableTest, TheElementsOfOneArrayStartTheirProbesApart) {
    // X[0] .. X[9001] differ only inside their brackets; a hash over a few characters
    // put them on some hundred start slots, and each new one walked the whole run.
    std::vector<bool> taken(NameHashSlots + 1, false);
    // The expected number of distinct starts is 12,000 × (1 − e^(−9002/12000)), about 6,330. The
    // bound of 5,500 leaves room for a hash that is good but not perfectly random.
    int32_t distinct = 0;
    for (int32_t i = 0; i <= 9001; ++i) {
        const std::string name = "X[" + std::to_string(i) + "]";
        const int32_t start = NameHashStart(name);
        if (!taken[start]) ++distinct;
        taken[start] = true;
        // Indices are given out in order from 1, so X[0] is variable 1 and X[9001] is 9002. The
        // second loop relies on this.
        ASSERT_EQ(AddVariable(name), i + 1);
    }
    // 9,002 names spread at random over 12,000 slots take about 6,300 of them.
    EXPECT_GT(distinct, 5500);
    int32_t longest = 0;
    for (int32_t i = 0; i <= 9001; ++i) {
        const std::string name = "X[" + std::to_string(i) + "]";
        const int32_t start = NameHashStart(name);
        const int32_t slot = FindNameSlot(name);
        // The distance is taken around the ring, so a probe that wraps is not counted as negative:
        // from start 11,998 to slot 3 it is (3 − 11,998 + 12,000) % 12,000 = 5.
        longest = std::max(longest, (slot - start + NameHashSlots) % NameHashSlots);
        ASSERT_EQ(CurrentModule->NameHash[slot], i + 1) << name;
    }
    EXPECT_LT(longest, 500);
}

TEST_F(VariableTableTest, ACollisionAtTheLastSlotWrapsToSlotOne) {
    // The first name takes slot 12,000 and the second finds it occupied. The next slot must be 1,
    // because slot 0 is not part of the ring.
    const std::vector<std::string> names = NamesStartingAtTheLastSlot(2);
    const int32_t first = AddVariable(names[0]);
    const int32_t second = AddVariable(names[1]);
    EXPECT_EQ(CurrentModule->NameHash[NameHashSlots], first);
    EXPECT_EQ(CurrentModule->NameHash[1], second);
    EXPECT_EQ(FindVariable(NameToUpper(names[1])), second);
    EXPECT_EQ(FindVariable(names[0]), first);
}

TEST_F(VariableTableTest, RenamesNeverUseUpTheFreeSlots) {
    // Each rename leaves a deleted slot behind. Without re-use, 3,000 free slots run
    // out after some thousand renames and a search for an absent name never ends.
    const int32_t count = 9000;
    for (int32_t i = 1; i <= count; ++i) ASSERT_EQ(AddVariable("V" + std::to_string(i)), i);
    std::vector<std::string> names(count + 1);
    // Four rounds make 36,000 renames against 3,000 free slots, so the table survives only if
    // deleted slots are taken up again.
    for (int32_t round = 1; round <= 4; ++round) {
        for (int32_t i = 1; i <= count; ++i) {
            names[i] = "R" + std::to_string(round) + "_" + std::to_string(i);
            RenameVariable(i, names[i]);
        }
    }
    for (int32_t i = 1; i <= count; ++i) ASSERT_EQ(FindVariable(names[i]), i) << names[i];
    // V17 was renamed away in the first round. Its old slot must neither answer for it nor keep
    // the search going for ever.
    EXPECT_EQ(FindVariable("V17"), 0);
    EXPECT_EQ(FindVariable("NEVERUSED"), 0);
    const int32_t added = AddVariable("NEVERUSED");
    EXPECT_EQ(FindVariable("neverused"), added);
}

TEST_F(VariableTableTest, AProbeEndsWhenNoFreeSlotIsLeft) {
    // The state the old probe could not leave: every unused slot marked deleted.
    const int32_t x = AddVariable("X");
    for (int32_t s = 1; s <= NameHashSlots; ++s)
        if (CurrentModule->NameHash[s] == 0) CurrentModule->NameHash[s] = DeletedNameSlot;
    // With no zero slot left to stop at, the probe for an absent name must end by itself after
    // going round.
    EXPECT_EQ(FindVariable("Y"), 0);
    EXPECT_EQ(FindVariable("X"), x);
    // There is no free slot, so Y has to be put into a deleted one, and X must still be found
    // afterwards.
    const int32_t y = AddVariable("Y");
    ASSERT_GT(y, 0);
    EXPECT_EQ(FindVariable("Y"), y);
    EXPECT_EQ(FindVariable("X"), x);
}

TEST_F(VariableTableTest, TheTenThousandAndFirstVariableIsRefused) {
    // The limit on variables lies below the 12,000 slots, so a full module still has slots to
    // spare and the refusal comes from the count.
    for (int32_t i = 1; i <= 10000; ++i) ASSERT_EQ(AddVariable("V" + std::to_string(i)), i);
    EXPECT_EQ(AddVariable("ONEMORE"), 0);
    EXPECT_EQ(ErrorCode, ErrTooManyVariables);
    EXPECT_EQ(MessageParams[1], "10000");
    EXPECT_NE(MessageText.find("up to 10000 variables"), std::string::npos);
    // A refused name leaves nothing behind: the count is unchanged and the name cannot be found.
    EXPECT_EQ(CurrentModule->NumVariables, 10000);
    EXPECT_EQ(FindVariable("ONEMORE"), 0);
    EXPECT_EQ(FindVariable("V10000"), 10000);
}

TEST_F(VariableTableTest, NewVariablesTakeTheDefaultsOfTheirFirstLetter) {
    // The defaults are indexed by letter, T being entry 19. The name added below is in lower case,
    // so the letter is taken without regard to case.
    TVarDefaults& t = VarDefaults['T' - 'A'];
    t.Guess = 300;
    t.Lower = 0;
    t.Upper = 1000;
    t.Format = {1, 2};
    t.Units = "K";
    VarDefaults['H' - 'A'].Format = {2, 5};  // the hidden kind

    const int32_t temp = AddVariable("temp");
    EXPECT_EQ(Var(temp).Name, "temp");
    EXPECT_EQ(Var(temp).UpperName, "TEMP");
    EXPECT_EQ(Var(temp).Guess, 300);
    EXPECT_EQ(Var(temp).Lower, 0);
    EXPECT_EQ(Var(temp).Upper, 1000);
    EXPECT_EQ(Var(temp).Format, (TNumberFormat{1, 2}));
    EXPECT_EQ(Var(temp).Units, "K");
    EXPECT_EQ(Var(temp).Value, BlankValue);
    EXPECT_EQ(Var(temp).Listed, 1);
    EXPECT_EQ(Var(temp).ArrayIndex, ArrayIndexUnknown);
    EXPECT_EQ(Var(temp).MeasuredOrder, -32760);
    EXPECT_EQ(Var(temp).Uncertainty, BlankValue);

    const int32_t hidden = AddVariable("h1");
    // A default format of the hidden kind 2 becomes kind 3 on the variable with its digits kept,
    // {2, 5} to {3, 5}, and the variable is not listed.
    EXPECT_EQ(Var(hidden).Listed, 0);
    EXPECT_EQ(Var(hidden).Format, (TNumberFormat{3, 5}));

    // While an include file is compiled new variables are hidden in the same way, whatever their
    // letter says: the T default {1, 2} becomes {3, 2}.
    CurrentCompile().IncludeFileCompiling = 1;
    const int32_t included = AddVariable("t2");
    EXPECT_EQ(Var(included).Listed, 0);
    EXPECT_EQ(Var(included).Format, (TNumberFormat{3, 2}));

    // Names made by the CALL compiler begin with "@": plain defaults.
    const int32_t at = AddVariable("@1\\2:x");
    // "@" comes just before "A", so using it as a letter would give entry -1. Such names must not
    // reach the table of defaults.
    EXPECT_EQ(Var(at).Guess, 1);
    EXPECT_EQ(Var(at).Units, "");
}

TEST_F(VariableTableTest, StringVariablesAndArrayUnits) {
    // This guess must not reach NAME$[3]: a string variable starts with 1 as value and guess and
    // with the string format, even when its letter has other defaults.
    VarDefaults['N' - 'A'].Guess = 42;
    const int32_t t = AddVariable("T$");
    const int32_t name = AddVariable("NAME$[3]");
    for (int32_t i : {t, name}) {
        EXPECT_EQ(Var(i).IsString, 1) << Var(i).Name;
        EXPECT_EQ(Var(i).Value, 1);
        EXPECT_EQ(Var(i).Guess, 1);
        EXPECT_EQ(Var(i).Format, (TNumberFormat{4, 0}));
    }
    const int32_t x1 = AddVariable("X[1]");
    Var(x1).Units = "kPa";
    // XY[1] lies between the elements of X and shares their first letter. The array name has to be
    // compared up to the bracket, or x[3] could look to the wrong array.
    AddVariable("XY[1]");
    const int32_t x3 = AddVariable("x[3]");
    EXPECT_EQ(Var(x3).Units, "kPa");
    EXPECT_EQ(Var(x3).IsString, 0);
    const int32_t s1 = AddVariable("S$[1]");
    Var(s1).Units = "m";
    const int32_t s2 = AddVariable("S$[2]");
    // The elements of a string array do not inherit units, although S$[1] was given some.
    EXPECT_EQ(Var(s2).Units, "");
}

// A new element takes the units of the first element of its array by index, however
// many other arrays lie between them, and after a rename or after the variables were
// emptied and added again the first element is found as it is now.
TEST_F(VariableTableTest, ANewElementTakesTheUnitsOfItsArraysFirstElementAsItIsNow) {
    const int32_t q = AddVariable("Q");
    Var(q).Units = "m";
    const int32_t a1 = AddVariable("A[1]");
    Var(a1).Units = "kPa";
    const int32_t b1 = AddVariable("B[1]");
    Var(b1).Units = "K";
    const int32_t a2 = AddVariable("A[2]");
    Var(a2).Units = "Pa";  // a later element's own units are not copied
    const int32_t b2 = AddVariable("b[2]");
    const int32_t a3 = AddVariable("a[3]");
    const int32_t ab = AddVariable("AB[1]");
    EXPECT_EQ(Var(b2).Units, "K");
    EXPECT_EQ(Var(a3).Units, "kPa");
    EXPECT_EQ(Var(ab).Units, "");
    Var(b2).Units = "R";

    // Q, before every element of A, becomes one of them: now the first.
    RenameVariable(q, "A[0]");
    // Q has index 1, lower than A[1], so under its new name A[0] it is the first element and its
    // "m" replaces the "kPa" that A[3] received.
    EXPECT_EQ(Var(AddVariable("A[4]")).Units, "m");
    // The first element of B renamed away: the next one is the first.
    RenameVariable(b1, "C");
    // With B[1] gone, b[2] is the lowest element left, and its units were changed to "R" above.
    EXPECT_EQ(Var(AddVariable("B[3]")).Units, "R");

    // Emptied and added again: the old first elements are gone.
    DisposeModuleVariables(CurrentModule);
    // X[1] is added before A[1], so the arrays come back in another order than before. A first
    // element remembered from the old set would give the new A[1] units that are not its own.
    const int32_t x1 = AddVariable("X[1]");
    Var(x1).Units = "s";
    const int32_t newA1 = AddVariable("A[1]");
    EXPECT_EQ(Var(newA1).Units, "");
    Var(newA1).Units = "kJ";
    EXPECT_EQ(Var(AddVariable("A[2]")).Units, "kJ");
    EXPECT_EQ(Var(AddVariable("X[2]")).Units, "s");
}

TEST_F(VariableTableTest, AModuleVariableStartsFromTheMainProgramsVariable) {
    const int32_t mainT = AddVariable("T");
    Var(mainT).Guess = 5;
    Var(mainT).Lower = 1;
    Var(mainT).Upper = 9;
    Var(mainT).Units = "C";
    TModuleRecord* pump = FindOrCreateModule("Pump");
    ASSERT_NE(pump, nullptr);
    // AddVariable, FindVariable and Var all follow CurrentModule, so from here on they refer to
    // Pump.
    CurrentModule = pump;
    const int32_t t = AddVariable("t");
    // The main program has no Q, so this one gets the plain guess of 1.
    const int32_t other = AddVariable("Q");
    EXPECT_EQ(Var(t).Guess, 5);
    EXPECT_EQ(Var(t).Lower, 1);
    EXPECT_EQ(Var(t).Upper, 9);
    EXPECT_EQ(Var(t).Units, "C");
    EXPECT_EQ(Var(other).Guess, 1);
    // Looking up the main program's variable must leave the current module as it was, and must not
    // add Q there either.
    EXPECT_EQ(CurrentModule, pump);
    EXPECT_EQ(MainModule->NumVariables, 1);

    // The module's own name is no variable name; the index is returned all the same.
    EXPECT_EQ(FindVariable("PUMP"), 0);
    EXPECT_EQ(ErrorCode, ErrOwnNameUsed);
}

TEST_F(VariableTableTest, CheckVariableName) {
    struct Case { std::string name; int32_t error; };
    // An error of 0 means the name is accepted, and the empty name is one of these. The limit is
    // 30 characters with the brackets counted: 27 letters and "[12]" make 31 and are refused.
    const Case cases[] = {
        {"", 0},
        {"x", 0},
        {"@x", 0},
        {"T_1.a!$%&~#", 0},
        {"x[1]", 0},
        {"1abc", ErrIllegalName},
        {"_a", ErrIllegalName},
        {"a{b", ErrIllegalName},
        {"a}b", ErrIllegalName},
        {"a\"b", ErrIllegalName},
        {"a+b", ErrIllegalName},
        {"a,b", ErrIllegalName},
        {"a:b", ErrIllegalName},
        {std::string(30, 'A'), 0},
        {std::string(31, 'A'), ErrNameTooLong},
        {std::string(27, 'A') + "[12]", ErrNameTooLong},
    };
    for (const auto& c : cases) {
        // The error state outlasts a call, so without this an accepted name would show the error
        // of the case before it.
        ClearErrorState();
        std::string name = c.name;
        CheckVariableName(name);
        EXPECT_EQ(ErrorCode, c.error) << c.name;
    }
}

TEST_F(VariableTableTest, LongNamesAreRefusedInsteadOfMerged) {
    // The two long names differ only in character 31. Cut to 30 they would become the same
    // variable, so both must be refused and the count must stay at 0.
    const std::string base(30, 'L');
    EXPECT_EQ(FindOrAddVariable(base + "A"), 0);
    EXPECT_EQ(ErrorCode, ErrNameTooLong);
    ClearErrorState();
    EXPECT_EQ(FindOrAddVariable(base + "B"), 0);
    EXPECT_EQ(ErrorCode, ErrNameTooLong);
    EXPECT_EQ(CurrentModule->NumVariables, 0);
    ClearErrorState();
    const int32_t exact = FindOrAddVariable(base);
    EXPECT_EQ(exact, 1);
    // A lookup does not cut the name either: base exists by now, yet the longer name is simply
    // absent, and no error is set.
    EXPECT_EQ(FindVariable(base + "A"), 0);
    EXPECT_EQ(ErrorCode, 0);

    MakeRoutine("F", {"a"}, 0);
    EXPECT_EQ(FindOrAddLocal(base + "A"), 0);
    EXPECT_EQ(ErrorCode, ErrNameTooLong);
}

TEST_F(VariableTableTest, UseIsRegisteredOncePerCompile) {
    // The second argument is the position in the equation text.
    const int32_t x = FindOrAddVariable("Temp", 0);
    const int32_t y = FindOrAddVariable("y", 0);
    EXPECT_EQ(FindOrAddVariable("TEMP", 0), x);
    // The third call spells Temp differently but finds the same variable, so neither list grows.
    // Both lists are filled from 1, and SolvePos is the place in SolveList.
    EXPECT_EQ(CurrentModule->NumUsed, 2);
    EXPECT_EQ(CurrentModule->NumSolve, 2);
    EXPECT_EQ(CurrentModule->UsedList[1], x);
    EXPECT_EQ(CurrentModule->SolveList[2], y);
    EXPECT_EQ(Var(x).SolvePos, 1);
    EXPECT_EQ(Var(y).SolvePos, 2);
    EXPECT_EQ(Var(x).Name, "Temp");  // first use of this compile wins

    // A new compile: the first use now written TEMP names it.
    ClearCompiledCode();
    // Both counts are set back to 0 so that the next use is again the first of a compile. The
    // variables themselves remain, which is why TEMP still gives index x.
    CurrentModule->NumUsed = CurrentModule->NumSolve = 0;
    EXPECT_EQ(FindOrAddVariable("TEMP", 0), x);
    EXPECT_EQ(Var(x).Name, "TEMP");

    // Compiling only for the code: the name changes, the lists do not.
    CurrentCompile().CompileWithoutReuse = 1;
    RegisterVariableUse(y, "Y");
    EXPECT_EQ(Var(y).Name, "Y");
    // ClearCompiledCode has been called since y got its place 2, and this registration gives it no
    // new one. The count of 1 is Temp alone.
    EXPECT_EQ(Var(y).SolvePos, 0);
    EXPECT_EQ(CurrentModule->NumUsed, 1);
    RegisterVariableUse(99, "nothing");  // no such record
    EXPECT_EQ(CurrentModule->NumUsed, 1);
}

TEST_F(VariableTableTest, UniformCaseRewritesLaterSpellings) {
    FakeEditor editor;
    editor.lines = {"Temp = 3", "y = TEMP + 1"};
    InstallEquationWindowServices(&editor);
    const int32_t secondLine = 10;  // "Temp = 3" + CR LF
    FindOrAddVariable("Temp", 0);
    FindOrAddVariable("y", secondLine);
    // Position 14 is column 4 of the second line, where TEMP starts.
    FindOrAddVariable("TEMP", secondLine + 4);
    EXPECT_EQ(editor.lines[1], "y = TEMP + 1");  // uniform case off
    // With the preference on, the spelling registered first, "Temp", replaces the later one, and
    // only on the line that holds the position.
    Preferences.UniformVariableCase = 1;
    FindOrAddVariable("TEMP", secondLine + 4);
    EXPECT_EQ(editor.lines[1], "y = Temp + 1");
    EXPECT_EQ(editor.lines[0], "Temp = 3");
}

TEST_F(VariableTableTest, AdjustNameCaseByKind) {
    struct Case {
        int32_t kind;
        uint8_t functionCase, keywordCase, uniform, loading;
        std::string typed, stored, expected;
    };
    // The kind decides which setting applies. Kind 1 follows functionCase and kind 4 keywordCase,
    // where 1 gives lower case, 2 upper case and 0 no change. Kind 2 takes the stored spelling
    // only under uniform case. Kind 3 takes it unless a file is loading. Nothing is rewritten when
    // the typed and stored names are already equal, as the second case shows.
    const Case cases[] = {
        {1, 1, 0, 0, 0, "MyFunc", "MYFUNC", "z = myfunc(MyFunc)"},
        {1, 2, 0, 0, 0, "MyFunc", "MyFunc", "z = MyFunc(MyFunc)"},  // typed = stored: nothing
        {1, 2, 0, 0, 0, "MyFunc", "myFunc", "z = MYFUNC(MyFunc)"},
        {1, 0, 0, 0, 0, "MyFunc", "MYFUNC", "z = MyFunc(MyFunc)"},
        {4, 0, 2, 0, 0, "MyFunc", "myfunc", "z = MYFUNC(MyFunc)"},
        {2, 0, 0, 0, 0, "MyFunc", "MYFUNC", "z = MyFunc(MyFunc)"},
        {2, 0, 0, 1, 0, "MyFunc", "MYFUNC", "z = MYFUNC(MyFunc)"},
        {3, 0, 0, 0, 0, "MyFunc", "myfunc", "z = myfunc(MyFunc)"},
        {3, 0, 0, 0, 1, "MyFunc", "myfunc", "z = MyFunc(MyFunc)"},
    };
    for (const auto& c : cases) {
        FakeEditor editor;
        editor.lines = {"a = 1", "z = MyFunc(MyFunc)"};
        // Each case gets a new editor because the last one may have rewritten its text. The old
        // one ends with its pass of the loop, so the new one must be installed before the next
        // call.
        InstallEquationWindowServices(&editor);
        Preferences.FunctionNameCase = c.functionCase;
        Preferences.KeywordCase = c.keywordCase;
        Preferences.UniformVariableCase = c.uniform;
        LoadingFile = c.loading;
        // "a = 1" and its CR LF take 7 characters, and the first MyFunc starts at column 4 of the
        // next line. The second MyFunc must stay untouched.
        AdjustNameCase(c.typed, c.stored, 7 + 4, c.kind);  // the first MyFunc of line 2
        EXPECT_EQ(editor.lines[1], c.expected) << "kind " << c.kind;
        EXPECT_EQ(editor.lines[0], "a = 1");
    }
    // The last case left this set, and names of kind 3 are not rewritten while a file is loading.
    LoadingFile = 0;
    // The occurrence at or after the position's column is the one rewritten.
    FakeEditor editor;
    editor.lines = {"z = MyFunc(MyFunc)"};
    InstallEquationWindowServices(&editor);
    AdjustNameCase("MyFunc", "MYFUNC", 11 + 4, 3);
    EXPECT_EQ(editor.lines[0], "z = MyFunc(MYFUNC)");
}

TEST_F(VariableTableTest, SingleUnknownIsClearedByASecondFreeVariable) {
    // The equation must exist first, because finding or adding a variable notes it in the current
    // equation.
    NewEquation("x=y", 1);
    const int32_t x = FindOrAddVariable("x");
    EXPECT_EQ(CurrentCompile().CurrentEquation->FirstVariable, x);
    EXPECT_EQ(CurrentCompile().CurrentEquation->SingleUnknown, 1);
    const int32_t fixed = AddVariable("c");
    // A variable with SolvePos -1 is already known, so its use does not count as a second unknown.
    // Using x again does not either; only y clears the mark, and FirstVariable stays x.
    Var(fixed).SolvePos = -1;  // fixed by an earlier constant assignment
    FindOrAddVariable("c");
    FindOrAddVariable("x");
    EXPECT_EQ(CurrentCompile().CurrentEquation->SingleUnknown, 1);
    FindOrAddVariable("y");
    EXPECT_EQ(CurrentCompile().CurrentEquation->SingleUnknown, 0);
    EXPECT_EQ(CurrentCompile().CurrentEquation->FirstVariable, x);
}

TEST_F(VariableTableTest, LocalsOfFunctionsAndProcedures) {
    TRoutineRecord* f = MakeRoutine("F", {"a"}, 0);
    // The number returned is the place in the parameter list: F is 0 and a is 1, so b becomes 2
    // and s$ becomes 3. "B" finds b again because case is ignored.
    EXPECT_EQ(FindOrAddLocal("b"), 2);
    EXPECT_EQ(FindOrAddLocal("s$"), 3);
    EXPECT_EQ(FindOrAddLocal("B"), 2);
    EXPECT_EQ(FindOrAddLocal("A"), 1);
    EXPECT_EQ(FindOrAddLocal("f"), 0);  // a FUNCTION assigns its own name
    EXPECT_EQ(ErrorCode, 0);
    std::vector<std::string> chain;
    std::vector<int32_t> strings;
    // The walk shows that new locals are appended at the end, so the order of the list agrees with
    // the numbers returned above.
    for (TParamRecord* p = f->Params; p; p = p->Next) {
        chain.push_back(p->UpperName);
        strings.push_back(p->IsString);
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"F", "A", "B", "S$"}));
    EXPECT_EQ(strings, (std::vector<int32_t>{0, 0, 0, 1}));

    TRoutineRecord* p = MakeRoutine("P", {"x"}, 1);
    (void)p;
    // The result is 0 here as well, but with an error: a routine with outputs may not use its own
    // name as a local, so callers have to look at ErrorCode to tell the two apart.
    EXPECT_EQ(FindOrAddLocal("p"), 0);
    EXPECT_EQ(ErrorCode, ErrOwnNameUsed);
    // Frees P, which holds entry 1 now. F was only reachable through f in the meantime, and
    // putting it back lets the tear-down free it.
    DisposeRoutine(1);
    RoutineTable[1] = f;  // freed by the store at tear-down
}

TEST_F(VariableTableTest, IsWholeWordAt) {
    // Positions count from 1, so "y" in "x+y" is at 3 and position 0 never matches. The characters
    // on both sides must be delimiters, and the start and end of the text serve as well: "ab" in
    // "(ab)" matches at 2, while "x" in "ax+y" fails because of the "a" before it.
    const std::string delimiters = " +-*/()=";
    struct Case { std::string word, text; int32_t position; bool expected; };
    const Case cases[] = {
        {"x", "x", 1, true},
        {"x", "x+y", 1, true},
        {"y", "x+y", 3, true},
        {"x", "ax+y", 2, false},
        {"x", "xa+y", 1, false},
        {"ab", "(ab)", 2, true},
        {"x", "x", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWholeWordAt(c.word, c.text, c.position, delimiters), c.expected) << c.text << " " << c.position;
}

}  // namespace
}  // namespace qel
