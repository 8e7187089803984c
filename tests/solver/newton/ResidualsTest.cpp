/*
 * Checks the kernel of the Newton solver at the level of single calls: evaluating a residual,
 * clamping a value to its bounds, taking a difference quotient, sweeping equations with a fault
 * test at the end, and filling and solving the Jacobian of a block. Each fixture test builds what
 * it needs of a small model by hand, and the residuals come from a lambda it puts in a global,
 * reached through the solver's function pointer. The tests that need a Jacobian follow the order
 * the kernel relies on: structure analysis, raw residuals at the current values, the Jacobian,
 * then the linear solve. The last test joins these into a full Newton loop.
 */
#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "solver/newton/Jacobian.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/SparseLinear.h"
#include "solver/newton/StructuralAnalysis.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// The residuals come from a function of the test instead of compiled code; the
// equation's Label tells the function which equation it is.
std::function<Extended(TEquationRecord*)> StandIn;
// Lets a test show that a result came without an evaluation; a test that relies on it sets it to 0
// just before the call it watches.
int StandInCalls = 0;
// A plain function, because a lambda that captures cannot be stored in a function pointer. StandIn
// must be set first: calling an empty std::function throws.
Extended CallStandIn(TEquationRecord* e, int32_t) {
    ++StandInCalls;
    return StandIn(e);
}

class ResidualsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        ResidualFunction = &CallStandIn;
        StandInCalls = 0;
    }
    // StandIn is emptied first because the lambdas capture locals of the test body by reference,
    // and those are gone by now.
    void TearDown() override {
        StandIn = nullptr;
        FreeIncidenceLists();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // Numbers start at 1, since the count is raised before it is used. An unknown also enters
    // SolveList and keeps its place there in SolvePos; a known one gets -1 and stays out of the
    // list.
    int32_t Variable(const std::string& name, Extended value, bool unknown = true) {
        auto* v = NewRecord<TVariableRecord>();
        const int32_t index = ++m_->NumVariables;
        v->Name = name;
        v->Value = value;
        m_->Variables[index] = v;
        if (unknown) {
            // The list holds 16-bit indices, so a test must stay below 32768 variables; the
            // largest here has 2000.
            m_->SolveList[++m_->NumSolve] = static_cast<int16_t>(index);
            v->SolvePos = m_->NumSolve;
        } else {
            v->SolvePos = -1;
        }
        return index;
    }
    TVariableRecord& Var(int32_t index) { return *m_->Variables[index]; }
    Extended& Value(int32_t index) { return m_->Variables[index]->Value; }
    // The tokens only say which variables occur, followed by an equals sign; they are no formula.
    // StandIn must therefore read the same variables as are listed here, or the structure and the
    // residuals disagree.
    TEquationRecord* Equation(int32_t label, const std::vector<int32_t>& vars) {
        auto* e = NewRecord<TEquationRecord>();
        e->Label = label;
        for (int32_t v : vars) {
            e->Tokens.push_back(tkVariable);
            e->Tokens.push_back(v);
        }
        e->Tokens.push_back(tkEquals);
        (tail_ ? tail_->Next : m_->FirstEquation) = e;
        // Each new equation is linked behind the last, so the list keeps the order of the calls.
        tail_ = e;
        ++m_->NumEquations;
        return e;
    }

    // The same pointer as MainModule, good only until TearDown destroys the store.
    TModuleRecord* m_ = nullptr;
    TEquationRecord* tail_ = nullptr;
};

