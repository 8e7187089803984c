// The arithmetic operators of the walk: sums, products, fractions (a/b/c as one
// fraction when the text writes it so) and powers.
#include "windows/formatted/EquationWalk.h"

#include "core/model/EquationRecords.h"

namespace qel::formatwalk {

bool Walk::WrittenAsChain(const std::string& name) const {
    // Each "/" of the text followed by the operand (a name, or a number when name is
    // empty) is looked at: the chain a/b/c has a plain operand before that "/", the
    // quotient (a/b)/c a closing parenthesis. Not found in the text: a chain.
    const std::string& text = e_.Text;
    const std::string upper = UpperText(name);
    const auto isNamePart = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '[' || c == ']';
    };
    bool found = false;
    for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1)) {
        const std::size_t from = at + 1;
        bool match;
        if (upper.empty()) {
            match = from < text.size() && (std::isdigit(static_cast<unsigned char>(text[from])) || text[from] == '.');
        } else {
            match = UpperText(text.substr(from, upper.size())) == upper &&
                    (from + upper.size() >= text.size() || !isNamePart(text[from + upper.size()]));
        }
        if (!match || at == 0) continue;
        found = true;
        if (text[at - 1] != ')') return true;
    }
    return !found;
}

bool Walk::Operator(int32_t code) {
    if (code == tkNegate) {
        TEntry a;
        if (!Pop(a)) return false;
        Push(LayoutNegate(s_, std::move(a.Boxes)));
        return true;
    }
    if (stack_.size() < 2) return Fail(ErrSyntax);
    if (code == tkEquals && e_.IfTargets) return Condition();
    if (code == tkDivide) {
        // a/b/c is drawn as a over b·c.
        while (p_ < e_.Tokens.size()) {
            std::size_t q = p_;
            const int32_t t = e_.Tokens[q];
            const bool local = routine_ > 0;
            const bool variable = t == (local ? tkLocalVariable : tkVariable);
            if (!variable && t != tkConstant) break;
            const std::size_t length = !variable ? 1 : local ? 2 : OperandLength(q);
            q += length;
            if (q >= e_.Tokens.size() || e_.Tokens[q] != tkDivide) break;
            // (a/b)/c compiles as a/b/c does; the text tells which the user wrote.
            const int32_t index = variable ? e_.Tokens[p_ + 1] : 0;
            const std::string name =
                !variable ? std::string() : local ? LocalName(index) : ShownName(index, length == 4);
            if (!WrittenAsChain(name)) break;
            if (variable) PushName(name, index);
            else PushConstant();
            TEntry c, b;
            Pop(c);
            Pop(b);
            Push(LayoutBinaryOp(s_, std::move(b.Boxes), std::move(c.Boxes), bgTimes));
            p_ = q + 1;
        }
    }
    TEntry r, l;
    Pop(r);
    Pop(l);
    switch (code) {
        case tkPlus: Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgPlus)); break;
        case tkMinus:
            Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgMinus));
            // The compiler writes a negative table number as "0-n": still a number.
            if (l.IsNumber && r.IsNumber) {
                stack_.back().IsNumber = true;
                stack_.back().Value = l.Value - r.Value;
            }
            break;
        case tkEquals: Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgEquals)); break;
        case tkTimes: Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgTimes)); break;
        case tkDivide: Push(LayoutFraction(s_, std::move(l.Boxes), std::move(r.Boxes))); break;
        case tkPower: Push(LayoutPower(s_, std::move(l.Boxes), std::move(r.Boxes))); break;
        default: break;
    }
    return true;
}

}  // namespace qel::formatwalk
