/*
 * Tests the life cycle of the global model store: modules, variables, equations, routines, comment
 * spans and lookup files are created, partly disposed, reset and destroyed. The fixture installs
 * recording windows and creates the main module before each test, then destroys the store while
 * those windows are still installed. Helpers build records by hand and link them into the global
 * tables, so the disposal code finds chains to free. Two global flags steer much of the behaviour:
 * LoadingFile marks a new module as library, and DisposeLibraries makes disposal take library
 * entries too. Tests that raise a flag lower it again, because it outlives the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"
#include "core/base/Handles.h"
#include "core/compiler/CompileContext.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "core/model/IntegralCall.h"
#include "core/model/LookupFiles.h"
#include "solver/MinMaxSettings.h"
#include "solver/UncertaintySettings.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

// Records the window requests of the model reset in the order they arrive.
struct WindowLog {
    std::vector<std::string> calls;
};

// Stands in for the main window. The help menu is only a counter, and each deletion lowers it, so
// a caller that asks for the count again sees the effect of its last request.
class RecordingMainWindow : public MainWindowServices {
public:
    explicit RecordingMainWindow(WindowLog& log) : log_(log) {}
    int32_t helpItems = 6;
    int32_t HelpMenuItemCount() override { return helpItems; }
    void DeleteLastHelpMenuItem() override {
        --helpItems;
        log_.calls.push_back("DeleteLastHelpMenuItem");
    }
    void SetSaveMenuCaption(const std::string& c) override { log_.calls.push_back("SaveCaption:" + c); }
    void SetDocumentCaption(const std::string& n) override { log_.calls.push_back("DocumentCaption:" + n); }
    void FreeDebugWindow() override { log_.calls.push_back("FreeDebugWindow"); }

private:
    WindowLog& log_;
};

// Writes to the same log as the main window, which lets one list show the order of calls across
// both windows.
class RecordingEquationWindow : public EquationWindowServices {
public:
    explicit RecordingEquationWindow(WindowLog& log) : log_(log) {}
    void ClearForNewModel() override { log_.calls.push_back("ClearForNewModel"); }

private:
    WindowLog& log_;
};

// Counts the Done calls of the property objects that an equation owns.
int doneCalls = 0;
// The count is kept outside the object because the object is freed together with its equation,
// before the test reads the result.
class CountingFluidObject : public TFluidObject {
public:
    void Done() override { ++doneCalls; }
};

// Owns the log and both recording windows, and offers builders that bypass the compiler, so each
// test controls exactly what the store contains.
class ModelStoreTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        InstallMainWindowServices(&mainWindow_);
        InstallEquationWindowServices(&equationWindow_);
        // A fatal check: without the main module the test bodies would work through null pointers,
        // and a failure in SetUp keeps the body from running.
        ASSERT_NE(CreateMainModule(), nullptr);
        doneCalls = 0;
    }
    // Undoes SetUp in reverse. The store goes first, so whatever the test left in it is freed
    // while the windows are still installed.
    void TearDown() override {
        DestroyModelStore();
        InstallMainWindowServices(nullptr);
        InstallEquationWindowServices(nullptr);
        QelTest::TearDown();
    }

    // Numbers variables from 1, so the first one lands in Variables[1]. SolvePos 3 and ArrayIndex
    // 7 are marks that later tests expect to be either cleared or left alone.
    static TVariableRecord* AddVar(TModuleRecord* m, const std::string& name, Extended value) {
        auto* v = new TVariableRecord;
        v->Name = name;
        v->Value = value;
        v->SolvePos = 3;
        v->ArrayIndex = 7;
        m->Variables[++m->NumVariables] = v;
        // The slot comes from the count, not from the name: the first variable puts 1 into slot 2.
        // This only gives the disposal test nonzero entries that must be cleared.
        m->NameHash[1 + m->NumVariables] = m->NumVariables;
        return v;
    }
    // Appends to the module's chain and keeps FirstEquation and LastEquation in step. LastEquation
    // decides whether the chain is empty, so it must never point to a freed record.
    static TEquationRecord* AddEquation(TModuleRecord* m, const std::string& text) {
        auto* e = new TEquationRecord;
        e->Text = text;
        if (m->LastEquation) m->LastEquation->Next = e;
        else m->FirstEquation = e;
        m->LastEquation = e;
        return e;
    }
    // Builds a routine with parameters, a call record, an equation and, for a library, a file
    // name, so that disposal has one of each to deal with.
    static TRoutineRecord* AddRoutine(int32_t slot, const std::string& name, uint8_t library) {
        auto* r = new TRoutineRecord;
        r->Name = name;
        r->IsLibrary = library;
        r->Params = new TParamRecord{name, name, 0, 0, 0, 0, new TParamRecord};
        // Locals points to the same two records as the Params chain, so freeing them through both
        // would delete each one twice.
        r->Locals = {r->Params, r->Params->Next};
        r->LibraryFile = library ? new std::string("LIB.LIB") : nullptr;
        r->CallRecord = new TCallRecord;
        r->FirstEquation = new TEquationRecord;
        RoutineTable[slot] = r;
        // The count follows the highest slot filled, so tests may fill slots in any order.
        if (slot > RoutineCount) RoutineCount = slot;
        return r;
    }
    // The flag is up only while the module is created, which is what makes it a library module. It
    // is lowered at once so that later calls run as outside a file load.
    static TModuleRecord* LoadLibraryModule(const std::string& name) {
        LoadingFile = 1;
        TModuleRecord* m = FindOrCreateModule(name);
        LoadingFile = 0;
        return m;
    }

    // Declared before the two windows because they hold a reference to it. Members are built in
    // this order and destroyed in reverse, so the log outlives both.
    WindowLog log_;
    RecordingMainWindow mainWindow_{log_};
    RecordingEquationWindow equationWindow_{log_};
};

TEST_F(ModelStoreTest, MainProgramIsEntryZeroWithEmptyTables) {
    ASSERT_EQ(ModuleList.size(), 1u);
    TModuleRecord* m = ModuleList[0];
    EXPECT_EQ(m, MainModule);
    EXPECT_EQ(CurrentModule, MainModule);
    EXPECT_EQ(m->Name, "Main");
    EXPECT_EQ(m->Index, 0);
    EXPECT_EQ(m->NumInputs, 0);
    EXPECT_EQ(m->NumOutputs, 0);
    // Indexes run from 0 to 10000. The helpers here start at 1 and leave entry 0 unused.
    EXPECT_EQ(m->Variables.size(), 10001u);
    ASSERT_EQ(m->NameHash.size(), 12001u);
    // ASSERT stops at the first bad slot; EXPECT could print a message for each of the 12001
    // entries.
    for (int16_t slot : m->NameHash) ASSERT_EQ(slot, 0);
    EXPECT_EQ(m->UsedList.size(), 10001u);
    EXPECT_EQ(m->SolveList.size(), 10001u);
    EXPECT_TRUE(m->StringList.empty());
    EXPECT_TRUE(m->List.empty());
}

// A module's Index equals its position in ModuleList: with the main module at 0, the first new
// record gets 1 and the next gets 2.
TEST_F(ModelStoreTest, NewModuleRecordIsEmptyAndUnusedWithBlankValuesAndTheNextIndex) {
    TModuleRecord* m = NewModuleRecord();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(ModuleList.size(), 2u);
    EXPECT_EQ(ModuleList[1], m);
    EXPECT_EQ(m->Index, 1);
    EXPECT_EQ(m->IsLibrary, 0);
    EXPECT_EQ(m->IsUsed, 0);
    EXPECT_EQ(m->HeaderHasColon, 1);
    EXPECT_EQ(m->IsInstanced, 0);
    EXPECT_EQ(m->CallerIndex, 0);
    EXPECT_EQ(m->NumVariables, 0);
    EXPECT_EQ(m->LibraryFile, "Main");
    EXPECT_EQ(m->FirstEquation, nullptr);
    EXPECT_EQ(m->LastEquation, nullptr);
    EXPECT_EQ(m->NumCalls, 0);
    EXPECT_EQ(m->CallRecord, nullptr);
    EXPECT_EQ(m->IsDefined, 0);
    EXPECT_TRUE(m->RowHeads.empty());
    EXPECT_TRUE(m->BlockEnds.empty());
    EXPECT_EQ(m->NameHash.size(), 12001u);
    for (Extended v : m->Values) EXPECT_EQ(v, BlankValue);
    // SavedValues is used from index 1 to 200.
    for (int i = 1; i <= 200; ++i) ASSERT_EQ(m->SavedValues[i], BlankValue) << i;
    EXPECT_EQ(NewModuleRecord()->Index, 2);
}

TEST_F(ModelStoreTest, NewModuleRecordOutOfMemoryReportsAndLeavesListAlone) {
    // Makes the next allocation fail. The counter goes back to 0 right after the call so that the
    // failure cannot reach later code.
    SimulatedAllocationFailures = 1;
    EXPECT_EQ(NewModuleRecord(), nullptr);
    SimulatedAllocationFailures = 0;
    EXPECT_EQ(ErrorCode, ErrOutOfMemory);
    // The failed record must not leave an entry behind, since list positions serve as module
    // indexes.
    EXPECT_EQ(ModuleList.size(), 1u);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "There is not enough memory to complete this process.  Sorry...");
}

// Each new module gets a call record that holds its name cut to 30 characters, so the 40-character
// name ends after "of_40_". LoadingFile decides IsLibrary, and the new module goes to the end of
// the list.
TEST_F(ModelStoreTest, FindOrCreateModuleMakesAModuleWithItsOwnCallRecord) {
    struct Case {
        uint8_t loading;
        const char* name;
        const char* storedCallName;
    } cases[] = {
        {0, "Pump", "Pump"},
        {1, "Turbine", "Turbine"},
        {0, "A_very_long_module_name_of_40_characters", "A_very_long_module_name_of_40_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingFile = c.loading;
        TModuleRecord* m = FindOrCreateModule(c.name);
        LoadingFile = 0;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(ModuleList.back(), m);
        EXPECT_EQ(m->Index, static_cast<int16_t>(ModuleList.size() - 1));
        EXPECT_EQ(m->IsLibrary, c.loading);
        EXPECT_EQ(m->FirstLine, 0);
        EXPECT_EQ(m->LastLine, 32766);
        EXPECT_EQ(m->NumIntegrals, 0);
        EXPECT_EQ(m->NumSolve, 0);
        ASSERT_NE(m->CallRecord, nullptr);
        EXPECT_EQ(m->CallRecord->Name, c.storedCallName);
        EXPECT_EQ(m->CallRecord->Kind, -20);
        EXPECT_EQ(m->CallRecord->Capacity, 200);
        EXPECT_EQ(m->CallRecord->Counts, (std::array<int32_t, 3>{0, 0, 0}));
        EXPECT_EQ(m->CallRecord->Next, nullptr);
    }
}

// A repeated name in any letter case returns the existing module, ready for another compile: solve
// positions go back to 0, from the helper's 3 as well as from -1. Of the call record's counts only
// the third is cleared, so {4, 5, 6} becomes {4, 5, 0}.
TEST_F(ModelStoreTest, FindOrCreateModuleIgnoresCaseAndResetsSolvePositions) {
    TModuleRecord* pump = FindOrCreateModule("Pump");
    TVariableRecord* a = AddVar(pump, "a", 1);
    TVariableRecord* b = AddVar(pump, "b", 2);
    b->SolvePos = -1;
    pump->CallRecord->Counts = {4, 5, 6};

    EXPECT_EQ(FindOrCreateModule("PUMP"), pump);
    EXPECT_EQ(FindOrCreateModule("pUmP"), pump);
    EXPECT_EQ(ModuleList.size(), 2u);
    EXPECT_EQ(a->SolvePos, 0);
    EXPECT_EQ(b->SolvePos, 0);
    EXPECT_EQ(pump->CallRecord->Counts, (std::array<int32_t, 3>{4, 5, 0}));
}

// Name matching ignores case, so a search that began at entry 0 would return the main program for
// "main". A separate module with index 1 must appear instead.
TEST_F(ModelStoreTest, FindOrCreateModuleNeverMatchesTheMainProgram) {
    TModuleRecord* m = FindOrCreateModule("main");
    EXPECT_NE(m, MainModule);
    EXPECT_EQ(m->Index, 1);
}

// Finding a library module in an ordinary compile must not disturb its solve positions, because
// its code is already compiled. Only a lookup during a file load clears them.
TEST_F(ModelStoreTest, LibraryModuleKeepsSolvePositionsOutsideAFileLoad) {
    TModuleRecord* lib = LoadLibraryModule("LibMod");
    TVariableRecord* v = AddVar(lib, "x", 1);
    v->SolvePos = 4;
    EXPECT_EQ(FindOrCreateModule("libmod"), lib);
    EXPECT_EQ(v->SolvePos, 4);
    LoadingFile = 1;
    EXPECT_EQ(FindOrCreateModule("LIBMOD"), lib);
    LoadingFile = 0;
    EXPECT_EQ(v->SolvePos, 0);
}

// Besides freeing the records, this must null every table entry and clear the hash; a leftover
// entry would lead to a freed variable. A null module is accepted and ignored.
TEST_F(ModelStoreTest, DisposeModuleVariablesEmptiesTheTable) {
    AddVar(MainModule, "x", 1);
    AddVar(MainModule, "y", 2);
    MainModule->NumUsed = 2;
    MainModule->NumSolve = 2;
    DisposeModuleVariables(MainModule);
    EXPECT_EQ(MainModule->NumVariables, 0);
    EXPECT_EQ(MainModule->NumUsed, 0);
    EXPECT_EQ(MainModule->NumSolve, 0);
    for (TVariableRecord* v : MainModule->Variables) ASSERT_EQ(v, nullptr);
    for (int16_t slot : MainModule->NameHash) ASSERT_EQ(slot, 0);
    DisposeModuleVariables(nullptr);
}

// With the user module at 2 gone, the second library moves from 3 to 2. References stored as
// numbers have to follow: ModuleCall 3 becomes 2, and -3 becomes -2 with its sign kept.
// CallerIndex 1 stays, since the first library did not move.
TEST_F(ModelStoreTest, DisposeModulesRenumbersTheSurvivors) {
    TModuleRecord* lib1 = LoadLibraryModule("Lib1");
    TModuleRecord* user = FindOrCreateModule("User");
    TModuleRecord* lib2 = LoadLibraryModule("Lib2");
    ASSERT_EQ(lib1->Index, 1);
    ASSERT_EQ(user->Index, 2);
    ASSERT_EQ(lib2->Index, 3);
    // Compiled code of a library module that calls the second library module.
    TEquationRecord* call = AddEquation(lib1, "call");
    call->ModuleCall = 3;
    TEquationRecord* link = AddEquation(lib1, "link");
    link->ModuleCall = -3;
    lib2->CallerIndex = 1;
    // Points to the module about to be freed, so disposal has to move CurrentModule back to the
    // main module.
    CurrentModule = user;

    DisposeModules();

    ASSERT_EQ(ModuleList.size(), 3u);
    EXPECT_EQ(ModuleList[0], MainModule);
    EXPECT_EQ(ModuleList[1], lib1);
    EXPECT_EQ(ModuleList[2], lib2);
    EXPECT_EQ(lib1->Index, 1);
    EXPECT_EQ(lib2->Index, 2);
    EXPECT_EQ(call->ModuleCall, 2);
    EXPECT_EQ(link->ModuleCall, -2);
    EXPECT_EQ(lib2->CallerIndex, 1);
    EXPECT_EQ(CurrentModule, MainModule);
    // Index 3 is free again after the renumbering, so the next module takes it and index and
    // position still match.
    TModuleRecord* fresh = FindOrCreateModule("Fresh");
    EXPECT_EQ(fresh->Index, 3);
    EXPECT_EQ(ModuleList[3], fresh);
}

TEST_F(ModelStoreTest, DisposeModulesFreesLibraryModulesAtExit) {
    LoadLibraryModule("Lib1");
    FindOrCreateModule("User");
    // With this flag up, library modules go as well, but the main module stays at entry 0.
    DisposeLibraries = 1;
    DisposeModules();
    DisposeLibraries = 0;
    ASSERT_EQ(ModuleList.size(), 1u);
    EXPECT_EQ(ModuleList[0], MainModule);
}

// DisposeEquation frees one equation with the chains hanging from it and moves the caller's
// pointer on to the next equation. Done has to run for both linked property objects before they
// go.
TEST_F(ModelStoreTest, DisposeEquationFreesWhatItOwnsAndAdvances) {
    TEquationRecord* first = AddEquation(MainModule, "x=1");
    TEquationRecord* second = AddEquation(MainModule, "y=2");
    auto* objectA = new CountingFluidObject;
    objectA->Next = new CountingFluidObject;
    first->PropertyObjects = objectA;
    first->CallRecords = new TCallRecord{"f", 0, {}, 200, {1, 2}, new TCallRecord};
    first->ListRecords = new TCallRecord;
    // The jump target is another equation of the module and is not owned. It must survive, since
    // it is also the next equation in the chain.
    first->IfTargets = new TIfTargets{second, nullptr};
    first->Expansions = new TExpansionRecord{"i", "1", "3", "i", new TExpansionRecord};
    // Freed with it (a leak would show under the sanitizer).
    first->IntegralCalls = InitIntegralCall();
    first->IntegralCalls->Next = InitIntegralCall();
    // A global pointer to the equation being freed; it has to become null with it.
    ErrorEquation = first;

    TEquationRecord* handle = first;
    DisposeEquation(handle);

    EXPECT_EQ(handle, second);
    EXPECT_EQ(doneCalls, 2);
    EXPECT_EQ(ErrorEquation, nullptr);
    // The disposal advanced only the local handle. The module's own head must be moved too, or
    // TearDown would free the first equation again.
    MainModule->FirstEquation = second;
    TEquationRecord* none = nullptr;
    DisposeEquation(none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ModelStoreTest, DisposingTheLastEquationClearsLastEquationOfEveryModule) {
    // A library module remembers the main-program equation that called it last.
    TModuleRecord* lib = LoadLibraryModule("Lib");
    TEquationRecord* e = AddEquation(MainModule, "call Lib(1:x)");
    lib->LastEquation = e;
    // Disposal has to search all modules, not just the owner, for a LastEquation that points to
    // the freed record; otherwise the library would keep a dangling pointer.
    DisposeEquationChain(MainModule->FirstEquation);
    EXPECT_EQ(MainModule->FirstEquation, nullptr);
    EXPECT_EQ(MainModule->LastEquation, nullptr);
    EXPECT_EQ(lib->LastEquation, nullptr);
}

// The compile that made an equation keeps pointing at it as its current one; once the
// model is reset, a variable named outside a compile (the diagram's, a macro's) must
// not be noted in the freed record.
TEST_F(ModelStoreTest, ADisposedEquationIsNoCompilesCurrentEquation) {
    TEquationRecord* e = AddEquation(MainModule, "x=1");
    CurrentCompile().CurrentEquation = e;
    CurrentCompile().RepeatedEquation = e;
    DisposeEquationChain(MainModule->FirstEquation);
    EXPECT_EQ(CurrentCompile().CurrentEquation, nullptr);
    EXPECT_EQ(CurrentCompile().RepeatedEquation, nullptr);
    // Naming a variable with no equation at hand must still work and return its number, which is
    // above 0.
    EXPECT_GT(FindOrAddVariable("T2"), 0);
}

// Only slots 2 and 5 hold library routines. They close up to slots 1 and 2 in the same order, and
// all later slots become null.
TEST_F(ModelStoreTest, DisposeRoutinesKeepsLibraryRoutinesInTheirOrder) {
    std::vector<TRoutineRecord*> r;
    for (int i = 1; i <= 6; ++i) r.push_back(AddRoutine(i, "R" + std::to_string(i), i == 2 || i == 5));
    DisposeRoutines();
    EXPECT_EQ(RoutineCount, 2);
    // The vector counts from 0 and the table from 1, so r[1] is the routine from slot 2 and r[4]
    // the one from slot 5.
    EXPECT_EQ(RoutineTable[1], r[1]);
    EXPECT_EQ(RoutineTable[2], r[4]);
    for (int i = 3; i <= RoutineTableSize; ++i) ASSERT_EQ(RoutineTable[i], nullptr) << i;

    DisposeLibraries = 1;
    DisposeRoutines();
    DisposeLibraries = 0;
    EXPECT_EQ(RoutineCount, 0);
    EXPECT_EQ(RoutineTable[1], nullptr);
}

TEST_F(ModelStoreTest, DisposeRoutineIgnoresSlotsOutsideTheTable) {
    AddRoutine(1, "F", 0);
    // Slot 5 is never filled, so it covers the empty case beside the out-of-range numbers. None of
    // them may touch slot 1.
    for (int32_t i : {-1, 0, 201, 5}) DisposeRoutine(i);
    EXPECT_NE(RoutineTable[1], nullptr);
    DisposeRoutine(1);
    EXPECT_EQ(RoutineTable[1], nullptr);
}

// A span is kept when either number of its inner pair is nonzero: the spans at 30 with {1, 0} and
// at 70 with {0, 2} stay, those at 10 and 50 go. The earlier kept list is replaced, so its span at
// 1 vanishes although it is marked too.
TEST_F(ModelStoreTest, RecycleCommentListKeepsOnlyMarkedSpansInOrder) {
    KeptCommentList = new TCommentSpan{1, 2, 0, {1, 0}, nullptr};
    auto* a = new TCommentSpan{10, 20, 0, {0, 0}, nullptr};
    auto* b = new TCommentSpan{30, 40, 1, {1, 0}, nullptr};
    auto* c = new TCommentSpan{50, 60, 0, {0, 0}, nullptr};
    auto* d = new TCommentSpan{70, 80, 0, {0, 2}, nullptr};
    a->Next = b;
    b->Next = c;
    c->Next = d;
    CommentList = a;
    CommentListTail = d;

    RecycleCommentList();

    EXPECT_EQ(CommentList, nullptr);
    EXPECT_EQ(CommentListTail, nullptr);
    std::vector<int32_t> starts;
    for (TCommentSpan* s = KeptCommentList; s; s = s->Next) starts.push_back(s->Start);
    EXPECT_EQ(starts, (std::vector<int32_t>{30, 70}));
}

// Files with Kept set stay loaded and keep their order when the others are unlinked around them,
// here the first and the third. The argument decides whether equations that call a lookup lose
// their text; an equation without such a call keeps its text either way.
TEST_F(ModelStoreTest, DisposeLookupFilesKeepsFilesReadDuringLoads) {
    auto makeFile = [](const char* name, uint8_t kept) {
        auto* f = new TLookupFile;
        f->FileName = name;
        f->Kept = kept;
        f->Columns = new TLookupColumn;
        f->Columns->Values = {1, 2, 3};
        return f;
    };
    TLookupFile* files[] = {makeFile("A.LKT", 0), makeFile("B.LKT", 1), makeFile("C.LKT", 0),
                            makeFile("D.LKT", 1)};
    for (int i = 0; i < 3; ++i) files[i]->Next = files[i + 1];
    LookupFiles = files[0];

    TEquationRecord* lookup = AddEquation(MainModule, "y=lookup('t',1,1)");
    // The word -2 takes the following word as its operand, while -1 stands alone. Read this way,
    // 245 is reached as a code of its own and counts as a lookup call.
    lookup->Tokens = {-2, 1, -1, -1, 4, -1, 4, 245, 7};
    TEquationRecord* plain = AddEquation(MainModule, "x=y");
    // Variable 245: an operand word, not a lookup call.
    plain->Tokens = {-2, 245, -2, 1, 7};

    DisposeLookupFiles(false);
    std::vector<std::string> names;
    for (TLookupFile* f = LookupFiles; f; f = f->Next) names.push_back(f->FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"B.LKT", "D.LKT"}));
    EXPECT_EQ(lookup->Text, "y=lookup('t',1,1)");

    DisposeLookupFiles(true);
    EXPECT_EQ(lookup->Text, "");
    EXPECT_EQ(plain->Text, "x=y");
}

// The codes 244 to 246 count as lookup calls only where a code is expected. After -3, -4, -7 or
// -12 the same numbers are operands and are skipped. A list that ends right after -2 has no
// operand left and must simply yield false.
TEST_F(ModelStoreTest, CodeUsesLookupFilesSeesEachLookupCode) {
    struct Case {
        std::vector<int32_t> tokens;
        bool uses;
    } cases[] = {
        {{-1, 244, 7}, true},
        {{-1, 245, 7}, true},
        {{-1, 246, 7}, true},
        {{-1, 243, 7}, false},
        {{-3, 244, -4, 245, -7, 246, -12, 244, 7}, false},
        {{-2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeUsesLookupFiles(c.tokens), c.uses);
}

// Clears what a compile produced but keeps what the user entered. Variables of the main and user
// modules keep value, guess and limits, while solve position and array index are reset and their
// equations go. The library module keeps its equation and solve position 3.
TEST_F(ModelStoreTest, ClearCompiledCodeKeepsValuesAndLibraryCode) {
    TVariableRecord* x = AddVar(MainModule, "x", 42.5L);
    x->Guess = 3;
    x->Lower = -1;
    TModuleRecord* lib = LoadLibraryModule("Lib");
    TVariableRecord* lx = AddVar(lib, "lx", 7);
    AddEquation(lib, "lx=7");
    TModuleRecord* user = FindOrCreateModule("User");
    TVariableRecord* ux = AddVar(user, "ux", 8);
    AddEquation(user, "ux=8");
    AddEquation(MainModule, "x=42.5");
    MainModule->SavedValues[1] = 5;
    user->SavedValues[200] = 6;
    AddRoutine(1, "UserF", 0);
    AddRoutine(2, "LibF", 1);
    // Filled with 1 so that the blank values expected in entries 1 to 10 can only come from the
    // call.
    SteamStateCache.fill(1);
    MartinHouState.fill(1);

    ClearCompiledCode();

    EXPECT_EQ(MainModule->NumVariables, 1);
    EXPECT_EQ(x->Value, 42.5L);
    EXPECT_EQ(x->Guess, 3);
    EXPECT_EQ(x->Lower, -1);
    EXPECT_EQ(x->SolvePos, 0);
    EXPECT_EQ(x->ArrayIndex, ArrayIndexUnknown);
    EXPECT_EQ(ux->SolvePos, 0);
    EXPECT_EQ(MainModule->FirstEquation, nullptr);
    EXPECT_EQ(MainModule->LastEquation, nullptr);
    EXPECT_EQ(user->FirstEquation, nullptr);
    EXPECT_EQ(MainModule->SavedValues[1], BlankValue);
    EXPECT_EQ(user->SavedValues[200], BlankValue);
    ASSERT_NE(lib->FirstEquation, nullptr);
    EXPECT_EQ(lib->FirstEquation->Text, "lx=7");
    EXPECT_EQ(lx->SolvePos, 3);
    // The user module loses its equations but stays in the list, unlike after DisposeModules.
    EXPECT_EQ(ModuleList.size(), 3u);
    EXPECT_EQ(RoutineCount, 1);
    // The user function in slot 1 is gone, so the library function has moved down from slot 2.
    EXPECT_EQ(RoutineTable[1]->Name, "LibF");
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(SteamStateCache[k], BlankValue) << k;
        EXPECT_EQ(MartinHouState[k], BlankValue) << k;
    }
}

// A reset drops user modules, user routines and the main program's contents, but a loaded library
// survives with its code and its routine.
TEST_F(ModelStoreTest, ResetModelWithALibraryLoadedKeepsTheLibrary) {
    TModuleRecord* lib = LoadLibraryModule("LibMod");
    AddEquation(lib, "a=b");
    TRoutineRecord* libRoutine = AddRoutine(1, "LibF", 1);
    AddRoutine(2, "UserF", 0);
    FindOrCreateModule("UserMod");
    AddVar(MainModule, "x", 1);
    AddVar(MainModule, "y", 2);
    AddEquation(MainModule, "x=1");
    // This module survives the reset, so CurrentModule must return to the main module even when
    // its old target is still valid.
    CurrentModule = lib;

    ResetModel();

    ASSERT_EQ(ModuleList.size(), 2u);
    EXPECT_EQ(ModuleList[1], lib);
    EXPECT_NE(lib->FirstEquation, nullptr);
    EXPECT_EQ(RoutineCount, 1);
    EXPECT_EQ(RoutineTable[1], libRoutine);
    EXPECT_EQ(MainModule->NumVariables, 0);
    EXPECT_EQ(MainModule->FirstEquation, nullptr);
    EXPECT_EQ(CurrentModule, MainModule);
}

// The steps are the listeners that the program's start-up registers (the fixture
// installs them as the program does): the reset itself calls no window.
TEST_F(ModelStoreTest, ResetModelRunsTheWindowStepsInOrder) {
    // The window steps must be the same whether or not a file is loading.
    for (const uint8_t loading : {0, 1}) {
        SCOPED_TRACE(loading ? "while a file loads" : "File New");
        log_.calls.clear();
        // Two items above the six that stay, hence exactly two deletions at the start of the
        // expected list.
        mainWindow_.helpItems = 8;
        LoadingFile = loading;
        ResetModel();
        const std::vector<std::string> expected = {"DeleteLastHelpMenuItem", "DeleteLastHelpMenuItem",
                                                   "SaveCaption:Save ", "DocumentCaption:", "ClearForNewModel",
                                                   "FreeDebugWindow"};
        EXPECT_EQ(log_.calls, expected);
    }
    // The loop leaves the flag at 1; lowering it keeps the loading state out of later tests.
    LoadingFile = 0;
}

// Items are removed only while there are more than six: 11 goes down to 6, while 0 and 5 stay as
// they are and are not filled up.
TEST_F(ModelStoreTest, ResetModelTrimsOnlyLibraryHelpEntries) {
    struct Case {
        int32_t before;
        int32_t after;
    } cases[] = {{0, 0}, {5, 5}, {6, 6}, {7, 6}, {11, 6}};
    for (const Case& c : cases) {
        mainWindow_.helpItems = c.before;
        ResetModel();
        EXPECT_EQ(mainWindow_.helpItems, c.after) << c.before;
    }
}

// Gives each setting a value different from its default, resets once, and compares the results in
// a table of named checks.
TEST_F(ModelStoreTest, ResetModelRestoresEveryDefault) {
    // Spoil everything that the reset puts back.
    RegressionDialogGeometry = {{1, 2, 3, 4}, 5};
    ResultWindowKind = 4;
    SolveTableOptions = {0, 0, 0};
    BlockSolverRestart = 1;
    DocumentSaved = 0;
    ErrorCode = ErrNotConverged;
    SolutionAvailable = 1;
    EquationsCompiled = 1;
    MinMaxMode = 1;
    UncertaintyMode = 1;
    UncertaintyTableMode = 1;
    Printing = 1;
    PrintStates.fill(3);
    MainModule->NumIntegrals = 4;
    MainModule->LastEquation = AddEquation(MainModule, "x=1");
    MinMaxSettings.Maximize = 1;
    MinMaxSettings.ObjectiveVar = 9;
    MinMaxSettings.NumIndependent = 3;
    MinMaxSettings.MaxIterations = 10;
    MinMaxSettings.Tolerance = 0.5L;
    MinMaxSettings.Method = 1;
    MinMaxSettings.Independent.fill(4);
    // The value 5 tells kept entries from written ones. The reset puts -999 into entries 1 to 6
    // and leaves 7 to 9 alone in the steam cache; entry 10 becomes 0 there but keeps its 5 in the
    // Martin-Hou cache.
    SteamStateCache.fill(5);
    MartinHouState.fill(5);
    // The defaults are changed as well, so the final comparison shows that the reset copies the
    // current defaults rather than built-in values.
    DefaultUnitSettings.UnitSystem = 1;
    DefaultUnitSettings.PressureUnit = 1;
    UnitSettings = TUnitSettings{};
    UncertaintySettings.Reserved0 = {1, 1};
    UncertaintySettings.CalculatedVar = 3;
    UncertaintySettings.NumMeasured = 2;
    UncertaintySettings.Reserved10 = {5, 5};
    UncertaintySettings.MeasuredVars.fill(8);
    UncertaintySettings.Partials.fill(1.5L);
    UncertaintySettings.Words.fill(9);
    UncertaintySettings.Flags.fill(1);
    CurrentModule = nullptr;

    ResetModel();

    bool printStatesReset = true;
    // Collects the whole loop into one result, so the table below needs a single entry for it.
    // Print kinds count from 1.
    for (int kind = 1; kind <= 20; ++kind) printStatesReset &= PrintStates[kind] == -1;
    bool measuredReset = true;
    // The uncertainty lists are checked from index 0 to 30, entry 0 included.
    for (int i = 0; i <= 30; ++i) {
        measuredReset &= UncertaintySettings.MeasuredVars[i] == -1 && UncertaintySettings.Partials[i] == 0 &&
                         UncertaintySettings.Words[i] == 0 && UncertaintySettings.Flags[i] == 0;
    }
    const TRegressionDialogGeometry& g = RegressionDialogGeometry;
    // The conditions are evaluated while the array is built, so it has to stand after the reset.
    struct Check {
        const char* what;
        bool ok;
    } checks[] = {
        {"regression geometry 0", g.Values == std::array<int32_t, 4>{} && g.Flag == 0},
        {"result window kind 1", ResultWindowKind == 1},
        {"Solve Table update guesses 1", SolveTableOptions.UpdateGuesses == 1},
        {"Solve Table diagram input 1", SolveTableOptions.UseDiagramInput == 1},
        {"block solver restart 0", BlockSolverRestart == 0},
        {"DocumentSaved 1", DocumentSaved == 1},
        {"ErrorCode 0", ErrorCode == 0},
        {"SolutionAvailable 0", SolutionAvailable == 0},
        {"EquationsCompiled 0", EquationsCompiled == 0},
        {"MinMaxMode 0", MinMaxMode == 0},
        {"UncertaintyMode 0", UncertaintyMode == 0},
        {"UncertaintyTableMode 0", UncertaintyTableMode == 0},
        {"Printing 0", Printing == 0},
        {"print states -1", printStatesReset},
        {"main NumIntegrals 0", MainModule->NumIntegrals == 0},
        {"main LastEquation nil", MainModule->LastEquation == nullptr},
        {"min/max Maximize 0", MinMaxSettings.Maximize == 0},
        {"min/max ObjectiveVar 0", MinMaxSettings.ObjectiveVar == 0},
        {"min/max NumIndependent 0", MinMaxSettings.NumIndependent == 0},
        {"min/max MaxIterations 400", MinMaxSettings.MaxIterations == 400},
        {"min/max Tolerance 1E-4", MinMaxSettings.Tolerance == 1.0E-4L},
        {"min/max Method 2", MinMaxSettings.Method == 2},
        {"min/max Independent 0", MinMaxSettings.Independent == std::array<int16_t, 10>{}},
        {"steam cache 1-6 -999", SteamStateCache[1] == -999 && SteamStateCache[6] == -999},
        {"steam cache 7-9 kept", SteamStateCache[7] == 5 && SteamStateCache[9] == 5},
        {"steam cache 10 zero", SteamStateCache[10] == 0},
        {"Martin-Hou cache 1-6 -999", MartinHouState[1] == -999 && MartinHouState[6] == -999},
        {"Martin-Hou cache 10 kept", MartinHouState[10] == 5},
        {"unit settings from defaults", UnitSettings == DefaultUnitSettings},
        {"uncertainty first bytes 0", UncertaintySettings.Reserved0 == std::array<uint8_t, 2>{}},
        {"uncertainty CalculatedVar 0", UncertaintySettings.CalculatedVar == 0},
        {"uncertainty NumMeasured 0", UncertaintySettings.NumMeasured == 0},
        {"uncertainty next two int32 0", UncertaintySettings.Reserved10 == std::array<int32_t, 2>{}},
        {"uncertainty lists reset", measuredReset},
        {"CurrentModule is main", CurrentModule == MainModule},
    };
    // EXPECT lets the loop go on, so one run names every default that was not restored.
    for (const Check& c : checks) EXPECT_TRUE(c.ok) << c.what;
}

// Entries that a reset would spare, such as library modules, library routines and kept lookup
// files, must go here too.
TEST_F(ModelStoreTest, DestroyModelStoreFreesLibrariesToo) {
    LoadLibraryModule("Lib");
    AddRoutine(1, "LibF", 1);
    // One span is both head and tail, so both pointers refer to the same record and it must be
    // freed only once.
    CommentList = CommentListTail = new TCommentSpan;
    KeptCommentList = new TCommentSpan;
    LookupFiles = new TLookupFile;
    LookupFiles->Kept = 1;

    DestroyModelStore();

    EXPECT_TRUE(ModuleList.empty());
    EXPECT_EQ(MainModule, nullptr);
    EXPECT_EQ(CurrentModule, nullptr);
    EXPECT_EQ(RoutineCount, 0);
    EXPECT_EQ(RoutineTable[1], nullptr);
    EXPECT_EQ(CommentList, nullptr);
    EXPECT_EQ(KeptCommentList, nullptr);
    EXPECT_EQ(LookupFiles, nullptr);
    // The flag has to be down again afterwards, or the next ordinary reset would also throw away
    // loaded libraries.
    EXPECT_EQ(DisposeLibraries, 0);
    // Nothing is left for a second call or for a new start.
    DestroyModelStore();
    // Starting again must give a working store with only the main module, which TearDown then
    // destroys as usual.
    ASSERT_NE(CreateMainModule(), nullptr);
    EXPECT_EQ(ModuleList.size(), 1u);
}

}  // namespace
}  // namespace qel
