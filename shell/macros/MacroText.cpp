/*
 * Makes the words of macro lines usable to commands: it evens out blanks, cuts tokens, reads
 * numbers and colours, and words the refusals that stop a run. RunMacro first has the "%%n"
 * references of a line replaced and then its blanks made plain; the tokenizer then takes words off
 * the left of the caller's string. Nothing is kept between calls. Failures show in the result or a
 * flag, and the refusals and the strict integer reader also set the program's shared error state,
 * which RunMacro looks at after each line.
 */
#include "shell/macros/MacroText.h"

#include <cctype>
#include <initializer_list>
#include "core/base/DrawingHelpers.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/text/TextNumbers.h"

namespace qel {

// Letters are compared by their byte values, not through the locale, so the bytes of accented
// letters pass unchanged and the length stays the same.
std::string MacroUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

namespace {

// The bytes of a space no eye tells from a blank, or of a character that shows
// nothing, at i; 0 when there is none. Windows-1252 A0, and in UTF-8 every Unicode
// space separator (U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000), the
// line ends U+0085, U+2028 and U+2029, and the invisible format characters
// (U+200B to U+200F, U+202A to U+202E, U+2060 to U+2064, U+FEFF).
std::size_t NoBreakSpaceAt(const std::string& line, std::size_t i) {
    // Positions past the end read as 0, which fits none of the patterns below, so a sequence cut
    // off by the end of the line gives 0 without a length test in each case.
    const auto byte = [&](std::size_t k) { return k < line.size() ? static_cast<unsigned char>(line[k]) : 0u; };
    const unsigned a = byte(i), b = byte(i + 1), c = byte(i + 2);
    if (a == 0xA0) return 1;
    if (a == 0xC2 && (b == 0xA0 || b == 0x85)) return 2;
    if (a == 0xE1 && b == 0x9A && c == 0x80) return 3;                                // U+1680
    // The last byte 80 to 8F covers U+2000 to U+200F in one test, and A8 to AF covers U+2028 to
    // U+202F.
    if (a == 0xE2 && b == 0x80 && ((c >= 0x80 && c <= 0x8F) || (c >= 0xA8 && c <= 0xAF))) return 3;
    if (a == 0xE2 && b == 0x81 && (c == 0x9F || (c >= 0xA0 && c <= 0xA4))) return 3;  // U+205F, U+2060..2064
    if (a == 0xE3 && b == 0x80 && c == 0x80) return 3;                                // U+3000
    if (a == 0xEF && b == 0xBB && c == 0xBF) return 3;                                // U+FEFF
    return 0;
}

}  // namespace

std::size_t MacroCharacterCount(const std::string& text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first byte gives the length of a UTF-8 character; 0 marks a byte that cannot start
        // one. "café" in UTF-8 is 5 bytes and counts 4. In Windows-1252 its last byte E9 asks for
        // 3 bytes where 1 is left, so the text counts as its 4 bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return text.size();
        // Each following byte must have the form 10xxxxxx. One that does not drops the count made
        // so far, because a text is read wholly as UTF-8 or wholly as single bytes.
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return text.size();
        i += length;
    }
    return characters;
}

std::string PlainBlanks(const std::string& line) {
    std::string plain = line;
    for (char& c : plain)
        if (c == '\t' || c == '\f' || c == '\v') c = ' ';
    std::string out;
    out.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size();) {
        // A run of blanks and no-break spaces: all blanks when it holds a blank or
        // touches an end of the line, else (a no-break space inside a name) as it is.
        std::size_t j = i;
        bool blank = false;
        while (j < plain.size()) {
            if (plain[j] == ' ') blank = true, ++j;
            else if (const std::size_t n = NoBreakSpaceAt(plain, j)) j += n;
            else break;
        }
        if (j == i) {
            out += plain[i++];
            continue;
        }
        // Each byte of the run becomes one blank, so the UTF-8 pair C2 A0 at the end of a line
        // gives two blanks and the line keeps its length in bytes.
        if (blank || i == 0 || j == plain.size()) out.append(j - i, ' ');
        else out += plain.substr(i, j - i);
        i = j;
    }
    return out;
}

