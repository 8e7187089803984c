/*
 * Holds the choices of the format dialog apart from the table until Apply writes them. The
 * constructor loads them from the column, the setters change only the model's own copies, and
 * Apply passes them through ApplyToColumn to the column and, except in a Lookup table, to the main
 * program's variables behind it. A changed target position is carried out last, through
 * MoveTableColumn. The table is held by reference and must outlive the model.
 */
#include "tables/ColumnFormatDialogModel.h"

#include <algorithm>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "tables/ArraysTable.h"
#include "tables/ColumnLayout.h"

namespace qel {

namespace {

constexpr std::size_t UnitsMax = 30;

// Gives null when there is no main module, so callers need only test the result.
TVariableRecord* MainVariable(int32_t index) { return MainModule ? VariableAt(MainModule, index) : nullptr; }

// The array elements shown in an Arrays column (its name up to the CR).
template <class Fn>
void ForEachArrayElement(const TTableColumn& c, Fn fn) {
    if (!MainModule) return;
    // Both sides are put in upper case, so T[1] and t[2] fall under the same column. Cutting at
    // the CR drops the units line that ApplyToColumn puts into the column's name.
    const std::string key = UpperCaseAscii(c.Name.substr(0, c.Name.find('\r')));
    for (int32_t i = 1; i <= MainModule->NumVariables; ++i) {
        TVariableRecord* v = VariableAt(MainModule, i);
        if (v && UpperCaseAscii(ArraysColumnName(v->Name)) == key) fn(*v);
    }
}

}  // namespace

TColumnFormatDialogModel::TColumnFormatDialogModel(TTableForm& table, int32_t column, const TGridRect& selection)
    : table_(table), kind_(table.Kind()), column_(column), selection_(selection), target_(column) {
    // Committing the pending edit comes first, so that the first value read below and the undo
    // copy both include it.
    table_.RegisterEdit();
    if (TTableColumn* c = table_.FindColumn(column)) {
        // The Parametric column's format is its variable's.
        if (kind_ == ParametricTableKind)
            if (const TVariableRecord* v = MainVariable(c->VarIndex)) c->Format = v->Format;
        // Taken after the variable's format was copied into the column, so the dialog starts from
        // the format the variable has now.
        format_ = c->Format;
        ColorIndex = std::clamp(c->ColorIndex, 0, 7);
        // Values is indexed by row from 1, so the size must exceed 1 before the first row can be
        // read.
        if (c->Values.size() > 1) example_ = c->Values[1];
    }
    table_.MakeUndo();
    table_.HeaderInfo(column, Title, Units);
}

std::string TColumnFormatDialogModel::Caption() const {
    if (ManyColumns())
        return "Format Columns " + std::to_string(selection_.Left) + " to " + std::to_string(selection_.Right);
    switch (kind_) {
        case ParametricTableKind: return "Format Parametric Table Column " + std::to_string(column_);
        case LookupTableKind: return "Format Lookup Table Column " + std::to_string(column_);
        case ArraysTableKind: return "Format Arrays Window Column " + std::to_string(column_);
        default: return "Format Integral Window Column " + std::to_string(column_);
    }
}

// A refused String style leaves the previous style in place; the other styles are taken as given.
void TColumnFormatDialogModel::SetKind(uint8_t kind) {
    if (kind == FormatString && !StringStyleEnabled()) return;
    format_.Kind = kind;
}

void TColumnFormatDialogModel::SetDigits(int16_t digits) { format_.Digits = std::clamp<int16_t>(digits, 0, 9); }

std::string TColumnFormatDialogModel::StyleText() const {
    switch (format_.Kind) {
        case FormatFixed: return "Fixed decimal";
        case FormatExponential: return "Exponential";
        case FormatString: return "String";
        default: return "Auto format";
    }
}

std::string TColumnFormatDialogModel::FormatGroupCaption() const {
    if (format_.Kind == FormatString) return "Format";
    // A blank cell has no number to show, so the fixed example stands in for it.
    const Extended example = example_ == BlankValue ? FormatExampleFallback : example_;
    return "Format: " + FormatNumber(example, format_);
}

bool TColumnFormatDialogModel::StyleEnabled() const {
    const bool fixedKinds = kind_ == ParametricTableKind || kind_ == ArraysTableKind;
    return !(fixedKinds && format_.Kind == FormatString);
}

// Lookup and Integral columns may switch to String freely. In a Parametric or Arrays table it is
// offered only where the format already is String, which is also the case in which StyleEnabled
// turns false.
bool TColumnFormatDialogModel::StringStyleEnabled() const {
    const bool fixedKinds = kind_ == ParametricTableKind || kind_ == ArraysTableKind;
    return !fixedKinds || format_.Kind == FormatString;
}

void TColumnFormatDialogModel::SpinUp() {
    if (target_ < static_cast<int32_t>(table_.Columns.size())) ++target_;
}

void TColumnFormatDialogModel::SpinDown() {
    if (target_ > 1) --target_;
}

// Text that is no integer leaves the target as it was. A number out of range is pulled to the
// nearest end: with 6 columns, 9 becomes 6 and 0 becomes 1. The inner max keeps the upper bound at
// 1 for a table without columns, since std::clamp needs its bounds in order.
void TColumnFormatDialogModel::TargetTyped(const std::string& text) {
    int32_t value = 0;
    bool ok = false;
    std::string digits = text;
    RemoveSpaces(digits);
    ParseIntegerText(digits, value, ok);
    if (!ok) return;
    target_ = std::clamp(value, 1, std::max(static_cast<int32_t>(table_.Columns.size()), 1));
}

bool TColumnFormatDialogModel::TitleTooLong() const {
    if (kind_ != LookupTableKind || ManyColumns()) return false;
    std::string title = Title;
    const std::size_t first = title.find_first_not_of(' ');
    // Outer spaces do not count, just as Apply drops them: " T1 " has its first character at 1 and
    // its last at 2, so 2 - 1 + 1 = 2 characters remain. A title of spaces only becomes empty. The
    // units count as typed.
    title = first == std::string::npos ? std::string() : title.substr(first, title.find_last_not_of(' ') - first + 1);
    return title.size() + Units.size() >= ColumnTitleLimit;
}

// With formatOnly, used for several columns at once, names and units stay untouched, because the
// dialog's single Units text belongs to one column.
void TColumnFormatDialogModel::ApplyToColumn(TTableColumn& c, bool formatOnly) {
    c.Format = format_;
    c.IsString = format_.Kind == FormatString ? 1 : 0;
    c.ColorIndex = ColorIndex;
    switch (kind_) {
        case ParametricTableKind:
        case IntegralTableKind:
            // In these two tables VarIndex names the variable, so the format and units go to the
            // variable itself as well as to the column.
            if (TVariableRecord* v = MainVariable(c.VarIndex)) {
                v->Format = format_;
                if (formatOnly) break;
                v->Units = CutCopy(Units, UnitsMax);
                v->UnitsPending = 0;
            }
            break;
        case ArraysTableKind: {
            std::string units = Units;
            if (!formatOnly) {
                // The old units line is cut off before the new one is added, so units are replaced
                // rather than piled up: T with units C is stored as T, a CR and [C].
                const std::string name = c.Name.substr(0, c.Name.find('\r'));
                c.Name = CutCopy(units.empty() ? name : name + "\r[" + units + "]", UnitsMax);
            }
            // Arrays elements are found by name, since VarIndex holds the column's own number
            // there once RenumberTableColumns has run.
            ForEachArrayElement(c, [&](TVariableRecord& v) {
                v.Format = format_;
                if (formatOnly) return;
                v.Units = CutCopy(units, UnitsMax);
                v.UnitsPending = 0;
            });
            break;
        }
        default: break;
    }
}

void TColumnFormatDialogModel::Apply() {
    if (ManyColumns()) {
        for (TTableColumn& c : table_.Columns)
            if (c.Number >= selection_.Left && c.Number <= selection_.Right) ApplyToColumn(c, true);
        // The selection shrinks to its top left cell.
        selection_ = {selection_.Left, selection_.Top, selection_.Left, selection_.Top};
    } else if (TTableColumn* c = table_.FindColumn(column_)) {
        if (kind_ == LookupTableKind) {
            // A column with a new title may be addressed by name.
            DiscardLookupCalls();
            std::string title = Title;
            const std::size_t first = title.find_first_not_of(' ');
            title = first == std::string::npos ? std::string() : title.substr(first, title.find_last_not_of(' ') - first + 1);
            // The trimmed title and the units share the Name field, parted by a CR; without units
            // there is neither CR nor brackets.
            c->Name = CutCopy(Units.empty() ? title : title + "\r[" + Units + "]", UnitsMax);
            ApplyToColumn(*c, false);
        } else {
            ApplyToColumn(*c, false);
        }
        // The move comes after all writes through c: it erases and inserts in table_.Columns,
        // after which c may point to a different column.
        if (target_ != column_) MoveTableColumn(table_, column_, target_);
        if (selection_.Bottom > selection_.Top) selection_.Bottom = selection_.Top;
        selection_.Right = selection_.Left;
    }
    // The formats and perhaps units of main program variables have changed, so listeners to
    // variable information are told.
    if (kind_ == ParametricTableKind || kind_ == IntegralTableKind)
        RaiseModuleEvent(ModelEvent::VariableInfoChanged, MainModule);
    DocumentSaved = 0;
    table_.Repaint();
}

void TColumnFormatDialogModel::DeleteColumn() {
    // The copy must be taken while the column is still in the table.
    table_.MakeUndo();
    table_.DeleteColumn(column_);
}

}  // namespace qel
