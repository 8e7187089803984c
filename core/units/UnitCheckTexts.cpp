// The texts of the unit check's messages and the small helpers that every rule uses.
#include <algorithm>
#include <cmath>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/units/UnitCheckStack.h"
#include "core/units/UnitConversion.h"

namespace qel {

TUnitEntry& TUnitCheck::At(int32_t position) {
    // Position 0 is a blank entry that rules may read when the code is short of
    // operands; the caller then reports the missing operand.
    if (position < 0 || position > UnitStackLimit) position = 0;
    return Stack[static_cast<std::size_t>(position)];
}

int32_t WholeValue(Extended value) {
    const Extended whole = std::round(value);
    // The negated test also catches NaN, which fails any such comparison, and infinity; both give
    // 0. The limit of 1E9 lies inside int32, so the cast below is defined. Halves round away from
    // zero: 2.5 gives 3.
    if (!(std::fabs(whole) <= 1E9L)) return 0;
    return static_cast<int32_t>(whole);
}

int32_t AddExponents(int32_t a, int32_t b) {
    constexpr int64_t limit = 1000000000;
    // The sum is formed in 64 bits, so it cannot overflow before the clamp: 900000000 + 200000000
    // gives 1000000000.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, -limit, limit));
}

int32_t TUnitCheck::WholeAt(int32_t position) { return WholeValue(At(position).Value); }

std::string UnitsOrDimensionless(const std::string& units) { return units.empty() ? "dimensionless" : units; }

std::string Parenthesize(const std::string& text) { return "(" + text + ")"; }

std::string WrapUnitsText(const std::string& units) {
    // A "-" asks for no parentheses, because the parser keeps kg-K on one side of a "/": kJ over
    // kg-K can stand as kJ/kg-K, while kJ/kg becomes (kJ/kg).
    if (units.find_first_of("*/^") == std::string::npos) return units;
    if (units.size() >= 2 && units.front() == '(' && units.back() == ')') return units;
    return Parenthesize(units);
}

std::string WrapTermText(const std::string& text) {
    return text.find_first_of("+-") == std::string::npos ? text : Parenthesize(text);
}

std::string ProductUnitsText(const std::string& left, const std::string& right) {
    // Two empty texts give an empty one, so a product of dimensionless terms stays dimensionless.
    if (right.empty()) return WrapUnitsText(left);
    if (left.empty()) return WrapUnitsText(right);
    return WrapUnitsText(left) + "*" + WrapUnitsText(right);
}

std::string QuotientUnitsText(const std::string& left, const std::string& right) {
    if (right.empty()) return WrapUnitsText(left);
    if (left.empty()) return "1/" + WrapUnitsText(right);
    return WrapUnitsText(left) + "/" + WrapUnitsText(right);
}

void ReportWithSuffix(const std::string& suffix) {
    // ErrorCode is read here and not set, so the caller must have set it, and MessageParams[1],
    // before.
    SetMessageParam(1, MessageParams[1] + suffix);
    MessageText = LoadMessageText(ErrorCode);
}

void ReportArgumentUnits(const std::string& name, const std::string& expected, const std::string& actual) {
    SetMessageParam(1, name);
    SetMessageParam(2, UnitsOrDimensionless(expected));
    SetMessageParam(3, UnitsOrDimensionless(actual));
    ErrorCode = ErrComposedText;
    // The text comes from ErrArgumentUnits although ErrorCode is ErrComposedText; loading the
    // message of ErrorCode again, as ReportWithSuffix does, would ask for a different one.
    MessageText = LoadMessageText(ErrArgumentUnits);
}

std::string CheckNumberText(Extended value) { return FormatNumber(value, TNumberFormat{3, 4}); }

void ParseEntryUnits(TUnitEntry& entry) { entry.Factor = ParseUnitString(entry.Units, entry.Exponents); }

std::string StringVariableText(const std::string& name) {
    // A lone "$" is no variable name and stays as it is.
    if (name.size() >= 2 && name.back() == '$') {
        const TVariableRecord* v = VariableAt(CurrentModule, FindVariable(name));
        if (v && v->IsString) {
            // The value of a string variable is its 1-based index in the pool. The range is tested
            // before the cast, so a value that is no valid index falls through to the name itself.
            const Extended index = std::round(v->Value);
            if (index >= 1 && index <= static_cast<Extended>(StringPool.size())) {
                return CutCopy(GetPooledString(static_cast<int32_t>(index)), 30);
            }
        }
    }
    return CutCopy(name, 30);
}

}  // namespace qel
