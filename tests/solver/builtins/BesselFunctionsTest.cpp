/*
 * Checks the eight Bessel approximations behind BesselFunction against tabulated values, the
 * standard library's own Bessel functions, identities that tie the functions together, and the
 * edges of their argument ranges. Nearly all calls go through Eval, which resets the global
 * ErrorCode before evaluating, so a test reads ErrorCode straight after the call it concerns. The
 * tolerances are absolute errors worked out by AllowedError or listed beside the check values.
 * Tests that feed in extreme arguments end by looking at the floating-point exception flags, which
 * SetUp clears. The polynomial, modulus and phase helpers are also called directly.
 */
#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "solver/builtins/BesselFunctions.h"
#include "solver/builtins/BuiltinMath.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

// Inexact and underflow are left out on purpose: almost any rounded operation raises the first,
// and e^-x running down to 0 at large x is a proper result here.
constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

class BesselFunctionsTest : public QelTest {
protected:
    // Exception flags are sticky: one raised by an earlier test in the same process would stay up
    // and fail the fetestexcept checks below.
    void SetUp() override {
        QelTest::SetUp();
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    // Evaluates one function with ErrorCode cleared before.
    static Extended Eval(int32_t sub, Extended x) {
        // Because of this reset, ErrorCode after an expression with several Eval calls speaks only
        // for the call that was evaluated last.
        ErrorCode = 0;
        return BesselFunction(sub, x);
    }
};

// The names stand in the numeric order of the sub-codes, I0 = 1 up to Y1 = 8, with a filler at
// index 0. Any other code gives "?", so a failure message can print a bad sub-code without reading
// outside the array.
const char* NameOf(int32_t sub) {
    static const char* names[] = {"?", "I0", "I1", "J0", "J1", "K0", "K1", "Y0", "Y1"};
    return sub >= 1 && sub <= 8 ? names[sub] : "?";
}

// Published check values: the reference value (SciPy), the value the printed
// approximations give, and the absolute error the approximation's stated bounds allow.
struct CheckValue {
    int32_t sub;
    Extended x;
    Extended reference;
    Extended formula;
    Extended bound;
};

// The bound column holds what AllowedError yields, rounded: J1 at 2 gives 2 * 1.3E-8 = 2.6E-8. The
// points lie on both sides of each switch between formulas, and the rows for J and Y at 3 and for
// K at 2 sit exactly on it, where the small-argument series still applies.
const CheckValue CheckValues[] = {
    {SubBesselJ0, 0.5L, 9.384698072408130e-01L, 9.384698127277279e-01L, 5.00e-08L},
    {SubBesselJ0, 1, 7.651976865579665e-01L, 7.651976888166325e-01L, 5.00e-08L},
    {SubBesselJ0, 2, 2.238907791412356e-01L, 2.238907554629771e-01L, 5.00e-08L},
    {SubBesselJ0, 3, -2.600519549019335e-01L, -2.600519999999999e-01L, 5.00e-08L},
    {SubBesselJ0, 5, -1.775967713143383e-01L, -1.775967712159446e-01L, 3.00e-08L},
    {SubBesselJ0, 10, -2.459357644513483e-01L, -2.459357637810499e-01L, 2.12e-08L},
    {SubBesselJ1, 0.5L, 2.422684576748739e-01L, 2.422684591551926e-01L, 6.50e-09L},
    {SubBesselJ1, 1, 4.400505857449336e-01L, 4.400505891642911e-01L, 1.30e-08L},
    {SubBesselJ1, 2, 5.767248077568734e-01L, 5.767248161310851e-01L, 2.60e-08L},
    {SubBesselJ1, 3, 3.390589585259365e-01L, 3.390589799999999e-01L, 3.90e-08L},
    {SubBesselJ1, 5, -3.275791375914653e-01L, -3.275791371220408e-01L, 4.49e-08L},
    {SubBesselJ1, 10, 4.347274616886141e-02L, 4.347274395151568e-02L, 3.18e-08L},
    {SubBesselY0, 0.5L, -4.445187335067066e-01L, -4.445187391551690e-01L, 5.81e-08L},
    {SubBesselY0, 1, 8.825696421567697e-02L, 8.825696167323072e-02L, 3.61e-08L},
    {SubBesselY0, 2, 5.103756726497451e-01L, 5.103756756172557e-01L, 1.40e-08L},
    {SubBesselY0, 3, 3.768500100127906e-01L, 3.768499901355767e-01L, 2.69e-08L},
    {SubBesselY0, 5, -3.085176252490330e-01L, -3.085176239846955e-01L, 3.00e-08L},
    {SubBesselY0, 10, 5.567116728359961e-02L, 5.567116776948663e-02L, 2.12e-08L},
    {SubBesselY1, 0.5L, -1.471472392670243e+00L, -1.471472358948726e+00L, 2.26e-07L},
    {SubBesselY1, 1, -7.812128213002888e-01L, -7.812128208689643e-01L, 1.16e-07L},
    {SubBesselY1, 2, -1.070324315409376e-01L, -1.070324526223984e-01L, 5.50e-08L},
    {SubBesselY1, 3, 3.246744247918001e-01L, 3.246744128729334e-01L, 4.67e-08L},
    {SubBesselY1, 5, 1.478631433912269e-01L, 1.478631398957972e-01L, 4.49e-08L},
    {SubBesselY1, 10, 2.490154242069539e-01L, 2.490154233741216e-01L, 3.18e-08L},
    {SubBesselI0, 0.5L, 1.063483370741323e+00L, 1.063483343994607e+00L, 1.60e-07L},
    {SubBesselI0, 1, 1.266065877752008e+00L, 1.266065848034260e+00L, 1.60e-07L},
    {SubBesselI0, 2, 2.279585302336067e+00L, 2.279585307296026e+00L, 1.60e-07L},
    {SubBesselI0, 3, 4.880792585865024e+00L, 4.880792565033293e+00L, 1.60e-07L},
    {SubBesselI0, 5, 2.723987182360444e+01L, 2.723987189439489e+01L, 1.26e-05L},
    {SubBesselI0, 10, 2.815716628466254e+03L, 2.815716664804153e+03L, 1.32e-03L},
    {SubBesselI1, 0.5L, 2.578943053908964e-01L, 2.578943032890356e-01L, 4.00e-09L},
    {SubBesselI1, 1, 5.651591039924851e-01L, 5.651590975819435e-01L, 8.00e-09L},
    {SubBesselI1, 2, 1.590636854637330e+00L, 1.590636857263308e+00L, 1.60e-08L},
    {SubBesselI1, 3, 3.953370217402609e+00L, 3.953370217142917e+00L, 2.40e-08L},
    {SubBesselI1, 5, 2.433564214245052e+01L, 2.433564184570551e+01L, 1.46e-05L},
    {SubBesselI1, 10, 2.670988303701255e+03L, 2.670988320559247e+03L, 1.53e-03L},
    {SubBesselK0, 0.5L, 9.244190712276656e-01L, 9.244190350213235e-01L, 2.32e-07L},
    {SubBesselK0, 1, 4.210244382407082e-01L, 4.210244210834180e-01L, 1.21e-07L},
    {SubBesselK0, 2, 1.138938727495334e-01L, 1.138938800000000e-01L, 1.00e-08L},
    {SubBesselK0, 3, 3.473950438627925e-02L, 3.473950439930017e-02L, 5.46e-09L},
    {SubBesselK0, 5, 3.691098334042594e-03L, 3.691098381960306e-03L, 5.73e-10L},
    {SubBesselK0, 10, 1.778006231616765e-05L, 1.778006193312663e-05L, 2.73e-12L},
    {SubBesselK1, 0.5L, 1.656441120003301e+00L, 1.656441128011079e+00L, 2.15e-08L},
    {SubBesselK1, 1, 6.019072301972346e-01L, 6.019072316669057e-01L, 1.35e-08L},
    {SubBesselK1, 2, 1.398658818165225e-01L, 1.398658800000000e-01L, 4.00e-09L},
    {SubBesselK1, 3, 4.015643112819419e-02L, 4.015643124391746e-02L, 6.32e-09L},
    {SubBesselK1, 5, 4.044613445452163e-03L, 4.044613383208274e-03L, 6.63e-10L},
    {SubBesselK1, 10, 1.864877345382559e-05L, 1.864877394684907e-05L, 3.16e-12L},
};

TEST_F(BesselFunctionsTest, PublishedCheckValuesAreMetWithinTheStatedBounds) {
    for (const CheckValue& c : CheckValues) {
        const Extended v = Eval(c.sub, c.x);
        EXPECT_EQ(ErrorCode, 0) << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ")";
        EXPECT_LE(std::fabs(v - c.reference), c.bound)
            << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ") = " << static_cast<double>(v);
        // The printed coefficients reproduce the formula's own value to rounding; a
        // slipped digit that still falls within the bound at this point shows here.
        EXPECT_LE(std::fabs(v - c.formula), 1E-12L * std::max<Extended>(1, std::fabs(c.formula)))
            << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ") = " << static_cast<double>(v);
    }
}

// The tolerances are the allowed errors at x = 1. For K0 that is |ln(1/2)| * 1.6E-7 + 1E-8 =
// 1.21E-7.
TEST_F(BesselFunctionsTest, HandbookTableValuesAtOne) {
    EXPECT_NEAR(static_cast<double>(Eval(SubBesselJ0, 1)), 0.7651976866, 5E-8);
    EXPECT_NEAR(static_cast<double>(Eval(SubBesselK0, 1)), 0.4210244382, 1.21E-7);
}

// The absolute error that the approximations' stated bounds allow for the whole
// function at x > 0. The modulus and phase forms have no published bound; the
// measured maxima (f0 1.6E-8, theta0 6.4E-8, f1 3.1E-8, theta1 8.7E-8) stand in.
Extended AllowedError(int32_t sub, Extended x) {
    const Extended logHalf = std::fabs(std::log(x / 2));
    const Extended twoOverPi = 2 / std::numbers::pi_v<long double>;
    const Extended rootX = std::sqrt(x);
    switch (sub) {
        // Past the switch the function is modulus times a sine or cosine of the phase, over
        // sqrt(x). A phase error therefore counts multiplied by the modulus, about sqrt(2/pi) =
        // 0.79788. At x = 5 this gives (1.6E-8 + 5.1E-8) / 2.236 = 3.0E-8.
        case SubBesselJ0: return x <= 3 ? 5E-8L : (1.6E-8L + 0.79788L * 6.4E-8L) / rootX;
        case SubBesselY0:
            return x <= 3 ? 1.4E-8L + twoOverPi * logHalf * 5E-8L : (1.6E-8L + 0.79788L * 6.4E-8L) / rootX;
        case SubBesselJ1: return x <= 3 ? x * 1.3E-8L : (3.1E-8L + 0.79788L * 8.7E-8L) / rootX;
        case SubBesselY1:
            // The polynomial's bound holds for x * Y1, so it is divided by x here and grows
            // without limit towards 0: at x = 0.5 this part alone is 2.2E-7.
            return x <= 3 ? twoOverPi * logHalf * x * 1.3E-8L + 1.1E-7L / x
                          : (3.1E-8L + 0.79788L * 8.7E-8L) / rootX;
        // The bound for large arguments applies to sqrt(x) e^-x I0(x), so it is scaled back by e^x
        // / sqrt(x). At x = 10 that makes 1.9E-7 * 22026 / 3.162 = 1.32E-3, small beside a value
        // of 2816.
        case SubBesselI0: return x <= 3.75L ? 1.6E-7L : 1.9E-7L * std::exp(x) / rootX;
        case SubBesselI1: return x <= 3.75L ? x * 8E-9L : 2.2E-7L * std::exp(x) / rootX;
        case SubBesselK0: return x <= 2 ? logHalf * 1.6E-7L + 1E-8L : 1.9E-7L * std::exp(-x) / rootX;
        case SubBesselK1: return x <= 2 ? logHalf * x * 8E-9L + 8E-9L / x : 2.2E-7L * std::exp(-x) / rootX;
        default: return 0;
    }
}

// The library computes these by its own methods, so a wrong coefficient in the approximations
// cannot cancel out in the comparison. The standard defines them for x >= 0 only, so call this
// with positive points.
Extended Reference(int32_t sub, Extended x) {
    switch (sub) {
        case SubBesselJ0: return std::cyl_bessel_j(0.0L, x);
        case SubBesselJ1: return std::cyl_bessel_j(1.0L, x);
        case SubBesselY0: return std::cyl_neumann(0.0L, x);
        case SubBesselY1: return std::cyl_neumann(1.0L, x);
        case SubBesselI0: return std::cyl_bessel_i(0.0L, x);
        case SubBesselI1: return std::cyl_bessel_i(1.0L, x);
        case SubBesselK0: return std::cyl_bessel_k(0.0L, x);
        case SubBesselK1: return std::cyl_bessel_k(1.0L, x);
        default: return 0;
    }
}

// Each formula over its whole range: the small-argument series from near 0 up to and
// including the switch point, the large-argument form from just past it out to 200
// times the switch point (evenly in the reciprocal, as the form is a series in it).
TEST_F(BesselFunctionsTest, EveryFormulaStaysWithinItsBoundAcrossItsRange) {
    struct Range { int32_t sub; Extended switchPoint; };
    const Range ranges[] = {
        {SubBesselJ0, 3}, {SubBesselJ1, 3}, {SubBesselY0, 3}, {SubBesselY1, 3},
        {SubBesselI0, 3.75L}, {SubBesselI1, 3.75L}, {SubBesselK0, 2}, {SubBesselK1, 2},
    };
    constexpr int Points = 200;
    for (const Range& r : ranges) {
        std::vector<Extended> xs;
        // Multiplying before dividing makes i = Points land exactly on the switch point, 3 * 200 /
        // 200 = 3, so the last point of the series is tested at the switch itself and not a
        // rounding step beside it.
        for (int i = 1; i <= Points; ++i) xs.push_back(r.switchPoint * i / Points);
        // Equal steps in 1/x: for J0 the points run from 3 through 6 (i = 100) to 600 (i = 1),
        // dense near the switch and sparse far out.
        for (int i = Points; i >= 1; --i) xs.push_back(r.switchPoint * Points / i);
        // A relative step of 1E-15 is far above the spacing of extended values, so these two
        // points really fall on either side of the switch. AllowedError changes over at the same
        // place, so each point is judged by the bound of the formula it uses.
        xs.push_back(r.switchPoint * (1 + 1E-15L));
        xs.push_back(r.switchPoint * (1 - 1E-15L));
        for (Extended x : xs) {
            const Extended v = Eval(r.sub, x);
            ASSERT_EQ(ErrorCode, 0) << NameOf(r.sub) << "(" << static_cast<double>(x) << ")";
            // The factor 1 + 1E-9 gives a little room for rounding where the true error sits
            // almost on the bound.
            EXPECT_LE(std::fabs(v - Reference(r.sub, x)), AllowedError(r.sub, x) * (1 + 1E-9L))
                << NameOf(r.sub) << "(" << static_cast<double>(x) << ") = " << static_cast<double>(v);
        }
    }
}

// Beyond an argument of 10000 K0 and K1 are small numbers of the range, not large
// ones: against the asymptotic series sqrt(pi/2x) e^-x (1 + (4n^2 - 1)/8x), whose next
// term is below 1E-8 there, compared as logarithms (the values lie near 1E-4800).
TEST_F(BesselFunctionsTest, KBeyondTenThousandIsSmallNotTooLarge) {
    for (const Extended x : {10000.5L, 11000.0L, 11300.0L})
        for (const int32_t n : {0, 1}) {
            const Extended v = Eval(n == 0 ? SubBesselK0 : SubBesselK1, x);
            ASSERT_EQ(ErrorCode, 0) << "K" << n << "(" << static_cast<double>(x) << ")";
            // The value must be positive before its logarithm is taken below; a K that had dropped
            // to 0 would turn the comparison into one with minus infinity.
            ASSERT_GT(v, 0);
            // The logarithm of the series is built as a sum, so e^-x itself is never formed. log1p
            // keeps the small correction exact: for n = 0 at 10000.5 it is -1/80004, about
            // -1.25E-5.
            const Extended series = -x + 0.5L * std::log(std::numbers::pi_v<long double> / (2 * x)) +
                                    std::log1p((4.0L * n * n - 1) / (8 * x));
            // The subtraction is done in extended precision and only the difference is narrowed,
            // because v as a double would be 0. A difference of logarithms is a relative error,
            // and 1.9E-7 or 2.2E-7 divided by sqrt(pi/2) stays below 2E-7, so 3E-7 is enough.
            EXPECT_NEAR(static_cast<double>(std::log(v) - series), 0, 3E-7) << "K" << n << "(" << static_cast<double>(x) << ")";
        }
}

// The comparisons are exact because both signs should run through the same series. The lists end
// at 3 and 3.75, the furthest negative arguments that are accepted.
TEST_F(BesselFunctionsTest, OrderZeroIsEvenAndOrderOneOddOnTheNegativeSide) {
    for (Extended x : {0.0L, 0.1L, 1.5L, 2.999L, 3.0L}) {
        EXPECT_EQ(Eval(SubBesselJ0, -x), Eval(SubBesselJ0, x)) << static_cast<double>(x);
        EXPECT_EQ(Eval(SubBesselJ1, -x), -Eval(SubBesselJ1, x)) << static_cast<double>(x);
    }
    for (Extended x : {0.0L, 0.1L, 2.0L, 3.7L, 3.75L}) {
        EXPECT_EQ(Eval(SubBesselI0, -x), Eval(SubBesselI0, x)) << static_cast<double>(x);
        EXPECT_EQ(Eval(SubBesselI1, -x), -Eval(SubBesselI1, x)) << static_cast<double>(x);
    }
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Eval(SubBesselJ0, 0), 1);
    EXPECT_EQ(Eval(SubBesselI0, 0), 1);
}

