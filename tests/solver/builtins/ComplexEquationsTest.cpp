// Complex-mode equations compiled from their text and solved, and CONVERTTEMP.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/settings/Settings.h"
#include "solver/builtins/ComplexMath.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// Each fixture test compiles equations from text, solves them and reads the results back by name;
// a complex unknown comes back as two real variables, its name with _r for the real part and with
// _i for the imaginary part. SetUp puts complex mode and degrees in place before a test runs, and
// tests that need another mode or angle unit overwrite those globals before they solve. The
// complex primitives and the last temperature check are called directly, so there the shared error
// state has to be cleared by hand between expected failures.
constexpr long double kPi = 3.14159265358979323846L;

class ComplexEquationsTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        // The mode is held in two places, the preferences and the main module, so both are set
        // together here and again where a test starts in real mode.
        Preferences.ComplexMode = 1;
        MainModule->ComplexMode = 1;
        UnitSettings.Radians = 0;
        UnitSettings.AngleFactor = DegreesAngleFactor;
    }
    void SolveComplex(const std::string& text) {
        MainModule->ComplexMode = 1;
        Solve(text);
    }
    // The tolerance is absolute and applies to each part separately, so an error in one part
    // cannot hide behind a large value in the other.
    void ExpectComplex(const std::string& name, long double re, long double im, long double tol = 1E-9L) {
        EXPECT_NEAR(static_cast<double>(ValueOf(name + "_r")), static_cast<double>(re), static_cast<double>(tol)) << name;
        EXPECT_NEAR(static_cast<double>(ValueOf(name + "_i")), static_cast<double>(im), static_cast<double>(tol)) << name;
    }
};

