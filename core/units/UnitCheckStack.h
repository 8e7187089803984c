// The working state of one unit check, shared by the walk over the code
// (UnitCheck.cpp) and the rules of the function calls (FunctionUnitRules.cpp).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/functions/FluidObject.h"
#include "core/model/ModelRecords.h"
#include "core/units/UnitTable.h"

namespace qel {

// The units of one term on the check's stack.
struct TUnitEntry {
    std::string Units;            // as written or combined; shown in messages
    std::string Text;             // the term as text for messages
    uint8_t IsConstant = 0;       // a number, or counts as one: "+", "-", "=" do not compare it
    Extended Value = 1;           // approximate value (guesses): exponents, IF, sub-opcodes
    Extended Factor = 1;          // factor of Units to base units
    TDimensionVector Exponents{}; // L M T D A C N $
    // The value rests on the guess of a variable not yet solved: it can serve a
    // message, not decide the units of a power.
    uint8_t FromGuess = 0;
};

// The check's stack holds this many entries; one more is ErrStackLimit.
inline constexpr int32_t UnitStackLimit = 50;
// Units texts are combined by "*", "/" and some functions from copies cut to this.
inline constexpr std::size_t UnitWorkingCopyLength = 30;
// Relative difference of two factors still taken as equal.
inline constexpr Extended UnitFactorTolerance = 0.00001L;

struct TUnitCheck {
    const TEquationRecord* Equation = nullptr;
    std::array<TUnitEntry, UnitStackLimit + 1> Stack{};  // positions 1..50; 0 is never written
    int32_t Count = 0;
    std::size_t ConstantCursor = 0;
    std::size_t StringConstantCursor = 0;
    const TFluidObject* PropertyCursor = nullptr;
    // The units of the right operand (top) and the left one (below it), copied before
    // each operator or function token.
    std::string RightUnits;
    std::string LeftUnits;
    // Set by a rule that leaves the rest of the code unchecked without an error.
    bool Ended = false;

    TUnitEntry& At(int32_t position);
    TUnitEntry& Top() { return At(Count); }
    // The rounded value of the entry at a position (0 for a position off the stack).
    int32_t WholeAt(int32_t position);
};

// A value read as a whole number (a pool index, a sub-opcode, a column): rounded,
// 0 when it is no number of that size.
int32_t WholeValue(Extended value);

// a + b for dimension exponents, held within int32 however long a product runs.
int32_t AddExponents(int32_t a, int32_t b);

// ---- Texts of the messages ----

// u, or "dimensionless" when u is empty.
std::string UnitsOrDimensionless(const std::string& units);
std::string Parenthesize(const std::string& text);
// Units text as an operand of "*", "/" or "^": in parentheses unless it is a single
// unit or already enclosed.
std::string WrapUnitsText(const std::string& units);
// Term text as an operand of "*" or "/": in parentheses when it holds "+" or "-".
std::string WrapTermText(const std::string& text);
// The units text of a product or quotient of the two working copies.
std::string ProductUnitsText(const std::string& left, const std::string& right);
std::string QuotientUnitsText(const std::string& left, const std::string& right);
// Appends suffix to MessageParams[1] and loads the message of ErrorCode.
void ReportWithSuffix(const std::string& suffix);
// ErrComposedText with message ErrArgumentUnits for a function's argument.
void ReportArgumentUnits(const std::string& name, const std::string& expected, const std::string& actual);
// A number as the check shows it: automatic form, 4 digits.
std::string CheckNumberText(Extended value);
// Factor and exponents of the entry from its units text.
void ParseEntryUnits(TUnitEntry& entry);
// A units text that names a string variable of CurrentModule: that variable's text.
std::string StringVariableText(const std::string& name);

// ---- The rules of function calls ----

// True for the opcodes that carry units into an equation (property functions and
// the table functions): an equation with one variable is still checked for them.
bool FunctionCarriesUnits(int32_t opcode);
// Applies the rule of a built-in or property function opcode; passes over the
// opcodes that have none.
void ApplyFunctionUnitRule(TUnitCheck& check, int32_t opcode);

}  // namespace qel
