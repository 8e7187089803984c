// The mathematical built-in functions as the interpreter runs them: one entry point
// per opcode family, taking the argument values and returning the result. Domain
// errors go to ErrorCode with the function's message and a defined result; nothing
// here leaves a NaN or raises a floating-point fault for an argument outside a
// function's domain. The Bessel functions and the error function have their own
// files.
#pragma once
#include <cstdint>
#include "core/functions/CodeLayout.h"
#include "core/model/EquationRecords.h"
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

// Exponents above this are refused; below its negative e^x is computed as ever,
// 0 only beyond the number range.
inline constexpr Extended ExpArgumentLimit = 10000;
// The quarter turn the angle functions use: pi/2 rounded to 12 digits. Results in
// degrees then agree to the last digit with those stored in documents and tables,
// which were computed with this value.
inline constexpr Extended QuarterTurn = 1.570796326795L;

// e^x; 0 when x < -10000; x > 10000 sets ErrNumberTooLarge and gives 1.
Extended BoundedExp(Extended x);
// sin a / cos a; InfiniteValue when a equals QuarterTurn.
Extended TanOfRadians(Extended a);
// Arc sine in radians; +-QuarterTurn for |x| >= 1 (no error here).
Extended ArcSinOfValue(Extended x);
// Arc cosine in radians; 0 for x >= 1, twice QuarterTurn for x <= -1 (no error here).
Extended ArcCosOfValue(Extended x);

// EXP .. ABS (225..232) and ARCSIN .. TANH (235..240) in real mode. The angle
// functions use UnitSettings.AngleFactor and set PropertyFunctionsUsed. Another
// opcode sets ErrMissingOperator.
Extended SingleArgumentFunction(TTokenCode opcode, Extended x);
// True for the sub-codes of family 247 that OneArgumentFunction computes.
bool IsOneArgumentMathSubCode(int32_t subCode);
// ROUND, TRUNC, ARCCOSH, ARCSINH, ARCTANH, ERF, ERFC, STEP (family 247). Another
// sub-code sets ErrMissingOperator.
Extended OneArgumentFunction(int32_t subCode, Extended x);
// MIN, MAX, AVERAGE and the plain sum of SUM(X[1..n]) (family 233). values holds the
// count arguments in stack order (first argument first); they are taken from the
// last down. A count below 1 or another sub-code sets ErrMissingOperator and gives 0.
Extended ListFunction(int32_t subCode, const Extended* values, int32_t count);
// UNITSYSTEM: 1 when the unit settings match keyword code 1..14, else 0.
Extended UnitSystemFunction(Extended code);
// RANDOM(a, b): a + r (b - a), r uniform in [0, 1), inside a FUNCTION or PROCEDURE
// (routine >= 1); elsewhere ErrRandomOutsideRoutine and -999.
Extended RandomFunction(Extended a, Extended b, int32_t routine);
// CONVERT(from, to) with the factor the compiler left: the factor itself when both
// units are texts fixed at compile time, otherwise the factor between the two pooled
// texts found now. A failed conversion keeps the unit error (or ErrEvaluationFailed)
// and gives 1.
Extended ConvertFunction(Extended compiledFactor, Extended fromArgument, Extended toArgument);

// True when an error of these functions ends the evaluation at once
// (ErrLogOfNonPositive, ErrSqrtOfNegative, ErrArcCoshArgument, ErrArcTanhArgument);
// the others (ErrArcSinArgument, ErrBesselArgument, ErrNumberTooLarge,
// ErrRandomOutsideRoutine) let the token loop end at its next check.
bool MathErrorStopsEvaluation(int32_t errorCode);

}  // namespace qel
