#include "solver/OpcodeTables.h"

#include "core/base/ProgramHooks.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/builtins/ComplexHandlers.h"
#include "solver/builtins/TextFunctions.h"
#include "solver/eval/ExternalCalls.h"
#include "solver/eval/ModuleRuntime.h"
#include "solver/eval/RoutineRuntime.h"
#include "solver/integrals/Integrals.h"
#include "solver/tables/TableFunctions.h"

namespace qel {
namespace {

// Both tables at once: the complex family writes into the real table too.
void BuildTables(TOpcodeTable& table, TOpcodeTable& complexTable) {
    table = {};
    complexTable = {};
    AddBuiltinMathHandlers(table);
    AddTextFunctionHandlers(table);
    AddComplexHandlers(table, complexTable);
    AddRoutineHandlers(table);
    AddPropertyHandlers(table);
    AddModuleCallHandler(table);
    AddExternalCallHandlers(table);
    AddTableFunctionHandlers(table);
    AddIntegralHandlers(table);
}

}  // namespace

TOpcodeTable ProgramOpcodeTable() {
    TOpcodeTable table, complexTable;
    BuildTables(table, complexTable);
    return table;
}

TOpcodeTable ProgramComplexTable() {
    TOpcodeTable table, complexTable;
    BuildTables(table, complexTable);
    return complexTable;
}

// Defined here, with their contents, so that the interpreter never runs on a table that
// start-up has not reached yet. The initialisers take only addresses of functions.
TOpcodeTable OpcodeHandlers = ProgramOpcodeTable();
TOpcodeTable ComplexHandlers = ProgramComplexTable();

void FillOpcodeTables() { BuildTables(OpcodeHandlers, ComplexHandlers); }

namespace {
// A test's stand-ins go with the shared reset like any hook's.
const bool tablesRegistered = [] {
    RegisterHookSlot("OpcodeHandlers", [] { return OpcodeHandlers == ProgramOpcodeTable(); }, FillOpcodeTables);
    RegisterHookSlot("ComplexHandlers", [] { return ComplexHandlers == ProgramComplexTable(); }, FillOpcodeTables);
    return true;
}();
}  // namespace

}  // namespace qel
