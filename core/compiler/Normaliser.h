// The cleaning and checking of one statement's text before it is turned into
// postfix code: blanks removed, string literals set aside, the syntax checked,
// operators simplified, unary minus given its own character, and the text brought
// into the form "(" left side ")=(" right side ")" followed by the end mark. Also
// the complex-mode rewriting and the three prefix steps of routine statements
// (GOTO, ":=" and labels). Every step reports through ErrorCode; the first error
// stops the statement.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// Characters with a meaning of their own in the working text.
inline constexpr char UnaryMinusChar = '\xC0';   // unary minus (operator code 10)
inline constexpr char EndMarkChar = '\xC1';      // end of the statement (operator code 1)
inline constexpr char LiteralMarkChar = '\x05';  // quote of a literal while literals are set aside
inline constexpr char KeptBlankChar = '\xA0';    // a blank inside a literal while blanks are removed

// Removes blanks (and characters 1 and carriage returns). A blank between two name or
// number characters is ErrMissingOperator (ErrIfOutsideRoutine for a text beginning
// with IF); blanks inside a literal stay. Inside a routine a GOTO keeps the blanks
// after its keyword.
void StripBlanks(std::string& text);
// Replaces every literal 'abc' by 0x05 + "&&&" + 0x05 and saves its contents in
// the compile's SavedStringLiterals; an unmatched quote is ErrUnmatchedQuotes.
void ProtectStringLiterals(std::string& text);
// Puts the saved contents back into the placeholders, in order of appearance.
void RestoreStringLiterals(std::string& text);
// The checks and rewriting into the normalised form.
void NormaliseEquation(std::string& text);
// Complex mode: a<b becomes PolarToRect(a;b) (with the list separator).
void ConvertPolarNotation(std::string& text);
// Complex mode: X_R becomes Real(X) (part 'R') and X_I becomes Imag(X) (part 'I').
void ConvertPartSuffixes(std::string& text, char part);

// The prefix steps of a FUNCTION or PROCEDURE statement, in this order.
// A statement beginning "GOTO ": compiles the jump (tkLabel and the label number)
// and returns true; a bad label is ErrBadGotoLabel (still true: it was a GOTO).
bool CompileGotoStatement(std::string& text);
// ":=" loses its colon; a plain "=" is ErrPlainEqualSign unless allowed by the preferences
// or while a file is loaded.
void CheckAssignmentOperator(std::string& text);
// A leading "n:" is the statement's label (stored in CurrentEquation's Label and
// removed); a bad label is ErrBadLabel. For an assignment the name before "=" must be
// a legal variable name (else ErrRoutineEquationSyntax).
void ParseStatementLabel(std::string& text, bool assignment = true);

// Labels a user may write, and the label that is always accepted.
inline constexpr int32_t MaxUserLabel = 30000;
inline constexpr int32_t AnyTimeLabel = 99999;
// GOTO targets include the labels of REPEAT loops.
inline constexpr int32_t MaxGotoLabel = 32766;

}  // namespace qel
