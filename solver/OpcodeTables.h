// The interpreter's two opcode tables, filled from every function family of the
// evaluator: mathematical and string built-ins, complex forms, user routines and
// property functions, modules, external routines, table functions and INTEGRAL. The
// tables are full as soon as the program is loaded; nothing installs into them later.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Every handler the program has, in tables of their own.
TOpcodeTable ProgramOpcodeTable();
TOpcodeTable ProgramComplexTable();
// OpcodeHandlers and ComplexHandlers back to those tables (a test that put stand-ins
// in them); calling it again changes nothing.
void FillOpcodeTables();

}  // namespace qel
