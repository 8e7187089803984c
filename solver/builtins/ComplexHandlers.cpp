/*
 * Runs the complex forms of operators and functions on two parallel stacks, Values for the real
 * parts and Imaginary for the imaginary parts. Handlers for complex mode level the stacks, read
 * pairs at equal positions, compute through ComplexMath and write one pair back. The complex-only
 * functions and the polar conversion also run in real mode, where they read and write Values
 * alone. Errors from the arithmetic stay in ErrorCode while the defined result still goes on the
 * stack.
 */
#include "solver/builtins/ComplexHandlers.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "solver/builtins/BuiltinMath.h"
#include "solver/builtins/ComplexMath.h"

namespace qel {
namespace {

// Both parts share one 1-based position, so the stacks must be level before a pair is read.
TComplex PairAt(const TEvaluationFrame& f, int32_t position) {
    const auto i = static_cast<std::size_t>(position);
    return {f.Values[i], f.Imaginary[i]};
}

// Pops `popped` pairs and leaves z in the place of the first of them.
void ReplacePairs(TEvaluationFrame& f, int32_t popped, TComplex z) {
    f.Count -= popped - 1;
    // Setting both counts together keeps the stacks level for the next handler.
    f.ImaginaryCount = f.Count;
    f.Values[static_cast<std::size_t>(f.Count)] = z.Re;
    f.Imaginary[static_cast<std::size_t>(f.Count)] = z.Im;
}

// Levels the stacks and checks that n pairs are there.
bool RequirePairs(TEvaluationFrame& f, int32_t n) {
    // Levelling comes before the depth test, so that the count tested is that of the levelled
    // stacks.
    if (!f.LevelComplexStacks()) return false;
    if (f.Count < n) {
        SetError(ErrMissingOperator);
        return false;
    }
    return true;
}

void RunComplexBinary(TEvaluationFrame& f, TTokenCode code) {
    if (!RequirePairs(f, 2)) return;
    // The left operand was pushed first and lies below the right one; division and power depend on
    // this order.
    const TComplex l = PairAt(f, f.Count - 1), r = PairAt(f, f.Count);
    TComplex z;
    switch (code) {
    case tkTimes: z = ComplexMultiply(l, r); break;
    case tkDivide: z = ComplexDivide(l, r); break;
    // Only times, divide and power are registered for this handler, so the default is the power.
    default: z = ComplexPower(l, r); break;
    }
    ReplacePairs(f, 2, z);
}

void RunComplexNegate(TEvaluationFrame& f, TTokenCode) {
    if (!RequirePairs(f, 1)) return;
    const TComplex z = PairAt(f, f.Count);
    // 0 - x, not -x: a negated zero imaginary part would put the argument of a
    // negative real number at -pi instead of pi.
    ReplacePairs(f, 1, {0 - z.Re, 0 - z.Im});
}

bool DegreeMode() { return UnitSettings.Radians == 0; }

// The real part of an angle argument in radians; the imaginary part is not converted.
TComplex AngleArgument(TComplex z) {
    // In degree mode a real part of 180 becomes ComplexPi.
    if (DegreeMode()) z.Re = z.Re * ComplexPi / 180;
    return z;
}

void RunComplexFunction(TEvaluationFrame& f, TTokenCode code) {
    if (!RequirePairs(f, 1)) return;
    const TComplex z = PairAt(f, f.Count);
    TComplex r;
    switch (code) {
    case OpcodeExp: r = ComplexExp(z); break;
    case OpcodeLn: r = ComplexLn(z); break;
    case OpcodeLog10: {
        r = ComplexLn(z);
        const Extended ln10 = std::log(10.0L);
        // Dividing both parts by ln 10 changes the base: -100 has the logarithm 4.605 + 3.142i,
        // which gives 2 + 1.364i.
        r = {r.Re / ln10, r.Im / ln10};
        break;
    }
    case OpcodeSqrt: r = ComplexSqrt(z); break;
    // The modulus is real: 3 + 4i gives 5 with a zero imaginary part.
    case OpcodeAbs: r = {std::hypot(z.Re, z.Im), 0}; break;
    case OpcodeSin: r = ComplexSin(AngleArgument(z)); break;
    case OpcodeCos: r = ComplexCos(AngleArgument(z)); break;
    case OpcodeTan: {
        const TComplex a = AngleArgument(z);
        // A cosine of exactly zero is reported by ComplexDivide, whose -100 pair then becomes the
        // result.
        r = ComplexDivide(ComplexSin(a), ComplexCos(a));
        break;
    }
    case OpcodeSinh: r = ComplexSinh(z); break;
    case OpcodeCosh: r = ComplexCosh(z); break;
    case OpcodeTanh: r = ComplexDivide(ComplexSinh(z), ComplexCosh(z)); break;
    case OpcodeArcSin: r = ComplexArcSin(z); break;
    default:
        // Returns before ReplacePairs, so the argument stays on the stack.
        SetError(ErrMissingOperator);
        return;
    }
    ReplacePairs(f, 1, r);
}

// A pair read in either mode: outside complex mode the imaginary part is 0.
TComplex ArgumentPair(TEvaluationFrame& f, int32_t position) {
    if (!f.ComplexFlag) return {f.Values[static_cast<std::size_t>(position)], 0};
    return PairAt(f, position);
}

// In real mode the imaginary part is dropped: CIS of 60 degrees leaves only the cosine, 0.5.
void LeaveResult(TEvaluationFrame& f, int32_t popped, TComplex z) {
    if (f.ComplexFlag) {
        ReplacePairs(f, popped, z);
    } else {
        f.Count -= popped - 1;
        f.Top() = z.Re;
    }
}

// REAL .. CIS: sub-code, argument.
void RunComplexOnly(TEvaluationFrame& f, TTokenCode) {
    // Only complex mode uses the imaginary stack, so real mode skips the levelling.
    if (f.ComplexFlag && !f.LevelComplexStacks()) return;
    if (f.Count < 2) {
        SetError(ErrMissingOperator);
        return;
    }
    const TComplex z = ArgumentPair(f, f.Count);
    const Extended sub = f.Values[static_cast<std::size_t>(f.Count - 1)];
    // atan2 gives the angle in all four quadrants, from -pi to pi, and 0 for a zero argument,
    // where a quotient Im/Re would fail.
    const Extended arg = std::atan2(z.Im, z.Re);
    // This starting value is the result for a sub-code the switch does not list; no error is set
    // then.
    TComplex r{sub, 0};
    switch (static_cast<int32_t>(RoundToWhole(sub))) {
    case SubReal: r = {z.Re, 0}; break;
    case SubImag: r = {0, z.Im}; break;
    case SubMagnitude: r = {std::hypot(z.Re, z.Im), 0}; break;
    // AngleFactor is the number of radians in one current angle unit: dividing leaves radians for
    // that unit, and RunPolarToRect multiplies to go back.
    case SubAngle: r = {arg / UnitSettings.AngleFactor, 0}; break;
    case SubAngleDeg: r = {arg * 180 / ComplexPi, 0}; break;
    case SubAngleRad: r = {arg, 0}; break;
    case SubConj: r = {z.Re, -z.Im}; break;
    case SubCis: {
        const Extended t = DegreeMode() ? z.Re * ComplexPi / 180 : z.Re;
        r = {std::cos(t), std::sin(t)};
        break;
    }
    default: break;
    }
    LeaveResult(f, 2, r);
}

// POLARTORECT: sub-code, magnitude, angle (already in the current angle unit).
void RunPolarToRect(TEvaluationFrame& f, TTokenCode) {
    if (f.ComplexFlag && !f.LevelComplexStacks()) return;
    if (f.Count < 3) {
        SetError(ErrMissingOperator);
        return;
    }
    const Extended sub = f.Values[static_cast<std::size_t>(f.Count - 2)];
    if (RoundToWhole(sub) != SubPolarToRect) {
        LeaveResult(f, 2, ArgumentPair(f, f.Count - 1));
        return;
    }
    const Extended m = f.Values[static_cast<std::size_t>(f.Count - 1)];
    const Extended a = f.Top() * UnitSettings.AngleFactor;
    // Magnitude 2 with an angle of pi/3 radians gives 1 + 1.732i, or just 1 in real mode.
    LeaveResult(f, 3, {m * std::cos(a), m * std::sin(a)});
}

}  // namespace

// complexTable receives the forms that need level pair stacks, while the two handlers put in table
// test ComplexFlag themselves and serve both modes.
void AddComplexHandlers(TOpcodeTable& table, TOpcodeTable& complexTable) {
    complexTable[tkTimes] = RunComplexBinary;
    complexTable[tkDivide] = RunComplexBinary;
    complexTable[tkPower] = RunComplexBinary;
    complexTable[tkNegate] = RunComplexNegate;
    for (TTokenCode code = OpcodeExp; code <= OpcodeAbs; ++code) complexTable[static_cast<std::size_t>(code)] = RunComplexFunction;
    complexTable[OpcodeArcSin] = RunComplexFunction;
    for (TTokenCode code = OpcodeSinh; code <= OpcodeTanh; ++code) complexTable[static_cast<std::size_t>(code)] = RunComplexFunction;
    table[OpcodeComplexPart] = RunComplexOnly;
    table[OpcodePolarToRect] = RunPolarToRect;
}

}  // namespace qel
