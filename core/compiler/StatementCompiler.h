// The statement compiler: decides what kind of statement a logical line is and
// turns it into equation records. Outside a FUNCTION or PROCEDURE body a line is
// one equation; inside a body it is an assignment, a label, GOTO, IF/IFNOT ...
// THEN ... ELSE, REPEAT or UNTIL. Loops and conditions are rewritten into labels,
// jumps and condition equations, so every statement ends up as an ordinary
// compiled equation that the routine interpreter runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/functions/CodeLayout.h"
#include "core/model/ModelRecords.h"

namespace qel {

// The IF and REPEAT bookkeeping of the routine body being compiled, kept in the
// compile's context (CurrentCompile().Statement).
struct TStatementState {
    TIfTargets* PendingIfRecord = nullptr;  // open ends filled by the next statement; nil when none
    uint8_t IfHasElse = 0;                  // 1 when the last IF had an ELSE part
    TEquationRecord* LastIfCondition = nullptr;
    // The n-th REPEAT of a routine is the label 32000 + n.
    int32_t RepeatCounter = 0;
    std::vector<int32_t> RepeatStack;
    // Set while a generated label above the user range is being compiled, so the
    // label check accepts it.
    uint8_t RepeatLabelPending = 0;
    // Set while the line being compiled was written by the compiler (an UNTIL), so
    // its keywords are not looked for in the Equations window.
    bool LineIsGenerated = false;
};

inline constexpr int32_t RepeatLabelBase = 32000;

// Comparison codes of the comparison function (its opcode's character in the text).
inline constexpr unsigned char ComparisonChar = static_cast<unsigned char>(OpcodeComparison);
inline constexpr int32_t cmpLess = 1;
inline constexpr int32_t cmpGreater = 2;
inline constexpr int32_t cmpLessEqual = 3;
inline constexpr int32_t cmpGreaterEqual = 4;
inline constexpr int32_t cmpEqual = 5;
inline constexpr int32_t cmpNotEqual = 6;
inline constexpr int32_t cmpAnd = 7;
inline constexpr int32_t cmpOr = 8;
// "=" and "<>" between strings: their texts compared ignoring case.
inline constexpr int32_t cmpSameText = 9;
inline constexpr int32_t cmpDifferentText = 10;
// Whether an operand is a string: a quoted text, a string variable (or element), or a
// call of a function whose name ends in "$".
bool IsStringOperand(std::string operand);
// The code that holds exactly when code does not (De Morgan for AND and OR).
int32_t NegatedComparison(int32_t code);

// Where the statement stands in the Equations text: the range an error selects
// (first and last character, 0-based), its line, and the position of the first
// character of the text being worked on. Carried to every equation it makes.
struct TStatementContext {
    int32_t StartPos = 0;
    int32_t Line = 0;
    int32_t EndPos = 0;
    int32_t TextStart = 0;
};

// Compiles one logical line; results are equations chained to CurrentModule or to
// the routine being compiled, ErrorCode on failure. The text is left as far as it
// was rewritten (empty after a line that is only a label).
void CompileStatement(std::string& text, int32_t maxLen, int32_t startPos, int32_t line, int32_t endPos);
// Compiles one text as one equation or routine statement; isCondition is 1 only for
// the condition of an IF, which the compiler rewrote and which is not held to maxLen.
void CompileEquation(std::string& text, int32_t maxLen, int32_t startPos, int32_t isCondition, int32_t line,
                     int32_t endPos);
// Fills the open ends of an IF record with CurrentEquation and clears the variable.
void ResolvePendingIf(TIfTargets*& record);

// The steps of a routine statement (exposed for the CALL compiler and for tests).
void CompileIfStatement(std::string& text, const TStatementContext& context);
// Compiles a leading "n:" as a label statement of its own and leaves the rest of
// the line in text, with the context's TextStart moved to it.
void SplitStatementLabel(std::string& text, int32_t maxLen, TStatementContext& context);
// The rewrites of a routine statement: their results are not held to a line's
// length (the line they came from is).
void RewriteRepeatUntil(std::string& text);
void WrapCondition(std::string& text);
void ConvertConditionToEquation(std::string& text, bool negate);

// Puts the IF and REPEAT bookkeeping back to "nothing open" (routine and MODULE
// headers, the compile driver, tests).
void ResetStatementState();

}  // namespace qel
