// The unit rules of the built-in functions: what each demands of its arguments and
// the units of its result, by the rule its row of the function table names.
// Arguments lie on the stack in the order written; a family's sub-opcode lies below
// its first argument and its slot takes the result.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/CodeLayout.h"
#include "core/model/EquationRecords.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/IntegralCall.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "core/units/UnitCheck.h"
#include "core/units/UnitCheckStack.h"
#include "core/units/UnitConversion.h"

namespace qel {

// The property functions' rules (PropertyUnitRules.cpp).
void ApplyPropertyUnitRule(TUnitCheck& check, int32_t opcode);

namespace {

// The angle's place in the dimension vector.
constexpr std::size_t kAngleDimension = 4;

void MakeDimensionless(TUnitEntry& e) {
    e.Units.clear();
    e.Value = 1;
    e.Factor = 1;
    e.Exponents.fill(0);
}

bool HasDimensions(const TUnitEntry& e) {
    return std::any_of(e.Exponents.begin(), e.Exponents.end(), [](int32_t x) { return x != 0; });
}

// The argument of a mathematical function must be a pure number: no dimensions
// (464), and no factor either, as ft/m would be (474).
bool CheckDimensionlessArgument(const std::string& name, const TUnitEntry& e) {
    if (HasDimensions(e)) {
        ReportArgumentUnits(name, "dimensionless", e.Units);
        return false;
    }
    if (std::fabs(e.Factor - 1) > UnitFactorTolerance) {
        SetMessageParam(1, name);
        SetMessageParam(2, e.Text);
        SetMessageParam(3, CheckNumberText(e.Factor));
        ErrorCode = ErrComposedText;
        MessageText = LoadMessageText(ErrArgumentFactor);
        return false;
    }
    return true;
}

// False (ErrMissingOperator) when the code holds fewer than n operands for the call.
bool RequireOperands(const TUnitCheck& check, int32_t n) {
    if (check.Count >= n) return true;
    ErrorCode = ErrMissingOperator;
    return false;
}

// Makes position the top of the stack; false (ErrMissingOperator) when the code
// holds fewer operands than the call needs.
bool DropTo(TUnitCheck& check, int32_t position) {
    if (position < 1) {
        ErrorCode = ErrMissingOperator;
        return false;
    }
    check.Count = position;
    return true;
}

// A pure-number function of one argument (EXP, LN, SINH...): the result in the
// argument's slot.
void MathFunction(TUnitCheck& check, const std::string& name) {
    if (!RequireOperands(check, 1)) return;
    TUnitEntry& e = check.Top();
    if (!CheckDimensionlessArgument(name, e)) return;
    MakeDimensionless(e);
    e.Text = name + "(" + e.Text + ")";
    e.IsConstant = 0;
}

// Takes a family member's arguments off, so that its sub-opcode's place is on top;
// last is the last argument as it was. A function of no family keeps its argument on
// top. False (ErrMissingOperator) when the code holds too few operands.
bool TakeMemberArguments(TUnitCheck& check, const TBuiltinFunctionRow& row, TUnitEntry& last) {
    last = check.Top();
    return row.SubOpcode == 0 || DropTo(check, check.Count - row.ArgCount);
}

void Bessel(TUnitCheck& check, const TBuiltinFunctionRow& row) {
    TUnitEntry argument;
    if (!TakeMemberArguments(check, row, argument)) return;
    const std::string name = row.UnitName;
    if (!CheckDimensionlessArgument(name, argument)) return;
    TUnitEntry& r = check.Top();
    MakeDimensionless(r);
    r.Text = name + "(" + argument.Text + ")";
    r.IsConstant = 0;
}

std::string FixedText(int32_t value) {
    if (value > FixedTextOffset) value -= FixedTextOffset;
    return GetPooledString(value);
}

// CONVERT(from, to): the compile-time factor's slot takes a dimensionless result whose
// factor makes up for the two units, so y [m] = x [ft] * CONVERT(ft, m) agrees.
void Convert(TUnitCheck& check) {
    const std::string toText = FixedText(check.WholeAt(check.Count));
    const std::string fromText = FixedText(check.WholeAt(check.Count - 1));
    if (!DropTo(check, check.Count - 2)) return;
    TUnitEntry& r = check.Top();
    r.Units = WrapUnitsText(toText) + "/" + WrapUnitsText(fromText);
    std::string factorText;
    GetConversionFactor(fromText, toText, factorText);
    if (ErrorCode > 0) return;
    bool ok = false;
    const Extended f = ParseValueText(factorText, ok);
    if (!ok || f == 0) {
        SetMessageParam(1, factorText);
        ErrorCode = ErrEvaluationFailed;
        return;
    }
    r.Text = factorText;
    r.Factor /= f;
    r.Value /= f;
    r.IsConstant = 0;
}

// IF(A, B, X, Y, Z): the units of the branch the checked values choose.
void IfFunction(TUnitCheck& check) {
    if (!RequireOperands(check, 5)) return;
    const int32_t a = check.Count - 4;
    const Extended va = check.At(a).Value, vb = check.At(a + 1).Value;
    const int32_t chosen = va < vb ? a + 2 : (va == vb ? a + 3 : a + 4);
    check.At(a) = check.At(chosen);
    check.Count = a;
}

void Trigonometric(TUnitCheck& check, const std::string& name) {
    if (!RequireOperands(check, 1)) return;
    TUnitEntry& e = check.Top();
    const std::string expected = UnitSettings.Radians == 1 ? "rad" : "deg";
    TDimensionVector expectedExponents{};
    const Extended expectedFactor = ParseUnitString(expected, expectedExponents);
    if (ErrorCode > 0) return;
    if (!e.IsConstant && (e.Exponents != expectedExponents || e.Factor != expectedFactor)) {
        ReportArgumentUnits(name, expected, e.Units);
        return;
    }
    MakeDimensionless(e);
    e.Text = name + "(" + e.Text + ")";
    e.IsConstant = 0;
}

// SQRT halves the dimensions; an odd one cannot be halved (463).
void SquareRoot(TUnitCheck& check) {
    if (!RequireOperands(check, 1)) return;
    TUnitEntry& e = check.Top();
    // A dimensionless argument keeps an empty units text: "sqrt()" would read as a unit.
    if (!e.Units.empty()) e.Units = "sqrt" + Parenthesize(e.Units);
    e.Value = std::sqrt(std::fabs(e.Value));
    e.Factor = std::sqrt(std::fabs(e.Factor));
    if (std::any_of(e.Exponents.begin(), e.Exponents.end(), [](int32_t x) { return x % 2 != 0; })) {
        ErrorCode = ErrComposedText;
        MessageText = LoadMessageText(ErrFractionalPower);
        return;
    }
    for (int32_t& x : e.Exponents) x /= 2;
}

// MIN, MAX, AVERAGE and the sum of a listed range: the last argument written sets the
// units; unless it is a number, every other argument must have its dimensions.
void ListFunction(TUnitCheck& check) {
    const int32_t n = check.WholeAt(check.Count);
    const int32_t sub = check.Count - n - 1;
    if (n < 1 || sub < 1) {
        ErrorCode = ErrMissingOperator;
        return;
    }
    const int32_t kind = check.WholeAt(sub);
    const TUnitEntry reference = check.At(check.Count - 1);
    bool mismatch = false;
    std::string otherUnits;
    Extended value = kind == SubMin ? BlankValue : (kind == SubMax ? -BlankValue : 0);
    for (int32_t p = check.Count - 1; p > sub; --p) {
        const TUnitEntry& e = check.At(p);
        if (kind == SubMin) value = std::min(value, e.Value);
        else if (kind == SubMax) value = std::max(value, e.Value);
        else value += e.Value;
        if (!reference.IsConstant && e.Exponents != reference.Exponents) {
            mismatch = true;
            otherUnits = e.Units;
        }
    }
    if (kind == SubAverage) value /= n;
    TUnitEntry& r = check.At(sub);
    r.Value = value;
    r.Text = kind == SubMin ? "Min( )" : kind == SubMax ? "Max( )" : kind == SubAverage ? "Average( )" : "Sum( )";
    r.Units = reference.Units;
    r.IsConstant = reference.IsConstant;
    ParseEntryUnits(r);
    check.Count = sub;
    if (ErrorCode <= 0 && mismatch) ReportArgumentUnits(r.Text, reference.Units, otherUnits);
}

// ARCSIN, ARCCOS, ARCTAN give an angle in the unit the settings choose.
void InverseTrigonometric(TUnitCheck& check, const std::string& name) {
    MathFunction(check, name);
    if (ErrorCode > 0) return;
    TUnitEntry& e = check.Top();
    if (UnitSettings.Radians == 1) {
        e.Units = "rad";
    } else {
        e.Units = "deg";
        e.Exponents[kAngleDimension] = 1;
        e.Factor = UnitSettings.AngleFactor;
    }
}

void StringResult(TUnitEntry& e) {
    MakeDimensionless(e);
    e.Text.clear();
    e.IsConstant = 1;
}

// ARCCOSH, ERF and the like: no dimensions, though a factor passes; no units.
void NoDimensions(TUnitCheck& check, const TBuiltinFunctionRow& row) {
    TUnitEntry argument;
    if (!TakeMemberArguments(check, row, argument)) return;
    if (HasDimensions(argument)) {
        ReportArgumentUnits(row.UnitName, "dimensionless", argument.Units);
        return;
    }
    check.Top().Units.clear();
}

// STRINGVAL, CONCAT$, UNITSYSTEM and the like: a constant without units or text.
void TextResult(TUnitCheck& check, const TBuiltinFunctionRow& row) {
    TUnitEntry last;
    if (!TakeMemberArguments(check, row, last)) return;
    if (check.Count >= 1) StringResult(check.Top());
}

// COPY$ (TextPart), INTEGRALVALUE (Dimensionless): a pure number, COPY$'s without a
// text.
void PureNumberResult(TUnitCheck& check, const TBuiltinFunctionRow& row, bool clearText) {
    TUnitEntry last;
    if (!TakeMemberArguments(check, row, last)) return;
    MakeDimensionless(check.Top());
    if (clearText) check.Top().Text.clear();
}

// CONVERTTEMP(from, to, T): in the unit converted to, when that was fixed at compile time.
void ConvertTemp(TUnitCheck& check, const TBuiltinFunctionRow& row) {
    const int32_t to = check.WholeAt(check.Count - 1);
    TUnitEntry last;
    if (!TakeMemberArguments(check, row, last)) return;
    TUnitEntry& r = check.Top();
    MakeDimensionless(r);
    r.Text.clear();
    if (to > FixedTextOffset) {
        r.Units = GetPooledString(to - FixedTextOffset);
        r.Text = "ConvertTemp";
        r.IsConstant = 0;
    }
    ParseEntryUnits(r);
}

// INTEGRAL(f, t, ...): the units of f times those of t.
void Integral(TUnitCheck& check) {
    auto isId = [](int32_t v) { return v >= FirstIntegralCallId && v <= LastStackedIntegralCallId; };
    int32_t id = check.WholeAt(check.Count);
    if (!isId(id)) id = isId(check.WholeAt(check.Count - 3)) ? check.WholeAt(check.Count - 3) : 0;
    const TIntegralCall* call = check.Equation->IntegralCalls;
    while (call && call->Id != id) call = call->Next;
    if (!call || id == 0) {
        ErrorCode = ErrIntegralsImproperlyNested;
        return;
    }
    if (!DropTo(check, check.Count - (call->TableBased ? 3 : 6))) return;
    const TUnitEntry integrand = check.At(check.Count + 1);
    const TVariableRecord* v = VariableAt(CurrentModule, check.WholeAt(check.Count + 2));
    if (!v) {
        check.Ended = true;
        return;
    }
    TUnitEntry variable;
    variable.Units = StringVariableText(v->Units);
    ParseEntryUnits(variable);
    if (ErrorCode > 0) return;
    TUnitEntry& r = check.Top();
    r.Units = ProductUnitsText(CutCopy(integrand.Units, UnitWorkingCopyLength),
                               CutCopy(variable.Units, UnitWorkingCopyLength));
    r.Factor = variable.Factor * integrand.Factor;
    r.Value = integrand.Value * v->Guess;
    r.Text = "Integral" + Parenthesize(WrapTermText(integrand.Text) + "," + WrapTermText(v->Name));
    r.IsConstant = 0;
    for (std::size_t d = 0; d < r.Exponents.size(); ++d) r.Exponents[d] = AddExponents(variable.Exponents[d], integrand.Exponents[d]);
}

// ---- Tables ----

// A table named by a call: the Lookup table window, the Parametric table or a
// lookup file.
struct TCheckedTable {
    enum { LookupWindow, Parametric, File } Kind = LookupWindow;
    const TLookupFile* FileRecord = nullptr;
};

// The table windows the check reads: the Parametric table and the Lookup table window.
TTableWindow* ParametricWindow() { return TableWindowOf(ParametricTableKind); }
TTableWindow* LookupWindow() { return TableWindowOf(LookupTableKind); }

bool FindCheckedTable(Extended reference, TCheckedTable& table) {
    const Extended truncated = std::trunc(reference);
    int32_t r = std::fabs(truncated) <= 1E9L ? static_cast<int32_t>(truncated) : 0;
    if (r > StringVariableOffset && CurrentRoutine == 0) {
        const TVariableRecord* v = VariableAt(CurrentModule, r - StringVariableOffset);
        const std::string name = v ? GetPooledString(WholeValue(v->Value)) : "";
        TLookupFile* file = nullptr;
        r = FindLookupFile(name, file);
        if (r == 0) {
            SetMessageParam(1, name);
            ErrorCode = ErrFileNotFound;
            return false;
        }
    }
    if (r == ParametricTableNumber) {
        if (!ParametricWindow()) {
            ErrorCode = ErrNoParametricTable;
            return false;
        }
        table.Kind = TCheckedTable::Parametric;
        return true;
    }
    const bool windowOpen = LookupWindow() != nullptr;
    if (r == 0) {
        if (!windowOpen) {
            ErrorCode = ErrNoLookupTable;
            return false;
        }
        table.Kind = TCheckedTable::LookupWindow;
        return true;
    }
    const TLookupFile* file = LookupFiles;
    while (file && file->Position != r) file = file->Next;
    if (!file) {
        ErrorCode = ErrNoLookupTable;
        return false;
    }
    // A file the Lookup table window shows is read from the window, which may hold edits.
    if (windowOpen && !LookupFileName.empty() && UpperCaseAscii(LookupFileName) == UpperCaseAscii(file->FileName)) {
        table.Kind = TCheckedTable::LookupWindow;
        return true;
    }
    table.Kind = TCheckedTable::File;
    table.FileRecord = file;
    return true;
}

const TLookupColumn* FileColumn(const TLookupFile* file, int32_t number) {
    for (const TLookupColumn* c = file ? file->Columns : nullptr; c; c = c->Next) {
        if (c->Number == number) return c;
    }
    return nullptr;
}

// The number of a column given by a text: "#n", or a column name.
int32_t ColumnByText(const TCheckedTable& table, Extended value) {
    const std::string text = GetPooledString(WholeValue(value));
    if (!text.empty() && text.front() == '#') {
        bool ok = false;
        const Extended n = ParseValueText(text.substr(1), ok);
        if (ok && WholeValue(n) != 0) return WholeValue(n);
    }
    int32_t number = 0;
    switch (table.Kind) {
    case TCheckedTable::File:
        for (const TLookupColumn* c = table.FileRecord->Columns; c; c = c->Next) {
            if (UpperCaseAscii(c->Name) == UpperCaseAscii(text)) number = c->Number;
        }
        break;
    case TCheckedTable::LookupWindow:
        if (TTableWindow* window = LookupWindow()) number = FindTableColumnByName(*window, text);
        break;
    case TCheckedTable::Parametric:
        if (TTableWindow* window = ParametricWindow()) number = FindTableColumnByName(*window, text);
        break;
    }
    if (number == 0) {
        SetMessageParam(1, text);
        ErrorCode = ErrColumnNameNotFound;
    }
    return number;
}

std::string ColumnUnitsText(const TCheckedTable& table, int32_t column) {
    std::string units;
    switch (table.Kind) {
    case TCheckedTable::LookupWindow: {
        TTableWindow* window = LookupWindow();
        if (!window) {
            ErrorCode = ErrNoLookupTable;
            return {};
        }
        units = window->ColumnUnits(column);
        break;
    }
    case TCheckedTable::Parametric: {
        TTableWindow* window = ParametricWindow();
        if (!window) {
            ErrorCode = ErrNoParametricTable;
            return {};
        }
        units = StringVariableText(window->ColumnUnits(column));
        break;
    }
    case TCheckedTable::File: {
        const TLookupColumn* c = FileColumn(table.FileRecord, column);
        if (!c) {
            ErrorCode = ErrLookupFileRead;
            return {};
        }
        if (!c->IsString) units = c->Units;
        break;
    }
    }
    if (!units.empty() && units.front() == '[') units = units.size() >= 2 ? units.substr(1, units.size() - 2) : "";
    return units;
}

// The result of a table function in the units of a column; a unit that does not
// parse is reported with the column's number.
void ColumnResult(TUnitEntry& r, const TCheckedTable& table, int32_t column) {
    r.Units = ColumnUnitsText(table, column);
    if (ErrorCode > 0) return;
    ParseEntryUnits(r);
    if (ErrorCode > 0) ReportWithSuffix(" appearing in column " + std::to_string(column) + " of the table");
}

// INTERPOLATE and DIFFERENTIATE: sub-opcode, table, result column, column of the
// given value, direction, value.
void Interpolate(TUnitCheck& check) {
    if (!RequireOperands(check, 6)) return;
    const int32_t sub = check.Count - 5;
    TCheckedTable table;
    if (!FindCheckedTable(check.At(sub + 1).Value, table)) return;
    const int32_t resultColumn = ColumnByText(table, check.At(sub + 2).Value);
    if (ErrorCode > 0) return;
    ColumnByText(table, check.At(sub + 3).Value);
    if (ErrorCode > 0) return;
    check.Count = sub;
    TUnitEntry& r = check.Top();
    r.Value = 1;
    r.Text = "Interpolate()";
    r.IsConstant = 0;
    ColumnResult(r, table, resultColumn);
}

// LOOKUP and LOOKUP$: sub-opcode, table, row, column, whether the column is a text.
void Lookup(TUnitCheck& check) {
    if (!RequireOperands(check, 5)) return;
    const int32_t sub = check.Count - 4;
    TCheckedTable table;
    if (!FindCheckedTable(check.At(sub + 1).Value, table)) return;
    Extended column = check.At(sub + 3).Value;
    if (check.WholeAt(sub + 4) > 0) column = ColumnByText(table, column);
    if (ErrorCode > 0) return;
    check.Count = sub;
    TUnitEntry& r = check.Top();
    r.Value = 1;
    r.Text = "Lookup()";
    r.IsConstant = 0;
    const Extended whole = std::round(column);
    if (std::fabs(column - whole) > 0.000001L || std::fabs(whole) > 1E9L) {
        MakeDimensionless(r);
        r.IsConstant = 1;
        return;
    }
    ColumnResult(r, table, static_cast<int32_t>(whole));
}

// LOOKUPCOL (sub-opcode, table, row, value) and LOOKUPROW (sub-opcode, table,
// column, name flag, value): a row or column number, dimensionless.
void LookupPosition(TUnitCheck& check, int32_t opcode) {
    const int32_t arguments = opcode == OpcodeLookupCol ? 3 : 4;
    if (!RequireOperands(check, arguments + 1)) return;
    const int32_t sub = check.Count - arguments;
    TCheckedTable table;
    if (!FindCheckedTable(check.At(sub + 1).Value, table)) return;
    check.Count = sub;
    TUnitEntry& r = check.Top();
    MakeDimensionless(r);
    r.IsConstant = 0;
    r.Text = opcode == OpcodeLookupCol ? "LookupCol()" : "LookupRow()";
}

// TABLEVALUE(row, column): a cell of the Parametric table, in its column's units.
void TableValue(TUnitCheck& check) {
    if (!RequireOperands(check, 2)) return;
    TTableWindow* window = ParametricWindow();
    if (!window) {
        ErrorCode = ErrTableValueNoTable;
        return;
    }
    int32_t column = check.WholeAt(check.Count);
    if (column > TableColumnOffset) column -= TableColumnOffset;
    const int32_t cols = TableCols[ParametricTableKind];
    if (column < 1 || column > cols) {
        SetMessageParam(1, std::to_string(column));
        ErrorCode = ErrTableValueColumn;
        return;
    }
    int32_t row = check.WholeAt(check.Count - 1);
    if (row < 1 || row > TableRows[ParametricTableKind]) row = 1;
    --check.Count;
    TUnitEntry& r = check.Top();
    const Extended cell = window->GetMyCell(row, column, CellWantsEither);
    r.Value = cell == BlankValue ? 1 : cell;
    r.IsConstant = 0;
    r.Text = "TableValue( )";
    TCheckedTable table;
    table.Kind = TCheckedTable::Parametric;
    ColumnResult(r, table, column);
}

}  // namespace

namespace {

// The row of the function a call of the opcode stands for: the opcode's first row,
// or, where the members of its family differ in their rule, the member whose
// sub-opcode lies below the arguments; nullptr for a member the table does not know.
const TBuiltinFunctionRow* CalledRow(TUnitCheck& check, int32_t opcode) {
    const TBuiltinFunctionRow* first = nullptr;
    bool membersDiffer = false;
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (row.Opcode != opcode) continue;
        if (!first) first = &row;
        else if (row.UnitRule != first->UnitRule || std::strcmp(row.UnitName, first->UnitName) != 0) membersDiffer = true;
    }
    if (!membersDiffer) return first;
    return FindBuiltinRow(opcode, check.WholeAt(check.Count - FamilyArgumentCount(opcode)));
}

}  // namespace