TEST_F(ComplexEquationsTest, WorkedValuesSolveFromTheirEquations) {
    // z is 3 - i + 6i - 2i^2 = 5 + 5i, and q divides that product by 3 - i again, which must
    // return 1 + 2i.
    SolveComplex("z = (1 + 2*i) * (3 - i)\r\n"
                 "q = (5 + 5*i) / (3 - i)\r\n"
                 "l = LN(-1)\r\n"
                 "g = LOG10(10*i)\r\n"
                 "c = CIS(90)\r\n"
                 "s = i^2\r\n"
                 "a = ANGLE(1 + i)\r\n"
                 "m = MAGNITUDE(3 + 4*i)\r\n"
                 "k = CONJ(2 + 3*i)\r\n"
                 "e = EXP(i*pi)\r\n"
                 "r = SQRT(-4)\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ExpectComplex("z", 5, 5);
    ExpectComplex("q", 1, 2);
    ExpectComplex("l", 0, kPi);
    // LOG10(10i) is LN(10i) / LN(10) = (LN(10) + i pi/2) / LN(10), so the real part is exactly 1.
    ExpectComplex("g", 1, (kPi / 2) / std::log(10.0L));
    ExpectComplex("c", 0, 1, 1E-9L);
    ExpectComplex("s", -1, 0, 1E-12L);
    // The degree factor is the stored 0.017453293, 1.2E-6 degrees from the exact one.
    ExpectComplex("a", 45, 0, 2E-6L);
    ExpectComplex("m", 5, 0);
    ExpectComplex("k", 2, -3);
    ExpectComplex("e", -1, 0);
    // Both 2i and -2i square to -4; the test pins the root with the positive imaginary part.
    ExpectComplex("r", 0, 2);
}

TEST_F(ComplexEquationsTest, TheComplexDirectiveSwitchesTheModeFromTheText) {
    // Both flags start at 0, so complex results can only come from the directive in the text.
    Preferences.ComplexMode = 0;
    MainModule->ComplexMode = 0;
    Solve("$COMPLEX ON\r\n"
          "z = (1 + 2*i) * (3 - i)\r\n"
          "x * (1 + i) = 2*i\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Preferences.ComplexMode, 1);
    ExpectComplex("z", 5, 5);
    ExpectComplex("x", 1, 1, 1E-6L);
    // Equations compiled in the other mode are not read in this one: the compile
    // stops with the message, and the next one compiles in real mode.
    platform_.shownBoxes.clear();
    Solve("$COMPLEX OFF\r\ny = 2 * 3\r\n");
    // The preference has already changed although this compile stopped, which is why the same text
    // goes through on the second attempt.
    EXPECT_EQ(Preferences.ComplexMode, 0);
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_NE(platform_.shownBoxes.back().text.find("You have changed the complex number mode."), std::string::npos);
    AbortRequested = 0;
    Solve("$COMPLEX OFF\r\ny = 2 * 3\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("y"), 6);
    // In real mode y is a single variable under its own name, with no imaginary companion.
    EXPECT_EQ(Var("y_i"), nullptr);
}

TEST_F(ComplexEquationsTest, AnUnknownSolvesThroughTheComplexProduct) {
    // (x) (1 + i) = 2i has the root x = 1 + i.
    SolveComplex("x * (1 + i) = 2*i\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ExpectComplex("x", 1, 1, 1E-6L);
}

TEST_F(ComplexEquationsTest, AngleInRadianMode) {
    // Replaces the degrees chosen in SetUp, and must come before the solve: ANGLE(1 + i) then
    // gives pi/4 instead of 45, and CIS takes pi/2 where it took 90.
    UnitSettings.Radians = 1;
    UnitSettings.AngleFactor = RadiansAngleFactor;
    SolveComplex("a = ANGLE(1 + i)\r\nc = CIS(pi/2)\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ExpectComplex("a", kPi / 4, 0);
    ExpectComplex("c", 0, 1);
}

TEST_F(ComplexEquationsTest, DivisionByZeroIsAnError) {
    SolveComplex("z = (1 + 2*i) / 0\r\n");
    EXPECT_EQ(ErrorCode, ErrDivisionByZero);
}

TEST(ComplexMathTest, PrimitivesGiveTheirWorkedValues) {
    ClearErrorState();
    const TComplex product = ComplexMultiply({1, 2}, {3, -1});
    EXPECT_EQ(product.Re, 5);
    EXPECT_EQ(product.Im, 5);
    // Zero to the power 2 + i is 0 without an error, even though the logarithm of zero, checked
    // further down, is one.
    const TComplex zeroPower = ComplexPower({0, 0}, {2, 1});
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(zeroPower.Re, 0);
    const TComplex bad = ComplexDivide({1, 2}, {0, 0});
    EXPECT_EQ(ErrorCode, ErrDivisionByZero);
    // A failed division still returns a value, -100 in both parts, so callers have to look at
    // ErrorCode to tell it from a result.
    EXPECT_EQ(bad.Re, -100);
    EXPECT_EQ(bad.Im, -100);
    ClearErrorState();
    ComplexLn({0, 0});
    EXPECT_EQ(ErrorCode, ErrLogOfNonPositive);
    ClearErrorState();
    // sin(i) = i sinh 1; arcsin of it gives i back.
    const TComplex s = ComplexSin({0, 1});
    EXPECT_NEAR(static_cast<double>(s.Im), std::sinh(1.0), 1E-12);
    const TComplex back = ComplexArcSin(s);
    EXPECT_NEAR(static_cast<double>(back.Re), 0, 1E-12);
    EXPECT_NEAR(static_cast<double>(back.Im), 1, 1E-12);
}

class ConvertTempTest : public test::SolvedTextTest {};

TEST_F(ConvertTempTest, ScalesConvertInEquations) {
    // Scale letters may be bare or quoted, in either case. 300 K is 300 * 1.8 = 540 R, 491.67 R is
    // 491.67 / 1.8 = 273.15 K, and -40 is the same on both the F and C scales.
    Solve("f = CONVERTTEMP(C, F, 100)\r\nr = CONVERTTEMP(K, R, 300)\r\nc = CONVERTTEMP('f', 'c', -40)\r\n"
          "k = CONVERTTEMP(R, K, 491.67)\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("f")), 212, 1E-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("r")), 540, 1E-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("c")), -40, 1E-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("k")), 273.15, 1E-12);
}

TEST_F(ConvertTempTest, AScaleThatIsNotOneLetterIsRefused) {
    Solve("f = CONVERTTEMP(Celsius, F, 100)\r\n");
    EXPECT_EQ(ErrorCode, ErrConvertTempScale);
    // Without this the code left by the solve would satisfy the last check even if the direct call
    // reported nothing.
    ClearErrorState();
    // One letter is not enough: X names no scale, so the call returns FailureValue and sets the
    // same error as the long name.
    EXPECT_EQ(ConvertTemperature("C", "X", 1), FailureValue);
    EXPECT_EQ(ErrorCode, ErrConvertTempScale);
}

}  // namespace
}  // namespace qel
