#include "solver/tables/LookupAssignment.h"

#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/text/TextNumbers.h"
#include "solver/builtins/TextFunctions.h"

namespace qel {
namespace {

constexpr const char* LookupTableName = "Lookup";

// The whole number an operand gives; false with ErrorCode set when it gives none.
bool OperandNumber(const TLookupOperand& operand, int32_t& number) {
    Extended value = operand.Value;
    switch (operand.Kind) {
    case LookupOperandKind::Expression:
        SetError(ErrLookupAssignExpression);
        return false;
    case LookupOperandKind::Variable:
        if (value == UnsetValue) {
            SetMessageParam(1, operand.Name);
            SetError(ErrNotDefined);
            return false;
        }
        break;
    case LookupOperandKind::ColumnText: {
        // Only "#" and a number names a column here.
        const std::string text = TextOfStringValue(operand.Value);
        if (text.size() < 2 || text[0] != '#' || !TryParseExtended(text.substr(1), value)) {
            SetError(ErrLookupAssignExpression);
            return false;
        }
        break;
    }
    default:
        break;
    }
    const Extended whole = std::trunc(value);
    number = std::fabs(whole) < 2E9L ? static_cast<int32_t>(whole) : -1;
    return true;
}

}  // namespace

void AssignLookupCell(const TLookupOperand& row, const TLookupOperand& column, Extended residual) {
    TTableWindow* table = TableWindowOf(LookupTableKind);
    if (!table) {
        SetError(ErrNoLookupTable);
        return;
    }
    int32_t r = 0, c = 0;
    if (!OperandNumber(row, r)) return;
    if (r < 1 || r > TableRows[LookupTableKind]) {
        SetMessageParam(1, std::to_string(r));
        SetMessageParam(2, LookupTableName);
        SetError(ErrTableRowRange);
        return;
    }
    if (!OperandNumber(column, c)) return;
    if (c < 1 || c > TableCols[LookupTableKind]) {
        SetMessageParam(1, std::to_string(c));
        SetMessageParam(2, LookupTableName);
        SetError(ErrTableColumnRange);
        return;
    }
    Extended cell = table->GetMyCell(r, c, CellWantsNumber);
    if (ErrorCode > 0) return;
    if (cell == BlankValue) cell = FailureValue;
    table->SetmyCell(LookupTableKind, r, c, cell - residual, 0);
    table->Repaint();
}

}  // namespace qel
