/*
 * Exercises how compiled equations are stored, chained and reused between compiles. The tests play
 * the compiler's part: NewEquation opens a record and makes it the context's CurrentEquation, and
 * the append calls after it write there, so it has to run first. Reuse depends on a fixed order:
 * compile a text, move the finished chain to ReusableEquations, then call NewEquation again, which
 * returns 1 when it took over old code and 0 when the text must be compiled. The compile context,
 * the model store and the routine table are shared global state, which the fixture sets up and
 * clears around each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/model/IntegralCall.h"
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class EquationRecordsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ASSERT_NE(CreateMainModule(), nullptr);
    }
    // These three chains hang on the compile context, so they are disposed while it still points
    // at them, before the reset. The failure counter is zeroed so that a simulated failure no
    // allocation used up cannot reach the next test.
    void TearDown() override {
        DisposeEquationChain(CurrentCompile().ReusableEquations);
        DisposeEquationChain(CurrentCompile().RepeatedEquation);
        DisposeCallChain(CurrentCompile().PendingCallRecords);
        DestroyModelStore();
        ResetCompileContext();
        SimulatedAllocationFailures = 0;
        QelTest::TearDown();
    }
    // What the expression compiler leaves for text: each name a variable operand,
    // each number a constant, then the operators in postfix order.
    TEquationRecord* Compile(const std::string& text, const std::vector<std::string>& names,
                             const std::vector<Extended>& constants) {
        EXPECT_EQ(NewEquation(text, 1), 0);
        // Later NewEquation calls are matched against this stored text, so a record has to carry
        // it before it can be reused.
        CurrentCompile().CurrentEquation->Text = text;
        for (const auto& n : names) {
            AppendToken(tkVariable);
            AppendToken(FindOrAddVariable(n));
        }
        for (Extended c : constants) AddConstant(c);
        // The same two operators follow whatever the text says. A test that depends on the exact
        // tokens overwrites them afterwards, as the CALL one does.
        AppendToken(tkPlus);
        AppendToken(tkEquals);
        return CurrentCompile().CurrentEquation;
    }
    // The state the compile driver sets up before compiling the text again.
    void StartNextCompile() {
        // The whole chain becomes the reuse list. FirstEquation keeps its old pointer here; the
        // null LastEquation is what tells NewEquation to begin a new chain.
        CurrentCompile().ReusableEquations = MainModule->FirstEquation;
        MainModule->LastEquation = nullptr;
        MainModule->NumUsed = MainModule->NumSolve = 0;
        // Variables outlive a compile but their solve positions do not. Indexes run from 1 to
        // NumVariables, so slot 0 is skipped.
        for (int32_t i = 1; i <= MainModule->NumVariables; ++i) MainModule->Variables[i]->SolvePos = 0;
        CurrentCompile().CurrentEquation = nullptr;
    }
    // Lists the records in Next order, so a test can compare both membership and order; a null
    // head gives an empty list.
    std::vector<TEquationRecord*> Chain(TEquationRecord* first) {
        std::vector<TEquationRecord*> out;
        for (; first; first = first->Next) out.push_back(first);
        return out;
    }
};

TEST_F(EquationRecordsTest, TheEquationXEqualsOne) {
    NewEquation("X=1", 1);
    AppendToken(tkVariable);
    AppendToken(FindOrAddVariable("X"));
    AddConstant(1);
    AppendToken(tkEquals);
    // The variable takes two entries, its marker -2 and its index 1. The constant leaves the bare
    // marker -1, its value going to Constants, and 7 is the equals operator.
    EXPECT_EQ(CurrentCompile().CurrentEquation->Tokens, (std::vector<int32_t>{-2, 1, -1, 7}));
    EXPECT_EQ(CurrentCompile().CurrentEquation->Constants, (std::vector<Extended>{1.0L}));
    AddStringConstant(12);
    EXPECT_EQ(CurrentCompile().CurrentEquation->StringConstants, (std::vector<int32_t>{12}));
    EXPECT_EQ(CurrentCompile().CurrentEquation->Tokens.back(), tkStringConstant);
}

TEST_F(EquationRecordsTest, ListsGrowInFixedStepsWithoutLosingEntries) {
    struct Case { int32_t count; int32_t tokenBytes; int32_t constantBytes; int32_t stringBytes; };
    // Capacities are in bytes. Tokens grow by 200, room for 50 four-byte entries; constants by 50
    // and strings by 20, room for 5 each. An exactly full list does not grow: 50 tokens stay at
    // 200 and the 51st makes it 400. For 120 entries that is 3 token steps (600) and 24 steps for
    // the others (1200 and 480).
    const Case cases[] = {
        {1, 200, 50, 20}, {5, 200, 50, 20}, {6, 200, 100, 40},
        {50, 200, 500, 200}, {51, 400, 550, 220}, {120, 600, 1200, 480},
    };
    for (const auto& c : cases) {
        // A new record per case, so capacities start from nothing and don't carry over from the
        // previous count.
        NewEquation("E" + std::to_string(c.count), 1);
        for (int32_t i = 0; i < c.count; ++i) {
            ASSERT_TRUE(AppendToken(1000 + i));
            ASSERT_TRUE(AppendConstantToPool(i));
            ASSERT_TRUE(AppendStringConstantToList(i));
        }
        const TEquationRecord& eq = *CurrentCompile().CurrentEquation;
        EXPECT_EQ(eq.TokenCapacity, c.tokenBytes) << c.count;
        EXPECT_EQ(eq.ConstantCapacity, c.constantBytes) << c.count;
        EXPECT_EQ(eq.StringConstantCapacity, c.stringBytes) << c.count;
        ASSERT_EQ(eq.Tokens.size(), static_cast<std::size_t>(c.count));
        for (int32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(eq.Tokens[i], 1000 + i);
            EXPECT_EQ(eq.Constants[i], i);
            EXPECT_EQ(eq.StringConstants[i], i);
        }
    }
}

TEST_F(EquationRecordsTest, AFailedGrowthAppendsNothing) {
    NewEquation("x=1", 1);
    // Fifty tokens fill the first 200 bytes exactly, so the next append has to allocate and meets
    // the simulated failure.
    for (int32_t i = 0; i < 50; ++i) ASSERT_TRUE(AppendToken(i));
    SimulatedAllocationFailures = 1;
    EXPECT_FALSE(AppendToken(50));
    EXPECT_EQ(ErrorCode, ErrOutOfMemory);
    EXPECT_EQ(CurrentCompile().CurrentEquation->Tokens.size(), 50u);
    EXPECT_EQ(CurrentCompile().CurrentEquation->TokenCapacity, 200);
    ASSERT_FALSE(platform_.shownBoxes.empty());

    // Pool full and its growth fails: no constant and no tkConstant either.
    ClearErrorState();
    // The earlier failure is used up, so the token list grows to 400 bytes here. That leaves it
    // spare room, and the sixth constant can fail on the pool's growth alone.
    for (int32_t i = 0; i < 5; ++i) AddConstant(i);
    const std::size_t tokens = CurrentCompile().CurrentEquation->Tokens.size();
    SimulatedAllocationFailures = 1;
    AddConstant(9);
    EXPECT_EQ(CurrentCompile().CurrentEquation->Constants.size(), 5u);
    // A marker without its value would put the token list and the pool out of step, so the marker
    // may follow only a successful pool append.
    EXPECT_EQ(CurrentCompile().CurrentEquation->Tokens.size(), tokens);
}

TEST_F(EquationRecordsTest, NewEquationChainsRecordsWhereTheyBelong) {
    CurrentCompile().EquationTextStart = 10;
    CurrentCompile().EquationTextEnd = 14;
    CurrentCompile().IncludeFileCompiling = 1;
    NewEquation("a=1", 3);
    TEquationRecord* first = CurrentCompile().CurrentEquation;
    EXPECT_EQ(MainModule->FirstEquation, first);
    EXPECT_EQ(first->TextStart, 10);
    // The end is stored one past the context's value, 14 becoming 15, while the start is taken
    // unchanged.
    EXPECT_EQ(first->TextEnd, 15);
    EXPECT_EQ(first->Line, 3);
    EXPECT_EQ(first->FromInclude, 1);
    EXPECT_EQ(first->SingleUnknown, 1);
    EXPECT_EQ(first->RawResidual, BlankValue);
    EXPECT_EQ(first->Residual, BlankValue);
    EXPECT_EQ(CurrentCompile().MainHasEquations, 1);
    NewEquation("b=2", 4);
    EXPECT_EQ(Chain(MainModule->FirstEquation), (std::vector<TEquationRecord*>{first, CurrentCompile().CurrentEquation}));
    EXPECT_EQ(MainModule->LastEquation, CurrentCompile().CurrentEquation);

    // Inside a MODULE body the module is marked, not the main program.
    CurrentCompile().MainHasEquations = 0;
    TModuleRecord* pump = FindOrCreateModule("Pump");
    // Both the current module and the context's module index are switched, and both are put back
    // before the routine case.
    CurrentModule = pump;
    CurrentCompile().CompilingModule = pump->Index;
    NewEquation("c=3", 5);
    EXPECT_EQ(pump->FirstEquation, CurrentCompile().CurrentEquation);
    EXPECT_EQ(pump->EquationsStarted, 1);
    EXPECT_EQ(CurrentCompile().MainHasEquations, 0);

    // Inside a routine the first statement heads the routine's chain.
    CurrentModule = MainModule;
    CurrentCompile().CompilingModule = 0;
    // With no last equation the next record starts a chain, and a nonzero CurrentRoutine makes the
    // routine its owner. The main chain therefore still counts two records.
    MainModule->LastEquation = nullptr;
    RoutineTable[1] = NewRecord<TRoutineRecord>();
    RoutineCount = 1;
    CurrentRoutine = 1;
    NewEquation("f:=1", 6);
    EXPECT_EQ(RoutineTable[1]->FirstEquation, CurrentCompile().CurrentEquation);
    EXPECT_EQ(Chain(MainModule->FirstEquation).size(), 2u);
    CurrentRoutine = 0;

    // Compiled only for its code: remembered, not chained.
    CurrentCompile().CompileWithoutReuse = 1;
    // Read before the call, to show that a record kept aside does not move the end of the chain.
    // TearDown disposes it through RepeatedEquation.
    TEquationRecord* last = MainModule->LastEquation;
    NewEquation("d=4", 7);
    EXPECT_EQ(CurrentCompile().RepeatedEquation, CurrentCompile().CurrentEquation);
    EXPECT_EQ(MainModule->LastEquation, last);
}

TEST_F(EquationRecordsTest, AnUnchangedTextTakesOverItsCompiledCode) {
    TEquationRecord* old = Compile("X=Y+1", {"X", "Y"}, {1});
    auto* object = new TFluidObject();
    old->PropertyObjects = object;
    // Copied by value, so the comparison does not depend on what becomes of the old record once
    // its code is taken over.
    const std::vector<int32_t> code = old->Tokens;
    Compile("Z=W+2", {"Z", "W"}, {2});
    StartNextCompile();

    EXPECT_EQ(NewEquation("x=y+1", 1), 0);  // texts compare case-sensitively
    CurrentCompile().CurrentEquation->Text = "x=y+1";
    // A miss registers no variables; that is left to the compile that has to follow.
    EXPECT_EQ(MainModule->NumUsed, 0);
    EXPECT_EQ(NewEquation("X=Y+1", 2), 1);
    const TEquationRecord& reused = *CurrentCompile().CurrentEquation;
    EXPECT_EQ(reused.Text, "X=Y+1");
    EXPECT_EQ(reused.Tokens, code);
    EXPECT_EQ(reused.Constants, (std::vector<Extended>{1}));
    EXPECT_EQ(reused.PropertyObjects, object);
    EXPECT_EQ(reused.Line, 2);
    EXPECT_EQ(reused.IsConstant, 0);
    // The old record was linked to the Z=W+2 one. Were that link kept, the new chain would run on
    // into the reuse list.
    EXPECT_EQ(reused.Next, nullptr);
    // Its variables are registered again for this compile.
    EXPECT_EQ(MainModule->NumUsed, 2);
    // X and Y received indexes 1 and 2 in the first compile and are registered in token order. Z
    // and W still exist as variables 3 and 4 but do not count as used.
    EXPECT_EQ(MainModule->Variables[1]->SolvePos, 1);
    EXPECT_EQ(MainModule->Variables[2]->SolvePos, 2);
    // The taken record left the list; the other one waits until the compile succeeds.
    ASSERT_NE(CurrentCompile().ReusableEquations, nullptr);
    EXPECT_EQ(CurrentCompile().ReusableEquations->Text, "Z=W+2");
    EXPECT_EQ(CurrentCompile().ReusableEquations->Next, nullptr);
    FreeUnusedEquations();
    EXPECT_EQ(CurrentCompile().ReusableEquations, nullptr);
    // The missed x=y+1 and the reused X=Y+1 remain; freeing the leftovers must not touch records
    // already chained.
    EXPECT_EQ(Chain(MainModule->FirstEquation).size(), 2u);
}

TEST_F(EquationRecordsTest, ReuseRegistersOnlyWhatTheStatementUses) {
    TEquationRecord* old = Compile("CALL", {}, {});
    // Variable 1 and the imaginary part's 3 should be registered. The named constant's 2 is no
    // variable to solve for, and variable 4 lies between the call output markers, where
    // registration is skipped.
    old->Tokens = {tkVariable, 1, tkNamedConstant, 2, tkImaginaryPart, 3, tkCallOutputs, tkVariable, 4,
                   tkCallOutputsEnd};
    for (const char* n : {"a", "b", "c", "d"}) FindOrAddVariable(n);
    old->IsConstant = 1;
    TEquationRecord* textless = Compile("", {}, {});
    textless->Text.clear();
    StartNextCompile();
    EXPECT_EQ(NewEquation("", 1), 0);  // a record without text never matches
    EXPECT_EQ(NewEquation("CALL", 2), 1);
    EXPECT_EQ(CurrentCompile().CurrentEquation->IsConstant, 0);
    // UsedList counts from 1, so the live entries are 1 to NumUsed and slot 0 is left out.
    std::vector<int16_t> used(MainModule->UsedList.begin() + 1, MainModule->UsedList.begin() + 1 + MainModule->NumUsed);
    EXPECT_EQ(used, (std::vector<int16_t>{1, 3}));
}

TEST_F(EquationRecordsTest, ReuseRegistersIntegrationVariablesAgain) {
    TEquationRecord* old = Compile("I=INTEGRAL(f,t)", {"I"}, {});
    const int32_t t = FindOrAddVariable("t");
    old->IntegralCalls = InitIntegralCall();
    old->IntegralCalls->Variable = t;
    StartNextCompile();
    EXPECT_EQ(NewEquation("I=INTEGRAL(f,t)", 1), 1);
    EXPECT_GT(MainModule->Variables[t]->SolvePos, 0);
}

TEST_F(EquationRecordsTest, ReusedRoutineStatementThatAssignsTheOwnName) {
    RoutineTable[1] = NewRecord<TRoutineRecord>();
    RoutineCount = 1;
    CurrentRoutine = 1;
    NewEquation("f:=a", 1);
    CurrentCompile().CurrentEquation->Text = "f:=a";
    // Local 0 is the routine's own name and local 1 is a. Finding local 0 in reused code is what
    // sets Recompiled, checked below.
    CurrentCompile().CurrentEquation->Tokens = {tkLocalVariable, 0, tkLocalVariable, 1, tkEquals};
    // StartNextCompile moves the main program's chain, so the routine's is moved by hand. Clearing
    // its head afterwards lets the later check prove that reuse set it again.
    CurrentCompile().ReusableEquations = RoutineTable[1]->FirstEquation;
    RoutineTable[1]->FirstEquation = nullptr;
    MainModule->LastEquation = nullptr;
    EXPECT_EQ(NewEquation("f:=a", 1), 1);
    EXPECT_EQ(RoutineTable[1]->Recompiled, 1);
    EXPECT_EQ(RoutineTable[1]->FirstEquation, CurrentCompile().CurrentEquation);
    CurrentRoutine = 0;
}

TEST_F(EquationRecordsTest, CallRecords) {
    TCallRecord* head = nullptr;
    TCallRecord* first = NewCallRecord(3, std::string(40, 'n'), head);
    TCallRecord* second = NewCallRecord(-3, "g", head);
    // New records go in at the front through the head passed by reference, so the newest comes
    // first.
    EXPECT_EQ(head, second);
    EXPECT_EQ(second->Next, first);
    // Names are cut at 30 characters, here from 40.
    EXPECT_EQ(first->Name.size(), 30u);
    EXPECT_EQ(first->Kind, 3);
    EXPECT_EQ(first->Capacity, 200);
    // The first 200 bytes hold 50 items, so the 51st forces a second step to 400.
    for (int32_t i = 0; i < 51; ++i) AppendCallItem(first, i);
    EXPECT_EQ(first->Capacity, 400);
    EXPECT_EQ(first->Items.size(), 51u);
    EXPECT_EQ(first->Items[50], 50);
    DisposeCallChain(head);

    NewEquation("y=f(a)+g(b)", 1);
    // With no call pending, or a null record, the error is set and no token is written: the token
    // check below finds just the two later calls.
    EmitUserFunctionCall();
    EXPECT_EQ(ErrorCode, ErrFunctionStack);
    ClearErrorState();
    ChainCallRecord(nullptr);
    EXPECT_EQ(ErrorCode, ErrFunctionStack);
    ClearErrorState();

    // The pending list works as a stack. F is pushed last and emitted first, then G is added
    // behind it, so the equation's chain reads F, G.
    TCallRecord* g = NewCallRecord(2, "G", CurrentCompile().PendingCallRecords);
    TCallRecord* f = NewCallRecord(1, "F", CurrentCompile().PendingCallRecords);
    EmitUserFunctionCall();
    EmitUserFunctionCall();
    EXPECT_EQ(CurrentCompile().PendingCallRecords, nullptr);
    EXPECT_EQ(CurrentCompile().CurrentEquation->CallRecords, f);
    EXPECT_EQ(f->Next, g);
    EXPECT_EQ(g->Next, nullptr);
    EXPECT_EQ(CurrentCompile().CurrentEquation->Tokens, (std::vector<int32_t>{tkUserFunction, tkUserFunction}));

    TCallRecord* list = NewCallRecord(-3, "AVERAGE", head);
    ChainListRecord(list);
    EXPECT_EQ(CurrentCompile().CurrentEquation->ListRecords, list);
    EXPECT_EQ(list->Next, nullptr);
}

}  // namespace
}  // namespace qel
