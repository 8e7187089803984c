// IF ... THEN ... ELSE ... ENDIF spread over several lines of a FUNCTION or
// PROCEDURE body. The n-th IF of a routine becomes a conditional jump to the label
// 30001 + 2n, taken when its condition is false; an ELSE line jumps over the ELSE
// branch to 30002 + 2n and places 30001 + 2n; ENDIF places the label still open.
// The labels are bound with the routine's other GOTO labels after the last line.
// An IF whose THEN branch is written on its own line (with or without an ELSE
// branch on that line) is the statement compiler's one-line IF.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

inline constexpr int32_t IfLabelBase = 30001;

// The text range and line a statement's errors select.
struct TStatementRange {
    int32_t Start = 0;
    int32_t End = 0;
    int32_t Line = 0;
};

// The IF blocks of the routine body being compiled, kept in the compile's context.
struct TIfBlockState {
    struct TOpenIf {
        int32_t Number = 0;
        bool ElseSeen = false;
    };
    // IF statements met in the routine so far: the n-th uses the labels of n.
    int32_t Counter = 0;
    // The IFs whose ENDIF is still to come, innermost last.
    std::vector<TOpenIf> Open;
};

// The compile driver's IF handler: true when it took the statement (its parts are
// compiled). Acts only inside a FUNCTION or PROCEDURE and not while a DUPLICATE
// block is being recorded. The range is the statement being compiled now.
bool HandleIfStatement(std::string& statement);
// The same for a statement that stands at range (a statement of a DUPLICATE block).
bool HandleIfStatementAt(std::string& statement, const TStatementRange& range);

// ErrUnmatchedParentheses when "(" and ")" outside quotes do not balance.
bool CheckParentheses(const std::string& text);

// No IF open and the count back to 0: at every FUNCTION or PROCEDURE header.
void ResetIfBlocks();
// At the routine's END: true when an IF was still open (the open ones are dropped).
bool CloseOpenIfBlocks();

}  // namespace qel
