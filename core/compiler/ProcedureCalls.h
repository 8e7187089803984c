// CALL statements at compile time.
#pragma once
#include <cstdint>
#include <string>
#include "core/compiler/StatementCompiler.h"

namespace qel {

// CALL name(inputs : outputs) of a user PROCEDURE: one equation per output (":="
// inside a routine). Array ranges stand for their elements. Errors: ErrCallFormat,
// ErrProcedureColonMissing, ErrProcedureArgumentCount.
void CompileCallStatement(std::string& text, int32_t maxLen, const TStatementContext& context);

}  // namespace qel
