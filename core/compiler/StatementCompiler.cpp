#include "core/compiler/StatementCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/ConstantShortcut.h"
#include "core/compiler/IfBlocks.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/PostfixCompiler.h"
#include "core/compiler/ProcedureCalls.h"
#include "core/base/RunState.h"
#include "core/text/TextCase.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

constexpr int32_t kShortString = 255;
constexpr char kComparison = static_cast<char>(ComparisonChar);

bool Failed() { return ErrorCode > 0; }

TStatementState& State() { return CurrentCompile().Statement; }

int32_t Limit(int32_t maxLen) { return maxLen > 0 ? maxLen : kShortString; }

// Text as the user wrote it (or a piece of it) is held to the length of a line. What
// the compiler rewrites a line into (a condition turned into comparison calls and
// negated, an UNTIL's or a block IF's jump) is never held to it: the line it came
// from was.
bool Fits(const std::string& text, int32_t maxLen) {
    if (text.size() <= static_cast<std::size_t>(Limit(maxLen))) return true;
    SetError(ErrLineTooLong);
    return false;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Removes control characters and blanks at both ends; returns how many went at the front.
std::size_t Trim(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    text.erase(0, first);
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return first;
}

// True for each character that lies inside a quoted literal (quotes included):
// operators and keywords written there are text, not syntax.
std::vector<bool> QuotedCharacters(const std::string& text) {
    std::vector<bool> quoted(text.size(), false);
    bool inside = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            quoted[i] = true;
            inside = !inside;
        } else {
            quoted[i] = inside;
        }
    }
    return quoted;
}

// First occurrence of word at or after from that lies wholly outside literals.
std::size_t FindOutsideQuotes(const std::string& text, const std::string& word, std::size_t from = 0) {
    if (text.find('\'') == std::string::npos) return text.find(word, from);  // no literal: the common case
    const std::vector<bool> quoted = QuotedCharacters(text);
    for (std::size_t pos = text.find(word, from); pos != std::string::npos; pos = text.find(word, pos + 1)) {
        bool clear = true;
        for (std::size_t k = 0; k < word.size(); ++k) clear = clear && !quoted[pos + k];
        if (clear) return pos;
    }
    return std::string::npos;
}

// A keyword at the start of the upper-case line counts only as a whole word:
// REPEATS or UNTILX are names, not REPEAT and UNTIL.
bool StartsWithKeyword(const std::string& upper, const std::string& keyword) {
    if (upper.compare(0, keyword.size(), keyword) != 0) return false;
    return upper.size() == keyword.size() || IsDelimiter(upper[keyword.size()]);
}

// "IF" and "IFNOT" must be followed by a blank or "(".
bool StartsWithIfKeyword(const std::string& upper, const std::string& keyword) {
    if (upper.size() <= keyword.size() || upper.compare(0, keyword.size(), keyword) != 0) return false;
    const char next = upper[keyword.size()];
    return next == ' ' || next == '(';
}

bool IsCallLine(const std::string& text) {
    constexpr std::string_view kCall = "CALL ";
    if (text.size() < kCall.size()) return false;
    for (std::size_t k = 0; k < kCall.size(); ++k)
        if (AsciiUpper(text[k]) != kCall[k]) return false;
    return true;
}

void CompileCallLine(std::string& text, int32_t maxLen, const TStatementContext& context) {
    CompileCallStatement(text, maxLen, context);
}

TRoutineRecord* RoutineBeingCompiled() {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return nullptr;
    return RoutineTable[CurrentRoutine];
}

// The range of a part of a statement (a THEN or ELSE part, a keyword): offset is
// where the part starts in the statement's text; blanks around it are not selected.
TStatementContext PartContext(const TStatementContext& whole, std::size_t offset, const std::string& part) {
    std::size_t first = 0;
    while (first < part.size() && IsBlank(part[first])) ++first;
    std::size_t last = part.size();
    while (last > first && IsBlank(part[last - 1])) --last;
    TStatementContext context = whole;
    const int64_t textStart = static_cast<int64_t>(whole.TextStart) + static_cast<int64_t>(offset);
    const int64_t start = textStart + static_cast<int64_t>(first);
    const int64_t end = start + static_cast<int64_t>(last - first) - 1;
    context.TextStart = static_cast<int32_t>(std::clamp<int64_t>(textStart, INT32_MIN, INT32_MAX));
    context.StartPos = static_cast<int32_t>(std::clamp<int64_t>(start, whole.StartPos, whole.EndPos));
    context.EndPos = static_cast<int32_t>(std::clamp<int64_t>(end, context.StartPos, whole.EndPos));
    return context;
}

