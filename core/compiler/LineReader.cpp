#include "core/compiler/LineReader.h"
#include "core/text/TextCase.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/units/PendingUnits.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"

namespace qel {


namespace {

constexpr std::size_t kUnitsReadLimit = 500;
constexpr std::size_t kUnitsKept = 30;

struct TSpanInfoEntry {
    TCommentSpanInfo info;
    // The span's range when it was recorded: a record that was freed and whose
    // memory now holds another span is not taken for it.
    int32_t start = 0;
    int32_t end = 0;
};
std::unordered_map<const TCommentSpan*, TSpanInfoEntry> spanInfo;

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDigitChar(char c) { return CharacterSets().DigitChars.find(c) != std::string::npos; }

void AppendCommentSpan(TCommentSpan* span) {
    if (!CommentListTail && CommentList) {
        CommentListTail = CommentList;
        while (CommentListTail->Next) CommentListTail = CommentListTail->Next;
    }
    if (CommentListTail) CommentListTail->Next = span;
    else CommentList = span;
    CommentListTail = span;
}

}  // namespace

// ---- TTextPiece ----

TTextPiece TTextPiece::At(std::string text, int32_t start) {
    TTextPiece piece;
    piece.Text = std::move(text);
    const std::size_t size = piece.Text.size();
    piece.Positions.resize(size);
    std::iota(piece.Positions.begin(), piece.Positions.end(), start);
    return piece;
}

TTextPiece TTextPiece::Detached(const std::string& text) {
    TTextPiece piece;
    piece.Text = text;
    piece.Positions.assign(text.size(), -1);
    return piece;
}

int32_t TTextPiece::PositionAt(std::size_t i) const { return i < Positions.size() ? Positions[i] : -1; }

TTextPiece TTextPiece::Sub(std::size_t pos, std::size_t count) const {
    TTextPiece piece;
    if (pos >= Text.size()) return piece;
    count = std::min(count, Text.size() - pos);
    piece.Text = Text.substr(pos, count);
    piece.Positions.assign(Positions.begin() + static_cast<std::ptrdiff_t>(pos),
                           Positions.begin() + static_cast<std::ptrdiff_t>(pos + count));
    piece.Clean = Clean > pos ? std::min(Clean - pos, count) : 0;
    return piece;
}

void TTextPiece::Append(const TTextPiece& other) {
    if (Clean == Text.size()) Clean += other.Clean;
    Text += other.Text;
    Positions.insert(Positions.end(), other.Positions.begin(), other.Positions.end());
}

void TTextPiece::Truncate(std::size_t length) {
    if (length >= Text.size()) return;
    Text.resize(length);
    Positions.resize(length);
    Clean = std::min(Clean, length);
}

void TTextPiece::EraseAt(std::size_t pos, std::size_t count) {
    if (pos >= Text.size()) return;
    count = std::min(count, Text.size() - pos);
    Text.erase(pos, count);
    Positions.erase(Positions.begin() + static_cast<std::ptrdiff_t>(pos),
                    Positions.begin() + static_cast<std::ptrdiff_t>(pos + count));
    if (Clean > pos) Clean = Clean >= pos + count ? Clean - count : pos;
}

void TTextPiece::Trim(std::size_t maxLen) {
    std::size_t last = Text.size();
    while (last > 0 && IsBlankOrControl(Text[last - 1])) --last;
    Truncate(last);
    std::size_t first = 0;
    while (first < Text.size() && IsBlankOrControl(Text[first])) ++first;
    EraseAt(0, first);
    Truncate(maxLen);
}

// ---- Reading ----

bool ReadNextLine(TLineReader& reader, bool& fromDiagram, TTextPiece& line) {
    TCompileContext& compile = CurrentCompile();
    fromDiagram = false;
    line = TTextPiece{};
    if (!compile.DiagramLines.empty() && compile.MainHasEquations && compile.CompilingModule == 0) {
        line = TTextPiece::Detached(compile.DiagramLines.front());
        compile.DiagramLines.pop_front();
        fromDiagram = true;
        return true;
    }
    return ReadNextTextLine(reader, line);
}

bool ReadNextTextLine(TLineReader& reader, TTextPiece& line) {
    TCompileContext& compile = CurrentCompile();
    line = TTextPiece{};
    const std::size_t textSize = compile.Text.size();
    if (reader.ReadPosition < 0 || reader.ReadPosition >= compile.TextLength ||
        static_cast<std::size_t>(reader.ReadPosition) > textSize)
        return false;
    const std::size_t start = static_cast<std::size_t>(reader.ReadPosition);
    std::size_t end = compile.Text.find("\r\n", start);
    if (end == std::string::npos) end = textSize;
    reader.LinesRead += 1;
    reader.LastLineStart = static_cast<int32_t>(start);
    reader.LastLineEnd = static_cast<int32_t>(end);
    reader.ReadPosition = static_cast<int32_t>(end + 2);
    line = TTextPiece::At(compile.Text.substr(start, end - start), static_cast<int32_t>(start));
    if (line.Size() <= static_cast<std::size_t>(MaxLineLength)) return true;

    // A long line may still fit once its comments are gone (a long comment opening
    // the line); the comments are removed here once and the text kept is marked clean.
    compile.EquationTextStart = static_cast<int32_t>(start);
    StripCommentsToFit(reader, line);
    if (line.Size() > static_cast<std::size_t>(MaxLineLength)) {
        if (ErrorCode == 0) ErrorCode = ErrLineTooLong;
        compile.EquationTextEnd = compile.EquationTextStart + MaxLineLength;
        line = TTextPiece{};
    }
    return true;
}

int32_t NextTextLineLength(const TLineReader& reader) {
    const std::size_t textSize = CurrentCompile().Text.size();
    if (reader.ReadPosition < 0 || static_cast<std::size_t>(reader.ReadPosition) > textSize) return -1;
    const std::size_t start = static_cast<std::size_t>(reader.ReadPosition);
    std::size_t end = CurrentCompile().Text.find("\r\n", start);
    if (end == std::string::npos) end = textSize;
    return static_cast<int32_t>(end - start);
}

int32_t FindStatementSeparator(std::string& statement) {
    const char separator = CharacterSets().RangeSeparator;
    if (separator != ':') {
        // Decimal point: the first ";" wherever it stands, inside quotes too.
        std::size_t p = statement.find(separator);
        return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
    }
    // With a decimal comma the separator ":" also writes labels and assignments.
    std::size_t first = 0;
    while (first < statement.size() && IsBlankOrControl(statement[first])) ++first;
    std::string head;
    for (std::size_t i = first; i < statement.size() && head.size() < 9; ++i)
        head += AsciiUpper(statement[i]);
    if (head.rfind("CALL", 0) == 0 || head.rfind("PROCEDURE", 0) == 0 || head.rfind("MODULE", 0) == 0) return 0;

    bool quoted = false;
    bool onlyDigits = true;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (c == '\'') quoted = !quoted;
        if (c != separator || quoted) {
            // Blanks may stand around a label's digits, as in "  10 :".
            if (!IsDigitChar(c) && c != ' ') onlyDigits = false;
            continue;
        }
        if (onlyDigits) continue;  // a numeric label such as "10:"
        if (i + 1 == statement.size()) {
            statement.erase(i);
            return 0;
        }
        if (statement[i + 1] != '=') return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

void BlankControlCharacters(std::string& statement) {
    std::size_t p = statement.find('\n');
    if (p != std::string::npos) statement[p] = ' ';
    p = statement.find('\x1A');
    if (p != std::string::npos) statement[p] = ' ';
    // Found (rarely) by the library search before the statement is read through.
    if (statement.find('\t') == std::string::npos && statement.find('\0') == std::string::npos) return;
    for (char& c : statement) {
        if (c == '\t' || c == '\0') c = ' ';
    }
}

TDelimiterKind FindCommentDelimiter(const std::string& text, std::size_t from, int32_t depth,
                                    std::size_t& position) {
    const char* wanted = "{}\"";
    if (depth > 0) wanted = CurrentCompile().CommentMode == 2 ? "\"" : "{}";
    // The first of the wanted characters: the library search for each of them (at
    // most three) reads a line far faster than a look at every character would.
    position = std::string::npos;
    std::size_t end = text.size();
    for (const char* c = wanted; *c && from < end; ++c) {
        const void* found = std::memchr(text.data() + from, *c, end - from);
        if (!found) continue;
        position = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        end = position;  // a later character can only come first before this one
    }
    if (position == std::string::npos) return TDelimiterKind::None;
    const char c = text[position];
    if (c == '{') {
        CurrentCompile().CommentMode = 1;
        return TDelimiterKind::Opening;
    }
    if (c == '}') return CurrentCompile().CommentMode == 1 ? TDelimiterKind::Closing : TDelimiterKind::StrayClose;
    if (depth == 0) {
        CurrentCompile().CommentMode = 2;
        return TDelimiterKind::Opening;
    }
    return TDelimiterKind::Closing;
}

namespace {

// StripComments, also telling where in the kept text each removed comment stood
// (an index before which a comment was; the same index may come more than once).
void StripCommentsNoting(TLineReader& reader, TTextPiece& text, std::vector<std::size_t>* removedAt) {
    if (text.Clean >= text.Size()) return;
    const std::string& s = text.Text;
    std::size_t i = text.Clean;
    std::size_t p = 0;
    TDelimiterKind kind = FindCommentDelimiter(s, i, reader.CommentDepth, p);
    // A line outside comments with no comment in it (or a "}" without its "{")
    // stays as it is, without being copied piece by piece.
    if (reader.CommentDepth == 0 && (kind == TDelimiterKind::None || kind == TDelimiterKind::StrayClose)) {
        text.Clean = text.Size();
        return;
    }
    TTextPiece kept = text.Sub(0, text.Clean);
    bool found = true;  // the first delimiter is already looked for
    // Iterative: a long line can hold thousands of delimiters.
    while (i < s.size()) {
        if (!found) kind = FindCommentDelimiter(s, i, reader.CommentDepth, p);
        found = false;
        if (reader.CommentDepth > 0) {
            if (kind == TDelimiterKind::None) break;  // the rest of the line is comment
            i = p + 1;
            if (kind == TDelimiterKind::Opening) {
                reader.CommentDepth += 1;
                continue;
            }
            reader.CommentDepth -= 1;
            if (reader.CommentDepth == 0) {
                if (removedAt) removedAt->push_back(kept.Size());
                const bool quoted = CurrentCompile().CommentMode == 2;
                const int32_t open = reader.CommentOpenPosition;
                const int32_t close = text.PositionAt(p);
                if (open >= 0 && close > open) RecordCommentSpan(open + 1, close, quoted);
                CurrentCompile().CommentMode = 0;
                if (ErrorCode == ErrOutOfMemory) break;
            }
            continue;
        }
        if (kind == TDelimiterKind::None || kind == TDelimiterKind::StrayClose) {
            // No comment, or a "}" without its "{": the rest goes to the compiler as it is.
            kept.Append(text.Sub(i));
            i = s.size();
            break;
        }
        kept.Append(text.Sub(i, p - i));
        if (removedAt) removedAt->push_back(kept.Size());
        reader.CommentDepth = 1;
        reader.CommentOpenPosition = text.PositionAt(p);
        i = p + 1;
    }
    // A comment left open at the line's end was removed there too.
    if (removedAt && reader.CommentDepth > 0) removedAt->push_back(kept.Size());
    kept.Clean = kept.Size();
    text = std::move(kept);
}

// The blanks around each place a comment was removed become one blank between two
// pieces of text, and none at an end of the line; blanks at the line's end go too.
void DropCommentSeparators(TTextPiece& text, const std::vector<std::size_t>& removedAt) {
    for (auto at = removedAt.rbegin(); at != removedAt.rend(); ++at) {
        std::size_t from = std::min(*at, text.Size()), to = from;
        while (from > 0 && IsBlankOrControl(text.Text[from - 1])) --from;
        while (to < text.Size() && IsBlankOrControl(text.Text[to])) ++to;
        const bool between = from > 0 && to < text.Size();
        if (between && to > from) ++from;  // one blank still separates the two sides
        text.EraseAt(from, to - from);
    }
    std::size_t last = text.Size();
    while (last > 0 && IsBlankOrControl(text.Text[last - 1])) --last;
    text.Truncate(last);
}

}  // namespace

void StripComments(TLineReader& reader, TTextPiece& text) { StripCommentsNoting(reader, text, nullptr); }

void StripCommentsToFit(TLineReader& reader, TTextPiece& text) {
    std::vector<std::size_t> removedAt;
    StripCommentsNoting(reader, text, &removedAt);
    if (text.Size() > static_cast<std::size_t>(MaxLineLength)) DropCommentSeparators(text, removedAt);
}

void RecordCommentSpan(int32_t start, int32_t finish, bool quoted) {
    if (LoadingFile || CurrentCompile().IncludeFileCompiling) return;
    const int32_t textSize = static_cast<int32_t>(CurrentCompile().Text.size());
    if (start < 0 || finish <= start || finish > textSize) return;  // empty, or not from the text
    TCommentSpan* span = NewRecord<TCommentSpan>();
    if (!span) {
        ErrorCode = ErrOutOfMemory;
        return;
    }
    span->Start = start;
    span->End = finish;
    const bool showFormatted = CurrentCompile().Text[static_cast<std::size_t>(start)] == '!';
    span->Category = showFormatted ? 1 : 0;
    EquationWindow().StyleRange(start, finish, span->Category);

    if (CurrentCompile().Text[static_cast<std::size_t>(start)] == '[') {
        const std::size_t from = static_cast<std::size_t>(start) + 1;
        const std::size_t limit = std::min(static_cast<std::size_t>(finish), from + kUnitsReadLimit);
        const std::size_t close = CurrentCompile().Text.find(']', from);
        if (close != std::string::npos && close < limit) {
            CurrentCompile().PendingUnits.Units = CurrentCompile().Text.substr(from, std::min(close - from, kUnitsKept));
            CurrentCompile().PendingUnits.Line = CurrentCompile().LineNumber;
        }
    }

    TSpanInfoEntry entry;
    entry.start = start;
    entry.end = finish;
    if (quoted) {
        entry.info.IsQuoted = 1;
        int32_t sum = 0;
        for (int32_t k = start; k <= finish && k < textSize; ++k)
            sum += static_cast<unsigned char>(CurrentCompile().Text[static_cast<std::size_t>(k)]);
        entry.info.Checksum = sum;
        // An equal comment of the last compile hands over its attributes, once.
        for (TCommentSpan* old = KeptCommentList; old; old = old->Next) {
            auto it = spanInfo.find(old);
            if (it == spanInfo.end() || it->second.start != old->Start || it->second.end != old->End) continue;
            if (!it->second.info.IsQuoted || it->second.info.Checksum != sum) continue;
            if (old->End - old->Start != finish - start) continue;
            span->Kept = old->Kept;
            it->second.info.Checksum = 0;
            break;
        }
    }
    spanInfo[span] = entry;
    AppendCommentSpan(span);
}

bool GetCommentSpanInfo(const TCommentSpan* span, TCommentSpanInfo& info) {
    auto it = spanInfo.find(span);
    if (!span || it == spanInfo.end() || it->second.start != span->Start || it->second.end != span->End)
        return false;
    info = it->second.info;
    return true;
}

void PruneCommentSpanInfo() {
    std::unordered_set<const TCommentSpan*> alive;
    for (TCommentSpan* s = KeptCommentList; s; s = s->Next) alive.insert(s);
    for (TCommentSpan* s = CommentList; s; s = s->Next) alive.insert(s);
    for (auto it = spanInfo.begin(); it != spanInfo.end();) {
        if (alive.count(it->first)) ++it;
        else it = spanInfo.erase(it);
    }
}

void ResetLineReaderState() { spanInfo.clear(); }

}  // namespace qel