// In exact arithmetic J1 Y0 - J0 Y1 = 2 / (pi x) and I0 K1 + I1 K0 = 1 / x, so each scaled
// expression is 1. This catches a wrong sign or scale in one function without any reference value.
// Steps of 7 percent spread the points evenly over the decades.
TEST_F(BesselFunctionsTest, WronskiansHoldToTheApproximationsAccuracy) {
    for (Extended x = 0.05L; x <= 100; x *= 1.07L) {
        const Extended w = std::numbers::pi_v<long double> * x / 2 *
                           (Eval(SubBesselJ1, x) * Eval(SubBesselY0, x) - Eval(SubBesselJ0, x) * Eval(SubBesselY1, x));
        EXPECT_NEAR(static_cast<double>(w), 1.0, 2E-7) << "J/Y at " << static_cast<double>(x);
    }
    for (Extended x = 0.05L; x <= 20; x *= 1.07L) {
        const Extended w =
            x * (Eval(SubBesselI0, x) * Eval(SubBesselK1, x) + Eval(SubBesselI1, x) * Eval(SubBesselK0, x));
        EXPECT_NEAR(static_cast<double>(w), 1.0, 2E-7) << "I/K at " << static_cast<double>(x);
    }
}

TEST_F(BesselFunctionsTest, ArgumentsOutsideTheRangesGiveTheBesselMessageAndZero) {
    struct Case { int32_t sub; Extended x; };
    const Case cases[] = {
        {SubBesselJ0, -4}, {SubBesselJ0, -3.0000001L}, {SubBesselJ1, -4}, {SubBesselJ1, -1E30L},
        {SubBesselY0, 0}, {SubBesselY0, -1}, {SubBesselY1, 0}, {SubBesselY1, -2},
        {SubBesselI0, -3.7500001L}, {SubBesselI0, -10}, {SubBesselI1, -4},
        {SubBesselK0, 0}, {SubBesselK0, -0.5L}, {SubBesselK1, 0}, {SubBesselK1, -1E-300L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.sub, c.x), 0) << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ")";
        EXPECT_EQ(ErrorCode, ErrBesselArgument) << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ")";
    }
    // A logarithm of 0 would raise FE_DIVBYZERO and one of -1 FE_INVALID, so unset flags show that
    // the argument is refused before any such operation.
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

