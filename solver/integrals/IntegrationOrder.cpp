#include "solver/integrals/IntegrationOrder.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/IntegralCall.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/integrals/Integrals.h"

namespace qel {

namespace {

// The entries (bit k - 1 for entry k) on whose variables a value depends.
using TEntrySet = uint32_t;
TEntrySet EntryBit(int32_t k) { return k > 0 ? TEntrySet{1} << (k - 1) : 0; }

// INTEGRAL's first argument, which the compiler puts before the integrand.
constexpr Extended kIntegralSubCode = SubIntegral;

struct TModuleEntries {
    const TModuleRecord* Module = nullptr;
    int32_t Count = 0;

    // The entry whose integration variable this is, 0 for none.
    int32_t EntryOf(int32_t variable) const {
        for (int32_t k = 1; k <= Count; ++k)
            if (Module->Integrals[static_cast<std::size_t>(k - 1)].Variable == variable) return k;
        return 0;
    }
    // The block that solves the variable, 0 when none does (a value fixed before).
    int32_t BlockOf(int32_t variable) const {
        const TVariableRecord* v = VariableAt(Module, variable);
        return v ? v->BlockNumber : 0;
    }
};

// The operands of an equation's code: variables (Value their index) and constants.
struct TOperand {
    int32_t At = 0;
    TTokenCode Code = 0;
    Extended Value = 0;
};
struct TCode {
    std::vector<TOperand> Operands;
    std::vector<int32_t> IntegralOpcodes;
};

TCode ScanCode(const TEquationRecord& e) {
    TCode code;
    const std::vector<int32_t>& t = e.Tokens;
    std::size_t constant = 0;  // constants are taken from the pool in code order
    for (std::size_t p = 0; p < t.size(); p += OperandHasWord(t[p]) ? 2 : 1) {
        const auto at = static_cast<int32_t>(p);
        if (t[p] == tkConstant) {
            const Extended value = constant < e.Constants.size() ? e.Constants[constant] : BlankValue;
            code.Operands.push_back({at, tkConstant, value});
            ++constant;
        } else if ((t[p] == tkVariable || t[p] == tkImaginaryPart) && p + 1 < t.size()) {
            code.Operands.push_back({at, tkVariable, static_cast<Extended>(t[p + 1])});
        } else if (t[p] == OpcodeIntegral) {
            code.IntegralOpcodes.push_back(at);
        }
    }
    return code;
}

// One INTEGRAL reference of an equation and where its parts lie in the code: the
// sub-code, the integrand, the variable's number and the identifier, then (limits
// form) the limits and the step, each after a separator, then the opcode.
struct TReference {
    int32_t Id = 0;
    int32_t Entry = 0;        // 0 for the table-based form
    int32_t NumberAt = -1;    // the variable's number, a separator and the identifier after it
    int32_t OpcodeAt = -1;
    int32_t IntegrandAt = 0;  // the integrand runs from here to NumberAt - 1
    int32_t Parent = -1;      // the reference whose integrand holds this one
    TEntrySet Depends = 0;    // what its integrand depends on
};

// The references of the equation in the order they were written (their
// identifiers), with their places in the code; false when the code does not show
// them as the compiler puts them.
bool LocateReferences(const TEquationRecord& e, const TCode& code, const TModuleEntries& entries,
                      std::vector<TReference>& refs) {
    const std::vector<TOperand>& ops = code.Operands;
    for (const TIntegralCall* call = e.IntegralCalls; call; call = call->Next) {
        TReference r;
        r.Id = call->Id;
        r.Entry = call->TableBased ? 0 : entries.EntryOf(call->Variable);
        for (std::size_t i = 0; i + 1 < ops.size() && r.NumberAt < 0; ++i) {
            if (ops[i].Code == tkConstant && ops[i + 1].Code == tkConstant && ops[i + 1].At == ops[i].At + 2 &&
                e.Tokens[static_cast<std::size_t>(ops[i].At) + 1] == tkArgSeparator &&
                ops[i].Value == call->Variable && ops[i + 1].Value == call->Id)
                r.NumberAt = ops[i].At;
        }
        if (r.NumberAt < 0) return false;
        refs.push_back(r);
    }
    std::sort(refs.begin(), refs.end(), [](const TReference& a, const TReference& b) { return a.Id < b.Id; });

    // Each opcode closes the latest reference whose variable came before it and
    // that is still open: one inside the limits closes before the outer one.
    std::vector<std::pair<int32_t, int32_t>> events;  // position, reference (-1 for an opcode)
    for (std::size_t i = 0; i < refs.size(); ++i) events.emplace_back(refs[i].NumberAt, static_cast<int32_t>(i));
    for (int32_t at : code.IntegralOpcodes) events.emplace_back(at, -1);
    std::sort(events.begin(), events.end());
    std::vector<int32_t> open;
    for (const auto& [at, i] : events) {
        if (i >= 0) {
            open.push_back(i);
        } else {
            if (open.empty()) return false;
            refs[static_cast<std::size_t>(open.back())].OpcodeAt = at;
            open.pop_back();
        }
    }
    if (!open.empty()) return false;

    // Where each integrand begins: after the code of the references written before
    // it, after the sub-code of the reference that holds it, at its own sub-code.
    for (std::size_t i = 0; i < refs.size(); ++i) {
        TReference& r = refs[i];
        int32_t after = -1;
        for (std::size_t j = 0; j < i; ++j) {
            const TReference& s = refs[j];
            if (s.OpcodeAt < r.NumberAt) after = std::max(after, s.OpcodeAt);
            if (s.IntegrandAt <= r.NumberAt && r.NumberAt < s.NumberAt) r.Parent = static_cast<int32_t>(j);
        }
        if (r.Parent >= 0) after = std::max(after, refs[static_cast<std::size_t>(r.Parent)].IntegrandAt - 1);
        r.IntegrandAt = after + 1;
        for (const TOperand& o : ops) {
            if (o.At > after && o.At < r.NumberAt && o.Code == tkConstant && o.Value == kIntegralSubCode) {
                r.IntegrandAt = o.At + 1;
                break;
            }
        }
    }
    return true;
}

// What one block has found out so far.
struct TBlockState {
    int32_t Block = 0;
    const std::vector<TEntrySet>* PassedOn = nullptr;  // per earlier block: what its values depend on
    TEntrySet SameBlock = 0;                           // what the block's own values depend on
};

TEntrySet OperandDepends(const TOperand& o, const TModuleEntries& entries, const TBlockState& state) {
    const auto variable = static_cast<int32_t>(o.Value);
    if (const int32_t k = entries.EntryOf(variable)) return EntryBit(k);
    const int32_t block = entries.BlockOf(variable);
    if (block == state.Block) return state.SameBlock;
    if (block >= 1 && block < state.Block) return (*state.PassedOn)[static_cast<std::size_t>(block)];
    return 0;
}

// What the equation's value depends on, its integrals' own variables taken out; with
// outside, the entries each of its integrals must run inside are added there.
TEntrySet AnalyzeEquation(const TEquationRecord& e, const TModuleEntries& entries, const TBlockState& state,
                          std::vector<TEntrySet>* outside) {
    const TCode code = ScanCode(e);
    std::vector<TReference> refs;
    if (!LocateReferences(e, code, entries, refs)) {
        // Any operand may lie in any integrand.
        TEntrySet all = 0, integrated = 0;
        for (const TOperand& o : code.Operands)
            if (o.Code == tkVariable) all |= OperandDepends(o, entries, state);
        for (const TIntegralCall* call = e.IntegralCalls; call; call = call->Next) {
            const int32_t k = call->TableBased ? 0 : entries.EntryOf(call->Variable);
            integrated |= EntryBit(k);
            if (outside && k > 0) (*outside)[static_cast<std::size_t>(k)] |= all & ~EntryBit(k);
        }
        return all & ~integrated;
    }

    TEntrySet value = 0;
    for (const TOperand& o : code.Operands) {
        if (o.Code != tkVariable) continue;
        // The innermost integrand that holds the operand.
        int32_t holder = -1;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const TReference& r = refs[i];
            if (r.IntegrandAt <= o.At && o.At < r.NumberAt &&
                (holder < 0 || r.IntegrandAt >= refs[static_cast<std::size_t>(holder)].IntegrandAt))
                holder = static_cast<int32_t>(i);
        }
        (holder >= 0 ? refs[static_cast<std::size_t>(holder)].Depends : value) |= OperandDepends(o, entries, state);
    }
    // Inner references first: an integral's result passes on what its integrand
    // depends on except its own variable.
    for (std::size_t i = refs.size(); i-- > 0;) {
        const TReference& r = refs[i];
        const TEntrySet result = r.Depends & ~EntryBit(r.Entry);
        if (r.Parent >= 0) {
            const TReference& parent = refs[static_cast<std::size_t>(r.Parent)];
            refs[static_cast<std::size_t>(r.Parent)].Depends |= result;
            // As written: an integral inside another's integrand runs inside it.
            if (outside && r.Entry > 0 && parent.Entry != r.Entry)
                (*outside)[static_cast<std::size_t>(r.Entry)] |= EntryBit(parent.Entry);
        } else {
            value |= result;
        }
        if (outside && r.Entry > 0) (*outside)[static_cast<std::size_t>(r.Entry)] |= result;
    }
    return value;
}

}  // namespace

