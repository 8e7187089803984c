#include "core/units/UnitCheck.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/units/NamedConstants.h"
#include "core/units/UnitCheckStack.h"
#include "core/units/UnitConversion.h"

namespace qel {

namespace {

// The position of the angle in the dimension vector: a difference there alone is
// forgiven when the factors agree (radians against a plain number).
constexpr std::size_t kAngleExponentIndex = 4;
// The parser's name of the unit and the variable together are cut to this.
constexpr std::size_t kVariableSuffixLength = 53;
// Whole exponents beyond this size, and powers that would take a dimension beyond the
// second, are treated as fractional: such units have no meaning, and their
// exponents would overflow.
constexpr Extended kLargestWholeExponent = 1000;
constexpr Extended kLargestDimensionExponent = 1000000;
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Pushes a fresh entry; false (ErrStackLimit) when the stack is full.
TUnitEntry* Push(TUnitCheck& check) {
    if (check.Count >= UnitStackLimit) {
        ErrorCode = ErrStackLimit;
        return nullptr;
    }
    TUnitEntry& entry = check.Stack[static_cast<std::size_t>(++check.Count)];
    entry = TUnitEntry{};
    return &entry;
}

void PushConstant(TUnitCheck& check) {
    const auto& pool = check.Equation->Constants;
    TUnitEntry* e = Push(check);
    if (!e) return;
    e->Value = check.ConstantCursor < pool.size() ? pool[check.ConstantCursor++] : 0;
    e->Text = CheckNumberText(e->Value);
    e->IsConstant = 1;
}

void PushVariable(TUnitCheck& check, int32_t index) {
    TVariableRecord* v = VariableAt(CurrentModule, index);
    TUnitEntry* e = Push(check);
    if (!e) return;
    if (!v) {
        ErrorCode = ErrMissingOperator;
        return;
    }
    if (v->IsString) {
        e->Units = GetPooledString(WholeValue(v->Value));
        e->Value = v->Value;
    } else {
        e->Units = Trim(StringVariableText(v->Units));
        e->Value = v->SolvePos == -1 ? v->Value : v->Guess;
        e->FromGuess = v->SolvePos == -1 ? 0 : 1;
    }
    ParseEntryUnits(*e);
    if (ErrorCode > 0) {
        if (v->IsString) {
            // The text of a string variable need not be a unit.
            ErrorCode = 0;
            e->Factor = 1;
            e->Exponents.fill(0);
        } else {
            ReportWithSuffix(CutCopy(" appearing in variable " + v->Name, kVariableSuffixLength));
            return;
        }
    }
    e->Text = v->Name;
}

void PushStringConstant(TUnitCheck& check) {
    const auto& list = check.Equation->StringConstants;
    TUnitEntry* e = Push(check);
    if (!e) return;
    e->Value = check.StringConstantCursor < list.size() ? list[check.StringConstantCursor++] : 0;
    e->IsConstant = 1;
}

void PushNamedConstant(TUnitCheck& check, int32_t position) {
    TUnitEntry* e = Push(check);
    if (!e) return;
    if (position < 0 || static_cast<std::size_t>(position) >= NamedConstants.size()) {
        ErrorCode = ErrMissingOperator;
        return;
    }
    const TNamedConstant& c = NamedConstants[static_cast<std::size_t>(position)];
    const std::size_t system = IsEnglishUnits() ? 1 : 0;
    e->Units = c.Units[system];
    e->Value = c.Value[system];
    ParseEntryUnits(*e);
    e->Text = c.Name;
    e->IsConstant = 1;
}

std::string OperandText(const TUnitEntry& e) { return e.Text + " [" + UnitsOrDimensionless(e.Units) + "]"; }

// "+", "-" and "=" compare the units of both sides. A difference in dimensions is
// 468, the same dimensions with another factor 469. An equation written 0 = ... is
// not flagged for its dimensionless left side.
void CompareOperandUnits(const TUnitCheck& check, const TUnitEntry& l, const TUnitEntry& r) {
    const Extended ratio = r.Factor != 0 ? l.Factor / r.Factor : InfiniteValue;
    const bool sameFactor = std::fabs(ratio - 1) <= UnitFactorTolerance;
    for (std::size_t d = 0; d < l.Exponents.size(); ++d) {
        if (l.Exponents[d] == r.Exponents[d]) continue;
        if (d == kAngleExponentIndex && (sameFactor || (l.Exponents[d] != 0 && r.Exponents[d] != 0))) continue;
        SetMessageParam(1, OperandText(l));
        SetMessageParam(2, OperandText(r));
        ErrorCode = ErrComposedText;
        MessageText = LoadMessageText(ErrDimensionsInconsistent);
        const std::string& text = check.Equation->Text;
        if (MessageParams[1] == "0 [dimensionless]" && text.compare(0, 2, "0=") == 0) ErrorCode = 0;
        return;
    }
    if (!sameFactor) {
        SetMessageParam(1, OperandText(l));
        SetMessageParam(2, OperandText(r));
        SetMessageParam(3, CheckNumberText(ratio));
        ErrorCode = ErrComposedText;
        MessageText = LoadMessageText(ErrUnitsDifferByFactor);
    }
}

// Takes the right operand off; false (ErrMissingOperator) when no left one remains.
bool PopOperand(TUnitCheck& check) {
    --check.Count;
    if (check.Count < 1) {
        ErrorCode = ErrMissingOperator;
        return false;
    }
    return true;
}

void Additive(TUnitCheck& check, TTokenCode token) {
    if (!PopOperand(check)) return;
    TUnitEntry& l = check.Top();
    const TUnitEntry& r = check.At(check.Count + 1);
    l.Value = token == tkPlus ? l.Value + r.Value : l.Value - r.Value;
    l.IsConstant = l.IsConstant && r.IsConstant ? 1 : 0;
    l.FromGuess |= r.FromGuess;
    if (!r.IsConstant) CompareOperandUnits(check, l, r);
    if (ErrorCode > 0) return;
    if (token == tkEquals) {
        l.Text = WrapUnitsText(l.Text + "=" + r.Text);
    } else {
        l.Text += (token == tkPlus ? "+" : "-") + r.Text;
    }
}

void Multiplicative(TUnitCheck& check, TTokenCode token) {
    if (!PopOperand(check)) return;
    TUnitEntry& l = check.Top();
    const TUnitEntry& r = check.At(check.Count + 1);
    l.IsConstant = l.IsConstant && r.IsConstant ? 1 : 0;
    l.FromGuess |= r.FromGuess;
    const bool times = token == tkTimes;
    if (times) {
        l.Units = ProductUnitsText(check.LeftUnits, check.RightUnits);
        l.Factor *= r.Factor;
        l.Value *= r.Value;
    } else {
        if (r.Factor != 0) l.Factor /= r.Factor;
        if (r.Value != 0) l.Value /= r.Value;
        l.Units = QuotientUnitsText(check.LeftUnits, check.RightUnits);
    }
    l.Text = WrapTermText(l.Text) + (times ? "*" : "/") + WrapTermText(r.Text);
    for (std::size_t d = 0; d < l.Exponents.size(); ++d) {
        l.Exponents[d] = AddExponents(l.Exponents[d], times ? r.Exponents[d] : -r.Exponents[d]);
    }
}

bool RaisedExponentsFit(const TUnitEntry& base, Extended n) {
    return std::all_of(base.Exponents.begin(), base.Exponents.end(),
                       [n](int32_t e) { return std::fabs(static_cast<Extended>(e) * n) <= kLargestDimensionExponent; });
}

// x^n: a whole exponent raises the units; a fractional one is accepted only for a
// dimensionless base; an exponent with units is an error. An exponent that rests on
// the guess of an unknown says nothing about the units of a base that has some: the
// equation is reported as not checked rather than checked against a guess.
void Power(TUnitCheck& check) {
    if (check.Count < 2) {
        ErrorCode = ErrMissingOperator;
        return;
    }
    const TUnitEntry x = check.Top();
    TUnitEntry& b = check.At(check.Count - 1);
    b.IsConstant = b.IsConstant && x.IsConstant ? 1 : 0;
    if (!x.Units.empty()) {
        SetMessageParam(1, x.Units);
        ErrorCode = ErrComposedText;
        MessageText = LoadMessageText(ErrExponentUnits);
        return;
    }
    --check.Count;
    const Extended n = std::trunc(x.Value);
    const bool dimensionless = b.Units.empty() || std::all_of(b.Exponents.begin(), b.Exponents.end(), [](int32_t e) { return e == 0; });
    b.FromGuess |= x.FromGuess;
    const bool whole = std::fabs(x.Value - n) <= 0.000001L && std::fabs(n) <= kLargestWholeExponent;
    if (whole && !(x.FromGuess && !dimensionless) && RaisedExponentsFit(b, n)) {
        const auto power = static_cast<int32_t>(n);
        if (power == 0) {
            b.Units.clear();
            b.Value = 1;
            b.Factor = 1;
            b.Exponents.fill(0);
            return;
        }
        const std::string written = power > 0 ? std::to_string(power) : "(" + std::to_string(power) + ")";
        // A dimensionless base keeps an empty units text: "^2" alone would name no unit.
        if (!b.Units.empty()) b.Units = WrapUnitsText(b.Units) + "^" + written;
        b.Value = PowerInt(power, b.Value);
        b.Factor = PowerInt(power, b.Factor);
        b.Text += "^" + written;
        for (int32_t& e : b.Exponents) e *= power;
        return;
    }
    if (dimensionless) return;
    ErrorCode = ErrComposedText;
    MessageText = LoadMessageText(ErrFractionalPower);
}

// Skip rules: an equation with fewer than two variables and no function that brings
// units of its own has nothing to compare; one that calls a user FUNCTION, a MODULE
// or an external routine has units the check cannot know.
bool WorthChecking(const std::vector<TTokenCode>& code) {
    int32_t variables = 0;
    bool unitFunction = false;
    for (std::size_t p = 0; p < code.size(); p += OperandHasWord(code[p]) ? 2 : 1) {
        const TTokenCode c = code[p];
        if (c == tkUserFunction || c == tkModuleCall || c == tkExternalProcedureOutput || c == tkExternalFunction) {
            return false;
        }
        if (c == tkVariable) ++variables;
        if (FunctionCarriesUnits(c)) unitFunction = true;
    }
    return variables >= 2 || unitFunction;
}

}  // namespace

namespace {

// Walks the code words first..end-1 of the check's equation, one token after another,
// until the end, an error or a rule that ends the check.
void WalkCode(TUnitCheck& check, std::size_t first, std::size_t end) {
    const std::vector<TTokenCode>& code = check.Equation->Tokens;
    end = std::min(end, code.size());
    for (std::size_t p = first; p < end && ErrorCode <= 0 && !check.Ended; ++p) {
        const TTokenCode t = code[p];
        const bool hasWord = OperandHasWord(t) && p + 1 < code.size();
        const int32_t word = hasWord ? code[p + 1] : 0;
        if (OperandHasWord(t)) ++p;
        if (t < 0) {
            if (t == tkCallOutputs) break;  // the outputs of a CALL are set, not used
            switch (t) {
            case tkConstant: PushConstant(check); break;
            case tkVariable: PushVariable(check, word); break;
            case tkStringConstant: PushStringConstant(check); break;
            case tkNamedConstant: PushNamedConstant(check, word); break;
            case tkTableRun:
                if (TUnitEntry* e = Push(check)) {
                    e->Text = "TableRun#";
                    e->IsConstant = 1;
                }
                break;
            default: break;  // locals, labels, imaginary parts, angle suffixes
            }
            continue;
        }
        if (t == tkArgSeparator) continue;
        check.RightUnits = CutCopy(check.At(check.Count).Units, UnitWorkingCopyLength);
        check.LeftUnits = CutCopy(check.At(check.Count - 1).Units, UnitWorkingCopyLength);
        switch (t) {
        case tkPlus:
        case tkMinus:
        case tkEquals: Additive(check, t); break;
        case tkTimes:
        case tkDivide: Multiplicative(check, t); break;
        case tkNegate:
            if (check.Count < 1) ErrorCode = ErrMissingOperator;
            else check.Top().Value = -check.Top().Value;
            break;
        case tkPower: Power(check); break;
        default: ApplyFunctionUnitRule(check, t); break;
        }
    }
}

}  // namespace

void CheckEquationUnits(const TEquationRecord* equation) {
    if (!equation || !WorthChecking(equation->Tokens)) return;
    TUnitCheck check;
    check.Equation = equation;
    check.PropertyCursor = equation->PropertyObjects;
    WalkCode(check, 0, equation->Tokens.size());
    if (ErrorCode == 0 && !check.Ended && check.Count != 1) ErrorCode = ErrMissingOperator;
    // A code the check set without composing the text shows its own message.
    if (ErrorCode > 0 && ErrorCode != ErrComposedText) MessageText = LoadMessageText(ErrorCode);
}

bool UnitsOfCodeRange(const TEquationRecord* equation, std::size_t first, std::size_t end, std::string& units) {
    units.clear();
    if (!equation) return false;
    const TErrorStateAside aside;
    TUnitCheck check;
    check.Equation = equation;
    check.PropertyCursor = equation->PropertyObjects;
    WalkCode(check, first, end);
    const bool found = aside.Code() == 0 && !check.Ended && check.Count == 1;
    if (found) units = Trim(check.Top().Units);
    return found;
}

std::vector<TUnitCheckProblem> CheckMainProgramUnits() {
    std::vector<TUnitCheckProblem> problems;
    TCurrentModuleScope main(MainModule);
    if (!MainModule) return problems;
    for (const TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next) {
        ErrorCode = 0;
        CheckEquationUnits(e);
        if (ErrorCode != 0) {
            std::string text = e->Text;
            if (!text.empty() && text.front() == '~') text.erase(0, 1);
            problems.push_back({text, e->Line, MessageText, e});
        }
    }
    ErrorCode = 0;
    return problems;
}

}  // namespace qel
