#include "solver/builtins/BuiltinMath.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/units/UnitConversion.h"
#include "solver/builtins/ErrorFunction.h"

namespace qel {
namespace {

// From 2^63 on every extended value is a whole number already.
const Extended WholeNumbersFrom = std::ldexp(1.0L, 63);

// The angle functions read the unit settings; the Solution window then shows them.
Extended AngleFactor() {
    PropertyFunctionsUsed = 1;
    return UnitSettings.AngleFactor;
}

Extended Truncate(Extended x) {
    if (std::fabs(x) >= WholeNumbersFrom) return x;  // no 64-bit integer holds it, none needed
    return static_cast<Extended>(TruncToInt64(x));
}

// A unit argument of CONVERT: a pool index, raised by 20000 for a compile-time text.
int32_t PoolIndexOf(Extended argument) {
    if (!(argument >= 1 && argument <= 2E9L)) return 0;  // no such entry: the pool refuses it
    int64_t index = TruncToInt64(RoundToWhole(argument));
    if (index >= FixedTextOffset) index -= FixedTextOffset;
    return static_cast<int32_t>(index);
}

}  // namespace

Extended BoundedExp(Extended x) {
    // Below the limit e^x is still a number of the range down to about e^-11355
    // (exp(-10500) is 1.08E-4560): it is computed, and is 0 only where it underflows.
    if (x > ExpArgumentLimit) {
        SetError(ErrNumberTooLarge);
        return 1;
    }
    return std::exp(x);
}

Extended TanOfRadians(Extended a) {
    if (a == QuarterTurn) return InfiniteValue;
    return std::sin(a) / std::cos(a);
}

Extended ArcSinOfValue(Extended x) {
    if (x > -1 && x < 1) return std::atan(x / std::sqrt(1 - x * x));
    return x >= 1 ? QuarterTurn : -QuarterTurn;
}

Extended ArcCosOfValue(Extended x) {
    if (x > -1 && x < 1) return QuarterTurn - std::atan(x / std::sqrt(1 - x * x));
    return x >= 1 ? 0 : 2 * QuarterTurn;
}

Extended SingleArgumentFunction(TTokenCode opcode, Extended x) {
    // Comparisons are written so that a NaN argument takes the error branch.
    switch (opcode) {
        case OpcodeExp: return BoundedExp(x);
        case OpcodeLog10:
            if (!(x > 0)) {
                SetError(ErrLogOfNonPositive);
                return 1;
            }
            // To full precision, as in complex mode: LOG10(1000) is 3, and TRUNC of it 3.
            return std::log10(x);
        case OpcodeLn: return SafeLn(x);
        case OpcodeSin: return std::sin(AngleFactor() * x);
        case OpcodeCos: return std::cos(AngleFactor() * x);
        case OpcodeTan: return TanOfRadians(AngleFactor() * x);
        case OpcodeSqrt: return SafeSqrt(x);
        case OpcodeAbs: return std::fabs(x);
        case OpcodeArcSin:
        case OpcodeArcCos: {
            const Extended factor = AngleFactor();
            if (!(std::fabs(x) <= 1)) SetError(ErrArcSinArgument);
            return (opcode == OpcodeArcSin ? ArcSinOfValue(x) : ArcCosOfValue(x)) / factor;
        }
        case OpcodeArcTan: {
            const Extended factor = AngleFactor();
            return std::atan(x) / factor;
        }
        // Within the exponent limit the library forms give the same values as the
        // sums of exponentials without their cancellation near 0; beyond it the sums
        // of BoundedExp carry its error.
        case OpcodeSinh:
            if (std::fabs(x) <= ExpArgumentLimit) return std::sinh(x);
            return (BoundedExp(x) - BoundedExp(-x)) / 2;
        case OpcodeCosh:
            if (std::fabs(x) <= ExpArgumentLimit) return std::cosh(x);
            return (BoundedExp(x) + BoundedExp(-x)) / 2;
        // Bounded by 1: no argument is too large for it.
        case OpcodeTanh: return std::tanh(x);
        default:
            SetError(ErrMissingOperator);
            return 0;
    }
}

bool IsOneArgumentMathSubCode(int32_t subCode) {
    switch (subCode) {
        case SubRound: case SubTrunc: case SubArcCosh: case SubArcSinh: case SubArcTanh:
        case SubErf: case SubErfc: case SubStep:
            return true;
        default:
            return false;
    }
}

Extended OneArgumentFunction(int32_t subCode, Extended x) {
    switch (subCode) {
        case SubRound: return RoundToWhole(x);
        case SubTrunc: return Truncate(x);
        case SubArcCosh:
            if (!(x >= 1)) {
                SetError(ErrArcCoshArgument);
                return 1;
            }
            // acosh and asinh are ln(sqrt(x^2 -+ 1) + x) without the overflow of x^2
            // for huge x and, for asinh, without the cancellation for negative x.
            return std::acosh(x);
        case SubArcSinh: return std::asinh(x);
        case SubArcTanh:
            if (!(std::fabs(x) < 1)) {
                SetError(ErrArcTanhArgument);
                return 1;
            }
            return std::atanh(x);
        case SubErf: return ErrorFunction(x);
        case SubErfc: return ComplementaryErrorFunction(x);
        case SubStep: return x >= 0 ? 1 : 0;
        default:
            SetError(ErrMissingOperator);
            return 0;
    }
}

Extended ListFunction(int32_t subCode, const Extended* values, int32_t count) {
    if (count < 1 || subCode < SubMin || subCode > SubSum) {
        SetError(ErrMissingOperator);
        return 0;
    }
    Extended result = subCode == SubMin ? BlankValue : subCode == SubMax ? -BlankValue : 0;
    for (int32_t i = count - 1; i >= 0; --i) {
        const Extended v = values[i];
        switch (subCode) {
            case SubMin: if (v < result) result = v; break;
            case SubMax: if (v > result) result = v; break;
            default: result += v; break;
        }
    }
    if (subCode == SubAverage) result /= count;
    return result;
}

Extended UnitSystemFunction(Extended code) {
    if (!(code >= 1 && code <= 14)) return 0;
    const TUnitSettings& u = UnitSettings;
    const bool english = IsEnglishUnits(u);
    const bool si = !english;
    bool match = false;
    switch (static_cast<int32_t>(RoundToWhole(code))) {
        case 1: match = si; break;
        case 2: match = english; break;
        case 3: match = u.MolarBasis == 0; break;
        case 4: match = u.MolarBasis == 1; break;
        case 5: match = u.Radians == 0; break;
        case 6: match = u.Radians == 1; break;
        case 7: match = si && u.PressureUnit == 0; break;
        case 8: match = si && u.PressureUnit == 1; break;
        case 9: match = english && u.PressureUnit == 0; break;
        case 10: match = english && u.PressureUnit == 1; break;
        case 11: match = si && u.AbsoluteTemperature == 0; break;
        case 12: match = si && u.AbsoluteTemperature == 1; break;
        case 13: match = english && u.AbsoluteTemperature == 0; break;
        case 14: match = english && u.AbsoluteTemperature == 1; break;
        default: break;
    }
    return match ? 1 : 0;
}

Extended RandomFunction(Extended a, Extended b, int32_t routine) {
    if (routine < 1) {
        SetError(ErrRandomOutsideRoutine);
        return FailureValue;
    }
    return a + UniformRandom() * (b - a);
}

Extended ConvertFunction(Extended compiledFactor, Extended fromArgument, Extended toArgument) {
    if (fromArgument >= FixedTextOffset && toArgument >= FixedTextOffset) return compiledFactor;
    // A warning pending from earlier in the equation must not stop the conversion
    // (the converter does nothing while ErrorCode is set); it stands again afterwards.
    const int32_t warning = ErrorCode < 0 ? ErrorCode : 0;
    const std::string warningText = warning != 0 ? MessageText : std::string();
    if (warning != 0) ErrorCode = 0;
    std::string fromText;
    std::string toText;
    GetPooledString(PoolIndexOf(fromArgument), fromText);
    if (ErrorCode == 0) GetPooledString(PoolIndexOf(toArgument), toText);
    std::string factorText;
    Extended factor = 1;
    if (ErrorCode == 0) factor = GetConversionFactor(fromText, toText, factorText);
    // A unit error (or a bad pool index) keeps its own message, which names the unit.
    if (ErrorCode > 0) return 1;
    if (!std::isfinite(factor)) {
        SetMessageParam(1, factorText);
        SetError(ErrEvaluationFailed);
        return 1;
    }
    if (warning != 0) {
        ErrorCode = warning;
        MessageText = warningText;
    }
    return factor;
}

bool MathErrorStopsEvaluation(int32_t errorCode) {
    switch (errorCode) {
        case ErrLogOfNonPositive: case ErrSqrtOfNegative: case ErrArcCoshArgument:
        case ErrArcTanhArgument:
            return true;
        default:
            return false;
    }
}

}  // namespace qel
