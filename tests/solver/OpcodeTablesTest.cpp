// The interpreter's dispatch and the table of built-in and property functions
// agree: every function that compiles to a call has its run-time part, and the
// dispatch table runs nothing that is neither a function of the table nor a call of
// a routine, module or library.
#include <gtest/gtest.h>

#include <set>
#include "core/functions/BuiltinFunctions.h"
#include "solver/OpcodeTables.h"
#include "solver/eval/Interpreter.h"

namespace qel {
namespace {

TEST(OpcodeTablesTest, DispatchAndFunctionTableAgree) {
    const TOpcodeTable handlers = ProgramOpcodeTable();
    std::set<TTokenCode> functionCodes;
    for (const TBuiltinFunctionRow& row : BuiltinFunctionRows) functionCodes.insert(row.Opcode);
    for (const TBuiltinFunctionRow& row : PropertyFunctionRows) functionCodes.insert(row.Opcode);
    // Run by the interpreter itself: the SUM and PRODUCT markers and IF.
    const std::set<TTokenCode> inline_ = {tkSumBegin, tkProductBegin, OpcodeIf};
    // Calls of routines, modules and libraries, and the property code that run time
    // passes over.
    const std::set<TTokenCode> others = {tkUserFunction, tkModuleCall, tkExternalProcedureOutput, tkExternalFunction,
                                         OpcodeIsIdealGas};
    for (TTokenCode code : functionCodes) {
        if (code == OpcodeNotCompiled || code == OpcodeTableRunListed || inline_.count(code)) continue;
        EXPECT_NE(handlers[static_cast<std::size_t>(code)], nullptr) << "opcode " << code;
    }
    for (TTokenCode code = 0; code < static_cast<TTokenCode>(handlers.size()); ++code) {
        if (!handlers[static_cast<std::size_t>(code)]) continue;
        EXPECT_TRUE(functionCodes.count(code) || others.count(code)) << "opcode " << code << " has no row";
        EXPECT_FALSE(IsUnusedOpcode(code)) << "opcode " << code;
    }
}

}  // namespace
}  // namespace qel