// Where the statement's text stands in the text being compiled: its range may begin
// with the blanks (or a comment) before it, which the text handed over has lost. The
// parts of a one-line IF are placed from there. Text that stands nowhere (a generated
// statement, a line of an included file) keeps the given position.
int32_t TextPosition(const std::string& text, int32_t from, int32_t endPos) {
    const std::string& all = CurrentCompile().Text;
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    if (n == 0 || from < 0) return from;
    const std::string head = UpperCaseAscii(text.substr(0, n));
    // Compared in place: the statement is usually found at the first position tried.
    auto matchesAt = [&](std::size_t p) {
        for (std::size_t k = 0; k < n; ++k)
            if (AsciiUpper(all[p + k]) != head[k]) return false;
        return true;
    };
    for (std::size_t p = static_cast<std::size_t>(from);
         p <= static_cast<std::size_t>(std::max(endPos, from)) && p + n <= all.size(); ++p)
        if (matchesAt(p)) return static_cast<int32_t>(p);
    return from;
}

void AdjustKeyword(const std::string& typed, const std::string& keyword, int32_t position) {
    if (State().LineIsGenerated || typed.empty()) return;
    AdjustNameCase(typed, keyword, position, NameKindKeyword);
}

// A statement may hold only one "=" outside its literals once its calls are
// compiled; a second one is usually a misspelled property function whose
// "T=..." arguments were left standing.
void CheckSingleEqualSign(const std::string& text) {
    int32_t count = 0;
    if (text.find('\'') == std::string::npos) {
        count = static_cast<int32_t>(std::count(text.begin(), text.end(), '='));
    } else {
        const std::vector<bool> quoted = QuotedCharacters(text);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '=' && !quoted[i]) ++count;
    }
    if (count > 1) SetError(ErrMoreThanOneEqualSign);
}

// The right operand of AND or OR ends with the parenthesis group that starts after
// it, or where the group that holds it ends.
void CloseLogicalOperand(std::string& text, std::size_t p) {
    const std::vector<bool> quoted = QuotedCharacters(text);
    int32_t depth = 0;
    for (std::size_t i = p + 1; i < text.size(); ++i) {
        if (quoted[i]) continue;
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                text.insert(i, 1, ')');
                return;
            }
            if (--depth == 0) {
                text.insert(i + 1, 1, ')');
                return;
            }
        } else if (c == ListSeparator && depth == 0) {
            text.insert(i, 1, ')');
            return;
        }
    }
    text.push_back(')');
}

// The position of the ")" that closes the "(" at open, outside literals; npos when
// none does.
std::size_t MatchingParenthesis(const std::string& text, std::size_t open) {
    const std::vector<bool> quoted = QuotedCharacters(text);
    int32_t depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (quoted[i]) continue;
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string::npos;
}

// The operand of the relation whose operator stands at p: back to the "(" or
// separator that opens its group (left), or on to the ")" or separator that closes
// it (right).
std::string RelationOperand(const std::string& text, std::size_t p, bool right) {
    const std::vector<bool> quoted = QuotedCharacters(text);
    const char inward = right ? '(' : ')';
    const char outward = right ? ')' : '(';
    // Whether the character at i ends the operand; steps over nested groups.
    int32_t depth = 0;
    auto ends = [&](std::size_t i) {
        if (quoted[i]) return false;
        const char c = text[i];
        if (c == inward) ++depth;
        else if (c == outward && depth > 0) --depth;
        else if (depth == 0 && (c == outward || c == ListSeparator)) return true;
        return false;
    };
    if (right) {
        const std::size_t first = std::min(p + 1, text.size());
        std::size_t i = first;
        while (i < text.size() && !ends(i)) ++i;
        return text.substr(first, i - first);
    }
    std::size_t start = p;
    while (start > 0 && !ends(start - 1)) --start;
    return text.substr(start, p - start);
}

}  // namespace

