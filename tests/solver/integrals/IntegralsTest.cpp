#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "core/compiler/CompileDriver.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/IntegralCall.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/VariableTable.h"
#include "support/RecordingSolveObserver.h"
#include "support/ScriptedProgressWindow.h"
#include "shell/MainWindowState.h"
#include "solver/newton/BlockSolver.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/SolveModel.h"
#include "solver/integrals/IntegrationLoops.h"
#include "solver/integrals/Integrals.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"
#include "solver/newton/StructuralAnalysis.h"
#include "support/MemoryParametricTable.h"
#include "support/QelTest.h"
#include "support/SolvedTextTest.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

double D(Extended x) { return static_cast<double>(x); }

// Every evaluation of an equation, with the value the watched variable had then.
struct TEvaluationLog {
    int32_t watched = 0;
    std::map<const TEquationRecord*, std::vector<Extended>> seen;
};
TEvaluationLog evaluationLog;
platform::ScriptedPlatform* scriptedClock = nullptr;
Extended LoggedEvaluation(TEquationRecord* e, int32_t routine) {
    const TModuleRecord* m = CurrentModule;
    const int32_t w = evaluationLog.watched;
    evaluationLog.seen[e].push_back(w > 0 ? m->Variables[static_cast<std::size_t>(w)]->Value : 0);
    return EvaluateEquation(e, routine);
}

class IntegralsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        ResetCalculationGlobals();
        IntegrationSettings = TIntegrationSettings{};
        StopCriteria = TStopCriteria{};
        evaluationLog = TEvaluationLog{};
    }
    void TearDown() override {
        IntegralTable = {};
        ReleaseProgressDialog();
        FreeIncidenceLists();
        DestroyModelStore();
        IntegrationSettings = TIntegrationSettings{};
        QelTest::TearDown();
    }
    int32_t Unknown(const std::string& name, Extended guess = 1) {
        const int32_t index = AddVariable(name);
        RegisterVariableUse(index, name);
        Var(index).Guess = guess;
        names_[name] = index;
        return index;
    }
    // An integration variable: never an unknown.
    int32_t Along(const std::string& name, Extended guess = 0) {
        const int32_t index = AddVariable(name);
        Var(index).Guess = guess;
        Var(index).Value = guess;
        Var(index).SolvePos = -3;
        names_[name] = index;
        return index;
    }
    TVariableRecord& Var(int32_t index) { return *m_->Variables[static_cast<std::size_t>(index)]; }
    TVariableRecord& Var(const std::string& name) { return Var(names_.at(name)); }
    Extended Value(const std::string& name) { return Var(name).Value; }

    // Postfix words as the compiler emits them: c<value> constant, @name variable,
    // + - * / ^ = neg, #<n> raw word. An INTEGRAL is written "[ integrand ]t:lo:hi:step":
    // "[" pushes its sub-code, "]" names the variable and the limits (no step: the
    // settings' steps, as INTEGRAL with four arguments; nothing after the name: the
    // table-based form) and makes the reference.
    TEquationRecord* Eq(const std::string& words) {
        auto* e = NewRecord<TEquationRecord>();
        TIntegralCall** tail = &e->IntegralCalls;
        int32_t nextId = FirstIntegralCallId;
        std::istringstream in(words);
        std::string w;
        auto constant = [&](Extended value) {
            e->Constants.push_back(value);
            e->Tokens.push_back(tkConstant);
        };
        while (in >> w) {
            if (w == "+") e->Tokens.push_back(tkPlus);
            else if (w == "-") e->Tokens.push_back(tkMinus);
            else if (w == "*") e->Tokens.push_back(tkTimes);
            else if (w == "/") e->Tokens.push_back(tkDivide);
            else if (w == "^") e->Tokens.push_back(tkPower);
            else if (w == "=") e->Tokens.push_back(tkEquals);
            else if (w == "neg") e->Tokens.push_back(tkNegate);
            else if (w == "[") constant(1);
            else if (w[0] == ']') {
                std::vector<std::string> parts;
                std::stringstream limits(w.substr(1));
                for (std::string part; std::getline(limits, part, ':');) parts.push_back(part);
                TIntegralCall* call = InitIntegralCall();
                call->Id = nextId++;
                call->Variable = names_.at(parts[0]);
                call->TableBased = parts.size() == 1 ? 1 : 0;
                call->Controls = parts.size() == 3 ? 1 : 0;
                *tail = call;
                tail = &call->Next;
                constant(call->Variable);
                constant(call->Id);
                if (!call->TableBased) {
                    constant(std::strtold(parts[1].c_str(), nullptr));
                    constant(std::strtold(parts[2].c_str(), nullptr));
                    constant(parts.size() > 3 ? std::strtold(parts[3].c_str(), nullptr) : 999);
                }
                e->Tokens.push_back(OpcodeIntegral);
            } else if (w[0] == '#') e->Tokens.push_back(std::stoi(w.substr(1)));
            else if (w[0] == 'c') constant(std::strtold(w.c_str() + 1, nullptr));
            else if (w[0] == '@') {
                e->Tokens.push_back(tkVariable);
                e->Tokens.push_back(names_.at(w.substr(1)));
            } else {
                ADD_FAILURE() << "unknown word " << w;
            }
        }
        (tail_ ? tail_->Next : m_->FirstEquation) = e;
        tail_ = e;
        m_->LastEquation = e;
        ++m_->NumEquations;
        return e;
    }

    // The integration variables registered as the dispatcher does, then the solve of
    // the Solve command.
    void Solve() {
        ClearErrorState();
        int32_t count = 0;
        AssignIntegrationVariables(count);
        ASSERT_EQ(ErrorCode, 0);
        summary_ = SolveModel(*m_, TSolveOptions::FromSettings(), progress_);
        ASSERT_FALSE(summary_.AnalysisFailed) << MessageText;
    }
    TSolveSummary summary_;
    TProgressObserver progress_;
    // A new model of the one equation F = words (words hold the integral along t).
    TEquationRecord* OnlyEquation(const std::string& words) {
        DestroyModelStore();
        EXPECT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        tail_ = nullptr;
        names_.clear();
        Unknown("F");
        Along("t");
        return Eq("@F " + words + " =");
    }
    // The Integral table open on t with a column of F, rows outputStep apart.
    TIntegralEntry& TabulateFAlongT(Extended outputStep) {
        int32_t count = 0;
        AssignIntegrationVariables(count);
        TIntegralEntry& entry = m_->Integrals[0];
        entry.NumColumns = 1;
        entry.Columns = {static_cast<int16_t>(names_["t"]), static_cast<int16_t>(names_["F"])};
        entry.OutputStep = outputStep;
        IntegralTable = {};
        IntegralTable.Exists = true;
        IntegralTable.Entry = 1;
        IntegralTable.Columns.resize(2);
        IntegralTable.Columns[0].Variable = names_["t"];
        IntegralTable.Columns[1].Variable = names_["F"];
        return entry;
    }
    void LogEvaluations(const std::string& watched) {
        evaluationLog.watched = names_.at(watched);
        ResidualFunction = LoggedEvaluation;
    }

    // The Parametric table of a table-based integral: one column of x, every cell
    // entered, run r holding values[r - 1].
    void EnteredColumn(const std::vector<Extended>& values) {
        parametric_.Use({names_.at("x")}, static_cast<int32_t>(values.size()), 1);
        for (std::size_t r = 0; r < values.size(); ++r) parametric_.cells[r][0] = values[r];
    }

    TModuleRecord* m_ = nullptr;
    TEquationRecord* tail_ = nullptr;
    std::unordered_map<std::string, int32_t> names_;
    test::MemoryParametricTable parametric_;
};

