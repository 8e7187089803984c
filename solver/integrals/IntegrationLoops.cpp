#include "solver/integrals/IntegrationLoops.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <string>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/NumberFormat.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/integrals/Integrals.h"
#include "solver/integrals/IntegrationOrder.h"

namespace qel {

namespace {

constexpr int32_t kUnsetBlock = 32766;
constexpr int32_t kAllBlocksTo = 32766;
// Placeholders until the first evaluation of a reference gives the real limits.
constexpr Extended kPlaceholderUpper = 2.0L;
constexpr Extended kPlaceholderStep = 3.0L;
// An output row is reached a little before its exact abscissa.
constexpr Extended kRowSlack = 1E-5L;

int32_t EntryCount(const TModuleRecord* m) {
    if (!m || m->NumIntegrals < 0) return 0;
    return std::min<int32_t>(m->NumIntegrals, MaxIntegrationVariables);
}

void Widen(TIntegralEntry& entry, int32_t block) {
    if (entry.FirstBlock == kUnsetBlock || block < entry.FirstBlock) entry.FirstBlock = block;
    if (entry.LastBlock == kUnsetBlock || block > entry.LastBlock) entry.LastBlock = block;
}

// Every equation-based reference along the variable, in chain order (so the one that
// controls the step comes last): found once for an integration, so that each step
// visits these calls and not every equation of the model.
std::vector<TIntegralCall*> ReferencesAlong(TModuleRecord* m, int32_t variable) {
    std::vector<TIntegralCall*> references;
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next)
        for (TIntegralCall* call = e->IntegralCalls; call; call = call->Next)
            if (!call->TableBased && call->Variable == variable) references.push_back(call);
    return references;
}

bool Failed() { return ErrorCode >= 1; }

// The equation that holds a reference, as the messages name it.
std::string EquationOf(TModuleRecord* m, const TIntegralCall* wanted) {
    for (const TEquationRecord* e = m->FirstEquation; e; e = e->Next)
        for (const TIntegralCall* call = e->IntegralCalls; call; call = call->Next)
            if (call == wanted) return IntegralEquationShown(e);
    return {};
}

// Steps that stood at the smallest step with their halves still apart may leave the
// result further off than the control promises elsewhere (HalveAbove of the
// integral): said when the estimated error of all the steps exceeds that. A warning:
// the value is shown all the same.
void WarnStepsTooCoarse(TModuleRecord* m, const TIntegralEntry& entry, const std::vector<TIntegralCall*>& references) {
    if (ErrorCode != 0) return;  // an earlier warning keeps its place
    for (const TIntegralCall* call : references) {
        if (!ControlsItsStep(*call, entry)) continue;
        const Extended size = std::fabs(call->Integral);
        const Extended error = std::fabs(call->EstimatedError);
        if (call->CoarseSteps == 0 || !(error > IntegrationSettings.HalveAbove * size)) continue;
        const TVariableRecord* v = VariableAt(m, entry.Variable);
        SetMessageParam(1, v ? VariableDisplayName(v->Name) : std::string());
        SetMessageParam(2, EquationOf(m, call));
        SetMessageParam(3, size > 0 ? FormatNumber(error / size, TNumberFormat{FormatExponential, 1})
                                    : FormatNumber(error, TNumberFormat{FormatAutomatic, 4}));
        MessageText = LoadMessageText(MsgIntegralStepsTooCoarse);
        ErrorCode = WarnComposed;
        ErrorEquation = nullptr;
        return;
    }
}

void ReportStepTooSmall(Extended smallest) {
    SetMessageParam(1, FormatNumber(smallest, TNumberFormat{FormatAutomatic, 4}));
    SetError(ErrIntegrationStepTooSmall);
}

// The smallest step that still moves the variable near x, for the message.
void ReportStepLostInPrecision(const TIntegralEntry& entry) {
    const Extended scale = std::max({std::fabs(entry.StepStart), std::fabs(entry.Upper), std::fabs(entry.Lower)});
    ReportStepTooSmall(std::max(scale * 2 * LDBL_EPSILON, LDBL_MIN));
}

// The step the references gave, checked against the range before the first step: false
// (ErrIntegrationStepTooSmall, with the smallest step the range allows) for a step of 0
// or no number, or one needing more than MaxIntegrationPoints points. A step pointing
// away from the upper limit is turned round by the loop, so its size alone counts. An
// empty range takes one point whatever the step.
bool StepFitsRange(const TIntegralEntry& entry) {
    const Extended range = entry.Upper - entry.Lower;
    if (range == 0) return true;
    const Extended steps = entry.Step != 0 ? std::fabs(range / entry.Step) : 0;  // no division by 0
    if (steps > 0 && steps <= MaxIntegrationPoints - 1) return true;    // also false for no number
    ReportStepTooSmall(range / (MaxIntegrationPoints - 1));
    return false;
}

// Blocks of the integration's range that only read the Integral table (INTEGRALVALUE)
// and that nothing solved along the integration needs: solved once the integration is
// over, when the rows they may read have been written.
std::vector<int32_t> deferredBlocks;
// Loops running, nested ones (a module solved inside an equation) counted too.
int32_t loopsRunning = 0;

std::vector<int32_t> TableReadersToDefer(TModuleRecord* m, int32_t first, int32_t last) {
    std::set<int32_t> readers;
    auto inRange = [&](const TEquationRecord* e) { return e->BlockNumber >= first && e->BlockNumber <= last; };
    for (const TEquationRecord* e = m->FirstEquation; e; e = e->Next)
        if (!e->IntegralValueReads.empty() && inRange(e)) readers.insert(e->BlockNumber);
    if (readers.empty()) return {};
    auto neededBy = [&](const TEquationRecord* e, int32_t index) {
        const TVariableRecord* v = VariableAt(m, index);
        if (v && v->BlockNumber != e->BlockNumber) readers.erase(v->BlockNumber);
    };
    for (const TEquationRecord* e = m->FirstEquation; e && !readers.empty(); e = e->Next) {
        if (!inRange(e)) continue;
        ForEachVariableOperand(e->Tokens, [&](int32_t index) { neededBy(e, index); });
        for (int32_t index : e->IntegralValueReads) neededBy(e, index);
    }
    // The columns of the Integral table are written at every point.
    for (int32_t k = 0; k < EntryCount(m); ++k)
        for (int32_t index : m->Integrals[static_cast<std::size_t>(k)].Columns)
            if (const TVariableRecord* v = VariableAt(m, index)) readers.erase(v->BlockNumber);
    return {readers.begin(), readers.end()};
}

// The solve's SolveBlockRange without the deferred blocks.
void SolveIntegratedBlocks(TBlockSolve& solve, int32_t from, int32_t last) {
    int32_t start = from;
    for (int32_t d : deferredBlocks) {
        if (d < start || d > last) continue;
        if (d > start) solve.SolveBlockRange(start, d - 1);
        if (Failed()) return;
        start = d + 1;
    }
    if (start <= last) solve.SolveBlockRange(start, last);
}

// The row (1-based) that x has reached.
Extended RowReached(Extended x, Extended lower, Extended h) {
    return std::trunc(std::fabs((x - lower) / h) + kRowSlack) + 1;
}

// Variables whose block ranges overlap are integrated together, one inside the other
// in the order of the loops (each group outer first); each outer one takes the block
// range of the ones inside it, so that it solves their blocks at its own points too.
// The groups follow one another in block order.
std::vector<std::vector<int32_t>> NestedGroups(TModuleRecord* m, const std::vector<int32_t>& order) {
    auto entry = [m](int32_t k) -> TIntegralEntry& { return m->Integrals[static_cast<std::size_t>(k - 1)]; };
    std::vector<int32_t> byFirstBlock = order;
    std::stable_sort(byFirstBlock.begin(), byFirstBlock.end(),
                     [&](int32_t a, int32_t b) { return entry(a).FirstBlock < entry(b).FirstBlock; });
    std::vector<std::vector<int32_t>> groups;
    int32_t groupLast = 0;
    for (int32_t k : byFirstBlock) {
        const bool noBlocks = entry(k).LastBlock < entry(k).FirstBlock;
        if (groups.empty() || noBlocks || entry(k).FirstBlock > groupLast) {
            groups.emplace_back();
            groupLast = entry(k).LastBlock;
        } else {
            groupLast = std::max(groupLast, entry(k).LastBlock);
        }
        groups.back().push_back(k);
    }
    auto position = [&order](int32_t k) { return std::find(order.begin(), order.end(), k); };
    for (std::vector<int32_t>& group : groups) {
        std::sort(group.begin(), group.end(), [&](int32_t a, int32_t b) { return position(a) < position(b); });
        for (std::size_t i = group.size() - 1; i-- > 0;) {
            TIntegralEntry& outer = entry(group[i]);
            outer.FirstBlock = std::min(outer.FirstBlock, entry(group[i + 1]).FirstBlock);
            outer.LastBlock = std::max(outer.LastBlock, entry(group[i + 1]).LastBlock);
        }
    }
    return groups;
}

}  // namespace

