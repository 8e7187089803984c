/*
 * Records the statements between a DUPLICATE header and its END, then compiles them once per index
 * value with the index names replaced by numbers. HandleDuplicateStatement takes the statements
 * one at a time: a header adds a record, an END closes the innermost open block, and other text is
 * stored with its place in the source. When the outermost block closes, ExpandDuplicate runs
 * through the records, calls itself for a nested block and passes the finished copies to
 * CompileCopy. The state belongs to the current compile context and is dropped after the
 * expansion, whether or not an error stopped it.
 */
#include "core/compiler/DuplicateBlocks.h"

#include <algorithm>
#include <memory>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/IfBlocks.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/compiler/Subscripts.h"
#include "core/compiler/SumProduct.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"

namespace qel {
namespace {

// A statement grown longer than this by its index values is refused.
constexpr std::size_t MaxExpandedLength = 252;
// No block compiles more copies than this (as many as a SUM may have terms): a
// mistyped bound would otherwise fill the memory with equations.
constexpr int64_t MaxDuplicateCopies = 100000;

TDuplicateState& Duplicates() { return CurrentCompile().Duplicates; }

TStatementRange CurrentRange() {
    const TCompileContext& compile = CurrentCompile();
    return {compile.EquationTextStart, compile.EquationTextEnd, compile.LineNumber};
}

// Leaves the line number alone, although the range carries one; CompileCopy sets and restores that
// itself.
void SelectRange(const TStatementRange& range) {
    TCompileContext& compile = CurrentCompile();
    compile.EquationTextStart = range.Start;
    compile.EquationTextEnd = range.End;
}

// The character after the keyword must be a blank or a tab, so a variable named DUPLICATED is not
// taken for a header. The bare keyword does count, and OpenDuplicate then reports its syntax.
bool IsDuplicateHeader(const std::string& upper) {
    return upper.compare(0, 9, "DUPLICATE") == 0 && (upper.size() == 9 || upper[9] == ' ' || upper[9] == '\t');
}

// Index names end at the compiler's delimiters and at the relations and blanks of
// IF conditions.
bool EndsName(char c) { return IsDelimiter(c) || c == '<' || c == '>' || c == '\t' || c == '\''; }

// Every index of record and of the blocks around it, written as a word of its own,
// replaced by its current value.
void SubstituteIndices(const TDuplicateRecord* record, std::string& text) {
    // Works outwards from the innermost block. With i at 2, "X[i]=i*Pi" becomes "X[2]=2*Pi"; the
    // last letter of "Pi" stays because a letter stands before it.
    for (; record && ErrorCode <= 0; record = record->Parent) {
        const std::string value = std::to_string(record->Current);
        const std::string& index = record->UpperIndex;
        std::size_t from = 0;
        for (;;) {
            // The upper-case copy is made anew on each pass because a replacement can change the
            // length and shift the positions.
            const std::size_t at = UpperCaseAscii(text).find(index, from);
            if (at == std::string::npos) break;
            const std::size_t after = at + index.size();
            if ((at == 0 || EndsName(text[at - 1])) && (after == text.size() || EndsName(text[after]))) {
                text.replace(at, index.size(), value);
                // The search goes on behind the inserted number, so replaced text is not looked at
                // again.
                from = at + value.size();
            } else {
                from = at + 1;
            }
        }
    }
}

// A bound's text with the enclosing blocks' indices replaced, as an integer.
int32_t EvaluateDuplicateBound(const TDuplicateRecord& record, const std::string& boundText) {
    std::string text = boundText;
    // Starts at the parent, since a block's own index has no value yet when its bounds are read.
    SubstituteIndices(record.Parent, text);
    return EvaluateBound(text, "Duplicate");
}

// Compiles one copy under the line and range of the statement it came from, so that an error
// points at the source text. The line number is put back afterwards, and after an error the range
// is selected once more. IF statements are tried only inside a routine.
void CompileCopy(std::string& text, const TStatementRange& range) {
    TCompileContext& compile = CurrentCompile();
    const int32_t line = compile.LineNumber;
    compile.LineNumber = range.Line;
    SelectRange(range);
    if (CurrentRoutine < 1 || !HandleIfStatementAt(text, range)) {
        if (ErrorCode <= 0) {
            // Set again so that the statement compiles with its own range whatever the IF handler
            // did to the selection.
            SelectRange(range);
            CompileHandledStatement(text);
        }
    }
    compile.LineNumber = line;
    if (ErrorCode > 0) SelectRange(range);
}

// Expands the block at this position in Records. A nested block is expanded anew for each outer
// value, so its bounds may depend on it: with "i=1,2" outside and "j=1,i" inside, the inner block
// runs once and then twice.
void ExpandDuplicate(std::size_t position) {
    TDuplicateState& blocks = Duplicates();
    TDuplicateRecord& record = *blocks.Records[position];
    record.First = EvaluateDuplicateBound(record, record.FirstText);
    const int32_t last = ErrorCode > 0 ? 0 : EvaluateDuplicateBound(record, record.LastText);
    if (ErrorCode > 0) {
        SelectRange(record.Range);
        return;
    }
    const auto perIndex = static_cast<int64_t>(std::max<std::size_t>(record.Statements.size(), 1));
    // Counted before anything is compiled: bounds 1 to 50 with 3 statements add 150, and a last
    // value below the first adds 0. The 64-bit arithmetic keeps extreme bounds from overflowing.
    blocks.CopiesMade += std::max<int64_t>(int64_t{last} - record.First + 1, 0) * perIndex;
    if (blocks.CopiesMade > MaxDuplicateCopies) {
        SelectRange(record.Range);
        SetError(ErrTooManyEquations);
        return;
    }
    // A 64-bit counter can step past the largest 32-bit bound, where a 32-bit one would overflow.
    for (int64_t i = record.First; i <= last && ErrorCode <= 0 && !AbortRequested; ++i) {
        record.Current = static_cast<int32_t>(i);
        for (const TRecordedStatement& s : record.Statements) {
            if (ErrorCode > 0 || AbortRequested) return;
            if (s.NestedBlock) {
                if (position + 1 < blocks.Records.size()) ExpandDuplicate(position + 1);
                continue;
            }
            std::string text = s.Text;
            if (text.empty()) continue;
            SubstituteIndices(&record, text);
            if (text.size() > MaxExpandedLength) {
                SelectRange(s.Range);
                SetError(ErrDuplicateLineTooLong);
                return;
            }
            CompileCopy(text, s.Range);
        }
    }
}

// The DUPLICATE statement (its keyword already checked).
void OpenDuplicate(const std::string& text) {
    AdjustNameCase(text.substr(0, 9), "DUPLICATE", CurrentCompile().EquationTextStart, NameKindKeyword);
    // For "i=1,10" with "," as the separator, the index is "i", FirstText is "1" and LastText is
    // "10". The bounds stay text until the expansion, when the outer indices have values.
    const std::string rest = WithoutBlanks(text.substr(9));
    const std::size_t equal = rest.find('=');
    auto syntaxError = [] {
        SetMessageParam(1, std::string(1, ListSeparator));
        SetError(ErrDuplicateSyntax);
    };
    if (equal == std::string::npos) return syntaxError();
    std::string index = rest.substr(0, equal);
    if (index.empty()) return syntaxError();
    CheckVariableName(index);
    if (ErrorCode > 0) return;
    TDuplicateState& blocks = Duplicates();
    const std::string upperIndex = NameToUpper(index);
    // An inner block that has ended stays in Records until the outermost one is expanded, so its
    // index name is still refused here.
    for (const auto& r : blocks.Records) {
        if (r->UpperIndex != upperIndex) continue;
        SetMessageParam(1, index);
        SetMessageParam(2, index);
        SetMessageParam(3, "Duplicate statement");
        SetError(ErrDuplicateIndexUsed);
        return;
    }
    const std::string bounds = rest.substr(equal + 1);
    const std::size_t separator = bounds.find(ListSeparator);
    if (separator == std::string::npos) return syntaxError();
    // ExpandDuplicate finds the nested block at the next position in Records, which leaves no room
    // for a second block beside the first.
    if (!blocks.Records.empty() && blocks.EndSeen) {
        // Only one block may stand inside another.
        SetError(ErrDuplicateNesting);
        return;
    }
    auto record = std::make_unique<TDuplicateRecord>();
    record->Current = record->First = -999;
    record->Index = index;
    record->UpperIndex = upperIndex;
    record->FirstText = bounds.substr(0, separator);
    record->LastText = bounds.substr(separator + 1);
    record->Range = CurrentRange();
    if (blocks.Records.empty()) {
        blocks.EndSeen = false;
    } else {
        record->Parent = blocks.Records.back().get();
        // An entry without text marks where the nested block stands, so that its copies come in
        // the right order among the outer statements.
        record->Parent->Statements.push_back({std::string(), {}, true});
    }
    // The pointer stays valid after the move below, because the record itself does not change its
    // place in memory.
    blocks.Open = record.get();
    blocks.Records.push_back(std::move(record));
}

void CloseDuplicate() {
    TDuplicateState& blocks = Duplicates();
    AdjustNameCase("END", "END", CurrentCompile().EquationTextStart, NameKindKeyword);
    blocks.EndSeen = true;
    // Open is nil once the outermost block has ended, so the copies compiled below are not
    // recorded again.
    blocks.Open = blocks.Open->Parent;
    if (blocks.Open) return;
    // The outermost block ended: its equations stand here, in the order recorded.
    blocks.CopiesMade = 0;
    ExpandDuplicate(0);
    FreeDuplicates();
}

}  // namespace

bool DuplicateRecording() { return Duplicates().Open != nullptr; }

void FreeDuplicates() { Duplicates() = TDuplicateState{}; }

// Inside an open block a header is tested first, then END, and whatever remains is recorded
// without being compiled.
bool HandleDuplicateStatement(std::string& statement) {
    TDuplicateState& blocks = Duplicates();
    // Outside a block only a header is taken.
    if (!blocks.Open && !StartsWithWord(statement, "DUPLICATE")) return false;
    const std::string text = Trimmed(statement);
    const std::string upper = UpperCaseAscii(text);
    if (IsDuplicateHeader(upper)) {
        OpenDuplicate(text);
        return true;
    }
    if (!blocks.Open) return false;
    if (IsEndStatement(text)) {
        CloseDuplicate();
        return true;
    }
    blocks.Open->Statements.push_back({text, CurrentRange(), false});
    return true;
}

// Looks through Records rather than Open, because Open is already nil while the copies are being
// compiled.
bool DuplicateIndexInUse(const std::string& upperName) {
    for (const auto& r : Duplicates().Records)
        if (r->UpperIndex == upperName) return true;
    return false;
}

}  // namespace qel
