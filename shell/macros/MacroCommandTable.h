// The rows macro commands are found by: each names its command, the spellings of its
// keyword, how the keyword stands in the line, and the handler that runs it. A line
// goes to the row whose keyword is its first word, spelt in full, so no command word
// takes a longer word that merely begins with it (VARIABLEX is no VARINFO, UNITSSI
// no UNITS), and no keyword counts anywhere else in the line.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// One line as the handlers read it: the line as written with each tab made a blank;
// U that upper-cased with its leading blanks; T without leading blanks in its own
// case; TU that upper-cased; and first, the first token of TU, the word the rows are
// matched with.
struct TMacroLineForms {
    explicit TMacroLineForms(const std::string& l);
    std::string line, U, T, TU, first;
};

// How the keyword stands at the start of the line (blanks before it do not count).
enum class MacroMatch : uint8_t {
    Word,          // the first word, arguments after it or none: SOLVE, SAVE x.qel
    WordAndBlank,  // the first word and a blank after it: OPEN file, COPY object
    Alone,         // the whole line, nothing but blanks after it: NEW
    Subscripted,   // the first word, followed by [r,c] of whole numbers: PARAMETRIC[3,2]=5
    Dotted,        // the first word, alone or followed by "." and a sub-command: WORD.PASTE
};

using MacroHandler = void (*)(TMacroRun& run, const TMacroLineForms& f);

struct TMacroCommandRow {
    // The command's name: what the dispatcher tells a probing test.
    const char* name;
    // The keyword's spellings, blank-separated, upper case. "SAVESOL[UTION]": SAVESOL,
    // also followed by any leading part of UTION (SAVESOLU, ..., SAVESOLUTION).
    const char* spellings;
    MacroMatch match;
    MacroHandler run;
};

// The row that takes the line, or nullptr when none does.
const TMacroCommandRow* FindMacroCommand(std::span<const TMacroCommandRow> rows, const TMacroLineForms& f);

// The row and column of a subscripted first word ("PARAMETRIC[3,2]" after the keyword
// of keywordLength characters); false when they are not whole numbers.
bool MacroCellSubscripts(const std::string& first, std::size_t keywordLength, int32_t& row, int32_t& column);

}  // namespace qel
