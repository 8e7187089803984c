/*
 * Runs the library loader over files that each test puts in a temporary folder, and checks what it
 * leaves in global state. Control enters through ReadExternals for the start-up scan,
 * LoadUserLibrary for one file, or CompileEquations for an $INCLUDE. The results are then read
 * back from the external function and procedure lists, the routine table, the module records and
 * the message boxes recorded by platform_. All of these except the boxes are globals, so the
 * fixture resets the compile state and creates a main module before a load may compile anything.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "core/base/Handles.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/StatementCompiler.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/text/TextCase.h"
#include "support/QelTest.h"
#include "support/TestLibraries.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::PlaceTestLibrary;
using test::TestLibrary;

class LibraryLoaderTest : public test::QelTest {
protected:
    // The three resets come before CreateMainModule so that the new module starts from clean
    // compile state. If that assertion fails, SetUp returns early and GoogleTest skips the test
    // body.
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ResetCompileDriver();
        ResetStatementState();
        ASSERT_NE(CreateMainModule(), nullptr);
        InstallEquationWindowServices(&editor_);
        folder_ = test::MakeTempFolder();
        platform_.programFolder = folder_;
    }
    // The window services are set back to null here because editor_ dies with the fixture object
    // right after TearDown; the installed pointer must not outlive it.
    void TearDown() override {
        DestroyModelStore();
        ResetCompileDriver();
        ResetCompileContext();
        InstallEquationWindowServices(nullptr);
        QelTest::TearDown();
    }

    // Creates the parent folders first, since an ofstream does not. Binary mode keeps the CR LF
    // pairs and the NUL bytes of the contents exactly as given.
    void WriteFile(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // The table is counted from 1, and empty slots are passed over. The name must be given in
    // capitals, as it is compared directly with UpperName.
    TRoutineRecord* Routine(const std::string& upperName) {
        for (int32_t i = 1; i <= RoutineCount; ++i)
            if (RoutineTable[i] && RoutineTable[i]->UpperName == upperName) return RoutineTable[i];
        return nullptr;
    }
    // Lets a null LibraryFile or HelpFile show up as a readable mismatch instead of a crash in the
    // comparison.
    static std::string Text(const std::string* text) { return text ? *text : std::string("(none)"); }
    std::vector<std::string> RoutineNames() {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= RoutineCount; ++i) names.push_back(RoutineTable[i]->UpperName);
        return names;
    }
    // Counts boxes, not occurrences: a box that holds the part twice adds one. The match is
    // case-sensitive.
    int32_t BoxesWithText(const std::string& part) {
        int32_t n = 0;
        for (const auto& box : platform_.shownBoxes) n += box.text.find(part) != std::string::npos;
        return n;
    }

    EquationTextBuffer editor_;
    std::string folder_;
};

TEST_F(LibraryLoaderTest, StartUpScansUserLibThenTheLibraryFolderInNameOrder) {
    const std::string userLib = folder_ + "/USERLIB";
    // Sorted ignoring case: a.dll comes before B.DLL, and the first to list STATS keeps it.
    PlaceTestLibrary(TestLibrary::Sound, userLib, "B.DLL");
    PlaceTestLibrary(TestLibrary::FaultyLists, userLib, "a.dll");
    PlaceTestLibrary(TestLibrary::Sound, userLib + "/sub", "cube.dlf");
    // Only one level of subfolders is visited.
    PlaceTestLibrary(TestLibrary::Sound, userLib + "/sub/deeper", "textlen.dlf");
    const std::string configured = folder_ + "/mine";
    // This folder comes last in the scan, so its FSTATS has to lose to the one a.dll already
    // listed.
    PlaceTestLibrary(TestLibrary::Sound, configured, "fstats.fdl");

    platform_.ctrlDown = true;  // held at start-up: no library at all
    ReadExternals(folder_, configured);
    EXPECT_EQ(ExternalFunctions, nullptr);
    EXPECT_EQ(ExternalProcedures, nullptr);

    platform_.ctrlDown = false;
    // Same folders and files as the call before, so the lists now filling shows that the key alone
    // kept them empty.
    ReadExternals(folder_, configured);
    ASSERT_NE(FindExternalProcedure("STATS"), nullptr);
    EXPECT_EQ(FindExternalProcedure("STATS")->LibraryPath, userLib + "/a.dll");
    EXPECT_EQ(FindExternalProcedure("FSTATS")->LibraryPath, userLib + "/a.dll");
    // B.DLL lists CUBE and TEXTLEN, so the CUBE file of the subfolder comes too late.
    ASSERT_NE(FindExternalFunction("CUBE"), nullptr);
    EXPECT_EQ(FindExternalFunction("CUBE")->LibraryPath, userLib + "/B.DLL");
    EXPECT_EQ(FindExternalFunction("TEXTLEN")->LibraryPath, userLib + "/B.DLL");
    // CUBE and TEXTLEN, each once, although CUBE was offered by two files. The two procedures are
    // STATS and FSTATS.
    EXPECT_EQ(ExternalFunctionCount, 2);
    EXPECT_EQ(ExternalProcedureCount, 2);
    EXPECT_EQ(LoadingFile, 0);
    // The faulty library's messages, and the scan went on after them.
    EXPECT_EQ(BoxesWithText("A.DLL"), 4);
}

TEST_F(LibraryLoaderTest, WithoutUserLibTheLibraryFolderIsNotScanned) {
    const std::string configured = folder_ + "/mine";
    PlaceTestLibrary(TestLibrary::Sound, configured, "cube.dlf");
    ReadExternals(folder_, configured);
    EXPECT_EQ(ExternalFunctions, nullptr);
    fs::create_directories(folder_ + "/userlib");  // any case
    // The new folder is empty: its mere existence is enough for the configured folder to be
    // scanned, where the CUBE file was lying all along.
    ReadExternals(folder_, configured);
    EXPECT_NE(FindExternalFunction("CUBE"), nullptr);
}

TEST_F(LibraryLoaderTest, AnEquationLibraryIsCompiledWithItsHelpFileAndAskedBeforeAReload) {
    const std::string library = folder_ + "/USERLIB/Funcs.lib";
    const std::string functions =
        "FUNCTION Half(x)\r\n  Half := x/2\r\nEND\r\nFUNCTION Area(r)\r\n  Area := 3*r^2\r\nEND\r\n";
    const std::string module = "MODULE Pipe(a : b)\r\n  b = a\r\nEND\r\n";
    WriteFile(library, functions + module);
    // The help file's name differs in case from Funcs.lib, so pairing the two must ignore case;
    // the path kept in HelpFile has the spelling on disk.
    WriteFile(folder_ + "/USERLIB/FUNCS.HLP", "help");
    ReadExternals(folder_, "");
    ClearErrorState();
    // The table is sorted by name after a folder's libraries.
    EXPECT_EQ(RoutineNames(), (std::vector<std::string>{"AREA", "HALF"}));
    ASSERT_NE(Routine("HALF"), nullptr);
    EXPECT_EQ(Text(Routine("HALF")->LibraryFile), library);
    EXPECT_EQ(Text(Routine("HALF")->HelpFile), folder_ + "/USERLIB/FUNCS.HLP");
    // A PIPE that was not compiled would be created here as a new record, so it is the LibraryFile
    // check below that proves it came from the library.
    TModuleRecord* pipe = FindOrCreateModule("PIPE");
    EXPECT_EQ(pipe->LibraryFile, library);

    // Loaded again by the user: asked first; Cancel leaves it, OK compiles it again.
    WriteFile(library, functions + "FUNCTION Third(x)\r\n  Third := x/3\r\nEND\r\n" + module);
    platform_.answers = {platform::mrCancel};
    // Spelled in another case than on disk, yet recognised as the library already loaded; the
    // question shows the name as the disk has it.
    LoadUserLibrary(folder_ + "/userlib/FUNCS.LIB", false);
    EXPECT_EQ(BoxesWithText("Library file Funcs.lib has been previously loaded.  Reload?"), 1);
    EXPECT_EQ(Routine("THIRD"), nullptr);
    platform_.answers = {platform::mrOK};
    LoadUserLibrary(library, false);
    ClearErrorState();
    EXPECT_NE(Routine("THIRD"), nullptr);
    // Half, Area and Third: compiling again replaced the first two instead of adding them a second
    // time.
    EXPECT_EQ(RoutineCount, 3);
    // Named by $INCLUDE once more: skipped without a word.
    WriteFile(library, functions + "FUNCTION Fourth(x)\r\n  Fourth := x/4\r\nEND\r\n" + module);
    // Forgets the reload questions asked above, so that the empty list below speaks for the
    // $INCLUDE load alone.
    platform_.shownBoxes.clear();
    LoadUserLibrary(library, true);
    EXPECT_EQ(Routine("FOURTH"), nullptr);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(LibraryLoaderTest, TheBinaryLibraryFormGivesItsText) {
    const std::string text = "FUNCTION F(x)\r\nF := x\r\nEND\r\n";
    std::string header = "$SB1-X6.8\r";
    // A length byte of 10 and the ten header characters, filled up with zeros to 31 bytes.
    std::string bytes(1, static_cast<char>(header.size()));
    bytes += header;
    bytes.resize(31, '\0');
    // The text's 28 characters and its closing NUL make 29, stored in four bytes with the lowest
    // first: 1D 00 00 00. The text then starts at offset 35, and the length keeps the section
    // after it from being compiled.
    const uint32_t length = static_cast<uint32_t>(text.size() + 1);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((length >> (8 * i)) & 0xFF);
    bytes += text + '\0' + "module section";
    WriteFile(folder_ + "/bin.lib", bytes);
    LoadUserLibrary(folder_ + "/bin.lib", false);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Routine("F"), nullptr);
    EXPECT_EQ(Text(Routine("F")->LibraryFile), folder_ + "/bin.lib");

    // A header that promises more text than the file holds.
    bytes.resize(40);
    WriteFile(folder_ + "/cut.lib", bytes);
    LoadUserLibrary(folder_ + "/cut.lib", false);
    // F from the first file is still the only routine; the cut file added nothing.
    EXPECT_EQ(RoutineCount, 1);
    EXPECT_EQ(BoxesWithText("(damaged library header) occurred while reading cut.lib"), 1);
}

TEST_F(LibraryLoaderTest, IncludeOfAnEquationLibraryGoesThroughTheLoader) {
    WriteFile(folder_ + "/lib/funcs.lib", "FUNCTION Twice(x)\r\nTwice := 2*x\r\nEND\r\n");
    // The folder and file are written in capitals but exist in small letters; the routine's
    // LibraryFile is expected in the disk's spelling.
    const std::string equations = "$INCLUDE " + folder_ + "/LIB/FUNCS.LIB\r\nx=1";
    editor_.SetText(equations);
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    // The library's statements went to its routine; the main program holds x=1 alone.
    ASSERT_NE(MainModule->FirstEquation, nullptr);
    EXPECT_EQ(MainModule->FirstEquation->Next, nullptr);
    ASSERT_EQ(RoutineCount, 1);
    EXPECT_EQ(RoutineTable[1]->UpperName, "TWICE");
    EXPECT_EQ(Text(RoutineTable[1]->LibraryFile), folder_ + "/lib/funcs.lib");
    EXPECT_EQ(Text(RoutineTable[1]->HelpFile), "$");  // no help file
    // The compile that included it is no file being loaded afterwards.
    EXPECT_EQ(LoadingFile, 0);
}

TEST_F(LibraryLoaderTest, ALoadGivesTheLoadingFlagBackAsItFoundIt) {
    // A flag left set would keep the next File New from closing the table and plot
    // windows and stop the Equations window from tracking changes.
    PlaceTestLibrary(TestLibrary::Sound, folder_, "cube.dlf");
    WriteFile(folder_ + "/pipes.lib", "MODULE Pipe(a : b)\r\n  b = a\r\nEND\r\n");
    struct Case {
        const char* file;
        bool asInclude;
        uint8_t before;
    };
    // The rows run in order over the same state, so later ones meet a file loaded before. They
    // cover both kinds of library, both ways of loading, and a file that does not exist.
    const Case cases[] = {
        {"cube.dlf", false, 0}, {"cube.dlf", false, 1}, {"pipes.lib", false, 0},
        {"pipes.lib", true, 0}, {"pipes.lib", true, 1}, {"missing.lib", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.asInclude ? " by $INCLUDE" : "") + " with the flag " +
                     std::to_string(c.before));
        LoadingFile = c.before;
        LoadUserLibrary(folder_ + "/" + c.file, c.asInclude);
        ClearErrorState();
        EXPECT_EQ(LoadingFile, c.before);
    }
    // While it loaded, the library's module was registered as a library module.
    const TModuleRecord* pipe = FindOrCreateModule("PIPE");
    EXPECT_EQ(pipe->LibraryFile, folder_ + "/pipes.lib");
    EXPECT_EQ(pipe->IsLibrary, 1);
    EXPECT_NE(FindExternalFunction("CUBE"), nullptr);
    // The expectations in the loop are not fatal, so this line is reached even after a mismatch
    // and keeps a wrong flag from the tests that follow.
    LoadingFile = 0;
}

}  // namespace
}  // namespace qel
