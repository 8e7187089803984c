#include "solver/newton/StructuralAnalysis.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"

namespace qel {

namespace {

// The entries of each module's structure. Kept beside the module records, whose
// row and column heads hold handles into it.
std::unordered_map<const TModuleRecord*, std::vector<TIncidenceEntry>>& EntryStores() {
    static std::unordered_map<const TModuleRecord*, std::vector<TIncidenceEntry>> stores;
    return stores;
}

constexpr std::size_t HeadSlots = MaxIncidencePositions + 1;  // positions 1..10000

bool EnsureArraySizes(TModuleRecord* m) {
    try {
        if (m->RowHeads.size() < HeadSlots) m->RowHeads.resize(HeadSlots, 0);
        if (m->ColumnHeads.size() < HeadSlots) m->ColumnHeads.resize(HeadSlots, 0);
        if (m->ColumnFlags.size() < HeadSlots) m->ColumnFlags.resize(HeadSlots, 0);
        if (m->BlockEnds.size() < HeadSlots) m->BlockEnds.resize(HeadSlots, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    return true;
}


// At most as many entries as the rows' equations can give: each variable operand (two
// words of code) an entry and one for its guess variable, each INTEGRALVALUE read and
// each variable a routine reads through $COMMON one. The store takes room for them at
// once (room that is not written costs no memory), so that it is not copied as it
// grows, and the fill-in of the factorisation mostly finds room left.
std::size_t MostEntries(const TModuleRecord* m, int32_t n) {
    std::size_t most = 1;  // handle 0
    int32_t rows = 0;
    for (const TEquationRecord* e = m->FirstEquation; e && rows < n; e = e->Next) {
        if (e->IsConstant != 0) continue;
        ++rows;
        most += e->Tokens.size() + e->IntegralValueReads.size();
        for (const TCallRecord* call = e->CallRecords; call; call = call->Next) {
            const int32_t k = call->Kind;
            if (k < 1 || k > RoutineTableSize || !RoutineTable[k] || !RoutineTable[k]->UsesCommon) continue;
            for (const TParamRecord* p = RoutineTable[k]->Params; p; p = p->Next) most += p->Number < 0 ? 1 : 0;
        }
    }
    return most;
}

// Step 1: one row per unsolved equation with an entry for each unknown it uses.
bool BuildIncidenceLists(TModuleRecord* m, int32_t n) {
    try {
        IncidenceEntries(m).reserve(MostEntries(m, n));
    } catch (const std::bad_alloc&) {
        // Without the room the store grows as entries come.
    }
    std::fill(m->RowHeads.begin(), m->RowHeads.end(), 0);
    std::fill(m->ColumnHeads.begin(), m->ColumnHeads.end(), 0);
    // Marks are cleared per row only for the variables that row set, which leaves
    // every solve-list mark clear at the start of each row.
    for (int32_t i = 1; i <= m->NumSolve && i < static_cast<int32_t>(m->SolveList.size()); ++i)
        if (TVariableRecord* v = VariableAt(m, m->SolveList[i])) v->InRow = 0;
    std::vector<int32_t> marked;
    int32_t row = 0;
    TEquationRecord* equation = nullptr;
    bool ok = true;

    auto add = [&](int32_t index) {
        TVariableRecord* v = VariableAt(m, index);
        if (!v || v->SolvePos <= 0 || v->SolvePos > n || v->InRow) return;
        if (!NewIncidenceEntry(m, row, v->SolvePos, index, equation)) {
            ok = false;
            return;
        }
        v->InRow = 1;
        marked.push_back(index);
    };

    for (TEquationRecord* e = m->FirstEquation; e && ok; e = e->Next) {
        if (e->IsConstant != 0) continue;
        // Equations beyond the unknowns get no row (the counts differ; nothing is
        // solved then, but the Debug window still wants the blocks).
        if (row >= n) continue;
        ++row;
        equation = e;
        for (int32_t index : marked)
            if (TVariableRecord* v = VariableAt(m, index)) v->InRow = 0;
        marked.clear();

        ForEachVariableOperand(e->Tokens, [&](int32_t index) {
            add(index);
            if (TVariableRecord* v = VariableAt(m, index); v && v->GuessVar > 0 && ok) add(v->GuessVar);
            return ok;
        }, true);
        for (int32_t index : e->IntegralValueReads) {
            if (!ok) break;
            add(index);
        }
        // Routines that read main-program variables through $COMMON make the
        // equation depend on them too.
        for (TCallRecord* call = e->CallRecords; call && ok; call = call->Next) {
            const int32_t k = call->Kind;
            if (k < 1 || k > RoutineTableSize) continue;
            TRoutineRecord* routine = RoutineTable[k];
            if (!routine || !routine->UsesCommon) continue;
            for (TParamRecord* p = routine->Params; p && ok; p = p->Next)
                if (p->Number < 0) add(-p->Number);
        }
    }
    for (int32_t index : marked)
        if (TVariableRecord* v = VariableAt(m, index)) v->InRow = 0;
    return ok;
}

// Step 2, one search (recursive in its description, on an explicit stack here, for
// chains of thousands of equations): from column target, the first row of the column
// that is not matched goes to position target; otherwise a matched row r whose column
// r is unvisited is searched the same way and, on success, also handed to target.
// lookahead[c] skips the front of column c's list that is known to hold matched rows
// only: a row, once at a matched position, never leaves the matched positions, so the
// first unmatched entry is the same as with a scan from the head.
//
// The searches read each column's rows, in list order, from one contiguous copy
// (columnRows[columnStart[c]..columnStart[c + 1]-1]), not from the entries. The rows
// there are those the equations were built in: positionOf maps one to the position
// the searches have moved it to, and rowAt back, so an exchange of two rows costs two
// array elements instead of a walk through both rows' entries. A column counts as
// visited by the search for target when visitedBy holds target.
struct TMatchingState {
    std::vector<uint8_t> matched;    // per position
    std::vector<int32_t> lookahead;  // per column: an index into columnRows
    std::vector<int32_t> visitedBy;  // per column
    std::vector<int32_t> columnStart, columnRows;
    std::vector<int32_t> rowAt;      // per position: the row built there
    std::vector<int32_t> positionOf; // per row as built: its position
    struct Frame {
        int32_t column;
        int32_t next;    // next index of the recursive step in columnRows; -1 before that step
        int32_t viaRow;  // the row whose column this frame's child searches
    };
    std::vector<Frame> stack;

    void Exchange(int32_t a, int32_t b) {
        std::swap(rowAt[a], rowAt[b]);
        positionOf[rowAt[a]] = a;
        positionOf[rowAt[b]] = b;
    }
};

// s.stack holds a frame for every column, as a search visits each column once at
// most: the frames stay where they are while the search goes deeper.
bool AugmentMatching(TMatchingState& s, int32_t target) {
    TMatchingState::Frame* stack = s.stack.data();
    const int32_t* columnStart = s.columnStart.data();
    const int32_t* rows = s.columnRows.data();
    const uint8_t* matched = s.matched.data();
    int32_t* lookahead = s.lookahead.data();
    int32_t* positionOf = s.positionOf.data();
    int32_t* visitedBy = s.visitedBy.data();
    int32_t depth = 0;
    stack[0] = {target, -1, 0};
    visitedBy[target] = target;
    while (depth >= 0) {
        TMatchingState::Frame& f = stack[depth];
        const int32_t end = columnStart[f.column + 1];
        int32_t next = f.next;
        if (next == -1) {
            int32_t k = lookahead[f.column];
            while (k < end && matched[positionOf[rows[k]]]) ++k;
            lookahead[f.column] = k;
            if (k < end) {
                s.Exchange(positionOf[rows[k]], target);
                // Unwind: each searching level hands its row over to the target.
                for (int32_t d = depth - 1; d >= 0; --d) s.Exchange(stack[d].viaRow, target);
                return true;
            }
            next = columnStart[f.column];
        }
        int32_t child = 0;
        while (next < end) {
            const int32_t r = positionOf[rows[next++]];
            if (visitedBy[r] != target) {
                child = r;
                break;
            }
        }
        f.next = next;
        if (child) {
            f.viaRow = child;
            visitedBy[child] = target;
            stack[++depth] = {child, -1, 0};
        } else {
            --depth;
        }
    }
    return false;
}

// Step 2: every diagonal position i in turn gets a row with an entry in column i
// when an augmenting search finds one; a position without stays so (its block fails
// when solved). The rows then move to their positions.
bool MatchDiagonal(TModuleRecord* m, int32_t n) {
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    TMatchingState s;
    if (!AllocateArray(s.matched, n + 1) || !AllocateArray(s.lookahead, n + 1) ||
        !AllocateArray(s.visitedBy, n + 1) || !AllocateArray(s.columnStart, n + 2) ||
        !AllocateArray(s.rowAt, n + 1) || !AllocateArray(s.positionOf, n + 1) || !AllocateArray(s.stack, n + 1))
        return false;
    std::size_t entries = 0;
    for (int32_t c = 1; c <= n; ++c)
        for (int32_t h = m->ColumnHeads[c]; h; h = E[h].NextInColumn) ++entries;
    if (!AllocateArray(s.columnRows, entries)) return false;
    int32_t k = 0;
    for (int32_t c = 1; c <= n; ++c) {
        s.columnStart[c] = k;
        for (int32_t h = m->ColumnHeads[c]; h; h = E[h].NextInColumn)
            if (const int32_t r = E[h].Row; r >= 1 && r <= n) s.columnRows[k++] = r;
    }
    s.columnStart[n + 1] = k;
    for (int32_t i = 1; i <= n; ++i) {
        s.rowAt[i] = s.positionOf[i] = i;
        s.lookahead[i] = s.columnStart[i];
    }
    std::fill(m->ColumnFlags.begin(), m->ColumnFlags.begin() + n + 1, 0);
    for (int32_t target = 1; target <= n; ++target)
        if (AugmentMatching(s, target)) s.matched[target] = 1;
    // s.positionOf serves as the old heads now.
    for (int32_t r = 1; r <= n; ++r) s.positionOf[r] = m->RowHeads[r];
    for (int32_t i = 1; i <= n; ++i) {
        m->RowHeads[i] = s.positionOf[s.rowAt[i]];
        for (int32_t h = m->RowHeads[i]; h; h = E[h].NextInRow) E[h].Row = i;
    }
    return true;
}

// Step 3: strongly connected components of the graph position v -> column w of each
// entry of row v, closed in solving order. The label merging of the search keeps its
// groups contiguous on the node stack, so a stack of group bottoms stands in for the
// per-node labels and a merge costs no more than the groups it joins. output[k] is
// the position that comes (k+1)-th in block order.
bool FindBlocks(TModuleRecord* m, int32_t n, std::vector<int32_t>& output) {
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    std::vector<int32_t> nodeStack, pathStack, bottoms, stackPos, nextEntry;
    std::vector<int8_t> state;  // 0 unvisited, 1 on the node stack, -1 done
    if (!AllocateArray(stackPos, n + 1) || !AllocateArray(nextEntry, n + 1) ||
        !AllocateArray(state, n + 1))
        return false;
    try {
        nodeStack.reserve(n);
        pathStack.reserve(n);
        bottoms.reserve(n);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    m->BlockCount = 0;
    m->BlockEnds[0] = 0;
    int32_t done = 0;
    int32_t nextStart = 1;

    auto open = [&](int32_t v) {
        state[v] = 1;
        stackPos[v] = static_cast<int32_t>(nodeStack.size());
        nodeStack.push_back(v);
        pathStack.push_back(v);
        bottoms.push_back(stackPos[v]);
        nextEntry[v] = m->RowHeads[v];
    };

    while (done < n) {
        if (pathStack.empty()) {
            while (nextStart <= n && state[nextStart] != 0) ++nextStart;
            if (nextStart > n) break;
            open(nextStart);
        }
        const int32_t v = pathStack.back();
        if (const int32_t h = nextEntry[v]) {
            nextEntry[v] = E[h].NextInRow;
            const int32_t w = E[h].Column;
            if (w == v || w < 1 || w > n) continue;
            if (state[w] == 0) {
                open(w);
            } else if (state[w] == 1) {
                while (bottoms.back() > stackPos[w]) bottoms.pop_back();
            }
            continue;
        }
        if (bottoms.back() == stackPos[v]) {
            bottoms.pop_back();
            output[done++] = v;
            state[v] = -1;
            for (int32_t k = static_cast<int32_t>(nodeStack.size()) - 1; k > stackPos[v]; --k) {
                output[done++] = nodeStack[k];
                state[nodeStack[k]] = -1;
            }
            nodeStack.resize(stackPos[v]);
            ++m->BlockCount;
            m->BlockEnds[m->BlockCount] = static_cast<int16_t>(done);
        }
        pathStack.pop_back();
    }
    return true;
}

// Step 4: block numbers of the equations and of the variables (first block in block
// order that uses the variable).
void AssignBlockNumbers(TModuleRecord* m, const std::vector<int32_t>& output) {
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    for (int32_t i = 1; i <= m->NumVariables && i < static_cast<int32_t>(m->Variables.size()); ++i)
        if (m->Variables[i]) m->Variables[i]->BlockNumber = 0;
    // An equation that no block takes (no row, or an empty one) must not keep the
    // number of an earlier analysis.
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next)
        if (e->IsConstant == 0) e->BlockNumber = 0;
    for (int32_t b = 1; b <= m->BlockCount; ++b) {
        for (int32_t k = m->BlockEnds[b - 1] + 1; k <= m->BlockEnds[b]; ++k) {
            for (int32_t h = m->RowHeads[output[k - 1]]; h; h = E[h].NextInRow) {
                if (E[h].Equation) E[h].Equation->BlockNumber = b;
                if (TVariableRecord* v = VariableAt(m, E[h].VarIndex); v && v->BlockNumber < 1)
                    v->BlockNumber = static_cast<int16_t>(b);
            }
        }
    }
}

// Step 5: block b occupies rows and columns BlockEnds[b-1]+1..BlockEnds[b].
void PermuteRowsAndColumns(const std::vector<int32_t>& output) {
    PermuteRows(output);
    PermuteColumns(output);
}

// Step 6: a block's rows lose the entries of columns outside the block; those
// variables are known by the time the block is solved.
void DropOutsideEntries(TModuleRecord* m, int32_t n) {
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    std::vector<int32_t> blockOf(n + 1, 0);
    for (int32_t b = 1; b <= m->BlockCount; ++b)
        for (int32_t k = m->BlockEnds[b - 1] + 1; k <= m->BlockEnds[b]; ++k) blockOf[k] = b;
    for (int32_t r = 1; r <= n; ++r) {
        int32_t* link = &m->RowHeads[r];
        while (*link) {
            TIncidenceEntry& e = E[*link];
            if (e.Column < 1 || e.Column > n || blockOf[e.Column] != blockOf[r]) {
                e.Row = 0;  // freed: unlinked from both lists
                *link = e.NextInRow;
            } else {
                link = &e.NextInRow;
            }
        }
    }
    for (int32_t c = 1; c <= n; ++c) {
        int32_t* link = &m->ColumnHeads[c];
        while (*link) {
            TIncidenceEntry& e = E[*link];
            if (e.Row == 0) {
                e.Column = 0;
                *link = e.NextInColumn;
            } else {
                link = &e.NextInColumn;
            }
        }
    }
}

// Deals the entries of the lists fromHeads[1..n], taken in turn, out to the ends of
// the lists toHeads[1..n] their ToKey names: each of these then holds its entries in
// the order of the lists they came from. tails has room for n + 1.
template <int32_t TIncidenceEntry::*FromNext, int32_t TIncidenceEntry::*ToNext, int32_t TIncidenceEntry::*ToKey>
void DealOut(std::vector<TIncidenceEntry>& E, const std::vector<int32_t>& fromHeads, std::vector<int32_t>& toHeads,
             std::vector<int32_t>& tails, int32_t n) {
    for (int32_t k = 1; k <= n; ++k) toHeads[k] = tails[k] = 0;
    for (int32_t f = 1; f <= n; ++f)
        for (int32_t h = fromHeads[f]; h; h = E[h].*FromNext) {
            const int32_t k = E[h].*ToKey;
            (tails[k] ? E[tails[k]].*ToNext : toHeads[k]) = h;
            tails[k] = h;
        }
    for (int32_t k = 1; k <= n; ++k)
        if (tails[k]) E[tails[k]].*ToNext = 0;
}

// Every row list of 1..n in ascending column order and every column list in
// ascending row order, as SortIncidenceLists leaves them, when every entry of these
// lists lies in rows and columns 1..n (as after the steps before): the entries are
// dealt out column by column to the ends of their rows, then row by row to the ends
// of their columns. A position holds at most one entry of a list, so the order is
// the sorted one.
bool RelinkInOrder(TModuleRecord* m, int32_t n) {
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    std::vector<int32_t> tails;
    try {
        tails.assign(static_cast<std::size_t>(n) + 1, 0);
    } catch (const std::bad_alloc&) {
        return false;  // the lists are sorted one by one instead
    }
    DealOut<&TIncidenceEntry::NextInColumn, &TIncidenceEntry::NextInRow, &TIncidenceEntry::Row>(
        E, m->ColumnHeads, m->RowHeads, tails, n);
    DealOut<&TIncidenceEntry::NextInRow, &TIncidenceEntry::NextInColumn, &TIncidenceEntry::Column>(
        E, m->RowHeads, m->ColumnHeads, tails, n);
    return true;
}

// True when order[0..last-first] is a permutation of first..last.
bool IsPermutationOfRange(const std::vector<int32_t>& order, int32_t first, int32_t last) {
    if (static_cast<int32_t>(order.size()) < last - first + 1) return false;
    std::vector<uint8_t> seen(last - first + 1, 0);
    for (int32_t k = 0; k <= last - first; ++k) {
        const int32_t o = order[k];
        if (o < first || o > last || seen[o - first]) return false;
        seen[o - first] = 1;
    }
    return true;
}

bool ValidRange(const TModuleRecord* m, int32_t& first, int32_t& last) {
    if (!HasIncidenceLists(m)) return false;
    first = m->BlockFirst;
    last = m->BlockLast;
    const int32_t limit = static_cast<int32_t>(std::min(m->RowHeads.size(), m->ColumnHeads.size())) - 1;
    return first >= 1 && first <= last && last <= limit;
}

}  // namespace

// A store's place in the map holds until it is erased.
TLastIncidenceStore LastIncidenceStore;

std::vector<TIncidenceEntry>& LookUpIncidenceEntries(const TModuleRecord* module) {
    TLastIncidenceStore& last = LastIncidenceStore;
    if (!last.Store || last.Module != module) last = {module, &EntryStores()[module]};
    std::vector<TIncidenceEntry>& store = *last.Store;
    if (store.empty()) store.resize(1);  // handle 0 is "none"
    return store;
}

bool AllocateIncidenceArrays(TModuleRecord* module) {
    if (!module) return false;
    if (TakeSimulatedAllocationFailure()) {
        ReportOutOfMemory();
        return false;
    }
    // New heads: whatever a store under this address held is unreachable now.
    if (module->RowHeads.empty()) {
        EntryStores().erase(module);
        LastIncidenceStore = {};
    }
    return EnsureArraySizes(module);
}

int32_t NewIncidenceEntry(TModuleRecord* module, int32_t row, int32_t column, int32_t varIndex,
                          TEquationRecord* equation) {
    if (!module || row < 1 || column < 1 || row >= static_cast<int32_t>(module->RowHeads.size()) ||
        column >= static_cast<int32_t>(module->ColumnHeads.size()))
        return 0;
    if (TakeSimulatedAllocationFailure()) {
        ReportOutOfMemory();
        return 0;
    }
    std::vector<TIncidenceEntry>& E = IncidenceEntries(module);
    try {
        E.push_back({.Row = row,
                     .Column = column,
                     .NextInRow = module->RowHeads[row],
                     .NextInColumn = module->ColumnHeads[column],
                     .VarIndex = varIndex,
                     .Equation = equation});
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    const int32_t h = static_cast<int32_t>(E.size()) - 1;
    module->RowHeads[row] = h;
    module->ColumnHeads[column] = h;
    return h;
}

std::string VariableDisplayName(const std::string& name) {
    if (name.empty() || name[0] != '@') return name;
    const std::size_t slash = name.find('\\');
    if (slash == std::string::npos || slash < 2 || slash > 10) return name;
    std::size_t module = 0;
    for (std::size_t i = 1; i < slash; ++i) {
        if (name[i] < '0' || name[i] > '9') return name;
        module = module * 10 + static_cast<std::size_t>(name[i] - '0');
    }
    if (module >= ModuleList.size() || !ModuleList[module]) return name;
    const std::string rest = name.substr(slash + 1);
    const std::size_t dot = rest.find('.');
    const std::string shown = dot == std::string::npos ? rest : rest.substr(dot + 1);
    return shown + " in module " + ModuleList[module]->Name;
}

void ResetVariableToGuess(int32_t index) {
    TModuleRecord* m = CurrentModule;
    TVariableRecord* v = VariableAt(m, index);
    if (!v || v->IsString) return;
    if (TVariableRecord* s = VariableAt(m, v->LowerVar)) v->Lower = s->Value;
    if (TVariableRecord* s = VariableAt(m, v->UpperVar)) v->Upper = s->Value;
    if (TVariableRecord* s = VariableAt(m, v->GuessVar)) v->Guess = s->Value;
    v->Value = v->Guess;
    // Written so that a guess that is not a number fails as well.
    if (v->Guess < v->Lower || !(v->Guess <= v->Upper)) {
        ErrorCode = ErrGuessOutsideBounds;
        SetMessageParam(1, VariableDisplayName(v->Name));
        m->LastEquation = nullptr;
    }
}

void ResetToGuessValues() {
    TCurrentModuleScope current(CurrentModule);
    for (TModuleRecord* m : ModuleList) {
        if (!m) continue;
        current.Set(m);
        const int32_t count = std::min<int32_t>(m->NumSolve, static_cast<int32_t>(m->SolveList.size()) - 1);
        for (int32_t i = 1; i <= count && ErrorCode <= 0; ++i) ResetVariableToGuess(m->SolveList[i]);
        if (ErrorCode > 0) break;
    }
}

void FreeIncidenceLists() {
    for (TModuleRecord* m : ModuleList) {
        if (!HasIncidenceLists(m)) continue;
        std::fill(m->RowHeads.begin(), m->RowHeads.end(), 0);
        std::fill(m->ColumnHeads.begin(), m->ColumnHeads.end(), 0);
    }
    // Stores of modules that are gone go as well.
    EntryStores().clear();
    LastIncidenceStore = {};
    MakeMainModuleCurrent();
}

void AnalyzeStructure() {
    if (CurrentModule && CurrentModule->NumSolve >= MaxIncidencePositions + 1) {
        SetError(ErrTooManyEquations);
        ShowMessageDialog(MessageText, mkError, true);
        return;
    }
    FreeIncidenceLists();
    // The main program always carries the structure.
    if (MainModule && !HasIncidenceLists(MainModule) && !AllocateIncidenceArrays(MainModule)) return;
    {
        TCurrentModuleScope current(CurrentModule);
        for (TModuleRecord* m : ModuleList) {
            if (!HasIncidenceLists(m)) continue;
            current.Set(m);
            AnalyzeModuleStructure();
            if (ErrorCode > 0) break;
        }
    }
    MakeMainModuleCurrent();
}

void AnalyzeModuleStructure() {
    TModuleRecord* m = CurrentModule;
    if (!HasIncidenceLists(m)) return;
    const int32_t n = std::max<int32_t>(0, m->NumSolve);
    if (n > MaxIncidencePositions) {
        SetError(ErrTooManyEquations);
        return;
    }
    if (!EnsureArraySizes(m)) return;
    m->BlockFirst = 1;
    m->BlockLast = static_cast<int16_t>(n);
    m->BlockSize = n;
    m->BlockCount = 0;
    m->BlockEnds[0] = 0;

    std::vector<int32_t> output;
    if (!AllocateArray(output, n)) return;
    if (!BuildIncidenceLists(m, n)) return;
    if (!MatchDiagonal(m, n)) return;
    if (!FindBlocks(m, n, output)) return;
    AssignBlockNumbers(m, output);
    PermuteRowsAndColumns(output);
    if (m->NumEquations == n) DropOutsideEntries(m, n);
    m->BlockSize = n;
    if (!RelinkInOrder(m, n)) SortIncidenceLists();
}

void PermuteRows(const std::vector<int32_t>& order) {
    TModuleRecord* m = CurrentModule;
    int32_t first = 0, last = 0;
    if (!ValidRange(m, first, last) || !IsPermutationOfRange(order, first, last)) return;
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    std::vector<int32_t> heads(last - first + 1);
    for (int32_t i = first; i <= last; ++i) heads[i - first] = m->RowHeads[order[i - first]];
    for (int32_t i = first; i <= last; ++i) {
        m->RowHeads[i] = heads[i - first];
        for (int32_t h = m->RowHeads[i]; h; h = E[h].NextInRow) E[h].Row = i;
    }
}

void PermuteColumns(const std::vector<int32_t>& order) {
    TModuleRecord* m = CurrentModule;
    int32_t first = 0, last = 0;
    if (!ValidRange(m, first, last) || !IsPermutationOfRange(order, first, last)) return;
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    std::vector<int32_t> heads(last - first + 1);
    for (int32_t i = first; i <= last; ++i) heads[i - first] = m->ColumnHeads[order[i - first]];
    for (int32_t i = first; i <= last; ++i) {
        m->ColumnHeads[i] = heads[i - first];
        for (int32_t h = m->ColumnHeads[i]; h; h = E[h].NextInColumn) E[h].Column = i;
    }
}

namespace {

// The length of one row's (or column's) list; sorted becomes false when an entry's
// key, the column (or row) of its entries, is below that of the entry before.
template <int32_t TIncidenceEntry::*Next, int32_t TIncidenceEntry::*Key>
inline int32_t MeasureList(const TIncidenceEntry* E, int32_t head, bool& sorted) {
    int32_t length = 0;
    for (int32_t h = head; h; h = E[h].*Next) {
        ++length;
        if (const int32_t following = E[h].*Next; following && E[following].*Key < E[h].*Key) sorted = false;
    }
    return length;
}

// Puts a list that MeasureList found out of order in the order of its key. A position
// holds at most one entry of a list, so the order is unique. Most lists are in order
// already (every factorisation sorts them again) and are only measured. The others
// mostly hold a few fill-in entries in front of an ordered rest: a short one is put
// in order by insertion where it stands (std::sort's own way with so few), a long one
// is sorted.
template <int32_t TIncidenceEntry::*Next, int32_t TIncidenceEntry::*Key>
void SortList(std::vector<TIncidenceEntry>& E, int32_t& head, int32_t length, std::vector<int32_t>& items) {
    constexpr int32_t ShortList = 16;
    if (length <= ShortList) {
        // head..last is in order; each entry after it goes behind the last one of the
        // front whose key is not above its own.
        int32_t last = head;
        for (int32_t h = E[last].*Next; h; h = E[last].*Next) {
            if (!(E[h].*Key < E[last].*Key)) {
                last = h;
                continue;
            }
            E[last].*Next = E[h].*Next;
            int32_t* link = &head;
            while (!(E[h].*Key < E[*link].*Key)) link = &(E[*link].*Next);
            E[h].*Next = *link;
            *link = h;
        }
        return;
    }
    items.clear();
    for (int32_t h = head; h; h = E[h].*Next) items.push_back(h);
    const auto before = [&](int32_t a, int32_t b) { return E[a].*Key < E[b].*Key; };
    std::sort(items.begin(), items.end(), before);
    int32_t following = 0;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        E[*it].*Next = following;
        following = *it;
    }
    head = following;
}

}  // namespace

void SortIncidenceLists(std::vector<int32_t>* columnLengths) {
    // Each list of the range is sorted where it stands, so entries that reach
    // outside the range (kept when the counts differ) stay in their other lists.
    TModuleRecord* m = CurrentModule;
    int32_t first = 0, last = 0;
    if (!ValidRange(m, first, last)) return;
    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    std::vector<int32_t> items;
    for (int32_t r = first; r <= last; ++r) {
        bool sorted = true;
        const int32_t length = MeasureList<&TIncidenceEntry::NextInRow, &TIncidenceEntry::Column>(E.data(), m->RowHeads[r], sorted);
        if (!sorted) SortList<&TIncidenceEntry::NextInRow, &TIncidenceEntry::Column>(E, m->RowHeads[r], length, items);
    }
    for (int32_t c = first; c <= last; ++c) {
        bool sorted = true;
        const int32_t length = MeasureList<&TIncidenceEntry::NextInColumn, &TIncidenceEntry::Row>(E.data(), m->ColumnHeads[c], sorted);
        if (!sorted) SortList<&TIncidenceEntry::NextInColumn, &TIncidenceEntry::Row>(E, m->ColumnHeads[c], length, items);
        if (columnLengths && static_cast<std::size_t>(c - first) < columnLengths->size())
            (*columnLengths)[static_cast<std::size_t>(c - first)] = length;
    }
}

}  // namespace qel
