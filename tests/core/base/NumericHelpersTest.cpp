#include <gtest/gtest.h>
#include <cfenv>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class NumericHelpersTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Without this, the time of a poll in an earlier test could fall within the 250 ms limit
        // and make the first poll of this one do nothing.
        LastEscapePollTick = EscapePollNever;
    }
};

constexpr Extended Pi = std::numbers::pi_v<long double>;

TEST_F(NumericHelpersTest, KeyProbesReadTheHeldKeyOnly) {
    struct Case { bool shift, ctrl, esc; };
    // One key at a time, so a probe that reads the wrong key is caught; the last case has them all
    // up.
    for (Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true},
                   Case{false, false, false}}) {
        platform_.shiftDown = c.shift;
        platform_.ctrlDown = c.ctrl;
        platform_.escDown = c.esc;
        EXPECT_EQ(IsShiftDown(), c.shift);
        EXPECT_EQ(IsCtrlDown(), c.ctrl);
        EXPECT_EQ(IsEscDown(), c.esc);
    }
}

TEST_F(NumericHelpersTest, PowerRealIsZeroForNonPositiveBaseWithoutError) {
    struct Case { Extended x, y, expected; };
    const Case cases[] = {
        {0, 2, 0}, {-8, 1.0L / 3, 0}, {-2, 2, 0},  // no sign magic for negative bases
        {8, 1.0L / 3, 2}, {2, 10, 1024}, {10, -2, 0.01L},
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        // The tolerance is relative to the expected value, so where that is 0 the result must be
        // exactly 0.
        EXPECT_NEAR(static_cast<double>(PowerReal(c.x, c.y)), static_cast<double>(c.expected),
                    1e-15 * std::fabs(static_cast<double>(c.expected)))
            << c.x << "^" << c.y;
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(NumericHelpersTest, PowerIntMultipliesOrDividesRepeatedly) {
    struct Case { int32_t n; Extended x, expected; };
    // The count comes first, then the base. A count of 0 gives 1 for any base, 0 included. INT_MIN
    // has no positive counterpart in 32 bits, so it can't simply be negated: -1 to that even count
    // is 1, and 2 to it underflows to 0.
    const Case cases[] = {
        {-2, 2, 0.25L}, {0, 7.5L, 1}, {0, 0, 1}, {0, -3, 1}, {3, -2, -8}, {-3, -2, -0.125L},
        {1, 0.1L, 0.1L}, {INT_MAX, 1, 1}, {INT_MAX, -1, -1}, {INT_MIN, -1, 1}, {INT_MIN, 2, 0},
        {INT_MAX, 0.5L, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PowerInt(c.n, c.x), c.expected) << c.x << "^" << c.n;
    }
    // Large counts agree with the library power to rounding.
    EXPECT_NEAR(static_cast<double>(PowerInt(200000, 1.000001L)),
                static_cast<double>(std::pow(1.000001L, 200000.0L)), 1e-9);
    // A negative count of a zero base divides by zero and gives infinity; it is not caught as an
    // error.
    EXPECT_TRUE(std::isinf(PowerInt(-5, 0)));
}

TEST_F(NumericHelpersTest, GuardedFunctionsReportDomainErrors) {
    struct Case { const char* name; Extended (*fn)(Extended); Extended x, expected; int32_t error; };
    // On an error the result is 1, a value the calculation can go on with. There is no tolerance
    // around the limits: even -1E-30 is refused by SafeSqrt, while 0 is accepted.
    const Case cases[] = {
        {"SafeLn", SafeLn, 0, 1, ErrLogOfNonPositive},
        {"SafeLn", SafeLn, -1, 1, ErrLogOfNonPositive},
        {"SafeLn", SafeLn, std::numbers::e_v<long double>, 1, 0},
        {"SafeSqrt", SafeSqrt, -1E-30L, 1, ErrSqrtOfNegative},
        {"SafeSqrt", SafeSqrt, 0, 0, 0},
        {"SafeSqrt", SafeSqrt, 2.25L, 1.5L, 0},
        {"SafeExp", SafeExp, 12000, 1, ErrFaultInvalidOperation},  // beyond the extended range (about e^11356)
        {"SafeExp", SafeExp, INFINITY, 1, ErrFaultInvalidOperation},
        {"SafeExp", SafeExp, 0, 1, 0},
        {"SafeExp", SafeExp, -20000, 0, 0},   // underflow is no error
        {"SafeExp", SafeExp, 11357, 1, ErrFaultInvalidOperation},  // just past the largest extended value
        {"SafeExp", SafeExp, NAN, 1, ErrFaultInvalidOperation},
    };
    for (const Case& c : cases) {
        // ErrorCode is global, so the error of one case would otherwise still be there in the
        // next.
        ErrorCode = 0;
        EXPECT_EQ(c.fn(c.x), c.expected) << c.name << "(" << c.x << ")";
        EXPECT_EQ(ErrorCode, c.error) << c.name << "(" << c.x << ")";
    }
    ErrorCode = 0;
    // A double ends near e^709, so these two fail as soon as the calculation drops to double
    // precision.
    EXPECT_EQ(SafeExp(11000), std::exp(11000.0L));  // above the double range, within extended
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(SafeExp(11356), std::exp(11356.0L));  // the largest whole power that fits
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(NumericHelpersTest, SafeExpNeitherRaisesNorLowersTheCallersFaultFlags) {
    // A residual with exp is evaluated inside a sweep that tests the flags once at its
    // end: SafeExp must leave no fault flag of its own, in range or out of it, and keep
    // one the caller had raised.
    constexpr int Faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    // Faults leaves out underflow and inexact, so -20000 may set those two. The other arguments
    // cover both sides of the upper limit, infinity and not-a-number.
    const Extended arguments[] = {-11000, 1, 11000, 11356, 11357, 12000, -20000, INFINITY, NAN};
    for (const Extended x : arguments) {
        std::feclearexcept(FE_ALL_EXCEPT);
        ErrorCode = 0;
        // The result doesn't matter here, only the flags left behind.
        SafeExp(x);
        EXPECT_EQ(std::fetestexcept(Faults), 0) << x;
        // Plays the caller's own fault, of a kind an exponential doesn't raise. After the call
        // exactly this flag must be set: clearing all flags inside SafeExp would lose it, and
        // leaving an overflow would add one.
        std::feraiseexcept(FE_DIVBYZERO);
        SafeExp(x);
        EXPECT_EQ(std::fetestexcept(Faults), FE_DIVBYZERO) << x;
    }
    // Flags and ErrorCode outlive the test, so both are put back.
    std::feclearexcept(FE_ALL_EXCEPT);
    ErrorCode = 0;
}

TEST_F(NumericHelpersTest, Log10UsesTheRoundedDivisorOfStoredFits) {
    // ln 10 / 2.3025851 = 0.99999999696 with the rounded divisor, not 1.
    EXPECT_NEAR(static_cast<double>(Log10Ext(10)), 0.99999999696, 1e-11);
    EXPECT_NEAR(static_cast<double>(Log10Ext(1E6L)), 6 * 0.99999999696, 1e-10);
    // ln 1 is exactly 0, so here the divisor has no effect.
    EXPECT_EQ(Log10Ext(1), 0);
}

TEST_F(NumericHelpersTest, SignMinMaxAndSwaps) {
    EXPECT_EQ(SignOfInteger(-5), -1);
    EXPECT_EQ(SignOfInteger(INT_MIN), -1);
    // Zero counts as positive: the result is -1 or 1, never 0.
    EXPECT_EQ(SignOfInteger(0), 1);
    EXPECT_EQ(SignOfInteger(7), 1);
    EXPECT_EQ(MinExtended(-1, 2), -1);
    EXPECT_EQ(MinExtended(3, -InfiniteValue), -InfiniteValue);
    EXPECT_EQ(MaxExtended(-1, 2), 2);
    // BlankValue is an ordinary number to these functions and lies below InfiniteValue.
    EXPECT_EQ(MaxExtended(BlankValue, InfiniteValue), InfiniteValue);
    int32_t a = 1, b = -2;
    SwapIntegers(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
    // At the two limits a swap by adding and subtracting in 16 bits would overflow.
    int16_t c = 32767, d = -32768;
    SwapSmallInts(c, d);
    EXPECT_EQ(c, -32768);
    EXPECT_EQ(d, 32767);
}

TEST_F(NumericHelpersTest, RectangularToPolarKeepsTheAngleInMinusPiToPi) {
    struct Case { Extended x, y, magnitude, angle; };
    // An angle within 1E-7 of -pi is turned positive, so points on the negative x axis give the
    // same angle whatever the sign of a tiny y. With y = -1E-6 the angle is outside that band and
    // stays negative; its magnitude is the root of 1 + 1E-12, about 1 + 5E-13.
    const Case cases[] = {
        {-1, 0, 1, Pi},               // +pi, not -pi
        {-1, -0.0L, 1, Pi},           // atan2 gives -pi here
        {-1, -1E-9L, 1, Pi - 1E-9L},  // within 1E-7 of -pi: its absolute value
        {-1, -1E-6L, 1 + 5E-13L, -Pi + 1E-6L},
        {1, 1, std::sqrt(2.0L), Pi / 4},
        {0, -2, 2, -Pi / 2},
        {-3, -4, 5, std::atan2(-4.0L, -3.0L)},
    };
    for (const Case& c : cases) {
        // Neither start value is expected in any case, so an output that is never written fails
        // the check.
        Extended magnitude = -1, angle = -1;
        RectangularToPolar(magnitude, angle, c.x, c.y);
        EXPECT_NEAR(static_cast<double>(magnitude), static_cast<double>(c.magnitude), 1e-15) << c.x << "," << c.y;
        EXPECT_NEAR(static_cast<double>(angle), static_cast<double>(c.angle), 1e-15) << c.x << "," << c.y;
    }
    // Values whose squares overflow the extended range still give a finite magnitude.
    Extended magnitude, angle;
    // The square of 3E3000 is 9E6000, while the extended range ends near 1E4932. The magnitude
    // must therefore be found without squaring the raw values; 3, 4 and 5 make the answer 5E3000.
    RectangularToPolar(magnitude, angle, 3E3000L, 4E3000L);
    // Divided before the cast, since 5E3000 does not fit in a double.
    EXPECT_NEAR(static_cast<double>(magnitude / 5E3000L), 1.0, 1e-15);
}

TEST_F(NumericHelpersTest, PolarToRectangularInvertsRectangularToPolar) {
    // Covers a point in each of two quadrants, the negative x axis, where the angle is set to +pi,
    // and the origin, which must come back as 0, 0.
    const Extended points[][2] = {{3, -4}, {-2, 0.5L}, {-1, 0}, {0, 0}};
    for (const auto& p : points) {
        Extended magnitude, angle, x, y;
        RectangularToPolar(magnitude, angle, p[0], p[1]);
        PolarToRectangular(x, y, magnitude, angle);
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(p[0]), 1e-15);
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(p[1]), 1e-15);
    }
}

TEST_F(NumericHelpersTest, ReplaceAllTextReplacesEveryOccurrenceAndTerminates) {
    struct Case { std::string search, replacement, text; int32_t maxLen; std::string expected; };
    const std::string ff(1, '\xFF');
    // A replacement can form the search text anew, and that is replaced too: x++++y shrinks to
    // x+++y, x++y and x+y. a==<<b takes four steps: a=<=<b, a<==<b, a<=<=b, a<<==b. If the
    // replacement itself contains the search text, inserted text is passed over, so each original
    // a in banana is doubled just once.
    const Case cases[] = {
        // The pairs the compiler passes.
        {"**", "^", "a**2**3", 255, "a^2^3"},
        {"--", "+", "x---y", 255, "x+-y"},
        {"++", "+", "x++++y", 255, "x+y"},                 // searched again from the start
        {"+-", "-", "a+-b-+c", 255, "a-b-+c"},
        {"=<", "<=", "a==<<b", 255, "a<<==b"},             // reorders, needs several passes
        {"..", ff, "x[1..3]", 255, "x[1" + ff + "3]"},
        {ff, "..", "x[1" + ff + "3]", 255, "x[1..3]"},
        {"#$", "$", "#$#$a", 255, "$$a"},
        // A replacement that contains the search text must not loop for ever.
        {"a", "aa", "banana", 255, "baanaanaa"},
        {"ab", "xaby", "abab", 255, "xabyxaby"},
        {"a", "aaaa", "aaa", 5, "aaaaa"},                   // cut to maxLen as it grows
        // Nothing to do.
        {"", "x", "abc", 255, "abc"},
        {"zz", "y", "abc", 255, "abc"},
        {"b", "bbbbbbbb", "abc", 0, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Works in place, so each case starts from its own copy. The limit also holds when nothing
        // is replaced: with a length of 0, abc becomes empty.
        ReplaceAllText(c.search, c.replacement, text, c.maxLen);
        EXPECT_EQ(text, c.expected) << "'" << c.search << "' -> '" << c.replacement << "' in '" << c.text << "'";
    }
}

TEST_F(NumericHelpersTest, ReplaceAllTextWithSelfContainingReplacementOnLongText) {
    std::string text(255, 'a');
    // Doubling every character would give 510; the text starts at the limit, so each insertion
    // pushes the tail out.
    ReplaceAllText("a", "ab", text, 255);
    // Each original 'a' that still fits is followed by its 'b'; the tail is cut.
    ASSERT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 6), "ababab");
}

TEST_F(NumericHelpersTest, PollEscapeKeyTakesAnEscKeyDownAsAbort) {
    // True marks a key going down. Only that aborts; the release of Esc is dropped like any other
    // key.
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    PollEscapeKey();
    EXPECT_EQ(platform_.keyMessagesTaken, 1);
    // A cancel shows in two places, the abort flag and the error code, and both must be set.
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    // The time of the poll is kept, and the next call measures its 250 ms from it.
    EXPECT_EQ(LastEscapePollTick, static_cast<int32_t>(platform_.tick));
}

TEST_F(NumericHelpersTest, PollEscapeKeyDiscardsOtherKeysWithoutAbort) {
    const platform::KeyMessage others[] = {{false, platform::Key::Esc}, {true, platform::Key::Shift},
                                           {false, platform::Key::Ctrl}};
    for (const auto& m : others) {
        platform_.keyQueue.push_back(m);
        // Moves well past the 250 ms limit, so that each call takes its one message.
        platform_.tick += 1000;
        PollEscapeKey();
    }
    EXPECT_EQ(platform_.keyMessagesTaken, 3);
    EXPECT_TRUE(platform_.keyQueue.empty());
    EXPECT_EQ(AbortRequested, 0);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(NumericHelpersTest, PollEscapeKeyLooksAtMostEvery250Ms) {
    // Shift is queued ahead of Esc. Since a poll takes a single message, the Esc behind it has to
    // wait for the next poll, which makes the limit visible.
    platform_.keyQueue.push_back({true, platform::Key::Shift});
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    PollEscapeKey();
    EXPECT_EQ(platform_.keyMessagesTaken, 1);
    // One millisecond short of the limit: the call returns without touching the queue.
    platform_.tick += 249;
    PollEscapeKey();
    EXPECT_EQ(platform_.keyMessagesTaken, 1);  // the second call within 250 ms takes nothing
    EXPECT_EQ(AbortRequested, 0);
    EXPECT_EQ(ErrorCode, 0);
    // 249 + 1 = 250, so the limit itself already allows a new poll.
    platform_.tick += 1;  // 250 ms after the first poll
    PollEscapeKey();
    EXPECT_EQ(platform_.keyMessagesTaken, 2);
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

TEST_F(NumericHelpersTest, PollEscapeKeyReportsAnAbortButtonPressWithoutKeys) {
    // The flag alone is enough: with an empty queue the poll must still turn it into an error code
    // that the calculation sees.
    AbortRequested = 1;  // set by an Abort button
    PollEscapeKey();
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

TEST_F(NumericHelpersTest, PollEscapeKeyPollsAfterTheTickCountWraps) {
    // 256 ms before the 32-bit count wraps. The tick set below is 512 ms after the wrap, so 768 ms
    // have passed, more than the limit. A plain comparison of the two ticks would take the new one
    // for earlier and stop polling.
    platform_.tick = 0xFFFFFF00u;
    PollEscapeKey();
    platform_.tick = 0x00000200u;  // wrapped: a long time later in unsigned terms
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    PollEscapeKey();
    EXPECT_EQ(platform_.keyMessagesTaken, 1);
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

}  // namespace
}  // namespace qel
