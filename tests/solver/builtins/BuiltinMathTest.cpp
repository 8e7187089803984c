/*
 * Calls the built-in mathematical functions directly, without the interpreter, and checks values,
 * error codes and fault flags. The helpers Single and Member clear ErrorCode and then call the
 * single-opcode functions or the one-argument family; the list, unit-system, random and convert
 * functions are called as they are. The tests pin down a common pattern: an argument outside the
 * domain sets ErrorCode and still gives a defined result, without a floating-point fault. Angle
 * results depend on the global UnitSettings, so a test that checks them picks degrees or radians
 * first. The conversion tests have their own fixture with a unit list and pooled texts.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/units/UnitFixtures.h"
#include "solver/builtins/BuiltinMath.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
// More precise than the functions' own QuarterTurn, 1.570796326795, which is about 1E-13 larger
// than pi/2. Expected values built from Pi need a tolerance wherever that constant enters.
constexpr Extended Pi = std::numbers::pi_v<long double>;
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

class BuiltinMathTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    // The two settings belong together: AngleFactor scales the angles, while Radians is the flag
    // that UnitSystemFunction reports. Setting just one would leave them contradicting each other.
    static void UseDegrees() {
        UnitSettings.Radians = 0;
        UnitSettings.AngleFactor = 0.017453293L;
    }
    static void UseRadians() {
        UnitSettings.Radians = 1;
        UnitSettings.AngleFactor = 1;
    }
    static Extended Single(TTokenCode op, Extended x) {
        ErrorCode = 0;
        return SingleArgumentFunction(op, x);
    }
    static Extended Member(int32_t sub, Extended x) {
        ErrorCode = 0;
        return OneArgumentFunction(sub, x);
    }
};

TEST_F(BuiltinMathTest, AngleFunctionsFollowTheAngleMode) {
    struct Case { bool degrees; TTokenCode op; Extended x, expected, tolerance; };
    // The degree factor 0.017453293 is 2.75E-8 larger than pi/180 relative, which the
    // inverse functions show in their seventh digit.
    const Case cases[] = {
        {true, OpcodeSin, 90, 1, 1E-14L},
        {false, OpcodeSin, 90, std::sin(90.0L), 1E-18L},
        {true, OpcodeCos, 180, -1, 1E-14L},
        {true, OpcodeCos, 60, 0.5L, 1E-7L},        // the angle factor has 8 digits
        {false, OpcodeCos, Pi, -1, 1E-18L},
        {true, OpcodeTan, 45, 1, 1E-7L},
        {false, OpcodeTan, Pi / 4, 1, 1E-18L},
        {true, OpcodeArcSin, 0.5L, 30, 1E-6L},
        {false, OpcodeArcSin, 0.5L, Pi / 6, 1E-18L},
        {true, OpcodeArcCos, 0.5L, 60, 2E-6L},
        {false, OpcodeArcCos, -0.5L, 2 * Pi / 3, 1E-12L},  // the quarter turn has 13 digits
        {true, OpcodeArcTan, 1, 45, 2E-6L},
        {false, OpcodeArcTan, -1, -Pi / 4, 1E-18L},
    };
    for (const Case& c : cases) {
        // The mode is set for every case, so the order of the table does not matter.
        if (c.degrees) UseDegrees();
        else UseRadians();
        const Extended v = Single(c.op, c.x);
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
            << "opcode " << c.op << " of " << static_cast<double>(c.x) << (c.degrees ? " deg" : " rad");
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(BuiltinMathTest, TanIsInfiniteOnlyAtTheQuarterTurnItself) {
    EXPECT_EQ(TanOfRadians(QuarterTurn), InfiniteValue);
    UseRadians();
    // The literal equals QuarterTurn exactly; the infinite result depends on equality, not on
    // being close.
    EXPECT_EQ(Single(OpcodeTan, 1.570796326795L), InfiniteValue);
    // 90 degrees times the 8-digit factor misses the quarter turn: large but finite.
    UseDegrees();
    // 90 * 0.017453293 = 1.57079637 lies 4.3E-8 beyond the quarter turn, so the tangent is about
    // -2.3E7. It is negative, which is why its absolute value is compared.
    const Extended t = Single(OpcodeTan, 90);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_GT(std::fabs(t), 1E6L);
    EXPECT_LT(std::fabs(t), InfiniteValue);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(BuiltinMathTest, OnlyTheAngleFunctionsMarkTheUnitSettingsAsUsed) {
    for (TTokenCode op : {OpcodeSin, OpcodeCos, OpcodeTan, OpcodeArcSin, OpcodeArcCos, OpcodeArcTan}) {
        // The marker stays set once a function has set it, so it is cleared before each call. The
        // argument 0.5 is inside the domain of all the functions listed.
        PropertyFunctionsUsed = 0;
        Single(op, 0.5L);
        EXPECT_EQ(PropertyFunctionsUsed, 1) << op;
    }
    for (TTokenCode op : {OpcodeExp, OpcodeLog10, OpcodeLn, OpcodeSqrt, OpcodeAbs, OpcodeSinh, OpcodeCosh,
                          OpcodeTanh}) {
        PropertyFunctionsUsed = 0;
        Single(op, 0.5L);
        EXPECT_EQ(PropertyFunctionsUsed, 0) << op;
    }
}

TEST_F(BuiltinMathTest, ElementaryValues) {
    struct Case { TTokenCode op; Extended x, expected, tolerance; };
    // SINH(1E-20) guards small arguments: in extended precision e^1E-20 rounds to 1, so the plain
    // formula (e^x - e^-x) / 2 would give 0. A zero tolerance asks for the same double.
    const Case cases[] = {
        {OpcodeExp, 1, std::numbers::e_v<long double>, 1E-18L},
        {OpcodeExp, -20000, 0, 0},
        {OpcodeExp, 0, 1, 0},
        {OpcodeLog10, 1000, 3, 0},
        {OpcodeLog10, 10, 1, 0},
        {OpcodeLog10, 1E-300L, -300, 1E-16L},
        {OpcodeLog10, 2, 0.30102999566398119521L, 1E-19L},
        {OpcodeLn, std::numbers::e_v<long double>, 1, 1E-18L},
        {OpcodeSqrt, 2.25L, 1.5L, 0},
        {OpcodeSqrt, 0, 0, 0},
        {OpcodeAbs, -3.5L, 3.5L, 0},
        {OpcodeSinh, 1, 1.1752011936438014569L, 1E-18L},
        {OpcodeSinh, 1E-20L, 1E-20L, 1E-38L},
        {OpcodeSinh, -2, -3.6268604078470187677L, 1E-17L},
        {OpcodeCosh, 1, 1.5430806348152437785L, 1E-18L},
        {OpcodeCosh, -1, 1.5430806348152437785L, 1E-18L},
        {OpcodeTanh, 0.5L, 0.46211715726000975850L, 1E-18L},
        {OpcodeTanh, -10000, -1, 0},
        // Bounded by 1: no argument is too large for it.
        {OpcodeTanh, 20000, 1, 0},
        {OpcodeTanh, -1E4000L, -1, 0},
    };
    for (const Case& c : cases) {
        const Extended v = Single(c.op, c.x);
        // Both sides are narrowed to double first. For values near 1 a tolerance of 1E-18
        // therefore means the same double, since neighbouring doubles there are at least 1.1E-16
        // apart.
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
            << "opcode " << c.op << " of " << static_cast<double>(c.x);
        EXPECT_EQ(ErrorCode, 0) << "opcode " << c.op << " of " << static_cast<double>(c.x);
    }
    // 10000 itself is still accepted. The result, about 1E4343, is finite only in extended
    // precision.
    EXPECT_TRUE(std::isfinite(Single(OpcodeExp, 10000)));
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
    // Far below the limit e^x is a number of the range down to about e^-11355: the
    // square of e^(x/2), taken where nothing is near the range's end, to 1E-15.
    for (const Extended x : {-10000.5L, -10500.0L, -11000.0L, -11300.0L}) {
        // For x = -11300 this is e^-5650, well inside the range, and its square is the expected
        // value.
        const Extended half = std::exp(x / 2);
        const Extended v = Single(OpcodeExp, x);
        // The quotient is near 1 and survives narrowing to double; v itself would become 0.
        EXPECT_NEAR(static_cast<double>(v / (half * half)), 1.0, 1E-15) << static_cast<double>(x);
        EXPECT_EQ(ErrorCode, 0);
    }
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

// Arguments outside a function's domain: the message, a defined result, no fault.
TEST_F(BuiltinMathTest, DomainErrorsGiveTheirMessagesAndAResult) {
    UseRadians();
    struct Case { TTokenCode op; Extended x; int32_t error; Extended result; };
    // ARCSIN and ARCCOS answer as if the argument were moved to the nearer end of [-1, 1], so
    // ARCCOS(-3) is two quarter turns. The 0.5 and -0.5 are what the formulas (e^x - e^-x) / 2 and
    // (e^x + e^-x) / 2 give when the refused exponential counts as 1 and the other one is 0:
    // SINH(-20000) = (0 - 1) / 2.
    const Case cases[] = {
        {OpcodeExp, 20000, ErrNumberTooLarge, 1},
        {OpcodeExp, 1E4000L, ErrNumberTooLarge, 1},
        {OpcodeLn, 0, ErrLogOfNonPositive, 1},
        {OpcodeLn, -1, ErrLogOfNonPositive, 1},
        {OpcodeLog10, 0, ErrLogOfNonPositive, 1},
        {OpcodeLog10, -5, ErrLogOfNonPositive, 1},
        {OpcodeSqrt, -1, ErrSqrtOfNegative, 1},
        {OpcodeArcSin, 2, ErrArcSinArgument, QuarterTurn},
        {OpcodeArcSin, -1.0000001L, ErrArcSinArgument, -QuarterTurn},
        {OpcodeArcCos, 1.5L, ErrArcSinArgument, 0},
        {OpcodeArcCos, -3, ErrArcSinArgument, 2 * QuarterTurn},
        {OpcodeSinh, 20000, ErrNumberTooLarge, 0.5L},
        {OpcodeSinh, -20000, ErrNumberTooLarge, -0.5L},
        {OpcodeCosh, -20000, ErrNumberTooLarge, 0.5L},
    };
    for (const Case& c : cases) {
        const Extended v = Single(c.op, c.x);
        EXPECT_EQ(ErrorCode, c.error) << "opcode " << c.op << " of " << static_cast<double>(c.x);
        // Exact comparison works because radians are in force; an angle factor would bring in
        // rounding.
        EXPECT_EQ(v, c.result) << "opcode " << c.op << " of " << static_cast<double>(c.x);
    }
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

TEST_F(BuiltinMathTest, ArcSinAndArcCosAtTheEndsOfTheirDomain) {
    UseRadians();
    struct Case { TTokenCode op; Extended x, expected; };
    // The results are compared exactly: 3.14159265359 is twice the 13-digit quarter turn, not the
    // nearest value to pi.
    const Case cases[] = {
        {OpcodeArcSin, 1, QuarterTurn}, {OpcodeArcSin, -1, -QuarterTurn}, {OpcodeArcSin, 0, 0},
        {OpcodeArcCos, 1, 0}, {OpcodeArcCos, -1, 3.14159265359L}, {OpcodeArcCos, 0, QuarterTurn},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Single(c.op, c.x), c.expected) << "opcode " << c.op << " of " << static_cast<double>(c.x);
        EXPECT_EQ(ErrorCode, 0);
    }
    UseDegrees();
    // The quarter turn divided by 0.017453293 is 89.9999975, about 2.5E-6 short of 90.
    EXPECT_NEAR(static_cast<double>(Single(OpcodeArcSin, 1)), 90, 1E-5);
}

TEST_F(BuiltinMathTest, OneArgumentFamilyValues) {
    struct Case { int32_t sub; Extended x, expected, tolerance; };
    // At 1E3000 the square of x, 1E6000, exceeds the extended range, so the inverse hyperbolic
    // functions are expected to equal ln(2x) = 3000 ln 10 + ln 2. ARCSINH and ARCTANH of 1E-30
    // must return the argument itself, where a logarithm of 1 plus something that small would give
    // 0. ARCSINH(-1E10) guards against x + sqrt(x^2 + 1) cancelling for negative x. STEP is 1 at 0
    // itself.
    const Case cases[] = {
        {SubRound, 2.6L, 3, 0}, {SubRound, -2.6L, -3, 0}, {SubRound, 2.4L, 2, 0},
        // Halfway between two whole numbers: the even one, as the help says.
        {SubRound, 2.5L, 2, 0}, {SubRound, 3.5L, 4, 0}, {SubRound, -2.5L, -2, 0}, {SubRound, 0.5L, 0, 0},
        {SubRound, -3.5L, -4, 0},
        {SubTrunc, 2.9L, 2, 0}, {SubTrunc, -2.9L, -2, 0}, {SubTrunc, 0.5L, 0, 0},
        // Beyond the 64-bit integers every extended value is whole already.
        {SubTrunc, 1E30L, 1E30L, 0}, {SubTrunc, -1E30L, -1E30L, 0},
        {SubArcCosh, 1, 0, 0}, {SubArcCosh, 2, 1.3169578969248167086L, 1E-18L},
        {SubArcCosh, 1E3000L, 3000 * std::numbers::ln10_v<long double> + std::numbers::ln2_v<long double>, 1E-15L},
        {SubArcSinh, 1, 0.88137358701954302523L, 1E-18L},
        {SubArcSinh, -1, -0.88137358701954302523L, 1E-18L},
        {SubArcSinh, -1E10L, -23.718998110500402153L, 1E-17L},
        {SubArcSinh, 1E3000L, 3000 * std::numbers::ln10_v<long double> + std::numbers::ln2_v<long double>, 1E-15L},
        {SubArcSinh, 1E-30L, 1E-30L, 1E-48L},
        {SubArcTanh, 0.5L, 0.54930614433405484570L, 1E-18L},
        {SubArcTanh, -0.5L, -0.54930614433405484570L, 1E-18L},
        {SubArcTanh, 1E-30L, 1E-30L, 1E-48L},
        {SubErf, 0.5L, 0.5204998778L, 1E-10L}, {SubErfc, 0.5L, 0.4795001222L, 1E-10L},
        {SubErf, 5, 1, 2E-12L}, {SubErf, -5, -1, 2E-12L}, {SubErfc, -5, 2, 2E-12L},
        {SubStep, 0, 1, 0}, {SubStep, 3, 1, 0}, {SubStep, -1E-30L, 0, 0},
    };
    for (const Case& c : cases) {
        const Extended v = Member(c.sub, c.x);
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
            << "sub-code " << c.sub << " of " << static_cast<double>(c.x);
        EXPECT_EQ(ErrorCode, 0) << "sub-code " << c.sub << " of " << static_cast<double>(c.x);
    }
    // Squaring 1E3000 anywhere on the way would have raised FE_OVERFLOW, even with a correct final
    // value.
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

TEST_F(BuiltinMathTest, ArcCoshAndArcTanhOutsideTheirDomain) {
    struct Case { int32_t sub; Extended x; int32_t error; };
    // ARCCOSH accepts its end point 1, so 0.9999999 is tested just below it. ARCTANH grows without
    // limit at 1 and -1, so those two are refused themselves. A NaN is refused as well.
    const Case cases[] = {
        {SubArcCosh, 0.5L, ErrArcCoshArgument}, {SubArcCosh, -2, ErrArcCoshArgument},
        {SubArcCosh, 0.9999999L, ErrArcCoshArgument}, {SubArcCosh, NaN, ErrArcCoshArgument},
        {SubArcTanh, 1, ErrArcTanhArgument}, {SubArcTanh, -1, ErrArcTanhArgument},
        {SubArcTanh, 7, ErrArcTanhArgument},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Member(c.sub, c.x), 1) << "sub-code " << c.sub << " of " << static_cast<double>(c.x);
        EXPECT_EQ(ErrorCode, c.error) << "sub-code " << c.sub << " of " << static_cast<double>(c.x);
        // Ties these errors to the group for which evaluation stops, so the 1 returned with them
        // is just a placeholder.
        EXPECT_TRUE(MathErrorStopsEvaluation(ErrorCode));
    }
}

TEST_F(BuiltinMathTest, OnlyTheLogSqrtAndHyperbolicInverseErrorsStopAtOnce) {
    for (int32_t code : {ErrLogOfNonPositive, ErrSqrtOfNegative, ErrArcCoshArgument, ErrArcTanhArgument}) {
        EXPECT_TRUE(MathErrorStopsEvaluation(code)) << code;
    }
    // 0, meaning no error, has to be in this group, or a successful call would count as a reason
    // to stop. ARCSIN's error belongs here too, and its result is the value at the nearer end of
    // the domain.
    for (int32_t code : {ErrArcSinArgument, ErrBesselArgument, ErrNumberTooLarge, ErrRandomOutsideRoutine, 0}) {
        EXPECT_FALSE(MathErrorStopsEvaluation(code)) << code;
    }
}

TEST_F(BuiltinMathTest, UnknownCodesAreSyntaxErrors) {
    EXPECT_EQ(Single(234, 1), 0);
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
    // The text and table members of the one-argument family, and codes of no member.
    for (int32_t sub : {0, SubStringVal, SubStringOf, SubLowerCase, SubUpperCase, SubTableRowCount, -1, 1000}) {
        EXPECT_FALSE(IsOneArgumentMathSubCode(sub)) << sub;
        Member(sub, 1);
        EXPECT_EQ(ErrorCode, ErrMissingOperator) << sub;
    }
    for (int32_t sub : {SubRound, SubTrunc, SubArcCosh, SubArcSinh, SubArcTanh, SubErf, SubErfc, SubStep})
        EXPECT_TRUE(IsOneArgumentMathSubCode(sub)) << sub;
}

TEST_F(BuiltinMathTest, ListFunctions) {
    struct Case { int32_t sub; std::vector<Extended> values; Extended expected; };
    // The negative lists catch a running minimum or maximum that starts at 0 and not at the first
    // value: MAX(-7, -9) would then give 0. MIN(3, 1, 2) would fail in the same way.
    const Case cases[] = {
        {SubAverage, {1, 2, 3, 4}, 2.5L},
        {SubMin, {3, 1, 2}, 1},
        {SubMin, {-5}, -5},
        {SubMax, {3, 1, 2}, 3},
        {SubMax, {2, 2, 2}, 2},
        {SubMax, {-7, -9}, -7},
        {SubSum, {1.5L, 2.5L, -1}, 3},
        {SubAverage, {-2}, -2},
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        EXPECT_EQ(ListFunction(c.sub, c.values.data(), static_cast<int32_t>(c.values.size())), c.expected)
            << "sub-code " << c.sub;
        EXPECT_EQ(ErrorCode, 0);
    }
    const Extended one = 1;
    // The first two pairs have a valid sub-code but a count below 1, which must be refused before
    // AVERAGE could divide by it. The last two have a valid count but no such sub-code.
    for (auto [sub, count] : {std::pair{SubMin, 0}, std::pair{SubAverage, -1}, std::pair{5, 1}, std::pair{0, 1}}) {
        ErrorCode = 0;
        EXPECT_EQ(ListFunction(sub, &one, count), 0);
        EXPECT_EQ(ErrorCode, ErrMissingOperator) << sub << " " << count;
    }
}

TEST_F(BuiltinMathTest, UnitSystemMatchesTheCurrentSettings) {
    struct Case {
        uint8_t system, molar, absolute, pressure, radians;
        std::vector<int> matching;  // codes 1..14 that give 1
    };
    // Each row matches five codes, one from each group: 1-2 unit system, 3-4 basis, 5-6 angle
    // mode, 7-10 pressure, 11-14 temperature scale. The last two groups depend on the unit system
    // as well: PressureUnit 0 matches 7 in SI but 9 in English units, and AbsoluteTemperature 0
    // matches 11 or 13.
    const Case cases[] = {
        {0, 0, 0, 0, 0, {1, 3, 5, 7, 11}},    // SI, mass, C, kPa, degrees
        {0, 1, 1, 1, 1, {1, 4, 6, 8, 12}},    // SI, molar, K, bar, radians
        {1, 0, 0, 0, 1, {2, 3, 6, 9, 13}},    // English, mass, F, psia, radians
        {1, 1, 1, 1, 0, {2, 4, 5, 10, 14}},   // English, molar, R, atm, degrees
    };
    for (const Case& c : cases) {
        UnitSettings.UnitSystem = c.system;
        UnitSettings.MolarBasis = c.molar;
        UnitSettings.AbsoluteTemperature = c.absolute;
        UnitSettings.PressureUnit = c.pressure;
        UnitSettings.Radians = c.radians;
        // All 14 codes are tried for each row, so a code that matches when it should not is caught
        // too.
        for (int code = 1; code <= 14; ++code) {
            const bool expected = std::find(c.matching.begin(), c.matching.end(), code) != c.matching.end();
            EXPECT_EQ(UnitSystemFunction(code), expected ? 1 : 0)
                << "code " << code << " with system " << int(c.system);
        }
    }
    for (Extended code : {0.0L, 15.0L, -3.0L, NaN}) EXPECT_EQ(UnitSystemFunction(code), 0);
}

TEST_F(BuiltinMathTest, RandomOnlyInsideRoutines) {
    // The last argument is the routine number; 0 stands for outside any routine and gives
    // FailureValue with the error.
    EXPECT_EQ(RandomFunction(0, 5, 0), FailureValue);
    EXPECT_EQ(ErrorCode, ErrRandomOutsideRoutine);
    ErrorCode = 0;
    Extended low = 10, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const Extended r = RandomFunction(2, 5, 3);
        ASSERT_GE(r, 2);
        ASSERT_LT(r, 5);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // Each of these margins is a sixth of the interval. The chance that 2000 even, independent
    // draws all miss one is about (5/6)^2000, or 1E-158, so the checks do not fail by bad luck.
    EXPECT_LT(low, 2.5L);   // the draws spread over the interval
    EXPECT_GT(high, 4.5L);
    // Equal bounds give that bound, although the interval without its upper end would be empty.
    EXPECT_EQ(RandomFunction(7, 7, 1), 7);
    EXPECT_EQ(ErrorCode, 0);
}

class ConvertFunctionTest : public test::UnitListTest {
protected:
    void SetUp() override {
        UnitListTest::SetUp();
        LoadFixture("basic.txt");  // its units and no furlong, whatever the shipped file holds
        // Pool indexes are kept as Extended because ConvertFunction takes its text operands as
        // numbers. "furlong" is pooled although the unit list lacks it, so its test fails on the
        // unit and not on a missing text.
        ft_ = PoolString("ft");
        m_ = PoolString("m");
        furlong_ = PoolString("furlong");
        kg_ = PoolString("kg");
    }
    Extended ft_ = 0, m_ = 0, furlong_ = 0, kg_ = 0;
};

TEST_F(ConvertFunctionTest, TextsFixedAtCompileTimeUseTheCompiledFactor) {
    // The pool need not hold anything: the compiler's factor stands.
    EXPECT_EQ(ConvertFunction(0.3048L, ft_ + FixedTextOffset, m_ + FixedTextOffset), 0.3048L);
    EXPECT_EQ(ConvertFunction(2.5L, 20001, 20002), 2.5L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(ConvertFunctionTest, StringVariablesAreConvertedAtRunTime) {
    struct Case { Extended from, to, expected; };
    // The cases cover the first text alone without the offset, the second alone, both, and a unit
    // converted to itself. Any text without FixedTextOffset makes the conversion run.
    const Case cases[] = {
        {ft_, m_ + FixedTextOffset, 0.3048L},
        {m_ + FixedTextOffset, ft_, 1 / 0.3048L},  // full precision, not the 7-digit display text
        {ft_, m_, 0.3048L},
        {m_, m_, 1},
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        EXPECT_NEAR(static_cast<double>(ConvertFunction(RuntimeConvertFactor, c.from, c.to)),
                    static_cast<double>(c.expected), 1E-15 * static_cast<double>(c.expected));
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(ConvertFunctionTest, UnitErrorsKeepTheirOwnMessage) {
    // A failed conversion returns the neutral factor 1 and reports the reason through ErrorCode.
    EXPECT_EQ(ConvertFunction(RuntimeConvertFactor, furlong_, m_ + FixedTextOffset), 1);
    EXPECT_EQ(ErrorCode, ErrUnknownUnit);
    // The message gives the unit in capitals although the pooled text is in lower case.
    EXPECT_EQ(MessageParams[1], "FURLONG");
    // Clears the whole error state between the calls, so neither the code nor the message
    // parameters of one failure can be taken for those of the next.
    ClearErrorState();
    EXPECT_EQ(ConvertFunction(RuntimeConvertFactor, kg_, m_), 1);
    EXPECT_EQ(ErrorCode, ErrInconsistentUnits);
    ClearErrorState();
    EXPECT_EQ(ConvertFunction(RuntimeConvertFactor, 999, m_), 1);  // no such pool entry
    EXPECT_NE(ErrorCode, 0);
    EXPECT_GT(ErrorCode, 0);
}

TEST_F(ConvertFunctionTest, APendingWarningNeitherStopsTheConversionNorIsLost) {
    // Sets up a warning as an earlier step would leave it. A conversion that took any nonzero
    // ErrorCode for its own failure would return 1 here, and one that cleared the state for good
    // would lose the text, so the value, the code and the message are all checked.
    ErrorCode = WarnComposed;
    MessageText = "earlier warning";
    EXPECT_NEAR(static_cast<double>(ConvertFunction(RuntimeConvertFactor, ft_, m_)), 0.3048, 1E-16);
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(MessageText, "earlier warning");
}

}  // namespace
}  // namespace qel
