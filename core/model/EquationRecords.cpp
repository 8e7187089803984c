#include "core/model/EquationRecords.h"

#include <algorithm>
#include <new>
#include <utility>
#include "core/compiler/CompileContext.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/IntegralCall.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

constexpr std::size_t kExtendedBytes = 10;
constexpr std::size_t kWordBytes = 4;

// Reserves room for at least count elements. The memory itself grows at least by
// half each time, so that a long list (a SUM of many terms) is built in linear time
// whatever the step of the counted capacity.
template <class T>
void ReserveAtLeast(std::vector<T>& list, std::size_t count) {
    if (list.capacity() >= count) return;
    list.reserve(std::max(count, list.capacity() + list.capacity() / 2));
}

// Makes room for one more element in a list whose capacity is counted in bytes,
// growing it by a fixed step as the stored form does. False when memory runs out.
template <class T>
[[gnu::noinline]] bool GrowCounted(std::vector<T>& list, int32_t& capacityBytes, std::size_t elementBytes,
                                   int32_t growBytes) {
    std::size_t needed = (list.size() + 1) * elementBytes;
    if (capacityBytes < 0) capacityBytes = 0;
    if (needed <= static_cast<std::size_t>(capacityBytes)) {
        try {
            ReserveAtLeast(list, static_cast<std::size_t>(capacityBytes) / elementBytes);
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
            return false;
        }
        return true;
    }
    int32_t grown = capacityBytes;
    while (static_cast<std::size_t>(grown) < needed) grown += growBytes;
    try {
        if (TakeSimulatedAllocationFailure()) throw std::bad_alloc();
        ReserveAtLeast(list, static_cast<std::size_t>(grown) / elementBytes);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    capacityBytes = grown;
    return true;
}

// GrowCounted, with the usual case (the room counted and the memory for it
// reserved, as for nearly every token of a compile) decided here.
template <class T>
inline bool GrowFor(std::vector<T>& list, int32_t& capacityBytes, std::size_t elementBytes, int32_t growBytes) {
    if (capacityBytes >= 0 && (list.size() + 1) * elementBytes <= static_cast<std::size_t>(capacityBytes) &&
        list.capacity() >= static_cast<std::size_t>(capacityBytes) / elementBytes)
        return true;
    return GrowCounted(list, capacityBytes, elementBytes, growBytes);
}

void AppendToChain(TCallRecord*& head, TCallRecord* record) {
    record->Next = nullptr;
    if (!head) {
        head = record;
        return;
    }
    TCallRecord* last = head;
    while (last->Next) last = last->Next;
    last->Next = record;
}

void ChainInto(TCallRecord* TEquationRecord::*chain, TCallRecord* record) {
    if (!record || !CurrentCompile().CurrentEquation) {
        SetError(ErrFunctionStack);
        return;
    }
    AppendToChain(CurrentCompile().CurrentEquation->*chain, record);
}

// Readies a record just made (and not taken over by re-use) for code about to be
// compiled: empty lists with their first room, no chains, solver values not yet
// evaluated. All else has its defaults already; CompiledUnits, set for the re-use
// search, is not kept by code compiled anew.
void PrepareForNewCode(TEquationRecord& eq) {
    eq.CompiledUnits = TUnitSettings{};
    eq.PartKind = 0;
    eq.RealPartTarget = 0;
    eq.ImagPartTarget = 0;
    eq.ConstantCapacity = ConstantGrowBytes;
    eq.StringConstantCapacity = StringConstantGrowBytes;
    eq.TokenCapacity = TokenGrowBytes;
    eq.RawResidual = BlankValue;
    eq.ResidualScale = 0;
    eq.ResidualFloor = 0;
    eq.Residual = BlankValue;
    eq.SingleUnknown = 1;
    eq.FirstVariable = 0;
    eq.Constants.reserve(ConstantGrowBytes / kExtendedBytes);
    eq.StringConstants.reserve(StringConstantGrowBytes / kWordBytes);
    eq.Tokens.reserve(TokenGrowBytes / kWordBytes);
}

// Enters again, in the lists of this compile, what re-used code refers to.
void RegisterReusedCode(const TEquationRecord& eq) {
    if (CurrentRoutine < 1) {
        ForEachVariableOperand(eq.Tokens, [](int32_t index) { RegisterVariableUse(index, ""); }, true);
    } else if (eq.Tokens.size() >= 2 && eq.Tokens[1] == 0 && CurrentRoutine <= RoutineTableSize &&
               RoutineTable[CurrentRoutine]) {
        // The statement assigns the routine's own name (local position 0).
        RoutineTable[CurrentRoutine]->Recompiled = 1;
    }
    // Re-used code registers the integration variables of its INTEGRAL references again.
    for (int32_t index : ListIntegrationVariables(eq.IntegralCalls)) RegisterVariableUse(index, "");
}

}  // namespace

bool AppendToken(TTokenCode code) {
    if (!CurrentCompile().CurrentEquation) return false;
    TEquationRecord& eq = *CurrentCompile().CurrentEquation;
    if (!GrowFor(eq.Tokens, eq.TokenCapacity, kWordBytes, TokenGrowBytes)) return false;
    eq.Tokens.push_back(code);
    return true;
}

bool AppendConstantToPool(Extended value) {
    if (!CurrentCompile().CurrentEquation) return false;
    TEquationRecord& eq = *CurrentCompile().CurrentEquation;
    if (!GrowFor(eq.Constants, eq.ConstantCapacity, kExtendedBytes, ConstantGrowBytes)) return false;
    eq.Constants.push_back(value);
    return true;
}

