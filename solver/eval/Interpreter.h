// The equation interpreter: runs the postfix code of one equation record on a stack
// machine and returns the equation's residual, its left side minus its right side.
// The solvers, the statements of FUNCTIONs and PROCEDUREs and the curve fit all
// evaluate through it. The function families (mathematical built-ins, property
// calls, user routines, external routines, tables, complex forms, strings) install
// their run-time work in the handler tables below; an opcode whose family has not
// installed a handler is an undefined function (ErrMissingOperator).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include "core/model/EquationRecords.h"
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

// Stack sizes of one evaluation; positions are 1-based.
inline constexpr int32_t ValueStackLimit = 1010;
inline constexpr int32_t ImaginaryStackLimit = 100;
// Activations nest when a routine's statements run inside a function call. The frames
// of deeper activations are kept for re-use; beyond this depth a call is refused
// (ErrStackLimit) instead of exhausting the call stack.
inline constexpr int32_t MaxEvaluationDepth = 400;

// The relational "=" of IF conditions: operands whose relative difference is below
// this are equal.
inline constexpr Extended RelationalTolerance = 1E-19L;
// A residual scale at or below this in magnitude is not divided by: the bottom of the
// normal range, with room for the residual's own 64 bits. Any larger scale is: an
// equation whose terms are all tiny (x^3 = 8E-54) is judged against them as any other,
// where a residual taken as it is would pass every point near 0.
inline constexpr Extended SmallestResidualScale = std::numeric_limits<Extended>::min() * 0x1p64L;
// The right side of an equation below this fraction of the size of its terms is
// small against the rounding of those terms: its residual is measured against that
// fraction of the terms instead of against the side. Under the default tolerance of
// 1E-6 a residual then passes at about 2^-60 of its terms, some sixteen roundings of
// the extended arithmetic, and no further: a larger fraction passes a residual that
// misses its side by far where the terms were blown up (a quotient by a difference
// of nearly equal terms) and the side is not small at all.
inline constexpr Extended SmallSideFraction = 0x1p-40L;
// A property or external routine's result is computed in double precision: as a
// term it weighs as much as its rounding, 2^-53 of it, would in extended arithmetic.
inline constexpr int32_t DoublePrecisionBits = 11;

// The binary exponent of x's magnitude (|x| in [2^e, 2^(e+1))); zero gives -16383.
// The sizes of the terms travel as such exponents, added and compared as integers:
// they raise no floating-point flag however far they reach.
// In line: the evaluation loop takes one for every value it pushes.
inline int32_t SizeExponent(Extended x) {
    static_assert(std::numeric_limits<Extended>::digits == 64, "the 80-bit extended format");
    uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signAndExponent);
    return static_cast<int32_t>(signAndExponent & 0x7fff) - 16383;
}

// 2^e, built from its bits (no call out: the residual scale forms one at every
// evaluation); 0 below the normal range, where no scale is divided by anyway.
inline Extended PowerOfTwo(int32_t e) {
    if (e < -16382) return 0;
    const uint64_t mantissa = 1ull << 63;
    const auto exponent = static_cast<uint16_t>(std::min(e, 16383) + 16383);
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &mantissa, sizeof mantissa);
    std::memcpy(bytes + sizeof mantissa, &exponent, sizeof exponent);
    Extended x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

// The divisor of the relative residual of l = r, before the solver's floor (below):
// r when both sides are non-zero, but, when the equation adds or subtracts anything,
// never below SmallSideFraction of the terms; when a side is 0 and the equation adds
// or subtracts anything, the largest of the terms the sides sum at their top (as a
// user reads the equation: a quotient counts at its value), again never below that
// fraction of the terms; else 0 (judged absolutely). termSize is the size exponent of
// the terms: the largest of the terms added or subtracted to form each side, carried
// through products and quotients (a sum inside a product counts at the size it has in
// the product), so that how a side is written does not decide its scale; topSize that
// of the largest term the sides sum at their top.
Extended ResidualScaleFor(Extended l, Extended r, int32_t termSize, int32_t topSize, bool hasSum);

// The scale a residual is divided by: the equation's own scale; where it has none (0),
// the solver's floor (the residual's size at its variables' typical sizes); and 1 when
// that is too small to divide by. A floor set while the scale was 0 never raises a scale
// the equation has since gained: it would pass residuals far larger than the terms.
inline Extended EffectiveResidualScale(Extended scale, Extended floor) {
    const Extended s = scale != 0 ? scale : floor;
    return s > SmallestResidualScale || -s > SmallestResidualScale ? s : 1;
}

// While set, the equations evaluated keep the residual scale they have and do not
// track the sizes of their terms: the Jacobian's evaluations a difference step away
// from the point, whose scale is the point's. Only the outermost evaluation keeps
// its scale: a module solved inside it judges its own equations.
extern bool ResidualScalesKept;

// Sets ResidualScalesKept for its lifetime and restores it.
class TResidualScalesKept {
public:
    explicit TResidualScalesKept(bool kept) : saved_(ResidualScalesKept) { ResidualScalesKept = kept; }
    ~TResidualScalesKept() { ResidualScalesKept = saved_; }
    TResidualScalesKept(const TResidualScalesKept&) = delete;
    TResidualScalesKept& operator=(const TResidualScalesKept&) = delete;

private:
    bool saved_;
};