TEST_F(ResidualsTest, FloatingPointFaultsBecomeMessages) {
    struct Case {
        const char* what;
        std::function<Extended()> compute;
        int32_t error;
        Extended result;
    };
    // Volatile keeps the compiler from working out the quotients itself, which would raise no
    // fault flag at run time.
    volatile Extended zero = 0;
    volatile Extended big = std::numeric_limits<Extended>::max();
    // A faulting evaluation is expected to give 1, not infinity or NaN. The last case raises
    // overflow as well as an invalid operation, and the invalid operation is the one reported.
    const std::vector<Case> cases = {
        {"ordinary", [] { return Extended{3} - 5; }, 0, -2},
        {"division by zero", [&] { return 1 / zero; }, ErrFaultDivisionByZero, 1},
        {"zero by zero", [&] { return zero / zero; }, ErrFaultInvalidOperation, 1},
        {"square root of a negative", [&] { return std::sqrt(zero - 1); }, ErrFaultInvalidOperation, 1},
        {"overflow", [&] { return big * 10; }, ErrFaultOverflow, 1},
        {"infinity minus infinity", [&] { return big * 10 - big * 10; }, ErrFaultInvalidOperation, 1},
    };
    TEquationRecord* e = Equation(1, {});
    for (const Case& c : cases) {
        ClearErrorState();
        StandIn = [&](TEquationRecord*) { return c.compute(); };
        EXPECT_EQ(EvaluateResidual(e), c.result) << c.what;
        EXPECT_EQ(ErrorCode, c.error) << c.what;
    }
}

TEST_F(ResidualsTest, FaultsPendingOutsideAreNeitherBlamedNorLost) {
    TEquationRecord* e = Equation(1, {});
    StandIn = [](TEquationRecord*) { return Extended{4}; };
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    EXPECT_EQ(EvaluateResidual(e), 4);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    // Cleared so that the second half starts with no fault pending; there the error is set by hand
    // and no flag is raised.
    std::feclearexcept(FE_ALL_EXCEPT);

    // An error of the evaluation itself stands as it was set.
    StandIn = [](TEquationRecord*) {
        ErrorCode = ErrNegativeBasePower;
        return Extended{1};
    };
    EvaluateResidual(e);
    EXPECT_EQ(ErrorCode, ErrNegativeBasePower);
}

TEST_F(ResidualsTest, ClampKeepsValuesStrictlyInsideViolatedBounds) {
    const int32_t lo = Variable("lo", -3, false);
    const int32_t hi = Variable("hi", 7, false);
    const int32_t x = Variable("x", 0);
    struct Case {
        Extended value, lower, upper;
        Extended expected;
        bool clamped;
    };
    // The offset 1E-100 shows only beside 0. Next to 10 it is far below the last digit, so the
    // expected value is written as the same subtraction and rounds alike. Values exactly on a
    // bound are not moved.
    const Case cases[] = {
        {-1, 0, 10, 1E-100L, true},
        {11, 0, 10, Extended{10} - 1E-100L, true},
        {0, 0, 10, 0, false},
        {10, 0, 10, 10, false},
        {5, 0, 10, 5, false},
        {-InfiniteValue, -InfiniteValue, InfiniteValue, -InfiniteValue, false},
    };
    for (const Case& c : cases) {
        Var(x).Lower = c.lower;
        Var(x).Upper = c.upper;
        Extended value = c.value;
        // Starts as the opposite of what is expected, so a call that left the flag untouched would
        // fail.
        bool clamped = !c.clamped;
        ClampToBounds(x, value, clamped);
        EXPECT_EQ(value, c.expected) << static_cast<double>(c.value);
        EXPECT_EQ(clamped, c.clamped) << static_cast<double>(c.value);
    }

    // Bounds taken from other variables are read afresh.
    Var(x).LowerVar = static_cast<int16_t>(lo);
    Var(x).UpperVar = static_cast<int16_t>(hi);
    // The last case left both bounds infinite, so -3 and 7 can only have come from the variables
    // lo and hi.
    Extended value = 9;
    bool clamped = false;
    ClampToBounds(x, value, clamped);
    EXPECT_EQ(Var(x).Lower, -3);
    EXPECT_EQ(Var(x).Upper, 7);
    EXPECT_EQ(value, Extended{7} - 1E-100L);
    EXPECT_TRUE(clamped);

    // String variables are left alone.
    Var(x).IsString = 1;
    // Far above the upper bound of 7, and the flag is still true from the call before, so both
    // checks below would notice a clamp.
    value = 100;
    ClampToBounds(x, value, clamped);
    EXPECT_EQ(value, 100);
    EXPECT_FALSE(clamped);
}

