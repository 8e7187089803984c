/*
 * Checks the solve of equations with a single unknown on small models built in memory: which
 * equations are settled, in what order, from how many evaluations and with what error. A case
 * empties the model with Fresh, adds variables and equations, runs SolveSingleUnknownPass or
 * AssignUnitsFromEquation, then reads the variable, equation and module records. Some tests point
 * ResidualFunction at their own function, to trace trial values or count evaluations. The last
 * fixture replays the pass as a plain repeated walk and compares the two. Error state, stop
 * criteria, unit settings and the model are shared globals, so each case must set up its own.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/model/VariableTable.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "core/units/UnitInference.h"
#include "support/HandBuiltModel.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Residuals of a test function instead of compiled code, with every trial value of
// the unknown recorded.
std::function<Extended(TEquationRecord*)> StandIn;
// StandIn must hold a function before this runs, as calling an empty std::function throws. The
// routine number is dropped, so the same residual answers whichever routine was asked for.
Extended CallStandIn(TEquationRecord* e, int32_t) { return StandIn(e); }

// Equations are given as postfix words: @name is a variable, cN a constant, #N a function code,
// and each operator follows its operands. The closing = compares the two sides left before it, so
// "@y c2 * c10 =" reads y*2 = 10. An optional second argument of Eq gives the equation's source
// text, which some rules need besides the words.
class SingleUnknownSolverTest : public test::QelTest, public test::HandBuiltModel {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // The counter is global and one test expects it to be exactly 1, so it must start from 0
        // here.
        ValuesComputed = 0;
        Fresh();
    }
    void TearDown() override {
        StandIn = nullptr;
        // Tests that loop over cases have already destroyed their last model by now, so this call
        // must also cope with an empty store.
        DestroyModelStore();
        QelTest::TearDown();
    }

public:  // the model builders are used by the cases' lambdas too
    // The document's stop criteria, asked nobody about stopping but the Escape key.
    static TSolveControl Control() {
        TSolveControl control;
        // The limits are taken over when Control is called, so a test that changes StopCriteria
        // has to do it before.
        control.Limits = StopCriteria;
        return control;
    }
    // An empty main program.
    void Fresh() {
        // This also runs on top of an existing model: SetUp has made one before a test's first
        // case calls Fresh again.
        ASSERT_NE(CreateMainModule(), nullptr);
        UseMainModule();
        // An error left by the previous case would otherwise be read as the result of this one.
        ClearErrorState();
    }
    // Records the values the unknown takes at each evaluation.
    void TraceLinear(int32_t index, Extended root, std::vector<Extended>& trace) {
        ResidualFunction = &CallStandIn;
        // The residual ignores the equation's words, which only tell the solver what the unknown
        // is. Because trace is captured by reference, the vector must outlive the solve.
        StandIn = [this, index, root, &trace](TEquationRecord* e) {
            trace.push_back(Var(index).Value);
            e->Residual = Var(index).Value - root;
            return e->Residual;
        };
    }

};

// Every case holds one equation in one unknown, so a successful pass must leave nothing to solve.
// The cases vary what can upset the iteration: a guess of 0, a guess far from the root, a variable
// that occurs twice and an unknown in a divisor.
TEST_F(SingleUnknownSolverTest, SolvesEquationsOfOneUnknownAndFixesTheirVariables) {
    struct Case {
        const char* words;
        Extended guess;
        Extended expected;
    };
    const Case cases[] = {
        {"c3 @y c2 ^ + c12 =", 1, 3},           // 3 + y^2 = 12
        {"@y c1000 * c1 =", 0, 0.001L},          // from a guess of 0
        {"@y c3 ^ c8 =", 10, 2},                 // y^3 = 8 from far above
        {"@y @y * c2 =", 1, std::sqrt(2.0L)},   // y*y: the repeated variable counts once
        {"c1 @y / c4 =", 1, 0.25L},              // 1/y = 4
    };
    for (const Case& c : cases) {
        Fresh();
        const int32_t y = Unknown("y", c.guess);
        TEquationRecord* e = Eq(c.words);
        SolveSingleUnknownPass(Control());
        EXPECT_EQ(ErrorCode, 0) << c.words;
        // The pass stops once the relative residual is below 1E-6.
        EXPECT_NEAR(static_cast<double>(Var(y).Value), static_cast<double>(c.expected),
                    1e-6 * std::fabs(static_cast<double>(c.expected)))
            << c.words;
        // A settled variable has SolvePos -1, while one still to be solved has a positive
        // position. Its equation is marked by IsConstant and takes the next negative block number,
        // -1 for the first one solved.
        EXPECT_EQ(Var(y).SolvePos, -1) << c.words;
        EXPECT_EQ(e->IsConstant, 1) << c.words;
        EXPECT_EQ(e->BlockNumber, -1) << c.words;
        // Both counts are of what is still open, so they fall to 0 once the only equation is
        // settled.
        EXPECT_EQ(m_->NumSolve, 0) << c.words;
        EXPECT_EQ(m_->NumEquations, 0) << c.words;
        EXPECT_LT(std::fabs(e->Residual), StopCriteria.MaxRelResidual) << c.words;
        // MaxResidual keeps the sign of the residual that is largest in magnitude. With one
        // equation it must be that equation's residual exactly.
        EXPECT_EQ(m_->MaxResidual, e->Residual) << c.words;
        DestroyModelStore();
    }
}

// The second trial value is the guess times 1.001, or times 0.999 if the first would pass the
// upper bound: a guess of 2 gives 2.002, but 1.998 when the bound is 2. A guess of 0 has no size
// to scale, so the step is 1E-12 itself. 1E-4940 is treated likewise, being below the smallest
// normal 80-bit long double, about 3.4E-4932.
TEST_F(SingleUnknownSolverTest, SecondPointIsASmallStepFromTheGuess) {
    struct Case {
        Extended guess, upper;
        Extended second;
    };
    const Case cases[] = {
        {0, InfiniteValue, 1E-12L},
        // A small value of its own is stepped on its own size, whatever its units.
        {1E-17L, InfiniteValue, 1E-17L * 1.001L},
        {-1E-17L, InfiniteValue, -1E-17L * 1.001L},
        {1E-300L, InfiniteValue, 1E-300L * 1.001L},
        // Below the normal numbers there is no size to step on.
        {1E-4940L, InfiniteValue, 1E-12L},
        {2, InfiniteValue, 2 * 1.001L},
        {2, 2, 2 * 0.999L},  // the bound turns the step round
    };
    for (const Case& c : cases) {
        Fresh();
        const int32_t y = Unknown("y", c.guess);
        Var(y).Upper = c.upper;
        Eq("@y c1 =");
        std::vector<Extended> trace;
        // The root at -5 is away from all the guesses, so no case can stop at its first point and
        // the trace holds at least two values.
        TraceLinear(y, -5, trace);
        SolveSingleUnknownPass(Control());
        ASSERT_GE(trace.size(), 2u);
        EXPECT_EQ(trace[0], c.guess);
        // The comparison is exact, so the expected values are written as the very products the
        // solver forms; a step computed another way could differ in the last bit.
        EXPECT_EQ(trace[1], c.second) << static_cast<double>(c.guess);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_NEAR(static_cast<double>(Var(y).Value), -5, 1e-9);
        DestroyModelStore();
    }
}

// Error 0 means the equation is passed over without complaint and stays for a later stage; any
// other code means the pass refuses the model. Either way the equation stays unsettled and the
// number of open variables is unchanged.
TEST_F(SingleUnknownSolverTest, EquationsTheSolverMustNotTakeAreLeftAloneOrRefused) {
    struct Case {
        const char* what;
        bool uncertainty;
        // The builders capture nothing and get the fixture as their argument, so the table can be
        // filled before any model of its own exists.
        std::function<void(SingleUnknownSolverTest&)> build;
        int32_t error;
    };
    const Case cases[] = {
        {"two unknowns", false, [](auto& t) { t.Unknown("x"), t.Unknown("y"), t.Eq("@y @x c1 + ="); }, 0},
        {"uncertainty mode counts fixed variables", true,
         [](auto& t) { t.Fixed("x", 4), t.Unknown("y"), t.Eq("@y @x c1 + ="); }, 0},
        {"uncertainty mode, only a fixed variable", true, [](auto& t) { t.Fixed("x", 4), t.Eq("@x c2 ="); },
         ErrVariablePreviouslyDefined},
        {"only a fixed variable", false, [](auto& t) { t.Fixed("x", 4), t.Eq("@x c2 ="); },
         ErrResetsDefinedVariable},
        {"no variable", false, [](auto& t) { t.Eq("c3 c3 ="); }, ErrNoVariableInEquation},
        {"guess from another variable", false,
         [](auto& t) {
             // The fixed variable must exist first, since GuessVar stores its index. Although y =
             // 2 has a single unknown, the link to g is enough for the pass to leave it.
             const int32_t g = t.Fixed("g", 3);
             t.Var(t.Unknown("y")).GuessVar = static_cast<int16_t>(g);
             t.Eq("@y c2 =");
         },
         0},
        {"table run number", false, [](auto& t) { t.Unknown("y"), t.Eq("@y run ="); }, 0},
        {"integration variable", false,
         [](auto& t) {
             // Naming y as the variable of the first integral is what takes it out of the pass's
             // reach; the equation itself would be solvable.
             const int32_t y = t.Unknown("y");
             t.m_->NumIntegrals = 1;
             t.m_->Integrals[0].Variable = y;
             t.Eq("@y c2 =");
         },
         0},
        {"excluded variable", false, [](auto& t) { t.Var(t.Unknown("y")).SolvePos = -3, t.Eq("@y c2 ="); }, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        c.build(*this);
        // Read after the build, because the cases leave different numbers of unknowns open: two
        // for "two unknowns", none where the only variable is fixed.
        const int32_t solveCount = m_->NumSolve;
        TSolveControl control = Control();
        // With this set, fixed variables count as well: y = x + 1 with x fixed then has two and is
        // left alone, where otherwise it would have one unknown and be solved. An equation in a
        // fixed variable alone also fails with a different error.
        control.EveryVariableCounts = c.uncertainty;
        SolveSingleUnknownPass(control);
        EXPECT_EQ(ErrorCode, c.error) << c.what;
        EXPECT_EQ(m_->FirstEquation->IsConstant, 0) << c.what;
        EXPECT_EQ(m_->NumSolve, solveCount) << c.what;
        if (c.error != 0) {
            // On an error LastEquation must point at the equation to blame.
            EXPECT_EQ(m_->LastEquation, m_->FirstEquation) << c.what;
        }
        if (c.error == ErrVariablePreviouslyDefined) {
            EXPECT_NE(MessageText.find("variable x has"), std::string::npos);
        }
        DestroyModelStore();
    }
}

// The shortcut equation y = 2 could be solved, so y staying open shows that the block number alone
// makes the pass skip it.
TEST_F(SingleUnknownSolverTest, ShortcutEquationsAreSkippedAndNumberingGoesOnBelowSettledOnes) {
    const int32_t y = Unknown("y");
    const int32_t z = Unknown("z");
    TEquationRecord* shortcut = Eq("@y c2 =");
    shortcut->BlockNumber = ShortcutBlockNumber;
    // A marker value: working on the equation would overwrite it, so finding 123 afterwards shows
    // that it was not touched.
    shortcut->RawResidual = 123;
    TEquationRecord* settled = Eq("c1 c1 =");
    settled->IsConstant = 1;
    // New numbers continue below the lowest one in use, so with -4 taken the next equation solved
    // gets -5. Starting again from -1 could give two equations the same number.
    settled->BlockNumber = -4;
    TEquationRecord* open = Eq("@z c5 =");
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(shortcut->RawResidual, 123);
    EXPECT_GT(Var(y).SolvePos, 0);
    EXPECT_EQ(Var(z).Value, 5);
    EXPECT_EQ(open->BlockNumber, -5);
}

// On the first walk x + y = 3 has two unknowns and waits, while y = 1 is solved as block -1. The
// sum then has only x left and becomes block -2 with x = 2, so block numbers follow the order of
// solving, not of the lines.
TEST_F(SingleUnknownSolverTest, SolvingOneEquationEnablesEarlierOnesInTheNextPass) {
    Unknown("x");
    Unknown("y");
    TEquationRecord* sum = Eq("@x @y + c3 =");
    TEquationRecord* y = Eq("@y c1 =");
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(Var("x").Value), 2, 1e-12);
    EXPECT_EQ(y->BlockNumber, -1);
    EXPECT_EQ(sum->BlockNumber, -2);
    EXPECT_EQ(m_->NumSolve, 0);

    // Nothing solvable: the pass ends without error and leaves the block solver both.
    Fresh();
    Unknown("x");
    Unknown("y");
    Eq("@x @y + c3 =");
    TEquationRecord* difference = Eq("@x @y - c1 =");
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(m_->NumSolve, 2);
    // Block number 0 marks an equation that has not been solved.
    EXPECT_EQ(m_->FirstEquation->BlockNumber, 0);
    EXPECT_EQ(m_->LastEquation, difference);
}

TEST_F(SingleUnknownSolverTest, FirstIterationNeverCountsAsConverged) {
    // Even a secant step that lands on the root must be confirmed by a second one.
    StopCriteria.MaxIterations = 0;
    const int32_t y = Unknown("y", 3);
    TEquationRecord* e = Eq("@y c2 * c10 =");
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, ErrSingleUnknownNotConverged);
    EXPECT_EQ(m_->LastEquation, e);
    EXPECT_EQ(ValuesComputed, 1);
    EXPECT_GT(Var(y).SolvePos, 0);

    Fresh();
    StopCriteria.MaxIterations = 1;
    Unknown("y", 3);
    Eq("@y c2 * c10 =");
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(Var("y").Value), 5, 1e-12);
}

int interpreterRuns = 0;
// Hands the call on unchanged, so results are those of the interpreter and only the number of
// evaluations is added.
Extended CountedInterpreterRun(TEquationRecord* e, int32_t routine) {
    ++interpreterRuns;
    return EvaluateEquation(e, routine);
}

// The shortcut needs the unknown alone on the left, absent from the right, and a result within its
// bounds. If any of these fails, the ordinary iteration takes over. A right side that cannot be
// evaluated is reported at once, without trying other values of y, because y has no influence on
// it.
TEST_F(SingleUnknownSolverTest, AnExplicitAssignmentIsSolvedFromOneEvaluation) {
    // With x = 4. An assignment to the unknown alone takes one evaluation of its right
    // side and its value exactly; the iteration decides whatever else, as it always has.
    struct Case {
        const char* what;
        const char* words;
        const char* text;
        Extended upper;
        bool once;
        int32_t error;
        Extended expected;
    };
    const Case cases[] = {
        {"assignment", "@y @x c3 * c1 - =", "y=3*x-1", InfiniteValue, true, 0, 11},
        {"name in another case", "@y @x c3 * c1 - =", "Y=3*x-1", InfiniteValue, true, 0, 11},
        {"value on its bound", "@y @x c3 * c1 - =", "y=3*x-1", 11, true, 0, 11},
        {"a zero, never a negative one", "@y @x @x - neg =", "y=-(x-x)", InfiniteValue, true, 0, 0},
        // The iteration stops on the bound, its residual left to the tolerance check.
        {"value beyond its bound", "@y @x c3 * c1 - =", "y=3*x-1", 10, false, 0, 10},
        {"left side more than the variable", "@y c0 + @x c3 * c1 - =", "y+0=3*x-1", InfiniteValue, false, 0, 11},
        {"variable on both sides", "@y @x c3 * c1 - c0 @y * + =", "y=3*x-1+0*y", InfiniteValue, false, 0, 11},
        {"right side fails", "@y c1 @x c4 - / =", "y=1/(x-4)", InfiniteValue, true, ErrFaultDivisionByZero, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        Fixed("x", 4);
        const int32_t y = Unknown("y", 2);
        Var(y).Upper = c.upper;
        TEquationRecord* e = Eq(c.words, c.text);
        ResidualFunction = &CountedInterpreterRun;
        // Reset after the equation is built, so that only evaluations made by the pass are
        // counted.
        interpreterRuns = 0;
        // The solver may retry from random points; a fixed seed makes each case repeatable.
        std::srand(7);
        SolveSingleUnknownPass(Control());
        EXPECT_EQ(ErrorCode, c.error) << c.what;
        if (c.once) {
            EXPECT_EQ(interpreterRuns, 1) << c.what;
        } else {
            // The iteration evaluates at the guess and at a second point before it can take its
            // first secant step, so it needs more than two evaluations.
            EXPECT_GT(interpreterRuns, 2) << c.what;
        }
        if (c.error != 0) {
            // With x = 4 the divisor x - 4 is 0. The failed equation must not be marked as
            // settled, nor y as known.
            EXPECT_EQ(e->IsConstant, 0) << c.what;
            EXPECT_GT(Var(y).SolvePos, 0) << c.what;
            DestroyModelStore();
            continue;
        }
        if (c.once) {
            EXPECT_EQ(Var(y).Value, c.expected) << c.what;
            // -(x-x) gives -0.0 in floating point, which compares equal to 0. Only the sign bit
            // shows whether the zero was normalized.
            EXPECT_FALSE(std::signbit(Var(y).Value)) << c.what;
            EXPECT_EQ(e->RawResidual, 0) << c.what;
            EXPECT_EQ(e->Residual, 0) << c.what;
        } else {
            EXPECT_NEAR(static_cast<double>(Var(y).Value), static_cast<double>(c.expected), 1E-9) << c.what;
            // Singles out the case stopped by its bound: y is held at 10 where the right side is
            // 11, a relative residual of about 0.09. The equation still counts as solved here, as
            // the checks below require.
            if (c.expected == c.upper) {
                EXPECT_GT(std::fabs(e->Residual), 0.05L) << c.what;
            }
        }
        EXPECT_EQ(Var(y).SolvePos, -1) << c.what;
        EXPECT_EQ(e->IsConstant, 1) << c.what;
        EXPECT_EQ(e->BlockNumber, -1) << c.what;
        EXPECT_EQ(m_->NumSolve, 0) << c.what;
        EXPECT_EQ(m_->NumEquations, 0) << c.what;
        DestroyModelStore();
    }
}

TEST_F(SingleUnknownSolverTest, EquationWithoutRootFailsAfterRandomRetries) {
    // The retries start from random points, so the seed is fixed to give the same nine attempts on
    // every run.
    std::srand(7);
    const int32_t y = Unknown("y", 1);
    TEquationRecord* e = Eq("@y c2 ^ c1 neg =");  // y^2 = -1
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, ErrSingleUnknownNotConverged);
    EXPECT_EQ(m_->LastEquation, e);
    // Even after a failure the variable must hold a usable number, not an infinity or NaN left by
    // a wild step.
    EXPECT_TRUE(std::isfinite(static_cast<double>(Var(y).Value)));
    // One attempt from the guess and eight from random points, each numbered.
    EXPECT_EQ(e->BlockNumber, -1 - SingleUnknownRetries);
}

TEST_F(SingleUnknownSolverTest, EscCancelsThePass) {
    // The key is queued before the pass starts, so it is found at the first check. That is why
    // LastEquation is still null below and y is still open.
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    Unknown("y");
    Eq("c3 @y c2 ^ + c12 =");
    SolveSingleUnknownPass(Control());
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(m_->LastEquation, nullptr);
    EXPECT_EQ(m_->NumSolve, 1);
}

// No solving takes place here; only the unit rules are run. Units with the pending flag set were
// inferred and may be replaced or removed, while units without it belong to the user and stay.
// Viscosity, SpecHeat and VolExpCoef share code 216, so for these the function name in the
// equation's text decides the unit.
TEST_F(SingleUnknownSolverTest, SolvedVariableTakesUnitsFromItsEquation) {
    struct Case {
        const char* what;
        const char* words;
        const char* text;
        const char* solved;
        const char* ownUnits;
        uint8_t ownPending;
        uint8_t english;
        const char* units;
        uint8_t pending;
    };
    // Property function codes as the compiler emits them, before "=".
    const Case cases[] = {
        {"offset copy", "@a @b c5 + =", "", "a", "", 0, 0, "kPa", 1},
        {"offset copy to the right side", "@a @b c5 - =", "", "b", "", 0, 0, "C", 1},
        {"plain copy", "@a @b =", "", "a", "", 0, 0, "kPa", 1},
        {"pending units are replaced", "@a @b c5 + =", "", "a", "m", 1, 0, "kPa", 1},
        {"units of the user stay", "@a @b c5 + =", "", "a", "bar", 0, 0, "bar", 0},
        {"no rule: pending units go", "@a @b c2 * =", "", "a", "m", 1, 0, "", 0},
        {"pressure", "@a c1 #210 =", "a=Pressure(Water,T=1,x=0)", "a", "", 0, 0, "kPa", 1},
        {"temperature in English units", "@a c1 #209 =", "a=Temperature(Water,P=1,x=0)", "a", "", 0, 1, "F", 1},
        {"viscosity", "@a c1 #216 =", "a=Viscosity(Air,T=300)", "a", "", 0, 0, "kg/m-s", 1},
        {"specific heat", "@a c1 #216 =", "a=SpecHeat(Air,T=300)", "a", "", 0, 0, "kJ/kg-K", 1},
        {"expansion coefficient", "@a c1 #216 =", "a=VolExpCoef(Air,T=300)", "a", "", 0, 0, "1/K", 1},
        {"expansion coefficient, English", "@a c1 #216 =", "a=VolExpCoef(Air,T=300)", "a", "", 0, 1, "1/R", 1},
        {"molar mass", "@a c1 #217 =", "a=MolarMass(Air)", "a", "", 0, 0, "kg/kmol", 1},
        {"property without a unit rule", "@a c1 #218 =", "a=Phase(Water,T=1)", "a", "", 0, 0, "", 0},
        {"property on the right only", "c1 @a #210 =", "", "a", "", 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        Fresh();
        UnitSettings.UnitSystem = c.english;
        const int32_t a = Unknown("a");
        const int32_t b = Unknown("b");
        // Only the other variable of the copy gets units, so whatever the solved one ends up with
        // came from the equation or was its own.
        Var(b).Units = std::string(c.solved) == "a" ? "kPa" : "";
        Var(a).Units = std::string(c.solved) == "b" ? "C" : "";
        TVariableRecord& v = Var(std::string(c.solved) == "a" ? a : b);
        v.Units = c.ownUnits;
        v.UnitsPending = c.ownPending;
        TEquationRecord* e = Eq(c.words, c.text);
        AssignUnitsFromEquation(e, std::string(c.solved) == "a" ? a : b);
        EXPECT_EQ(v.Units, c.units) << c.what;
        EXPECT_EQ(v.UnitsPending, c.pending) << c.what;
        // The unit system is a global that outlives the model, so an English case must not leave
        // it set for what follows.
        UnitSettings.UnitSystem = 0;
        DestroyModelStore();
    }
}

TEST_F(SingleUnknownSolverTest, ConvertFactorGivesTheTargetUnit) {
    const int32_t v = Unknown("v");
    const int32_t pool = PoolString("psia");
    // v = k * CONVERT(kPa, psia) as compiled: four constants, the last the target
    // unit's text.
    auto* e = NewRecord<TEquationRecord>();
    // The variable token is followed by its index, and each constant token takes the next entry of
    // Constants. The record is filled by hand and never linked into the model.
    e->Tokens = {tkVariable, v, tkConstant, tkConstant, tkArgSeparator, tkConstant, tkConstant, tkArgSeparator,
                 201, tkTimes, tkEquals};
    // A text constant is stored as 20000 plus its index in the string pool, which is how the rule
    // gets from the fourth constant back to "psia".
    e->Constants = {2, 9999, 20000 + static_cast<Extended>(PoolString("kPa")), 20000 + static_cast<Extended>(pool)};
    AssignUnitsFromEquation(e, v);
    EXPECT_EQ(Var(v).Units, "psia");
    EXPECT_EQ(Var(v).UnitsPending, 1);
    // A text index outside the pool gives nothing.
    e->Constants[3] = 20000 + 999;
    // The units found above must be cleared, or the check below could not tell an old result from
    // a new one.
    Var(v).Units.clear();
    AssignUnitsFromEquation(e, v);
    EXPECT_EQ(Var(v).Units, "");
    // The model does not own this record, so the test has to free it itself.
    DisposeEquation(e);
}

// Solving one link per walk would take 9000 walks and about 40 million visits to equations, so the
// pass has to go straight from a solved variable to the equations that wait for it. The result
// must still be numbered as if it had walked.
TEST_F(SingleUnknownSolverTest, LongChainWrittenBackToFrontIsSolved) {
    // x1 = 1, x_k = x_(k-1) + 1, written with the last link first: each pass of a
    // plain walk solves only the next link.
    constexpr int32_t n = 9000;
    for (int32_t k = 1; k <= n; ++k) Unknown("x" + std::to_string(k));
    for (int32_t k = n; k >= 2; --k) Eq("@x" + std::to_string(k) + " @x" + std::to_string(k - 1) + " c1 + =");
    TEquationRecord* first = Eq("@x1 c1 =");
    SolveSingleUnknownPass(Control());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(m_->NumSolve, 0);
    EXPECT_EQ(m_->NumEquations, 0);
    EXPECT_EQ(first->BlockNumber, -1);
    int32_t k = n;
    // The records run from x9000 down to x2, and x1 was solved first as block -1, so the equation
    // of x_k must have block -k. The tolerance grows with k because each link adds to the error of
    // the one before.
    for (TEquationRecord* e = m_->FirstEquation; e != first; e = e->Next, --k) {
        ASSERT_EQ(e->BlockNumber, -k);
        ASSERT_NEAR(static_cast<double>(Var("x" + std::to_string(k)).Value), k, 1e-9 * k);
    }
}

// The pass visits only equations whose outcome may have changed; it must end exactly
// where walking the whole chain pass after pass ends.
class SingleUnknownPassOrderTest : public SingleUnknownSolverTest {
protected:
    // The seed fixes both the equations and their shuffled order, so two calls with the same seed
    // build the same model. Each variable gets one equation, and apart from the pairs an equation
    // reads only p and variables of lower number, so there are no loops.
    void BuildRandomModel(uint32_t seed) {
        Fresh();
        std::mt19937 rng(seed);
        constexpr int32_t n = 120;
        for (int32_t k = 1; k <= n; ++k) Unknown("x" + std::to_string(k), 1 + static_cast<Extended>(k % 7));
        // A parameter most equations read, set wherever the shuffle puts it.
        Unknown("p");
        std::vector<std::string> words{"@p c2 ="};
        for (int32_t k = 1; k <= n; ++k) {
            const std::string x = "@x" + std::to_string(k);
            const int32_t kind = static_cast<int32_t>(rng() % 4);
            // x1 always gets a constant, because there is no lower variable to read and the
            // modulus k - 1 further down would be 0.
            if (k == 1 || kind == 0) {
                words.push_back(x + " c" + std::to_string(k) + " =");
            } else if (kind == 3 && k < n) {
                // Two unknowns together: left to the block solver, and so is what uses them.
                const std::string y = "@x" + std::to_string(k + 1);
                words.push_back(x + " " + y + " + c3 =");
                words.push_back(x + " " + y + " - c1 =");
                // The two equations of the pair also cover x(k+1), so it is skipped. The test k <
                // n above keeps the pair from naming a variable that does not exist.
                ++k;
            } else {
                // x + 0.1 x^3 = 0.5 a + 0.25 b + 0.125 p + 1
                const std::string a = "@x" + std::to_string(1 + rng() % (k - 1));
                const std::string b = "@x" + std::to_string(1 + rng() % (k - 1));
                // The left side rises steadily with x, so each of these equations has exactly one
                // real root, whatever values a, b and p take.
                words.push_back(x + " " + x + " c3 ^ c0.1 * + " + a + " c0.5 * - " + b + " c0.25 * - @p c0.125 * - c1 =");
            }
        }
        std::shuffle(words.begin(), words.end(), rng);
        for (const std::string& w : words) Eq(w);
    }
    // The pass as a walk over the whole chain, pass after pass.
    void WalkingPass() {
        // Serves as the yardstick: it tries every open equation in line order and starts over
        // until a whole walk solves nothing. Each further round needs at least one newly settled
        // equation, so the loop ends.
        m_->MaxResidual = 0;
        int32_t counter = 0;
        bool progress = true;
        while (progress && ErrorCode <= 0 && !AbortRequested) {
            progress = false;
            for (TEquationRecord* e = m_->FirstEquation; e && ErrorCode <= 0; e = e->Next) {
                if (e->IsConstant || e->BlockNumber == ShortcutBlockNumber || e->ModuleCall) continue;
                // Blanked before the attempt, so an equation that is not solved keeps no residual
                // from an earlier walk.
                e->RawResidual = BlankValue;
                bool solved = false;
                SolveForSingleUnknown(e, counter, solved, false, Control());
                if (solved) {
                    progress = true;
                    // The strict comparison keeps the first of equally large residuals together
                    // with its sign. The pass must choose alike, since MaxResidual is compared
                    // exactly.
                    if (std::fabs(e->Residual) > std::fabs(m_->MaxResidual)) m_->MaxResidual = e->Residual;
                }
            }
        }
    }
    // Holds plain copies, so it remains valid after the model it was read from is destroyed.
    struct Outcome {
        std::vector<int32_t> blocks;
        std::vector<Extended> values;
        std::vector<int16_t> solveList;
        int32_t lastEquation = -1;
        Extended maxResidual = 0;
        int32_t error = 0;
    };
    Outcome Record() {
        Outcome o;
        int32_t i = 0;
        for (TEquationRecord* e = m_->FirstEquation; e; e = e->Next, ++i) {
            o.blocks.push_back(e->BlockNumber);
            // Stored as a position in the chain, because the two models compared are built
            // separately and their record addresses differ. It stays -1 if no equation was
            // recorded.
            if (e == m_->LastEquation) o.lastEquation = i;
        }
        for (int32_t k = 1; k <= m_->NumVariables; ++k) o.values.push_back(Var(k).Value);
        // Takes the slots from 0 up to and including NumSolve, hence the + 1.
        o.solveList.assign(m_->SolveList.begin(), m_->SolveList.begin() + m_->NumSolve + 1);
        o.maxResidual = m_->MaxResidual;
        o.error = ErrorCode;
        return o;
    }
};

// Both runs start from identical models, and values are compared bit for bit, not within a
// tolerance. An equation solved at another moment or from other inputs would therefore show up,
// even if its root came out nearly the same.
TEST_F(SingleUnknownPassOrderTest, EndsWhereTheWalkOverTheWholeChainEnds) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        BuildRandomModel(seed);
        WalkingPass();
        const Outcome walked = Record();
        DestroyModelStore();
        BuildRandomModel(seed);
        SolveSingleUnknownPass(Control());
        const Outcome passed = Record();
        DestroyModelStore();
        EXPECT_EQ(passed.error, walked.error) << seed;
        EXPECT_EQ(passed.blocks, walked.blocks) << seed;
        EXPECT_EQ(passed.values, walked.values) << seed;
        EXPECT_EQ(passed.solveList, walked.solveList) << seed;
        EXPECT_EQ(passed.lastEquation, walked.lastEquation) << seed;
        EXPECT_EQ(passed.maxResidual, walked.maxResidual) << seed;
    }
}

}  // namespace
}  // namespace qel
