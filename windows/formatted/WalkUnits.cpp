// Units in the walk: CONVERT as a fraction of units and UNITSYSTEM.
#include "windows/formatted/EquationWalk.h"

#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"

namespace qel::formatwalk {

// The units of a named constant or a CONVERT: italic with raised "^" exponents.
std::string RaisedUnits(const std::string& units) {
    std::string out;
    bool raised = false;
    // An exponent runs from "^" to the next blank, bracket or operator: in "kg/m^3-K" only the 3
    // is raised, and "-K" returns to the base line.
    for (char c : units) {
        if (c == '^') {
            out += SuperscriptStart;
            raised = true;
            continue;
        }
        if (raised && (c == ' ' || c == '(' || c == ')' || c == '*' || c == '-' || c == '/')) {
            out += SuperscriptEnd;
            raised = false;
        }
        out += c;
    }
    // Closes an exponent that ends the text, as in "m^2", so that each start mark has its end
    // mark.
    if (raised) out += SuperscriptEnd;
    return out;
}

// Two fixed texts are drawn as a fraction in parentheses, the first above the second. If either
// one is an expression, the result is an ordinary Convert call.
bool Walk::Convert() {
    if (stack_.size() < 3) return Fail(ErrSyntax);
    TEntry a, b, c;
    Pop(b);
    Pop(a);
    // Popped although it is not drawn; left behind, it would be taken for an operand of the
    // surrounding expression.
    Pop(c);  // the factor the compiler worked out
    // A fixed text is a number of at least FixedTextOffset, and its pool index is what remains
    // after subtracting the offset. unitText may be used only on entries that pass this test.
    const bool fixedA = a.IsNumber && a.Value >= FixedTextOffset;
    const bool fixedB = b.IsNumber && b.Value >= FixedTextOffset;
    const auto unitText = [](const TEntry& t) {
        return GetPooledString(static_cast<int32_t>(t.Value) - FixedTextOffset);
    };
    if (fixedA && fixedB) {
        TBoxList f = LayoutFraction(s_, SingleBox(s_, RaisedUnits(unitText(a)), s_.BaseFontSize, 2),
                                    SingleBox(s_, RaisedUnits(unitText(b)), s_.BaseFontSize, 2));
        Parenthesize(s_, f);
        Push(std::move(f));
        return true;
    }
    if (fixedA) a.Boxes = SingleBox(s_, QuotedText(unitText(a)), s_.BaseFontSize, 0);
    if (fixedB) b.Boxes = SingleBox(s_, QuotedText(unitText(b)), s_.BaseFontSize, 0);
    Push(LayoutCall2(s_, "Convert", std::move(a.Boxes), std::move(b.Boxes), true));
    return true;
}

bool Walk::UnitSystem() {
    static const char* const unitKeywords[] = {"SI", "EN", "MA", "MO", "DE", "RA", "KP",
                                               "BA", "PS", "AT", "C",  "K",  "F",  "R"};
    int32_t selector = 0;
    if (!PopSelector(selector)) return false;
    // The selector counts from 1, so 2 shows UnitSystem('EN'). The limit 14 must match the length
    // of unitKeywords.
    if (selector < 1 || selector > 14) return Fail(ErrMissingOperator);
    Push(SingleBox(s_, std::string("UnitSystem('") + unitKeywords[selector - 1] + "')", s_.BaseFontSize, 1));
    return true;
}

}  // namespace qel::formatwalk
