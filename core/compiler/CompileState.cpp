/*
 * Holds the globals that one compile shares and puts them back to their start values. They form
 * two groups with a reset each, one for the statement compiler's state and character sets, one for
 * the driver's text, line count and lists. The character sets must agree with each other, so
 * BuildCharacterSets rebuilds them together from two default strings. Neither reset frees a
 * record; the pointers are just cleared.
 */
#include "core/compiler/CompileState.h"

namespace qel {

namespace {
// Order matters: a character's 1-based position is its operator code, so inserting one shifts the
// codes of those after it.
const std::string kDefaultOperators = std::string("\xC1") + ")(,+-=*/" + "\xC0" + "^:";
// Blank = + - * / ^ ( ) { } , : ; [ ] unary minus, carriage return, double quote.
const std::string kDefaultDelimiters = std::string(" =+-*/^(){},:;[]") + "\xC0" + "\r\"";
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

TEquationRecord* CurrentEquation = nullptr;
TEquationRecord* RepeatedEquation = nullptr;
uint8_t CompileWithoutReuse = 0;
TEquationRecord* ReusableEquations = nullptr;
TCallRecord* PendingCallRecords = nullptr;
TFluidObject* CurrentPropertyObject = nullptr;
int32_t EquationTextStart = 0;
int32_t EquationTextEnd = 0;
uint8_t IncludeFileCompiling = 0;
int32_t CompilingModule = 0;
uint8_t MainHasEquations = 0;
int32_t CompileStartTick = 0;
int32_t CompileStopTick = 0;
std::array<uint8_t, 16> InitialVarRect{};
std::string OperatorString = kDefaultOperators;
char ListSeparator = ',';
std::string DelimiterString = kDefaultDelimiters;
std::string NumberChars = "0123456789.E+-";
std::string DigitChars = "0123456789.";
char RangeSeparator = ';';
std::string NameLetters = kLetters;

void BuildCharacterSets(char decimalSeparator) {
    const bool comma = decimalSeparator != '.';
    OperatorString = kDefaultOperators;
    DelimiterString = kDefaultDelimiters;
    NumberChars = "0123456789.E+-";
    NameLetters = kLetters;
    ListSeparator = ',';
    RangeSeparator = ';';
    if (comma) {
        ListSeparator = ';';
        RangeSeparator = ':';
        // Index 3 is position 4, so the list separator keeps operator code 4 although its
        // character changes.
        OperatorString[3] = ';';
        // The ";" goes first, so the "," that becomes ";" is not turned into ":".
        DelimiterString[DelimiterString.find(';')] = ':';
        // From here "," no longer ends a name, and ":" stands in the set twice, which a membership
        // test does not notice.
        DelimiterString[DelimiterString.find(',')] = ';';
        NumberChars[NumberChars.find('.')] = ',';
    }
    DigitChars = std::string("0123456789") + (comma ? ',' : '.');
}

void ResetCompileState() {
    CurrentEquation = nullptr;
    RepeatedEquation = nullptr;
    CompileWithoutReuse = 0;
    ReusableEquations = nullptr;
    PendingCallRecords = nullptr;
    CurrentPropertyObject = nullptr;
    EquationTextStart = 0;
    EquationTextEnd = 0;
    IncludeFileCompiling = 0;
    CompilingModule = 0;
    MainHasEquations = 0;
    CompileStartTick = 0;
    CompileStopTick = 0;
    InitialVarRect = {};
    // Goes back to the decimal point; a decimal comma must be set again after a reset.
    BuildCharacterSets('.');
}

// ---- Owned by the compile driver ----

std::string CompileText;
int32_t CompileTextLength = 0;
int32_t CompileLineNumber = 0;
TEquationRecord* SavedReusableEquations = nullptr;
std::deque<std::string> DiagramLines;
std::vector<TIncludeEntry> IncludeList;

void ResetCompileDriverState() {
    CompileText.clear();
    CompileTextLength = 0;
    CompileLineNumber = 0;
    SavedReusableEquations = nullptr;
    DiagramLines.clear();
    IncludeList.clear();
}

}  // namespace qel