bool IsStringOperand(std::string operand) {
    Trim(operand);
    while (operand.size() >= 2 && operand.front() == '(' && MatchingParenthesis(operand, 0) == operand.size() - 1) {
        operand = operand.substr(1, operand.size() - 2);
        Trim(operand);
    }
    if (!operand.empty() && operand.front() == '\'') return true;
    std::size_t n = 0;
    while (n < operand.size() && (std::isalnum(static_cast<unsigned char>(operand[n])) || operand[n] == '_' ||
                                  operand[n] == '$'))
        ++n;
    return n > 0 && operand[n - 1] == '$';
}

namespace {

// Turns the operator at p into a call of the comparison function: the operator
// becomes the separator between its operands and the group that holds the left
// operand becomes the call's argument list.
void InsertComparisonCall(std::string& text, std::size_t p, const std::string& codeText, bool logical) {
    text[p] = ListSeparator;
    const std::vector<bool> quoted = QuotedCharacters(text);
    int32_t depth = 0;
    std::ptrdiff_t open = static_cast<std::ptrdiff_t>(p) - 1;
    for (; open >= 0; --open) {
        if (quoted[static_cast<std::size_t>(open)]) continue;
        const char c = text[static_cast<std::size_t>(open)];
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth == 0) break;
            --depth;
        } else if (c == ListSeparator && depth == 0) {
            // The operator stands in an argument list: inside a function's
            // arguments, or inside an earlier comparison (relations combined without
            // parentheses). No call made here would keep its operands together.
            SetError(ErrBooleanOperator);
            return;
        }
    }
    if (open < 0) {
        SetError(ErrBooleanOperator);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(open);
    if (logical) CloseLogicalOperand(text, p);
    text.insert(at + 1, codeText);
    text.insert(at, logical ? std::string("(") + kComparison : std::string(1, kComparison));
}

// The arguments of the comparison call that spans all of call (from its character to
// its closing parenthesis): code, left and right operand. Empty when call is not one.
std::vector<std::string> ComparisonArguments(const std::string& call) {
    if (call.size() < 3 || call[0] != kComparison || call[1] != '(' ||
        MatchingParenthesis(call, 1) != call.size() - 1)
        return {};
    const std::vector<bool> quoted = QuotedCharacters(call);
    std::vector<std::string> arguments;
    int32_t depth = 0;
    std::size_t from = 2;
    for (std::size_t i = 2; i + 1 < call.size(); ++i) {
        if (quoted[i]) continue;
        const char c = call[i];
        if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') --depth;
        else if (c == ListSeparator && depth == 0) {
            arguments.push_back(call.substr(from, i - from));
            from = i + 1;
        }
    }
    arguments.push_back(call.substr(from, call.size() - 1 - from));
    return arguments;
}

// The negation of a converted condition, built on its structure: a relation takes
// the opposite code; AND and OR swap and negate both operands (De Morgan); a bare
// operand of AND or OR, true when it rounds to 1, becomes (AND(x, 1) = 0), which
// keeps the refusal of an operand that rounds to neither 0 nor 1.
std::string NegatedCondition(std::string text) {
    Trim(text);
    if (text.size() >= 2 && text.front() == '(' && MatchingParenthesis(text, 0) == text.size() - 1)
        return "(" + NegatedCondition(text.substr(1, text.size() - 2)) + ")";
    const std::string separator(1, ListSeparator);
    const std::vector<std::string> arguments = ComparisonArguments(text);
    if (arguments.size() == 3) {
        const int32_t code = std::atoi(arguments[0].c_str());
        const bool logical = code == cmpAnd || code == cmpOr;
        return kComparison + ("(" + std::to_string(NegatedComparison(code))) + separator +
               (logical ? NegatedCondition(arguments[1]) : arguments[1]) + separator +
               (logical ? NegatedCondition(arguments[2]) : arguments[2]) + ")";
    }
    return kComparison + ("(" + std::to_string(cmpEqual)) + separator + kComparison + "(" +
           std::to_string(cmpAnd) + separator + text + separator + "1)" + separator + "0)";
}

}  // namespace

