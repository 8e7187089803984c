/*
 * Checks the structural analysis of a model's equations, which matches equations to unknowns,
 * groups them into blocks that must be solved together, and puts the blocks in solving order.
 * Small hand-built models pin down single rules, while random patterns are compared with separate
 * computations written out here. A test fills the main module with variables and equations, runs
 * the analysis, then reads block numbers, block ends and the linked row and column lists. Those
 * lists hang off global state (MainModule, CurrentModule, ErrorCode), so the model store and the
 * incidence arrays must exist before the analysis and are rebuilt where a test needs a fresh
 * model.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "solver/newton/StructuralAnalysis.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Owns one main module per test and offers short helpers to fill it. Variable indices, solve
// positions, rows and columns all count from 1, so 0 is free to mean "none" in the links and
// heads.
class StructuralAnalysisTest : public test::QelTest {
protected:
    // The base class goes first, then the store, then the arrays, because AllocateIncidenceArrays
    // needs the module that CreateMainModule leaves in MainModule. An ASSERT that fails here keeps
    // the test body from running on a half-built model.
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        ASSERT_TRUE(AllocateIncidenceArrays(m_));
    }
    // Undoes SetUp in reverse: the incidence lists are freed while the module they belong to still
    // exists.
    void TearDown() override {
        FreeIncidenceLists();
        DestroyModelStore();
        QelTest::TearDown();
    }

    // Appends a variable and returns its index, which equations then use as an operand. An unknown
    // is also entered in SolveList, and its SolvePos points back to that slot; a fixed one gets -1
    // and no slot. With unknown x, fixed c and unknown z, the indices are 1, 2, 3 but the solve
    // positions are 1, -1, 2.
    static int32_t AddVariableTo(TModuleRecord* m, const std::string& name, bool unknown) {
        auto* v = NewRecord<TVariableRecord>();
        const int32_t index = ++m->NumVariables;
        v->Name = name;
        m->Variables[index] = v;
        if (unknown) {
            m->SolveList[++m->NumSolve] = static_cast<int16_t>(index);
            v->SolvePos = m->NumSolve;
        } else {
            v->SolvePos = -1;
        }
        return index;
    }
    int32_t Unknown(const std::string& name) { return AddVariableTo(m_, name, true); }
    int32_t Fixed(const std::string& name) { return AddVariableTo(m_, name, false); }
    TVariableRecord& Var(int32_t index) { return *m_->Variables[index]; }

    // An equation whose code names the variables in this order (operators between
    // them, a constant on the right side), appended to the module's chain.
    TEquationRecord* AddEquationTo(TModuleRecord* m, const std::vector<int32_t>& vars) {
        auto* e = NewRecord<TEquationRecord>();
        // The tokens are in postfix order, so a plus follows its second operand. {x, y} becomes
        // variable x, variable y, plus, constant, equals; an empty list leaves just constant and
        // equals, an equation with no variable at all.
        for (std::size_t k = 0; k < vars.size(); ++k) {
            e->Tokens.push_back(tkVariable);
            e->Tokens.push_back(vars[k]);
            if (k > 0) e->Tokens.push_back(tkPlus);
        }
        // The constant token pushed next carries no operand word, so the value it stands for has
        // to be in the Constants list.
        e->Constants.push_back(1);
        e->Tokens.push_back(tkConstant);
        e->Tokens.push_back(tkEquals);
        TEquationRecord*& tail = tails_[m];
        if (!m->FirstEquation) tail = nullptr;  // a fresh module (perhaps at an old address)
        (tail ? tail->Next : m->FirstEquation) = e;
        tail = e;
        // The analysis is sensitive to this count: several tests overwrite it after building so
        // that entries outside the blocks stay in the lists.
        ++m->NumEquations;
        return e;
    }
    TEquationRecord* Equation(const std::vector<int32_t>& vars) { return AddEquationTo(m_, vars); }

    // Variable indices of a row, in list order.
    std::vector<int32_t> RowVariables(int32_t row) const {
        // Handles index the entry array and 0 ends the list. The analysis reorders rows, so row is
        // a position in the solving order and not the number of an equation as written.
        std::vector<int32_t> out;
        const auto& E = IncidenceEntries(m_);
        for (int32_t h = m_->RowHeads[row]; h; h = E[h].NextInRow) out.push_back(E[h].VarIndex);
        return out;
    }
    // Returns BlockCount + 1 values, the first being the 0 in front of block 1. Block b covers
    // positions BlockEnds[b - 1] + 1 to BlockEnds[b], so {0, 2, 3} means one block at 1..2 and one
    // at 3.
    std::vector<int16_t> BlockEnds() const {
        return std::vector<int16_t>(m_->BlockEnds.begin(), m_->BlockEnds.begin() + m_->BlockCount + 1);
    }

    TModuleRecord* m_ = nullptr;
    std::map<TModuleRecord*, TEquationRecord*> tails_;  // last equation appended per module
};

// Every entry sits in the row and column lists its fields name, once, and the lists
// of positions sortedFirst..sortedLast (all by default) are in ascending order.
void ExpectListsConsistent(const TModuleRecord* m, int32_t n, int32_t sortedFirst = 1, int32_t sortedLast = -1) {
    // The -1 default stands for n, since a default argument cannot refer to another parameter.
    if (sortedLast < 0) sortedLast = n;
    const auto& E = IncidenceEntries(m);
    std::set<int32_t> inRows, inColumns;
    for (int32_t r = 1; r <= n; ++r) {
        int32_t previous = 0;
        for (int32_t h = m->RowHeads[r]; h; h = E[h].NextInRow) {
            // An ASSERT that fails leaves just this helper, so the calling test is marked as
            // failed but runs on.
            ASSERT_EQ(E[h].Row, r);
            if (r >= sortedFirst && r <= sortedLast) {
                // Strictly greater, starting from 0, so a sorted list with the same column twice
                // fails as well as one out of order.
                ASSERT_GT(E[h].Column, previous) << "row " << r;
            }
            previous = E[h].Column;
            // A handle met a second time fails here, which also ends the walk if the links form a
            // loop.
            ASSERT_TRUE(inRows.insert(h).second);
        }
    }
    for (int32_t c = 1; c <= n; ++c) {
        int32_t previous = 0;
        for (int32_t h = m->ColumnHeads[c]; h; h = E[h].NextInColumn) {
            ASSERT_EQ(E[h].Column, c);
            if (c >= sortedFirst && c <= sortedLast) {
                ASSERT_GT(E[h].Row, previous) << "column " << c;
            }
            previous = E[h].Row;
            ASSERT_TRUE(inColumns.insert(h).second);
        }
    }
    // Equal sets mean that no entry hangs in a row list without also being in a column list, or
    // the reverse.
    EXPECT_EQ(inRows, inColumns);
}

TEST_F(StructuralAnalysisTest, DefiningEquationOfAVariableComesFirst) {
    // x = y + 1; y = 2 with both unknown.
    const int32_t x = Unknown("x");
    const int32_t y = Unknown("y");
    TEquationRecord* ex = Equation({x, y});
    TEquationRecord* ey = Equation({y});
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(m_->BlockCount, 2);
    EXPECT_EQ(BlockEnds(), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(ey->BlockNumber, 1);
    EXPECT_EQ(ex->BlockNumber, 2);
    EXPECT_EQ(Var(y).BlockNumber, 1);
    EXPECT_EQ(Var(x).BlockNumber, 2);
    EXPECT_EQ(RowEquation(m_, 1), ey);
    EXPECT_EQ(RowEquation(m_, 2), ex);
    EXPECT_EQ(ColumnVariable(m_, 1), y);
    EXPECT_EQ(ColumnVariable(m_, 2), x);
    // y is known when x's block is solved, so x's row keeps only x.
    EXPECT_EQ(RowVariables(2), std::vector<int32_t>{x});
    // The current range is left spanning all positions, not the block handled last, which would be
    // 2..2 with size 1.
    EXPECT_EQ(m_->BlockFirst, 1);
    EXPECT_EQ(m_->BlockLast, 2);
    EXPECT_EQ(m_->BlockSize, 2);
    ExpectListsConsistent(m_, 2);
}

// a and b need each other, so their equations share block 1 at positions 1 and 2. z needs a but
// nothing needs z, so its equation stands alone at position 3 although it was written first.
TEST_F(StructuralAnalysisTest, CoupledEquationsFormOneBlockBeforeTheirUser) {
    const int32_t z = Unknown("z");
    const int32_t a = Unknown("a");
    const int32_t b = Unknown("b");
    TEquationRecord* ez = Equation({z, a});
    TEquationRecord* e1 = Equation({a, b});
    TEquationRecord* e2 = Equation({b, a});
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(BlockEnds(), (std::vector<int16_t>{0, 2, 3}));
    EXPECT_EQ(e1->BlockNumber, 1);
    EXPECT_EQ(e2->BlockNumber, 1);
    EXPECT_EQ(ez->BlockNumber, 2);
    EXPECT_EQ(Var(z).BlockNumber, 2);
    // Compared as a set because the order of the two equations inside their block is not part of
    // what this test fixes.
    const std::set<TEquationRecord*> first{RowEquation(m_, 1), RowEquation(m_, 2)};
    EXPECT_EQ(first, (std::set<TEquationRecord*>{e1, e2}));
    EXPECT_EQ(RowEquation(m_, 3), ez);
    EXPECT_EQ(RowVariables(3), std::vector<int32_t>{z});
    ExpectListsConsistent(m_, 3);
}

// One equation is short of an unknown, so two unknowns face a single usable row. The analysis must
// still finish without an error and give every position a block.
TEST_F(StructuralAnalysisTest, EquationWithoutUnknownLeavesAnEmptyUnmatchedRow) {
    const int32_t x = Unknown("x");
    const int32_t y = Unknown("y");
    const int32_t c = Fixed("c");
    TEquationRecord* both = Equation({x, y});
    TEquationRecord* none = Equation({c});
    // The analysis has to write 0 over this old value, or the equation would seem to belong to a
    // block that does not exist.
    none->BlockNumber = 7;  // left from an earlier analysis
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(m_->BlockCount, 2);
    // The empty row closes first; the equation that uses both unknowns follows.
    EXPECT_EQ(m_->RowHeads[1], 0);
    EXPECT_EQ(RowEquation(m_, 1), nullptr);
    EXPECT_EQ(RowEquation(m_, 2), both);
    EXPECT_EQ(both->BlockNumber, 2);
    EXPECT_EQ(none->BlockNumber, 0);
    ExpectListsConsistent(m_, 2);
}

TEST_F(StructuralAnalysisTest, RowEntriesFollowTheCodeOnce) {
    struct Case {
        const char* what;
        std::vector<int32_t> tokens;  // variables are 1 (x), 2 (y), 3 (fixed c), 4 (z)
        std::vector<int32_t> expected;  // variables of the row, ascending
    };
    const std::vector<Case> cases = {
        {"a variable used twice gives one entry", {tkVariable, 1, tkVariable, 1, tkTimes, tkVariable, 2, tkEquals}, {1, 2}},
        {"fixed variables give none", {tkVariable, 3, tkVariable, 2, tkEquals}, {2}},
        {"the imaginary part counts as a use", {tkImaginaryPart, 4, tkVariable, 2, tkEquals}, {2, 4}},
        {"a CALL's output list is not read", {tkVariable, 1, tkCallOutputs, tkVariable, 2, tkCallOutputsEnd}, {1}},
        {"operand words are not read as codes", {tkNamedConstant, tkVariable, tkVariable, 4, tkEquals}, {4}},
    };
    // Each case starts from a new store so that the variables get the indices 1 to 4 which the
    // token lists spell out as plain numbers.
    for (const Case& c : cases) {
        FreeIncidenceLists();
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        ASSERT_TRUE(AllocateIncidenceArrays(m_));
        Unknown("x");
        Unknown("y");
        Fixed("c");
        Unknown("z");
        // Adding an empty equation first links it into the chain; its tokens are then replaced by
        // the case's own, which the helper could not produce.
        auto* e = Equation({});
        e->Tokens = c.tokens;
        m_->NumEquations = 0;  // keep every entry: only the row is looked at
        AnalyzeStructure();
        ASSERT_EQ(ErrorCode, 0) << c.what;
        std::vector<int32_t> row;
        for (int32_t r = 1; r <= m_->NumSolve; ++r)
            if (RowEquation(m_, r) == e) row = RowVariables(r);
        // A row list follows the column order chosen by the analysis, so it is sorted by variable
        // index before the comparison.
        std::sort(row.begin(), row.end());
        EXPECT_EQ(row, c.expected) << c.what;
    }
}

// No token of x's equation names z. The dependence comes only from GuessVar, because the guess for
// x needs the value of z.
TEST_F(StructuralAnalysisTest, GuessTakenFromAnotherVariableAddsItToTheRow) {
    const int32_t x = Unknown("x");
    const int32_t z = Unknown("z");
    Var(x).GuessVar = static_cast<int16_t>(z);
    TEquationRecord* ex = Equation({x});
    TEquationRecord* ez = Equation({z});
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    // x's equation depends on z through the guess: z's block comes first.
    EXPECT_EQ(ez->BlockNumber, 1);
    EXPECT_EQ(ex->BlockNumber, 2);
    // In the first run z is dropped from x's row, as it is known by then. Running again with the
    // count at 0 keeps the entry, so the row shows z at column 1 before x at column 2.
    m_->NumEquations = 0;
    AnalyzeStructure();
    EXPECT_EQ(RowVariables(2), (std::vector<int32_t>{z, x}));
}

TEST_F(StructuralAnalysisTest, RoutineReadingCommonVariablesMakesTheCallerDependOnThem) {
    const int32_t x = Unknown("x");
    const int32_t shared = Unknown("shared");
    // The routine's parameter list has a leading node and then one whose negative Number carries
    // the index of a variable it shares. The caller's own tokens name only x, so any dependence on
    // that variable must come through the call record.
    auto* routine = NewRecord<TRoutineRecord>();
    routine->Name = routine->UpperName = "F";
    routine->UsesCommon = 1;
    auto* self = NewRecord<TParamRecord>();
    auto* common = NewRecord<TParamRecord>();
    common->Number = -shared;
    self->Next = common;
    routine->Params = self;
    // The routine is put in slot 1, the number that the call record's Kind holds below.
    RoutineTable[1] = routine;
    RoutineCount = 1;
    TEquationRecord* ex = Equation({x});
    auto* call = NewRecord<TCallRecord>();
    call->Kind = 1;
    ex->CallRecords = call;
    TEquationRecord* es = Equation({shared});
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(es->BlockNumber, 1);
    EXPECT_EQ(ex->BlockNumber, 2);

    // Without $COMMON the call adds nothing and the two are independent.
    routine->UsesCommon = 0;
    m_->NumEquations = 0;
    AnalyzeStructure();
    // Both blocks hold a single equation, so a block number is also a row position and can be
    // passed as the row.
    EXPECT_EQ(RowVariables(ex->BlockNumber), std::vector<int32_t>{x});
}

// The second module first has equations but no incidence arrays. Its block number 5 must survive
// the run, which shows the module was passed over and not analysed with an empty result.
TEST_F(StructuralAnalysisTest, ModuleWithoutStructureIsSkippedAndMainIsCurrentAfterwards) {
    TModuleRecord* module = FindOrCreateModule("PUMP");
    ASSERT_NE(module, nullptr);
    const int32_t mx = AddVariableTo(module, "mx", true);
    TEquationRecord* me = AddEquationTo(module, {mx});
    me->BlockNumber = 5;
    const int32_t x = Unknown("x");
    TEquationRecord* e = Equation({x});
    // Starting from the other module makes the later check meaningful: the analysis must set the
    // main module as current, not merely leave it so.
    CurrentModule = module;
    AnalyzeStructure();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(CurrentModule, MainModule);
    EXPECT_EQ(e->BlockNumber, 1);
    EXPECT_EQ(me->BlockNumber, 5);
    EXPECT_TRUE(module->RowHeads.empty());

    // A module that has the structure is analysed too.
    ASSERT_TRUE(AllocateIncidenceArrays(module));
    AnalyzeStructure();
    EXPECT_EQ(me->BlockNumber, 1);
    EXPECT_EQ(module->BlockCount, 1);
    EXPECT_EQ(CurrentModule, MainModule);
}

// The limit lies between 10000 and 10001 unknowns. The count is raised by hand, with one real
// unknown, so the refusal depends on the number alone.
TEST_F(StructuralAnalysisTest, TooManyUnknownsIsRefusedWithTooManyEquations) {
    const int32_t x = Unknown("x");
    TEquationRecord* e = Equation({x});
    AnalyzeStructure();
    ASSERT_EQ(e->BlockNumber, 1);
    // Taken after a good run, so that a refused run which had already begun to clear or rebuild
    // the lists would show up as a changed head.
    const int32_t headBefore = m_->RowHeads[1];
    m_->NumSolve = 10001;
    AnalyzeStructure();
    EXPECT_EQ(ErrorCode, ErrTooManyEquations);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrTooManyEquations));
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(platform_.beeps.empty());
    // Nothing else: the earlier structure stands.
    EXPECT_EQ(m_->RowHeads[1], headBefore);
    m_->NumSolve = 10000;
    // Clears the error of the refused run, so the final check reports on the run with 10000 only.
    ClearErrorState();
    AnalyzeStructure();
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(StructuralAnalysisTest, UnequalCountsStillGiveBlocks) {
    // More equations than unknowns: the surplus gets no row and no block.
    {
        const int32_t x = Unknown("x");
        TEquationRecord* e1 = Equation({x});
        TEquationRecord* e2 = Equation({x});
        // An old number again, so that the 0 expected below proves the surplus equation was reset.
        e2->BlockNumber = 3;
        AnalyzeStructure();
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_EQ(m_->BlockCount, 1);
        EXPECT_EQ(e1->BlockNumber, 1);
        EXPECT_EQ(e2->BlockNumber, 0);
        ExpectListsConsistent(m_, 1);
    }
    // Fewer equations than unknowns: empty rows form blocks no equation carries.
    {
        // Adds to the same module, which now has three unknowns. The second equation is marked as
        // constant, so only the first can carry a block while the last block end must still reach
        // 3.
        const int32_t y = Unknown("y");
        const int32_t z = Unknown("z");
        m_->FirstEquation->Next->Tokens = {tkVariable, y, tkVariable, z, tkPlus, tkEquals};
        m_->FirstEquation->Next->IsConstant = 1;  // solved beforehand
        AnalyzeStructure();
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_EQ(m_->BlockEnds[m_->BlockCount], 3);
        std::set<int32_t> carried;
        for (TEquationRecord* e = m_->FirstEquation; e; e = e->Next)
            if (e->BlockNumber > 0) carried.insert(e->BlockNumber);
        EXPECT_LT(carried.size(), static_cast<std::size_t>(m_->BlockCount));
        ExpectListsConsistent(m_, 3);
    }
}

// Equation i uses unknowns i, i + 1 and i + 3 modulo 6, so the last one uses 5, 0 and 2. The step
// to i + 1 closes a ring through all six, which is why the run with enough memory gives a single
// block.
TEST_F(StructuralAnalysisTest, OutOfMemoryIsReportedAndLeavesNoHalfStructure) {
    std::vector<int32_t> v;
    for (int i = 0; i < 6; ++i) v.push_back(Unknown("v" + std::to_string(i)));
    for (int i = 0; i < 6; ++i) Equation({v[i], v[(i + 1) % 6], v[(i + 3) % 6]});
    SimulatedAllocationFailures = 1;
    AnalyzeStructure();
    // Set back to 0 before the checks so that no later allocation is made to fail.
    SimulatedAllocationFailures = 0;
    EXPECT_EQ(ErrorCode, ErrOutOfMemory);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrOutOfMemory));
    EXPECT_EQ(CurrentModule, MainModule);
    // A count of 0 tells readers of the structure that there is nothing to use, and the next run
    // must be able to start from this state.
    EXPECT_EQ(m_->BlockCount, 0);
    ClearErrorState();
    AnalyzeStructure();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(m_->BlockCount, 1);
    ExpectListsConsistent(m_, 6);
}

// The first part takes lower bound, upper bound and guess from other variables and expects them
// copied into x, with the value 100 replaced by the guess 5. The second part calls the reset for
// one variable with bounds given as plain numbers.
TEST_F(StructuralAnalysisTest, GuessesAreResetWithinBounds) {
    const int32_t lo = Fixed("lo");
    const int32_t hi = Fixed("hi");
    const int32_t g = Fixed("g");
    const int32_t x = Unknown("x");
    Var(lo).Value = -2;
    Var(hi).Value = 8;
    Var(g).Value = 5;
    Var(x).LowerVar = static_cast<int16_t>(lo);
    Var(x).UpperVar = static_cast<int16_t>(hi);
    Var(x).GuessVar = static_cast<int16_t>(g);
    Var(x).Value = 100;
    ResetToGuessValues();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Var(x).Lower, -2);
    EXPECT_EQ(Var(x).Upper, 8);
    EXPECT_EQ(Var(x).Guess, 5);
    EXPECT_EQ(Var(x).Value, 5);

    struct Case {
        Extended guess, lower, upper;
        bool fails;
    };
    // Bounds are inclusive, so 3 within 3..3 passes. Every ordered comparison with NaN is false,
    // so a check that only asked whether the guess is below or above a bound would let it through;
    // it has to count as a failure.
    const Case cases[] = {
        {3, 3, 3, false}, {2.9L, 3, 4, true}, {4.1L, 3, 4, true}, {std::numeric_limits<Extended>::quiet_NaN(), 0, 1, true},
    };
    TEquationRecord* marker = Equation({x});
    for (const Case& c : cases) {
        ClearErrorState();
        // Set to a real equation for each case, so that the null expected after a failure shows
        // that the reset cleared it.
        m_->LastEquation = marker;
        TVariableRecord& v = Var(x);
        // Zero means that no variable supplies the value; otherwise the links from the first part
        // would overwrite the numbers of this case.
        v.LowerVar = v.UpperVar = v.GuessVar = 0;
        v.Guess = c.guess;
        v.Lower = c.lower;
        v.Upper = c.upper;
        ResetVariableToGuess(x);
        EXPECT_EQ(ErrorCode, c.fails ? ErrGuessOutsideBounds : 0) << static_cast<double>(c.guess);
        if (c.fails) {
            EXPECT_EQ(MessageParams[1], "x");
            EXPECT_EQ(m_->LastEquation, nullptr);
        }
    }
}

// a fails because its guess 9 is above its upper bound 1. b comes after it and must keep the value
// 0 instead of taking its guess 4. Unlike the analysis, the reset gives back the module that was
// current before, even after a failure.
TEST_F(StructuralAnalysisTest, ResetOfAllModulesStopsAtTheFirstBadGuessAndRestoresCurrentModule) {
    const int32_t a = Unknown("a");
    const int32_t b = Unknown("b");
    Var(a).Guess = 9;
    Var(a).Upper = 1;
    Var(b).Guess = 4;
    Var(b).Value = 0;
    TModuleRecord* module = FindOrCreateModule("PUMP");
    CurrentModule = module;
    ResetToGuessValues();
    EXPECT_EQ(ErrorCode, ErrGuessOutsideBounds);
    EXPECT_EQ(MessageParams[1], "a");
    EXPECT_EQ(Var(b).Value, 0);
    EXPECT_EQ(CurrentModule, module);
}

TEST_F(StructuralAnalysisTest, DisplayNamesOfModuleVariables) {
    TModuleRecord* second = FindOrCreateModule("Second");
    ASSERT_NE(second, nullptr);
    FindOrCreateModule("Third")->Name = "Third";
    second->Name = "Turbine";
    // The number after @ counts modules from 1, leaving out the main one, and the text up to the
    // first dot after the backslash is dropped: 3.Flow.In shows as Flow.In, while W without a dot
    // stays whole. The module is shown by its Name field, Turbine, not by the key it was created
    // with. A name that cannot be resolved comes back unchanged.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"@1\\M.W", "W in module Turbine"},
        {"@1\\W", "W in module Turbine"},
        {"@1\\3.Flow.In", "Flow.In in module Turbine"},
        {"@2\\1.Q", "Q in module Third"},
        {"T_1", "T_1"},
        {"@9\\1.Q", "@9\\1.Q"},   // no such module
        {"@x\\1.Q", "@x\\1.Q"},
        {"@\\1.Q", "@\\1.Q"},
    };
    for (const auto& c : cases) EXPECT_EQ(VariableDisplayName(c.stored), c.shown) << c.stored;

    // ErrGuessOutsideBounds names the variable that way.
    const int32_t x = Unknown("@1\\2.T");
    Var(x).Guess = -1;
    Var(x).Lower = 0;
    ResetVariableToGuess(x);
    EXPECT_EQ(MessageParams[1], "T in module Turbine");
}

// Chains and bands of thousands of equations: the searches must not recurse per
// equation nor rescan the whole model per position.
TEST_F(StructuralAnalysisTest, LongChainAndBandAreBlockedCorrectly) {
    // Each equation after the first needs the unknown before it, so every equation is its own
    // block and block i holds equation i. The length stays below the limit of 10000 unknowns.
    constexpr int32_t n = 9000;
    std::vector<int32_t> x(n + 1);
    for (int32_t i = 1; i <= n; ++i) x[i] = Unknown("x" + std::to_string(i));
    std::vector<TEquationRecord*> eq(n + 1);
    // Written last to first, so that the matching has to search the whole chain.
    eq[1] = Equation({x[1]});
    for (int32_t i = 2; i <= n; ++i) eq[i] = Equation({x[i], x[i - 1]});
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(m_->BlockCount, n);
    for (int32_t i = 1; i <= n; ++i) ASSERT_EQ(eq[i]->BlockNumber, i);

    // The band needs a model of its own; the x and eq vectors are reused, as 2000 fits within
    // their 9001 elements.
    FreeIncidenceLists();
    DestroyModelStore();
    ASSERT_NE(CreateMainModule(), nullptr);
    m_ = MainModule;
    ASSERT_TRUE(AllocateIncidenceArrays(m_));
    // Each unknown is tied to both neighbours, so every equation depends on the next and the one
    // before, and all 2000 fall into one block.
    constexpr int32_t band = 2000;
    for (int32_t i = 1; i <= band; ++i) x[i] = Unknown("x" + std::to_string(i));
    for (int32_t i = 1; i <= band; ++i) {
        std::vector<int32_t> vars;
        if (i > 1) vars.push_back(x[i - 1]);
        vars.push_back(x[i]);
        if (i < band) vars.push_back(x[i + 1]);
        eq[i] = Equation(vars);
    }
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(m_->BlockCount, 1);
    for (int32_t k = 1; k <= band; ++k) {
        TEquationRecord* e = RowEquation(m_, k);
        ASSERT_NE(e, nullptr);
        // The matched variable of every row is one of its own.
        const int32_t v = ColumnVariable(m_, k);
        const auto& t = e->Tokens;
        bool uses = false;
        // Writing p + 1 on the left keeps t[p + 1] in range and avoids the wrap-around that size()
        // - 1 would give for an empty token list.
        for (std::size_t p = 0; p + 1 < t.size(); ++p)
            if (t[p] == tkVariable && t[p + 1] == v) uses = true;
        ASSERT_TRUE(uses) << k;
    }
    // Inner rows have three entries and the two end rows have two, giving 3 * 2000 - 2 = 5998. The
    // extra 1 is the unused element 0, since handle 0 marks the end of a list.
    EXPECT_EQ(IncidenceEntries(m_).size(), static_cast<std::size_t>(3 * band - 2 + 1));
    ExpectListsConsistent(m_, band);
}

// ---- Random patterns against independent computations ----

struct Pattern {
    int32_t unknowns = 0;
    std::vector<std::vector<int32_t>> rows;  // per equation: unknown numbers 1..unknowns in code order
};

// Draws a pattern of 1 to 40 unknowns. In the nonsingular case equation e always contains perm[e],
// so a complete matching is sure to exist; otherwise the equation count may differ from the
// unknowns by up to 3 and rows may be empty.
Pattern RandomPattern(std::mt19937& rng, bool nonsingular) {
    Pattern p;
    p.unknowns = std::uniform_int_distribution<int32_t>(1, 40)(rng);
    int32_t equations = p.unknowns;
    if (!nonsingular) equations = std::max(0, p.unknowns + std::uniform_int_distribution<int32_t>(-3, 3)(rng));
    std::vector<int32_t> perm(p.unknowns);
    for (int32_t i = 0; i < p.unknowns; ++i) perm[i] = i + 1;
    std::shuffle(perm.begin(), perm.end(), rng);
    const double density = std::uniform_real_distribution<double>(0.0, 0.15)(rng);
    for (int32_t e = 0; e < equations; ++e) {
        std::vector<int32_t> row;
        if (nonsingular) row.push_back(perm[e]);
        for (int32_t v = 1; v <= p.unknowns; ++v)
            if (std::uniform_real_distribution<double>(0, 1)(rng) < density) row.push_back(v);
        std::shuffle(row.begin(), row.end(), rng);
        // A repeated use, and now and then a row with no unknown at all.
        if (!row.empty() && rng() % 4 == 0) row.push_back(row.front());
        // Clearing is limited to the singular case because it would remove the unknown that
        // guarantees the matching.
        if (!nonsingular && rng() % 10 == 0) row.clear();
        p.rows.push_back(row);
    }
    return p;
}

// The analysis as written out step by step: augmenting searches by recursion on the
// lists as built, and the label-merging block search over every node.
struct Literal {
    std::vector<int32_t> equationAt;  // per final position 1..n: equation number (0 = none)
    std::vector<int32_t> blockEnds;
};

// Reference version that must reproduce the exact order, not just the same blocks, so list order
// and search order matter at every step. Equations beyond the number of unknowns get no row, and
// missing ones leave empty rows at the end.
Literal LiteralAnalysis(const Pattern& p) {
    const int32_t n = p.unknowns;
    const int32_t rows = std::min<int32_t>(n, static_cast<int32_t>(p.rows.size()));
    struct Entry {
        int32_t equation, column;
    };
    std::vector<Entry> entries;
    std::vector<std::vector<int32_t>> rowList(n + 1), columnList(n + 1);
    for (int32_t r = 1; r <= rows; ++r) {
        std::set<int32_t> seen;
        for (int32_t c : p.rows[r - 1]) {
            // Only the first use of an unknown in an equation makes an entry.
            if (!seen.insert(c).second) continue;
            entries.push_back({r, c});
            const int32_t id = static_cast<int32_t>(entries.size()) - 1;
            // New entries go to the front, so a row written as 2, 5 is searched as 5, 2. Appending
            // instead could pick other matches and break the position-by-position comparison.
            rowList[r].insert(rowList[r].begin(), id);
            columnList[c].insert(columnList[c].begin(), id);
        }
    }
    std::vector<int32_t> equationAt(n + 1, 0), positionOf(rows + 1, 0);
    for (int32_t r = 1; r <= rows; ++r) equationAt[r] = positionOf[r] = r;
    auto positionOfEntry = [&](int32_t id) { return positionOf[entries[id].equation]; };
    // Moves two rows between positions. Entries store the equation, not the position, so updating
    // positionOf is enough to move them all; 0 marks an empty row and has no position to update.
    auto swap = [&](int32_t a, int32_t b) {
        std::swap(rowList[a], rowList[b]);
        std::swap(equationAt[a], equationAt[b]);
        if (equationAt[a]) positionOf[equationAt[a]] = a;
        if (equationAt[b]) positionOf[equationAt[b]] = b;
    };
    std::vector<uint8_t> matched(n + 1, 0), visited(n + 1, 0);
    // Finds a row containing column c and brings it to position target. A free row is taken at
    // once. Otherwise the row at matched position r is wanted, so column r must first find a
    // replacement, which lands at target, and the swap exchanges the two. If column 2 occurs only
    // in row 1 and column 1 in rows 1 and 2, the call for column 2 ends with the rows swapped.
    std::function<bool(int32_t, int32_t)> augment = [&](int32_t c, int32_t target) {
        visited[c] = 1;
        for (int32_t id : columnList[c]) {
            const int32_t r = positionOfEntry(id);
            if (!matched[r]) {
                swap(r, target);
                return true;
            }
        }
        for (int32_t id : columnList[c]) {
            const int32_t r = positionOfEntry(id);
            if (!visited[r] && augment(r, target)) {
                swap(r, target);
                return true;
            }
        }
        return false;
    };
    for (int32_t i = 1; i <= n; ++i) {
        std::fill(visited.begin(), visited.end(), 0);
        // If no row is found the position stays unmatched, so the row standing there can still be
        // taken by a later column.
        if (augment(i, i)) matched[i] = 1;
    }

    Literal out;
    out.blockEnds.push_back(0);
    // A label of 0 means not yet visited, a positive one names the group of an open node, and -1
    // marks a node whose block is complete. next remembers how far each row has been read, so a
    // node resumes where it stopped when the path returns to it.
    std::vector<int32_t> label(n + 1, 0), next(n + 1, 0), nodeStack, pathStack, order;
    auto open = [&](int32_t v) {
        nodeStack.push_back(v);
        pathStack.push_back(v);
        label[v] = v;
    };
    int32_t done = 0;
    while (done < n) {
        // An empty path means that all visited nodes are finished, so while done is below n an
        // unvisited one must exist and the search for it ends.
        if (pathStack.empty()) {
            int32_t v = 1;
            while (label[v] != 0) ++v;
            open(v);
        }
        const int32_t v = pathStack.back();
        if (next[v] < static_cast<int32_t>(rowList[v].size())) {
            const int32_t w = entries[rowList[v][next[v]++]].column;
            if (w == v) continue;
            if (label[w] == 0) {
                open(w);
            } else if (label[w] > 0) {
                // Reaching an open node w closes a cycle, so everything above it on the stack
                // joins its group. With path 1, 2, 3 and an edge from 3 back to 1, nodes 3 and 2
                // get label 1. The walk stops at the first node that already has the label.
                for (int32_t k = static_cast<int32_t>(nodeStack.size()) - 1; k >= 0; --k) {
                    if (label[nodeStack[k]] == label[w]) break;
                    label[nodeStack[k]] = label[w];
                }
            }
            continue;
        }
        if (label[v] == v) {
            // A node that still has its own label is the root of its block. It is listed first and
            // the rest follow from the top of the stack down, so the example above gives 1, 3, 2.
            order.push_back(v);
            while (nodeStack.back() != v) {
                order.push_back(nodeStack.back());
                label[nodeStack.back()] = -1;
                nodeStack.pop_back();
            }
            label[v] = -1;
            nodeStack.pop_back();
            done = static_cast<int32_t>(order.size());
            out.blockEnds.push_back(done);
        }
        pathStack.pop_back();
    }
    out.equationAt.assign(n + 1, 0);
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t r = equationAt[order[k - 1]];
        // An empty row is reported as 0 even if an equation stands there, to agree with
        // RowEquation, which gives null for a row without entries.
        out.equationAt[k] = r > 0 && !rowList[order[k - 1]].empty() ? r : 0;
    }
    return out;
}

class RandomStructureTest : public StructuralAnalysisTest {
protected:
    std::vector<TEquationRecord*> Build(const Pattern& p) {
        FreeIncidenceLists();
        DestroyModelStore();
        // EXPECT is used here because ASSERT returns without a value and cannot be used in a
        // function that returns a vector.
        EXPECT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        EXPECT_TRUE(AllocateIncidenceArrays(m_));
        std::vector<int32_t> index(p.unknowns + 1);
        // Fixed variables interleaved, so indices and columns differ.
        for (int32_t v = 1; v <= p.unknowns; ++v) {
            // The third unknown, for example, gets variable index 4 but solve position 3, so code
            // that mixes up the two fails.
            if (v % 3 == 0) Fixed("f" + std::to_string(v));
            index[v] = Unknown("u" + std::to_string(v));
        }
        std::vector<TEquationRecord*> eqs;
        for (const auto& row : p.rows) {
            std::vector<int32_t> vars;
            for (int32_t v : row) vars.push_back(index[v]);
            eqs.push_back(Equation(vars));
        }
        return eqs;
    }
};

TEST_F(RandomStructureTest, SameOrderAsTheAnalysisWrittenOutStepByStep) {
    // The seed makes runs repeatable with one standard library. Distributions and shuffle may
    // differ between libraries, so a trial number need not mean the same pattern elsewhere.
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 400; ++trial) {
        const Pattern p = RandomPattern(rng, trial % 2 == 0);
        const std::vector<TEquationRecord*> eqs = Build(p);
        m_->NumEquations = -1;  // keep every entry, so each row still names its equation
        AnalyzeStructure();
        ASSERT_EQ(ErrorCode, 0);
        const Literal expected = LiteralAnalysis(p);
        const std::vector<int16_t> ends = BlockEnds();
        ASSERT_EQ(std::vector<int32_t>(ends.begin(), ends.end()), expected.blockEnds) << "trial " << trial;
        for (int32_t k = 1; k <= p.unknowns; ++k) {
            // The reference numbers equations from 1 and the vector counts from 0; 0 in the
            // reference means that no equation is expected at the position.
            TEquationRecord* want = expected.equationAt[k] ? eqs[expected.equationAt[k] - 1] : nullptr;
            ASSERT_EQ(RowEquation(m_, k), want) << "trial " << trial << " position " << k;
        }
        ExpectListsConsistent(m_, p.unknowns);
    }
}

// A maximum matching by plain augmenting paths and Tarjan's components on the
// equation graph it induces; the block triangular form is unique for a structurally
// nonsingular pattern, whichever matching is used.
TEST_F(RandomStructureTest, BlocksAreTheStronglyConnectedComponents) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 300; ++trial) {
        const Pattern p = RandomPattern(rng, true);
        const int32_t n = p.unknowns;
        const std::vector<TEquationRecord*> eqs = Build(p);
        AnalyzeStructure();
        ASSERT_EQ(ErrorCode, 0);

        // Holds, for each unknown, the equation matched to it, or -1. An equation that finds its
        // unknown taken asks the present holder to move to another one.
        std::vector<int32_t> matchOfVar(n + 1, -1);
        for (int32_t e = 0; e < n; ++e) {
            std::vector<uint8_t> seen(n + 1, 0);
            std::function<bool(int32_t)> tryEq = [&](int32_t eq) {
                for (int32_t v : p.rows[eq]) {
                    if (seen[v]) continue;
                    seen[v] = 1;
                    if (matchOfVar[v] < 0 || tryEq(matchOfVar[v])) {
                        matchOfVar[v] = eq;
                        return true;
                    }
                }
                return false;
            };
            // Must succeed for every equation, because the pattern was built with a complete
            // matching.
            ASSERT_TRUE(tryEq(e));
        }
        std::vector<int32_t> index(n, -1), low(n, 0), component(n, -1);
        std::vector<uint8_t> onStack(n, 0);
        std::vector<int32_t> stack;
        int32_t counter = 0, components = 0;
        // Equation u points to the equation that determines each unknown it uses. All unknowns are
        // matched by now, so w is a valid index. Equations that can reach each other end up with
        // the same component number.
        std::function<void(int32_t)> strong = [&](int32_t u) {
            index[u] = low[u] = counter++;
            stack.push_back(u);
            onStack[u] = 1;
            for (int32_t v : p.rows[u]) {
                const int32_t w = matchOfVar[v];
                if (w == u) continue;
                if (index[w] < 0) {
                    strong(w);
                    low[u] = std::min(low[u], low[w]);
                } else if (onStack[w]) {
                    low[u] = std::min(low[u], index[w]);
                }
            }
            if (low[u] == index[u]) {
                int32_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    component[w] = components;
                } while (w != u);
                ++components;
            }
        };
        for (int32_t u = 0; u < n; ++u)
            if (index[u] < 0) strong(u);

        ASSERT_EQ(m_->BlockCount, components) << "trial " << trial;
        std::map<int32_t, std::set<int32_t>> byBlock, byComponent;
        for (int32_t e = 0; e < n; ++e) {
            byBlock[eqs[e]->BlockNumber].insert(e);
            byComponent[component[e]].insert(e);
        }
        // Sets of sets compare the grouping alone: components that do not depend on each other may
        // be numbered in a different order.
        std::set<std::set<int32_t>> blocks, expected;
        for (auto& [b, s] : byBlock) blocks.insert(s);
        for (auto& [c, s] : byComponent) expected.insert(s);
        ASSERT_EQ(blocks, expected) << "trial " << trial;
        // Solving order: every variable an equation uses is determined in its own
        // block or an earlier one; a block's rows keep only its own columns.
        for (int32_t e = 0; e < n; ++e)
            for (int32_t v : p.rows[e]) ASSERT_LE(eqs[matchOfVar[v]]->BlockNumber, eqs[e]->BlockNumber);
        const auto& E = IncidenceEntries(m_);
        for (int32_t b = 1; b <= m_->BlockCount; ++b)
            for (int32_t r = m_->BlockEnds[b - 1] + 1; r <= m_->BlockEnds[b]; ++r) {
                ASSERT_EQ(RowEquation(m_, r)->BlockNumber, b);
                // Columns must lie within the block's own positions, since entries for unknowns
                // solved in earlier blocks are removed.
                for (int32_t h = m_->RowHeads[r]; h; h = E[h].NextInRow) {
                    ASSERT_GT(E[h].Column, m_->BlockEnds[b - 1]);
                    ASSERT_LE(E[h].Column, m_->BlockEnds[b]);
                }
            }
        ExpectListsConsistent(m_, n);
    }
}

TEST_F(StructuralAnalysisTest, PermutationsAndSortKeepBothListsConsistent) {
    std::vector<int32_t> v;
    for (int i = 0; i < 5; ++i) v.push_back(Unknown("v" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) Equation({v[i], v[(i + 2) % 5]});
    m_->NumEquations = -1;
    AnalyzeStructure();
    std::vector<TEquationRecord*> before;
    for (int32_t r = 1; r <= 5; ++r) before.push_back(RowEquation(m_, r));
    // Narrows the current range to positions 2..4, which is the only part the permutations may
    // touch.
    m_->BlockFirst = 2;
    m_->BlockLast = 4;
    // Element k names the old position of the row that moves to position 2 + k, so old row 4 goes
    // to 2, old 2 to 3 and old 3 to 4. The before vector counts from 0, hence before[3] at
    // position 2.
    PermuteRows({4, 2, 3});
    PermuteColumns({3, 4, 2});
    EXPECT_EQ(RowEquation(m_, 1), before[0]);
    EXPECT_EQ(RowEquation(m_, 2), before[3]);
    EXPECT_EQ(RowEquation(m_, 3), before[1]);
    EXPECT_EQ(RowEquation(m_, 4), before[2]);
    EXPECT_EQ(RowEquation(m_, 5), before[4]);
    // Not a permutation of the block's positions: nothing moves.
    PermuteRows({1, 2, 3});
    PermuteRows({2, 2, 3});
    PermuteRows({2});
    EXPECT_EQ(RowEquation(m_, 2), before[3]);
    // Sorting a block whose rows reach into columns outside it (and whose columns
    // hold rows outside it) keeps every entry in both of its lists.
    SortIncidenceLists();
    // All five rows and columns are checked for membership, but ascending order is required only
    // at the positions that were sorted.
    ExpectListsConsistent(m_, 5, 2, 4);
    m_->BlockFirst = 1;
    m_->BlockLast = 5;
    SortIncidenceLists();
    ExpectListsConsistent(m_, 5);
}

// Lists entered in random order: row 1 and column 5 are long (sorted as a whole), the
// others short (put in order by insertion); every entry stays, once, in both lists,
// and the column lengths are counted on the way.
TEST_F(StructuralAnalysisTest, SortingPutsListsOfAnyLengthInOrderAndCountsTheColumns) {
    constexpr int32_t n = 40;
    std::set<std::pair<int32_t, int32_t>> cells;
    // Row 1 and column 5 get all 40 cells, and every other row or column at most four. For k = 3
    // the last two lines give columns 22 and 40. The set removes cells that are produced twice.
    for (int32_t k = 1; k <= n; ++k) {
        cells.insert({1, k});
        cells.insert({k, 5});
        cells.insert({k, k});
        cells.insert({k, k * 7 % n + 1});
        cells.insert({k, k * 13 % n + 1});
    }
    std::vector<std::pair<int32_t, int32_t>> order(cells.begin(), cells.end());
    std::shuffle(order.begin(), order.end(), std::mt19937(2026));
    std::vector<int32_t> expectedLengths(n, 0);
    for (const auto& [row, column] : order) {
        // Entries are added straight to the lists without an analysis, so the block range has to
        // be set by hand before sorting. A handle of 0 would mean that no entry was made.
        ASSERT_NE(NewIncidenceEntry(m_, row, column, 0, nullptr), 0);
        ++expectedLengths[column - 1];
    }
    m_->BlockFirst = 1;
    m_->BlockLast = n;
    // Filled with -1 so that a column the sort fails to count differs from any real length.
    // Element 0 belongs to column 1, the first of the block.
    std::vector<int32_t> lengths(n, -1);
    SortIncidenceLists(&lengths);
    EXPECT_EQ(lengths, expectedLengths);
    ExpectListsConsistent(m_, n);
    const auto& E = IncidenceEntries(m_);
    // Reading the cells back from the rows shows that the sort changed only the links and neither
    // lost nor altered an entry.
    std::set<std::pair<int32_t, int32_t>> listed;
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t h = m_->RowHeads[r]; h; h = E[h].NextInRow) listed.insert({E[h].Row, E[h].Column});
    EXPECT_EQ(listed, cells);
}

}  // namespace
}  // namespace qel
