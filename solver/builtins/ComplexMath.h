// Complex arithmetic of complex-mode equations: the primitives the interpreter's
// complex operators and functions are built from. A complex value is a pair of
// extended values; results are written to a pair. Domain errors go to ErrorCode.
#pragma once
#include <string>
#include "core/base/Types.h"

namespace qel {

struct TComplex {
    Extended Re = 0;
    Extended Im = 0;
};

// The pi of every angle conversion, rounded to 12 digits as stored results were
// computed with it.
inline constexpr Extended ComplexPi = 3.14159265359L;

TComplex ComplexMultiply(TComplex z, TComplex w);
// w = 0: both parts -100 and ErrDivisionByZero.
TComplex ComplexDivide(TComplex z, TComplex w);
TComplex ComplexExp(TComplex z);
// ln|z| + i arg z; z = 0: ErrLogOfNonPositive and 0.
TComplex ComplexLn(TComplex z);
TComplex ComplexSqrt(TComplex z);
TComplex ComplexSin(TComplex z);
TComplex ComplexCos(TComplex z);
TComplex ComplexSinh(TComplex z);
TComplex ComplexCosh(TComplex z);
// -i ln(iz + sqrt(1 - z^2)).
TComplex ComplexArcSin(TComplex z);
// z^w through ln, multiply and exp; 0^w is 0 without error.
TComplex ComplexPower(TComplex z, TComplex w);

// CONVERTTEMP: value converted between the scales C, F, K and R (one letter, any
// case). Another text sets ErrConvertTempScale and gives -999.
Extended ConvertTemperature(const std::string& from, const std::string& to, Extended value);

}  // namespace qel
