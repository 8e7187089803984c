// Arithmetic for the fluid equations that raises instead of running on with a NaN
// or an infinity: a logarithm or fractional power of a non-positive number, a
// division by zero and an overflow each throw TArithmeticFault. The wrapper turns
// the fault into the library's error result; the fluid code stays free of checks.
#pragma once
#include <cmath>
#include <stdexcept>

namespace coldmere {

// The kinds of floating-point fault the helpers raise.
enum class TArithmeticFaultKind { InvalidOperation, DivisionByZero, Overflow };

class TArithmeticFault : public std::runtime_error {
public:
    explicit TArithmeticFault(TArithmeticFaultKind kind);
    TArithmeticFaultKind Kind() const { return kind_; }

private:
    TArithmeticFaultKind kind_;
};

// x itself when finite; an infinity raises Overflow, a NaN InvalidOperation.
double CheckedFinite(double x);
// ln x; x <= 0 raises InvalidOperation.
double CheckedLn(double x);
// e^x; a result too large for a double raises Overflow.
double CheckedExp(double x);
// a / b; b = 0 raises DivisionByZero, an infinite quotient Overflow.
double CheckedDivide(double a, double b);
// The square root; x < 0 raises InvalidOperation.
double CheckedSqrt(double x);

}  // namespace coldmere