void WriteIntegralTableRows(int32_t k) {
    TIntegralTableData& table = IntegralTable;
    TModuleRecord* m = CurrentModule;
    TIntegralEntry* entry = IntegralEntryOf(m, k);
    if (!entry || !table.Exists || table.Entry != k || table.Columns.empty() || table.Rows < 1) return;
    auto valueOf = [&](const TIntegralTableColumn& column) {
        const TVariableRecord* v = VariableAt(m, column.Variable);
        return v ? v->Value : BlankValue;
    };
    auto writable = [&](const TIntegralTableColumn& column, int32_t row) {
        return row >= 1 && row <= table.Rows && static_cast<std::size_t>(row) < column.Values.size();
    };
    const Extended x = entry->Current;

    if (x == entry->Lower) {
        for (TIntegralTableColumn& column : table.Columns) {
            column.LastValue = valueOf(column);
            if (writable(column, 1)) column.Values[1] = column.LastValue;
        }
        entry->OutputRow = 1;  // INTEGRALVALUE reads from here on
        return;
    }
    auto keepLastValues = [&] {
        for (TIntegralTableColumn& column : table.Columns) column.LastValue = valueOf(column);
    };
    const Extended h = entry->OutputStep;
    if (!(h != 0)) {
        keepLastValues();  // no output step, no rows
        return;
    }
    const Extended x0 = table.Columns.front().LastValue;
    Extended newRow = RowReached(x, entry->Lower, h);
    const Extended oldRow = RowReached(x0, entry->Lower, h);
    // At the upper limit, a last row that the previous point came within a tenth of a
    // step of is written too. Only there: written earlier, it would be extrapolated from
    // a point short of the limit while the integration still goes on to reach it.
    if (x == entry->Upper && std::fabs(entry->Upper - x0) < std::fabs(h) / 10 && oldRow == newRow) newRow += 1;
    // A point that is no number writes nothing; rows beyond the table are cut off below.
    if (!std::isfinite(newRow) || !std::isfinite(oldRow) || oldRow == newRow) {
        keepLastValues();
        return;
    }
    const int32_t first = static_cast<int32_t>(std::clamp<Extended>(oldRow + 1, 1, table.Rows + 1));
    const int32_t last = static_cast<int32_t>(std::clamp<Extended>(newRow, 0, table.Rows));
    for (int32_t n = first; n <= last; ++n) {
        entry->OutputRow = n;
        const Extended xn = (n - 1) * h + entry->Lower;
        const Extended rowX0 = table.Columns.front().LastValue;
        for (TIntegralTableColumn& column : table.Columns) {
            const Extended v = valueOf(column);
            const Extended w = column.LastValue;
            // Interpolated in either direction of the integration; only a point that
            // has not moved takes its value as it is.
            const Extended cell = (n == 1 || x == rowX0) ? v : w + (v - w) * (xn - rowX0) / (x - rowX0);
            if (writable(column, n)) column.Values[static_cast<std::size_t>(n)] = cell;
            column.LastValue = cell;
        }
    }
}

