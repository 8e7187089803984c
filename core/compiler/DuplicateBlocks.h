// DUPLICATE blocks: "DUPLICATE i = first, last" ... "END" in the equations or in a
// FUNCTION or PROCEDURE body. The statements of a block are only recorded while it
// is read; at the END of the outermost block every statement is compiled once per
// index value, with the index, written as a word of its own, replaced by the number.
// A block may hold one nested block (which may hold one in turn); its bounds may use
// the indices of the blocks around it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "core/compiler/IfBlocks.h"

namespace qel {

// A statement of a block as it was read.
struct TRecordedStatement {
    std::string Text;
    TStatementRange Range;
    bool NestedBlock = false;  // where the block's nested DUPLICATE stands
};

// One DUPLICATE block being read.
struct TDuplicateRecord {
    TDuplicateRecord* Parent = nullptr;
    int32_t Current = 0;
    int32_t First = 0;
    std::string FirstText;
    std::string LastText;
    std::string Index;       // as written
    std::string UpperIndex;
    std::vector<TRecordedStatement> Statements;
    TStatementRange Range;   // the DUPLICATE statement
};

// The blocks of the text being compiled, kept in the compile's context.
struct TDuplicateState {
    // The blocks being read, outermost first; each after the first is nested in the
    // one before it.
    std::vector<std::unique_ptr<TDuplicateRecord>> Records;
    // The innermost block whose END is still to come; nil when none is open.
    TDuplicateRecord* Open = nullptr;
    // An inner END was read since the outermost DUPLICATE began.
    bool EndSeen = false;
    // Copies compiled by the expansion under way.
    int64_t CopiesMade = 0;
};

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
