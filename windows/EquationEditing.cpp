/*
 * Text rules for the equations editor, working on plain strings and offsets without a widget. The
 * comment scan goes line by line and hands its state on, so lines must be scanned in order from a
 * known state; ContinuationLines relies on it to ignore comments. The selection functions work on
 * byte offsets where a line end is "\r\n", and the last two translate between those offsets and
 * positions that count a line end as one character.
 */
#include "windows/EquationEditing.h"

#include <algorithm>

namespace qel {

// Bit 0 is bang, bits 1 and 2 the mode, the rest the depth: depth 2, mode 1 with bang gives 16 + 2
// + 1 = 19. The depth is capped so that the shift stays within 32 bits.
int32_t CommentScanState::Pack() const {
    return (std::min(depth, 1 << 20) << 3) | (static_cast<int32_t>(mode & 3) << 1) | (bang ? 1 : 0);
}

CommentScanState CommentScanState::Unpack(int32_t packed) {
    CommentScanState s;
    // Zero and negative values give the initial state.
    if (packed <= 0) return s;
    s.depth = packed >> 3;
    s.mode = static_cast<uint8_t>((packed >> 1) & 3);
    s.bang = (packed & 1) != 0;
    if (s.depth == 0) s.mode = 0;
    return s;
}

// Mode 1 is a brace comment, which nests; mode 2 is a quoted one, which ends at the next quote and
// ignores braces. A comment left open at the end of the line stays in state for the next call.
std::vector<TextCategory> CategoriseLine(std::string_view line, CommentScanState& state) {
    std::vector<TextCategory> out(line.size(), TextCategory::Plain);
    auto category = [&] { return state.bang ? TextCategory::BangComment : TextCategory::Comment; };
    auto opens = [&](std::size_t i, uint8_t mode) {
        state.depth = 1;
        state.mode = mode;
        // An exclamation mark counts only directly after the opening character and holds for the
        // whole comment, nested braces included.
        state.bang = i + 1 < line.size() && line[i + 1] == '!';
        out[i] = category();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (state.depth > 0) {
            // Set before the state can be cleared, so the closing character still belongs to the
            // comment.
            out[i] = category();
            if (state.mode == 2) {
                if (c == '"') state = {};
            } else if (c == '{') {
                ++state.depth;
            } else if (c == '}' && --state.depth == 0) {
                state = {};
            }
            continue;
        }
        if (c == '{') opens(i, 1);
        else if (c == '"') opens(i, 2);
        else if (c == '}') break;  // a stray "}": the rest of the line is no comment
    }
    return out;
}

int32_t UnmatchedParenthesis(std::string_view line) {
    // stack[d] holds the 1-based position of the "(" that opened depth d; index 0
    // stands for depth -1, the first surplus ")".
    std::vector<int32_t> stack(1, 0);
    int32_t depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int32_t pos = static_cast<int32_t>(i) + 1;
        if (line[i] == '(') {
            ++depth;
            if (static_cast<std::size_t>(depth) >= stack.size()) stack.resize(static_cast<std::size_t>(depth) + 1, 0);
            // A later "(" at the same depth overwrites the slot: "(a)(b" leaves 4 there, and that
            // is the result.
            stack[static_cast<std::size_t>(depth)] = pos;
        } else if (line[i] == ')') {
            if (--depth < 0) {
                stack[0] = pos;
                break;
            }
        }
    }
    if (depth == 0) return 0;
    // "(a))" stops at the surplus ")" and returns 4; "((a)" ends at depth 1 and returns 1.
    return depth < 0 ? stack[0] : stack[static_cast<std::size_t>(depth)];
}