TEST_F(ResidualsTest, DifferenceStepFollowsTheValue) {
    const int32_t x = Variable("x", 0);
    TEquationRecord* e = Equation(1, {x});
    Extended seen = 0;
    // The residual is x itself, so its derivative is 1, and the value noted here less the starting
    // value is the step taken.
    StandIn = [&](TEquationRecord*) { return seen = Value(x); };
    struct Case {
        Extended value, step;
    };
    // Relative 1E-5 of the value, down to 1E-12 of the guess size (here 1, from a guess
    // of 0 and no bounds), below which the step is 1E-5 of that.
    const Case cases[] = {{0, 1E-17L},      {1E-12L, 1E-17L},   {-1E-12L, 1E-17L}, {1000, 0.01L},
                          {-1000, -0.01L},  {2E-5L, 2E-10L},    {1E-7L, 1E-12L},   {-3E-9L, -3E-14L}};
    for (const Case& c : cases) {
        Value(x) = c.value;
        // The quotient's base: it must be the residual at the unperturbed value. For 1000 the step
        // is 0.01, so (1000.01 - 1000)/0.01 = 1.
        e->RawResidual = c.value;
        const Extended d = NumericalDerivative(x, e);
        EXPECT_NEAR(static_cast<double>(seen - c.value), static_cast<double>(c.step), 1E-9 * std::fabs(static_cast<double>(c.step)))
            << static_cast<double>(c.value);
        EXPECT_NEAR(static_cast<double>(d), 1.0, 1E-9);
        EXPECT_EQ(Value(x), c.value);
    }
}

TEST_F(ResidualsTest, DerivativeAtBoundsGoesBackwardOrGivesOne) {
    const int32_t x = Variable("x", 3);
    TEquationRecord* e = Equation(1, {x});
    StandIn = [&](TEquationRecord*) { return Value(x) * Value(x); };
    e->RawResidual = 9;
    // The step is 1E-5 of 3, and a forward quotient of x squared is 2x + step = 6.00003. Backward
    // it is 2x - step = 5.99997, so the tolerance of 1E-9 tells the two directions apart.
    EXPECT_NEAR(static_cast<double>(NumericalDerivative(x, e)), 6.00003, 1E-9);

    // At the upper bound the step goes down.
    Var(x).Upper = 3;
    EXPECT_NEAR(static_cast<double>(NumericalDerivative(x, e)), 5.99997, 1E-9);
    EXPECT_EQ(Value(x), 3);

    // Held from both sides: 1 in every equation, without evaluating.
    Var(x).Lower = 3;
    StandInCalls = 0;
    EXPECT_EQ(NumericalDerivative(x, e), 1);
    EXPECT_EQ(StandInCalls, 0);
    EXPECT_EQ(Value(x), 3);

    // An evaluation error stands and the value is put back.
    Var(x).Lower = -InfiniteValue;
    // With the lower bound open again there is room to step down, so the residual is evaluated and
    // can fault.
    volatile Extended zero = 0;
    StandIn = [&](TEquationRecord*) { return 1 / zero; };
    NumericalDerivative(x, e);
    EXPECT_EQ(ErrorCode, ErrFaultDivisionByZero);
    EXPECT_EQ(Value(x), 3);
}

