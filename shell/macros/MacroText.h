// The text rules every macro command shares: the tokenizer, the substitution of
// "%%n" parameters, the numbers of VARINFO-style commands and the colour names of
// plot commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "core/base/Types.h"

namespace qel {

// A macro line holds at most this many characters, not counting the blanks before
// and after its command; a longer line is refused, never cut.
inline constexpr std::size_t MacroLineMax = 255;

// The characters of a macro text: a text that reads as UTF-8 counts each character
// once, whatever its bytes; any other is Windows-1252, a character a byte.
std::size_t MacroCharacterCount(const std::string& text);

// The line with its blanks made plain: a tab, form feed or vertical tab separates
// words as a blank does, wherever it stands; a no-break space (Windows-1252 A0, or
// UTF-8) and every other Unicode space or invisible format character (U+202F,
// U+3000, U+0085, U+200B, U+FEFF, ...) do where they touch a blank or an end of the
// line, so that one after the last word is never part of a file or variable name.
std::string PlainBlanks(const std::string& line);

// The next token of rest, which loses it: leading blanks are skipped and the first
// blank, "=" or list separator outside square brackets ends the token (blanks with an
// "=" after them count as one separator). So "FIRST=1",
// "FIRST 1" and "FIRST = 1" all give FIRST then 1, and "PARAMETRIC[3,2]=5" gives
// PARAMETRIC[3,2] then 5.
std::string NextMacroToken(std::string& rest);

// Replaces each "%%n" (n from 1 to the number of parameters) by the n-th parameter.
// The number runs to the first blank, or to the list separator when that comes first.
// Substitution goes on after the inserted text, so a parameter that itself holds
// "%%1" is never expanded again. A number of 0 or beyond the list ends substitution
// and leaves the rest as written. False when a number is not a whole number (the
// line is then left as it was up to there, and ErrorCode holds the message).
bool SubstituteMacroParameters(std::string& line, const std::vector<std::string>& parameters);

// A strict whole number of a command (counts, the number of a parameter reference);
// false with ErrorCode set (a message naming the text) when it is none.
bool MacroInteger(const std::string& text, int32_t& value);
// The same without a message: digits with an optional sign ("2", "-1"; not "1.5" or
// "2x"); n changes only when the text is one.
bool MacroWholeNumber(const std::string& text, int32_t& n);

// The number of a VARINFO item: "INF" and "-INF" (any case, as prefixes) are the
// infinite values; otherwise the text must be a number. failed is set for an empty
// text (value -1) and for a text that does not convert.
Extended ParseMacroValue(const std::string& text, bool& failed);

// The 17 colour names of plot commands: Black, Blue, ... ltGray, White, in any case,
// or the index 0 to 16 itself; -1 for any other word, which the commands refuse.
// ColorIndexToName (core/base/DrawingHelpers.h) gives the names.
int32_t ColorNameToIndex(const std::string& name);

// A word the command does not know: an error that names the word, the command and
// the line, and stops the run. Every command refuses the words it does not know,
// rather than pass over what the user meant.
void RefuseMacroWord(const std::string& word, const std::string& command, const std::string& line);
// A line without what the command needs (said in words): an error that stops the run.
void RefuseMacroLine(const std::string& command, const std::string& needs, const std::string& line);
// A row, run or column range beyond the table's: the run stops, the table unchanged.
// what names the table's span ("runs 1 to 3") and asked what the line named
// ("runs 7 to 9").
void RefuseOutsideTable(const std::string& table, const std::string& what, const std::string& asked,
                        const std::string& line);
// "rows 1 to 3", "row 2" (one when first and last are the same).
std::string SpanText(const char* plural, int32_t first, int32_t last);
// What a table of count rows (or runs, columns) has: "rows 1 to count", or "no rows".
std::string TableSpanText(const char* plural, int32_t count);
// True when rest holds no further word; else its first word is refused.
bool NoMoreMacroWords(std::string rest, const std::string& command, const std::string& line);

// Upper case of the ASCII letters, as keywords are compared.
std::string MacroUpper(std::string text);
// Blanks removed at the left, or at both ends.
std::string TrimLeftBlanks(const std::string& text);
std::string TrimBlanks(const std::string& text);

}  // namespace qel