// A NaN (left by a fault earlier in the equation, which is reported on its own) is
// not passed on as a result.
TEST_F(BesselFunctionsTest, ANaNArgumentIsOutOfRange) {
    // The loop relies on the sub-codes being consecutive from I0 to Y1. The fault flags are not
    // examined here, since an ordered comparison with a NaN raises FE_INVALID by itself.
    for (int32_t sub = SubBesselI0; sub <= SubBesselY1; ++sub) {
        EXPECT_EQ(Eval(sub, std::numeric_limits<Extended>::quiet_NaN()), 0) << NameOf(sub);
        EXPECT_EQ(ErrorCode, ErrBesselArgument) << NameOf(sub);
    }
}

TEST_F(BesselFunctionsTest, RangeEndsAndSmallArgumentsAreAccepted) {
    struct Case { int32_t sub; Extended x; };
    const Case cases[] = {
        {SubBesselJ0, -2}, {SubBesselJ0, -3}, {SubBesselJ1, -3}, {SubBesselI0, -3.75L},
        {SubBesselI1, -3.75L}, {SubBesselY0, 1E-300L}, {SubBesselK0, 1E-300L},
        {SubBesselY1, 1E-30L}, {SubBesselK1, 1E-30L}, {SubBesselK0, 5000}, {SubBesselI0, 10000},
        {SubBesselI1, 10000}, {SubBesselJ0, 1E6L}, {SubBesselY1, 1E12L},
    };
    for (const Case& c : cases) {
        const Extended v = Eval(c.sub, c.x);
        EXPECT_EQ(ErrorCode, 0) << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ")";
        // Finiteness is tested in extended precision: I0(10000) is about 1E4340, which a double
        // cannot hold.
        EXPECT_TRUE(std::isfinite(v)) << NameOf(c.sub) << "(" << static_cast<double>(c.x) << ")";
    }
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
    // At x = 1E6 the allowed error has shrunk to 6.7E-8 / 1000 = 6.7E-11, so 1E-10 is a tight
    // tolerance.
    EXPECT_NEAR(static_cast<double>(Eval(SubBesselJ0, 1E6L)), static_cast<double>(std::cyl_bessel_j(0.0L, 1E6L)),
                1E-10);
}