int32_t NegatedComparison(int32_t code) {
    switch (code) {
        case cmpLess: return cmpGreaterEqual;
        case cmpGreater: return cmpLessEqual;
        case cmpLessEqual: return cmpGreater;
        case cmpGreaterEqual: return cmpLess;
        case cmpEqual: return cmpNotEqual;
        case cmpNotEqual: return cmpEqual;
        case cmpAnd: return cmpOr;
        case cmpOr: return cmpAnd;
        case cmpSameText: return cmpDifferentText;
        case cmpDifferentText: return cmpSameText;
        default: return code;
    }
}

void ResetStatementState() {
    TCompileContext& compile = CurrentCompile();
    compile.RangeStatement = 0;
    compile.RangeArguments = 0;
    compile.StringOutputAssignment = 0;
    compile.Statement = TStatementState{};
    ResetIfBlocks();
}

void ResolvePendingIf(TIfTargets*& record) {
    TCompileContext& compile = CurrentCompile();
    TEquationRecord* next = compile.CurrentEquation;
    if (record && ErrorCode <= 0 && !State().IfHasElse) record->WhenFalse = next;
    // The statement after the IF, a failed one too, hangs behind the THEN branch,
    // whose chain owns it: behind the ELSE branch alone, which owns nothing after
    // itself, it would be lost. The IF's own statements are never linked again.
    if (record && record->WhenTrue && next && next != record->WhenTrue && next != record->OwnedElse)
        record->WhenTrue->Next = next;
    record = nullptr;
}

void WrapCondition(std::string& text) {
    const bool relation = FindOutsideQuotes(text, "=") != std::string::npos ||
                          FindOutsideQuotes(text, "<") != std::string::npos ||
                          FindOutsideQuotes(text, ">") != std::string::npos;
    // A bare value counts as true when it equals 1.
    text = "(" + text + (relation ? "" : "=1") + ")";
}

void ConvertConditionToEquation(std::string& text, bool negate) {
    for (const char* written : {"=<", "=>"}) {
        for (std::size_t p = FindOutsideQuotes(text, written); p != std::string::npos;
             p = FindOutsideQuotes(text, written)) {
            std::swap(text[p], text[p + 1]);
        }
    }
    struct TRelation {
        const char* Text;
        int32_t Code;
    };
    static const TRelation kRelations[] = {{"<=", cmpLessEqual}, {">=", cmpGreaterEqual}, {"<>", cmpNotEqual},
                                           {"<", cmpLess},       {">", cmpGreater},       {"=", cmpEqual}};
    // Every pass removes one operator, so the text bounds the number of passes.
    for (std::size_t pass = 0, passes = text.size() + 1; pass < passes && !Failed(); ++pass) {
        std::size_t p = std::string::npos;
        int32_t code = 0;
        bool logical = false;
        for (const TRelation& relation : kRelations) {
            p = FindOutsideQuotes(text, relation.Text);
            if (p == std::string::npos) continue;
            code = relation.Code;
            if (relation.Text[1] != '\0') text[p + 1] = ' ';
            break;
        }
        if (p == std::string::npos) {
            const std::string upper = UpperCaseText(text);
            if (const std::size_t at = FindOutsideQuotes(upper, " AND "); at != std::string::npos) {
                text.erase(at + 1, 3);
                p = at + 1;
                code = cmpAnd;
            } else if (const std::size_t at2 = FindOutsideQuotes(upper, " OR "); at2 != std::string::npos) {
                text.erase(at2 + 1, 2);
                p = at2 + 1;
                code = cmpOr;
            } else {
                break;
            }
            logical = true;
        }
        // Strings are equal in any letter case: "=" and "<>" between them compare texts.
        if ((code == cmpEqual || code == cmpNotEqual) &&
            (IsStringOperand(RelationOperand(text, p, false)) || IsStringOperand(RelationOperand(text, p, true))))
            code = code == cmpEqual ? cmpSameText : cmpDifferentText;
        InsertComparisonCall(text, p, std::to_string(code) + ListSeparator, logical);
    }
    if (Failed()) return;
    // Negated once the whole condition stands: an operator's operands are only known
    // by then.
    if (negate) text = NegatedCondition(text);
    text += "=0";
}