// ---------------------------------------------------------------------------
// Registration

TEST_F(IntegralsTest, ReferencesRegisterTheirVariablesInChainOrderAndNumberThemPerVariable) {
    Unknown("F");
    Unknown("G");
    Unknown("H");
    Unknown("P");
    Along("t");
    Along("x");
    Along("r");
    TEquationRecord* first = Eq("@F [ c2 ]t:0:1 =");
    TEquationRecord* second = Eq("@G [ @t ]x:0:1:0.1 [ c3 ]t:0:1 + =");
    TEquationRecord* table = Eq("@P [ c1 ]r =");
    Eq("@H c1 =");
    m_->NumIntegrals = 4;  // whatever an earlier count left
    m_->Integrals[0].CallCount = 9;

    int32_t count = -1;
    EXPECT_EQ(AssignIntegrationVariables(count), 3);  // the table-based one is not counted
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_->NumIntegrals, 2);
    EXPECT_EQ(m_->Integrals[0].Variable, names_["t"]);
    EXPECT_EQ(m_->Integrals[0].CallCount, 2);
    EXPECT_EQ(m_->Integrals[1].Variable, names_["x"]);
    EXPECT_EQ(m_->Integrals[1].CallCount, 1);
    const TIntegralCall* onT1 = first->IntegralCalls;
    const TIntegralCall* onX = second->IntegralCalls;
    const TIntegralCall* onT2 = onX->Next;
    EXPECT_EQ(onT1->Seq, 1);
    EXPECT_EQ(onX->Seq, 1);
    EXPECT_EQ(onT2->Seq, 2);
    EXPECT_EQ(table->IntegralCalls->Seq, 0);
    bool found = false;
    EXPECT_EQ(FindIntegrationEntry(*onX, names_["x"], found), 2);
    EXPECT_TRUE(found);
    EXPECT_EQ(FindIntegrationEntry(*onX, names_["r"], found), 0);
    EXPECT_FALSE(found);

    // Without a step of its own a reference takes the settings' steps; with one the
    // step is its own.
    EXPECT_EQ(m_->Integrals[0].VariableStep, 1);
    EXPECT_EQ(D(m_->Integrals[0].StepFraction), D(IntegrationSettings.LargestStep / 2));
    EXPECT_EQ(m_->Integrals[1].VariableStep, 0);
    EXPECT_EQ(D(m_->Integrals[1].StepFraction), -999);
    IntegrationSettings.FixedStep = 0.05L;
    AssignIntegrationVariables(count);
    EXPECT_EQ(D(m_->Integrals[0].StepFraction), D(0.05L));
}

TEST_F(IntegralsTest, ASeventhIntegrationVariableIsRefused) {
    Unknown("F");
    std::string words = "@F";
    for (int i = 1; i <= 7; ++i) {
        Along("t" + std::to_string(i));
        words += " [ c1 ]t" + std::to_string(i) + ":0:1";
        if (i > 1) words += " +";
    }
    Eq(words + " =");
    int32_t count = 0;
    EXPECT_EQ(AssignIntegrationVariables(count), 0);
    EXPECT_EQ(ErrorCode, ErrTooManyIntegrationVariables);
    EXPECT_EQ(MessageText, "This equation attempts to exceed the limit of 6 integration variables.");
    EXPECT_EQ(count, 6);
}

// ---------------------------------------------------------------------------
// The value at a point and the completion of a step

TEST_F(IntegralsTest, FirstEvaluationIsZeroWithNoWidth) {
    Along("t", 0.25);
    TIntegralCall* call = InitIntegralCall();
    call->Variable = names_["t"];
    call->Dt = 1;
    call->TStart = 7;
    call->FCur = 5;
    EXPECT_EQ(D(IntegralValue(*call)), 0);
    EXPECT_EQ(D(call->Dt), 0);
    EXPECT_EQ(D(call->TStart), 0);
    EXPECT_EQ(call->Evaluations, 1);
    DisposeIntegralCalls(call);
}

TEST_F(IntegralsTest, TableIntegralStartsAtZeroInTheFirstRun) {
    // Column values 0, 1, 3 and the integrand 1 in every run: 0, 1 and 3, also after
    // the table's clearing left a width of 1 in the reference.
    Along("x");
    const std::vector<Extended> column = {0, 1, 3};
    EnteredColumn(column);
    for (bool cleared : {false, true}) {
        TIntegralCall* call = InitIntegralCall();
        call->Variable = names_["x"];
        call->TableBased = 1;
        call->Column = 1;
        if (cleared) ClearIntegralCall(*call);
        FirstRun = 1;
        std::vector<double> values;
        for (CurrentRun = 1; CurrentRun <= 3; ++CurrentRun) {
            Var("x").Value = column[static_cast<std::size_t>(CurrentRun - 1)];
            call->FCur = 1;
            values.push_back(D(IntegralValue(*call)));
            CompleteIntegrationStep(*call);
        }
        EXPECT_EQ(values, (std::vector<double>{0, 1, 3})) << (cleared ? "cleared" : "fresh");
        EXPECT_EQ(ErrorCode, 0);
        DisposeIntegralCalls(call);
    }
}

