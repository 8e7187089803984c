#include "core/compiler/IfBlocks.h"

#include <algorithm>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/DuplicateBlocks.h"
#include "core/compiler/LineReader.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/compiler/StatementCompiler.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/TextCase.h"

namespace qel {
namespace {

using TOpenIf = TIfBlockState::TOpenIf;

int32_t FalseLabel(int32_t n) { return IfLabelBase + 2 * n; }
int32_t EndLabel(int32_t n) { return IfLabelBase + 1 + 2 * n; }
// The most IF statements a routine holds: the last one's end label is the one just
// below the first REPEAT label.
constexpr int32_t MaxIfBlocks = (RepeatLabelBase - IfLabelBase - 1) / 2;
static_assert(IfLabelBase + 1 + 2 * MaxIfBlocks <= RepeatLabelBase);

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool Failed() { return ErrorCode > 0; }

// Positions that lie inside a quoted literal: keywords written there are text.
std::vector<bool> InsideQuotes(const std::string& text) {
    std::vector<bool> inside(text.size(), false);
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') open = !open;
        inside[i] = open || text[i] == '\'';
    }
    return inside;
}

// The first keyword of the upper-case text, outside literals, that stands as a word:
// after the start, a blank or (when afterParen) a ")", and before the end or a blank.
std::size_t FindKeyword(const std::string& upper, const std::string& keyword, bool afterParen) {
    const std::vector<bool> quoted = InsideQuotes(upper);
    for (std::size_t p = upper.find(keyword); p != std::string::npos; p = upper.find(keyword, p + 1)) {
        if (quoted[p]) continue;
        const bool startOk = p == 0 || IsBlank(upper[p - 1]) || (afterParen && upper[p - 1] == ')');
        const std::size_t after = p + keyword.size();
        const bool endOk = after == upper.size() || IsBlank(upper[after]);
        if (startOk && endOk) return p;
    }
    return std::string::npos;
}

// The ELSE keyword of a statement: "END ELSE" first, then "ELSE". begin and end
// delimit the keyword (END included).
bool FindElse(const std::string& upper, std::size_t& begin, std::size_t& end) {
    const std::size_t elsePos = FindKeyword(upper, "ELSE", false);
    if (elsePos == std::string::npos) return false;
    begin = elsePos;
    end = elsePos + 4;
    std::size_t k = elsePos;
    while (k > 0 && IsBlank(upper[k - 1])) --k;
    if (k < elsePos && k >= 3 && upper.compare(k - 3, 3, "END") == 0 && (k == 3 || IsBlank(upper[k - 4])))
        begin = k - 3;
    return true;
}

bool IsEndIf(const std::string& upper) {
    return upper.compare(0, 5, "ENDIF") == 0 && (upper.size() == 5 || IsBlank(upper[5]));
}

// "IF" followed by a blank or "(": IFNOT lines and names such as IFACTOR are not.
bool IsIfLine(const std::string& upper) {
    return upper.size() > 2 && upper.compare(0, 2, "IF") == 0 && (upper[2] == ' ' || upper[2] == '(');
}

// A leading "n:" label; label receives it with its colon, text keeps the rest.
void TakeLabel(std::string& text, std::string& label) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return;
    for (std::size_t i = 0; i < colon; ++i)
        if (!(text[i] >= '0' && text[i] <= '9') && !IsBlank(text[i])) return;
    if (colon + 1 < text.size() && text[colon + 1] == '=') return;  // an assignment
    label = text.substr(0, colon + 1);
    text = Trimmed(text.substr(colon + 1));
}

void CompileAt(std::string text, const TStatementRange& range) {
    CompileStatement(text, MaxStatementLength, range.Start, range.Line, range.End);
}

// A label or jump the handler wrote: its number lies above the user's labels. The
// IF line it comes from was held to a line's length when read; the jump the handler
// adds to its condition does not count against it.
void CompileGenerated(std::string text, const TStatementRange& range) {
    CurrentCompile().Statement.RepeatLabelPending = 1;
    const int32_t length = std::max(MaxStatementLength, static_cast<int32_t>(text.size()));
    CompileStatement(text, length, range.Start, range.Line, range.End);
    CurrentCompile().Statement.RepeatLabelPending = 0;
}

void PlaceLabel(int32_t label, const TStatementRange& range) {
    CompileGenerated(std::to_string(label) + ":", range);
}

// What the handler does with a statement. A one-line IF whose THEN or ELSE branch is
// a CALL is taken apart here like a block IF: the statement compiler's one-line IF
// compiles its branches as equations, and a CALL is none.
enum class IfPart { None, OneLineIf, OneLineIfWithCall, OpenIf, ElseOrEndIf, Stray };

bool StartsWithCall(const std::string& upper) { return upper.compare(0, 5, "CALL ") == 0; }

// The THEN branch (upper case, trimmed) or the ELSE branch written after it is a CALL.
bool BranchIsCall(const std::string& rest) {
    if (StartsWithCall(rest)) return true;
    std::size_t b = 0, e = 0;
    return FindElse(rest, b, e) && StartsWithCall(Trimmed(rest.substr(e)));
}