// I0 and I1 take e^x from the bounded exponential, which refuses x > 10000 (I0 does
// not divide by e^(-x), which is 0 there). K0 and K1, which are small there, give 0
// where they leave the number range, all without a fault.
TEST_F(BesselFunctionsTest, ExponentsBeyondTheLimitGiveNumberTooLargeWithoutAFault) {
    for (int32_t sub : {SubBesselI0, SubBesselI1}) {
        // e^20000 is about 1E8686, beyond the largest extended value near 1E4932. Computing it
        // would raise FE_OVERFLOW, so the flag check at the end proves that the limit is applied
        // first.
        const Extended v = Eval(sub, 20000);
        EXPECT_EQ(ErrorCode, ErrNumberTooLarge) << NameOf(sub);
        EXPECT_TRUE(std::isfinite(v)) << NameOf(sub);
    }
    for (int32_t sub : {SubBesselK0, SubBesselK1}) {
        EXPECT_EQ(Eval(sub, 20000), 0) << NameOf(sub);
        EXPECT_EQ(ErrorCode, 0) << NameOf(sub);
    }
    EXPECT_EQ(std::fetestexcept(FaultFlags), 0);
}

TEST_F(BesselFunctionsTest, AnUnknownSubCodeIsASyntaxError) {
    // 0 and 9 lie just outside the valid codes 1 to 8. The argument 1 is valid for all eight
    // functions, so the error can come only from the sub-code.
    for (int32_t sub : {0, 9, -1}) {
        EXPECT_EQ(Eval(sub, 1), 0);
        EXPECT_EQ(ErrorCode, ErrMissingOperator) << sub;
    }
}

