/*
 * Expands an indexed SUM or PRODUCT into separate terms by text substitution. ExpandSumProduct
 * cuts the call into expression, index and limits, evaluates the limits through EvaluateBound, and
 * has SubstituteIndex write one copy of the expression per index value. The copies go to the
 * expansion queue, which must be empty beforehand, and the working text is cut off behind the "("
 * so that the conversion continues from the queue. The current equation keeps a record of the call
 * and receives the evaluated limits in its own text.
 */
#include "core/compiler/SumProduct.h"

#include "core/base/Handles.h"
#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"
#include "core/model/VariableTable.h"
#include "core/compiler/DuplicateBlocks.h"
#include "core/text/DisplayNames.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

// Single-byte marks for the conversion: the first stands where the next queued piece is to be
// spliced in, the second, written twice, follows the last term.
constexpr char kSpliceChar = '\xC2';
constexpr char kExpansionEndChar = '\xC5';

// The expression of a SUM or PRODUCT with the index (a whole word, any case)
// replaced by its value. A negative value outside square brackets is written as it
// would stand after normalisation, in parentheses with the unary minus, so it can
// follow an operator.
std::string SubstituteIndex(const std::string& expression, const std::string& upperIndex, int64_t value) {
    // Matching runs on the upper-case copy and copying on the original, so other names keep their
    // case; both must have the same length for i to serve in each.
    const std::string upperExpression = NameToUpper(expression);
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string result;
    int32_t brackets = 0;
    std::size_t i = 0;
    while (i < expression.size()) {
        // The whole-word test keeps an index i from matching inside a name such as sin. For the
        // value -2, X[i]*i becomes X[-2]*(-2), the second minus being UnaryMinusChar.
        if (upperExpression.compare(i, upperIndex.size(), upperIndex) == 0 &&
            IsWholeWordAt(upperIndex, upperExpression, static_cast<int32_t>(i) + 1, CharacterSets().Delimiters)) {
            if (value >= 0) {
                result += digits;
            } else if (brackets > 0) {
                result += "-" + digits;
            } else {
                result += "(" + std::string(1, UnaryMinusChar) + digits + ")";
            }
            i += upperIndex.size();
            continue;
        }
        const char c = expression[i];
        if (c == '[') ++brackets;
        if (c == ']' && brackets > 0) --brackets;
        result += c;
        ++i;
    }
    return result;
}

}  // namespace

