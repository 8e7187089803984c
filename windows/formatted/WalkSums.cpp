// Sums, products and integrals of the walk: the operator sign with its limits
// over the expression.
#include "windows/formatted/EquationWalk.h"

#include "core/model/EquationRecords.h"
#include "core/text/DisplayNames.h"

namespace qel::formatwalk {

bool Walk::Integral() {
    // Entries from the top: step, upper limit, lower limit, the reference's code,
    // the integration variable's index, the integrand, the form's marker.
    if (stack_.size() < 7) return Fail(ErrSyntax);
    TEntry step, upper, lower, id, variable, integrand;
    Pop(step);
    Pop(upper);
    Pop(lower);
    Pop(id);
    if (!id.IsNumber || id.Value < FirstIntegralCallId || id.Value > FirstIntegralCallId + 8) {
        stack_.clear();
        return Fail(ErrIntegralsImproperlyNested);
    }
    Pop(variable);
    Pop(integrand);
    std::string name = variable.IsNumber ? VariableName(static_cast<int32_t>(variable.Value)) : "?";
    bool greek = false;
    MakeGreekDisplayName(name, 30, greek);
    // The compiler's marker of the reference's form stands below the integrand.
    if (stack_.empty() || !stack_.back().IsNumber) return Fail(ErrSyntax);
    stack_.pop_back();
    Push(LayoutIntegral(s_, std::move(integrand.Boxes), name, greek, &lower.Boxes, &upper.Boxes));
    return true;
}

bool Walk::SumProduct(bool product) {
    const TExpansionRecord* x = expansion_ ? expansion_ : e_.Expansions;
    expansion_ = x ? x->Next : nullptr;
    // Skip the expanded code up to the two end markers, counting the constants passed.
    int32_t ends = 0;
    while (p_ < e_.Tokens.size() && ends < 2) {
        const int32_t t = e_.Tokens[p_++];
        if (t == tkExpansionEnd) {
            ++ends;
            continue;
        }
        ends = 0;
        // The expanded list calls have records of their own, skipped with them.
        if (t == OpcodeList && list_) list_ = list_->Next;
        if (t == tkConstant) ++constant_;
        if (t == tkStringConstant) ++string_;
        if (OperandHasWord(t)) ++p_;
    }
    if (!x) return Fail(ErrMissingOperator);
    // The summand from its text, in pieces; a piece after "^" is raised.
    TBoxList summand;
    int32_t x0 = 0;
    std::string piece;
    bool raiseNext = false;
    const auto flush = [&](bool raised) {
        if (piece.empty()) return;
        std::string text = piece;
        piece.clear();
        TFormatBox b;
        if (raised) {
            b = MakeTextBox(s_, text, s_.BaseFontSize - 3, 0);
            b.Rect.Top -= s_.LineHeight / 4;
            b.Rect.Bottom -= s_.LineHeight / 4;
            b.Group = bgRaisedStart;
        } else {
            b = MakeNameBox(s_, text);
        }
        b.Rect.Left += x0;
        b.Rect.Right += x0;
        x0 = b.Rect.Right + s_.UnitX;
        summand.push_back(b);
        if (raised) {
            TFormatBox end = MakeGroupBox(b.Rect);
            end.Size = 0;
            end.Group = bgRaisedEnd;
            summand.push_back(end);
        }
    };
    for (char c : x->Expression) {
        if (c == ' ') continue;
        if (c == '^') {
            flush(false);
            raiseNext = true;
            continue;
        }
        if (c == '+' || c == '-' || c == '*' || c == '/' || c == '=' || c == '(' || c == ')') {
            flush(raiseNext);
            raiseNext = false;
            piece = c == '*' ? std::string(1, MiddleDot) : c == '-' ? std::string(1, EnDash) : std::string(1, c);
            TFormatBox b = MakeTextBox(s_, piece, s_.BaseFontSize, 0);
            piece.clear();
            b.Rect.Left += x0;
            b.Rect.Right += x0;
            x0 = b.Rect.Right + s_.UnitX;
            summand.push_back(b);
            continue;
        }
        piece += c == '[' ? '_' : c == ']' ? SubscriptEnd : c;
    }
    flush(raiseNext);
    if (summand.empty()) summand = SingleBox(s_, "?", s_.BaseFontSize, 0);
    WrapGroup(summand);
    Push(LayoutSumProduct(s_, product, x->IndexName + "=" + x->LowerText, x->UpperText, std::move(summand)));
    return true;
}

}  // namespace qel::formatwalk
