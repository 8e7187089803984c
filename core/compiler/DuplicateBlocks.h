// DUPLICATE blocks: "DUPLICATE i = first, last" ... "END" in the equations or in a
// FUNCTION or PROCEDURE body. The statements of a block are only recorded while it
// is read; at the END of the outermost block every statement is compiled once per
// index value, with the index, written as a word of its own, replaced by the number.
// A block may hold one nested block (which may hold one in turn); its bounds may use
// the indices of the blocks around it.
#pragma once
#include <string>

namespace qel {

// The compile driver's DUPLICATE handler: true when it took the statement (a
// DUPLICATE header, the END of a block, or a statement recorded inside one).
bool HandleDuplicateStatement(std::string& statement);
// True while a block is being recorded (its END not read yet).
bool DuplicateRecording();
// Drops every block being recorded (start of a compile, after an error).
void FreeDuplicates();

// True when a block being expanded uses the index name (upper case).
bool DuplicateIndexInUse(const std::string& upperName);

}  // namespace qel