// Looks for the plain blank alone; tabs and the like are already blanks, since RunMacro passes
// each line through PlainBlanks first.
std::string TrimLeftBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimBlanks(const std::string& text) {
    std::string t = TrimLeftBlanks(text);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

namespace {

// A refused line: the message with its texts, the last of them the line.
void RefuseLine(int32_t id, std::initializer_list<std::string> params, const std::string& line) {
    // After the loop n is the next free parameter: the line is parameter 3 behind two texts and
    // parameter 4 behind the three of RefuseOutsideTable.
    int32_t n = 1;
    for (const std::string& p : params) SetMessageParam(n++, p);
    SetMessageParam(n, TrimBlanks(line));
    SetError(id);
}

}  // namespace

void RefuseMacroWord(const std::string& word, const std::string& command, const std::string& line) {
    RefuseLine(ErrMacroUnknownWord, {word, command}, line);
}

void RefuseMacroLine(const std::string& command, const std::string& needs, const std::string& line) {
    RefuseLine(ErrMacroMissingArgument, {command, needs}, line);
}

void RefuseOutsideTable(const std::string& table, const std::string& what, const std::string& asked,
                        const std::string& line) {
    RefuseLine(ErrMacroOutsideTable, {table, what, asked}, line);
}

// The singular is made by dropping the last letter, "rows" giving "row 2", so plural must be a
// word that differs from its singular by one final letter.
std::string SpanText(const char* plural, int32_t first, int32_t last) {
    std::string word = plural;
    if (first == last) return word.substr(0, word.size() - 1) + " " + std::to_string(first);
    return word + " " + std::to_string(first) + " to " + std::to_string(last);
}

// A count of 1 becomes a span with equal ends and reads "row 1"; a negative count reads "no rows"
// as zero does.
std::string TableSpanText(const char* plural, int32_t count) {
    return count < 1 ? std::string("no ") + plural : SpanText(plural, 1, count);
}

// Takes rest by value, so looking for a further word does not shorten the caller's text.
bool NoMoreMacroWords(std::string rest, const std::string& command, const std::string& line) {
    const std::string word = NextMacroToken(rest);
    if (word.empty()) return true;
    RefuseMacroWord(word, command, line);
    return false;
}

std::string NextMacroToken(std::string& rest) {
    rest = TrimLeftBlanks(rest);
    // Separators count only at depth 0, which keeps the "3,2" of "PARAMETRIC[3,2]" in one token.
    // Until the brackets balance, blanks and "=" also stay inside the token.
    int depth = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        else if (depth == 0 && (c == ' ' || c == '=' || c == ListSeparator)) {
            std::string token = rest.substr(0, i);
            while (!token.empty() && token.back() == ' ') token.pop_back();
            // Besides the separator only blanks are dropped here, so two list separators in a row
            // give an empty token between them.
            rest = TrimLeftBlanks(rest.substr(i + 1));
            // "FIRST = 1": the "=" after the blanks belongs to the same separator.
            if (c == ' ' && !rest.empty() && rest[0] == '=') rest = TrimLeftBlanks(rest.substr(1));
            return token;
        }
    }
    std::string token = rest;
    rest.clear();
    return token;
}

bool MacroWholeNumber(const std::string& text, int32_t& n) {
    // digits is where the digits must begin: 1 after a sign, else 0. The size test then refuses an
    // empty text and a sign alone, and the search refuses "1.5", before anything is converted.
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    bool ok = false;
    int32_t value = 0;
    ParseIntegerText(text, value, ok);
    if (ok) n = value;
    return ok;
}

bool MacroInteger(const std::string& text, int32_t& value) {
    if (MacroWholeNumber(text, value)) return true;
    MessageText = "'" + text + "' is not a valid integer value.";
    // This code tells RunMacro to show MessageText as it stands instead of loading a text by
    // number.
    ErrorCode = ErrComposedText;
    return false;
}

bool SubstituteMacroParameters(std::string& line, const std::vector<std::string>& parameters) {
    std::size_t from = 0;
    for (;;) {
        // Example: in "OPEN %%1 X" with the parameter "a.dat", at is 5, the number runs from 7 to
        // 8, the line becomes "OPEN a.dat X" and the search goes on from 10.
        const std::size_t at = line.find("%%", from);
        if (at == std::string::npos) return true;
        const std::size_t start = at + 2;
        std::size_t end = line.find(' ', start);
        const std::size_t separator = line.find(ListSeparator, start);
        if (separator != std::string::npos && (end == std::string::npos || separator < end)) end = separator;
        if (end == std::string::npos) end = line.size();
        int32_t n = 0;
        if (!MacroInteger(line.substr(start, end - start), n)) return false;
        // The test for n below 1 comes first, so the cast to an unsigned type never sees a
        // negative number.
        if (n < 1 || static_cast<std::size_t>(n) > parameters.size()) return true;
        const std::string& value = parameters[static_cast<std::size_t>(n - 1)];
        line.replace(at, end - at, value);
        // Resume after the inserted text: a parameter holding "%%1" must not loop.
        from = at + value.size();
    }
}

Extended ParseMacroValue(const std::string& text, bool& failed) {
    failed = false;
    if (text.empty()) {
        failed = true;
        return -1;
    }
    const std::string upper = MacroUpper(text);
    // rfind from position 0 can match only at the start, so this is a prefix test: "infinite" is
    // read as the infinite value too.
    if (upper.rfind("-INF", 0) == 0) return -InfiniteValue;
    if (upper.rfind("INF", 0) == 0) return InfiniteValue;
    Extended value = 0;
    // The caller must look at failed before using the value, since a text that does not convert
    // still returns a number.
    if (!TryParseExtended(text, value)) failed = true;
    return value;
}

int32_t ColorNameToIndex(const std::string& name) {
    // A first digit decides for the index: "16" gives 16, while "17" and "2x" give -1 and are not
    // tried as names. A text with a sign, such as "+3", is looked up as a name.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        int32_t n = -1;
        return MacroWholeNumber(name, n) && n < ColorNameCount ? n : -1;
    }
    const std::string upper = MacroUpper(name);
    for (int32_t i = 0; i < ColorNameCount; ++i)
        if (MacroUpper(ColorIndexToName(i)) == upper) return i;
    return -1;
}

}  // namespace qel
