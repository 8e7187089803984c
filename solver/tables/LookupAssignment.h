// A statement of a FUNCTION or PROCEDURE that assigns a cell of the Lookup table,
// Lookup(row, column) := expression. The statement's residual is known once its code
// ran; the cell then takes its present value minus the residual. The routine
// evaluator describes the target's operands as its code gives them.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"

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

// Writes the cell; ErrorCode is set (and nothing written) for an expression operand,
// an unset variable, or a row or column outside the Lookup table.
void AssignLookupCell(const TLookupOperand& row, const TLookupOperand& column, Extended residual);

}  // namespace qel
