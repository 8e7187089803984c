/*
 * Carries out a routine statement that assigns a Lookup table cell. The statement is recognised by
 * its text alone; its target's row and column are then read from its tokens and constant pools,
 * turned into whole numbers, checked against the table's size and used for the write. A step that
 * fails sets ErrorCode and ends the work, so the cell is written only after every check has
 * passed.
 */
#include "solver/tables/LookupAssignment.h"

#include <cmath>
#include "core/base/ModelEvents.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"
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
        // The length test refuses a lone "#"; "#3" leaves 3 in value.
        if (text.size() < 2 || text[0] != '#' || !TryParseExtended(text.substr(1), value)) {
            SetError(ErrLookupAssignExpression);
            return false;
        }
        break;
    }
    default:
        break;
    }
    // The fraction is dropped toward zero: 2.9 gives 2, and 0.7 gives 0, which the caller's range
    // check refuses. A magnitude of 2E9 or more, or a NaN, becomes -1 and is refused there too,
    // since casting it to int32_t would be undefined.
    const Extended whole = std::trunc(value);
    number = std::fabs(whole) < 2E9L ? static_cast<int32_t>(whole) : -1;
    return true;
}

// Reads the target's operands from the statement's code.
class TTargetReader {
public:
    TTargetReader(const TRoutineRecord& routine, const TEquationRecord& s) : routine_(routine), s_(s) {}

    // The code begins sub-code, table, row, column, name flag, LOOKUP, each argument
    // one operand: false (ErrLookupAssignExpression) when it does not.
    bool Read(TLookupOperand& row, TLookupOperand& column) {
        Extended table = 0, flag = 0;
        // The order of the calls is the order of the tokens, and the first mismatch ends the
        // reading. The first Constant takes the sub-code, which the second overwrites with the
        // table number. In a row such as i+1 a further token stands where the separator is
        // expected, so the match fails.
        const bool plain = Constant(table) && Constant(table) && Separator() && Operand(row) && Separator() &&
                           Operand(column) && Separator() && Constant(flag) && Separator() && Token(OpcodeLookup);
        if (!plain || table != 0) {
            // A cell of another table, or an argument computed from an expression.
            SetError(ErrLookupAssignExpression);
            return false;
        }
        // A string variable named the column.
        if (flag != 0 && column.Kind == LookupOperandKind::Variable) column.Kind = LookupOperandKind::ColumnText;
        return true;
    }

private:
    bool Token(int32_t code) {
        if (p_ >= s_.Tokens.size() || s_.Tokens[p_] != code) return false;
        ++p_;
        return true;
    }
    bool Separator() { return Token(tkArgSeparator); }
    // The token only marks that a constant comes here; its value is the next one in the pool. Each
    // marker passed must therefore take one value, or every later operand would get its
    // neighbour's.
    bool Constant(Extended& value) {
        if (!Token(tkConstant) || constants_ >= s_.Constants.size()) return false;
        value = s_.Constants[constants_++];
        return true;
    }
    bool Operand(TLookupOperand& operand) {
        if (p_ >= s_.Tokens.size()) return false;
        const int32_t code = s_.Tokens[p_];
        if (code == tkConstant) {
            operand.Kind = LookupOperandKind::Constant;
            return Constant(operand.Value);
        }
        if (code == tkStringConstant) {
            ++p_;
            if (strings_ >= s_.StringConstants.size()) return false;
            operand.Kind = LookupOperandKind::ColumnText;
            operand.Value = s_.StringConstants[strings_++];
            return true;
        }
        // A variable takes two tokens, its code and its number, so both must be present before
        // either is read.
        if (code != tkLocalVariable || p_ + 1 >= s_.Tokens.size()) return false;
        const int32_t number = s_.Tokens[p_ + 1];
        p_ += 2;
        operand.Kind = LookupOperandKind::Variable;
        // Stays unset when no variable has this number, so that OperandNumber reports it instead
        // of using 0 as a row or column.
        operand.Value = UnsetValue;
        if (number < 0) {
            // A $COMMON name: the main program's variable.
            if (const TVariableRecord* v = VariableAt(MainModule, -static_cast<int64_t>(number))) {
                operand.Value = v->Value;
                operand.Name = v->Name;
            }
            return true;
        }
        for (const TParamRecord* q = routine_.Params; q; q = q->Next) {
            if (q->Number != number) continue;
            operand.Value = q->Value;
            operand.Name = q->Name;
        }
        return true;
    }

    const TRoutineRecord& routine_;
    const TEquationRecord& s_;
    // Tokens and the two constant pools advance separately. Nothing resets these positions, so a
    // reader serves for one Read.
    std::size_t p_ = 0;
    std::size_t constants_ = 0;
    std::size_t strings_ = 0;
};

}  // namespace

bool AssignsLookupCell(const TEquationRecord& statement) {
    const std::string upper = UpperCaseAscii(statement.Text);
    if (upper.compare(0, 7, "LOOKUP(") != 0) return false;
    int32_t depth = 0;
    bool quoted = false;
    // Starts at the opening parenthesis, so depth is 1 at once and returns to 0 at its partner: in
    // LOOKUP(F(1),2):=5 it runs 1, 2, 1, 0 and leaves ":=5". Parentheses within quotes do not
    // count.
    for (std::size_t i = 6; i < upper.size(); ++i) {
        const char c = upper[i];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) {
            const std::string rest = upper.substr(i + 1);
            return rest.compare(0, 2, ":=") == 0 || (!rest.empty() && rest[0] == '=');
        }
    }
    return false;
}

void AssignLookupTarget(const TRoutineRecord& routine, const TEquationRecord& statement, Extended value) {
    TLookupOperand row, column;
    if (TTargetReader(routine, statement).Read(row, column)) AssignLookupCell(row, column, value);
}

void AssignLookupCell(const TLookupOperand& row, const TLookupOperand& column, Extended value) {
    TTableWindow* table = TableWindowOf(LookupTableKind);
    if (!table) {
        SetError(ErrNoLookupTable);
        return;
    }
    int32_t r = 0, c = 0;
    // The row is checked in full before the column, so when both are bad the message is about the
    // row.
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
    table->SetmyCell(LookupTableKind, r, c, value, 0);
    // The table's window redraws itself when it hears of the change.
    RaiseModelEvent(ModelEvent::TableCellsChanged, LookupTableKind);
}

}  // namespace qel
