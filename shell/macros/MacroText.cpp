#include "shell/macros/MacroText.h"

#include <cctype>
#include "core/base/DrawingHelpers.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/text/TextNumbers.h"

namespace qel {

std::string MacroUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string TrimLeftBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimBlanks(const std::string& text) {
    std::string t = TrimLeftBlanks(text);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

std::string NextMacroToken(std::string& rest) {
    rest = TrimLeftBlanks(rest);
    int depth = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        else if (depth == 0 && (c == ' ' || c == '=' || c == ListSeparator)) {
            std::string token = rest.substr(0, i);
            while (!token.empty() && token.back() == ' ') token.pop_back();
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

bool MacroInteger(const std::string& text, int32_t& value) {
    // Whole numbers only: digits with an optional sign, as a strict integer reader.
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = i < text.size();
    for (std::size_t j = i; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) digits = false;
    bool ok = false;
    if (digits) ParseIntegerText(text, value, ok);
    if (ok) return true;
    MessageText = "'" + text + "' is not a valid integer value.";
    ErrorCode = ErrComposedText;
    return false;
}

bool SubstituteMacroParameters(std::string& line, const std::vector<std::string>& parameters) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find("%%", from);
        if (at == std::string::npos) return true;
        const std::size_t start = at + 2;
        std::size_t end = line.find(' ', start);
        const std::size_t separator = line.find(ListSeparator, start);
        if (separator != std::string::npos && (end == std::string::npos || separator < end)) end = separator;
        if (end == std::string::npos) end = line.size();
        int32_t n = 0;
        if (!MacroInteger(line.substr(start, end - start), n)) return false;
        if (n < 1 || static_cast<std::size_t>(n) > parameters.size()) return true;
        const std::string& value = parameters[static_cast<std::size_t>(n - 1)];
        line.replace(at, end - at, value);
        // Resume after the inserted text: a parameter holding "%%1" must not loop.
        from = at + value.size();
        if (line.size() > MacroLineMax) line.resize(MacroLineMax);
    }
}

Extended ParseMacroValue(const std::string& text, bool& failed) {
    failed = false;
    if (text.empty()) {
        failed = true;
        return -1;
    }
    const std::string upper = MacroUpper(text);
    if (upper.rfind("-INF", 0) == 0) return -InfiniteValue;
    if (upper.rfind("INF", 0) == 0) return InfiniteValue;
    Extended value = 0;
    if (!TryParseExtended(text, value)) failed = true;
    return value;
}

int32_t ColorNameToIndex(const std::string& name) {
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        int32_t n = 0;
        bool ok = false;
        ParseIntegerText(name, n, ok);
        return ok && name.find_first_not_of("0123456789") == std::string::npos ? n : 0;
    }
    const std::string upper = MacroUpper(name);
    for (int32_t i = 0; i < ColorNameCount; ++i)
        if (MacroUpper(ColorIndexToName(i)) == upper) return i;
    return 0;
}

}  // namespace qel
