/*
 * Keeps the equations as one string with a parallel array of styles, one entry per character, and
 * answers questions about lines from a table of offsets built on demand. Edits go through
 * ReplaceRange, which keeps the two arrays equally long, marks the table stale when lines may have
 * moved and leaves the caret behind the inserted text. Positions given from outside are clamped or
 * answered with -1. The starts recorded by SetLineStart are a separate table that edits do not
 * adjust.
 */
#include "windows/EquationTextBuffer.h"

#include <algorithm>

namespace qel {

std::string EquationTextBuffer::NormaliseLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Copied a line at a time: a large model is read a character at a time no more.
        std::size_t end = i;
        while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
        out.append(text, i, end - i);
        // A last line without a line end does not gain one.
        if (end == n) break;
        out += "\r\n";
        // A CR LF pair is passed as one line end, a lone CR or LF as one each: "a", CR, "b", LF,
        // LF, "c" becomes four lines, the third empty.
        i = end + (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

void EquationTextBuffer::SetText(const std::string& text) { SetRawText(NormaliseLineEnds(text)); }

void EquationTextBuffer::SetRawText(const std::string& text) {
    text_ = text;
    lineOffsetsValid_ = false;
    styles_.assign(text_.size(), PlainStyle);
    // A new text is shown from its first line, the caret there.
    selStart_ = 0;
    selLength_ = 0;
}

// Unlike SetRawText alone, this also resets the scroll positions and forgets the recorded line
// starts.
void EquationTextBuffer::ClearForNewModel() {
    SetRawText("");
    selStart_ = 0;
    firstVisibleLine_ = horizontalScroll_ = verticalScroll_ = 0;
    lineStarts_.clear();
}

void EquationTextBuffer::ClampSelection() {
    const int32_t n = TextLength();
    // The start is clamped first because the room for the length depends on it: in a text of 10
    // characters, start 8 with length 5 becomes 8 with length 2.
    selStart_ = std::clamp(selStart_, 0, n);
    selLength_ = std::clamp(selLength_, 0, n - selStart_);
}

void EquationTextBuffer::SetSelection(int32_t start, int32_t length) {
    selStart_ = start;
    selLength_ = length;
    ClampSelection();
}

void EquationTextBuffer::SelectAndCenter(int32_t start, int32_t end, int32_t line) {
    if (line < 0) return;
    SetSelection(start, end - start);
    centredLine = line;
}

void EquationTextBuffer::ReplaceRange(int32_t start, int32_t length, const std::string& text) {
    const int32_t n = TextLength();
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    const auto begin = text_.begin() + start, end = begin + length;
    // Must be worked out before the edit, while the characters to be removed are still there and
    // the iterators are valid.
    const bool lineEnds = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; }) != end ||
                          text.find_first_of("\r\n") != std::string::npos;
    if (static_cast<std::size_t>(length) == text.size()) {
        // A name written in another case: the text keeps its length and its lines.
        std::copy(text.begin(), text.end(), begin);
        std::fill(styles_.begin() + start, styles_.begin() + start + length, PlainStyle);
    } else {
        text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), text);
        styles_.erase(styles_.begin() + start, styles_.begin() + start + length);
        // New characters start out plain; their styles have to be inserted at the same place to
        // stay in step with the text.
        styles_.insert(styles_.begin() + start, text.size(), PlainStyle);
        lineOffsetsValid_ = false;
    }
    // Catches an edit of equal length that adds or removes a line end, such as CR LF overwritten
    // by "ab".
    if (lineEnds) lineOffsetsValid_ = false;
    selStart_ = start + static_cast<int32_t>(text.size());
    selLength_ = 0;
}

// The first entry is 0 even for an empty text, so there is at least one line. Only a CR LF pair
// starts another: "ab", CR LF, "cd" gives 0 and 4. A lone CR or LF kept by SetRawText does not.
const std::vector<int32_t>& EquationTextBuffer::LineOffsets() const {
    if (lineOffsetsValid_) return lineOffsets_;
    lineOffsets_.assign(1, 0);
    for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
        if (text_[i] == '\r' && text_[i + 1] == '\n') lineOffsets_.push_back(static_cast<int32_t>(i + 2));
    }
    lineOffsetsValid_ = true;
    return lineOffsets_;
}

int32_t EquationTextBuffer::LineCount() { return static_cast<int32_t>(LineOffsets().size()); }

int32_t EquationTextBuffer::LineFromPosition(int32_t position) {
    if (position < 0 || position > TextLength()) return -1;
    const std::vector<int32_t>& starts = LineOffsets();
    auto it = std::upper_bound(starts.begin(), starts.end(), position);
    return static_cast<int32_t>(it - starts.begin()) - 1;
}

int32_t EquationTextBuffer::LineStartPosition(int32_t line) {
    const std::vector<int32_t>& starts = LineOffsets();
    if (line < 0 || line >= static_cast<int32_t>(starts.size())) return -1;
    return starts[static_cast<std::size_t>(line)];
}

std::string EquationTextBuffer::LineText(int32_t line) {
    int32_t start = LineStartPosition(line);
    if (start < 0) return {};
    std::size_t end = text_.find("\r\n", static_cast<std::size_t>(start));
    if (end == std::string::npos) end = text_.size();
    return text_.substr(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
}

void EquationTextBuffer::SetLineText(int32_t line, const std::string& text) {
    int32_t start = LineStartPosition(line);
    if (start < 0) return;
    // ReplaceRange moves the caret, so the selection is put back by offset and clamped, as the
    // text may have become shorter. The line end stays, since LineText leaves it out.
    const int32_t savedStart = selStart_, savedLength = selLength_;
    ReplaceRange(start, static_cast<int32_t>(LineText(line).size()), text);
    selStart_ = savedStart;
    selLength_ = savedLength;
    ClampSelection();
}

void EquationTextBuffer::ScrollToLine(int32_t line) { firstVisibleLine_ = std::max(0, line); }

void EquationTextBuffer::SetScrollPositions(int32_t horizontal, int32_t vertical) {
    horizontalScroll_ = horizontal;
    verticalScroll_ = vertical;
}

void EquationTextBuffer::SetLineStart(int32_t line, int32_t position) {
    if (line < 0) return;
    // Lines skipped over get -1, the same answer RecordedLineStart gives beyond the table.
    if (static_cast<std::size_t>(line) >= lineStarts_.size()) lineStarts_.resize(static_cast<std::size_t>(line) + 1, -1);
    lineStarts_[static_cast<std::size_t>(line)] = position;
}

int32_t EquationTextBuffer::RecordedLineStart(int32_t line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= lineStarts_.size()) return -1;
    return lineStarts_[static_cast<std::size_t>(line)];
}

void EquationTextBuffer::PlainRange(int32_t first, int32_t last) { StyleRange(first, last, PlainStyle); }

void EquationTextBuffer::StyleRange(int32_t first, int32_t last, int32_t category) {
    const int32_t n = TextLength();
    // A negative or too large end means the end of the text; last itself is exclusive.
    if (last < 0 || last > n) last = n;
    first = std::clamp(first, 0, n);
    for (int32_t i = first; i < last; ++i) styles_[static_cast<std::size_t>(i)] = static_cast<int8_t>(category);
}

int8_t EquationTextBuffer::StyleAt(int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= styles_.size()) return PlainStyle;
    return styles_[static_cast<std::size_t>(position)];
}

std::string EquationTextBuffer::SelectedText() const {
    // substr throws for a start past the end, so a method that shortens the text must also bring
    // the selection back into range.
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

}  // namespace qel
