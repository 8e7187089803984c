/*
 * Checks whether a typed name can stand as one variable, finds where an old name occurs in a text,
 * and carries stored positions past the edits made since. RenameEdits only lists edits and changes
 * no text; handed to RenameShifts in the order the renames were made, the same lists let Follow
 * replay their effect on a position.
 */
#include "windows/VariableRenames.h"

#include <algorithm>
#include "core/compiler/CharacterSets.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

constexpr std::size_t MaxNameChars = 30;

bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z') || c == '_' || c == '$' || u >= 0x80;
}

// For each character of text: inside a comment, as the compiler reads comments.
std::vector<bool> CommentMask(const std::string& text) {
    // The scan state lives outside the loop, so a comment opened on one line still counts on the
    // next. Line breaks themselves stay unmarked.
    std::vector<bool> mask(text.size(), false);
    CommentScanState state;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::vector<TextCategory> line = CategoriseLine(std::string_view(text).substr(start, end - start), state);
        for (std::size_t k = 0; k < line.size(); ++k) mask[start + k] = line[k] != TextCategory::Plain;
        start = end + 2;
    }
    return mask;
}

}  // namespace

bool IsLegalVariableName(const std::string& name) {
    if (name.empty() || name.size() > MaxNameChars) return false;
    const char first = AsciiUpper(name[0]);
    if (first < 'A' || first > 'Z') return false;
    const std::size_t bracket = name.find('[');
    for (std::size_t k = 0; k < std::min(bracket, name.size()); ++k) {
        const char c = name[k];
        if (c == '{' || c == '}' || c == '"' || c == '\'' || c == ']' || IsDelimiter(c) ||
            CharacterSets().Operators.find(c) != std::string::npos)
            return false;
    }
    if (bracket == std::string::npos) return true;
    // Three characters is the least from "[" on: "X[1]" leaves 3 and passes, "X[]" leaves 2 and is
    // refused.
    if (name.back() != ']' || name.size() - bracket < 3) return false;
    for (std::size_t k = bracket + 1; k + 1 < name.size(); ++k) {
        const char c = name[k];
        if (!((c >= '0' && c <= '9') || c == ListSeparator)) return false;
    }
    return true;
}

std::vector<TextEdit> RenameEdits(const std::string& text, const std::string& find, const std::string& replacement,
                                  bool wholeWord, int32_t first, int32_t last) {
    std::vector<TextEdit> edits;
    if (find.empty() || text.empty()) return edits;
    // The mask covers the whole text, not just first to last, because a comment may open before
    // first.
    const std::vector<bool> comment = CommentMask(text);
    const std::string upperText = UpperCaseAscii(text);
    const std::string key = UpperCaseAscii(find);
    const std::size_t end = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(last, 0)) + 1);
    std::size_t at = static_cast<std::size_t>(std::max(first, 0));
    while ((at = upperText.find(key, at)) != std::string::npos && at + key.size() <= end) {
        const std::size_t after = at + key.size();
        const char before = at > 0 ? text[at - 1] : ' ';
        const char next = after < text.size() ? text[after] : ' ';
        bool keep = comment[at] || before == '_' || next == '_';
        // With find "X[" the digit after the bracket in "X[1]" does not count, as "[" is no name
        // character, but the "A" before it in "MAX[1]" does.
        if (wholeWord && (IsNameChar(before) || (IsNameChar(find.back()) && IsNameChar(next)))) keep = true;
        // X[1] is another variable than X: a plain name is never renamed in front of "[".
        if (wholeWord && IsNameChar(find.back()) && next == '[') keep = true;
        if (!keep) edits.push_back({static_cast<int32_t>(at), static_cast<int32_t>(key.size()), replacement});
        at = after;
    }
    return edits;
}

// Each rename is replayed in turn. With edits at 2 and 10 turning "T" into "Temp", position 10
// gains 3 from the first edit only and becomes 13.
int32_t RenameShifts::Follow(int32_t position) const {
    // An edit that begins at the position leaves it where it is: the renamed name
    // starts there.
    for (const std::vector<TextEdit>& edits : renames_) {
        // The shift is summed apart from position, since the edits of one rename all refer to the
        // text before it.
        int32_t shift = 0;
        for (const TextEdit& e : edits)
            if (e.position < position) shift += static_cast<int32_t>(e.text.size()) - e.length;
        position += shift;
    }
    return position;
}

}  // namespace qel
