// The conversion of a normalised statement text into the postfix code of
// CurrentEquation: an operator-precedence conversion with a stack of one-character
// entries, and the operand compilers for numbers, quoted texts and names. Function
// calls are compiled by call compilers installed here: they rewrite the call in the
// working text into a one-character opcode followed by its arguments, which the
// conversion then treats like an operator. Positions are 1-based.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// A name met by the conversion, as the call compilers see it.
struct TNameOperand {
    int32_t Start = 0;          // position of its first character in the working text
    int32_t End = 0;            // position of its last character (a subscript included)
    std::string Name;           // as written
    std::string UpperName;
    char Next = 0;              // the character after it; 0 at the end of the text
    bool RuntimeSubscript = false;  // a subscript that can only be evaluated at run time
};

// A call compiler: returns true when it took the name. position arrives on the
// name's last character and must be left where the conversion goes on: on the last
// character compiled, or just before an opcode character put in place of the name.
// An error it sets also ends the search.
using TCallCompiler = bool (*)(std::string& text, int32_t& position, TNameOperand& name);

// Every name is offered in this order to the call compilers of the built-in
// functions, external functions, property functions, modules and user functions;
// a name none takes is a variable.

// The routine's per-compile flag that TABLERUN# sets.
inline constexpr int32_t RoutineTableRunFlag = 0;

// Converts the normalised text into CurrentEquation's code; ErrorCode 0 on success.
// The call compilers may rewrite the text while it is converted.
void ConvertToPostfix(std::string& text);

// The operand compilers: each starts on the operand's first character and leaves
// position on its last one.
void ParseNumber(const std::string& text, int32_t& position);
void ParseStringConstant(const std::string& text, int32_t& position);
void CompileName(std::string& text, int32_t& position);

// NAME# among the named constants: tkNamedConstant and its 0-based position.
bool CompileNamedConstant(const TNameOperand& name);
// TABLERUN#: tkTableRun.
bool CompileTableRun(const TNameOperand& name);
// A variable of the main program or a module (both parts of it in complex mode).
void CompileVariableOperand(const TNameOperand& name);
// A parameter or local of the routine being compiled.
void CompileLocalOperand(std::string& text, int32_t& position, TNameOperand& name);
// tkVariable (or tkImaginaryPart) and the index of the variable of that name.
void EmitVariable(const std::string& name);
// tkLocalVariable and the position of the routine's parameter or local.
void EmitLocal(const std::string& name);
// A name with a run-time subscript becomes an ARRAYELMT call in the working text:
// X[i+1] becomes ARRAYELMT('X',i+1).
void RewriteArrayElement(std::string& text, TNameOperand& name);

}  // namespace qel