void RewriteRepeatUntil(std::string& text) {
    TStatementState& state = State();
    const std::string upper = UpperCaseText(text);
    if (StartsWithKeyword(upper, "REPEAT")) {
        ++state.RepeatCounter;
        state.RepeatStack.push_back(state.RepeatCounter);
        // The label takes the keyword's place; a statement written after the
        // keyword follows the label instead of being dropped.
        text = std::to_string(RepeatLabelBase + state.RepeatCounter) + ":" + text.substr(6);
        state.RepeatLabelPending = 1;
        return;
    }
    if (StartsWithKeyword(upper, "UNTIL")) {
        if (state.RepeatStack.empty()) {
            SetError(ErrUnbalancedRepeat);
            return;
        }
        const int32_t n = state.RepeatStack.back();
        state.RepeatStack.pop_back();
        std::string condition = text.substr(5);
        if (condition.empty() || (condition[0] != ' ' && condition[0] != '(')) condition.insert(0, 1, ' ');
        text = "IFNOT" + condition + " THEN GOTO " + std::to_string(RepeatLabelBase + n);
    }
}

void SplitStatementLabel(std::string& text, int32_t maxLen, TStatementContext& context) {
    (void)maxLen;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    for (std::size_t i = 0; i < colon; ++i)
        if (!(text[i] >= '0' && text[i] <= '9') && text[i] != ' ') return;
    std::string label = text.substr(0, colon + 1);
    CompileIfStatement(label, context);
    std::size_t restStart = colon + 1;
    while (restStart < text.size() && IsBlank(text[restStart])) ++restStart;
    text.erase(0, restStart);
    Trim(text);
    context.TextStart += static_cast<int32_t>(restStart);
}

void CompileEquation(std::string& text, int32_t maxLen, int32_t startPos, int32_t isCondition, int32_t line,
                     int32_t endPos) {
    DisposeCallChain(CurrentCompile().PendingCallRecords);
    CurrentCompile().PendingCallRecords = nullptr;
    if (CurrentModule) CurrentModule->LastEquation = CurrentCompile().CurrentEquation;
    ErrorCode = 0;
    CurrentCompile().EquationTextStart = startPos;
    CurrentCompile().EquationTextEnd = endPos;

    StripBlanks(text);
    if (Failed() || text.empty()) return;
    if (!isCondition && !Fits(text, maxLen)) return;
    if (!CurrentCompile().CompileWithoutReuse && CurrentRoutine == 0 && CurrentModule) ++CurrentModule->NumEquations;

    TEquationRecord* const previous = CurrentCompile().CurrentEquation;
    const int32_t reused = NewEquation(text, line);
    if (CurrentCompile().CompileWithoutReuse && CurrentCompile().MadeAside &&
        CurrentCompile().CurrentEquation != previous)
        CurrentCompile().MadeAside->push_back(CurrentCompile().CurrentEquation);
    if (Failed() || !CurrentCompile().CurrentEquation) return;
    TEquationRecord* eq = CurrentCompile().CurrentEquation;
    TRoutineRecord* routine = RoutineBeingCompiled();

    if (reused) {
        // Links of the previous compile point at records that may be gone: an IF
        // gets its targets anew below, GOTO targets are bound after the last line.
        DisposeIfTargets(eq->IfTargets);
        eq->JumpTarget = nullptr;
    } else {
        if (QuietCheck && routine) routine->Recompiled = 1;
        eq->Text = text;
        CurrentCompile().CurrentPropertyObject = nullptr;
        bool complete = false;
        if (CurrentRoutine > 0 && !isCondition) {
            if (CompileGotoStatement(text)) {
                complete = true;
            } else {
                CheckAssignmentOperator(text);
                if (!Failed()) ParseStatementLabel(text, true);
                if (!Failed() && text.empty()) complete = true;
            }
        }
        if (!complete && !Failed()) {
            NormaliseEquation(text);
            if (!Failed()) ConvertToPostfix(text);
            if (!Failed()) CheckSingleEqualSign(text);
        }
        // A FUNCTION must assign its own name (local position 0) somewhere.
        if (routine && !isCondition && eq->Tokens.size() >= 2 && eq->Tokens[0] == tkLocalVariable &&
            eq->Tokens[1] == 0)
            routine->Recompiled = 1;
    }
    if (Failed()) eq->IsConstant = 0;
    const int32_t errorBefore = ErrorCode;
    const std::string messageBefore = MessageText;
    ApplyConstantShortcut();
    // A failed statement keeps its own error.
    if (errorBefore > 0 && ErrorCode != errorBefore) {
        ErrorCode = errorBefore;
        MessageText = messageBefore;
    }
}

