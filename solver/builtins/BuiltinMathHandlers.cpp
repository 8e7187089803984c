/*
 * Adapts the evaluation stack to the mathematical built-ins. A handler first checks the stack
 * depth, reads its operands by position below the top, calls the computing function, and lets
 * Replace shrink the stack and store the result. Operands are read before Replace runs, because it
 * changes the count those positions are measured from.
 */
#include "solver/builtins/BuiltinMathHandlers.h"

#include <cmath>
#include <cstdint>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "solver/builtins/BesselFunctions.h"
#include "solver/builtins/BuiltinMath.h"

namespace qel {
namespace {

// Positions count from 1, and position f.Count is the top entry.
Extended& At(TEvaluationFrame& f, int32_t position) { return f.Values[static_cast<std::size_t>(position)]; }

// A sub-code or count read from the stack; 0 (which no family uses) for a value
// that is not a small whole number.
int32_t SmallCode(Extended value) {
    const Extended r = RoundToWhole(value);
    // The negated test also catches a NaN, and it keeps the cast below within the range of
    // int32_t.
    if (!(std::fabs(r) <= 1E9L)) return 0;
    return static_cast<int32_t>(r);
}

// Leaves the result in the place of the first of the popped entries.
void Replace(TEvaluationFrame& f, int32_t popped, Extended result) {
    // With three entries popped the count falls by two, so the slot of the first one becomes the
    // top.
    f.Count -= popped - 1;
    f.Top() = result;
    // An error outside the stopping group leaves its result on the stack like a normal value.
    if (ErrorCode >= 1 && MathErrorStopsEvaluation(ErrorCode)) f.Stop(result);
}

}  // namespace

void RunBesselOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(2)) return;
    const int32_t sub = SmallCode(At(f, f.Count - 1));
    Replace(f, 2, BesselFunction(sub, f.Top()));
}

void RunConvertOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(3)) return;
    const Extended factor = At(f, f.Count - 2);
    const Extended from = At(f, f.Count - 1);
    Replace(f, 3, ConvertFunction(factor, from, f.Top()));
}

void RunSingleArgumentOpcode(TEvaluationFrame& f, TTokenCode code) {
    if (!f.Require(1)) return;
    Replace(f, 1, SingleArgumentFunction(code, f.Top()));
}

// Sub-code, the n values, n.
void RunListOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(1)) return;
    const int32_t n = SmallCode(f.Top());
    // The sub-code and the count need two entries besides the values. With n = 3 and a depth of 5,
    // the sub-code is at 1, the values at 2 to 4 and the count at 5.
    if (n < 1 || f.Count < n + 2) {
        SetError(ErrMissingOperator);
        return;
    }
    const int32_t subPosition = f.Count - n - 1;
    const Extended result = ListFunction(SmallCode(At(f, subPosition)), &At(f, subPosition + 1), n);
    Replace(f, n + 2, result);
    // The cursor moves on only after a computed list; the early returns above leave it where it
    // was.
    if (f.ListCursor) f.ListCursor = f.ListCursor->Next;
}

void RunOneArgumentFamilyOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(2)) return;
    const int32_t sub = SmallCode(At(f, f.Count - 1));
    // Tested before anything is popped, so a refused sub-code leaves the stack as it was.
    if (!IsOneArgumentMathSubCode(sub)) {
        SetError(ErrMissingOperator);
        return;
    }
    Replace(f, 2, OneArgumentFunction(sub, f.Top()));
}

void RunUnitSystemOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(1)) return;
    Replace(f, 1, UnitSystemFunction(f.Top()));
}

void RunTwoArgumentFamilyOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(3)) return;
    if (SmallCode(At(f, f.Count - 2)) != SubRandom) {
        SetError(ErrMissingOperator);
        return;
    }
    const Extended a = At(f, f.Count - 1);
    Replace(f, 3, RandomFunction(a, f.Top(), f.Routine));
}

void AddBuiltinMathHandlers(TOpcodeTable& table) {
    auto set = [&table](TTokenCode code, TOpcodeHandler handler) { table[static_cast<std::size_t>(code)] = handler; };
    set(OpcodeBessel, RunBesselOpcode);
    set(OpcodeConvert, RunConvertOpcode);
    for (TTokenCode code = OpcodeExp; code <= OpcodeAbs; ++code) set(code, RunSingleArgumentOpcode);
    for (TTokenCode code = OpcodeArcSin; code <= OpcodeTanh; ++code) set(code, RunSingleArgumentOpcode);
    set(OpcodeList, RunListOpcode);
    set(OpcodeUnitSystem, RunUnitSystemOpcode);
}

}  // namespace qel