// A sweep keeps each equation as it reaches it. Without a fault its results stand and
// nothing is replayed; after one, every equation it changed, one reached twice too,
// goes back to what it was before the replay.
TEST_F(ResidualsTest, AFaultingSweepPutsBackTheResidualsItChanged) {
    for (const bool fault : {false, true}) {
        TEquationRecord a, b;
        a.Residual = 1;
        a.RawResidual = 2;
        b.Residual = 3;
        b.RawResidual = 4;
        TResidualsKept kept(2);
        volatile Extended zero = 0;
        int replays = 0;
        SweepWithFaultTestAtEnd(
            kept,
            [&] {
                // The first equation comes up twice: without a fault its residual goes 1, 11, 21.
                // After a fault it must return to 1, not to the 11 it held when kept the second
                // time.
                for (TEquationRecord* e : {&a, &b, &a}) {
                    // Must come before the two writes, or the changed values would be the ones
                    // kept.
                    kept.Keep(e);
                    e->Residual = e->Residual + 10;
                    // The fault falls in the middle and the sweep still runs on, since the test
                    // for it comes at the end.
                    e->RawResidual = fault && e == &b ? zero / zero : Extended{7};
                }
            },
            [&] { ++replays; });
        EXPECT_EQ(replays, fault ? 1 : 0);
        EXPECT_EQ(a.Residual, fault ? 1 : 21);
        EXPECT_EQ(a.RawResidual, fault ? 2 : 7);
        EXPECT_EQ(b.Residual, fault ? 3 : 13);
        if (fault) {
            EXPECT_EQ(b.RawResidual, 4);
        }
    }
    ClearFloatingPointFaults();
}

TEST_F(ResidualsTest, JacobianOfABlockAndItsFillIn) {
    // x y = 6 and x + 2 y = 7 at x = 2, y = 3 (with a third, later block).
    const int32_t x = Variable("x", 2);
    const int32_t y = Variable("y", 3);
    const int32_t z = Variable("z", 1);
    Equation(1, {x, y});
    Equation(2, {x, y});
    // Reads x but shares z with no other equation, so it forms a block of its own after the one
    // for x and y.
    Equation(3, {z, x});
    StandIn = [&](TEquationRecord* e) -> Extended {
        switch (e->Label) {
            case 1: return Value(x) * Value(y) - 6;
            case 2: return Value(x) + 2 * Value(y) - 7;
            default: return Value(z) - Value(x);
        }
    };
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(m_->BlockCount, 2);
    m_->BlockFirst = 1;
    m_->BlockLast = 2;
    // The difference quotients subtract these, so they must be taken at the current values before
    // ComputeJacobian.
    for (int32_t r = 1; r <= 2; ++r) RowEquation(m_, r)->RawResidual = EvaluateResidual(RowEquation(m_, r));
    // Variable 0 and no equation mark an entry that has no derivative. The 99 stands for a
    // leftover of an earlier elimination and must become 0.
    const int32_t fill = NewIncidenceEntry(m_, 1, 2, 0, nullptr);
    auto& E = IncidenceEntries(m_);
    E[fill].Value = 99;
    const int32_t outside = m_->RowHeads[3];
    E[outside].Value = 42;
    ComputeJacobian();
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(IncidenceEntries(m_)[fill].Value, 0);
    EXPECT_EQ(IncidenceEntries(m_)[outside].Value, 42);  // not in the block
    for (int32_t r = 1; r <= 2; ++r) {
        const auto& entries = IncidenceEntries(m_);
        for (int32_t h = m_->RowHeads[r]; h; h = entries[h].NextInRow) {
            if (entries[h].VarIndex == 0) continue;
            const bool product = entries[h].Equation->Label == 1;
            // The derivatives of x y are y = 3 and x = 2; those of x + 2 y are 1 and 2. Chosen by
            // label, since the analysis may put either equation in row 1.
            const Extended expected = product ? (entries[h].VarIndex == x ? 3 : 2) : (entries[h].VarIndex == x ? 1 : 2);
            EXPECT_NEAR(static_cast<double>(entries[h].Value), static_cast<double>(expected), 1E-4);
        }
    }
    EXPECT_EQ(Value(x), 2);
    EXPECT_EQ(Value(y), 3);

    // The first failing evaluation stops the rest of the row.
    for (auto& entry : IncidenceEntries(m_)) entry.Value = 5;
    volatile Extended zero = 0;
    StandIn = [&](TEquationRecord*) { return zero / zero; };
    ComputeJacobian();
    EXPECT_EQ(ErrorCode, ErrFaultInvalidOperation);
    const auto& entries = IncidenceEntries(m_);
    bool evaluated = false;
    for (int32_t h = m_->RowHeads[1]; h; h = entries[h].NextInRow) {
        if (evaluated) {
            EXPECT_EQ(entries[h].Value, 5);
        }
        // Set after the check, so the entry whose evaluation failed is not judged itself; those
        // behind it must still hold the 5.
        if (entries[h].VarIndex > 0) evaluated = true;
    }
    EXPECT_TRUE(evaluated);
    // The second row is never begun, so nothing in it has changed, fill-in included.
    for (int32_t h = m_->RowHeads[2]; h; h = entries[h].NextInRow) EXPECT_EQ(entries[h].Value, 5);
}