void CompileIfStatement(std::string& text, const TStatementContext& context) {
    TCompileContext& compile = CurrentCompile();
    TStatementState& state = compile.Statement;
    const std::string upper = UpperCaseText(text);
    bool negate = false;
    std::size_t conditionStart = 0;
    std::size_t keywordLength = 0;
    if (StartsWithIfKeyword(upper, "IFNOT")) {
        negate = true;
        keywordLength = 5;
    } else if (StartsWithIfKeyword(upper, "IF")) {
        keywordLength = 2;
    }
    conditionStart = keywordLength;

    if (keywordLength == 0) {
        if (IsCallLine(text)) {
            CompileCallLine(text, kShortString, context);
            return;
        }
        TEquationRecord* before = compile.CurrentEquation;
        CompileEquation(text, kShortString, context.StartPos, 0, context.Line, context.EndPos);
        // A statement that made no equation (nothing left after blank removal)
        // leaves an open IF to the next one; resolving it here would send the IF's
        // open ends to the IF's own statements.
        if (compile.CurrentEquation != before || Failed()) ResolvePendingIf(state.PendingIfRecord);
        return;
    }

    // THEN counts only as a word of its own: preceded by a blank or ")" and
    // followed by a blank, outside literals.
    std::size_t thenPos = FindOutsideQuotes(upper, "THEN ", conditionStart);
    while (thenPos != std::string::npos && thenPos > 0 && upper[thenPos - 1] != ' ' && upper[thenPos - 1] != ')')
        thenPos = FindOutsideQuotes(upper, "THEN ", thenPos + 1);
    if (thenPos == std::string::npos || thenPos < conditionStart) {
        SetError(ErrThenMissing);
        return;
    }
    std::string condition = text.substr(conditionStart, thenPos - conditionStart);
    {
        std::string bare = condition;
        Trim(bare);
        if (bare.empty()) {
            SetError(ErrIfSyntax);
            return;
        }
    }
    const std::size_t restOffset = thenPos + 5;
    const std::string rest = text.substr(restOffset);

    TIfTargets* previous = state.PendingIfRecord;
    TIfTargets* record = NewRecord<TIfTargets>();
    if (!record) return;
    state.PendingIfRecord = record;
    auto abandon = [&]() {
        if (state.PendingIfRecord == record) state.PendingIfRecord = nullptr;
    };

    WrapCondition(condition);
    if (!Failed()) ConvertConditionToEquation(condition, negate);
    record->WhenTrue = nullptr;
    record->WhenFalse = nullptr;
    if (Failed()) {
        abandon();
        delete record;
        return;
    }

    TEquationRecord* before = compile.CurrentEquation;
    CompileEquation(condition, kShortString, context.StartPos, 1, context.Line, context.EndPos);
    const bool made = compile.CurrentEquation != before && compile.CurrentEquation;
    if (made) state.LastIfCondition = compile.CurrentEquation;
    ResolvePendingIf(previous);
    if (!made) {
        abandon();
        delete record;
        if (!Failed()) SetError(ErrIfSyntax);
        return;
    }
    TEquationRecord* conditionEquation = compile.CurrentEquation;
    DisposeIfTargets(conditionEquation->IfTargets);
    conditionEquation->IfTargets = record;
    // Compiling the branches starts with a clear error state, which would hide a
    // failed condition.
    if (Failed()) {
        abandon();
        return;
    }

    const std::size_t elsePos = FindOutsideQuotes(UpperCaseText(rest), " ELSE ");
    state.IfHasElse = elsePos != std::string::npos ? 1 : 0;
    std::string thenPart = state.IfHasElse ? rest.substr(0, elsePos) : rest;

    before = compile.CurrentEquation;
    const TStatementContext thenContext = PartContext(context, restOffset, thenPart);
    CompileEquation(thenPart, kShortString, thenContext.StartPos, 0, thenContext.Line, thenContext.EndPos);
    if (!Failed() && compile.CurrentEquation == before) SetError(ErrIfSyntax);  // no THEN statement
    if (Failed()) {
        abandon();
        return;
    }
    TEquationRecord* thenEquation = compile.CurrentEquation;
    record->WhenTrue = thenEquation;

    if (state.IfHasElse) {
        const std::size_t elseOffset = restOffset + elsePos + 6;
        std::string elsePart = rest.substr(elsePos + 6);
        before = compile.CurrentEquation;
        const TStatementContext elseContext = PartContext(context, elseOffset, elsePart);
        CompileEquation(elsePart, kShortString, elseContext.StartPos, 0, elseContext.Line, elseContext.EndPos);
        if (!Failed() && compile.CurrentEquation == before) SetError(ErrIfSyntax);  // no ELSE statement
        if (Failed()) {
            abandon();
            return;
        }
        record->WhenFalse = compile.CurrentEquation;
        // Off the chain: the THEN statement goes on to the statement after the IF.
        record->OwnedElse = compile.CurrentEquation;
    }

    AdjustKeyword(text.substr(0, keywordLength), negate ? "IFNOT" : "IF", context.TextStart);
    AdjustKeyword(text.substr(thenPos, 4), "THEN", PartContext(context, thenPos, "THEN").TextStart);
    if (state.IfHasElse)
        AdjustKeyword(rest.substr(elsePos + 1, 4), "ELSE", PartContext(context, restOffset + elsePos + 1, "ELSE").TextStart);

    // The statement after the IF continues the THEN branch (ResolvePendingIf).
    thenEquation->Next = nullptr;
    compile.EquationTextStart = context.StartPos;
    compile.EquationTextEnd = context.EndPos;
}

