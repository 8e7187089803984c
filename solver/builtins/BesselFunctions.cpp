#include "solver/builtins/BesselFunctions.h"

#include <cmath>
#include "core/errors/ErrorState.h"
#include "solver/builtins/BuiltinMath.h"

namespace qel {
namespace {

constexpr Extended TwoOverPi = 0.6366197723675394444L;
constexpr Extended Ln2 = 0.693147180559945309417232121458176568L;

// Where the small-argument series give way to the large-argument forms.
constexpr Extended JYSwitch = 3;
constexpr Extended ISwitch = 3.75L;
constexpr Extended KSwitch = 2;

// The coefficients as printed, lowest power first; the small-argument series are in
// the square of the scaled argument.
constexpr Extended J0Small[] = {1.0L, -2.2499997L, 1.2656208L, -0.3163866L,
                                0.0444479L, -0.0039444L, 0.0002100L};
constexpr Extended Y0Small[] = {0.36746691L, 0.60559366L, -0.74350384L, 0.25300117L,
                                -0.04261214L, 0.00427916L, -0.00024846L};
constexpr Extended F0Large[] = {0.79788456L, -0.00000077L, -0.00552740L, -0.00009512L,
                                0.00137237L, -0.00072805L, 0.00014476L};
// The phase less x: the first term is -pi/4, and the others fade as 3/x goes to 0.
constexpr Extended Theta0Large[] = {-0.78539816L, -0.04166397L, -0.00003954L, 0.00262573L,
                                    -0.00054125L, -0.00029333L, 0.00013558L};
constexpr Extended J1Small[] = {0.5L, -0.56249985L, 0.21093573L, -0.03954289L,
                                0.00443319L, -0.00031761L, 0.00001109L};
// Fits x Y1(x) without its logarithmic term, hence the first value -2/pi and the division by x in
// BesselY1.
constexpr Extended Y1Small[] = {-0.6366198L, 0.2212091L, 2.1682709L, -1.3164827L,
                                0.3123951L, -0.0400976L, 0.0027873L};
constexpr Extended F1Large[] = {0.79788456L, 0.00000156L, 0.01659667L, 0.00017105L,
                                -0.00249511L, 0.00113653L, -0.00020033L};
constexpr Extended Theta1Large[] = {-2.35619449L, 0.12499612L, 0.00005650L, -0.00637879L,
                                    0.00074348L, 0.00079824L, -0.00029166L};
constexpr Extended I0Small[] = {1.0L, 3.5156229L, 3.0899424L, 1.2067492L,
                                0.2659732L, 0.0360768L, 0.0045813L};
// Fits sqrt(x) e^-x I0(x), which tends to 1/sqrt(2 pi) = 0.39894228 for large x; the caller
// multiplies the growth back in.
constexpr Extended I0Large[] = {0.39894228L, 0.01328592L, 0.00225319L, -0.00157565L, 0.00916281L,
                                -0.02057706L, 0.02635537L, -0.01647633L, 0.00392377L};
constexpr Extended I1Small[] = {0.5L, 0.87890594L, 0.51498869L, 0.15084934L,
                                0.02658733L, 0.00301532L, 0.00032411L};
constexpr Extended I1Large[] = {0.39894228L, -0.03988024L, -0.00362018L, 0.00163801L, -0.01031555L,
                                0.02282967L, -0.02895312L, 0.01787654L, -0.00420059L};
constexpr Extended K0Small[] = {-0.57721566L, 0.42278420L, 0.23069756L, 0.03488590L,
                                0.00262698L, 0.00010750L, 0.00000740L};
constexpr Extended K0Large[] = {1.25331414L, -0.07832358L, 0.02189568L, -0.01062446L,
                                0.00587872L, -0.00251540L, 0.00053208L};
constexpr Extended K1Small[] = {1.0L, 0.15443144L, -0.67278579L, -0.18156897L,
                                -0.01919402L, -0.00110404L, -0.00004686L};
constexpr Extended K1Large[] = {1.25331414L, 0.23498619L, -0.03655620L, 0.01504268L,
                                -0.00780353L, 0.00325614L, -0.00068245L};

// Takes the degree from the array's length, so 7 coefficients give degree 6 and the 9 of I0Large
// give 8; a table can change length without touching its callers.
template <std::size_t N>
Extended Poly(const Extended (&c)[N], Extended t) {
    return EvalPolynomial(static_cast<int32_t>(N) - 1, c, t);
}

// ln(x/2) without forming x/2, which a denormal x would lose.
Extended LogHalf(Extended x) { return std::log(x) - Ln2; }

// The 0 is no sign of failure by itself, since J0, J1, Y0 and Y1 pass through 0 at valid
// arguments; the error set here is what tells them apart.
Extended OutOfRange() {
    SetError(ErrBesselArgument);
    return 0;
}

// K0 or K1 beyond their series from the polynomial in 2/x: divided by e^x where e^x
// is taken, and times e^-x beyond, where K is small, not large (K0(11000) is 6.9E-4780).
Extended KLarge(Extended polynomial, Extended x) {
    // This is the same limit BoundedExp tests, so its error branch, which returns 1, is not
    // reached from here.
    if (x <= ExpArgumentLimit) return polynomial / (BoundedExp(x) * std::sqrt(x));
    return polynomial * std::exp(-x) / std::sqrt(x);
}

}  // namespace

// Needs degree >= 0 and degree + 1 coefficients, as the highest is read before the loop. With {1,
// 2, 3} at t = 2 the sum goes 3, 3*2+2 = 8, 8*2+1 = 17.
Extended EvalPolynomial(int32_t degree, const Extended* coefficients, Extended t) {
    Extended sum = coefficients[degree];
    for (int32_t i = degree - 1; i >= 0; --i) sum = sum * t + coefficients[i];
    return sum;
}

// These four forms test no range themselves; the callers below use them for x > 3, where 3 / x
// lies below 1.
Extended BesselModulusF0(Extended x) { return Poly(F0Large, 3 / x); }
Extended BesselPhaseTheta0(Extended x) { return x + Poly(Theta0Large, 3 / x); }
Extended BesselModulusF1(Extended x) { return Poly(F1Large, 3 / x); }
Extended BesselPhaseTheta1(Extended x) { return x + Poly(Theta1Large, 3 / x); }

// Every range test is written so that a NaN argument fails it and ends as out of range.

Extended BesselJ0(Extended x) {
    // Negative x is accepted down to -3 because the series depends on the square alone. At x = 3
    // the variable is 1 and the result is the plain sum of J0Small, about -0.260052.
    if (x >= -JYSwitch && x <= JYSwitch) {
        const Extended t = x / 3;
        return Poly(J0Small, t * t);
    }
    if (x > JYSwitch) return BesselModulusF0(x) / std::sqrt(x) * std::cos(BesselPhaseTheta0(x));
    return OutOfRange();
}

Extended BesselY0(Extended x) {
    if (x > 0 && x <= JYSwitch) {
        const Extended t = x / 3;
        // x is at most 3 here, so BesselJ0 takes its own series and cannot set an error.
        return TwoOverPi * LogHalf(x) * BesselJ0(x) + Poly(Y0Small, t * t);
    }
    if (x > JYSwitch) return BesselModulusF0(x) / std::sqrt(x) * std::sin(BesselPhaseTheta0(x));
    return OutOfRange();
}

Extended BesselJ1(Extended x) {
    if (x >= -JYSwitch && x <= JYSwitch) {
        const Extended t = x / 3;
        // The series gives J1(x)/x; the factor x restores the value and its odd sign for negative
        // x.
        return x * Poly(J1Small, t * t);
    }
    if (x > JYSwitch) return BesselModulusF1(x) / std::sqrt(x) * std::cos(BesselPhaseTheta1(x));
    return OutOfRange();
}

Extended BesselY1(Extended x) {
    if (x > 0 && x <= JYSwitch) {
        const Extended t = x / 3;
        // The bracket is x Y1(x), so the division comes last; the test x > 0 protects both it and
        // the logarithm.
        return (x * TwoOverPi * LogHalf(x) * BesselJ1(x) + Poly(Y1Small, t * t)) / x;
    }
    if (x > JYSwitch) return BesselModulusF1(x) / std::sqrt(x) * std::sin(BesselPhaseTheta1(x));
    return OutOfRange();
}

Extended BesselI0(Extended x) {
    if (x >= -ISwitch && x <= ISwitch) {
        const Extended t = x / ISwitch;
        return Poly(I0Small, t * t);
    }
    // e^x rather than a division by e^(-x): beyond x = 10000 e^(-x) is 0, and the
    // argument is refused as too large, as for I1, instead of dividing by zero.
    if (x > ISwitch) return Poly(I0Large, ISwitch / x) / std::sqrt(x) * BoundedExp(x);
    return OutOfRange();
}

Extended BesselI1(Extended x) {
    if (x >= -ISwitch && x <= ISwitch) {
        const Extended t = x / ISwitch;
        return x * Poly(I1Small, t * t);
    }
    // Past its limit BoundedExp sets the error and returns 1, so the product is then a finite
    // number without meaning.
    if (x > ISwitch) return Poly(I1Large, ISwitch / x) / std::sqrt(x) * BoundedExp(x);
    return OutOfRange();
}

Extended BesselK0(Extended x) {
    if (x > 0 && x <= KSwitch) {
        const Extended s = x / 2;
        // The logarithm is negative below x = 2, so the minus sign makes K0 grow towards 0. At x =
        // 2 it vanishes and the sum of K0Small remains, about 0.113894.
        return -LogHalf(x) * BesselI0(x) + Poly(K0Small, s * s);
    }
    if (x > KSwitch) return KLarge(Poly(K0Large, 2 / x), x);
    return OutOfRange();
}

Extended BesselK1(Extended x) {
    if (x > 0 && x <= KSwitch) {
        const Extended s = x / 2;
        // K1Small fits x K1(x) less the logarithmic term, so the whole sum is divided by x. At x =
        // 2 that is 0.279732 / 2 = 0.139866.
        return (x * LogHalf(x) * BesselI1(x) + Poly(K1Small, s * s)) / x;
    }
    if (x > KSwitch) return KLarge(Poly(K1Large, 2 / x), x);
    return OutOfRange();
}

Extended BesselFunction(int32_t subCode, Extended x) {
    switch (subCode) {
        case SubBesselI0: return BesselI0(x);
        case SubBesselI1: return BesselI1(x);
        case SubBesselJ0: return BesselJ0(x);
        case SubBesselJ1: return BesselJ1(x);
        case SubBesselK0: return BesselK0(x);
        case SubBesselK1: return BesselK1(x);
        case SubBesselY0: return BesselY0(x);
        case SubBesselY1: return BesselY1(x);
        // An unknown sub-code gets a different error from a bad argument, and x is not looked at.
        default:
            SetError(ErrMissingOperator);
            return 0;
    }
}

}  // namespace qel