void IntegrateOverVariable(TBlockSolve& solve, const std::vector<int32_t>& order, std::size_t at, int32_t from) {
    TModuleRecord* m = CurrentModule;
    if (at >= order.size()) return;
    const int32_t k = order[at];
    TIntegralEntry* entry = IntegralEntryOf(m, k);
    if (!entry) return;
    TVariableRecord* variable = VariableAt(m, entry->Variable);
    if (!variable) {
        SetError(ErrIntegralsImproperlyNested);
        return;
    }
    const std::vector<TIntegralCall*> references = ReferencesAlong(m, entry->Variable);
    for (TIntegralCall* call : references) ClearIntegralCall(*call);
    entry->Current = entry->Lower;
    SolveIntegratedBlocks(solve, from, entry->LastBlock);
    if (Failed()) return;
    // The first solve must have reached the references: they set the limits. One that
    // the solve does not reach leaves the placeholders, which are no integration.
    bool reached = false;
    for (const TIntegralCall* call : references) reached = reached || call->Evaluations > 0;
    if (!reached) {
        SetError(ErrIntegralsImproperlyNested);
        return;
    }
    if (!StepFitsRange(*entry)) return;

    bool goOn = true;
    while (goOn) {
        solve.PollAbort();
        if (Failed()) return;
        // Steps too many to finish in time end like any calculation past its limit.
        if (solve.TimeExceeded()) {
            SetError(ErrTimeExceeded);
            return;
        }
        // The dialog shows the integration variables; its throttled redraw also takes
        // the Abort click.
        solve.Step();
        variable->Value = entry->Current;
        if (at + 1 < order.size()) {
            IntegrateOverVariable(solve, order, at + 1, from);
            if (Failed()) return;
        }
        SolveIntegratedBlocks(solve, from, entry->LastBlock);
        solve.PollAbort();  // a point left half solved is no step
        if (Failed()) return;
        WriteIntegralTableRows(k);
        for (TIntegralCall* call : references) CompleteIntegrationStep(*call);
        // Steps the controlling reference took back are taken back by every reference
        // along the variable, so that all of them integrate over the same steps.
        const TIntegralCall* controller = nullptr;
        for (const TIntegralCall* call : references)
            if (ControlsItsStep(*call, *entry)) controller = call;
        const bool redo = entry->VariableStep && entry->Redo && controller;
        if (redo)
            for (TIntegralCall* call : references)
                if (call != controller) TakeBackSteps(*call, entry->Redo);

        entry->StepStart = redo ? controller->TStart : entry->Current;
        if (entry->VariableStep) entry->Step = (entry->Upper - entry->Lower) * entry->StepFraction;
        if ((entry->Step < 0) != (entry->Upper - entry->Lower < 0)) entry->Step = -entry->Step;
        const Extended endMargin = IntegrationEndTolerance * std::fabs(entry->Step);
        // A step taken back is taken again from its start with the new step, the last
        // one too.
        entry->Current = entry->StepStart + entry->Step;
        // A point beyond the upper limit, or so near it that the loop would end there,
        // is the limit itself: no sliver of the range is left out.
        if ((entry->Step > 0 && entry->Current > entry->Upper) || (entry->Step < 0 && entry->Current < entry->Upper) ||
            std::fabs(entry->Upper - entry->Current) < endMargin)
            entry->Current = entry->Upper;
        goOn = std::fabs(entry->StepStart - entry->Upper) >= endMargin && entry->Step != 0;
        // A step lost in the variable's precision would repeat the same point forever.
        if (goOn && entry->Current == entry->StepStart) {
            ReportStepLostInPrecision(*entry);
            return;
        }
    }
    WriteIntegralTableRows(k);
    WarnStepsTooCoarse(m, *entry, references);
}