void CompileStatement(std::string& text, int32_t maxLen, int32_t startPos, int32_t line, int32_t endPos) {
    TStatementState& state = State();
    ErrorCode = 0;
    CurrentCompile().RangeStatement = 0;
    CurrentCompile().RangeArguments = 0;
    state.LineIsGenerated = false;
    const std::size_t lead = Trim(text);
    TStatementContext context{startPos, line, std::max(endPos, startPos),
                              TextPosition(text, startPos + static_cast<int32_t>(lead), endPos)};
    if (!Fits(text, maxLen)) return;

    if (IsCallLine(text)) {
        CompileCallLine(text, maxLen, context);
        return;
    }
    if (CurrentRoutine == 0) {
        CompileEquation(text, maxLen, context.StartPos, 0, line, context.EndPos);
        return;
    }

    const int32_t repeatsBefore = state.RepeatCounter;
    const uint8_t labelPendingBefore = state.RepeatLabelPending;
    const bool untilLine = StartsWithKeyword(UpperCaseText(text), "UNTIL");
    RewriteRepeatUntil(text);
    const bool repeatLine = state.RepeatCounter != repeatsBefore;
    if (Failed()) {
        if (repeatLine) state.RepeatLabelPending = labelPendingBefore;
        return;
    }
    state.LineIsGenerated = untilLine;

    SplitStatementLabel(text, maxLen, context);
    // Only the REPEAT label itself may lie above the user range.
    if (repeatLine) state.RepeatLabelPending = labelPendingBefore;
    if (Failed() || text.empty()) {
        state.LineIsGenerated = false;
        return;
    }
    CompileIfStatement(text, context);
    state.LineIsGenerated = false;
}

}  // namespace qel
