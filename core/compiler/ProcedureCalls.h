// CALL statements at compile time.
#pragma once
#include <cstdint>
#include <string>
#include "core/compiler/StatementCompiler.h"

namespace qel {

// CALL name(inputs : outputs) of a user PROCEDURE, a MODULE or an external
// procedure, tried in this order: one equation per output (":=" inside a routine),
// or for a MODULE called from the main program a new instance of it. Array ranges
// stand for their elements. Errors: ErrCallFormat, ErrProcedureColonMissing,
// ErrProcedureArgumentCount and those of the module and external calls.
void CompileCallStatement(std::string& text, int32_t maxLen, const TStatementContext& context);

// CALL of a MODULE (name and the text between the parentheses): an instance in the
// main program, else one equation per output that calls the module. False when no
// MODULE has the name.
bool CompileModuleCallStatement(const std::string& name, const std::string& arguments, int32_t maxLen,
                                const TStatementContext& context);

// CALL of an external procedure: output k = the external-procedure call (text,
// inputs, input count, output count, number, k). The first input is the text: a
// call that does not begin with a quoted text or a string variable gets a blank
// text in front. False when no external procedure has the name.
bool CompileExternalProcedureCall(const std::string& name, const std::string& arguments, int32_t maxLen,
                                  const TStatementContext& context);

}  // namespace qel