void ExpandSumProduct(std::string& text, const TNameOperand& name, char op) {
    TCompileContext& compile = CurrentCompile();
    const std::string function = CutCopy(name.UpperName, MaxNameLength);
    auto formError = [&]() {
        SetMessageParam(1, function);
        SetError(SumFormError);
    };
    // End is the 1-based position of the name's last character, so used as a 0-based offset it is
    // the character behind the name.
    const std::size_t open = static_cast<std::size_t>(name.End);
    if (open >= text.size() || text[open] != '(') {
        formError();
        return;
    }
    // SUM(expression, index=low, high)
    int32_t p = static_cast<int32_t>(open) + 2;
    bool found = false;
    FindArgumentEnd(text, p, found);
    if (!found) {
        formError();
        return;
    }
    const std::size_t separator = CharIndex(p);
    const std::string expression = text.substr(open + 1, separator - open - 1);
    // Steps over the remaining separators until q rests on the ")" of the call. SUM(X[i],i=1,3)
    // gives the expression X[i] and the range i=1,3, which splits further into i, 1 and 3.
    int32_t q = p + 1;
    while (FindArgumentEnd(text, q, found) == 0 && found) ++q;
    if (static_cast<std::size_t>(q) > text.size() || text[CharIndex(q)] != ')') {
        formError();
        return;
    }
    const std::size_t close = CharIndex(q);
    const std::string range = text.substr(separator + 1, close - separator - 1);
    const std::size_t equals = range.find('=');
    if (equals == std::string::npos || equals == 0) {
        formError();
        return;
    }
    const std::string index = range.substr(0, equals);
    const std::string limits = range.substr(equals + 1);
    int32_t r = 1;
    FindArgumentEnd(limits, r, found);
    if (!found) {
        formError();
        return;
    }
    const std::string lowText = limits.substr(0, CharIndex(r));
    // Any further separator stays in highText, so SUM(x,i=1,3,4) is refused with ErrBadLimit when
    // the bound is evaluated.
    const std::string highText = limits.substr(CharIndex(r) + 1);

    const std::string upperIndex = CutCopy(NameToUpper(index), MaxNameLength);
    if (DuplicateIndexInUse(upperIndex)) {
        SetMessageParam(1, upperIndex);
        SetMessageParam(2, upperIndex);
        SetMessageParam(3, name.Name + " function");
        SetError(ErrDuplicateIndexUsed);
        return;
    }
    if (!compile.CurrentEquation) {
        SetError(ErrFunctionStack);
        return;
    }
    // Appended at the tail, so the equation lists its calls in the order they are met. The record
    // holds shortened copies, while the expansion below uses the full expression.
    TExpansionRecord* record = NewRecord<TExpansionRecord>();
    if (!record) return;
    record->Expression = CutCopy(expression, ShortStringMax);
    record->LowerText = CutCopy(lowText, MaxNameLength);
    record->UpperText = CutCopy(highText, MaxNameLength);
    record->IndexName = LowerCaseAscii(CutCopy(index, MaxNameLength));
    TExpansionRecord** tail = &compile.CurrentEquation->Expansions;
    while (*tail) tail = &(*tail)->Next;
    *tail = record;

    // These values stand when CompileWithoutReuse skips the evaluation: two terms are then queued
    // and the equation's text is left alone.
    int32_t low = 1;
    int32_t high = 2;
    if (!compile.CompileWithoutReuse) {
        low = EvaluateBound(lowText, function);
        if (ErrorCode > 0) return;
        WriteBoundValue(lowText, low);
        high = EvaluateBound(highText, function);
        if (ErrorCode > 0) return;
        WriteBoundValue(highText, high);
    }
    // Queued pieces at this point mean that another expansion is still being read, and the queue
    // holds one at a time.
    if (compile.Expansions.First) {
        SetError(ErrNestedSum);
        return;
    }
    if (high < low) {
        SetError(ErrSumLimitsReversed);
        return;
    }
    // Widened to 64 bits first, since the distance between two int32 limits can overflow an int32.
    if (static_cast<int64_t>(high) - low + 1 > MaxExpansionTerms) {
        SetError(ErrStackLimit);
        return;
    }
    const std::string rest = text.substr(close);
    for (int64_t i = low; i <= high; ++i) {
        // Each term is one operand of the "+" or "*" between the terms, whatever
        // operators it holds itself: PRODUCT(1 + 1/i, i=1, 3) is 2 * 1.5 * 4/3.
        std::string term = "(" + SubstituteIndex(expression, upperIndex, i) + ")";
        // For PRODUCT(X[i],i=1,3) the pieces are (X[1])* and (X[2])*, each with the splice mark,
        // then (X[3]) with the list separator, two end marks and the text from the call's ")" on.
        if (i < high) {
            term += op;
            term += kSpliceChar;
        } else {
            term += ListSeparator;
            term += kExpansionEndChar;
            term += kExpansionEndChar;
            term += rest;
        }
        AppendExpansionText(term);
        // A half-filled queue would make the next SUM fail with ErrNestedSum, so it is emptied.
        if (ErrorCode > 0) {
            ClearExpansionQueue();
            return;
        }
    }
    // Cut only after all pieces are queued; the text behind the call survives in rest, inside the
    // last piece.
    text.erase(open + 1);
    text += kSpliceChar;
}

}  // namespace qel
