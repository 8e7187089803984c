// Creation, lookup and disposal of modules, routines and equation chains, and the
// two resets of the compiled model.
#include "core/model/ModelStore.h"
#include "core/model/ArrayFirstElements.h"
#include "core/text/TextCase.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"
#include "core/base/Handles.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/model/IntegralCall.h"
#include "core/model/LookupFiles.h"
#include "core/base/ModelEvents.h"

namespace qel {

namespace {

constexpr int32_t NameChars = 30;
constexpr int32_t ModuleCallKind = -20;
constexpr int32_t CallItemBytes = 200;
// Module indices are int16 in the records and in documents.
constexpr std::size_t MaxModules = 32767;

// The number of variable slots that may be read: NumVariables within the array.
int32_t VariableCount(const TModuleRecord& m) {
    // Slot 0 is unused, so a table of 10,001 slots allows 10,000 variables and an unallocated one
    // allows none. A stored count of -5 then gives 0 and one of 12,000 gives 10,000, which keeps
    // loops up to the result inside Variables.
    const int32_t slots = m.Variables.empty() ? 0 : static_cast<int32_t>(m.Variables.size()) - 1;
    return std::clamp<int32_t>(m.NumVariables, 0, slots);
}

// Calls f for the variables in ascending number and skips null slots, so f can take a reference
// without testing it.
template <class F>
void ForEachVariable(TModuleRecord& m, F f) {
    const int32_t n = VariableCount(m);
    for (int32_t i = 1; i <= n; ++i)
        if (m.Variables[i]) f(*m.Variables[i]);
}

// Variables 1..10,000, the name hash 0..12,000 and the used and solve lists.
bool AllocateVariableTable(TModuleRecord& m) {
    // When one of the four allocations fails, the earlier ones stay in the record;
    // AllocateListedModule deletes the record and frees them with it.
    try {
        m.Variables.assign(MaxVariablesPerModule + 1, nullptr);
        m.NameHash.assign(NameHashSlots + 1, 0);
        m.UsedList.assign(MaxVariablesPerModule + 1, 0);
        m.SolveList.assign(MaxVariablesPerModule + 1, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    return true;
}

// A module's or routine's own call record: no counts, room for fifty items.
TCallRecord* NewOwnCallRecord(const std::string& name, int32_t kind) {
    TCallRecord* record = NewRecord<TCallRecord>();
    if (!record) return nullptr;
    record->Name = CutCopy(name, NameChars);
    record->Kind = kind;
    record->Capacity = CallItemBytes;
    try {
        // 200 bytes at 4 bytes an item make 50. Only capacity is reserved, so Items.size() is
        // still 0.
        record->Items.reserve(CallItemBytes / sizeof(int32_t));
    } catch (const std::bad_alloc&) {
        delete record;
        ReportOutOfMemory();
        return nullptr;
    }
    return record;
}

// Library modules survive the resets unless the program is exiting; the main
// program is never a library module.
bool ModuleIsDisposable(const TModuleRecord* m) {
    return m == MainModule || !m->IsLibrary || DisposeLibraries;
}

// Nothing may keep pointing at an equation that is being freed.
void ForgetEquation(const TEquationRecord* e) {
    // The tail pointers are cleared, not moved back to the preceding statement. Code that frees
    // just the last equation of a chain and then appends must find the new tail itself.
    if (ErrorEquation == e) ErrorEquation = nullptr;
    for (TModuleRecord* m : ModuleList)
        if (m && m->LastEquation == e) m->LastEquation = nullptr;
    // Covers a main program that does not stand in ModuleList.
    if (MainModule && MainModule->LastEquation == e) MainModule->LastEquation = nullptr;
}

void DisposePropertyObjects(TFluidObject*& first) {
    while (first) {
        TFluidObject* object = first;
        // The head moves on before Done runs. If Done throws, the object is still deleted and the
        // loop goes on with the next one, at the cost of a beep.
        first = object->Next;
        try {
            object->Done();
        } catch (...) {
            ThrottledBeep();
        }
        delete object;
    }
}

void DisposeExpansions(TExpansionRecord*& first) {
    while (first) {
        TExpansionRecord* next = first->Next;
        delete first;
        first = next;
    }
}

void DisposeCommentChain(TCommentSpan*& first) {
    while (first) {
        TCommentSpan* next = first->Next;
        delete first;
        first = next;
    }
}

// Module references held by compiled code follow the modules when the list is packed.
void RemapModuleReferences(TEquationRecord* e, const std::vector<int32_t>& newPosition) {
    for (; e; e = e->Next) {
        // The sign of the reference is kept: when module 5 moves to position 3, -5 becomes -3.
        // Zero and numbers outside the table are left as they are.
        const int32_t ref = std::abs(e->ModuleCall);
        if (ref > 0 && ref < static_cast<int32_t>(newPosition.size()) && newPosition[ref] > 0)
            e->ModuleCall = e->ModuleCall < 0 ? -newPosition[ref] : newPosition[ref];
    }
}

// A new record with its variable table, appended to ModuleList; nullptr (after
// ErrOutOfMemory) when memory runs out.
TModuleRecord* AllocateListedModule() {
    TModuleRecord* m = NewRecord<TModuleRecord>();
    if (!m) return nullptr;
    if (!AllocateVariableTable(*m)) {
        delete m;
        return nullptr;
    }
    try {
        // ModuleList owns the record once push_back has succeeded; until then each failure has to
        // delete it here.
        ModuleList.push_back(m);
    } catch (const std::bad_alloc&) {
        delete m;
        ReportOutOfMemory();
        return nullptr;
    }
    return m;
}

}  // namespace

TModuleRecord* CreateMainModule() {
    // An earlier store is destroyed first, so that the main program lands at position 0 of an
    // empty list. Its Index of 0 and the module loops that start at 1 depend on that.
    if (MainModule || !ModuleList.empty()) DestroyModelStore();
    TModuleRecord* m = AllocateListedModule();
    if (!m) return nullptr;
    m->Name = CutCopy(LoadMessageText(MsgMainProgramName), NameChars);
    m->UpperName = UpperCaseAscii(m->Name);
    m->NumInputs = 0;
    m->NumOutputs = 0;
    m->Index = 0;
    m->SavedValues.fill(BlankValue);
    MainModule = m;
    CurrentModule = m;
    return m;
}

TModuleRecord* NewModuleRecord() {
    if (ModuleList.size() >= MaxModules) {
        ReportOutOfMemory();
        return nullptr;
    }
    TModuleRecord* m = AllocateListedModule();
    if (!m) return nullptr;
    m->IsLibrary = 0;
    m->IsUsed = 0;
    m->HeaderHasColon = 1;
    m->IsInstanced = 0;
    // The record is already in the list, so its own position is size - 1; the first module made
    // after the main program gets 1.
    m->Index = static_cast<int16_t>(ModuleList.size() - 1);
    m->CallerIndex = 0;
    m->NumVariables = 0;
    m->Flags.fill(0);
    m->Numbers.fill(0);
    m->Values.fill(BlankValue);
    m->LibraryFile = LoadMessageText(MsgMainProgramName);
    m->FirstEquation = nullptr;
    m->LastEquation = nullptr;
    m->NumCalls = 0;
    m->NumUsed = 0;
    m->NumSolve = 0;
    m->BlockCount = 0;
    m->BlockFirst = 0;
    m->BlockLast = 0;
    m->SavedValues.fill(BlankValue);
    m->IsDefined = 0;
    m->NumIntegrals = 0;
    m->CallRecord = nullptr;
    return m;
}

TModuleRecord* FindOrCreateModule(const std::string& name) {
    // The name is cut before it is compared, so two names that agree in their first 30 characters,
    // ASCII case aside, mean the same module.
    const std::string key = UpperCaseAscii(CutCopy(name, NameChars));
    // Starts behind the main program, so a module that bears its name is not taken for it.
    for (std::size_t i = 1; i < ModuleList.size(); ++i) {
        TModuleRecord* m = ModuleList[i];
        if (!m || m->UpperName != key) continue;
        // A library module met again outside a load keeps its solved state.
        if (!(m->IsLibrary && !LoadingFile))
            ForEachVariable(*m, [](TVariableRecord& v) { v.SolvePos = 0; });
        if (m->CallRecord) m->CallRecord->Counts[2] = 0;
        return m;
    }
    TModuleRecord* m = NewModuleRecord();
    if (!m) return nullptr;
    m->FirstLine = 0;
    m->LastLine = 32766;
    m->NumIntegrals = 0;
    // A module first met while a file loads becomes a library module, which lets it survive later
    // resets.
    m->IsLibrary = LoadingFile;
    m->NumSolve = 0;
    // The MODULE header sets the names again; set here so that the module can be found
    // by its name before that.
    m->Name = CutCopy(name, NameChars);
    m->UpperName = key;
    // If this allocation fails, CallRecord stays null and the module is returned all the same, so
    // users of the field must test it, as the search above does.
    m->CallRecord = NewOwnCallRecord(name, ModuleCallKind);
    return m;
}

void DisposeModuleVariables(TModuleRecord* module) {
    if (!module) return;
    // Every slot, not only 1..NumVariables: a count read from a damaged document must
    // not leave records behind.
    for (TVariableRecord*& v : module->Variables) {
        delete v;
        v = nullptr;
    }
    module->NumVariables = 0;
    module->NumUsed = 0;
    module->NumSolve = 0;
    // The tables are emptied but keep their size, so the module can take new variables without
    // another allocation.
    std::fill(module->NameHash.begin(), module->NameHash.end(), int16_t{0});
    ForgetArrayFirstElements(module);
}

TCurrentModuleScope::TCurrentModuleScope(TModuleRecord* module) : saved_(CurrentModule) { CurrentModule = module; }

TCurrentModuleScope::~TCurrentModuleScope() {
    // The saved module may have been freed while the scope was open. Its pointer is therefore only
    // compared with MainModule and the list entries, not followed; when it is found nowhere, the
    // main program becomes current. A saved null is put back as null.
    const bool inModel = !saved_ || saved_ == MainModule ||
                         std::find(ModuleList.begin(), ModuleList.end(), saved_) != ModuleList.end();
    CurrentModule = inModel ? saved_ : MainModule;
}

void TCurrentModuleScope::Set(TModuleRecord* module) { CurrentModule = module; }

void MakeMainModuleCurrent() { CurrentModule = MainModule; }

// Frees the variables, the call record and the record, but neither the equations nor the module's
// place in ModuleList. The equation chain must be gone before the call, and the caller has to
// clear or drop the list entry afterwards.
void DisposeModuleRecord(TModuleRecord* module) {
    if (!module) return;
    DisposeModuleVariables(module);
    DisposeCallChain(module->CallRecord);
    if (CurrentModule == module) CurrentModule = nullptr;
    if (MainModule == module) MainModule = nullptr;
    delete module;
}

// Frees the disposable modules behind the main program and renumbers the survivors. The equations
// of the modules to be freed must already be disposed of, as ResetModel and DestroyModelStore do
// beforehand.
void DisposeModules() {
    const std::size_t count = ModuleList.size();
    if (count <= 1) return;
    for (std::size_t i = 1; i < count; ++i) {
        TModuleRecord* m = ModuleList[i];
        if (m && ModuleIsDisposable(m)) {
            DisposeModuleRecord(m);
            ModuleList[i] = nullptr;
        }
    }
    // Pack, keeping the order, and give every survivor its new position as its index,
    // so that a module made later never shares an index with a surviving one.
    std::vector<int32_t> newPosition(count, 0);
    // With modules 1 to 4 and module 2 freed, newPosition becomes 0, 1, 0, 2, 3, and the list
    // shrinks to four entries with the main program.
    std::size_t next = 1;
    for (std::size_t i = 1; i < count; ++i) {
        if (!ModuleList[i]) continue;
        newPosition[i] = static_cast<int32_t>(next);
        ModuleList[next++] = ModuleList[i];
    }
    ModuleList.resize(next);
    for (std::size_t i = 1; i < ModuleList.size(); ++i) {
        TModuleRecord* m = ModuleList[i];
        m->Index = static_cast<int16_t>(i);
        // A caller that was freed, or an index beyond the old list, becomes 0; zero and negative
        // values stay as they are.
        const int32_t caller = m->CallerIndex;
        if (caller > 0)
            m->CallerIndex = static_cast<int16_t>(caller < static_cast<int32_t>(count) ? newPosition[caller] : 0);
    }
    // Runs after the packing, because newPosition has to be complete before the references in
    // surviving modules and routines can be translated.
    for (TModuleRecord* m : ModuleList)
        if (m) RemapModuleReferences(m->FirstEquation, newPosition);
    for (int32_t i = 1; i <= RoutineTableSize; ++i)
        if (RoutineTable[i]) RemapModuleReferences(RoutineTable[i]->FirstEquation, newPosition);
    // DisposeModuleRecord clears CurrentModule when it frees that very module; the main program
    // then takes its place.
    if (!CurrentModule) CurrentModule = MainModule;
}

void DisposeCallChain(TCallRecord*& first) {
    while (first) {
        TCallRecord* next = first->Next;
        delete first;
        first = next;
    }
}

// Frees one equation and advances the handle to the next, so the handle can be a chain's head or
// the Next field of the statement before, and the chain stays linked. Repeated calls on one handle
// free the whole chain, which is how DisposeEquationChain works.
void DisposeEquation(TEquationRecord*& handle) {
    TEquationRecord* e = handle;
    if (!e) return;
    handle = e->Next;
    ForgetCompiledEquation(e);
    // An exception from one of the disposers ends in a beep; the record is still taken out of the
    // global pointers and deleted below.
    try {
        e->Text.clear();
        DisposeIfTargets(e->IfTargets);
        e->Tokens = {};
        e->Constants = {};
        e->StringConstants = {};
        DisposeCallChain(e->ListRecords);
        DisposeCallChain(e->CallRecords);
        DisposePropertyObjects(e->PropertyObjects);
        DisposeIntegralCalls(e->IntegralCalls);
        // The other chain disposers take a reference and clear the field themselves; this one
        // received only a copy of the pointer.
        e->IntegralCalls = nullptr;
        DisposeExpansions(e->Expansions);
    } catch (...) {
        ThrottledBeep();
    }
    ForgetEquation(e);
    delete e;
}

// Frees the pair and the ELSE statement it owns. WhenTrue and WhenFalse are not followed, since
// they carry no ownership. The ELSE statement's Next is cut before it is disposed of, because the
// statement after the IF belongs to the main chain. DisposeEquation and this function call each
// other, so ELSE statements that hold an IF of their own are freed too.
void DisposeIfTargets(TIfTargets*& targets) {
    if (!targets) return;
    TEquationRecord* owned = targets->OwnedElse;
    targets->OwnedElse = nullptr;
    if (owned) {
        owned->Next = nullptr;
        DisposeEquation(owned);
    }
    delete targets;
    targets = nullptr;
}

void DisposeEquationChain(TEquationRecord*& first) {
    while (first) DisposeEquation(first);
}

void DisposeParamChain(TParamRecord*& first) {
    while (first) {
        TParamRecord* next = first->Next;
        delete first;
        first = next;
    }
}

void DisposeRoutine(int32_t i) {
    if (i < 1 || i > RoutineTableSize) return;
    TRoutineRecord* r = RoutineTable[i];
    if (!r) return;
    DisposeEquationChain(r->FirstEquation);
    DisposeParamChain(r->Params);
    DisposeParamChain(r->SavedParams);
    delete r->LibraryFile;
    r->LibraryFile = nullptr;
    r->Locals.clear();  // the entries belong to the parameter chain
    delete r->HelpFile;
    r->HelpFile = nullptr;
    DisposeCallChain(r->CallRecord);
    delete r;
    RoutineTable[i] = nullptr;
}

void DisposeRoutines() {
    // The count is clamped so that a value out of range cannot lead the loop outside the table.
    const int32_t used = std::clamp<int32_t>(RoutineCount, 0, RoutineTableSize);
    for (int32_t i = 1; i <= used; ++i) {
        TRoutineRecord* r = RoutineTable[i];
        if (r && (!r->IsLibrary || DisposeLibraries)) DisposeRoutine(i);
    }
    int32_t next = 1;
    // Closes the gaps in order: if routines 1 and 3 survive, 3 moves to slot 2 and RoutineCount
    // becomes 2. The whole table is scanned, so a survivor beyond the old count is moved and
    // counted as well.
    for (int32_t i = 1; i <= RoutineTableSize; ++i) {
        if (!RoutineTable[i]) continue;
        TRoutineRecord* r = RoutineTable[i];
        // Emptied before the store, because next can equal i; in the other order a routine already
        // in its place would be erased.
        RoutineTable[i] = nullptr;
        RoutineTable[next++] = r;
    }
    RoutineCount = next - 1;
}

// Replaces the kept list with the spans of the current list that have either Kept flag set, in
// their old order, and deletes the others. The previous kept list is freed first, so a span
// survives only one call unless it is put in CommentList again.
void RecycleCommentList() {
    DisposeCommentChain(KeptCommentList);
    TCommentSpan* keptTail = nullptr;
    TCommentSpan* span = CommentList;
    while (span) {
        TCommentSpan* next = span->Next;
        if (span->Kept[0] || span->Kept[1]) {
            // The span itself moves to the kept list; nothing to allocate.
            span->Next = nullptr;
            if (keptTail) keptTail->Next = span;
            else KeptCommentList = span;
            keptTail = span;
        } else {
            delete span;
        }
        span = next;
    }
    CommentList = nullptr;
    CommentListTail = nullptr;
}

bool CodeUsesLookupFiles(const std::vector<int32_t>& tokens) {
    for (int32_t code : LookupFunctionCodes)
        if (CodeHasToken(tokens, code)) return true;
    return false;
}

// Frees the files not marked Kept and relinks the rest in their old order. LookupFiles is set only
// after the loop, so until then it may point at a freed record.
void DisposeLookupFiles(bool recompileUsers) {
    TLookupFile* keptHead = nullptr;
    TLookupFile* keptTail = nullptr;
    TLookupFile* file = LookupFiles;
    while (file) {
        TLookupFile* next = file->Next;
        if (file->Kept) {
            file->Next = nullptr;
            if (keptTail) keptTail->Next = file;
            else keptHead = file;
            keptTail = file;
        } else {
            FreeLookupFile(file);
        }
        file = next;
    }
    LookupFiles = keptHead;
    if (recompileUsers && CurrentModule) {
        // Clearing Text marks an equation to be compiled again, while its tokens stay in place.
        // Only the current module's chain is searched.
        for (TEquationRecord* e = CurrentModule->FirstEquation; e; e = e->Next)
            if (CodeUsesLookupFiles(e->Tokens)) e->Text.clear();
    }
}

// Rises by one at each ClearCompiledCode, so a changed value shows that code was cleared in
// between.
uint32_t CompiledCodeClearings = 0;

// Drops routines and equations but keeps the modules and their variables with values, guesses and
// limits; only solve positions, array indices and saved values return to their defaults. Library
// modules are passed over unless DisposeLibraries is set.
void ClearCompiledCode() {
    ++CompiledCodeClearings;
    DisposeRoutines();
    RaiseModelEvent(ModelEvent::CompiledCodeCleared);
    for (TModuleRecord* m : ModuleList) {
        if (!m || !ModuleIsDisposable(m)) continue;
        DisposeEquationChain(m->FirstEquation);
        m->LastEquation = nullptr;
        ForEachVariable(*m, [](TVariableRecord& v) {
            v.SolvePos = 0;
            v.ArrayIndex = ArrayIndexUnknown;
        });
        m->SavedValues.fill(BlankValue);
    }
}

// Returns the store to an empty document while the main program's record itself stays allocated.
// Equation chains go before DisposeModules, which does not free them, and the settings are put
// back only after the records are gone.
void ResetModel() {
    const SettingsChangeScope settings;
    // The windows let go of the old model before its records go.
    RaiseModelEvent(ModelEvent::ModelResetting);
    RecycleCommentList();
    DisposeModuleVariables(MainModule);
    DisposeLookupFiles(false);
    for (TModuleRecord* m : ModuleList) {
        if (!m || !ModuleIsDisposable(m)) continue;
        DisposeEquationChain(m->FirstEquation);
        m->LastEquation = nullptr;
    }
    DisposeRoutines();
    DisposeModules();
    Printing = 0;

    RegressionDialogGeometry = TRegressionDialogGeometry{};
    ResultWindowKind = 1;
    SolveTableOptions.UpdateGuesses = 1;
    SolveTableOptions.UseDiagramInput = 1;
    BlockSolverRestart = 0;
    DocumentSaved = 1;
    ErrorCode = 0;
    SolutionAvailable = 0;
    EquationsCompiled = 0;
    SetCalculationMode(TCalculationMode::Plain);
    if (MainModule) {
        MainModule->NumIntegrals = 0;
        MainModule->LastEquation = nullptr;
    }
    for (std::size_t kind = 1; kind < PrintStates.size(); ++kind) PrintStates[kind] = -1;
    UnitSettings = DefaultUnitSettings;
    // A new document starts in the default algebra: only its own $COMPLEX directive
    // (or a document's mark) turns complex mode on, never the document before it.
    Preferences.ComplexMode = DefaultPreferences.ComplexMode;
    if (MainModule) MainModule->ComplexMode = Preferences.ComplexMode;
    // Raised once the settings and the main program hold the new document's defaults, so listeners
    // already see the finished state.
    RaiseModelEvent(ModelEvent::NewModel);

    // A surviving library module may still be current here, and DisposeModules replaces only a
    // null CurrentModule.
    CurrentModule = MainModule;
}

// Frees the whole store, with library modules, library routines and kept lists. DisposeLibraries
// is held at 1 so that the shared disposers spare nothing for being a library.
void DestroyModelStore() {
    const TRunFlagScope disposeLibraries(DisposeLibraries, 1);
    // Equations go while the module records still exist, because ForgetEquation reads each module
    // in ModuleList for every equation freed.
    for (TModuleRecord* m : ModuleList)
        if (m) DisposeEquationChain(m->FirstEquation);
    RoutineCount = RoutineTableSize;  // every slot, whatever the count says
    DisposeRoutines();
    DisposeModules();
    // Remembered here because DisposeModuleRecord clears MainModule when it frees that record.
    TModuleRecord* main = MainModule;
    for (TModuleRecord* m : ModuleList)
        if (m) DisposeModuleRecord(m);
    if (main && std::find(ModuleList.begin(), ModuleList.end(), main) == ModuleList.end()) {
        DisposeEquationChain(main->FirstEquation);
        DisposeModuleRecord(main);
    }
    ModuleList.clear();
    MainModule = nullptr;
    CurrentModule = nullptr;
    RoutineTable.fill(nullptr);
    RoutineCount = 0;
    DisposeCommentChain(CommentList);
    CommentListTail = nullptr;
    DisposeCommentChain(KeptCommentList);
    // Kept files go too, unlike in DisposeLookupFiles. The global serves as the cursor and so ends
    // as null.
    while (LookupFiles) {
        TLookupFile* next = LookupFiles->Next;
        FreeLookupFile(LookupFiles);
        LookupFiles = next;
    }
    ErrorEquation = nullptr;
}

}  // namespace qel