bool IntegrationLoopsRunning() { return loopsRunning > 0; }

void RunIntegrationLoops(TBlockSolve& solve) {
    struct TRunning {
        TRunning() { ++loopsRunning; }
        ~TRunning() { --loopsRunning; }
    } running;
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    const int32_t count = EntryCount(m);

    for (int32_t k = 1; k <= count; ++k) {
        TIntegralEntry& entry = m->Integrals[static_cast<std::size_t>(k - 1)];
        entry.FirstBlock = kUnsetBlock;
        entry.LastBlock = 0;
        if (TVariableRecord* v = VariableAt(m, entry.Variable)) v->Value = entry.Lower;
        entry.OutputRow = 0;
        entry.TablePrepared = 0;
    }

    // Block ranges: the blocks whose equations use the variable or integrate along it.
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next) {
        ForEachVariableOperand(e->Tokens, [&](int32_t index) {
            for (int32_t k = 0; k < count; ++k) {
                TIntegralEntry& entry = m->Integrals[static_cast<std::size_t>(k)];
                if (entry.Variable == index) Widen(entry, e->BlockNumber);
            }
        });
        for (TIntegralCall* call = e->IntegralCalls; call; call = call->Next) {
            if (call->TableBased) continue;
            ClearIntegralCall(*call);
            bool found = false;
            TIntegralEntry* entry = IntegralEntryOf(m, FindIntegrationEntry(*call, call->Variable, found));
            if (!entry) continue;
            TVariableRecord* v = VariableAt(m, entry->Variable);
            entry->Lower = v ? v->Guess : 0;
            entry->Current = entry->Lower;
            if (v) v->Value = entry->Current;
            entry->Upper = kPlaceholderUpper;
            entry->Step = kPlaceholderStep;
            Widen(*entry, e->BlockNumber);
        }
    }
    // The Integral table's columns are solved at every point too.
    for (int32_t k = 0; k < count; ++k) {
        TIntegralEntry& entry = m->Integrals[static_cast<std::size_t>(k)];
        const std::size_t listed = std::min<std::size_t>(entry.Columns.size(), static_cast<std::size_t>(entry.NumColumns) + 1);
        for (std::size_t c = 0; c < listed; ++c) {
            if (const TVariableRecord* v = VariableAt(m, entry.Columns[c]); v && v->BlockNumber > entry.LastBlock)
                entry.LastBlock = v->BlockNumber;
        }
    }
    const std::vector<int32_t> order = IntegrationOrder();
    if (Failed()) return;
    const std::vector<std::vector<int32_t>> groups = NestedGroups(m, order);

    solve.SetIntegrating(true);
    int32_t from = -1;
    for (const std::vector<int32_t>& group : groups) {
        if (Failed()) break;
        const TIntegralEntry& outer = m->Integrals[static_cast<std::size_t>(group.front() - 1)];
        deferredBlocks = TableReadersToDefer(m, std::max(from, 1), outer.LastBlock);
        IntegrateOverVariable(solve, group, 0, from);
        for (int32_t d : deferredBlocks) {
            if (Failed()) break;
            solve.SolveBlockRange(d, d);
        }
        deferredBlocks.clear();
        from = std::max(from, outer.LastBlock + 1);
    }
    solve.SetIntegrating(false);
    // The rows written so far, also those of an integration that stopped part way.
    if (IntegralTable.Exists && IntegralTableChanged) IntegralTableChanged();

    if (m->BlockCount >= from && !Failed()) solve.SolveBlockRange(from, kAllBlocksTo);
}

}  // namespace qel