TEST_F(IntegralsTest, TableIntegralOutsideATableRunOrWithoutAnEnteredValueFails) {
    Along("x");
    EnteredColumn({0, 1});
    TIntegralCall* call = InitIntegralCall();
    call->Variable = names_["x"];
    call->TableBased = 1;
    call->Column = 1;
    struct Case {
        int32_t run;
        int32_t error;
        const char* message;
    };
    const Case cases[] = {
        {0, ErrTableIntegralOutsideTable,
         "The table-based integral function can be used only in conjunction with the Solve Table or Min/Max Table "
         "command."},
        {3, ErrTableIntegralColumn,
         "Run 3: The second argument of the integral function must be a variable name with pre-defined values in the "
         "Parametric Table."},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        FirstRun = 1;
        CurrentRun = c.run;
        EXPECT_EQ(D(IntegralValue(*call)), -999) << c.run;
        EXPECT_EQ(ErrorCode, c.error);
        EXPECT_EQ(MessageText, c.message);
    }
    DisposeIntegralCalls(call);
}

// A reference stepped by hand along t: at each point what the loops do, without the
// blocks.
struct TManualIntegration {
    TModuleRecord* m;
    int32_t t;
    TIntegralCall* call;
    TIntegralEntry& entry() { return m->Integrals[0]; }
    void Point(Extended x, Extended f) {
        m->Variables[static_cast<std::size_t>(t)]->Value = x;
        call->FCur = f;
        IntegralValue(*call);
        CompleteIntegrationStep(*call);
    }
};

TEST_F(IntegralsTest, TheFirstStepIsCheckedThenEveryCheckIntervalStepsAndTheStepGrowsFivefoldAtMostToTheLargest) {
    Unknown("F");
    Along("t");
    struct Case {
        Extended fraction;
        Extended slope;  // the integrand is slope * t
        Extended grown;
    };
    // The check halves the fraction first; a linear integrand's halves equal the full
    // step, so the halved fraction grows fivefold: 0.002 -> 0.005, and 0.01 -> 0.025
    // lowered to the largest step 0.02. An integrand of 0 adds nothing to judge the
    // step by: the halved fraction is only doubled back.
    const Case cases[] = {{0.002L, 1, 0.005L}, {0.01L, 1, 0.02L}, {0.002L, 0, 0.002L}};
    for (const Case& c : cases) {
        DisposeEquationChain(m_->FirstEquation);
        tail_ = nullptr;
        TEquationRecord* e = Eq("@F [ @t ]t:0:1 =");
        int32_t count = 0;
        AssignIntegrationVariables(count);
        TManualIntegration run{m_, names_["t"], e->IntegralCalls};
        run.entry().StepFraction = c.fraction;
        IntegrationSettings.CheckInterval = 5;
        ClearIntegralCall(*run.call);
        Extended x = 0;
        run.Point(x, c.slope * x);  // the lower limit: no step, nothing checked
        EXPECT_EQ(run.entry().Redo, 0);
        Extended h = c.fraction;
        // Checked: there is nothing yet to judge the first step by.
        auto checkedStep = [&](const char* which, Extended grown) {
            x += h;
            run.Point(x, c.slope * x);
            EXPECT_EQ(run.entry().Redo, 1) << which;
            EXPECT_EQ(D(run.entry().StepFraction), D(h / 2)) << which;
            x -= h / 2;
            run.Point(x, c.slope * x);  // first half
            EXPECT_EQ(run.entry().Redo, 0) << which;
            x += h / 2;
            run.Point(x, c.slope * x);  // second half: judged
            EXPECT_EQ(run.call->SubStep, 0) << which;
            EXPECT_NEAR(D(run.entry().StepFraction), D(grown), 1e-15) << which << " " << D(c.slope);
            h = run.entry().StepFraction;
        };
        checkedStep("first step", c.grown);
        // A straight integrand gives no cause to check the next four.
        for (int step = 1; step <= 4; ++step) {
            x += h;
            run.Point(x, c.slope * x);
            EXPECT_EQ(run.entry().Redo, 0) << "step " << step;
        }
        checkedStep("fifth step", std::min(c.grown * (c.slope != 0 ? 2.5L : 1), 0.02L));
        // The integral of slope * t is exact with trapezoids whatever the steps.
        EXPECT_NEAR(D(run.call->Integral), D(c.slope * x * x / 2), 1e-15);
    }
}

TEST_F(IntegralsTest, ControlOnlyWithVariableStepsAndOnlyByTheLastReferenceOfTheVariable) {
    Unknown("F");
    Unknown("G");
    Along("t");
    TEquationRecord* e = Eq("@F [ @t @t * ]t:0:1 =");
    TEquationRecord* g = Eq("@G [ @t @t * ]t:0:1 =");
    struct Case {
        const char* what;
        Extended fixedStep;
        bool checked;
    };
    const Case cases[] = {{"variable steps", -0.004L, true}, {"fixed step 0: no control", 0, false}};
    for (const Case& c : cases) {
        IntegrationSettings = TIntegrationSettings{};
        IntegrationSettings.FixedStep = c.fixedStep;
        IntegrationSettings.CheckInterval = 1;
        int32_t count = 0;
        AssignIntegrationVariables(count);
        TIntegralCall* first = e->IntegralCalls;
        TIntegralCall* last = g->IntegralCalls;
        ClearIntegralCall(*first);
        ClearIntegralCall(*last);
        const Extended fraction = m_->Integrals[0].StepFraction;
        for (Extended x : {0.0L, 0.1L}) {
            Var("t").Value = x;
            for (TIntegralCall* call : {first, last}) {
                call->FCur = x * x;
                IntegralValue(*call);
                CompleteIntegrationStep(*call);
            }
        }
        // Both accumulated the step; only the second one may have taken it back.
        EXPECT_NEAR(D(first->Integral), 0.0005, 1e-15) << c.what;
        EXPECT_EQ(first->SubStep, 0) << c.what;
        EXPECT_EQ(last->SubStep, c.checked ? 1 : 0) << c.what;
        EXPECT_EQ(m_->Integrals[0].Redo, c.checked ? 1 : 0) << c.what;
        EXPECT_NEAR(D(last->Integral), c.checked ? 0 : 0.0005, 1e-15) << c.what;
        EXPECT_EQ(D(m_->Integrals[0].StepFraction), D(c.checked ? fraction / 2 : fraction)) << c.what;
    }
}