// The state of one activation of EvaluateEquation. Handlers of the function families
// take their arguments from the stacks and leave their result in place.
// The size exponents a value on the stack carries: Terms, the largest of the terms
// that formed it (its own size unless a sum went into it); Top, the largest of the
// terms it sums at its top (its own size unless it is a sum).
struct TTermSizes {
    int32_t Terms = 0;
    int32_t Top = 0;
};

struct TEvaluationFrame {
    TEquationRecord* Equation = nullptr;
    int32_t Routine = 0;        // 0 main program or module; n statement of routine n
    uint8_t ComplexFlag = 0;
    // Values[1..Count]; in complex mode the real parts.
    std::array<Extended, ValueStackLimit + 1> Values{};
    int32_t Count = 0;
    // Complex mode: Imaginary[i] is the imaginary part of Values[i].
    std::array<Extended, ImaginaryStackLimit + 1> Imaginary{};
    int32_t ImaginaryCount = 0;
    int32_t ConstantCursor = 0;        // next of Equation->Constants
    int32_t StringConstantCursor = 0;  // next of Equation->StringConstants
    TFluidObject* PropertyCursor = nullptr;
    TCallRecord* CallCursor = nullptr;
    TCallRecord* ListCursor = nullptr;
    int32_t Position = 0;              // index of the token being executed
    Extended Result = 0;               // returned after an early stop
    bool Stopped = false;
    // A routine's assignment: its target (the first value on the stack) counts as 0,
    // so that the result is exactly minus the right-hand side.
    bool AssignmentTarget = false;
    // Sizes[i]: the sizes of the terms of Values[i], kept for real arithmetic, where
    // the sides of "=" take their scale from them.
    std::array<TTermSizes, ValueStackLimit + 1> Sizes{};
    // A "+" or "-" has run: the equation compares sums of terms.
    bool HasSum = false;
    // The sizes are tracked and "=" sets the equation's residual scale; off where
    // the evaluation keeps the scale the equation has (ResidualScalesKept).
    bool TracksSizes = true;

    // A push beyond the stack's size sets ErrStackLimit and stops the evaluation.
    bool Push(Extended value);
    bool PushImaginary(Extended value);
    // At least n values on the stack; otherwise ErrMissingOperator and false.
    bool Require(int32_t n);
    Extended& Top() { return Values[Count]; }
    // Ends the evaluation at once: the end steps are skipped and result is returned.
    void Stop(Extended result);
    // After an opcode without a complex form: the imaginary count takes the value
    // count and the top imaginary part is 0.
    void MakeRealResult();
    // Pads the shorter stack with zero entries until both counts are equal.
    bool LevelComplexStacks();
};

// The run-time work of an opcode (or, in the complex table, of an operator).
using TOpcodeHandler = void (*)(TEvaluationFrame& frame, TTokenCode code);
using TOpcodeTable = std::array<TOpcodeHandler, 256>;
// Real forms of the function opcodes 195..255, and the work of opcodes that run the
// same in complex mode. Filled once when the program is loaded (solver/OpcodeTables.h).
extern TOpcodeTable OpcodeHandlers;
// Complex forms: "*", "/", unary minus and "^" (codes 8..11) and the functions with a
// complex form (225..232, 235, 238..240).
extern TOpcodeTable ComplexHandlers;

// Runs the code of the equation. routine is 0 for an equation of the main program or of
// CurrentModule, n for a statement of routine n of RoutineTable. Returns the residual,
// unscaled; after an error the value has no meaning and the caller tests ErrorCode.
// Writes the equation's Residual (relative) and ResidualScale. A floating-point fault
// (invalid operation, division by zero, overflow) stops the evaluation with
// ErrFaultInvalidOperation, ErrFaultDivisionByZero or ErrFaultOverflow and the result
// 1.
Extended EvaluateEquation(TEquationRecord* equation, int32_t routine);

// Told of each step of an observed evaluation before it runs (position and token
// code), and, when the evaluation ends without an error, once more with the end of
// the code and tkEnd.
class TStepObserver {
public:
    virtual void BeforeStep(const TEvaluationFrame& frame, int32_t position, TTokenCode t) = 0;

protected:
    ~TStepObserver() = default;
};

// EvaluateEquation of an equation of CurrentModule, step by step, the observer told
// of each step: the same arithmetic in the same order, the same result.
Extended EvaluateEquationObserved(TEquationRecord* equation, TStepObserver& observer);

// Whether the function code is one of those plain code may hold (one argument, real).
bool IsPlainFunctionCode(TTokenCode t);

// A stretch of an equation's code that leaves one value on the stack, and where the
// cursors of the equation's lists stood when an evaluation of the whole came to it.
struct TCodeStretch {
    int32_t Begin = 0;  // first token
    int32_t End = 0;    // one past the last
    int32_t Constant = 0;
    int32_t StringConstant = 0;
    TFluidObject* Property = nullptr;
    TCallRecord* Call = nullptr;
    TCallRecord* List = nullptr;
};

// The value the stretch of an equation of CurrentModule leaves, computed as the whole
// equation's evaluation computes it (faults and errors as there; the result is then
// 1). The equation's residual is not touched.
Extended EvaluateStretch(TEquationRecord* equation, const TCodeStretch& stretch);

// Runs a FUNCTION or PROCEDURE assignment of routine: its target is read as 0, so the
// value returned is exactly minus the right-hand side (target minus right side
// would lose the digits of a small value assigned over a large one).
Extended EvaluateAssignment(TEquationRecord* statement, int32_t routine);

// The number of activations running now (0 outside any evaluation).
int32_t EvaluationDepth();

}  // namespace qel
