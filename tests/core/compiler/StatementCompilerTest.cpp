/*
 * Checks the statement compiler by feeding it lines of source text and comparing what comes out:
 * the rewritten condition text, or the chain of equation records with its tokens, constants,
 * labels and branch targets, and the error code. The condition tests call the rewriting functions
 * directly; most of the others open a hand-made function, compile lines into it and walk the chain
 * from its FirstEquation. The compiler works on globals (current routine, main module, error code,
 * compile context), so the fixture resets them around each test. The order of lines within a test
 * matters, because an IF leaves open ends that the next statement fills, and a REPEAT waits for
 * its UNTIL.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/TextCase.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using Tokens = std::vector<int32_t>;
using Pool = std::vector<Extended>;

constexpr int32_t kCmp = ComparisonChar;  // the comparison function's opcode

// The comparison call a condition compiles to, as written in the text: C(code, ...).
std::string Readable(std::string text) {
    std::string out;
    for (char c : text) {
        // In the text the comparison function is a single character whose code is ComparisonChar;
        // a plain C stands in for it so that the expected strings can be typed and read.
        if (c == static_cast<char>(ComparisonChar)) {
            out += 'C';
        } else if (c != ' ') {
            // Spaces go everywhere, inside quotes too, which is why the literal 'x AND y' is
            // expected as 'xANDy'. A comparison made through this function therefore says nothing
            // about blanks.
            out += c;
        }
    }
    return out;
}

// Gives each test an empty compile context and a fresh main module, with helpers to open a
// function, compile lines into it and look at the records made. Tests that open no function
// compile into the main program.
class StatementCompilerTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ResetStatementState();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a main
        // module.
        ASSERT_NE(CreateMainModule(), nullptr);
    }
    void TearDown() override {
        CurrentRoutine = 0;
        // A fake editor is a local of the test body and no longer exists when TearDown runs, so
        // the pointer to it is dropped before the rest of the cleanup.
        InstallEquationWindowServices(nullptr);
        // These two chains are reached through the compile context, so they are freed while it
        // still holds their heads, ahead of the reset below.
        DisposeCallChain(CurrentCompile().PendingCallRecords);
        DisposeEquationChain(CurrentCompile().ReusableEquations);
        DestroyModelStore();
        ResetCompileContext();
        ResetStatementState();
        QelTest::TearDown();
    }

    // A FUNCTION made by hand, as its header leaves it: its own name (local 0)
    // and the inputs (locals 1..n); statements chain from its FirstEquation.
    // A function opened before goes, with the statements compiled into it.
    TRoutineRecord* OpenFunction(const std::string& name, const std::vector<std::string>& inputs) {
        if (RoutineTable[1]) DisposeRoutine(1);
        auto* r = new TRoutineRecord;
        r->Name = name;
        r->UpperName = UpperCaseText(name);
        // tail is the address of the link to fill next: first r->Params, then the Next of the
        // record just added. The list so keeps the order of the calls, with no special case for
        // the first record. F with inputs a and b gives F 0, a 1, b 2.
        TParamRecord** tail = &r->Params;
        auto add = [&](const std::string& n, int32_t number) {
            auto* p = new TParamRecord;
            p->Name = n;
            p->UpperName = UpperCaseText(n);
            p->Number = number;
            *tail = p;
            tail = &p->Next;
        };
        add(name, 0);
        for (std::size_t i = 0; i < inputs.size(); ++i) add(inputs[i], static_cast<int32_t>(i) + 1);
        // The function's own name is in the parameter list but is not counted as an input.
        r->NumInputs = static_cast<int32_t>(inputs.size());
        RoutineTable[1] = r;
        RoutineCount = 1;
        CurrentRoutine = 1;
        CurrentModule = MainModule;
        // Both pointers may still refer to a statement of the function disposed above or to a main
        // program equation. Cleared, they let the next line compiled start the chain of the new
        // function.
        MainModule->LastEquation = nullptr;
        CurrentCompile().CurrentEquation = nullptr;
        // Open REPEATs and an IF still waiting for its next statement belong to the previous
        // function and must not reach into this one.
        ResetStatementState();
        return r;
    }
    TRoutineRecord* Routine() { return RoutineTable[1]; }

    // Compiles one line as the compile driver hands it over.
    int32_t Compile(const std::string& line) {
        std::string text = line;
        CompileStatement(text, 255, 0, 1, static_cast<int32_t>(line.size()) - 1);
        // The result is the global error code. Each statement starts by clearing it, so a code
        // left by an earlier line does not show up here.
        return ErrorCode;
    }
    void CompileAll(const std::vector<std::string>& lines) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The tests that
        // use it therefore assert the length of the chain before they index into it.
        for (const std::string& line : lines) ASSERT_EQ(Compile(line), 0) << line;
    }

    std::vector<TEquationRecord*> Chain(TEquationRecord* first) {
        std::vector<TEquationRecord*> out;
        // The limit ends the walk if the links ever run in a circle; the test then fails on the
        // size instead of hanging.
        for (; first && out.size() < 1000; first = first->Next) out.push_back(first);
        return out;
    }
    // Only Next is followed, so an ELSE part, which hangs from its IF record, is not in the
    // result. Its position in the source does not shift the indexes used below.
    std::vector<TEquationRecord*> Statements() { return Chain(Routine() ? Routine()->FirstEquation : nullptr); }
    // Position of a local of the routine (its number), -1 when absent.
    int32_t Local(const std::string& name) {
        // The list starts with the names given to OpenFunction; other locals join it as statements
        // use them. Look up a name such as y after compiling the line that introduces it. Case
        // does not matter, since both sides are compared in upper case.
        for (TParamRecord* p = Routine()->Params; p; p = p->Next)
            if (p->UpperName == UpperCaseText(name)) return p->Number;
        return -1;
    }
};

// ---- Conditions rewritten into comparison calls ----

TEST_F(StatementCompilerTest, ConditionsBecomeComparisonCalls) {
    struct Case {
        const char* condition;
        bool negate;
        const char* expected;
    };
    // The first argument of C is the code of the relation: 1 <, 2 >, 3 <=, 4 >=, 5 =, 6 <>, 7 AND,
    // 8 OR, 9 and 10 for = and <> between texts. With negate set, x>=3 changes from code 4 to code
    // 1, x<3. In ((w OR (v<>0)) AND u) the outer AND becomes 8, the OR becomes 7, v<>0 becomes
    // code 5, and the bare w and u each become C(5,C(7,..,1),0).
    const Case cases[] = {
        // A bare value is true when it equals 1.
        {" x ", false, "C(5,x,1)=0"},
        {" x ", true, "C(6,x,1)=0"},
        {"x>=3", false, "C(4,x,3)=0"},
        {"x>=3", true, "C(1,x,3)=0"},
        // =< and => are the same relations as <= and >=.
        {"a=<b", false, "C(3,a,b)=0"},
        {"a<=b", false, "C(3,a,b)=0"},
        {"a=>b", false, "C(4,a,b)=0"},
        {"a<b", true, "C(4,a,b)=0"},
        {"a>b", true, "C(3,a,b)=0"},
        {"a<>b", false, "C(6,a,b)=0"},
        {"a<>b", true, "C(5,a,b)=0"},
        {"a=b", true, "C(6,a,b)=0"},
        {"x+1 < y*2", false, "C(1,x+1,y*2)=0"},
        {"MAX(a,b) > 1", false, "C(2,MAX(a,b),1)=0"},
        {"(a<1) OR (b>2)", false, "(C(8,C(1,a,1),C(2,b,2)))=0"},
        // IFNOT: every code negated, AND and OR swapped (De Morgan).
        {"(a<1) AND (b>2)", true, "(C(8,C(4,a,1),C(3,b,2)))=0"},
        {"(a<1) AND (b<2) OR (c<3)", false, "(C(8,C(7,C(1,a,1),C(1,b,2)),C(1,c,3)))=0"},
        {"((a<1) OR (b<2)) AND (c<3)", false, "(C(7,(C(8,C(1,a,1),C(1,b,2))),C(1,c,3)))=0"},
        // IFNOT of AND and OR of bare values: the relation around them ("= 1") is
        // negated, AND and OR inside it keep their codes.
        {"(u AND v)", true, "C(6,(C(7,u,v)),1)=0"},
        {"(u OR v)", true, "C(6,(C(8,u,v)),1)=0"},
        // A bare operand beside a relation is negated with it: "true when it rounds
        // to 1" becomes AND(b, 1) = 0, which still refuses a b that rounds to
        // neither 0 nor 1.
        {"(a<1) OR b", true, "(C(7,C(4,a,1),C(5,C(7,b,1),0)))=0"},
        {"b AND (a<1)", true, "(C(8,C(5,C(7,b,1),0),C(4,a,1)))=0"},
        // A group on the right of AND or OR is negated as a whole group.
        {"(a<1) AND ((b<2) OR c)", true, "(C(8,C(4,a,1),(C(7,C(4,b,2),C(5,C(7,c,1),0)))))=0"},
        {"((w OR (v<>0)) AND u)", true, "((C(8,(C(7,C(5,C(7,w,1),0),C(5,v,0))),C(5,C(7,u,1),0))))=0"},
        // The right operand of OR ends where its group ends.
        {"((a<1) OR b) AND (c<2)", false, "(C(7,(C(8,C(1,a,1),b)),C(1,c,2)))=0"},
        // Operators and keywords inside literals are text.
        {"s$ = '<'", false, "C(9,s$,'<')=0"},
        {"s$ <> 'x AND y'", false, "C(10,s$,'xANDy')=0"},
        // "=" and "<>" with a string on either side compare texts (codes 9 and 10):
        // literals, string variables and elements, calls of "$" functions.
        {"s$ = 'a'", true, "C(10,s$,'a')=0"},
        {"'a' <> s$", true, "C(9,'a',s$)=0"},
        {"x = s$[2]", false, "C(9,x,s$[2])=0"},
        {"(COPY$(s$,1,2)) = t$", false, "C(9,(COPY$(s$,1,2)),t$)=0"},
        {"(s$ = 'a') OR (x = 1)", false, "(C(8,C(9,s$,'a'),C(5,x,1)))=0"},
        {"STRINGPOS(s$,'a') = 1", false, "C(5,STRINGPOS(s$,'a'),1)=0"},
        {"LOOKUP$ROW('T','c',s$) = 2", false, "C(5,LOOKUP$ROW('T','c',s$),2)=0"},
        {"s$ < t$", false, "C(1,s$,t$)=0"},
    };
    for (const Case& c : cases) {
        // These functions are called without CompileStatement, which would clear the error state,
        // so an error from one case would otherwise be charged to the next.
        ClearErrorState();
        std::string text = c.condition;
        // Both calls change the text in place and are tested as a pair, in this order: " x " goes
        // in and C(5,x,1)=0 comes out, with the missing "= 1" supplied on the way.
        WrapCondition(text);
        ConvertConditionToEquation(text, c.negate);
        EXPECT_EQ(ErrorCode, 0) << c.condition;
        EXPECT_EQ(Readable(text), c.expected) << c.condition << (c.negate ? " (IFNOT)" : "");
    }
}

TEST_F(StatementCompilerTest, ComparisonCallsUseTheListSeparator) {
    // With a comma as decimal sign the list separator becomes a semicolon, or 2,5 could not be
    // told from two arguments. The generated calls have to follow it, while 2,5 stays one number.
    BuildCharacterSets(',');
    ASSERT_EQ(ListSeparator, ';');
    std::string text = "(x>=1) OR (y<2,5)";
    WrapCondition(text);
    ConvertConditionToEquation(text, false);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Readable(text), "(C(8;C(4;x;1);C(1;y;2,5)))=0");
    // Negating a bare operand writes extra calls, here C(7;b;1) inside C(5;...;0), and their
    // separators must follow the setting as well.
    text = "(x>=1) OR b";
    WrapCondition(text);
    ConvertConditionToEquation(text, true);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Readable(text), "(C(7;C(1;x;1);C(5;C(7;b;1);0)))=0");
}

// The order of the operators counts: (a<1) AND (b<2) OR (c<3) is accepted in the table above and
// groups as OR of the AND and c<3, while the same line with OR first is refused and needs
// parentheses of its own.
TEST_F(StatementCompilerTest, MisplacedBooleanOperatorsAreRefused) {
    const char* conditions[] = {
        "a<b=1",                     // relations chained without parentheses
        "x<3 AND y>2",               // relations combined without parentheses
        "a AND b",                   // becomes a AND b=1
        "(a<1) OR (b<2) AND (c<3)",  // OR's left operand already taken by AND
        "MAX(a, b<c)",               // a relation among function arguments
        "a) OR (b<1",                // no group left of the operator
    };
    for (const char* condition : conditions) {
        ClearErrorState();
        std::string text = condition;
        WrapCondition(text);
        ConvertConditionToEquation(text, false);
        EXPECT_EQ(ErrorCode, ErrBooleanOperator) << condition;
    }
}

TEST_F(StatementCompilerTest, NegationPairsAreSymmetric) {
    // The pairs are < with >=, > with <=, = with <>, and AND with OR. Swapping 7 and 8 is correct
    // only if the operands are negated too: not (a AND b) is (not a) OR (not b).
    const int32_t pairs[][2] = {{1, 4}, {2, 3}, {5, 6}, {7, 8}};
    for (const auto& p : pairs) {
        EXPECT_EQ(NegatedComparison(p[0]), p[1]);
        EXPECT_EQ(NegatedComparison(p[1]), p[0]);
    }
}

// ---- Statements of a routine body ----

TEST_F(StatementCompilerTest, ConditionEquationsCarryTheComparisonCode) {
    struct Case {
        const char* statement;
        int32_t code;
        Extended right;
    };
    const Case cases[] = {
        {"IF x THEN y := 1", 5, 1},      // a bare value tests x = 1
        {"IF x>=3 THEN y := 1", 4, 3},
        {"IFNOT x>=3 THEN y := 1", 1, 3},
        {"IF x=<3 THEN y := 1", 3, 3},
        {"IF (x<>2) THEN y := 1", 6, 2},
        {"if x < 7 then y := 1", 1, 7},
        {"IFNOT(x=4) THEN y := 1", 6, 4},
    };
    for (const Case& c : cases) {
        // A new function per case keeps the chain at two records, the condition and its THEN part,
        // and the numbers of the locals the same each time.
        OpenFunction("F", {"x"});
        ASSERT_EQ(Compile(c.statement), 0) << c.statement;
        const auto chain = Statements();
        ASSERT_EQ(chain.size(), 2u) << c.statement;
        const TEquationRecord* condition = chain[0];
        const int32_t x = Local("x");
        // Tokens are in postfix order: the arguments come first, then kCmp, and tkEquals comes
        // last. A tkLocalVariable is followed by the local's number, while a tkConstant takes the
        // next value from Constants. For x>=3 these are 4 (the code), 3 (the right side) and 0
        // (the value after the equals sign).
        EXPECT_EQ(condition->Tokens, (Tokens{tkConstant, tkLocalVariable, x, tkArgSeparator, tkConstant,
                                             tkArgSeparator, kCmp, tkConstant, tkEquals}))
            << c.statement;
        EXPECT_EQ(condition->Constants, (Pool{static_cast<Extended>(c.code), c.right, 0})) << c.statement;
        ASSERT_NE(condition->IfTargets, nullptr);
        EXPECT_EQ(condition->IfTargets->WhenTrue, chain[1]);
        EXPECT_EQ(chain[1]->Tokens, (Tokens{tkLocalVariable, Local("y"), tkConstant, tkEquals})) << c.statement;
        // The records read above must not be used once the store is gone, so this stays the last
        // step of the round.
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
    }
}

TEST_F(StatementCompilerTest, OrOfTwoRelationsIsOneCallOfCode8) {
    OpenFunction("F", {"a", "b"});
    ASSERT_EQ(Compile("IF (a<1) OR (b>2) THEN y := 1"), 0);
    const TEquationRecord* condition = Statements().at(0);
    const int32_t a = Local("a"), b = Local("b");
    // Both inner calls are complete before the outer kCmp. The constants follow the order of the
    // tkConstant tokens: 8 for OR, then 1 and 1 for a<1, 2 and 2 for b>2, and finally the 0 of the
    // equation.
    EXPECT_EQ(condition->Tokens,
              (Tokens{tkConstant, tkConstant, tkLocalVariable, a, tkArgSeparator, tkConstant, tkArgSeparator, kCmp,
                      tkArgSeparator, tkConstant, tkLocalVariable, b, tkArgSeparator, tkConstant, tkArgSeparator, kCmp,
                      tkArgSeparator, kCmp, tkConstant, tkEquals}));
    EXPECT_EQ(condition->Constants, (Pool{8, 1, 1, 2, 2, 0}));
}

TEST_F(StatementCompilerTest, IfWithoutElseContinuesAtTheNextStatement) {
    OpenFunction("F", {"x"});
    CompileAll({"IF x > 1 THEN y := 1", "z := 5"});
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 3u);
    const TIfTargets* targets = chain[0]->IfTargets;
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->WhenTrue, chain[1]);
    // The false target is not known while the IF line itself is compiled; it is filled in when z
    // := 5 arrives.
    EXPECT_EQ(targets->WhenFalse, chain[2]);
    EXPECT_EQ(chain[1]->Next, chain[2]);
    EXPECT_EQ(chain[2]->Tokens, (Tokens{tkLocalVariable, Local("z"), tkConstant, tkEquals}));
    // Once the next statement has taken the open ends, nothing is pending any more, yet
    // LastIfCondition still names the condition.
    EXPECT_EQ(CurrentCompile().Statement.PendingIfRecord, nullptr);
    EXPECT_EQ(CurrentCompile().Statement.LastIfCondition, chain[0]);
}

TEST_F(StatementCompilerTest, TwoIfsInARowPointAtTheSecondCondition) {
    OpenFunction("F", {"x"});
    CompileAll({"IF x > 1 THEN y := 1", "IF x > 2 THEN y := 2", "z := 5"});
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 5u);
    // The records are first condition, y := 1, second condition, y := 2, z := 5, so the second
    // condition is at index 2.
    const TEquationRecord* second = chain[2];
    ASSERT_NE(second->IfTargets, nullptr);
    EXPECT_EQ(chain[0]->IfTargets->WhenFalse, second);
    // The first THEN part runs on into the second condition, so the second IF is tested whether or
    // not the first one held.
    EXPECT_EQ(chain[1]->Next, second);
    EXPECT_EQ(second->IfTargets->WhenTrue, chain[3]);
    EXPECT_EQ(second->IfTargets->WhenFalse, chain[4]);
}

TEST_F(StatementCompilerTest, ElsePartIsTheFalseTargetAndJoinsTheNextStatement) {
    OpenFunction("F", {"x"});
    CompileAll({"IFNOT x > 1 THEN y := 1 ELSE y := 2", "z := 5"});
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 3u);  // condition, THEN part, next statement
    const TIfTargets* targets = chain[0]->IfTargets;
    ASSERT_NE(targets, nullptr);
    TEquationRecord* elsePart = targets->WhenFalse;
    ASSERT_NE(elsePart, nullptr);
    // Off the chain, owned (and freed) by its IF record.
    EXPECT_EQ(targets->OwnedElse, elsePart);
    EXPECT_EQ(targets->WhenTrue, chain[1]);
    EXPECT_EQ(chain[1]->Next, chain[2]);
    // Both branches meet at the same record, so z := 5 follows whichever of them ran. The constant
    // 2 below shows that this really is the ELSE statement and not the THEN one.
    EXPECT_EQ(elsePart->Next, chain[2]);
    EXPECT_EQ(elsePart->Constants, (Pool{2}));
    EXPECT_EQ(chain[0]->Constants, (Pool{3, 1, 0}));  // IFNOT x > 1: x <= 1
}

// A statement that fails after an IF with an ELSE still follows the THEN branch in
// the chain, which owns and frees it; the ELSE branch only points at it.
TEST_F(StatementCompilerTest, AFailedStatementAfterAnElseStaysInTheChain) {
    for (const char* failing : {"?", "y := (", "z := 1 +"}) {
        OpenFunction("F", {"x"});
        CompileAll({"IF x > 1 THEN y := 1 ELSE y := 2"});
        // Any positive code will do; what counts here is the shape of the chain after the failure.
        EXPECT_GT(Compile(failing), 0) << failing;
        const auto chain = Statements();
        ASSERT_EQ(chain.size(), 3u) << failing;  // condition, THEN part, the failed statement
        const TIfTargets* targets = chain[0]->IfTargets;
        ASSERT_NE(targets, nullptr);
        ASSERT_NE(targets->OwnedElse, nullptr);
        EXPECT_EQ(targets->OwnedElse->Next, chain[2]) << failing;
        // Destroying the store inside the loop also exercises the freeing. The failed statement
        // can be reached from both branches, so a wrong owner would free it twice.
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
    }
}

TEST_F(StatementCompilerTest, LabelAfterAnIfTakesItsOpenEnds) {
    OpenFunction("F", {"x"});
    CompileAll({"IF x > 1 THEN GOTO 10", "10: y := 2"});
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 4u);  // condition, GOTO, label, assignment
    // A GOTO is the token tkLabel followed by the number, whereas a label is a record with no
    // tokens that carries the number in its Label field.
    EXPECT_EQ(chain[1]->Tokens, (Tokens{tkLabel, 10}));
    EXPECT_EQ(chain[2]->Label, 10);
    EXPECT_TRUE(chain[2]->Tokens.empty());
    // The open ends go to the label record and not to the assignment behind it, because the label
    // is the next record in the chain.
    EXPECT_EQ(chain[0]->IfTargets->WhenFalse, chain[2]);
    EXPECT_EQ(chain[1]->Next, chain[2]);
    EXPECT_EQ(chain[3]->Tokens, (Tokens{tkLocalVariable, Local("y"), tkConstant, tkEquals}));
}

TEST_F(StatementCompilerTest, IfAtTheEndOfABodyLeavesItsEndsOpen) {
    OpenFunction("F", {"x"});
    CompileAll({"IF x > 1 THEN y := 1"});
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->IfTargets->WhenFalse, nullptr);
    EXPECT_EQ(chain[1]->Next, nullptr);
    // The IF stays pending, as a further statement could still supply its targets. With no such
    // statement the null links mark the end of the body.
    EXPECT_EQ(CurrentCompile().Statement.PendingIfRecord, chain[0]->IfTargets);
}

TEST_F(StatementCompilerTest, AssignmentGotoAndLabelStatements) {
    struct Record {
        Tokens tokens;
        int32_t label;
    };
    struct Case {
        const char* statement;
        std::vector<Record> records;
    };
    OpenFunction("F", {"x"});
    const int32_t x = Local("x");
    // F is local 0, so an assignment to the function starts with tkLocalVariable, 0. GOTO 20 is
    // compiled before label 20 appears and is accepted, so a jump may run ahead of its label.
    const Case cases[] = {
        {"F := x * 2", {{{tkLocalVariable, 0, tkLocalVariable, x, tkConstant, tkTimes, tkEquals}, 0}}},
        {"GOTO 20", {{{tkLabel, 20}, 0}}},
        // A label is a statement of its own, ahead of the statement it marks.
        {"20: F := 1", {{{}, 20}, {{tkLocalVariable, 0, tkConstant, tkEquals}, 0}}},
        {"30:", {{{}, 30}}},
        {"40: IF x > 1 THEN GOTO 30", {{{}, 40}, {{tkConstant, tkLocalVariable, x, tkArgSeparator, tkConstant,
                                                   tkArgSeparator, kCmp, tkConstant, tkEquals}, 0}, {{tkLabel, 30}, 0}}},
    };
    // All cases go into one chain, and done is the index where the records of the current case
    // begin. The first three cases make 1, 1 and 2 records, so "30:" is looked for at index 4.
    std::size_t done = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(Compile(c.statement), 0) << c.statement;
        std::vector<TEquationRecord*> made;
        for (TEquationRecord* e : Statements()) made.push_back(e);
        ASSERT_EQ(made.size(), done + c.records.size()) << c.statement;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(made[done + i]->Tokens, c.records[i].tokens) << c.statement << " #" << i;
            EXPECT_EQ(made[done + i]->Label, c.records[i].label) << c.statement << " #" << i;
        }
        done = made.size();
    }
}

TEST_F(StatementCompilerTest, AssigningTheFunctionNameMarksTheRoutine) {
    TRoutineRecord* r = OpenFunction("F", {"x"});
    ASSERT_EQ(Compile("y := x"), 0);
    EXPECT_EQ(r->Recompiled, 0);
    // Assigning the local y left the mark at 0. Assigning the function's own name sets it, even in
    // another case and inside a THEN part.
    ASSERT_EQ(Compile("IF x > 0 THEN f := y"), 0);
    EXPECT_EQ(r->Recompiled, 1);
}

// ---- REPEAT and UNTIL ----

TEST_F(StatementCompilerTest, RepeatUntilBecomesLabelAndConditionalJump) {
    OpenFunction("F", {"x"});
    CompileAll({"REPEAT", "k := 0", "k := k + 1", "F := k", "UNTIL k>10"});
    const auto chain = Statements();
    // Five lines give six records: REPEAT makes one label, and UNTIL makes a condition and a jump.
    ASSERT_EQ(chain.size(), 6u);
    EXPECT_EQ(chain[0]->Label, 32001);
    EXPECT_TRUE(chain[0]->Tokens.empty());
    const int32_t k = Local("k");
    // IFNOT k>10: jump back while k <= 10.
    EXPECT_EQ(chain[4]->Tokens, (Tokens{tkConstant, tkLocalVariable, k, tkArgSeparator, tkConstant, tkArgSeparator,
                                        kCmp, tkConstant, tkEquals}));
    EXPECT_EQ(chain[4]->Constants, (Pool{3, 10, 0}));
    EXPECT_EQ(chain[5]->Tokens, (Tokens{tkLabel, 32001}));
    EXPECT_EQ(chain[4]->IfTargets->WhenTrue, chain[5]);
    // UNTIL takes its REPEAT off the stack; an entry left there would let a later UNTIL without a
    // REPEAT pass as balanced.
    EXPECT_TRUE(CurrentCompile().Statement.RepeatStack.empty());
    EXPECT_EQ(CurrentCompile().Statement.RepeatLabelPending, 0);
}

TEST_F(StatementCompilerTest, NestedRepeatsCloseInnermostFirst) {
    OpenFunction("F", {"x"});
    CompileAll({"REPEAT", "REPEAT", "k := 1", "UNTIL k > 1", "UNTIL (x > 2)"});
    const auto chain = Statements();
    // Each REPEAT makes a label and each UNTIL a condition and a jump, so the jumps are at indexes
    // 4 and 6. The first UNTIL goes back to 32002, the label opened last, and the second to 32001.
    ASSERT_EQ(chain.size(), 7u);
    EXPECT_EQ(chain[0]->Label, 32001);
    EXPECT_EQ(chain[1]->Label, 32002);
    EXPECT_EQ(chain[4]->Tokens, (Tokens{tkLabel, 32002}));
    EXPECT_EQ(chain[6]->Tokens, (Tokens{tkLabel, 32001}));
}

TEST_F(StatementCompilerTest, RepeatAndUntilAreWholeWords) {
    OpenFunction("F", {"x"});
    // A letter or an underscore right after the keyword makes it part of a longer name, so these
    // lines are ordinary assignments.
    CompileAll({"REPEATS := REPEATS0 + 1", "UNTILX := 2", "repeat_n := 3", "GOTOX := 5"});
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 4u);
    for (const TEquationRecord* e : chain) {
        EXPECT_EQ(e->Label, 0) << e->Text;
        ASSERT_GE(e->Tokens.size(), 2u);
        EXPECT_EQ(e->Tokens[0], tkLocalVariable) << e->Text;
    }
    EXPECT_EQ(chain[0]->Tokens[1], Local("REPEATS"));
    EXPECT_EQ(chain[1]->Tokens[1], Local("UNTILX"));
    EXPECT_EQ(chain[3]->Tokens[1], Local("GOTOX"));
    // No REPEAT was recognised, so no label number was used up.
    EXPECT_EQ(CurrentCompile().Statement.RepeatCounter, 0);
}

TEST_F(StatementCompilerTest, StatementAfterRepeatIsKept) {
    OpenFunction("F", {"x"});
    CompileAll({"REPEAT x := x + 1", "UNTIL x > 5"});
    const auto chain = Statements();
    // The text behind REPEAT becomes a record of its own after the label: label, assignment,
    // condition, jump.
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0]->Label, 32001);
    const int32_t x = Local("x");
    EXPECT_EQ(chain[1]->Tokens, (Tokens{tkLocalVariable, x, tkLocalVariable, x, tkConstant, tkPlus, tkEquals}));
}

TEST_F(StatementCompilerTest, RepeatLabelLicenceEndsWithTheRepeatLine) {
    OpenFunction("F", {"x"});
    ASSERT_EQ(Compile("REPEAT"), 0);
    // The compiler's own REPEAT labels start at 32001, in a range that a written line may not use.
    // The permission for them must be gone by the next line, so a written 31000 is refused with
    // error 86.
    EXPECT_EQ(Compile("31000: x := 1"), 86);
}

TEST_F(StatementCompilerTest, UntilWithoutRepeatIsUnbalanced) {
    OpenFunction("F", {"x"});
    EXPECT_EQ(Compile("UNTIL x > 1"), 80);
    // The line is refused before any record is made, so neither a condition nor a jump without a
    // target is left behind.
    EXPECT_TRUE(Statements().empty());
}

// The jump the compiler writes for an UNTIL does not count against the line: an
// UNTIL whose rewrite runs past 255 characters keeps its whole condition and its
// jump label; a line longer than that as written is refused.
TEST_F(StatementCompilerTest, AnUntilIsHeldToItsLengthAsWrittenNotAsRewritten) {
    OpenFunction("F", {"x"});
    ASSERT_EQ(Compile("REPEAT"), 0);
    // "UNTIL x > " has 10 characters, so with 240 digits the line is 250 long and within the limit
    // as written; the rewriting then adds the comparison call and the jump.
    const std::string line = "UNTIL x > " + std::string(240, '1');
    ASSERT_EQ(line.size(), 250u);
    ASSERT_EQ(Compile(line), 0) << MessageText;
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 3u);
    // The comparison's code, the number and 0: the whole condition is there.
    ASSERT_EQ(chain[1]->Constants.size(), 3u);
    // Comparing the value shows up a cut number, because each lost digit makes it about ten times
    // smaller.
    EXPECT_EQ(chain[1]->Constants[1], std::stold(std::string(240, '1')));
    EXPECT_EQ(chain[2]->Tokens, (Tokens{tkLabel, 32001}));
    EXPECT_EQ(chain[1]->IfTargets->WhenTrue, chain[2]);

    // Opening G disposes F and its statements, so the pointers in chain are not used from here on.
    OpenFunction("G", {"x"});
    ASSERT_EQ(Compile("REPEAT"), 0);
    // Here the line is 10 + 246 = 256 characters as written, one more than 255.
    EXPECT_EQ(Compile("UNTIL x > " + std::string(246, '1')), ErrLineTooLong);
}

// ---- Errors ----

TEST_F(StatementCompilerTest, StatementErrorsGiveTheirMessages) {
    struct Case {
        const char* statement;
        int32_t error;
    };
    // THEN is recognised only as a separate word with something after it: "3THEN", "then_y" and a
    // THEN that ends the line all count as a missing THEN.
    const Case cases[] = {
        {"IF x<3THEN y:=1", ErrThenMissing},
        {"IF x<3 THEN", ErrThenMissing},
        {"IF x<3 then_y := 1", ErrThenMissing},
        {"IF THEN y := 1", ErrIfSyntax},
        {"IF x > 1 THEN  ELSE y := 2", ErrIfSyntax},  // no THEN statement
        {"IFNOT x > 1 THEN y := 1 ELSE  ", ErrMissingOperator},  // "y:=1 ELSE" is no statement
        {"IF x < 3 AND x > 1 THEN y := 1", ErrBooleanOperator},
        {"IF x + THEN y := 1", ErrSyntax},  // the condition's error is kept
        {"IF x > 1 THEN y = 1", ErrPlainEqualSign},
        {"IF x > 1 THEN y := 1 + ", ErrSyntax},
        {"IF x > 1 THEN y := 1 ELSE GOTO 0", ErrBadGotoLabel},
        {"x := 1 = 2", ErrMoreThanOneEqualSign},
        {"x := (1 = 2)", ErrMoreThanOneEqualSign},  // a second "=" inside parentheses
        {"GOTO 40000", ErrBadGotoLabel},
        {"40000: x := 1", ErrBadLabel},
        {"CALL P(x : y)", ErrCallFormat},
    };
    for (const Case& c : cases) {
        OpenFunction("F", {"x"});
        EXPECT_EQ(Compile(c.statement), c.error) << c.statement;
        // A failed IF must not stay pending, or the next statement would be linked into a
        // condition that was refused.
        EXPECT_EQ(CurrentCompile().Statement.PendingIfRecord, nullptr) << c.statement;
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
    }
}

TEST_F(StatementCompilerTest, ThenInsideANameIsNotTheKeyword) {
    OpenFunction("F", {"x"});
    ASSERT_EQ(Compile("IF ATHEN > 1 THEN y$ := 'THEN ELSE '"), 0);
    const auto chain = Statements();
    ASSERT_EQ(chain.size(), 2u);
    // The tokens begin with the constant for the code, then tkLocalVariable, so index 2 holds the
    // local's number. It shows that ATHEN was read as one name.
    EXPECT_EQ(chain[0]->Tokens.at(2), Local("ATHEN"));
    // The whole literal is one string constant; the THEN and ELSE inside it did not split the
    // line.
    EXPECT_EQ(chain[1]->StringConstants.size(), 1u);
}

TEST_F(StatementCompilerTest, EveryStatementStartsWithAClearErrorState) {
    OpenFunction("F", {"x"});
    EXPECT_EQ(Compile("IF x<3THEN y:=1"), 91);
    EXPECT_EQ(Compile("y := 2"), 0);
    // An error code is planted by hand, as if left over from elsewhere. The next good line has to
    // return 0, which shows that the code is cleared at the start.
    ErrorCode = ErrUnbalancedRepeat;
    EXPECT_EQ(Compile("IF x > 1 THEN y := 3"), 0);
    // Moves back to the main program, clearing the same pointers as OpenFunction so that the
    // equation is not linked to a routine's statement. The plain "=" is correct there, while
    // inside a routine "y = 1" is an error.
    CurrentRoutine = 0;
    MainModule->LastEquation = nullptr;
    CurrentCompile().CurrentEquation = nullptr;
    ErrorCode = ErrThenMissing;
    EXPECT_EQ(Compile("q = 4"), 0);
}

TEST_F(StatementCompilerTest, MainProgramLinesAreEquations) {
    // No function is open, so the line goes to the main module as an equation.
    EXPECT_EQ(Compile("a = b + 1"), 0);
    EXPECT_EQ(MainModule->NumEquations, 1);
    ASSERT_NE(MainModule->FirstEquation, nullptr);
    // The text is stored without its blanks.
    EXPECT_EQ(MainModule->FirstEquation->Text, "a=b+1");
    // Statements of routines are no equations of the main program.
    EXPECT_EQ(Compile("IF a > 1 THEN b = 2"), 244);
    EXPECT_EQ(Compile("REPEAT"), 12);
}

TEST_F(StatementCompilerTest, CallLinesGoToTheCallCompiler) {
    // No procedure P: the CALL compiler says so (an equation would lack its "=").
    EXPECT_EQ(Compile("  call P(a : b)"), ErrCallFormat);
    // A CALL of procedure Q(v : w) from a routine: one statement per output, labelled.
    auto* q = new TRoutineRecord;
    // Q is built by hand like the functions above: its own name is number 0, the input V is 1 and
    // the output W is 2, so inputs come before outputs in the list.
    q->Name = q->UpperName = "Q";
    q->Params = new TParamRecord{};
    q->Params->Name = q->Params->UpperName = "Q";
    q->Params->Next = new TParamRecord{};
    q->Params->Next->Name = q->Params->Next->UpperName = "V";
    q->Params->Next->Number = 1;
    q->Params->Next->Next = new TParamRecord{};
    q->Params->Next->Next->Name = q->Params->Next->Next->UpperName = "W";
    q->Params->Next->Next->Number = 2;
    q->NumInputs = 1;
    q->NumOutputs = 1;
    OpenFunction("F", {"x"});
    // Q is entered after OpenFunction because that call sets RoutineCount to 1; entered earlier,
    // it would not be counted.
    RoutineTable[2] = q;
    RoutineCount = 2;
    EXPECT_EQ(Compile("10: CALL Q(x : y)"), 0) << MessageText;
    ASSERT_FALSE(Statements().empty());
    EXPECT_EQ(Statements().at(0)->Label, 10);
}

// An Equations window whose text is a list of lines ending in CR LF.
class FakeEditor : public EquationWindowServices {
public:
    std::vector<std::string> lines;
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
    int32_t LineStartPosition(int32_t line) override {
        int32_t start = 0;
        for (int32_t i = 0; i < line; ++i) start += static_cast<int32_t>(lines[i].size()) + 2;
        return start;
    }
    std::string LineText(int32_t line) override { return lines.at(line); }
    void SetLineText(int32_t line, const std::string& text) override { lines.at(line) = text; }
};

TEST_F(StatementCompilerTest, KeywordsAreWrittenInThePreferredCase) {
    FakeEditor editor;
    editor.lines = {"if x > 1 then y := 1 else y := 2"};
    InstallEquationWindowServices(&editor);
    Preferences.KeywordCase = 2;
    OpenFunction("F", {"x"});
    std::string text = editor.lines[0];
    // The text compiled is now three characters longer than the line in the window, so a position
    // in one is not the same position in the other.
    text.replace(0, 2, "ifnot");  // as the IF handler hands a one-line IF over
    // The last argument comes from the line in the window, not from the longer text, since that is
    // the line to be rewritten.
    CompileStatement(text, 255, 0, 1, static_cast<int32_t>(editor.lines[0].size()) - 1);
    ASSERT_EQ(ErrorCode, 0);
    // THEN and ELSE are changed at their places in the window despite the shift of three. The
    // leading "if" keeps its case, and "ifnot" does not leak into the window.
    EXPECT_EQ(editor.lines[0], "if x > 1 THEN y := 1 ELSE y := 2");
}

// ---- Robustness ----

TEST_F(StatementCompilerTest, OddLinesNeverBreakTheChain) {
    const std::string longName(40, 'q');
    const std::vector<std::string> lines = {
        "", " ", ":", "::", "1:2:3:", "IF", "IF(", "IFNOT", "IF ) THEN )", "IF ( THEN (", "UNTIL", "REPEAT",
        "IF x THEN IF y THEN z:=1", "'", "IF 'THEN ' THEN y:=1", "((((((", "IF a AND b OR c THEN d:=1",
        "IF x THEN y:=1 ELSE ELSE", "IF x THEN GOTO", "THEN", "ELSE y := 1", "IF x>>3 THEN y:=1", "IF x<=>3 THEN y:=1",
        "IF ((x THEN y:=1", "IF x)) THEN y:=1", "IF " + longName + " THEN y := 1", std::string(300, '('),
        "IF x < " + std::string(240, '1') + " THEN y:=1", "IF (a<1) OR (b<2) OR (c<3) OR (d<4) THEN y:=1",
        "\x01\r\n", "IF x = '' THEN y := ''", "REPEAT REPEAT", "UNTIL UNTIL", "IFNOT x THEN", "10 20: x := 1",
        "GOTO 10", "10:", "IF x THEN 10:", "y := ", "y := 'abc", std::string(1, static_cast<char>(ComparisonChar)),
        "IF " + std::string(1, static_cast<char>(ComparisonChar)) + "(5,x THEN y:=1",
    };
    // The lines run once as main program and once inside a function. State is deliberately kept
    // between lines, so an open REPEAT or a pending IF from one odd line meets the next one.
    for (int32_t routine = 0; routine <= 1; ++routine) {
        if (routine) OpenFunction("F", {"x"});
        for (const std::string& line : lines) {
            std::string text = line;
            // The last argument is the full length here, one more than Compile passes, so the
            // compiler also has to cope with an end just past the text.
            CompileStatement(text, 255, 0, 1, static_cast<int32_t>(line.size()));
            // Accepting or refusing a line are both fine here; which error comes back is not
            // checked.
            EXPECT_GE(ErrorCode, 0) << line;
        }
        // Whatever was accepted still forms a finite chain without self-loops.
        TEquationRecord* first = routine ? Routine()->FirstEquation : MainModule->FirstEquation;
        std::set<TEquationRecord*> seen;
        for (TEquationRecord* e = first; e; e = e->Next) {
            // The set remembers each record visited, so a link back to an earlier one stops the
            // test at once instead of looping for ever.
            ASSERT_TRUE(seen.insert(e).second) << "the chain runs in a circle";
            if (e->IfTargets && e->IfTargets->WhenTrue) {
                // The set catches circles along Next from the first record; this looks separately
                // at the THEN target, which must not be its own successor.
                EXPECT_NE(e->IfTargets->WhenTrue->Next, e->IfTargets->WhenTrue);
            }
        }
    }
}

}  // namespace
}  // namespace qel
