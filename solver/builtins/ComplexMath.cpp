/*
 * Computes elementary functions of complex numbers from a few primitives, and converts
 * temperatures. Exponentials go through BoundedExp, so sine, cosine and their hyperbolic forms
 * inherit its limit and its error. Arc sine and power are built on ComplexLn and so take the
 * principal branch of the logarithm. Errors are set in ErrorCode beside a defined result, which is
 * why ComplexPower looks there after its logarithm.
 */
#include "solver/builtins/ComplexMath.h"

#include <cmath>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
#include "solver/builtins/BuiltinMath.h"

namespace qel {

TComplex ComplexMultiply(TComplex z, TComplex w) {
    return {z.Re * w.Re - z.Im * w.Im, z.Re * w.Im + z.Im * w.Re};
}

TComplex ComplexDivide(TComplex z, TComplex w) {
    const Extended d = w.Re * w.Re + w.Im * w.Im;
    if (d == 0) {
        SetError(ErrDivisionByZero);
        return {-100, -100};
    }
    // Multiplies by the conjugate of w and divides by |w|^2: (1 + 2i) / (3 + 4i) = (11 + 2i) / 25
    // = 0.44 + 0.08i.
    return {(z.Re * w.Re + z.Im * w.Im) / d, (z.Im * w.Re - z.Re * w.Im) / d};
}

TComplex ComplexExp(TComplex z) {
    const Extended m = BoundedExp(z.Re);
    return {m * std::cos(z.Im), m * std::sin(z.Im)};
}

TComplex ComplexLn(TComplex z) {
    if (z.Re == 0 && z.Im == 0) {
        SetError(ErrLogOfNonPositive);
        return {0, 0};
    }
    return {std::log(std::hypot(z.Re, z.Im)), std::atan2(z.Im, z.Re)};
}

TComplex ComplexSqrt(TComplex z) {
    const Extended r = std::sqrt(std::hypot(z.Re, z.Im));
    // Halving an angle between -pi and pi selects the root whose real part is not negative; -4 has
    // modulus 4 and angle pi, giving 2i apart from rounding.
    const Extended half = std::atan2(z.Im, z.Re) / 2;
    return {r * std::cos(half), r * std::sin(half)};
}

namespace {
// e^(iz) and e^(-iz).
void ExpOfIz(TComplex z, TComplex& plus, TComplex& minus) {
    // iz has the real part -Im z and the imaginary part Re z.
    plus = ComplexExp({-z.Im, z.Re});
    minus = ComplexExp({z.Im, -z.Re});
}
}  // namespace

TComplex ComplexSin(TComplex z) {
    TComplex plus, minus;
    ExpOfIz(z, plus, minus);
    return ComplexDivide({plus.Re - minus.Re, plus.Im - minus.Im}, {0, 2});
}

TComplex ComplexCos(TComplex z) {
    TComplex plus, minus;
    ExpOfIz(z, plus, minus);
    return {(plus.Re + minus.Re) / 2, (plus.Im + minus.Im) / 2};
}

namespace {
// For |x| above ExpArgumentLimit one of the two exponentials is refused, so either sign of x sets
// the error.
Extended BoundedSinh(Extended x) { return (BoundedExp(x) - BoundedExp(-x)) / 2; }
Extended BoundedCosh(Extended x) { return (BoundedExp(x) + BoundedExp(-x)) / 2; }
}  // namespace

TComplex ComplexSinh(TComplex z) {
    return {BoundedSinh(z.Re) * std::cos(z.Im), BoundedCosh(z.Re) * std::sin(z.Im)};
}

TComplex ComplexCosh(TComplex z) {
    return {BoundedCosh(z.Re) * std::cos(z.Im), BoundedSinh(z.Re) * std::sin(z.Im)};
}

TComplex ComplexArcSin(TComplex z) {
    const TComplex square = ComplexMultiply(z, z);
    const TComplex root = ComplexSqrt({1 - square.Re, -square.Im});
    // iz + sqrt(1 - z^2); the result is -i times its logarithm.
    const TComplex inner{-z.Im + root.Re, z.Re + root.Im};
    const TComplex ln = ComplexLn(inner);
    // -i (a + bi) is b - ai. For z = 1 the root is 0, inner is i, its logarithm is i pi/2 and the
    // result pi/2.
    return {ln.Im, -ln.Re};
}

TComplex ComplexPower(TComplex z, TComplex w) {
    const TComplex ln = ComplexLn(z);
    if (ErrorCode == ErrLogOfNonPositive && z.Re == 0 && z.Im == 0) {
        // 0 to any power is 0, not a logarithm error.
        ClearErrorState();
        return {0, 0};
    }
    // Any other pending error also ends here, before the exponential. Without one, i^2 runs as ln
    // i = i pi/2, doubled to i pi, whose exponential is -1.
    if (ErrorCode > 0) return ln;
    return ComplexExp(ComplexMultiply(ln, w));
}

namespace {
// Position of a scale letter in "CFKR" (0-based); -1 for any other text.
int ScaleIndex(const std::string& text) {
    if (text.size() != 1) return -1;
    const std::string scales = "CFKR";
    const std::size_t at = scales.find(AsciiUpper(text[0]));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}
}  // namespace

Extended ConvertTemperature(const std::string& from, const std::string& to, Extended value) {
    const int source = ScaleIndex(from);
    const int target = ScaleIndex(to);
    if (source < 0 || target < 0) {
        SetError(ErrConvertTempScale);
        return FailureValue;
    }
    // Kelvin is the common middle step: 212 F becomes 180 / 1.8 + 273.15 = 373.15 K, then 100 C or
    // 671.67 R. K itself passes through both defaults unchanged.
    Extended kelvin = value;
    switch (source) {
    case 0: kelvin = value + 273.15L; break;
    case 1: kelvin = (value - 32) / 1.8L + 273.15L; break;
    case 3: kelvin = value / 1.8L; break;
    default: break;
    }
    switch (target) {
    case 0: return kelvin - 273.15L;
    case 1: return (kelvin - 273.15L) * 1.8L + 32;
    case 3: return kelvin * 1.8L;
    default: return kelvin;
    }
}

}  // namespace qel