TEST_F(IntegralsTest, AStepTooCoarseIsTakenBackWholeUntilTheSmallestStepThenStands) {
    Unknown("F");
    Along("t");
    TEquationRecord* e = Eq("@F [ @t @t * @t * @t * ]t:0:1 =");
    int32_t count = 0;
    AssignIntegrationVariables(count);
    IntegrationSettings.CheckInterval = 1;
    TManualIntegration run{m_, names_["t"], e->IntegralCalls};
    // Large enough that the increments count, whatever the step.
    auto f = [](Extended x) { return 1E9L * x * x * x * x; };
    auto trapezoid = [&](Extended a, Extended b) { return (f(a) + f(b)) * (b - a) / 2; };
    struct Case {
        Extended fraction;
        bool halvedAgain;
        Extended after;
    };
    // t^4 from 0 to h: the halves are far from the full step. Above the smallest step
    // both halves are taken back and the first half, known now, is checked against
    // quarters; below it the fraction is raised to the smallest step and the halves
    // stand, their error counted for the warning.
    const Case cases[] = {{0.5L, true, 0.125L}, {0.0004L, false, IntegrationSettings.SmallestStep}};
    for (const Case& c : cases) {
        ClearIntegralCall(*run.call);
        run.entry().StepFraction = c.fraction;
        const Extended h = c.fraction;
        run.Point(0, 0);
        run.Point(h, f(h));        // checked: taken back, fraction h / 2
        run.Point(h / 2, f(h / 2));
        run.Point(h, f(h));        // the halves judged
        const Extended full = trapezoid(0, h);
        const Extended halves = trapezoid(0, h / 2) + trapezoid(h / 2, h);
        EXPECT_EQ(run.entry().Redo, c.halvedAgain ? 2 : 0) << D(c.fraction);
        EXPECT_EQ(run.call->SubStep, c.halvedAgain ? 1 : 0);
        EXPECT_EQ(D(run.entry().StepFraction), D(c.after));
        if (c.halvedAgain) {
            // Back at the lower limit, the first half the whole step of the next check.
            EXPECT_EQ(D(run.call->Integral), 0);
            EXPECT_EQ(D(run.call->TStart), 0);
            EXPECT_NEAR(D(run.call->FullIncrement), D(trapezoid(0, h / 2)), 1e-9);
            EXPECT_EQ(run.call->CoarseSteps, 0);
        } else {
            EXPECT_NEAR(D(run.call->Integral), D(halves), 1e-20);
            EXPECT_EQ(run.call->CoarseSteps, 1);
            EXPECT_NEAR(D(run.call->EstimatedError), D(-(halves - full) / 3), 1e-22);
        }
    }
}

// ---------------------------------------------------------------------------
// The INTEGRAL opcode

TEST_F(IntegralsTest, UnknownIdentifierIsImproperNesting) {
    Unknown("F");
    Along("t");
    TEquationRecord* e = Eq("@F [ c2 ]t:0:1:0.1 =");
    e->IntegralCalls->Id = FirstIntegralCallId + 1;  // the code asks for 88881
    int32_t count = 0;
    AssignIntegrationVariables(count);
    ClearErrorState();
    EvaluateEquation(e, 0);
    EXPECT_EQ(ErrorCode, ErrIntegralsImproperlyNested);
    EXPECT_EQ(MessageText, "Integrals are improperly nested.  Check the equations.");
}

TEST_F(IntegralsTest, FirstEvaluationTakesTheLimitsAndLaterOnesMustKeepThem) {
    Unknown("F");
    Along("t", 0.5);
    TEquationRecord* e = Eq("@F [ c2 ]t:0.25:0.75:0.1 [ c3 ]t:0.25:0.75:0.2 + =");
    int32_t count = 0;
    AssignIntegrationVariables(count);
    ClearErrorState();
    EvaluateEquation(e, 0);
    EXPECT_EQ(ErrorCode, 0);
    const TIntegralEntry& entry = m_->Integrals[0];
    EXPECT_EQ(D(entry.Lower), 0.25);
    EXPECT_EQ(D(entry.Upper), 0.75);
    EXPECT_EQ(D(entry.Current), 0.25);
    EXPECT_EQ(D(entry.Step), 0.2);  // the last reference's own step
    EXPECT_EQ(D(Value("t")), 0.25);
    EXPECT_EQ(e->IntegralCalls->Entry, 1);

    // After a completed step the limits are fixed.
    for (TIntegralCall* c = e->IntegralCalls; c; c = c->Next) CompleteIntegrationStep(*c);
    e->Constants[5] = 0.8L;  // the first reference's upper limit
    EvaluateEquation(e, 0);
    EXPECT_EQ(ErrorCode, ErrIntegralLimitsDiffer);
    EXPECT_EQ(MessageText,
              "All integrals with the same integration variable must have identical limits and the limits can not "
              "vary during integration.");
}

// ---------------------------------------------------------------------------
// The loops, through the block solver

TEST_F(IntegralsTest, ConstantOverTheUnitIntervalInTenFixedSteps) {
    struct Case {
        const char* integral;
        Extended expected;
    };
    const Case cases[] = {
        {"]t:0:1:0.1", 2},
        {"]t:1:0:-0.1", -2},    // from the upper to the lower limit
        {"]t:0:1:-0.1", 2},     // a step against the direction of the range is turned round
        {"]t:1:0:0.1", -2},
        {"]t:0:10:0.001", 20},  // the most points one integration takes
        {"]t:0.5:0.5:0", 0},    // an empty range, whatever the step
    };
    for (const Case& c : cases) {
        OnlyEquation(std::string("[ c2 ") + c.integral);
        Solve();
        EXPECT_EQ(ErrorCode, 0) << c.integral << ": " << MessageText;
        EXPECT_NEAR(D(Value("F")), D(c.expected), 1e-12) << c.integral;
    }
}

TEST_F(IntegralsTest, SquareOverTheUnitIntervalUnderTheStepControl) {
    Unknown("F");
    Along("t");
    Eq("@F [ @t c2 ^ ]t:0:1 =");
    Solve();
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    // The control keeps the relative step error near HalveAbove at worst.
    EXPECT_NEAR(D(Value("F")), 1.0 / 3, 1.0 / 3 * D(IntegrationSettings.HalveAbove));
    EXPECT_NEAR(D(Value("t")), 1, 1e-9);
    EXPECT_EQ(m_->Integrals[0].VariableStep, 1);
}