TEST_F(BesselFunctionsTest, EvalPolynomialUsesCoefficientsLowestPowerFirst) {
    const Extended c[] = {1, -2, 3};  // 1 - 2t + 3t^2
    // The first argument is the degree, not the number of coefficients: degree 2 reads three of
    // them, 1 - 4 + 12 = 9, and degree 0 reads just the first. Passing the count would read past
    // the array.
    EXPECT_EQ(EvalPolynomial(2, c, 2), 9);
    EXPECT_EQ(EvalPolynomial(0, c, 5), 1);
    EXPECT_EQ(EvalPolynomial(1, c, 0.5L), 0);
}

TEST_F(BesselFunctionsTest, ModulusAndPhaseFormsApproachTheirLimits) {
    // f -> sqrt(2/pi) and theta -> x - pi/4 (order 0), x - 3pi/4 (order 1) for large x.
    const Extended x = 1E9L;
    EXPECT_NEAR(static_cast<double>(BesselModulusF0(x)), 0.79788456, 1E-8);
    EXPECT_NEAR(static_cast<double>(BesselModulusF1(x)), 0.79788456, 1E-8);
    // x must be subtracted before narrowing to double: near 1E9 doubles are about 1.2E-7 apart,
    // coarser than the tolerance of 1E-8.
    EXPECT_NEAR(static_cast<double>(BesselPhaseTheta0(x) - x), -0.78539816, 1E-8);
    EXPECT_NEAR(static_cast<double>(BesselPhaseTheta1(x) - x), -2.35619449, 1E-8);
}

}  // namespace
}  // namespace qel
