// Compiled equations: the postfix token codes, the growable lists inside an
// equation record, the creation of a record for the statement being compiled and
// the re-use of the compiled form of a statement whose text did not change.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>
#include "core/functions/CodeLayout.h"
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"

namespace qel {

// Operators: the 1-based position of the operator character in CharacterSets().Operators,
// which is also its precedence.
inline constexpr TTokenCode tkEnd = 1;           // never emitted; ends the conversion
inline constexpr TTokenCode tkRightParen = 2;    // never emitted
inline constexpr TTokenCode tkLeftParen = 3;     // never emitted
inline constexpr TTokenCode tkArgSeparator = 4;  // after each argument but the first
inline constexpr TTokenCode tkPlus = 5;
inline constexpr TTokenCode tkMinus = 6;
inline constexpr TTokenCode tkEquals = 7;        // last token: left side minus right side
inline constexpr TTokenCode tkTimes = 8;
inline constexpr TTokenCode tkDivide = 9;
inline constexpr TTokenCode tkNegate = 10;       // unary minus
inline constexpr TTokenCode tkPower = 11;
inline constexpr TTokenCode tkColon = 12;        // never emitted; ErrReservedColon in an expression

// Operands (negative codes). Those marked "+ word" are followed by one more word.
inline constexpr TTokenCode tkConstant = -1;        // next value of the constant pool
inline constexpr TTokenCode tkVariable = -2;        // + variable index of CurrentModule
inline constexpr TTokenCode tkLocalVariable = -3;   // + position of a routine parameter or local
inline constexpr TTokenCode tkLabel = -4;           // + label number 1..32766
inline constexpr TTokenCode tkStringConstant = -5;  // next entry of the string-constant list
inline constexpr TTokenCode tkTableRun = -6;        // TABLERUN#
inline constexpr TTokenCode tkNamedConstant = -7;   // + 0-based position in NamedConstants
inline constexpr TTokenCode tkImaginaryUnit = -10;
inline constexpr TTokenCode tkImaginaryPart = -12;  // + index of the imaginary-part variable
inline constexpr TTokenCode tkDegrees = -13;        // after a constant written with DEG
inline constexpr TTokenCode tkRadians = -14;        // after a constant written with RAD
inline constexpr TTokenCode tkCallOutputs = -21;    // begins the output list of a CALL
inline constexpr TTokenCode tkCallOutputsEnd = -22; // ends it

// Functions and markers (above 12): the opcodes of core/functions/CodeLayout.h.

// True for the operands that carry one further word after the code.
constexpr bool OperandHasWord(TTokenCode code) {
    return code == tkVariable || code == tkLocalVariable || code == tkLabel ||
           code == tkNamedConstant || code == tkImaginaryPart;
}

// Walks compiled code and calls visit(index) for each variable operand (a variable
// or the imaginary part of one), in order. The word after an operand is stepped
// over, never read as a code. With stopAtCallOutputs the walk ends where a CALL's
// output list begins (the outputs are set by the call, not used by the equation).
// A visitor returning bool ends the walk by returning false.
template <class Visit>
void ForEachVariableOperand(const std::vector<TTokenCode>& code, Visit&& visit, bool stopAtCallOutputs = false) {
    for (std::size_t p = 0; p < code.size(); p += OperandHasWord(code[p]) ? 2 : 1) {
        const TTokenCode c = code[p];
        if (stopAtCallOutputs && c == tkCallOutputs) return;
        if ((c != tkVariable && c != tkImaginaryPart) || p + 1 >= code.size()) continue;
        if constexpr (std::is_same_v<decltype(visit(code[p + 1])), bool>) {
            if (!visit(code[p + 1])) return;
        } else {
            visit(code[p + 1]);
        }
    }
}

// True when the code holds the given operator, operand or function code (the words
// after operands are not codes and never match).
bool CodeHasToken(const std::vector<TTokenCode>& code, TTokenCode wanted);

// Growth steps of the lists inside a record, in bytes.
inline constexpr int32_t TokenGrowBytes = 200;          // fifty words
inline constexpr int32_t ConstantGrowBytes = 50;        // five 10-byte values
inline constexpr int32_t StringConstantGrowBytes = 20;  // five int32 entries
inline constexpr int32_t CallItemGrowBytes = 200;       // fifty int32 items

// Appends one word to CurrentEquation's code. False (and nothing appended) when
// there is no current equation or memory runs out (ErrOutOfMemory).
bool AppendToken(TTokenCode code);
// Appends to the constant pool / string-constant list without emitting a token.
bool AppendConstantToPool(Extended value);
bool AppendStringConstantToList(int32_t poolIndex);
// Appends to the pool (or list) and then emits tkConstant (or tkStringConstant).
void AddConstant(Extended value);
void AddStringConstant(int32_t poolIndex);

// A new call record (name cut to 30 characters, item capacity 200 bytes) pushed
// in front of head; nullptr with ErrFunctionStack when it cannot be made.
TCallRecord* NewCallRecord(int32_t kind, const std::string& name, TCallRecord*& head);
void AppendCallItem(TCallRecord* record, int32_t value);
// Appends the record at the end of CurrentEquation's CallRecords (ListRecords)
// and ends the chain after it; a nil record is ErrFunctionStack.
void ChainCallRecord(TCallRecord* record);
void ChainListRecord(TCallRecord* record);
// Moves the first pending call record to the equation's call records and emits
// tkUserFunction; ErrFunctionStack when none is pending.
void EmitUserFunctionCall();

// Makes the record of the statement about to be compiled CurrentEquation and
// chains it. Returns 1 when the compiled form of an identical statement of the
// previous compile was taken over (the caller then skips compiling), else 0.
int32_t NewEquation(const std::string& text, int32_t line);
// Takes over the compiled form of the first record of ReusableEquations whose text
// equals text byte for byte; returns 1 when one was found.
int32_t ReuseCompiledEquation(const std::string& text);
// After a successful compile: frees the records nobody took over and empties the
// list (a module whose chain head is that list loses its head).
void FreeUnusedEquations();

}  // namespace qel
