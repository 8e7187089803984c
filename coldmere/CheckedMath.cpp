/*
 * Turns results that are not finite into a thrown TArithmeticFault. Each helper first refuses the
 * arguments whose fault it can name, then passes its result through CheckedFinite, which catches
 * what is left.
 */
#include "coldmere/CheckedMath.h"

namespace coldmere {

namespace {

const char* FaultText(TArithmeticFaultKind kind) {
    switch (kind) {
        case TArithmeticFaultKind::InvalidOperation: return "invalid floating-point operation";
        case TArithmeticFaultKind::DivisionByZero: return "floating-point division by zero";
        case TArithmeticFaultKind::Overflow: return "floating-point overflow";
    }
    return "floating-point fault";
}

}  // namespace

TArithmeticFault::TArithmeticFault(TArithmeticFaultKind kind) : std::runtime_error(FaultText(kind)), kind_(kind) {}

double CheckedFinite(double x) {
    if (std::isnan(x)) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
    if (std::isinf(x)) throw TArithmeticFault(TArithmeticFaultKind::Overflow);
    return x;
}

double CheckedLn(double x) {
    // Written as a negation so that a NaN, for which x > 0 is false, is refused as well.
    if (!(x > 0)) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
    return CheckedFinite(std::log(x));
}

// The inner check refuses minus infinity, whose exponential would be a finite 0.
double CheckedExp(double x) { return CheckedFinite(std::exp(CheckedFinite(x))); }

double CheckedDivide(double a, double b) {
    // Tested before dividing, so 0 / 0 is reported as a division by zero and not as a NaN.
    if (b == 0) throw TArithmeticFault(TArithmeticFaultKind::DivisionByZero);
    return CheckedFinite(a / b);
}

double CheckedSqrt(double x) {
    if (x < 0 || std::isnan(x)) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
    return CheckedFinite(std::sqrt(x));
}

}  // namespace coldmere
