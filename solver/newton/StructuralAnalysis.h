// Structural analysis of a model before its block solve: the incidence structure
// (rows = unsolved equations, columns = unknowns) as linked lists, a matching of
// equations to unknowns, and the strongly connected blocks in solving order. The
// same lists later carry the Jacobian and its sparse LU factors.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"
#include "solver/newton/CancelledPivots.h"

namespace qel {

// One non-zero of the incidence structure, linked into one row list and one column
// list at the same time. Entries are addressed by handles (1-based positions in the
// module's entry store, 0 = none), which is what the module's row and column heads
// hold. The value stands last: its 16-byte alignment then pads nothing, and an entry
// takes 48 bytes instead of 64 (the lists of a large block are walked many times).
struct TIncidenceEntry {
    int32_t Row = 0;         // row position
    int32_t Column = 0;      // column position; at creation the variable's SolvePos
    int32_t NextInRow = 0;
    int32_t NextInColumn = 0;
    int32_t VarIndex = 0;                  // 0 for a fill-in entry
    // The size exponent of the rounding in the entry's difference quotient, the least
    // it can tell from 0 (below any value's when it has none).
    int32_t Rounding = NothingHeld;
    TEquationRecord* Equation = nullptr;   // nullptr for a fill-in entry
    Extended Value = 0;      // Jacobian entry, later its LU factor
};

// Row and column positions never exceed this.
inline constexpr int32_t MaxIncidencePositions = 10000;

// The store looked up last. The Jacobian and the factorisation ask for a module's
// store once an entry, so the lookup of the same store again is inline.
struct TLastIncidenceStore {
    const TModuleRecord* Module = nullptr;
    std::vector<TIncidenceEntry>* Store = nullptr;
};
extern TLastIncidenceStore LastIncidenceStore;
std::vector<TIncidenceEntry>& LookUpIncidenceEntries(const TModuleRecord* module);

// The entries of a module's structure (entry 0 unused). References into it stay
// valid only until the next entry is added.
inline std::vector<TIncidenceEntry>& IncidenceEntries(const TModuleRecord* module) {
    const TLastIncidenceStore& last = LastIncidenceStore;
    if (last.Module == module && last.Store && !last.Store->empty()) return *last.Store;
    return LookUpIncidenceEntries(module);
}
// True when the module takes part in the analysis (its row heads exist).
inline bool HasIncidenceLists(const TModuleRecord* module) { return module && !module->RowHeads.empty(); }
// Gives the module its row and column heads, column flags and block ends (all
// empty). False with ErrOutOfMemory when memory runs out.
bool AllocateIncidenceArrays(TModuleRecord* module);
// A new entry pushed in front of its row list and its column list; returns its
// handle, or 0 with ErrOutOfMemory when memory runs out.
int32_t NewIncidenceEntry(TModuleRecord* module, int32_t row, int32_t column, int32_t varIndex,
                          TEquationRecord* equation);
// The equation of a row: that of its first entry that has one (nullptr for none).
// Inline, as the residual sweeps ask for every row.
inline TEquationRecord* RowEquation(const TModuleRecord* module, int32_t row) {
    if (!HasIncidenceLists(module) || row < 1 || row >= static_cast<int32_t>(module->RowHeads.size()))
        return nullptr;
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(module);
    for (int32_t h = module->RowHeads[row]; h; h = E[h].NextInRow)
        if (E[h].Equation) return E[h].Equation;
    return nullptr;
}
// The variable of a column: the VarIndex of its first entry that has one (0 for none).
inline int32_t ColumnVariable(const TModuleRecord* module, int32_t column) {
    if (!HasIncidenceLists(module) || column < 1 || column >= static_cast<int32_t>(module->ColumnHeads.size()))
        return 0;
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(module);
    for (int32_t h = module->ColumnHeads[column]; h; h = E[h].NextInColumn)
        if (E[h].VarIndex != 0) return E[h].VarIndex;
    return 0;
}

// For every module and every variable of its solve list: ResetVariableToGuess;
// stops at the first error. CurrentModule is restored.
void ResetToGuessValues();
// Bounds and guess refreshed from the variables they are taken from, then the value
// becomes the guess; a guess outside the bounds is ErrGuessOutsideBounds.
void ResetVariableToGuess(int32_t index);
// How a variable is named in messages: "@m\rest" becomes the part of rest after its
// first "." followed by " in module " and the name of module m.
std::string VariableDisplayName(const std::string& name);

// Frees all incidence lists and analyses every module that has row heads, stopping
// at the first error; CurrentModule is MainModule afterwards.
void AnalyzeStructure();
// Builds, matches and blocks CurrentModule's structure.
void AnalyzeModuleStructure();
// Frees every entry of every module; CurrentModule becomes MainModule.
void FreeIncidenceLists();
// Over BlockFirst..BlockLast of CurrentModule: new row (column) i is the old row
// (column) order[i - BlockFirst], so order holds one position per row of the block
// (a block at the end of a long chain needs no model-sized array). Nothing happens
// unless order is a permutation of the block's positions.
void PermuteRows(const std::vector<int32_t>& order);
void PermuteColumns(const std::vector<int32_t>& order);
// Over BlockFirst..BlockLast of CurrentModule: every row list in ascending column
// order and every column list in ascending row order. When columnLengths is given,
// columnLengths[c - BlockFirst] becomes the number of entries in column c's list.
void SortIncidenceLists(std::vector<int32_t>* columnLengths = nullptr);

}  // namespace qel
