/*
 * Takes the target text of a link button apart into program words, a number, or a macro file with
 * its parameters. The functions work on the string alone and open no file. Text that cannot be
 * used comes back as an empty list, 0 or a message id, which the caller has to test before acting
 * on the result.
 */
#include "diagram/view/ButtonLinks.h"

#include <algorithm>
#include <cctype>
#include "core/errors/MessageIds.h"
#include "core/text/TextCase.h"

namespace qel::diagram {

namespace {


bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitProgramLine(const std::string& target) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : target) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            // A quote opens a word even when nothing stands inside it, so an empty pair of quotes
            // gives an empty argument. A quote within a word does not split it: a"b c"d becomes
            // the single word ab cd.
            quoted = inWord = true;
        } else if (Blank(c) || c == '\r' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return {};
    if (inWord) words.push_back(word);
    // An empty first word, as from a leading empty pair of quotes, names no program.
    if (words.empty() || words.front().empty()) return {};
    return words;
}

int32_t LinkNumber(const std::string& target, int32_t count) {
    std::size_t i = 0, n = target.size();
    while (i < n && Blank(target[i])) ++i;
    while (n > i && Blank(target[n - 1])) --n;
    // At most six characters are read, so value stays below 1000000 and cannot overflow. "0005"
    // gives 5, while a sign or a decimal point gives 0.
    if (i == n || n - i > 6) return 0;
    int32_t value = 0;
    for (std::size_t k = i; k < n; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(target[k]))) return 0;
        value = value * 10 + (target[k] - '0');
    }
    return value >= 1 && value <= count ? value : 0;
}

TMacroLink ParseMacroLink(const std::string& target, char listSeparator) {
    TMacroLink link;
    const std::string upper = UpperCaseAscii(target);
    std::size_t end = std::string::npos;
    for (const char* ext : {".QMF", ".VUV"}) {
        const std::size_t at = upper.find(ext);
        // The extension that ends first closes the file name, so in "A.QMF : B.VUV" the file is
        // A.QMF and B.VUV remains a parameter.
        if (at != std::string::npos && (end == std::string::npos || at + 4 < end)) end = at + 4;
    }
    if (end == std::string::npos) {
        link.MessageId = ErrMacroLinkExtension;
        return link;
    }
    link.File = target.substr(0, end);
    while (!link.File.empty() && Blank(link.File.front())) link.File.erase(link.File.begin());
    std::string rest = target.substr(end);
    auto trim = [](std::string& s) {
        while (!s.empty() && Blank(s.front())) s.erase(s.begin());
        while (!s.empty() && Blank(s.back())) s.pop_back();
    };
    trim(rest);
    // A piece ends at a blank, or at the list separator outside square brackets; the
    // colon after the file is a piece of its own (the first parameter).
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (Blank(rest[i]) || rest[i] == listSeparator)) ++i;
        if (i >= rest.size()) break;
        std::string piece;
        int depth = 0;
        while (i < rest.size()) {
            const char c = rest[i];
            if (c == '(' || c == ')') {
                // The piece being read is dropped, while those already finished stay in Pieces.
                link.StoppedAtParenthesis = true;
                return link;
            }
            if (c == '[') ++depth;
            if (c == ']' && depth > 0) --depth;
            if (Blank(c) || (c == listSeparator && depth == 0)) break;
            piece += c;
            ++i;
            // Cuts the leading colon off even without a blank after it: with a comma as separator,
            // ":A[1,2],B" gives ":", "A[1,2]" and "B".
            if (piece == ":" && link.Pieces.empty()) break;
        }
        link.Pieces.push_back(piece);
    }
    return link;
}

}  // namespace qel::diagram
