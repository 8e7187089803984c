#include "core/text/TextSearch.h"

#include "core/text/TextCase.h"

namespace qel {

bool IsWordCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

int32_t SearchTextBuffer(const char* buffer, int32_t length, int32_t selStart, int32_t selLength,
                         const std::string& text, uint32_t options) {
    if (length <= 0 || !buffer || text.empty()) return -1;
    const int64_t len = static_cast<int64_t>(text.size());
    if (len > length) return -1;
    const bool down = (options & FindDown) != 0;
    const bool matchCase = (options & FindMatchCase) != 0;
    const bool wholeWord = (options & FindWholeWord) != 0;

    // Candidate start positions: forward from the end of the selection, backward from
    // the last position whose match would end at the selection's start.
    int64_t start;
    if (down) {
        start = static_cast<int64_t>(selStart) + selLength;
    } else {
        start = static_cast<int64_t>(selStart) - len;
    }
    if (start < 0 || start > length) return -1;
    const int64_t lastStart = length - len;  // a match must fit in the buffer
    if (down && start > lastStart) return -1;
    if (!down && start > lastStart) start = lastStart;

    std::string pattern = matchCase ? text : UpperCaseText(text);
    auto mapped = [&](int64_t p) {
        unsigned char c = static_cast<unsigned char>(buffer[p]);
        return static_cast<char>(matchCase ? c : UpperChar1252(c));
    };
    auto delimiterAt = [&](int64_t p) { return p < 0 || p >= length || !IsWordCharacter(buffer[p]); };
    // A whole word is not part of a longer word: a word character at an end of the
    // text searched for must not go on into one beside the match. A text that begins
    // or ends with punctuation ($UNITS, h$, T[1]) is whole at that end already.
    const bool wordFirst = IsWordCharacter(text.front()), wordLast = IsWordCharacter(text.back());

    const int64_t step = down ? 1 : -1;
    for (int64_t p = start; down ? p <= lastStart : p >= 0; p += step) {
        // A word standing exactly at the start position counts.
        if (wholeWord && wordFirst && !delimiterAt(p - 1)) continue;
        int64_t i = 0;
        while (i < len && mapped(p + i) == pattern[i]) ++i;
        if (i < len) continue;
        if (!wholeWord || !wordLast || delimiterAt(p + len)) return static_cast<int32_t>(p);
    }
    return -1;
}

}  // namespace qel