CommentToggle ToggleComment(const std::string& text, int32_t start, int32_t length) {
    CommentToggle t;
    const int32_t n = static_cast<int32_t>(text.size());
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    if (length == 0) return t;
    const int32_t end = start + length;
    const char first = text[static_cast<std::size_t>(start)];
    // The last selected character that is text; a line end counts as one character.
    int32_t last = end - 1;
    // Steps back over line ends so that the closing brace goes behind the text and not onto the
    // next line.
    while (last > start && text[static_cast<std::size_t>(last)] == '\n' && text[static_cast<std::size_t>(last - 1)] == '\r')
        last -= 2;
    if (last < start) last = start;
    const char lastChar = text[static_cast<std::size_t>(last)];
    if (first == '{' && lastChar == '}' && last > start) {
        t.uncomment = true;
        // In both branches the edit at the higher offset comes first, so applying the edits in
        // order does not shift the second one.
        t.edits.push_back({last, 1, {}});
        t.edits.push_back({start, 1, {}});
        t.styleFirst = start;
        t.styleLast = end - 2;
    } else {
        t.edits.push_back({last + 1, 0, "}"});
        t.edits.push_back({start, 0, "{"});
        t.styleFirst = start;
        // Two characters were added, so the range to restyle ends two further on; in the other
        // branch it ends two earlier.
        t.styleLast = end + 2;
    }
    return t;
}

PopupSelection TrimPopupSelection(const std::string& text, int32_t start, int32_t length) {
    PopupSelection p;
    const int32_t n = static_cast<int32_t>(text.size());
    p.start = std::clamp(start, 0, n);
    p.length = std::clamp(length, 0, n - p.start);
    if (p.length == 0) return p;
    const char first = text[static_cast<std::size_t>(p.start)];
    // Drops trailing characters with codes below 14, among them line ends and tabs: "{x}\r\n"
    // shrinks from 5 to 3 and counts as a comment to undo.
    while (p.length > 0 && static_cast<unsigned char>(text[static_cast<std::size_t>(p.start + p.length - 1)]) < 14)
        --p.length;
    if (p.length > 0)
        p.undoComment = first == '{' && text[static_cast<std::size_t>(p.start + p.length - 1)] == '}';
    return p;
}

// end is exclusive: for "a=1\r\n" from 0 to 5 the result is 3.
int32_t EquationSelectionLength(const std::string& text, int32_t start, int32_t end) {
    end = std::min<int32_t>(end, static_cast<int32_t>(text.size()));
    while (end > start && (text[static_cast<std::size_t>(end) - 1] == '\r' || text[static_cast<std::size_t>(end) - 1] == '\n')) --end;
    return std::max(0, end - start);
}

bool IsLineEndSelection(const std::string& text, int32_t start, int32_t length) {
    // The size is tested first because compare throws when its start lies past the end of the
    // text.
    return length == 2 && start >= 0 && static_cast<std::size_t>(start) + 2 <= text.size() &&
           text.compare(static_cast<std::size_t>(start), 2, "\r\n") == 0;
}

// Gives one entry for each line, including an empty one after a final line end; the first is
// false.
std::vector<bool> ContinuationLines(const std::string& text) {
    std::vector<bool> continued;
    CommentScanState state;
    bool previousEndsInAmpersand = false;
    std::size_t from = 0;
    while (true) {
        std::size_t end = text.find("\r\n", from);
        std::string_view line(text.data() + from, (end == std::string::npos ? text.size() : end) - from);
        continued.push_back(previousEndsInAmpersand);
        // Must run for each line, as a comment may begin on one line and end on a later one.
        std::vector<TextCategory> cats = CategoriseLine(line, state);
        previousEndsInAmpersand = false;
        // Looks from the right for the last character that is neither blank nor comment, so "x = 1
        // + & {note}" still continues.
        for (std::size_t i = line.size(); i-- > 0;) {
            if (cats[i] != TextCategory::Plain || line[i] == ' ' || line[i] == '\t') continue;
            previousEndsInAmpersand = line[i] == '&';
            break;
        }
        if (end == std::string::npos) break;
        from = end + 2;
    }
    return continued;
}

// In "a\r\nb" index 2 leads to offset 3. An index past the end gives the text size, a negative one
// 0.
int32_t OffsetFromCharIndex(const std::string& text, int32_t charIndex) {
    int32_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < charIndex) {
        i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        ++chars;
    }
    return static_cast<int32_t>(i);
}

int32_t CharIndexFromOffset(const std::string& text, int32_t offset) {
    int32_t chars = 0;
    const std::size_t stop = std::min(text.size(), static_cast<std::size_t>(std::max(offset, 0)));
    // A "\n" after "\r" is not counted, so in "a\r\nb" offsets 2 and 3 both give index 2.
    for (std::size_t i = 0; i < stop; ++i)
        if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) ++chars;
    return chars;
}

}  // namespace qel