TEST_F(IntegralsTest, BlocksOfTheVariableAreSolvedTwiceAtTheLowerLimitAndLaterBlocksOnceAtTheEnd) {
    Unknown("y");
    Unknown("F");
    Unknown("G");
    Along("t");
    TEquationRecord* integrand = Eq("@y c3 @t * =");
    Eq("@F [ @y ]t:0:0.5:0.25 =");
    TEquationRecord* after = Eq("@G c2 @F * =");
    // Each block's solves, by the value of t when they start.
    struct TBlockStarts : test::RecordingSolveObserver {
        const TModuleRecord* module = nullptr;
        int32_t t = 0;
        std::map<int32_t, std::map<double, int>> starts;
        void Progress(const TSolveProgress& p) override {
            if (p.Event == TSolveEvent::BlockStarted)
                ++starts[p.Block][static_cast<double>(module->Variables[static_cast<std::size_t>(t)]->Value)];
        }
    } observer;
    observer.module = m_;
    observer.t = names_.at("t");
    ClearErrorState();
    int32_t count = 0;
    AssignIntegrationVariables(count);
    ASSERT_EQ(ErrorCode, 0);
    summary_ = SolveModel(*m_, TSolveOptions::FromSettings(), observer);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(D(Value("F")), 0.375, 1e-12);  // 3 t^2 / 2 at 0.5, exact for a linear integrand
    EXPECT_NEAR(D(Value("G")), 0.75, 1e-12);
    EXPECT_EQ(observer.starts[integrand->BlockNumber], (std::map<double, int>{{0, 2}, {0.25, 1}, {0.5, 1}}));
    EXPECT_EQ(observer.starts[after->BlockNumber], (std::map<double, int>{{0.5, 1}}));
}

TEST_F(IntegralsTest, IntegrationsThatShareBlocksAreNested) {
    // F = integral over x of G, G = integral over y of x: F = x^2 / 2 at 2.
    Unknown("F");
    Unknown("G");
    Along("x");
    Along("y");
    Eq("@F [ @G ]x:0:2:0.5 =");
    TEquationRecord* inner = Eq("@G [ @x ]y:0:1:0.25 =");
    LogEvaluations("y");
    Solve();
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(D(Value("F")), 2, 1e-12);
    // The inner variable went through its whole range at every point of the outer one.
    const int32_t outerEntry = 1;
    EXPECT_EQ(m_->Integrals[outerEntry - 1].Variable, names_["x"]);
    std::map<double, int> ySeen;
    for (Extended y : evaluationLog.seen[inner]) ++ySeen[D(y)];
    for (double y : {0.25, 0.5, 0.75, 1.0}) EXPECT_GE(ySeen[y], 5) << y;  // x = 0, 0.5, ..., 2
}

// ---------------------------------------------------------------------------
// Failures end the integration with a message

TEST_F(IntegralsTest, FailuresStopTheIntegrationWithTheirMessage) {
    struct Case {
        const char* what;
        const char* integral;
        int32_t error;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"integrand fails", "[ @t neg #231 ]t:0:1:0.1", ErrSqrtOfNegative, nullptr},  // SQRT(-t) past the lower limit
        {"two references, other limits", "[ c1 ]t:0:1:0.1 [ c1 ]t:0:2:0.1 +", ErrIntegralLimitsDiffer, nullptr},
        {"no limits outside a table", "[ c1 ]t", ErrTableIntegralOutsideTable, nullptr},
        // A quarter of the spacing of numbers near 1E20: the variable would not move.
        {"step below the variable's precision", "[ c1 ]t:1E20:1.0000000000000002E20:2", ErrIntegrationStepTooSmall,
         nullptr},
        {"Esc half way", "[ c1 ]t:0:1:0.1", ErrCancelled,
         [this] {
             LogEvaluations("t");
             ResidualFunction = [](TEquationRecord* e, int32_t routine) {
                 const Extended t = CurrentModule->Variables[static_cast<std::size_t>(evaluationLog.watched)]->Value;
                 if (t >= 0.5L) AbortRequested = 1;
                 return EvaluateEquation(e, routine);
             };
         }},
        {"out of time", "[ c1 ]t:0:1:1E-4", ErrTimeExceeded,
         [this] {
             // Every evaluation takes a second of the hour the stop criteria allow.
             scriptedClock = &platform_;
             ResidualFunction = [](TEquationRecord* e, int32_t routine) {
                 scriptedClock->tick += 1000;
                 return EvaluateEquation(e, routine);
             };
         }},
    };
    for (const Case& c : cases) {
        OnlyEquation(c.integral);
        AbortRequested = 0;
        CalcStartTick = platform_.tick;
        ResidualFunction = &EvaluateEquation;
        if (c.prepare) c.prepare();
        Solve();
        EXPECT_EQ(ErrorCode, c.error) << c.what << ": " << MessageText;
    }
    AbortRequested = 0;
}

TEST_F(IntegralsTest, AStepThatCannotCrossTheRangeIsRefusedBeforeTheFirstStep) {
    struct Case {
        const char* integral;
        const char* smallest;  // the smallest step the range allows, in the message
    };
    const Case cases[] = {
        {"]t:0:1:0", "0.0001"},
        {"]t:0:1:1E-300", "0.0001"},  // would never end
        {"]t:1:0:1E-300", "-0.0001"}, // turned round, and still too small
        {"]t:0:1:9.99E-5", "0.0001"}, // one point more than an integration takes
        {"]t:0:2:1E-5", "0.0002"},
    };
    for (const Case& c : cases) {
        const TEquationRecord* e = OnlyEquation(std::string("[ c2 ") + c.integral);
        Solve();
        EXPECT_EQ(ErrorCode, ErrIntegrationStepTooSmall) << c.integral;
        EXPECT_EQ(MessageText, std::string("The interval is too small.  For the specifed range, the lower limit for "
                                           "the interval is ") + c.smallest + ".")
            << c.integral;
        // Refused at the lower limit, before any step.
        EXPECT_EQ(e->IntegralCalls->Steps, 0) << c.integral;
        EXPECT_EQ(D(Value("t")), D(m_->Integrals[0].Lower)) << c.integral;
    }
}

TEST_F(IntegralsTest, ReferencesTheFirstSolveDoesNotReachLeaveNoLimits) {
    Unknown("F");
    Along("t");
    Eq("@F [ c2 ]t:0:1:0.1 =");
    ClearErrorState();
    int32_t count = 0;
    AssignIntegrationVariables(count);
    ResetToGuessValues();
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    m_->Integrals[0].LastBlock = 1;
    TSolveControl control;
    control.Limits = StopCriteria;
    TBlockSolve solve(control);
    IntegrateOverVariable(solve, {1}, 0, 2);  // the block of the reference lies before the range
    EXPECT_EQ(ErrorCode, ErrIntegralsImproperlyNested);
}

// ---------------------------------------------------------------------------
// The Integral table