IfPart Classify(const std::string& upper, std::size_t& thenPos) {
    thenPos = std::string::npos;
    if (IsIfLine(upper)) {
        thenPos = FindKeyword(upper, "THEN", true);
        if (thenPos == std::string::npos) return IfPart::OpenIf;  // ErrThenMissing below
        const std::string rest = Trimmed(upper.substr(thenPos + 4));
        // A THEN branch on the line, ending in ELSE: the ELSE branch follows on the
        // next lines, so the IF stays open.
        const bool endsWithElse = rest == "ELSE" || (rest.size() > 4 && rest.compare(rest.size() - 5, 5, " ELSE") == 0);
        if (rest.empty() || endsWithElse) return IfPart::OpenIf;
        return BranchIsCall(rest) ? IfPart::OneLineIfWithCall : IfPart::OneLineIf;
    }
    std::size_t b = 0, e = 0;
    const bool keyword = FindElse(upper, b, e) || IsEndIf(upper);
    if (!keyword) return IfPart::None;
    return CurrentCompile().IfBlocks.Open.empty() ? IfPart::Stray : IfPart::ElseOrEndIf;
}

}  // namespace

bool CheckParentheses(const std::string& text) {
    const std::vector<bool> quoted = InsideQuotes(text);
    int32_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (quoted[i]) continue;
        if (text[i] == '(') ++depth;
        else if (text[i] == ')') --depth;
    }
    if (depth == 0) return true;
    SetError(ErrUnmatchedParentheses);
    return false;
}

void ResetIfBlocks() { CurrentCompile().IfBlocks = TIfBlockState{}; }

bool CloseOpenIfBlocks() {
    std::vector<TOpenIf>& open = CurrentCompile().IfBlocks.Open;
    const bool wasOpen = !open.empty();
    open.clear();
    return wasOpen;
}

bool HandleIfStatement(std::string& statement) {
    const TCompileContext& compile = CurrentCompile();
    return HandleIfStatementAt(statement, {compile.EquationTextStart, compile.EquationTextEnd, compile.LineNumber});
}

bool HandleIfStatementAt(std::string& statement, const TStatementRange& range) {
    if (CurrentRoutine < 1 || DuplicateRecording()) return false;
    TIfBlockState& ifs = CurrentCompile().IfBlocks;
    std::string label;
    std::string text = Trimmed(statement);
    TakeLabel(text, label);
    std::string upper = UpperCaseAscii(text);
    std::size_t thenPos = std::string::npos;
    const IfPart part = Classify(upper, thenPos);
    if (part == IfPart::None) return false;
    if (part == IfPart::OneLineIf) {
        // Counted, so that the n-th IF keeps its labels however the others are written.
        ++ifs.Counter;
        return false;
    }
    if (part == IfPart::Stray) {
        // An ELSE or ENDIF without an open IF would close nothing: the blocks are
        // not nested as written.
        SetError(ErrIfNesting);
        return true;
    }
    if (!label.empty()) {
        CompileAt(label, range);
        if (Failed()) return true;
    }
    statement.clear();

    const bool oneLine = part == IfPart::OneLineIfWithCall;
    const std::size_t openBefore = ifs.Open.size();
    if (part == IfPart::OpenIf || oneLine) {
        if (!CheckParentheses(text)) return true;
        if (thenPos == std::string::npos) {
            SetError(ErrThenMissing);
            return true;
        }
        const int32_t n = ++ifs.Counter;
        // The labels of the n-th IF must stay below those of the REPEAT loops.
        if (n > MaxIfBlocks) {
            SetMessageParam(1, std::to_string(MaxIfBlocks));
            SetError(ErrTooManyIfBlocks);
            return true;
        }
        ifs.Open.push_back({n, false});
        // The jump is taken when the written condition does not hold.
        CompileGenerated("IFNOT" + text.substr(2, thenPos - 2) + "THEN GOTO " + std::to_string(FalseLabel(n)), range);
        if (Failed()) return true;
        text = Trimmed(text.substr(thenPos + 4));
        upper = UpperCaseAscii(text);
    }

    std::size_t elseBegin = 0, elseEnd = 0;
    if (FindElse(upper, elseBegin, elseEnd)) {
        // A second ELSE in one IF places its label twice: the label check after the
        // last line reports it at the routine's header.
        TOpenIf& top = ifs.Open.back();
        top.ElseSeen = true;
        const std::string before = Trimmed(text.substr(0, elseBegin));
        if (!before.empty()) {
            CompileAt(before, range);
            if (Failed()) return true;
        }
        CompileGenerated("GOTO " + std::to_string(EndLabel(top.Number)), range);
        if (Failed()) return true;
        PlaceLabel(FalseLabel(top.Number), range);
        if (Failed()) return true;
        // An ELSE branch written on the ELSE line closes the IF there.
        const std::string after = Trimmed(text.substr(elseEnd));
        text.clear();
        if (!after.empty()) {
            CompileAt(after, range);
            if (Failed()) return true;
            text = "ENDIF";
        }
        upper = UpperCaseAscii(text);
    }

    if (IsEndIf(upper)) {
        const TOpenIf top = ifs.Open.back();
        ifs.Open.pop_back();
        PlaceLabel(top.ElseSeen ? EndLabel(top.Number) : FalseLabel(top.Number), range);
        if (Failed()) return true;
        text = Trimmed(text.substr(5));
    }
    if (!text.empty()) CompileAt(text, range);
    if (Failed()) return true;
    // A one-line IF without ELSE closes where its line ends.
    if (oneLine && ifs.Open.size() > openBefore) {
        const TOpenIf top = ifs.Open.back();
        ifs.Open.pop_back();
        PlaceLabel(FalseLabel(top.Number), range);
    }
    return true;
}

}  // namespace qel
