// The Equations window's editing rules, apart from any widget: comment categories
// for styling, the unmatched parenthesis of a line, comment toggling, the popup
// menu's trimmed selection, continuation marks and the change notification.
// Positions are 0-based offsets into Windows-1252 text unless said otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Style of a character for display: plain text, an ordinary comment, or a comment
// that begins with "!" (shown in the Formatted Equations window).
enum class TextCategory : int8_t { Plain = -1, Comment = 0, BangComment = 1 };

// Comment state carried from one line to the next, as the compiler reads it:
// braces nest; a double quote opens and closes a comment of its own in which
// braces are text; a "}" outside every comment leaves the rest of its line to the
// compiler as it is.
struct CommentScanState {
    int32_t depth = 0;
    uint8_t mode = 0;       // 1 brace comment, 2 double-quote comment
    bool bang = false;      // the open comment begins with "!"
    // Packs the state into one int (a highlighter's block state) and back.
    int32_t Pack() const;
    static CommentScanState Unpack(int32_t packed);
};

// The category of each character of one line (without its line end); the
// delimiters belong to their comment. state goes in as the line's start state and
// comes out as the next line's.
std::vector<TextCategory> CategoriseLine(std::string_view line, CommentScanState& state);

// 1-based position of the parenthesis to highlight in a line: the "(" opened last
// at the depth left open at the end, or the first ")" that has no "(". 0 when the
// line balances. The position stack grows with the line, so any depth is followed.
int32_t UnmatchedParenthesis(std::string_view line);

// One edit of the text: remove `length` characters at `position`, then insert `text` there.
struct TextEdit {
    int32_t position = 0;
    int32_t length = 0;
    std::string text;
};
// The edits of the Comment command on the selection start..start+length, applied
// in order: "{...}" loses its braces, anything else is wrapped in them. The range
// to style afterwards (as a comment, or back to plain) is returned in styleFirst
// and styleLast (exclusive). Empty for an empty selection.
struct CommentToggle {
    std::vector<TextEdit> edits;
    bool uncomment = false;
    int32_t styleFirst = 0;
    int32_t styleLast = 0;
};
CommentToggle ToggleComment(const std::string& text, int32_t start, int32_t length);

// The popup menu's view of the selection: trailing control characters (codes below
// 14: line ends, tabs) are dropped from it; "Undo Comment" when it then runs from
// "{" to "}".
struct PopupSelection {
    int32_t start = 0;
    int32_t length = 0;
    bool empty() const { return length == 0; }
    bool undoComment = false;
};
PopupSelection TrimPopupSelection(const std::string& text, int32_t start, int32_t length);

// The length of an equation's range start..end (exclusive) without the line end its
// recorded end may reach into: a jump to the equation selects the equation's text
// and leaves the caret on its line.
int32_t EquationSelectionLength(const std::string& text, int32_t start, int32_t end);

// A selection of exactly one line end collapses to its start.
bool IsLineEndSelection(const std::string& text, int32_t start, int32_t length);

// For each line of the text (CR LF ends), whether it continues the line before:
// that line ends in "&" outside comments (trailing blanks ignored).
std::vector<bool> ContinuationLines(const std::string& text);

// Offset into CR LF text of the index-th character of the same text with each
// CR LF counted as one character (as a text widget counts them).
int32_t OffsetFromCharIndex(const std::string& text, int32_t charIndex);
// The inverse: the widget's character index of an offset.
int32_t CharIndexFromOffset(const std::string& text, int32_t offset);

}  // namespace qel