bool AppendStringConstantToList(int32_t poolIndex) {
    if (!CurrentCompile().CurrentEquation) return false;
    TEquationRecord& eq = *CurrentCompile().CurrentEquation;
    if (!GrowFor(eq.StringConstants, eq.StringConstantCapacity, kWordBytes, StringConstantGrowBytes))
        return false;
    eq.StringConstants.push_back(poolIndex);
    return true;
}

void AddConstant(Extended value) {
    if (AppendConstantToPool(value)) AppendToken(tkConstant);
}

void AddStringConstant(int32_t poolIndex) {
    if (AppendStringConstantToList(poolIndex)) AppendToken(tkStringConstant);
}

TCallRecord* NewCallRecord(int32_t kind, const std::string& name, TCallRecord*& head) {
    TCallRecord* record = NewRecord<TCallRecord>();
    if (!record) {
        SetError(ErrFunctionStack);
        return nullptr;
    }
    record->Name = CutCopy(name, 30);
    record->Kind = kind;
    record->Counts = {0, 0, 0};
    record->Capacity = CallItemGrowBytes;
    record->Items.clear();
    try {
        record->Items.reserve(CallItemGrowBytes / kWordBytes);
    } catch (const std::bad_alloc&) {
        FreeRecord(record);
        SetError(ErrFunctionStack);
        return nullptr;
    }
    record->Next = head;
    head = record;
    return record;
}

void AppendCallItem(TCallRecord* record, int32_t value) {
    if (!record) return;
    if (!GrowFor(record->Items, record->Capacity, kWordBytes, CallItemGrowBytes)) return;
    record->Items.push_back(value);
}

void ChainCallRecord(TCallRecord* record) { ChainInto(&TEquationRecord::CallRecords, record); }

void ChainListRecord(TCallRecord* record) { ChainInto(&TEquationRecord::ListRecords, record); }

void EmitUserFunctionCall() {
    TCompileContext& compile = CurrentCompile();
    TCallRecord* record = compile.PendingCallRecords;
    if (!record || !compile.CurrentEquation) {
        SetError(ErrFunctionStack);
        return;
    }
    compile.PendingCallRecords = record->Next;
    ChainCallRecord(record);
    AppendToken(tkUserFunction);
}

int32_t ReuseCompiledEquation(const std::string& text) {
    TCompileContext& compile = CurrentCompile();
    if (!compile.CurrentEquation) return 0;
    TEquationRecord* previous = nullptr;
    for (TEquationRecord* candidate = compile.ReusableEquations; candidate; candidate = candidate->Next) {
        if (candidate->Text.empty() || candidate->Text != text || !(candidate->CompiledUnits == UnitSettings)) {
            previous = candidate;
            continue;
        }
        if (previous) {
            previous->Next = candidate->Next;
        } else {
            compile.ReusableEquations = candidate->Next;
        }
        // The new record takes over text, pools, code, objects and chains; the old
        // record keeps nothing, so freeing it frees only the record itself.
        *compile.CurrentEquation = std::move(*candidate);
        *candidate = TEquationRecord{};
        FreeRecord(candidate);
        RegisterReusedCode(*compile.CurrentEquation);
        compile.CurrentEquation->IsConstant = 0;
        return 1;
    }
    return 0;
}

int32_t NewEquation(const std::string& text, int32_t line) {
    TCompileContext& compile = CurrentCompile();
    TEquationRecord* eq = NewRecord<TEquationRecord>();
    if (!eq) return 0;  // ErrOutOfMemory already given
    compile.CurrentEquation = eq;
    eq->CompiledUnits = UnitSettings;
    int32_t reused = 0;
    if (!compile.CompileWithoutReuse) reused = ReuseCompiledEquation(text);
    if (!reused) {
        PrepareForNewCode(*eq);
        SolutionAvailable = 0;
    }

    TModuleRecord* module = CurrentModule;
    if (compile.CompileWithoutReuse) {
        compile.RepeatedEquation = eq;
    } else if (module && module->LastEquation) {
        module->LastEquation->Next = eq;
    } else if (CurrentRoutine < 1) {
        if (module) module->FirstEquation = eq;
    } else if (CurrentRoutine <= RoutineTableSize && RoutineTable[CurrentRoutine]) {
        RoutineTable[CurrentRoutine]->FirstEquation = eq;
    }

    if (CurrentRoutine < 1) {
        if (compile.CompilingModule == 0) {
            compile.MainHasEquations = 1;
        } else if (module) {
            module->EquationsStarted = 1;
        }
    }

    compile.CurrentPropertyObject = nullptr;
    eq->Line = line;
    eq->Next = nullptr;
    eq->TextStart = compile.EquationTextStart;
    eq->TextEnd = compile.EquationTextEnd + 1;
    eq->FromInclude = compile.IncludeFileCompiling;
    eq->IncludeEntry = compile.IncludedLine.Entry;
    eq->IncludeLine = compile.IncludedLine.Line;
    if (!compile.CompileWithoutReuse && module) module->LastEquation = eq;
    return reused;
}

void FreeUnusedEquations() {
    TEquationRecord* unused = CurrentCompile().ReusableEquations;
    CurrentCompile().ReusableEquations = nullptr;
    if (!unused) return;
    if (CurrentModule && CurrentModule->FirstEquation == unused) CurrentModule->FirstEquation = nullptr;
    DisposeEquationChain(unused);
}

bool CodeHasToken(const std::vector<TTokenCode>& code, TTokenCode wanted) {
    for (std::size_t p = 0; p < code.size(); p += OperandHasWord(code[p]) ? 2 : 1)
        if (code[p] == wanted) return true;
    return false;
}

}  // namespace qel
