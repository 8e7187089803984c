/*
 * Tests SecantStep, one step of a root finder that mixes the secant method with a bracket. A table
 * gives the state before and after single steps, a loop then drives the step to a root as a caller
 * would, and a last test queues an Esc key to see it polled. The state is two points with their
 * residuals for the secant and two more for the bracket's positive and negative ends, changed in
 * place. The caller evaluates the function at the new x between steps.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class SecantStepTest : public QelTest {
protected:
    // The base set-up comes first. The poll tick is shared state that outlives a test, and the Esc
    // test needs its very first step to poll.
    void SetUp() override {
        QelTest::SetUp();
        LastEscapePollTick = EscapePollNever;
    }
};

// The caller's variables around one step.
struct State {
    // A residual of 0 marks that side of the bracket as empty, and the x beside it then means
    // nothing. The table's initialisers follow this member order.
    Extended x, f, xPrev, fPrev, xPos, fPos, xNeg, fNeg;
    bool bisecting;
};

// Takes the state by value because SecantStep writes to its arguments: the const table entry stays
// as it was and the changed copy is returned.
State Step(int32_t iteration, State s) {
    SecantStep(iteration, s.x, s.f, s.xPrev, s.fPrev, s.xPos, s.fPos, s.xNeg, s.fNeg, s.bisecting);
    return s;
}

struct StepCase {
    const char* name;
    int32_t iteration;
    State in;
    State out;
};

// Each case lists the state before and after one step.
const StepCase kStepCases[] = {
    {"first step without a second point stays put and bisects",
     1, {1.5L, 2, 1.5L, 2, 9, 5, -9, -5, true},
     {1.5L, 2, 1.5L, 2, 1.5L, 2, -9, 0, true}},
    // Only the negative side holds a point and the positive residual is 0 ("empty"):
    // the previous point must be the negative point, not the stale positive x with 0.
    {"only the negative side: previous point is that side, not the empty one",
     1, {1, -1, 1, -1, 123, 7, 0, 0, false},
     {1, -1, 1, -1, 123, 0, 1, -1, true}},
    {"secant inside the bracket is taken",
     2, {1, -2.5L, 2, 0.3L, 2, 0.3L, 0, 0, false},
     {1 + 2.5L / 2.8L, -2.5L, 1, -2.5L, 2, 0.3L, 1, -2.5L, false}},
    {"secant below the bracket: midpoint, the positive end is the better one",
     2, {1, -2.5L, 0, -2.6L, 2, 0.3L, 0, 0, false},
     {1.5L, 0.3L, 2, 0.3L, 2, 0.3L, 1, -2.5L, true}},
    {"secant below the bracket: midpoint, the negative end is the better one",
     2, {1, -0.2L, 0, -0.21L, 2, 0.3L, 0, 0, false},
     {1.5L, -0.2L, 1, -0.2L, 2, 0.3L, 1, -0.2L, true}},
    {"secant above the bracket: midpoint",
     3, {2, 0.3L, 3, 0.31L, 0, 0, 1, -2.5L, false},
     {1.5L, 0.3L, 2, 0.3L, 2, 0.3L, 1, -2.5L, true}},
    {"one side only: any secant point is taken",
     1, {1, 1, 0, 2, 0, 0, 0, 0, true},
     {2, 1, 1, 1, 1, 1, 0, 0, false}},
    {"bisection that grew the positive residual forgets the bracket",
     4, {1.5L, 0.5L, 2, 0.3L, 2, 0.3L, 1, -2.5L, true},
     {2.75L, 0.5L, 1.5L, 0.5L, 1.5L, 0.5L, 1, 0, false}},
    {"bisection that shrank the positive residual keeps the bracket",
     4, {1.5L, 0.2L, 2, 0.3L, 2, 0.3L, 1, -2.5L, true},
     {1.25L, 0.2L, 1.5L, 0.2L, 1.5L, 0.2L, 1, -2.5L, true}},
    {"bisection that grew the negative residual forgets the bracket",
     4, {1.5L, -3, 1, -2.5L, 2, 0.3L, 1, -2.5L, true},
     {-1.5L, -3, 1.5L, -3, 2, 0, 1.5L, -3, false}},
    // A slope that underflows to 0 would put x at infinity.
    {"an infinite secant point is not taken",
     2, {1, 1E-30L, -1E4930L, 2E-30L, 0, 0, 0, 0, false},
     {1, 1E-30L, 1, 1E-30L, 1, 1E-30L, 0, 0, true}},
};

TEST_F(SecantStepTest, OneStepMovesTheBracketAndThePoints) {
    for (const StepCase& c : kStepCases) {
        State s = Step(c.iteration, c.in);
        // The tolerance is relative for large values and 1E-15 absolute below 1, so an expected 0
        // works too. An x that became infinite or NaN fails the comparison.
        auto near = [](Extended a, Extended b) { return std::fabs(a - b) <= 1E-15L * std::fmax(1, std::fabs(b)); };
        EXPECT_TRUE(near(s.x, c.out.x)) << c.name << ": x " << s.x;
        EXPECT_TRUE(near(s.xPrev, c.out.xPrev)) << c.name << ": xPrev " << s.xPrev;
        EXPECT_TRUE(near(s.fPrev, c.out.fPrev)) << c.name << ": fPrev " << s.fPrev;
        EXPECT_TRUE(near(s.fPos, c.out.fPos)) << c.name << ": fPos " << s.fPos;
        EXPECT_TRUE(near(s.fNeg, c.out.fNeg)) << c.name << ": fNeg " << s.fNeg;
        // An empty side's x is of no account.
        if (c.out.fPos != 0) {
            EXPECT_TRUE(near(s.xPos, c.out.xPos)) << c.name << ": xPos " << s.xPos;
        }
        if (c.out.fNeg != 0) {
            EXPECT_TRUE(near(s.xNeg, c.out.xNeg)) << c.name << ": xNeg " << s.xNeg;
        }
        EXPECT_EQ(s.bisecting, c.out.bisecting) << c.name;
    }
    EXPECT_EQ(ErrorCode, 0);
}

// Drives the step as a property model does: evaluate, step, evaluate again.
struct Problem {
    const char* name;
    Extended (*fn)(Extended);
    Extended first, second;  // the two starting points
    Extended root;
};

Extended Cubic(Extended x) { return x * x * x - 2; }
Extended Exponential(Extended x) { return std::exp(x) - 5; }
Extended Arctangent(Extended x) { return std::atan(x - 1); }  // plain secant runs off
Extended Steep(Extended x) { return std::tanh(20 * (x - 0.3L)); }

TEST_F(SecantStepTest, IterationConvergesLikeACallerUsesIt) {
    const Problem problems[] = {
        {"x^3 - 2 from 1 and 2", Cubic, 1, 2, std::cbrt(2.0L)},
        {"x^3 - 2 from 2 and 1", Cubic, 2, 1, std::cbrt(2.0L)},
        {"exp(x) - 5 from 0 and 1", Exponential, 0, 1, std::log(5.0L)},
        {"atan(x - 1) from -3 and 6", Arctangent, -3, 6, 1},
        {"tanh(20 (x - 0.3)) from 0 and 1", Steep, 0, 1, 0.3L},
    };
    for (const Problem& p : problems) {
        Extended xPrev = p.first, fPrev = p.fn(p.first);
        Extended x = p.second, f = p.fn(p.second);
        Extended xPos = 0, fPos = 0, xNeg = 0, fNeg = 0;
        bool bisecting = false;
        bool converged = false;
        // The cap turns a run that does not settle into a failed expectation instead of an endless
        // loop.
        for (int32_t iteration = 1; iteration <= 200 && !converged; ++iteration) {
            SecantStep(iteration, x, f, xPrev, fPrev, xPos, fPos, xNeg, fNeg, bisecting);
            // f must belong to the new x before the next step, or the pair would mix two points.
            f = p.fn(x);
            // An exact zero has to end the loop by itself, since a residual of 0 would read as an
            // empty side.
            converged = f == 0 || std::fabs(x - xPrev) <= 1E-15L * std::fmax(1, std::fabs(x));
        }
        EXPECT_TRUE(converged) << p.name;
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(p.root), 1e-12) << p.name;
    }
}

TEST_F(SecantStepTest, PollsForEscOnEveryStep) {
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    // The secant through (0, 2) and (1, 1) has slope -1 and meets zero at 1 + 1 = 2.
    State s = Step(1, {1, 1, 0, 2, 0, 0, 0, 0, false});
    EXPECT_EQ(platform_.keyMessagesTaken, 1);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(s.x, 2);  // the step itself still completes; the caller tests ErrorCode
}

}  // namespace
}  // namespace qel
