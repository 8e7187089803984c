// A statement of a FUNCTION or PROCEDURE that assigns a cell of the Lookup table,
// Lookup(row, column) := expression. Like every routine assignment its code reads the
// target as 0, so its result is minus the value assigned, which goes to the cell
// exactly (a present value subtracted and added back would cost digits). The target's
// row and column must each be one operand: a number, a variable, or "#" and a column
// number.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/model/ModelRecords.h"

namespace qel {

enum class LookupOperandKind : uint8_t {
    Constant,     // a number written in the statement
    Variable,     // a parameter, local or main-program variable, by its value
    ColumnText,   // a text constant: "#" and the column number
    Expression,   // anything else: not allowed as a target operand
};

struct TLookupOperand {
    LookupOperandKind Kind = LookupOperandKind::Constant;
    Extended Value = 0;     // Constant, Variable: the value; ColumnText: its pool index
    std::string Name;       // Variable: its name, for the message of an unset one
};

// Writes value into the cell; ErrorCode is set (and nothing written) for an
// expression operand, an unset variable, or a row or column outside the Lookup table.
void AssignLookupCell(const TLookupOperand& row, const TLookupOperand& column, Extended value);

// True when the routine statement's target is a Lookup cell: its text is
// LOOKUP(...) followed by the assignment.
bool AssignsLookupCell(const TEquationRecord& statement);
// The statement of routine assigns value to its Lookup cell: the target's operands are
// read from its code (variables with their values now).
void AssignLookupTarget(const TRoutineRecord& routine, const TEquationRecord& statement, Extended value);

}  // namespace qel
