// Built-in function calls of the walk: the name over its bracketed arguments, the
// function chosen by its code or by the selector the code carries.
#include "windows/formatted/EquationWalk.h"

#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"

namespace qel::formatwalk {

// Draws built-in function calls from the compiled code: Function chooses by the call's code,
// either laying the call out at once or passing it to a handler for a family of codes. Operands
// come off the shared stack_ last argument first, and a drawn call goes back as one entry, so
// calls nest. Where a code covers several functions, a selector lies below the arguments and is
// popped after them. Bad operand counts or selectors end in Fail, while an unrecognised code
// leaves the stack as it was.
bool Walk::PlainCall(const std::string& name, int32_t arguments) {
    return PlainCall(MakeTextBox(s_, name, s_.BaseFontSize, platform::tsBold), arguments);
}

// The depth is checked before anything is popped, so the loop can ignore what Pop returns. The
// last argument is on top, hence the filling from the back: for IF with 5 arguments, i runs from 4
// down to 0. A single argument goes to the layout as it is; several are first joined into one
// list.
bool Walk::PlainCall(const TFormatBox& name, int32_t arguments) {
    if (static_cast<int32_t>(stack_.size()) < arguments) return Fail(ErrSyntax);
    std::vector<TBoxList> args(static_cast<std::size_t>(arguments));
    for (int32_t i = arguments - 1; i >= 0; --i) {
        TEntry t;
        Pop(t);
        args[static_cast<std::size_t>(i)] = std::move(t.Boxes);
    }
    if (arguments == 1) {
        Push(LayoutNamedArguments(s_, name, std::move(args[0]), 2 * s_.UnitX, true));
        return true;
    }
    Push(LayoutNamedArguments(s_, name, JoinArguments(s_, std::move(args)), 2 * s_.UnitX, false));
    return true;
}

// Selectors count from 1, so selector 1 takes names[0]. The range test trusts count, which must
// equal the length of the table passed in.
bool Walk::NamedFunction(const char* const* names, int32_t count, int32_t selector, const TBoxList& argument) {
    if (selector < 1 || selector > count) return Fail(ErrMissingOperator);
    Push(LayoutFunctionCall(s_, names[selector - 1], argument));
    return true;
}

// The three codes share one stack shape, the argument on top of its selector, and differ only in
// the table of names. The lengths 8, 8 and 13 are written by hand and must change together with
// the tables. A name's position is its selector: 8 under OpcodeOneArgument draws Erf.
bool Walk::SelectorFunction(int32_t code) {
    static const char* const bessel[] = {"I_0", "I_1", "J_0", "J_1", "K_0", "K_1", "Y_0", "Y_1"};
    static const char* const complexNames[] = {"real",  "imag",     "magnitude", "angle",
                                               "angleDeg", "angleRad", "conj",      "cis"};
    static const char* const oneArgument[] = {"Round", "Trunc", "arccosh", "arcsinh", "arctanh", "StringVal", "String$",
                                              "Erf",   "Erfc",  "Step",    "lowercase$", "UPPERCASE$",
                                              // Drawn by name although the table of names has none for it.
                                              "NTableRows"};
    TEntry a;
    int32_t selector = 0;
    if (!Pop(a) || !PopSelector(selector)) return false;
    if (code == OpcodeBessel) return NamedFunction(bessel, 8, selector, a.Boxes);
    if (code == OpcodeComplexPart) return NamedFunction(complexNames, 8, selector, a.Boxes);
    return NamedFunction(oneArgument, 13, selector, a.Boxes);
}

bool Walk::TwoArgumentFunction() {
    static const char* const twoArguments[] = {"CONCAT$", "STRINGPOS", "INTEGRALVALUE", "Random"};
    TEntry a, b;
    int32_t selector = 0;
    // The second argument is on top, then the first, then the selector; another order would swap
    // the arguments or read one of them as the selector.
    if (!Pop(b) || !Pop(a) || !PopSelector(selector)) return false;
    if (selector < 1 || selector > 4) return Fail(ErrMissingOperator);
    // A numeric first argument here is a variable's index rather than a value, so its digits are
    // replaced by the variable's name, or by "?" when the index is not in the table.
    if (selector == SubIntegralValue && a.IsNumber) a.Boxes = {MakeNameBox(s_, VariableName(static_cast<int32_t>(a.Value)))};
    Push(LayoutCall2(s_, twoArguments[selector - 1], std::move(a.Boxes), std::move(b.Boxes), true));
    return true;
}

bool Walk::ThreeArgumentFunction() {
    TEntry a, b, d;
    int32_t selector = 0;
    if (!Pop(d) || !Pop(b) || !Pop(a) || !PopSelector(selector)) return false;
    if (selector < 1 || selector > 2) return Fail(ErrMissingOperator);
    // The two unit arguments can arrive as numbers that refer to pooled strings. A number above
    // FixedTextOffset is reduced by it before the lookup, and the text is shown in capitals. The
    // third argument, the value to convert, keeps its boxes.
    if (selector == SubConvertTemp) {
        for (TEntry* t : {&a, &b})
            if (t->IsNumber) {
                int32_t n = static_cast<int32_t>(t->Value);
                if (n > FixedTextOffset) n -= FixedTextOffset;
                t->Boxes = SingleBox(s_, UpperText(GetPooledString(n)), s_.BaseFontSize, 0);
            }
    }
    Push(LayoutCall3(s_, selector == SubCopy ? "COPY$" : "ConvertTemp", std::move(a.Boxes), std::move(b.Boxes),
                     std::move(d.Boxes)));
    return true;
}

// Each family is a run of consecutive codes, and the distance from its first code indexes the
// table: OpcodeTemperature + 2 draws "h" and OpcodeExp + 3 draws "sin". The order of the codes and
// of the table entries must therefore stay the same, and a longer range needs a longer table.
bool Walk::FunctionOfRange(int32_t code) {
    static const char* const elementary[] = {"exp", "log", "ln", "sin", "cos", "tan"};
    static const char* const inverse[] = {"arcsin", "arccos", "arctan", "sinh", "cosh", "tanh"};
    static const char* const propertyLetters[] = {"T", "P", "h", "u", "s", "v", "x"};
    static const char* const psychro[] = {"WB", "DP", "w", "RH", "r"};
    if (code >= OpcodeTemperature && code <= OpcodeQuality)
        return PropertyFunction(code, propertyLetters[code - OpcodeTemperature]);
    if (code >= OpcodeWetBulb && code <= OpcodeDensity) return PropertyFunction(code, psychro[code - OpcodeWetBulb]);
    TEntry a;
    if (code >= OpcodeExp && code <= OpcodeTan) {
        if (!Pop(a)) return false;
        Push(LayoutFunctionCall(s_, elementary[code - OpcodeExp], std::move(a.Boxes)));
        return true;
    }
    if (code >= OpcodeArcSin && code <= OpcodeTanh) {
        if (!Pop(a)) return false;
        Push(LayoutFunctionCall(s_, inverse[code - OpcodeArcSin], std::move(a.Boxes)));
        return true;
    }
    if (code == OpcodeLookup || code == OpcodeLookupCol || code == OpcodeLookupRow || code == OpcodeInterpolate)
        return TableFunction(code);
    // True reports no failure, but nothing was popped or pushed, so the operands of such a code
    // remain on the stack.
    return true;  // codes the view does not show
}

// Handlers called from here pop their own operands; a and b serve only the cases laid out in
// place. Those with two operands pop b first because the second argument is on top.
bool Walk::Function(int32_t code) {
    TEntry a, b;
    switch (code) {
        case tkSumBegin: return SumProduct(false);
        case tkProductBegin: return SumProduct(true);
        case OpcodeBessel:
        case OpcodeComplexPart:
        case OpcodeOneArgument: return SelectorFunction(code);
        case OpcodeComparison: return Comparison();
        case OpcodeError: return ErrorCall();
        case OpcodeConvert: return Convert();
        case OpcodePolarToRect:
            if (!Pop(b) || !Pop(a)) return false;
            Push(LayoutPolarToRect(s_, std::move(a.Boxes), std::move(b.Boxes)));
            return true;
        case OpcodeIf: return IfCall();
        case tkUserFunction: return RoutineCall();
        case OpcodeTransport:
        case OpcodeSubstanceOnly: return TransportOrConstant(code);
        case OpcodeSqrt:
            if (!Pop(a)) return false;
            Push(LayoutSqrt(s_, std::move(a.Boxes)));
            return true;
        case OpcodeAbs:
            if (!Pop(a)) return false;
            Push(LayoutAbs(s_, std::move(a.Boxes)));
            return true;
        case OpcodeList: return ListFunction();
        case OpcodeArrayElement: return ArrayElement();
        case OpcodeUnitSystem: return UnitSystem();
        case OpcodeTwoArguments: return TwoArgumentFunction();
        case OpcodeThreeArguments: return ThreeArgumentFunction();
        case OpcodeIntegral: return Integral();
        case tkModuleCall: return ModuleCall();
        case tkExternalProcedureOutput: return ExternalProcedure();
        case tkExternalFunction: return ExternalFunction();
        case OpcodeTableValue:
            if (!Pop(b) || !Pop(a)) return false;
            Push(LayoutCall2(s_, "TableValue", std::move(a.Boxes), std::move(b.Boxes), true));
            return true;
        default: return FunctionOfRange(code);
    }
}

}  // namespace qel::formatwalk
