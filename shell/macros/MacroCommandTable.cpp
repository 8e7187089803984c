/*
 * Finds the row of a command table that takes a macro line. The line is first put into its several
 * forms once, then the rows are tried in order, each by its own match rule, and the first that
 * fits is returned. The spelling helpers work on views into the row's text and copy nothing.
 * Matching has no side effects, so handlers read their arguments from the same forms afterwards.
 */
#include "shell/macros/MacroCommandTable.h"

#include <string_view>
#include "core/compiler/CharacterSets.h"
#include "core/text/TextNumbers.h"
#include "shell/macros/MacroText.h"

namespace qel {

namespace {

// One spelling, "STEM[TAIL]" or "STEM": the word is STEM followed by a leading part of TAIL.
bool SpellingTakes(std::string_view spelling, std::string_view word) {
    // For "SAVESOL[UTION]" the word SAVESOLUT fits: after the stem, its rest "UT" equals the first
    // two letters of the tail, while SAVESOLX fails there. The lengths are tested first because
    // substr throws when it starts past the end of the word.
    const std::size_t open = spelling.find('[');
    if (open == std::string_view::npos) return word == spelling;
    const std::string_view stem = spelling.substr(0, open);
    const std::string_view tail = spelling.substr(open + 1, spelling.find(']', open) - open - 1);
    return word.size() >= stem.size() && word.size() <= stem.size() + tail.size() &&
           word.substr(0, stem.size()) == stem && tail.substr(0, word.size() - stem.size()) == word.substr(stem.size());
}

// The spelling of spellings that the word is written in, empty when none.
std::string_view SpellingOf(std::string_view spellings, std::string_view word) {
    // In "VAR[INFO] VARIABLE[S]" the word VARIABLE fails the first spelling and is taken by the
    // second.
    while (!spellings.empty()) {
        const std::size_t blank = spellings.find(' ');
        const std::string_view spelling = spellings.substr(0, blank);
        if (SpellingTakes(spelling, word)) return spelling;
        spellings = blank == std::string_view::npos ? std::string_view() : spellings.substr(blank + 1);
    }
    return {};
}

// A keyword the word begins with, followed by the character after.
bool KeywordThen(std::string_view spellings, std::string_view word, char after, std::size_t& length) {
    // For "PARAMETRIC[3,2]" and '[' the length is 10; it is left unset when the keyword does not
    // fit.
    const std::size_t at = word.find(after);
    if (at == std::string_view::npos || SpellingOf(spellings, word.substr(0, at)).empty()) return false;
    length = at;
    return true;
}

bool RowTakes(const TMacroCommandRow& row, const TMacroLineForms& f) {
    const std::string& word = f.first;
    std::size_t length = 0;
    int32_t r = 0, c = 0;
    switch (row.match) {
    case MacroMatch::Word: return !SpellingOf(row.spellings, word).empty();
    case MacroMatch::WordAndBlank:
        // The character right after the word must be a blank, so a word that ends the line or is
        // ended by another separator does not count.
        return !SpellingOf(row.spellings, word).empty() && f.TU.size() > word.size() && f.TU[word.size()] == ' ';
    case MacroMatch::Alone: return !SpellingOf(row.spellings, TrimBlanks(f.TU)).empty();
    case MacroMatch::Subscripted:
        // The subscripts are read here just to test their form; the handler reads them again.
        return KeywordThen(row.spellings, f.first, '[', length) && MacroCellSubscripts(f.first, length, r, c);
    case MacroMatch::Dotted: return !SpellingOf(row.spellings, word).empty() || KeywordThen(row.spellings, word, '.', length);
    }
    return false;
}

}  // namespace

// Members are initialised in the order the header declares them, and U needs line while TU needs
// T, so that order must stay.
TMacroLineForms::TMacroLineForms(const std::string& l)
    : line(PlainBlanks(l)), U(MacroUpper(line)), T(TrimLeftBlanks(line)), TU(MacroUpper(T)) {
    std::string rest = TU;
    first = NextMacroToken(rest);
}

const TMacroCommandRow* FindMacroCommand(std::span<const TMacroCommandRow> rows, const TMacroLineForms& f) {
    for (const TMacroCommandRow& row : rows)
        if (RowTakes(row, f)) return &row;
    return nullptr;
}

bool MacroCellSubscripts(const std::string& first, std::size_t keywordLength, int32_t& row, int32_t& column) {
    const std::size_t open = keywordLength;
    // The bounds test comes first, which also keeps back() off an empty string.
    if (open >= first.size() || first[open] != '[' || first.back() != ']') return false;
    const std::size_t separator = first.find(ListSeparator, open);
    if (separator == std::string::npos) return false;
    const std::string rowText = first.substr(open + 1, separator - open - 1);
    const std::string colText = first.substr(separator + 1, first.size() - separator - 2);
    auto whole = [](const std::string& text, int32_t& n) {
        bool ok = false;
        // Digits alone pass, so a sign, a blank or an empty subscript fails. Zero passes, and the
        // table's bounds are left to the caller.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
        ParseIntegerText(text, n, ok);
        return ok;
    };
    // When the column fails, row may already have been written, so neither is to be used after
    // false.
    return whole(rowText, row) && whole(colText, column);
}

}  // namespace qel
