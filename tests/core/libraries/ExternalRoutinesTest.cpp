/*
 * Places small test libraries in a temporary folder, loads them and checks the function and
 * procedure lists that result: names, order, numbers, handles, entry points and paths.
 * LoadUserLibrary fills the lists either by opening the library at once or from names kept beside
 * it, and in the second case BindExternalRoutine opens the library later. The two report failure
 * differently: a faulty load shows message boxes and leaves ErrorCode at 0, while a failed bind
 * sets ErrorCode and shows no box. The lists are global and are compared whole, so a test relies
 * on finding them empty when it begins.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/libraries/LibraryNames.h"
#include "platform/SharedLibraries.h"
#include "support/QelTest.h"
#include "support/TestLibraries.h"

namespace qel {
namespace {

using test::PlaceTestLibrary;
using test::TestLibrary;

class ExternalRoutinesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        folder_ = test::MakeTempFolder();
    }

    // Names come out in list order, so a comparison with the result checks the order of
    // registration as well as the names. An empty list gives an empty vector.
    std::vector<std::string> FunctionNames() {
        std::vector<std::string> names;
        for (TExternalFunction* f = ExternalFunctions; f; f = f->Next) names.push_back(f->UpperName);
        return names;
    }
    // The suffix carries the calling form, "/F" where IsFortran is set and "/P" otherwise, so one
    // comparison covers name, order and form.
    std::vector<std::string> ProcedureNames() {
        std::vector<std::string> names;
        for (TExternalProcedure* p = ExternalProcedures; p; p = p->Next)
            names.push_back(p->UpperName + (p->IsFortran ? "/F" : "/P"));
        return names;
    }
    // The boxes pile up in platform_ over a whole test; a test that checks several loads one by
    // one has to clear them in between.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : platform_.shownBoxes) texts.push_back(box.text);
        return texts;
    }

    // Set anew by SetUp for each test, since the files placed in it and the paths expected in the
    // lists are built from it.
    std::string folder_;
};

TEST_F(ExternalRoutinesTest, ALibraryRegistersTheRoutinesItLists) {
    PlaceTestLibrary(TestLibrary::Sound, folder_, "routines.dll");
    // The name is a Windows name: any case finds the file.
    LoadUserLibrary(folder_ + "/ROUTINES.DLL", false);
    // The streamed text is evaluated only when the check fails, which means there is at least one
    // box, so front() is not reached on an empty vector.
    EXPECT_TRUE(platform_.shownBoxes.empty()) << BoxTexts().front();
    // "CUBE,,TEXTLEN": the empty piece names nothing.
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"CUBE", "TEXTLEN"}));
    EXPECT_EQ(ProcedureNames(), (std::vector<std::string>{"STATS/P", "FSTATS/F"}));
    // Functions and procedures are numbered separately, each from 1, and the FORTRAN form shares
    // the count of the procedures. TEXTLEN is therefore function 2, the empty piece before it
    // taking no number, and FSTATS is procedure 2 after STATS.
    EXPECT_EQ(FindExternalFunction("TEXTLEN")->Number, 2);
    EXPECT_EQ(FindExternalProcedure("FSTATS")->Number, 2);
    EXPECT_EQ(ExternalFunctionCount, 2);
    EXPECT_EQ(ExternalProcedureCount, 2);

    // Only the first routine unloads the library; all share its handle.
    TExternalFunction* cube = FindExternalFunction("CUBE");
    EXPECT_EQ(cube->OwnsLibrary, 1);
    EXPECT_EQ(FindExternalFunction("TEXTLEN")->OwnsLibrary, 0);
    EXPECT_EQ(FindExternalProcedure("STATS")->LibraryHandle, cube->LibraryHandle);
    EXPECT_EQ(cube->Folder, folder_);
    // The path is kept as the file is spelled on disk, not as the caller asked for it: the load
    // named ROUTINES.DLL.
    EXPECT_EQ(cube->LibraryPath, folder_ + "/routines.dll");

    // The entry point is the library's CUBE, and the library was told its folder.
    unsigned char text[QelTextBufferSize] = {};
    // A list of one argument, its next pointer null: the call gives 3 * 3 * 3 = 27.
    TExternalArgNode three{3, nullptr};
    EXPECT_EQ(cube->EntryPoint(text, QelTextMaxLength, QelModeSolve, &three), 27);
    // The looked-up symbol carries no signature, so the cast has to match the function as the test
    // library defines it. The null check comes before the call because a missing export would
    // otherwise be called through a null pointer.
    auto folderOf = reinterpret_cast<const char* (*)()>(platform::SharedLibrarySymbol(cube->LibraryHandle, "QelTestFolder"));
    ASSERT_NE(folderOf, nullptr);
    EXPECT_EQ(std::string(folderOf()), folder_);

    // Either form starts with no call remembered; the FORTRAN form's entry is its own.
    TExternalProcedure* fstats = FindExternalProcedure("FSTATS");
    // IsFortran tells which entry field is filled. Here FortranEntry is set and EntryPoint stays
    // null, so code that calls a procedure has to look at the flag first.
    EXPECT_EQ(fstats->IsFortran, 1);
    EXPECT_TRUE(fstats->RememberedCalls.empty());
    EXPECT_EQ(fstats->FortranEntry != nullptr, true);
    EXPECT_EQ(fstats->EntryPoint, nullptr);
    EXPECT_TRUE(FindExternalProcedure("STATS")->RememberedCalls.empty());
}

// The first registration of a name wins, whether the same file is loaded again or another library
// lists the same routines, and the repeat is silent. As second.dll adds no routine, it does not
// count as loaded afterwards, while first.dll is recognised whatever the case of its path.
TEST_F(ExternalRoutinesTest, ARoutineIsRegisteredOnceWhoeverListsItAgain) {
    PlaceTestLibrary(TestLibrary::Sound, folder_ + "/a", "first.dll");
    PlaceTestLibrary(TestLibrary::Sound, folder_ + "/b", "second.dll");
    LoadUserLibrary(folder_ + "/a/first.dll", false);
    LoadUserLibrary(folder_ + "/a/first.dll", false);
    LoadUserLibrary(folder_ + "/b/second.dll", false);
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"CUBE", "TEXTLEN"}));
    EXPECT_EQ(ExternalProcedureCount, 2);
    EXPECT_EQ(FindExternalProcedure("STATS")->LibraryPath, folder_ + "/a/first.dll");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_TRUE(ExternalLibraryLoaded(folder_ + "/A/FIRST.DLL"));
    EXPECT_FALSE(ExternalLibraryLoaded(folder_ + "/b/second.dll"));
}

TEST_F(ExternalRoutinesTest, ARoutineFileIsNamedByItsFileAndFormByItsExtension) {
    PlaceTestLibrary(TestLibrary::Sound, folder_, "cube.dlf");
    PlaceTestLibrary(TestLibrary::Sound, folder_, "Stats.dlp");
    PlaceTestLibrary(TestLibrary::Sound, folder_, "fstats.FDL");
    // The second pass meets routines that are already registered; it must add nothing and show no
    // box.
    for (int pass = 0; pass < 2; ++pass) {
        LoadUserLibrary(folder_ + "/cube.dlf", false);
        LoadUserLibrary(folder_ + "/stats.dlp", false);
        LoadUserLibrary(folder_ + "/fstats.fdl", false);
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"CUBE"}));
    EXPECT_EQ(ProcedureNames(), (std::vector<std::string>{"STATS/P", "FSTATS/F"}));
    // Each file is a library of its own, unloaded by its routine.
    EXPECT_NE(FindExternalProcedure("STATS")->LibraryHandle, FindExternalFunction("CUBE")->LibraryHandle);
    EXPECT_EQ(FindExternalProcedure("FSTATS")->OwnsLibrary, 1);
    // The load asked for stats.dlp, yet the path keeps the capital of the file on disk.
    EXPECT_EQ(FindExternalProcedure("STATS")->LibraryPath, folder_ + "/Stats.dlp");
}

TEST_F(ExternalRoutinesTest, HelpFilesBesideTheLibraryAreFoundWhateverTheirLength) {
    // A deep folder: the help file's name is longer than 100 characters.
    const std::string deep = folder_ + "/" + std::string(60, 'h') + "/" + std::string(60, 'l');
    // The two folder names of 60 characters and their slashes put 122 characters between folder_
    // and the slash before the file name.
    PlaceTestLibrary(TestLibrary::Sound, deep, "cube.dlf");
    PlaceTestLibrary(TestLibrary::Sound, deep, "stats.dlp");
    // The temporary stream closes at the end of its statement, so each help file is complete
    // before the library beside it is loaded.
    std::ofstream(deep + "/CUBE.hlp") << "help";
    std::ofstream(deep + "/STATS.HTM") << "help";
    LoadUserLibrary(deep + "/cube.dlf", false);
    LoadUserLibrary(deep + "/stats.dlp", false);
    // Both endings, hlp and HTM, are accepted, and HelpFile keeps the spelling on disk even where
    // the library's own name is in lower case.
    EXPECT_EQ(FindExternalFunction("CUBE")->HelpFile, deep + "/CUBE.hlp");
    EXPECT_EQ(FindExternalProcedure("STATS")->HelpFile, deep + "/STATS.HTM");
}

// Each faulty library gives its message, registers nothing that cannot be called and
// lets the good routines of the same library through.
TEST_F(ExternalRoutinesTest, FaultyLibrariesGiveTheirMessages) {
    std::ofstream(folder_ + "/notcode.dll") << "MZ this is no shared object";
    PlaceTestLibrary(TestLibrary::NoLists, folder_, "nolists.dll");
    // A sound library under a name it does not export: the routine sought comes from the file
    // name, so NOSUCH is looked up and not found in each of the three forms.
    PlaceTestLibrary(TestLibrary::Sound, folder_, "nosuch.dlf");
    PlaceTestLibrary(TestLibrary::Sound, folder_, "nosuch.dlp");
    PlaceTestLibrary(TestLibrary::Sound, folder_, "nosuch.fdl");
    PlaceTestLibrary(TestLibrary::FaultyLists, folder_, "faulty.dll");
    struct Case {
        std::string file;
        std::vector<std::string> messages;
    };
    // Each text is a part of one expected box, in the order shown. The entry for notcode.dll
    // matches only the end of its message and leaves the reason open.
    const std::vector<Case> cases = {
        {"missing.dll", {"Unexpected error (file not found) occurred while reading MISSING.DLL"}},
        {"missing.dlf", {"Unexpected error (file not found) occurred while reading MISSING.DLF"}},
        {"notcode.dll", {"occurred while reading NOTCODE.DLL"}},
        {"nolists.dll",
         {"Unexpected error (no DLFNames, DLPNames or FDLNames export) occurred while reading NOLISTS.DLL"}},
        {"nosuch.dlf", {"Did not find function NOSUCH"}},
        {"nosuch.dlp", {"Did not find procedure NOSUCH"}},
        // The FORTRAN form is checked like the others: without its export it could
        // only fail when first called.
        {"nosuch.fdl", {"Did not find procedure NOSUCH"}},
        {"faulty.dll",
         {"Unexpected error (name list DLFNames longer than 5000 characters) occurred while reading FAULTY.DLL",
          "Unexpected error (invalid routine name '2BAD' in DLPNames) occurred while reading FAULTY.DLL",
          "Unexpected error (invalid routine name 'has blank' in DLPNames) occurred while reading FAULTY.DLL",
          "Did not find procedure NOSUCHPROC",
          "Unexpected error (invalid routine name 'NAME_LONGER_THAN_THIRTY_CHARACTERS' in DLPNames) occurred "
          "while reading FAULTY.DLL",
          "Did not find procedure NOFORTRAN"}},
    };
    for (const Case& c : cases) {
        // Without this the boxes of earlier cases would be counted with those of the present file.
        platform_.shownBoxes.clear();
        LoadUserLibrary(folder_ + "/" + c.file, false);
        const std::vector<std::string> texts = BoxTexts();
        // An assertion that ends the test, because the loop below indexes the expected messages by
        // the number of boxes.
        ASSERT_EQ(texts.size(), c.messages.size()) << c.file;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(texts[i].find(c.messages[i]), std::string::npos) << c.file << ": " << texts[i];
        for (const auto& box : platform_.shownBoxes) EXPECT_EQ(box.icon, platform::MessageIcon::Error) << c.file;
    }
    EXPECT_EQ(ErrorCode, 0);  // a load is no calculation: nothing stops
    EXPECT_TRUE(FunctionNames().empty());
    // Both come from faulty.dll, the only case whose good names can get through. Its overlong
    // DLFNames list is dropped whole, which is why no function is registered, while a bad name in
    // DLPNames costs only itself.
    EXPECT_EQ(ProcedureNames(), (std::vector<std::string>{"STATS/P", "FSTATS/F"}));
    EXPECT_EQ(ExternalProcedureCount, 2);
}

// Whether the process has the library file at path loaded.
bool IsLoaded(const std::string& path) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it. A handle obtained this way still adds a reference, and without the dlclose the
    // check itself would keep the library loaded.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// The names a library lists, kept beside it: its routines are registered from them
// without loading it, and it is loaded for all of them when one is first wanted.
TEST_F(ExternalRoutinesTest, ALibraryWithItsNamesKeptLoadsWhenARoutineIsWanted) {
    const std::string path = PlaceTestLibrary(TestLibrary::Sound, folder_, "kept.so");
    // The three strings stand for functions, procedures and FORTRAN procedures, in that order,
    // each a comma-separated list like the library's own. A result of 0 means the names were
    // written.
    ASSERT_EQ(WriteKeptLibraryNames(path, {"CUBE,,TEXTLEN", "STATS", "FSTATS"}), 0);
    LoadUserLibrary(path, false);
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"CUBE", "TEXTLEN"}));
    EXPECT_EQ(ProcedureNames(), (std::vector<std::string>{"STATS/P", "FSTATS/F"}));
    EXPECT_FALSE(IsLoaded(path));
    TExternalFunction* cube = FindExternalFunction("CUBE");
    // A null EntryPoint marks a routine that is registered but not yet bound; it must go through
    // BindExternalRoutine before it is called.
    EXPECT_EQ(cube->EntryPoint, nullptr);
    EXPECT_EQ(cube->LibraryPath, path);
    EXPECT_EQ(cube->ExportName, "CUBE");

    // The routine wanted is the last one listed, yet the load it causes also binds CUBE and STATS.
    ASSERT_TRUE(BindExternalRoutine(*FindExternalProcedure("FSTATS")));
    EXPECT_TRUE(IsLoaded(path));
    EXPECT_NE(FindExternalProcedure("FSTATS")->FortranEntry, nullptr);
    // Every routine of the library is bound by the one load, and the first listed
    // unloads it at exit.
    EXPECT_NE(cube->EntryPoint, nullptr);
    EXPECT_EQ(cube->OwnsLibrary, 1);
    EXPECT_EQ(FindExternalProcedure("STATS")->LibraryHandle, cube->LibraryHandle);
    EXPECT_EQ(FindExternalProcedure("STATS")->OwnsLibrary, 0);
    TExternalArgNode two{2, nullptr};
    unsigned char text[256] = {};
    EXPECT_EQ(cube->EntryPoint(text, 255, QelModeSolve, &two), 8);
    // Binding a routine that is already bound succeeds, so a caller may ask before every call.
    EXPECT_TRUE(BindExternalRoutine(*cube));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(ExternalRoutinesTest, KeptNamesOfAnotherBuildOfTheLibraryAreNotTrusted) {
    const std::string path = PlaceTestLibrary(TestLibrary::Sound, folder_, "changed.so");
    // The kept names leave out TEXTLEN on purpose: its presence in the list below shows that the
    // library's own lists were read instead.
    ASSERT_EQ(WriteKeptLibraryNames(path, {"CUBE", "", ""}), 0);
    // The library replaced after its names were kept: loaded at once, its own lists read.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    LoadUserLibrary(path, false);
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"CUBE", "TEXTLEN"}));
    EXPECT_NE(FindExternalFunction("CUBE")->EntryPoint, nullptr);
    EXPECT_TRUE(IsLoaded(path));
    // A damaged names file is no names file either.
    const std::string other = PlaceTestLibrary(TestLibrary::Sound, folder_ + "/b", "damaged.so");
    std::ofstream(LibraryNamesPath(other), std::ios::binary) << "Qelwright routine names 1\nlibrary 1 2\n";
    TLibraryNames names;
    EXPECT_FALSE(ReadKeptLibraryNames(other, names));
}

// A routine whose library cannot be loaded when it is wanted, or lacks its export,
// says so in ErrorCode; the library is tried once.
TEST_F(ExternalRoutinesTest, AKeptLibraryThatCannotBeLoadedWhenWantedIsAnError) {
    const std::string path = PlaceTestLibrary(TestLibrary::Sound, folder_, "gone.so");
    // The kept names are taken as they stand when the library is registered, so a name it does not
    // export is found out only at the bind.
    ASSERT_EQ(WriteKeptLibraryNames(path, {"CUBE,NOSUCHFUNCTION", "", ""}), 0);
    LoadUserLibrary(path, false);
    TExternalFunction* missing = FindExternalFunction("NOSUCHFUNCTION");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(BindExternalRoutine(*missing));
    EXPECT_EQ(ErrorCode, ErrFunctionNotFound);
    EXPECT_EQ(MessageParams[1], "NOSUCHFUNCTION");
    // Cleared so that the next steps start without an error. The failure belongs to the one
    // routine: CUBE, from the same library, still binds.
    ClearErrorState();
    EXPECT_TRUE(BindExternalRoutine(*FindExternalFunction("CUBE")));

    const std::string vanished = PlaceTestLibrary(TestLibrary::Sound, folder_ + "/c", "vanished.so");
    ASSERT_EQ(WriteKeptLibraryNames(vanished, {"TEXTLEN", "", ""}), 0);
    FreeExternalRoutines();
    LoadUserLibrary(vanished, false);
    // Removed only after the load, since a file missing at that point would give a message box and
    // no routine. This way the routine is registered and its first bind finds no file.
    std::filesystem::remove(vanished);
    TExternalFunction* textlen = FindExternalFunction("TEXTLEN");
    ASSERT_NE(textlen, nullptr);
    EXPECT_FALSE(BindExternalRoutine(*textlen));
    EXPECT_EQ(ErrorCode, ErrUnexpectedReadError);
    EXPECT_EQ(MessageParams[2], "VANISHED.SO");
    ClearErrorState();
    // With the error cleared in between, the code checked next can only come from this second
    // call: a bind after a failed load fails again and reports it afresh.
    EXPECT_FALSE(BindExternalRoutine(*textlen));
    EXPECT_EQ(ErrorCode, ErrUnexpectedReadError);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(ExternalRoutinesTest, TheReferenceFluidProcedureIsAppendedUncounted) {
    PlaceTestLibrary(TestLibrary::Sound, folder_, "stats.dlp");
    RegisterRefFluidProcedure(nullptr);
    LoadUserLibrary(folder_ + "/stats.dlp", false);
    // QELREFP6 stands first because it was registered while the list was empty; procedures loaded
    // later follow it.
    EXPECT_EQ(ProcedureNames(), (std::vector<std::string>{"QELREFP6/F", "STATS/P"}));
    TExternalProcedure* refprop = FindExternalProcedure("QELREFP6");
    // Number 0 keeps it out of the count. STATS is second in the list but still gets number 1, and
    // ExternalProcedureCount is 1 for two nodes, so the count must not be used as the length of
    // the list.
    EXPECT_EQ(refprop->Number, 0);
    EXPECT_EQ(refprop->OwnsLibrary, 0);
    EXPECT_EQ(refprop->IsFortran, 1);
    EXPECT_TRUE(refprop->RememberedCalls.empty());
    EXPECT_EQ(FindExternalProcedure("STATS")->Number, 1);
    EXPECT_EQ(ExternalProcedureCount, 1);
}

}  // namespace
}  // namespace qel