// The discretised Bratu problem x[i-1] - 2 x[i] + x[i+1] + h^2 3 exp(x[i]) = 0 on 2000
// points: one tridiagonal block, solved by Newton steps built from this kernel.
TEST_F(ResidualsTest, NewtonStepsSolveALargeSparseBlock) {
    constexpr int32_t n = 2000;
    const Extended h2 = 1.0L / ((n + 1.0L) * (n + 1.0L));
    // Places 0 and n + 1 are the ends, where the solution is 0; they have no variable, and the
    // residual uses 0 there.
    std::vector<int32_t> u(n + 2, 0);
    for (int32_t i = 1; i <= n; ++i) u[i] = Variable("u" + std::to_string(i), 0);
    for (int32_t i = 1; i <= n; ++i) {
        std::vector<int32_t> vars{u[i]};
        if (i > 1) vars.push_back(u[i - 1]);
        if (i < n) vars.push_back(u[i + 1]);
        Equation(i, vars);
    }
    StandIn = [&](TEquationRecord* e) {
        const int32_t i = e->Label;
        const Extended left = i > 1 ? Value(u[i - 1]) : 0;
        const Extended right = i < n ? Value(u[i + 1]) : 0;
        return left - 2 * Value(u[i]) + right + h2 * 3 * std::exp(Value(u[i]));
    };
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(m_->BlockCount, 1);
    std::vector<Extended> step(n + 1);
    Extended largest = 0;
    int iterations = 0;
    do {
        largest = 0;
        for (int32_t r = 1; r <= n; ++r) {
            TEquationRecord* e = RowEquation(m_, r);
            // The vector goes into the linear solve as the residuals by row and comes back as the
            // step by column. RawResidual keeps its own copy for the Jacobian.
            e->RawResidual = step[r] = EvaluateResidual(e);
            largest = std::max(largest, std::fabs(e->RawResidual));
        }
        if (largest < 1E-15L) break;
        ComputeJacobian();
        SolveLinearBlock(step);
        ASSERT_EQ(ErrorCode, 0);
        // Subtracted, because the system was solved with the residuals themselves and not their
        // negatives.
        for (int32_t c = 1; c <= n; ++c) Value(ColumnVariable(m_, c)) -= step[c];
    } while (++iterations < 20);
    // Counts the steps taken, as the loop breaks before the next one once the residuals are met.
    // The cap of 20 only ends a loop that does not converge, which then fails here.
    EXPECT_LT(iterations, 8);
    EXPECT_LT(static_cast<double>(largest), 1E-15);
    // The solution is symmetric about the middle and rises towards it.
    EXPECT_GT(Value(u[1]), 0);
    // Pairs each point with its mirror image, 2 with 1999 up to 1000 with 1001.
    for (int32_t i = 2; i <= n / 2; ++i) {
        ASSERT_NEAR(static_cast<double>(Value(u[i])), static_cast<double>(Value(u[n + 1 - i])), 1E-9);
        ASSERT_LT(Value(u[i - 1]), Value(u[i]));
    }
}

}  // namespace
}  // namespace qel
