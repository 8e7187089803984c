#include "solver/eval/Interpreter.h"
#include <optional>
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "solver/eval/FloatingPointFaults.h"
#include "core/units/NamedConstants.h"

namespace qel {

namespace {

// The 12-digit pi of the angle suffixes, as the stored models were computed with it.
constexpr Extended PiAsStored = 3.14159265359L;
// Up to this exponent a negative base is raised by repeated multiplication, as the
// stored results were computed; beyond it the magnitude comes from exp and ln, which
// cannot loop for billions of steps and underflows quietly instead of overflowing
// in an intermediate power.
constexpr Extended RepeatedProductLimit = 65536;
// Whole powers of a positive base up to this one are products.
constexpr Extended SmallWholePowerLimit = 8;

// The Esc poll reads the clock, which cost some per cent of a large solve when every
// evaluation did it: one evaluation in so many polls (and the first after the poll
// was reset), the poll's own interval deciding as before whether the key is looked at.
constexpr uint32_t EvaluationsBetweenEscapePolls = 32;
uint32_t evaluationsSinceEscapePoll = 0;

void PollEscapeKeyEveryFewEvaluations() {
    if (++evaluationsSinceEscapePoll < EvaluationsBetweenEscapePolls && LastEscapePollTick != EscapePollNever) return;
    evaluationsSinceEscapePoll = 0;
    PollEscapeKey();
}

// A code read from the stack that no table knows.
constexpr int32_t NoCode = INT32_MIN;

int32_t ActiveDepth = 0;
// One frame per nesting level, made when the level is first reached and re-used, so
// an evaluation allocates nothing and deep nesting does not eat the call stack.
std::vector<std::unique_ptr<TEvaluationFrame>> FramePool;

// Frames kept after the outermost evaluation ends; deeper ones are given back.
constexpr std::size_t KeptFrames = 8;

struct TDepthGuard {
    TDepthGuard() { ++ActiveDepth; }
    ~TDepthGuard() {
        if (--ActiveDepth == 0 && FramePool.size() > KeptFrames) FramePool.resize(KeptFrames);
    }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

TEvaluationFrame* FrameForDepth(int32_t depth) {
    const auto level = static_cast<std::size_t>(depth);
    if (level < FramePool.size()) return FramePool[level].get();
    TEvaluationFrame* frame = NewRecord<TEvaluationFrame>();
    if (!frame) return nullptr;
    try {
        FramePool.emplace_back(frame);
    } catch (const std::bad_alloc&) {
        delete frame;
        ReportOutOfMemory();
        return nullptr;
    }
    return frame;
}

// Sets an error unless one is pending already (the first error is the one reported).
void FailOnce(int32_t id) {
    if (ErrorCode < 1) SetError(id);
}

void FailWithName(int32_t id, const std::string& name) {
    SetMessageParam(1, name);
    SetError(id);
}

// A sub-code or similar small integer read from the stack; NoCode when the value is
// not a number of that size.
int32_t RoundedCode(Extended value) {
    const Extended r = RoundToWhole(value);
    if (!(std::fabs(r) <= 1E9L)) return NoCode;
    return static_cast<int32_t>(r);
}


TRoutineRecord* RoutineAt(int32_t number) {
    if (number < 1 || number > RoutineTableSize) return nullptr;
    return RoutineTable[number];
}

// After a failed read of a routine's value its statements must be compiled again:
// a record without text is never taken over by the next compile.
void ReleaseRoutineTexts(int32_t number) {
    if (TRoutineRecord* r = RoutineAt(number)) {
        for (TEquationRecord* e = r->FirstEquation; e; e = e->Next) e->Text.clear();
    }
}

// Reads the word that follows an operand code. Inline: every variable operand of
// every evaluation reads one.
inline bool ReadWord(TEvaluationFrame& f, int32_t& p, int32_t& word) {
    const auto& tokens = f.Equation->Tokens;
    if (p < 0 || static_cast<std::size_t>(p) >= tokens.size()) {
        SetError(ErrMissingOperator);
        return false;
    }
    word = tokens[static_cast<std::size_t>(p++)];
    return true;
}

void PushLocal(TEvaluationFrame& f, int32_t index) {
    TRoutineRecord* r = RoutineAt(f.Routine);
    if (!r) {
        SetError(ErrMissingOperator);  // a routine's local outside any routine
        return;
    }
    Extended value = 0;
    std::string name;
    if (index >= 0) {
        const auto slot = static_cast<std::size_t>(index);
        TParamRecord* local = slot < r->Locals.size() ? r->Locals[slot] : nullptr;
        if (!local) {
            SetError(ErrMissingOperator);
            return;
        }
        value = local->Value;
        name = local->Name;
    } else {
        // A $COMMON name: the main program's variable.
        TVariableRecord* v = VariableAt(MainModule, -static_cast<int64_t>(index));
        if (!v) {
            SetError(ErrMissingOperator);
            return;
        }
        name = v->Name;
        if (v->SolvePos == 0) {
            f.Push(FailureValue);
            FailWithName(ErrCommonNotInMain, name);
            ReleaseRoutineTexts(f.Routine);
            return;
        }
        value = v->Value;
    }
    if (f.AssignmentTarget && f.Position == 0) value = 0;
    if (!f.Push(value)) return;
    // The first token is the assignment target, which may well be unset.
    if (f.Position != 0 && value == UnsetValue) {
        FailWithName(ErrUnsetRoutineValue, name);
        ReleaseRoutineTexts(f.Routine);
    }
}

// Operands that push a value as it is stored, with no arithmetic: loading a value
// raises no floating-point flag (not even for a signalling NaN in extended format).
bool PushesStoredValue(TTokenCode t) {
    return t == tkConstant || t == tkVariable || t == tkStringConstant || t == tkNamedConstant || t == tkTableRun ||
           t == tkImaginaryUnit;
}

// Executes an operand token; returns false when it ends the token loop.
bool ExecuteOperand(TEvaluationFrame& f, TTokenCode t, int32_t& p) {
    TEquationRecord& e = *f.Equation;
    int32_t word = 0;
    switch (t) {
    case tkConstant: {
        if (f.ConstantCursor < 0 || static_cast<std::size_t>(f.ConstantCursor) >= e.Constants.size()) {
            SetError(ErrMissingOperator);
            return true;
        }
        if (f.Push(e.Constants[static_cast<std::size_t>(f.ConstantCursor++)]) && f.ComplexFlag) {
            f.PushImaginary(0);
        }
        return true;
    }
    case tkVariable: {
        if (!ReadWord(f, p, word)) return true;
        TVariableRecord* v = VariableAt(CurrentModule, word);
        if (!v) {
            SetError(ErrMissingOperator);
            return true;
        }
        f.Push(v->Value);
        return true;
    }
    case tkLocalVariable:
        if (ReadWord(f, p, word)) PushLocal(f, word);
        return true;
    case tkStringConstant: {
        const auto& list = e.StringConstants;
        if (f.StringConstantCursor < 0 || static_cast<std::size_t>(f.StringConstantCursor) >= list.size()) {
            SetError(ErrMissingOperator);
            return true;
        }
        f.Push(list[static_cast<std::size_t>(f.StringConstantCursor++)]);
        return true;
    }
    case tkTableRun:
        f.Push(CurrentRun);
        return true;
    case tkNamedConstant: {
        if (!ReadWord(f, p, word)) return true;
        if (word < 0 || static_cast<std::size_t>(word) >= NamedConstants.size()) {
            SetError(ErrMissingOperator);
            return true;
        }
        const TNamedConstant& c = NamedConstants[static_cast<std::size_t>(word)];
        f.Push(c.Value[IsEnglishUnits() ? 1 : 0]);
        return true;
    }
    case tkImaginaryUnit:
        if (f.Push(0)) f.PushImaginary(1);
        return true;
    case tkImaginaryPart: {
        if (!ReadWord(f, p, word)) return true;
        TVariableRecord* v = VariableAt(CurrentModule, word);
        if (!v) {
            SetError(ErrMissingOperator);
            return true;
        }
        if (!f.PushImaginary(v->Value)) return true;
        // The explicit imaginary-part target of the imaginary twin is its left side
        // on both stacks.
        if (f.Position == 0 && e.PartKind == 1 && e.ImagPartTarget) {
            f.Count = f.ImaginaryCount;
            f.Values[static_cast<std::size_t>(f.Count)] = f.Imaginary[static_cast<std::size_t>(f.ImaginaryCount)];
        }
        return true;
    }
    case tkDegrees:
        if (f.Require(1) && UnitSettings.AngleFactor > 0.9L) f.Top() *= PiAsStored / 180;
        return true;
    case tkRadians:
        if (f.Require(1) && UnitSettings.AngleFactor < 0.2L) f.Top() *= 180 / PiAsStored;
        return true;
    case tkCallOutputs:
        return false;  // the output list of a CALL is not evaluated
    default:
        // Other operands do nothing here; one that carries a word must not have the
        // word taken for a token.
        if (OperandHasWord(t)) ReadWord(f, p, word);
        return true;
    }
}

// In line: the plain code of many models raises to a power in every evaluation.
[[gnu::always_inline]] inline bool RealPower(TEvaluationFrame& f, Extended l, Extended r, Extended& result) {
    if (std::isnan(l) || std::isnan(r)) {
        result = l + r;
        return true;
    }
    if (l > 0) {
        // A small whole power is a product: exp(n ln x) in extended precision costs
        // a logarithm and an exponential, and agrees with the product to a unit in
        // the last place of a double while n ln x is small. Bases farther from 1 keep
        // the exponential, whose error grows with the logarithm.
        constexpr Extended SmallestBase = 1E-30L, LargestBase = 1E30L;
        if (r == 2 && l >= SmallestBase && l <= LargestBase) {
            result = l * l;  // the product below forms: 1 * l is l exactly
            return true;
        }
        if (r >= 1 && r <= SmallWholePowerLimit && l >= SmallestBase && l <= LargestBase) {
            // Factor by factor as PowerInt forms it (1 * l is l exactly), in line: x^3
            // is in most models' every evaluation.
            if (const auto n = static_cast<int32_t>(r); n == r) {
                Extended product = l;
                for (int32_t k = 1; k < n; ++k) product *= l;
                result = product;
                return true;
            }
        }
        result = SafeExp(std::log(l) * r);
        return true;
    }
    if (l == 0) {
        result = r == 0 ? 1 : 0;
        return true;
    }
    const Extended whole = std::trunc(r);
    if (!(r - whole == 0)) {
        SetError(ErrNegativeBasePower);
        f.Stop(f.Result);
        return false;
    }
    if (std::fabs(whole) <= RepeatedProductLimit) {
        result = PowerInt(static_cast<int32_t>(whole), l);
        return true;
    }
    const Extended magnitude = std::exp(whole * std::log(-l));
    result = std::fmod(whole, 2.0L) != 0 ? -magnitude : magnitude;
    return true;
}

// The sizes of a value that no sum formed.
[[gnu::always_inline]] inline TTermSizes OwnSizes(Extended x) {
    const int32_t own = SizeExponent(x);
    return {own, own};
}

// The sizes of the value a step left: a property, table or routine call's result,
// computed in double precision (or by a routine that may call one), weighs as its
// rounding does.
TTermSizes ResultSizes(TTokenCode t, Extended x) {
    const int32_t own = SizeExponent(x);
    const bool doublePrecision = IsPropertyFunctionCode(t) || t == tkExternalFunction ||
                                 t == tkExternalProcedureOutput || t == tkUserFunction || t == tkModuleCall ||
                                 t == OpcodeInterpolate;
    return {doublePrecision ? own + DoublePrecisionBits : own, own};
}

// The sizes of base^exponent: a power of a sum carries the size of its terms raised to
// it ((x - 3)^2 is x^2 - 6x + 9, of the size of 9 where x is near 3), as a product does;
// a negative or non-finite exponent, or a base no sum went into, leaves its own size.
TTermSizes PowerSizes(TTermSizes base, Extended baseValue, Extended exponent, Extended result) {
    const int32_t own = SizeExponent(result);
    if (!(exponent > 0 && exponent < 64) || base.Terms <= SizeExponent(baseValue)) return {own, own};
    const Extended raised = exponent * static_cast<Extended>(base.Terms);
    const int32_t terms = raised > 16383 ? 16383 : raised < -16383 ? -16383 : static_cast<int32_t>(raised);
    return {terms > own ? terms : own, own};
}

// "+", "-", "=", "*" or "/" of the value at and the one above it, in real mode; the
// result and its size go to at. In line wherever it is used: the plain code below
// calls it with the operator known. A sum is as large as its largest term; a product
// or quotient carries the size of each factor's terms times the other factor, and is
// at least as large as itself.
// Without Sizes the arithmetic alone, and "=" leaves the equation's scale as it is.
template <bool Sizes>
[[gnu::always_inline]] inline void RealArithmetic(TEvaluationFrame& f, TTokenCode t, Extended* at, TTermSizes* size) {
    const Extended l = at[0], r = at[1];
    if constexpr (!Sizes) {
        switch (t) {
        case tkPlus: at[0] = l + r; return;
        case tkMinus: case tkEquals: at[0] = l - r; return;
        case tkTimes: at[0] = l * r; return;
        default: at[0] = l / r; return;  // a zero divisor raises the fault flag
        }
    }
    switch (t) {
    case tkPlus:
        size[0] = {std::max(size[0].Terms, size[1].Terms), std::max(size[0].Top, size[1].Top)};
        f.HasSum = true;
        at[0] = l + r;
        return;
    case tkMinus:
        size[0] = {std::max(size[0].Terms, size[1].Terms), std::max(size[0].Top, size[1].Top)};
        f.HasSum = true;
        at[0] = l - r;
        return;
    case tkEquals:
        f.Equation->ResidualScale = ResidualScaleFor(l, r, std::max(size[0].Terms, size[1].Terms),
                                                     std::max(size[0].Top, size[1].Top), f.HasSum);
        at[0] = l - r;
        return;
    case tkTimes: {
        at[0] = l * r;
        const int32_t own = SizeExponent(at[0]);
        // A sum multiplied keeps its terms at the top, each times the other factor: the
        // product is judged as the sum multiplied out (2*(a - b) = 0 as 2*a - 2*b = 0).
        size[0] = {std::max({size[0].Terms + SizeExponent(r), SizeExponent(l) + size[1].Terms, own}),
                   std::max({size[0].Top + SizeExponent(r), SizeExponent(l) + size[1].Top, own})};
        return;
    }
    default: {
        at[0] = l / r;  // a zero divisor raises the fault flag
        const int32_t divisor = SizeExponent(r), own = SizeExponent(at[0]);
        // A sum divided keeps its terms at the top, each over the divisor's largest
        // term: (a - b)/7 as a/7 - b/7 (a power of two lower, so that a plain quotient
        // stays at its own size), while a quotient of two nearly equal differences
        // stays judged against its value.
        size[0] = {std::max({size[0].Terms - divisor, SizeExponent(l) + size[1].Terms - 2 * divisor, own}),
                   std::max(size[0].Top - size[1].Top - 1, own)};
        return;
    }
    }
}

void RealBinary(TEvaluationFrame& f, TTokenCode t) {
    if (!f.Require(2)) return;
    const auto at = static_cast<std::size_t>(f.Count - 1);
    switch (t) {
    case tkPlus: case tkMinus: case tkEquals: case tkTimes: case tkDivide:
        if (f.TracksSizes) RealArithmetic<true>(f, t, &f.Values[at], &f.Sizes[at]);
        else RealArithmetic<false>(f, t, &f.Values[at], &f.Sizes[at]);
        break;
    case tkPower: {
        Extended result = 0;
        if (!RealPower(f, f.Values[at], f.Values[at + 1], result)) return;
        if (f.TracksSizes) f.Sizes[at] = PowerSizes(f.Sizes[at], f.Values[at], f.Values[at + 1], result);
        f.Values[at] = result;
        break;
    }
    default: return;
    }
    --f.Count;
}

// "+", "-" and "=" in complex mode work on both parts.
void ComplexAdditive(TEvaluationFrame& f, TTokenCode t) {
    if (!f.LevelComplexStacks()) return;
    if (f.Count < 2) {
        SetError(ErrMissingOperator);
        return;
    }
    const auto top = static_cast<std::size_t>(f.Count);
    const Extended r = f.Values[top], l = f.Values[top - 1];
    const Extended ri = f.Imaginary[top], li = f.Imaginary[top - 1];
    if (t == tkEquals && f.TracksSizes) {
        TEquationRecord& e = *f.Equation;
        // Complex sides are judged as the sides they are: a zero side absolutely.
        if (e.PartKind == 1) e.ResidualScale = ResidualScaleFor(li, ri, SizeExponent(ri), SizeExponent(ri), false);
        else e.ResidualScale = ResidualScaleFor(l, r, SizeExponent(r), SizeExponent(r), false);
    }
    const bool add = t == tkPlus;
    f.Values[top - 1] = add ? l + r : l - r;
    f.Imaginary[top - 1] = add ? li + ri : li - ri;
    --f.Count;
    --f.ImaginaryCount;
}

void RunHandler(const std::array<TOpcodeHandler, 256>& table, TEvaluationFrame& f, TTokenCode t) {
    const TOpcodeHandler handler = (t >= 0 && t < 256) ? table[static_cast<std::size_t>(t)] : nullptr;
    if (!handler) {
        SetError(ErrMissingOperator);  // a function whose run-time part is not present
        return;
    }
    handler(f, t);
}

// The relational and logical operators of IF conditions: sub-code, A, B.
void Relational(TEvaluationFrame& f) {
    if (f.Count < 3) {
        SetError(ErrBooleanOperator);
        return;
    }
    const auto top = static_cast<std::size_t>(f.Count);
    const Extended b = f.Values[top], a = f.Values[top - 1];
    Extended& place = f.Values[top - 2];
    const int32_t sub = RoundedCode(place);
    auto relativeDifference = [&] {
        Extended s = a + b;
        if (s == 0) s = 1;
        return std::fabs((b - a) / s);
    };
    switch (sub) {
    case 1: place = a < b ? 1 : 0; break;
    case 2: place = a > b ? 1 : 0; break;
    case 3: place = a <= b ? 1 : 0; break;
    case 4: place = a >= b ? 1 : 0; break;
    case 5: place = relativeDifference() < RelationalTolerance ? 1 : 0; break;
    case 6: place = relativeDifference() > RelationalTolerance ? 1 : 0; break;
    // Strings: the same text in any letter case, each value keeping its own spelling.
    case 9: place = SameStringValue(a, b) ? 1 : 0; break;
    case 10: place = SameStringValue(a, b) ? 0 : 1; break;
    case 7:
    case 8: {
        const Extended ra = RoundToWhole(a), rb = RoundToWhole(b);
        if (!((ra == 0 || ra == 1) && (rb == 0 || rb == 1))) {
            SetError(ErrLogicalOperand);
            f.Stop(f.Result);
            return;
        }
        place = sub == 7 ? ((ra == 1 && rb == 1) ? 1 : 0) : ((ra == 1 || rb == 1) ? 1 : 0);
        break;
    }
    default: break;  // the sub-code stays as the result
    }
    f.Count -= 2;
}

// IF(A, B, X, Y, Z): X when A < B, Y when A = B exactly, Z otherwise.
void IfFunction(TEvaluationFrame& f) {
    if (!f.Require(5)) return;
    const auto top = static_cast<std::size_t>(f.Count);
    const Extended z = f.Values[top], y = f.Values[top - 1], x = f.Values[top - 2];
    const Extended b = f.Values[top - 3], a = f.Values[top - 4];
    f.Count -= 4;
    f.Top() = a < b ? x : (a == b ? y : z);
}

void RefuseComplex(TEvaluationFrame& f, const std::string& what) {
    FailWithName(ErrNotForComplex, what);
    f.Stop(f.Result);
}

// A family member refused in complex mode, named (in capitals) by the built-in
// function row of the sub-code below its arguments.
void RefuseComplexMember(TEvaluationFrame& f, TTokenCode t) {
    const int32_t argumentCount = FamilyArgumentCount(t);
    if (f.Count < argumentCount + 1) {
        SetError(ErrMissingOperator);
        return;
    }
    const int32_t sub = RoundedCode(f.Values[static_cast<std::size_t>(f.Count - argumentCount)]);
    const TBuiltinFunctionRow* row = FindBuiltinRow(t, sub);
    if (!row || sub < 1) {
        SetError(ErrMissingOperator);
        return;
    }
    RefuseComplex(f, UpperCaseAscii(row->Name));
}

bool HasComplexForm(TTokenCode t) {
    return (t >= OpcodeExp && t <= OpcodeAbs) || t == OpcodeArcSin || (t >= OpcodeSinh && t <= OpcodeTanh);
}

// Opcodes whose result in complex mode is real with imaginary part 0.
bool GivesRealResult(TTokenCode t) {
    switch (t) {
    case OpcodeConvert: case OpcodeInterpolate: case OpcodeLookup: case OpcodeLookupCol: case OpcodeLookupRow:
    case OpcodeUnitSystem: case OpcodeIntegral: case OpcodeTableValue:
        return true;
    default:
        return IsPropertyFunctionCode(t);
    }
}

bool IsExpansionMarker(TTokenCode t) { return t == tkSumBegin || t == tkProductBegin || t == tkExpansionEnd; }

void DispatchOpcode(TEvaluationFrame& f, TTokenCode t) {
    if (IsUnusedOpcode(t)) return;
    switch (t) {
    case tkSumBegin: case tkProductBegin: case tkExpansionEnd:
        return;  // markers
    case OpcodeComparison:
        Relational(f);
        return;
    case OpcodeIf:
        IfFunction(f);
        return;
    default:
        break;
    }
    if (f.ComplexFlag) {
        switch (t) {
        case OpcodeBessel: RefuseComplex(f, "Bessel functions are "); return;
        case OpcodeList: RefuseComplex(f, "MIN and MAX are"); return;
        case OpcodeArcCos: RefuseComplex(f, "ARCCOS is"); return;
        case OpcodeArcTan: RefuseComplex(f, "ARCTAN is"); return;
        case OpcodeOneArgument:
        case OpcodeTwoArguments:
        case OpcodeThreeArguments: RefuseComplexMember(f, t); return;
        default:
            if (HasComplexForm(t)) {
                RunHandler(ComplexHandlers, f, t);
                return;
            }
            break;
        }
    }
    if ((t == OpcodeComplexPart || t == OpcodePolarToRect) && !Preferences.ComplexMode) {
        SetError(ErrComplexModeOnly);
        f.Stop(FailureValue);
        return;
    }
    RunHandler(OpcodeHandlers, f, t);
    if (f.Stopped) return;
    if (f.ComplexFlag && GivesRealResult(t)) {
        f.MakeRealResult();
    } else if (t == tkUserFunction && f.Routine == 0 && Preferences.ComplexMode &&
               (f.ComplexFlag || f.Count <= ImaginaryStackLimit)) {
        f.MakeRealResult();
    }
}

void ExecuteOperator(TEvaluationFrame& f, TTokenCode t) {
    switch (t) {
    case tkEnd: case tkRightParen: case tkLeftParen: case tkArgSeparator: case tkColon:
        return;
    case tkPlus: case tkMinus: case tkEquals: case tkTimes: case tkDivide: case tkPower:
        // One call of the real form, which the compiler then puts in line: the
        // arithmetic of every equation comes this way.
        if (!f.ComplexFlag) RealBinary(f, t);
        else if (t == tkPlus || t == tkMinus || t == tkEquals) ComplexAdditive(f, t);
        else RunHandler(ComplexHandlers, f, t);
        return;
    case tkNegate:
        if (f.ComplexFlag) RunHandler(ComplexHandlers, f, t);
        else if (f.Require(1)) f.Top() = -f.Top();
        return;
    default:
        if (t >= tkSumBegin && t <= tkExternalFunction) DispatchOpcode(f, t);
        else SetError(ErrMissingOperator);  // no such operator or function
        return;
    }
}

// Plain code: constants, variables of the module, arithmetic and the one-argument
// functions, in real mode. Its shape (the stack's depth at every step, the constants
// it reads) does not depend on the values, so it is checked once and the code then
// runs without the checks every other step needs: a large model evaluates nearly all
// of its equations so, thousands of times a solve.
constexpr int32_t NotPlain = -2;

bool IsPlainFunction(TTokenCode t) {
    const bool oneArgument = (t >= OpcodeExp && t <= OpcodeAbs) || (t >= OpcodeArcSin && t <= OpcodeTanh);
    return oneArgument && !IsUnusedOpcode(t) && OpcodeHandlers[static_cast<std::size_t>(t)] != nullptr;
}

// The constants plain code reads, or NotPlain.
int32_t PlainConstantCount(const std::vector<TTokenCode>& code) {
    int32_t depth = 0, constants = 0;
    for (std::size_t p = 0; p < code.size();) {
        const TTokenCode t = code[p++];
        switch (t) {
        case tkConstant:
            ++constants;
            ++depth;
            break;
        case tkVariable:
            if (p >= code.size()) return NotPlain;
            ++p;
            ++depth;
            break;
        case tkPlus: case tkMinus: case tkEquals: case tkTimes: case tkDivide: case tkPower:
            if (depth < 2) return NotPlain;
            --depth;
            break;
        case tkNegate:
            if (depth < 1) return NotPlain;
            break;
        case tkEnd: case tkRightParen: case tkLeftParen: case tkArgSeparator: case tkColon:
            break;
        default:
            if (depth < 1 || !IsPlainFunction(t)) return NotPlain;
            break;
        }
        if (depth > ValueStackLimit) return NotPlain;
    }
    return depth == 1 ? constants : NotPlain;
}

// Whether tokens begin..end of the code are plain (their depth is that of an
// evaluation that ran them) and read constants only from those there are.
bool IsPlainStretch(const TEquationRecord& e, std::size_t begin, std::size_t end, std::size_t firstConstant) {
    std::size_t constants = firstConstant;
    for (std::size_t p = begin; p < end; ++p) {
        const TTokenCode t = e.Tokens[p];
        switch (t) {
        case tkConstant: ++constants; break;
        case tkVariable: ++p; break;
        case tkPlus: case tkMinus: case tkEquals: case tkTimes: case tkDivide: case tkPower: case tkNegate:
        case tkEnd: case tkRightParen: case tkLeftParen: case tkArgSeparator: case tkColon:
            break;
        default:
            if (!IsPlainFunction(t)) return false;
            break;
        }
    }
    return constants <= e.Constants.size();
}

// In line: every evaluation asks, and the answer is kept with the equation.
[[gnu::always_inline]] inline bool IsPlainCode(TEquationRecord& e) {
    const auto size = static_cast<int32_t>(e.Tokens.size());
    if (e.PlainTokenCount != size) {
        e.PlainConstants = PlainConstantCount(e.Tokens);
        e.PlainTokenCount = size;
    }
    return e.PlainConstants >= 0 && static_cast<std::size_t>(e.PlainConstants) <= e.Constants.size();
}

enum class TPlainEnd { Done, Stopped, Fault };

// Runs code that IsPlainCode passed, step for step as the general loop would: the same
// arithmetic in the same order, the same fault tests after each step that computes,
// the same stops. The stack's top is kept in a local between the calls out.
// A stretch of the code runs the same way from begin to end, its constants read from
// the given one on.
template <bool Sizes>
TPlainEnd RunPlainCode(TEvaluationFrame& f, TFloatingPointFaultScope* faults, std::size_t begin, std::size_t stop,
                       std::size_t firstConstant) {
    const TEquationRecord& e = *f.Equation;
    const TTokenCode* const code = e.Tokens.data();
    const TTokenCode* const end = code + stop;
    const Extended* constant = e.Constants.data() + firstConstant;
    // The module's table, looked up once: nothing plain code runs can change it.
    const TModuleRecord* m = CurrentModule;
    TVariableRecord* const* const table = m ? m->Variables.data() : nullptr;
    const uint64_t tableSize = m && !m->Variables.empty()
                                   ? std::min<uint64_t>(static_cast<uint64_t>(std::max<int32_t>(m->NumVariables, 0)),
                                                        m->Variables.size() - 1)
                                   : 0;
    Extended* const values = f.Values.data();
    TTermSizes* const sizes = f.Sizes.data();
    Extended* top = values + f.Count;  // the stack's top, its count the distance from values
    const auto settle = [&] { f.Count = static_cast<int32_t>(top - values); };
    for (const TTokenCode* p = code + begin; p < end;) {
        const TTokenCode t = *p++;
        // The operands, most of the code, before the operators' table.
        if (t == tkConstant) {
            *++top = *constant++;
            if constexpr (Sizes) sizes[top - values] = OwnSizes(*top);
            continue;
        }
        if (t == tkVariable) {
            // VariableAt's test, by one comparison: 1..NumVariables, inside the table.
            const uint64_t index = static_cast<uint64_t>(static_cast<int64_t>(*p++) - 1);
            const TVariableRecord* v = index < tableSize ? table[index + 1] : nullptr;
            if (!v) {
                settle();
                SetError(ErrMissingOperator);
                return TPlainEnd::Done;
            }
            *++top = v->Value;
            if constexpr (Sizes) sizes[top - values] = OwnSizes(*top);
            continue;
        }
        switch (t) {
        case tkEnd: case tkRightParen: case tkLeftParen: case tkArgSeparator: case tkColon:
        // A SUM's or PRODUCT's markers: the value between them keeps the size of its terms.
        case tkSumBegin: case tkProductBegin: case tkExpansionEnd:
            continue;
        case tkNegate:
            *top = -*top;
            break;
        case tkPlus:
            RealArithmetic<Sizes>(f, tkPlus, top - 1, sizes + (top - 1 - values));
            --top;
            break;
        case tkMinus:
            RealArithmetic<Sizes>(f, tkMinus, top - 1, sizes + (top - 1 - values));
            --top;
            break;
        case tkEquals:
            RealArithmetic<Sizes>(f, tkEquals, top - 1, sizes + (top - 1 - values));
            --top;
            break;
        case tkTimes:
            RealArithmetic<Sizes>(f, tkTimes, top - 1, sizes + (top - 1 - values));
            --top;
            break;
        case tkDivide:
            RealArithmetic<Sizes>(f, tkDivide, top - 1, sizes + (top - 1 - values));
            --top;
            break;
        case tkPower: {
            Extended result = 0;
            settle();
            if (!RealPower(f, top[-1], top[0], result)) return TPlainEnd::Stopped;
            if constexpr (Sizes) sizes[top - 1 - values] = PowerSizes(sizes[top - 1 - values], top[-1], top[0], result);
            *--top = result;
            break;
        }
        default:
            settle();
            f.Position = static_cast<int32_t>(p - 1 - code);
            RunHandler(OpcodeHandlers, f, t);
            top = values + f.Count;
            if (f.Stopped) return TPlainEnd::Stopped;
            if constexpr (Sizes) sizes[top - values] = ResultSizes(t, *top);
            break;
        }
        if (ErrorCode >= 1) break;
        if (faults) {
            if (const int32_t fault = faults->Fault()) {
                settle();
                SetError(fault);
                return TPlainEnd::Fault;
            }
        }
    }
    settle();
    return TPlainEnd::Done;
}

}  // namespace

bool ResidualScalesKept = false;

Extended ResidualScaleFor(Extended l, Extended r, int32_t termSize, int32_t topSize, bool hasSum) {
    if (!hasSum) return l != 0 && r != 0 ? r : 0;
    const Extended floor = SmallSideFraction * PowerOfTwo(termSize);
    if (l != 0 && r != 0) return std::fabs(r) > floor ? r : floor;
    const Extended top = PowerOfTwo(topSize);
    return top > floor ? top : floor;
}

bool TEvaluationFrame::Push(Extended value) {
    if (Count >= ValueStackLimit) {
        SetError(ErrStackLimit);
        Stop(Result);
        return false;
    }
    Values[static_cast<std::size_t>(++Count)] = value;
    return true;
}

bool TEvaluationFrame::PushImaginary(Extended value) {
    if (ImaginaryCount >= ImaginaryStackLimit) {
        SetError(ErrStackLimit);
        Stop(Result);
        return false;
    }
    Imaginary[static_cast<std::size_t>(++ImaginaryCount)] = value;
    return true;
}

bool TEvaluationFrame::Require(int32_t n) {
    if (Count >= n) return true;
    SetError(ErrMissingOperator);
    return false;
}

void TEvaluationFrame::Stop(Extended result) {
    Result = result;
    Stopped = true;
}

void TEvaluationFrame::MakeRealResult() {
    if (Count > ImaginaryStackLimit) {
        SetError(ErrStackLimit);
        Stop(Result);
        return;
    }
    ImaginaryCount = Count;
    if (Count >= 1) Imaginary[static_cast<std::size_t>(Count)] = 0;
}

bool TEvaluationFrame::LevelComplexStacks() {
    if (Count > ImaginaryStackLimit) {
        SetError(ErrStackLimit);
        Stop(Result);
        return false;
    }
    while (ImaginaryCount < Count) Imaginary[static_cast<std::size_t>(++ImaginaryCount)] = 0;
    while (Count < ImaginaryCount) Values[static_cast<std::size_t>(++Count)] = 0;
    return true;
}

int32_t EvaluationDepth() { return ActiveDepth; }

namespace {
bool nextIsAssignment = false;
}

Extended EvaluateAssignment(TEquationRecord* statement, int32_t routine) {
    nextIsAssignment = true;
    const Extended result = EvaluateEquation(statement, routine);
    nextIsAssignment = false;
    return result;
}

namespace {

// The general step loop over tokens [p, end) of the frame's equation, each step tested
// for faults as it runs; the observer, when given, hears of each step before it runs.
// False when the evaluation stopped or faulted: its result is then f.Result (stopped)
// or 1 (a fault).
bool RunSteps(TEvaluationFrame& f, int32_t p, std::size_t end, TFloatingPointFaultScope* faults,
              TStepObserver* observer, Extended& stopResult) {
    const TEquationRecord& e = *f.Equation;
    while (ErrorCode < 1 && p >= 0 && static_cast<std::size_t>(p) < end) {
        f.Position = p;
        const TTokenCode t = e.Tokens[static_cast<std::size_t>(p++)];
        if (observer) observer->BeforeStep(f, f.Position, t);
        const bool goOn = t < 1 ? ExecuteOperand(f, t, p) : (ExecuteOperator(f, t), true);
        if (f.Stopped) {
            stopResult = f.Result;
            return false;
        }
        // Real arithmetic sizes its own result, and a separator or a SUM's or PRODUCT's
        // markers leave the size of its terms; any other step leaves a value of its own size.
        if (f.TracksSizes && f.Count >= 1 &&
            (f.ComplexFlag || ((t < tkEnd || (t > tkDivide && t != tkPower)) && !IsExpansionMarker(t))))
            f.Sizes[static_cast<std::size_t>(f.Count)] = ResultSizes(t, f.Values[static_cast<std::size_t>(f.Count)]);
        // Nothing traps: a fault raised by this step ends the evaluation as a trap would.
        // A step that only pushes a stored value raises no flag, so the flags it leaves
        // are those already found clear after the step before.
        if (faults && ErrorCode < 1 && !PushesStoredValue(t)) {
            if (const int32_t fault = faults->Fault()) {
                SetError(fault);
                stopResult = 1;
                return false;
            }
        }
        if (!goOn) break;
    }
    return true;
}

// A frame made ready for the equation's code from its start; nullptr (with the
// error set) when the evaluation cannot begin.
TEvaluationFrame* BeginEvaluation(TEquationRecord* equation, int32_t routine, bool assignment) {
    CurrentRoutine = routine;
    if (equation && ErrorEquation == equation) ErrorCode = 0;
    if (ErrorCode == 0) ErrorEquation = nullptr;

    TRoutineRecord* routineRecord = RoutineAt(routine);
    if (!equation || routine < 0 || (routine > 0 && !routineRecord)) {
        FailOnce(ErrMissingOperator);
        return nullptr;
    }
    if (ActiveDepth >= MaxEvaluationDepth) {
        FailOnce(ErrStackLimit);
        return nullptr;
    }
    TEvaluationFrame* frame = FrameForDepth(ActiveDepth);
    if (!frame) return nullptr;
    TEvaluationFrame& f = *frame;

    f.Equation = equation;
    f.Routine = routine;
    f.ComplexFlag = 0;
    f.ConstantCursor = 0;
    f.StringConstantCursor = 0;
    f.PropertyCursor = equation->PropertyObjects;
    f.CallCursor = equation->CallRecords;
    f.ListCursor = equation->ListRecords;
    f.Position = 0;
    f.Result = 0;
    f.Stopped = false;
    f.AssignmentTarget = assignment;
    f.HasSum = false;
    f.TracksSizes = !ResidualScalesKept;
    equation->AssignedElement = nullptr;

    const bool remembersEquation = routine == 0 || !routineRecord->IsLibrary;
    if (routine == 0 && CurrentModule) f.ComplexFlag = CurrentModule->ComplexMode;
    if (remembersEquation && CurrentModule) CurrentModule->LastEquation = equation;

    f.Count = 0;
    f.ImaginaryCount = 0;
    f.Values[0] = 0;
    f.Imaginary[0] = 0;
    PollEscapeKeyEveryFewEvaluations();
    return frame;
}

// The evaluation of the equation, or with stretch of that stretch alone: its value,
// with the equation's residual untouched.
// Partial (a stretch or an observer may be given) is a template argument: the
// evaluation of every equation, the solver's most frequent step, pays for neither.
template <bool Partial>
Extended EvaluateWith(TEquationRecord* equation, int32_t routine, TStepObserver* observer,
                      const TCodeStretch* stretch) {
    if constexpr (!Partial) {
        observer = nullptr;
        stretch = nullptr;
    }
    const bool assignment = nextIsAssignment;
    nextIsAssignment = false;
    TEvaluationFrame* frame = BeginEvaluation(equation, routine, assignment);
    if (!frame) return 1;
    TDepthGuard depth;
    TEvaluationFrame& f = *frame;
    const bool remembersEquation = routine == 0 || !RoutineAt(routine)->IsLibrary;

    // Inside a sweep the flags are tested once at the sweep's end; whatever this
    // evaluation calls (a routine's statements) tests its own as always.
    const bool deferred = FaultTestsDeferred;
    const TFaultTestsDeferred callsTestTheirOwn(false);
    const TResidualScalesKept callsJudgeTheirOwn(false);
    std::optional<TFloatingPointFaultScope> faults;
    if (!deferred) faults.emplace();
    std::size_t begin = 0, end = equation->Tokens.size(), firstConstant = 0;
    if (Partial && stretch) {
        f.ConstantCursor = stretch->Constant;
        f.StringConstantCursor = stretch->StringConstant;
        f.PropertyCursor = stretch->Property;
        f.CallCursor = stretch->Call;
        f.ListCursor = stretch->List;
        begin = static_cast<std::size_t>(std::max(stretch->Begin, 0));
        end = std::min(static_cast<std::size_t>(std::max(stretch->End, 0)), end);
        firstConstant = static_cast<std::size_t>(std::max(stretch->Constant, 0));
    }
    const bool plain = !observer && f.ComplexFlag == 0 &&
                       (stretch ? IsPlainStretch(*equation, begin, end, firstConstant) : IsPlainCode(*equation));
    if (plain) {  // all of it at once, as the steps would run it
        // Under an error pending from before, the first step (always a push) is the
        // only one: the error then ends the run, and the result is 1 as without it.
        const auto run = f.TracksSizes ? &RunPlainCode<true> : &RunPlainCode<false>;
        switch (run(f, faults ? &*faults : nullptr, begin, end, firstConstant)) {
        case TPlainEnd::Stopped: return f.Result;
        case TPlainEnd::Fault: return 1;
        case TPlainEnd::Done: break;
        }
    } else {
        Extended stopResult = 0;
        if (!RunSteps(f, static_cast<int32_t>(begin), end, faults ? &*faults : nullptr, observer, stopResult))
            return stopResult;
    }

    if (f.ComplexFlag) {
        if (equation->PartKind == 1) {
            while (f.Count < f.ImaginaryCount) f.Values[static_cast<std::size_t>(++f.Count)] = 0;
            f.Count = f.ImaginaryCount;
        } else {
            f.ImaginaryCount = f.Count;
        }
    }
    if (f.Count != 1 && ErrorCode < 1) SetError(ErrMissingOperator);

    if (ErrorCode >= 1) {
        if (remembersEquation && CurrentModule) CurrentModule->LastEquation = equation;
        return 1;
    }
    if (ErrorCode < 0 && !ErrorEquation) ErrorEquation = equation;
    // Told of the end only when the evaluation reached it without an error.
    if (observer) observer->BeforeStep(f, static_cast<int32_t>(end), tkEnd);
    if (stretch) return f.Values[1];
    const Extended scale = EffectiveResidualScale(equation->ResidualScale, equation->ResidualFloor);
    const Extended top = f.Values[1];
    Extended residual = top / scale;
    Extended result = top;
    if (f.ComplexFlag && equation->PartKind == 1 && !equation->ImagPartTarget) {
        if (f.ImaginaryCount == 1) {
            const Extended imaginaryTop = f.Imaginary[1];
            residual = imaginaryTop / scale;
            result = imaginaryTop;
        } else {
            SetError(ErrMissingOperator);
            if (f.ImaginaryCount >= 1 && f.ImaginaryCount <= ImaginaryStackLimit) {
                f.Imaginary[static_cast<std::size_t>(f.ImaginaryCount)] = FailureValue;
            }
        }
    }
    if (faults && ErrorCode < 1) {
        if (const int32_t fault = faults->Fault()) {
            SetError(fault);  // the scaling itself overflowed
            return 1;
        }
    }
    equation->Residual = residual;
    return result;
}

}  // namespace

Extended EvaluateEquation(TEquationRecord* equation, int32_t routine) {
    return EvaluateWith<false>(equation, routine, nullptr, nullptr);
}

bool IsPlainFunctionCode(TTokenCode t) { return IsPlainFunction(t); }

Extended EvaluateEquationObserved(TEquationRecord* equation, TStepObserver& observer) {
    return EvaluateWith<true>(equation, 0, &observer, nullptr);
}

Extended EvaluateStretch(TEquationRecord* equation, const TCodeStretch& stretch) {
    return EvaluateWith<true>(equation, 0, nullptr, &stretch);
}

}  // namespace qel