std::vector<int32_t> IntegrationOrder() {
    TModuleRecord* m = CurrentModule;
    if (!m || m->NumIntegrals < 1) return {};
    const TModuleEntries entries{m, std::min<int32_t>(m->NumIntegrals, MaxIntegrationVariables)};
    const int32_t blocks = std::max<int32_t>(m->BlockCount, 0);

    // The equations of each block, blocks in the order they are solved.
    std::vector<std::pair<int32_t, const TEquationRecord*>> byBlock;
    for (const TEquationRecord* e = m->FirstEquation; e; e = e->Next)
        if (e->BlockNumber >= 1 && e->BlockNumber <= blocks) byBlock.emplace_back(e->BlockNumber, e);
    std::stable_sort(byBlock.begin(), byBlock.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<TEntrySet> passedOn(static_cast<std::size_t>(blocks) + 1, 0);
    std::vector<TEntrySet> outside(static_cast<std::size_t>(entries.Count) + 1, 0);
    for (std::size_t first = 0; first < byBlock.size();) {
        std::size_t end = first;
        while (end < byBlock.size() && byBlock[end].first == byBlock[first].first) ++end;
        TBlockState state{byBlock[first].first, &passedOn, 0};
        // The equations of a block feed one another: what the block depends on without
        // its own values first, then with them.
        for (std::size_t i = first; i < end; ++i) state.SameBlock |= AnalyzeEquation(*byBlock[i].second, entries, state, nullptr);
        TEntrySet value = 0;
        for (std::size_t i = first; i < end; ++i) value |= AnalyzeEquation(*byBlock[i].second, entries, state, &outside);
        passedOn[static_cast<std::size_t>(state.Block)] = value;
        first = end;
    }

    // Outer first: each time the first entry in entry order whose outer ones are placed.
    std::vector<int32_t> order;
    TEntrySet placed = 0;
    while (static_cast<int32_t>(order.size()) < entries.Count) {
        int32_t next = 0;
        for (int32_t k = 1; k <= entries.Count && next == 0; ++k) {
            const TEntrySet needed = outside[static_cast<std::size_t>(k)] & ~EntryBit(k);
            if (!(placed & EntryBit(k)) && (needed & ~placed) == 0) next = k;
        }
        if (next == 0) {
            SetError(ErrIntegralsImproperlyNested);  // each would have to run inside the other
            return {};
        }
        order.push_back(next);
        placed |= EntryBit(next);
    }
    return order;
}

}  // namespace qel