bool FunctionCarriesUnits(int32_t opcode) {
    if (IsPropertyFunctionCode(opcode)) return true;
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) {
        if (row.Opcode != opcode) continue;
        switch (row.UnitRule) {
        case TUnitRule::Interpolate: case TUnitRule::Lookup: case TUnitRule::LookupPosition: case TUnitRule::TableValue:
            return true;
        default:
            break;
        }
    }
    return false;
}

void ApplyFunctionUnitRule(TUnitCheck& check, int32_t opcode) {
    if (IsPropertyFunctionCode(opcode)) {
        ApplyPropertyUnitRule(check, opcode);
        return;
    }
    const TBuiltinFunctionRow* row = CalledRow(check, opcode);
    if (!row) {
        // A family member of no row: its arguments go, its number stands.
        const int32_t arguments = FamilyArgumentCount(opcode);
        if (arguments > 0) DropTo(check, check.Count - arguments);
        return;
    }
    switch (row->UnitRule) {
    case TUnitRule::None:
    case TUnitRule::Property: break;  // SUM and PRODUCT markers, ARRAYELMT and the rest carry no units
    case TUnitRule::PureNumber: MathFunction(check, row->UnitName); break;
    case TUnitRule::AngleArgument: Trigonometric(check, row->UnitName); break;
    case TUnitRule::AngleResult: InverseTrigonometric(check, row->UnitName); break;
    case TUnitRule::Bessel: Bessel(check, *row); break;
    case TUnitRule::NoDimensions: NoDimensions(check, *row); break;
    case TUnitRule::SquareRoot: SquareRoot(check); break;
    case TUnitRule::Magnitude:
        if (check.Count >= 1) check.Top().Value = std::fabs(check.Top().Value);
        break;
    case TUnitRule::Number: {
        TUnitEntry last;
        TakeMemberArguments(check, *row, last);
        break;
    }
    case TUnitRule::Text: TextResult(check, *row); break;
    case TUnitRule::TextPart: PureNumberResult(check, *row, true); break;
    case TUnitRule::Dimensionless: PureNumberResult(check, *row, false); break;
    case TUnitRule::Convert: Convert(check); break;
    case TUnitRule::ConvertTemp: ConvertTemp(check, *row); break;
    case TUnitRule::If: IfFunction(check); break;
    case TUnitRule::List: ListFunction(check); break;
    case TUnitRule::Interpolate: Interpolate(check); break;
    case TUnitRule::Lookup: Lookup(check); break;
    case TUnitRule::LookupPosition: LookupPosition(check, opcode); break;
    case TUnitRule::TableValue: TableValue(check); break;
    case TUnitRule::Integral: Integral(check); break;
    }
}

}  // namespace qel