TEST_F(IntegralsTest, IntegralTableIsSizedFromTheLimitsAndTheStep) {
    Unknown("F");
    Along("t");
    TEquationRecord* e = Eq("@F [ c2 ]t:0:10:0.001 =");
    struct Case {
        Extended outputStep;
        int32_t rows;
        Extended keptStep;
    };
    const Case cases[] = {{0, 5001, 10.0L / 5000}, {0.001L, 5001, 10.0L / 5000}, {-2.5L, 5, 2.5L}, {2.5L, 5, 2.5L}};
    for (const Case& c : cases) {
        TIntegralEntry& entry = TabulateFAlongT(c.outputStep);
        entry.TablePrepared = 0;
        ClearIntegralCall(*e->IntegralCalls);
        ClearErrorState();
        EvaluateEquation(e, 0);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(IntegralTable.Rows, c.rows) << D(c.outputStep);
        EXPECT_EQ(IntegralTable.Columns[1].Values.size(), static_cast<std::size_t>(c.rows) + 1);
        EXPECT_EQ(D(entry.OutputStep), D(c.keptStep));
        EXPECT_EQ(entry.TablePrepared, 1);
    }
}

TEST_F(IntegralsTest, IntegralTableRowsInterpolateAtTheOutputSteps) {
    struct Case {
        const char* integral;  // along t, the integrand written before it
        Extended lower, outputStep;
        int32_t rows;
        std::function<Extended(Extended)> exact;  // F at t
        double tolerance;      // the steps' error and the rows' linear interpolation
    };
    // Variable steps are at most 0.02 of the range: F'' h^2 / 8 between two points.
    const Case cases[] = {
        {"[ c2 ]t:0:1:0.1", 0, 0.25L, 5, [](Extended t) { return 2 * t; }, 1e-12},
        {"[ @t ]t:0:2", 0, 0.25L, 9, [](Extended t) { return t * t / 2; }, 2E-4},
        {"[ @t ]t:2:0", 2, -0.5L, 5, [](Extended t) { return t * t / 2 - 2; }, 2E-4},
        {"[ @t @t * ]t:0:3", 0, 0.5L, 7, [](Extended t) { return t * t * t / 3; }, 9 * 1.5E-3 + 6 * 0.0036 / 8},
    };
    for (const Case& c : cases) {
        OnlyEquation(c.integral);
        TIntegralEntry& entry = TabulateFAlongT(c.outputStep);
        Solve();
        ASSERT_EQ(ErrorCode, 0) << c.integral << ": " << MessageText;
        ASSERT_EQ(IntegralTable.Rows, c.rows) << c.integral;
        for (int32_t row = 1; row <= c.rows; ++row) {
            const Extended t = c.lower + (row - 1) * c.outputStep;
            EXPECT_NEAR(D(IntegralTable.Columns[0].Values[static_cast<std::size_t>(row)]), D(t), 1e-12)
                << c.integral << " row " << row;
            EXPECT_NEAR(D(IntegralTable.Columns[1].Values[static_cast<std::size_t>(row)]), D(c.exact(t)), c.tolerance)
                << c.integral << " row " << row;
        }
        EXPECT_EQ(entry.OutputRow, c.rows) << c.integral;
    }
}

// ---------------------------------------------------------------------------
// Models compiled from their text and solved as the Solve command does

class IntegralSolveTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        IntegrationSettings = TIntegrationSettings{};
        AutomationRun = 1;  // errors stay in ErrorCode, no boxes
    }
    void TearDown() override {
        SolvedTextTest::TearDown();
        IntegrationSettings = TIntegrationSettings{};
    }
};

// What the variable steps promise: the result within about HalveAbove of the integral
// (an integrand that keeps its sign), or the warning that it may not be.
constexpr double kVariableStepFigure = 1.5E-3;

TEST_F(IntegralSolveTest, IntegralsInEquationsSolve) {
    const double e = std::exp(1.0);
    // The trapezoid sum of exp over steps h: (e^b - e^a) (h/2) coth(h/2).
    auto expTrapezoids = [](double a, double b, double h) {
        return (std::exp(b) - std::exp(a)) * (h / 2) / std::tanh(h / 2);
    };
    struct Case {
        const char* text;
        const char* name;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"F = INTEGRAL(2, t, 0, 1)", "F", 2, 1e-12},
        {"F = INTEGRAL(2, t, 0, 1, 0.1)", "F", 2, 1e-12},
        // Within the step control's relative tolerance.
        {"F = INTEGRAL(t^2, t, 0, 1)", "F", 1.0 / 3, 1.0 / 3 * 1E-3},
        // The integrand from an equation of its own, and a result used after the integration.
        {"y = 3*t\r\nF = integral(y, t, 0, 2)\r\nG = F/2", "G", 3, 1e-12},
        {"F = INTEGRAL(G, x, 0, 2, 0.5)\r\nG = INTEGRAL(x, y, 0, 1, 0.25)", "F", 2, 1e-12},
        // The integral over y depends on x, so it runs inside the one over x, in
        // whichever order the equations come.
        {"g = INTEGRAL(x*y, y, 0, 1)\r\nA = INTEGRAL(g, x, 0, 2)", "A", 1, 1e-9},
        {"A = INTEGRAL(g, x, 0, 2)\r\ng = INTEGRAL(x*y, y, 0, 1)", "A", 1, 1e-9},
        {"g = INTEGRAL(x*y, y, 0, 1)\r\nB = INTEGRAL(3, u, 0, 1)\r\nA = INTEGRAL(g, x, 0, 2)", "A", 1, 1e-9},
        // Written inside one another, or side by side, in one equation.
        {"A = INTEGRAL(INTEGRAL(x*y, y, 0, 1), x, 0, 2)", "A", 1, 1e-9},
        {"A = INTEGRAL(x*INTEGRAL(y, y, 0, 1), x, 0, 2)", "A", 1, 1e-9},
        {"h = x*y\r\nA = INTEGRAL(INTEGRAL(h, y, 0, 1), x, 0, 2)", "A", 1, 1e-9},
        {"A = INTEGRAL(x, x, 0, 1) + INTEGRAL(y, y, 0, 2)", "A", 2.5, 1e-9},
        // An upper limit that is the outer variable: x^4 / 8 at 2.
        {"g = INTEGRAL(x*y, y, 0, x)\r\nA = INTEGRAL(g, x, 0, 2)", "A", 2, 2E-3},
        // Three levels: x y z over 0..2, 0..1, 0..3 is 2 * 1/2 * 9/2.
        {"h = INTEGRAL(x*y*z, z, 0, 3, 0.5)\r\ng = INTEGRAL(h, y, 0, 1, 0.25)\r\nA = INTEGRAL(g, x, 0, 2, 0.5)", "A",
         4.5, 1e-12},
        {"A = INTEGRAL(g, x, 0, 2, 0.5)\r\ng = INTEGRAL(h, y, 0, 1, 0.25)\r\nh = INTEGRAL(x*y*z, z, 0, 3, 0.5)", "A",
         4.5, 1e-12},
        {"g = INTEGRAL(h, y, 0, 1, 0.25)\r\nA = INTEGRAL(g, x, 0, 2, 0.5)\r\nh = INTEGRAL(x*y*z, z, 0, 3, 0.5)", "A",
         4.5, 1e-12},
        // Fixed steps are the trapezoid rule, exactly; variable ones within their figure.
        {"F = INTEGRAL(x^2, x, 0, 1, 0.1)", "F", 1.0 / 3 + 0.01 / 6, 1e-12},
        {"F = INTEGRAL(exp(x), x, 0, 1, 0.1)", "F", expTrapezoids(0, 1, 0.1), 1e-12},
        {"F = INTEGRAL(exp(x), x, 1, 0, 0.1)", "F", -expTrapezoids(0, 1, 0.1), 1e-12},
        {"F = INTEGRAL(exp(x), x, -2, 3, 0.25)", "F", expTrapezoids(-2, 3, 0.25), 1e-12},
        // The integrand from an equation of its own, the integral used after it.
        {"y = exp(-x)\r\nF = INTEGRAL(y, x, 0, 20)\r\nG = 2*F", "G", 2 * (1 - std::exp(-20.0)), 2 * kVariableStepFigure},
        {"G = F/(e - 1)\r\nF = INTEGRAL(z, x, 0, 1)\r\nz = exp(x)\r\ne = exp(1)", "G", 1, kVariableStepFigure},
        // A limit found by an equation solved before the integration.
        {"b^2 = 9\r\ny = INTEGRAL(x^2, x, 0, b)", "y", 9, kVariableStepFigure * 9},
        {"b = 3\r\ny = INTEGRAL(x^2, x, b, 0)", "y", -9, kVariableStepFigure * 9},
        {"A = INTEGRAL(INTEGRAL(exp(-x-y), y, 0, 5), x, 0, 5)", "A", std::pow(1 - std::exp(-5.0), 2),
         2 * kVariableStepFigure},
        {"F = INTEGRAL(exp(x), x, 0, 1)", "F", e - 1, 2 * kVariableStepFigure},
    };
    for (const Case& c : cases) {
        Solve(c.text);
        EXPECT_EQ(ErrorCode, 0) << c.text << ": " << MessageText;
        EXPECT_NEAR(D(ValueOf(c.name)), c.expected, c.tolerance) << c.text;
    }
}

