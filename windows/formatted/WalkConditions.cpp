// Conditions of the walk: the IF and UNTIL lines of a routine, comparisons, the IF
// function and ERROR.
#include "windows/formatted/EquationWalk.h"

#include "core/compiler/StatementCompiler.h"
#include "core/model/EquationRecords.h"
#include "core/text/StringPool.h"

namespace qel::formatwalk {

int32_t Walk::ConditionJump() const {
    const TEquationRecord* jump = e_.IfTargets ? e_.IfTargets->WhenTrue : nullptr;
    return jump && jump->Tokens.size() >= 2 && jump->Tokens[0] == tkLabel ? jump->Tokens[1] : 0;
}

bool Walk::Condition() {
    TEntry zero, condition;
    Pop(zero);
    Pop(condition);
    TBoxList boxes = ConditionReversed() && condition.Opposite ? std::move(*condition.Opposite)
                                                                 : std::move(condition.Boxes);
    const int32_t jump = ConditionJump();
    const bool until = jump >= RepeatLabel;
    // A one-line IF opens no block: its statement stands beside it.
    const bool block = jump > LastLabelNumber && !until;
    TBoxList head = SingleBox(s_, until ? "Until " : "If  ", s_.BaseFontSize, 0);
    ShiftH(boxes, ExtentOf(head).Right - ExtentOf(boxes).Left);
    AlignAxis(boxes, head, s_);
    AppendBoxes(head, boxes);
    if (until) {
        if (pass_.BlockDepth > 0) --pass_.BlockDepth;
    } else {
        if (block) ++pass_.BlockDepth;
        TBoxList then = SingleBox(s_, "  Then", s_.BaseFontSize, 0);
        ShiftH(then, ExtentOf(head).Right - ExtentOf(then).Left);
        AlignAxis(head, then, s_);
        AppendBoxes(head, then);
    }
    WrapGroup(head);
    head.front().IsBlockLine = block ? 1 : 0;
    Push(std::move(head));
    return true;
}

TBoxList Walk::ComparisonBoxes(TBoxList a, int32_t selector, bool opposite, TBoxList b) {
    // By the compiler's comparison codes 1 to 10 (9 and 10 compare strings), as
    // written and reversed.
    static const char* const comparisons[] = {" < ",  " > ",  " <= ",  " >= ", " = ",
                                              " <> ", " and ", " or ", " = ",  " <> "};
    static const char* const reversed[] = {" >= ", " <= ", " > ",   " < ", " <> ",
                                           " = ",  " or ", " and ", " <> ", " = "};
    TBoxList op = SingleBox(s_, (opposite ? reversed : comparisons)[selector - 1], s_.BaseFontSize, 0);
    ShiftH(op, ExtentOf(a).Right - ExtentOf(op).Left);
    AlignAxis(a, op, s_);
    ShiftH(b, ExtentOf(op).Right - ExtentOf(b).Left);
    AlignAxis(a, b, s_);
    AppendBoxes(a, op);
    AppendBoxes(a, b);
    WrapGroup(a);
    Parenthesize(s_, a);
    return a;
}

bool Walk::Comparison() {
    if (stack_.size() < 3) return Fail(ErrBooleanOperator);
    TEntry a, b;
    int32_t selector = 0;
    Pop(b);
    Pop(a);
    PopSelector(selector);
    if (selector < 1 || selector > 10) return Fail(ErrBooleanOperator);
    std::optional<std::pair<TBoxList, TBoxList>> operands;
    if (selector == cmpSameText) operands.emplace(a.Boxes, b.Boxes);
    // The opposite, built as the compiler negates: AND and OR swap and take their
    // operands' opposites, a relation takes the opposite code alone, and AND(x, 1) = 0
    // stands for the bare operand x.
    TBoxList opposite;
    if (selector == cmpAnd || selector == cmpOr)
        opposite = ComparisonBoxes(a.Opposite ? *a.Opposite : a.Boxes, selector, true,
                                   b.Opposite ? *b.Opposite : b.Boxes);
    else if (selector == cmpEqual && a.TruthOf && b.IsNumber && b.Value == 0)
        opposite = *a.TruthOf;
    else
        opposite = ComparisonBoxes(a.Boxes, selector, true, b.Boxes);
    std::optional<TBoxList> truthOf;
    if (selector == cmpAnd && b.IsNumber && b.Value == 1) truthOf = a.Boxes;
    Push(ComparisonBoxes(std::move(a.Boxes), selector, false, std::move(b.Boxes)));
    stack_.back().SameTextOperands = std::move(operands);
    stack_.back().Opposite = std::move(opposite);
    stack_.back().TruthOf = std::move(truthOf);
    return true;
}

bool Walk::IfCall() {
    if (stack_.size() < 5) return Fail(ErrSyntax);
    // IF of two strings is compiled as IF(A = B as texts, 1, X, Y, Z): drawn as typed.
    TEntry& a = stack_[stack_.size() - 5];
    if (a.SameTextOperands) {
        stack_[stack_.size() - 4].Boxes = std::move(a.SameTextOperands->second);
        a.Boxes = std::move(a.SameTextOperands->first);
        a.SameTextOperands.reset();
    }
    return PlainCall("If", 5);
}

bool Walk::ErrorCall() {
    TEntry message;
    if (!Pop(message)) return false;
    std::string text = message.PoolString >= 0 ? GetPooledString(message.PoolString) : std::string();
    if (text.size() > 30) text = text.substr(0, 26) + "..";
    Push(LayoutFunctionCall(s_, "ERROR", SingleBox(s_, QuotedText(text), s_.BaseFontSize, 0)));
    return true;
}

}  // namespace qel::formatwalk