TEST_F(IntegralSolveTest, IntegrationVariablesRegisterAndLeaveTheUnknowns) {
    Solve("F = INTEGRAL(2, t, 0, 1) + INTEGRAL(t, t, 0, 1)\r\nG = INTEGRAL(F, x, 0, 1, 0.5)");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_EQ(MainModule->NumIntegrals, 2);
    EXPECT_EQ(MainModule->Integrals[0].Variable, FindVariable("t"));
    EXPECT_EQ(MainModule->Integrals[0].CallCount, 2);
    EXPECT_EQ(MainModule->Integrals[1].Variable, FindVariable("x"));
    EXPECT_EQ(MainModule->Integrals[1].CallCount, 1);
    EXPECT_EQ(Var("t")->SolvePos, -3);
    EXPECT_EQ(Var("x")->SolvePos, -3);
    EXPECT_EQ(MainModule->NumSolve, 2);
    EXPECT_NEAR(D(ValueOf("F")), 2.5, 1e-12);
    EXPECT_NEAR(D(ValueOf("G")), 2.5, 1e-12);
}

TEST_F(IntegralSolveTest, BadIntegralsGiveTheirMessage) {
    struct Case {
        const char* text;
        int32_t error;
    };
    const Case cases[] = {
        {"F = INTEGRAL(2, t, 0, 1) + INTEGRAL(3, t, 0, 2)", ErrIntegralLimitsDiffer},
        {"F = INTEGRAL(2, t)", ErrTableIntegralColumn},  // no limits and no Parametric table
        {"F = INTEGRAL(ln(t), t, 0, 1)", ErrLogOfNonPositive},  // the integrand fails at the lower limit
        {"F = INTEGRAL(2, t, 1E20, 1E20+100, 1E-5)", ErrIntegrationStepTooSmall},
        {"F = INTEGRAL(1, t, 0, 1, 1E-300)", ErrIntegrationStepTooSmall},
        {"F = INTEGRAL(1, t, 0, 1, 0)", ErrIntegrationStepTooSmall},
        // An integration variable set to a value, before or after the integral.
        {"t = 3\r\nF = INTEGRAL(t, t, 0, 1)", ErrIntegrationVariableFixed},
        {"F = INTEGRAL(t, t, 0, 1)\r\nt = 3", ErrIntegrationVariableFixed},
        {"t = -3\r\nF = INTEGRAL(t, t, 0, 1)", ErrIntegrationVariableFixed},
        {"t = 2*1.5\r\nF = INTEGRAL(t, t, 0, 1)", ErrIntegrationVariableFixed},
        // Each integral's integrand depends on the other's variable.
        {"g = INTEGRAL(x*y, y, 0, 1)\r\nA = INTEGRAL(g*y, x, 0, 2)", ErrIntegralsImproperlyNested},
    };
    for (const Case& c : cases) {
        Solve(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.text << ": " << MessageText;
    }
}


bool WarnedTooCoarse(const TDispatchSummary& summary) {
    return summary.MessageId == WarnComposed && summary.MessageText.find("may be off by about") != std::string::npos;
}

TEST_F(IntegralSolveTest, VariableStepsHoldTheirFigureOrSaySo) {
    struct Case {
        const char* integrand;
        std::function<double(double)> antiderivative;
        double low, high;
        bool mustWarn;  // steps as small as allowed cannot resolve it
    };
    auto expNeg = [](double x) { return -std::exp(-x); };
    auto exp50 = [](double x) { return std::exp(50 * x) / 50; };
    auto exp20 = [](double x) { return std::exp(20 * x) / 20; };
    auto ln = [](double x) { return std::log(x); };
    auto inverseSquare = [](double x) { return -1 / x; };
    auto arctan = [](double x) { return std::atan(x); };
    auto xExpNeg = [](double x) { return -(x + 1) * std::exp(-x); };
    auto rootIntegral = [](double x) { return 2 * std::pow(x, 1.5) / 3; };
    auto kink = [](double x) { return (x - 0.3137) * std::fabs(x - 0.3137) / 2; };
    auto peak = [](double x) { return std::atan((x - 0.5) / 0.01) / 0.01; };
    auto jump = [](double x) { return x < 0.5 ? 0.0 : x - 0.5; };
    auto cube = [](double x) { return x * x * x / 3; };
    auto expPos = [](double x) { return std::exp(x); };
    auto stepUp = [](double at) {
        return std::function<double(double)>([at](double x) { return x + 1000 * std::max(0.0, x - at); });
    };
    const Case cases[] = {
        {"exp(-x)", expNeg, 0, 1000, true},      {"exp(-x)", expNeg, 0, 100, false},
        {"exp(-x)", expNeg, 0, 50, false},       {"exp(-x)", expNeg, 100, 0, false},
        {"exp(-x)", expNeg, 0, 10, false},       {"exp(-x)", expNeg, 5, 0, false},
        {"exp(-x)", expNeg, 0, 1000, true},      {"exp(50*x)", exp50, 0, 1, false},
        {"exp(20*x)", exp20, 1, 0, false},       {"1/x", ln, 1, 1E6, true},
        {"1/x", ln, 1, 1000, false},             {"1/x", ln, 1, 10, false},
        {"1/x", ln, 10, 1, false},               {"1/x^2", inverseSquare, 1, 1E4, true},
        {"1/x^2", inverseSquare, 1, 10, false},  {"1/(1+x^2)", arctan, -1000, 1000, false},
        {"1/(1+x^2)", arctan, -10, 10, false},   {"1/(1+x^2)", arctan, 0, 1, false},
        {"x*exp(-x)", xExpNeg, 0, 10, false},    {"x*exp(-x)", xExpNeg, 10, 0, false},
        {"sqrt(x)", rootIntegral, 0, 1, false},  {"sqrt(x)", rootIntegral, 0, 100, false},
        {"abs(x-0.3137)", kink, 0, 1, false},    {"1/(1E-4+(x-0.5)^2)", peak, 0, 1, false},
        {"if(x,0.5,0,1,1)", jump, 0, 1, false},  {"x^2", cube, 0, 1, false},
        {"x^2", cube, 0, 3, false},              {"x^2", cube, -2, 2, false},
        {"exp(x)", expPos, 0, 1, false},         {"exp(x)", expPos, 1, -3, false},
        // A jump or a rise to a pole inside the last step, which the upper limit cuts
        // short: checked as it was taken.
        {"1+1000*step(x-0.9999)", stepUp(0.9999), 0, 1, false},
        {"1+1000*step(x-0.999)", stepUp(0.999), 0, 1, false},
        {"1+1000*step(x-0.99)", stepUp(0.99), 0, 1, false},
        {"1+10*step(x-0.9999)", [](double x) { return x + 10 * std::max(0.0, x - 0.9999); }, 0, 1, false},
        {"1/sqrt(1-x)", [](double x) { return -2 * std::sqrt(1 - x); }, 0, 0.999999, false},
    };
    for (const Case& c : cases) {
        std::ostringstream text;
        text.precision(17);
        text << "y = INTEGRAL(" << c.integrand << ", x, " << c.low << ", " << c.high << ")";
        const TDispatchSummary summary = Solve(text.str());
        const double exact = c.antiderivative(c.high) - c.antiderivative(c.low);
        const double relative = std::fabs(D(ValueOf("y")) - exact) / std::fabs(exact);
        const bool warned = WarnedTooCoarse(summary);
        EXPECT_TRUE(ErrorCode <= 0) << text.str() << ": " << MessageText;
        EXPECT_EQ(D(ValueOf("x")), c.high) << text.str() << ": the integration stops short of its limit";
        if (c.mustWarn) {
            EXPECT_TRUE(warned) << text.str() << " is off by " << relative << " without a word";
            EXPECT_TRUE(summary.MessageText.ends_with("give it a small step.")) << summary.MessageText;
        } else {
            EXPECT_TRUE(relative <= kVariableStepFigure || warned) << text.str() << ": off by " << relative;
        }
    }
}

TEST_F(IntegralSolveTest, IntegralsAlongOneVariableTakeTheSameSteps) {
    struct Case {
        const char* text;
        double a, b;  // closed forms of a and b
    };
    const Case cases[] = {
        // The fixed step gives way to the variable one: both the same integral.
        {"a = INTEGRAL(x^2, x, 0, 1, 0.1)\r\nb = INTEGRAL(x^2, x, 0, 1)", 1.0 / 3, 1.0 / 3},
        {"a = INTEGRAL(x^2, x, 0, 1)\r\nb = INTEGRAL(x^2, x, 0, 1)", 1.0 / 3, 1.0 / 3},
        // The steps the last integral needs serve the first: x is exact on any steps.
        {"a = INTEGRAL(x, x, 0, 20)\r\nb = INTEGRAL(exp(-x), x, 0, 20)", 200, 1 - std::exp(-20.0)},
        {"a = INTEGRAL(x, x, 20, 0)\r\nb = INTEGRAL(exp(-x), x, 20, 0)", -200, std::exp(-20.0) - 1},
    };
    for (const Case& c : cases) {
        Solve(c.text);
        ASSERT_EQ(ErrorCode, 0) << c.text << ": " << MessageText;
        EXPECT_NEAR(D(ValueOf("a")), c.a, kVariableStepFigure * std::fabs(c.a)) << c.text;
        EXPECT_NEAR(D(ValueOf("b")), c.b, kVariableStepFigure * std::fabs(c.b)) << c.text;
        if (c.a == c.b) {
            EXPECT_EQ(D(ValueOf("a")), D(ValueOf("b"))) << c.text;
        }
    }
}

TEST_F(IntegralSolveTest, ALimitTheEquationIsSolvedForIsRefusedWithItsReason) {
    const char* texts[] = {
        "y = INTEGRAL(x^2, x, 0, b)\r\ny = 9",
        "y = INTEGRAL(x^2, x, b, 3)\r\ny = 8",
        "y = INTEGRAL(x^2, x, 0, b) + INTEGRAL(x, x, 0, b)\r\ny = 12",
    };
    for (const char* text : texts) {
        Solve(text);
        EXPECT_EQ(ErrorCode, ErrIntegralLimitSolvedFor) << text << ": " << MessageText;
        EXPECT_NE(MessageText.find("is a variable that this equation is solved for"), std::string::npos) << MessageText;
        // Named without the compiler's marks, and whole: a message box shows 255 characters.
        EXPECT_EQ(MessageText.rfind("y=INTEGRAL(x^2,x,", 0), 0u) << MessageText;
        EXPECT_TRUE(MessageText.ends_with("(a Parametric table or Min/Max).")) << MessageText;
    }
}

}  // namespace
}  // namespace qel
