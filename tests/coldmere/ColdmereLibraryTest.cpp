// The refrigerant library as the program meets it: a shared object that stands on
// its own (nothing of the program inside or needed), shows only its routine exports,
// and answers the loader's name lists.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/model/ExternalRoutineInterface.h"
#include "support/QelTest.h"

namespace qel {
namespace {

const std::string LibraryFile = QEL_COLDMERE_LIBRARY;

// The lines a tool of the build's tool chain prints about the library.
std::vector<std::string> ToolLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen((command + " '" + LibraryFile + "' 2>&1").c_str(), "r");
    if (!pipe) return lines;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        lines.push_back(text);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return lines;
}

// The last word of each line of `nm` output: the symbol's name.
std::set<std::string> SymbolNames(const std::vector<std::string>& lines) {
    std::set<std::string> names;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word, last;
        while (words >> word) last = word;
        if (!last.empty()) names.insert(last);
    }
    return names;
}

TEST(ColdmereLibraryTest, ShowsOnlyTheNameListExports) {
    const std::set<std::string> exported = SymbolNames(ToolLines("nm -D --defined-only"));
    EXPECT_EQ(exported, (std::set<std::string>{"DLFNames", "DLPNames", "FDLNames"}));
}

TEST(ColdmereLibraryTest, NeedsNothingOfTheProgram) {
    // Symbols of the program's namespace would be mangled with "3qel".
    for (const std::string& name : SymbolNames(ToolLines("nm -D --undefined-only")))
        EXPECT_EQ(name.find("qel"), std::string::npos) << name;
    for (const std::string& line : ToolLines("readelf -d")) {
        if (line.find("(NEEDED)") == std::string::npos) continue;
        EXPECT_EQ(line.find("qel"), std::string::npos) << line;
    }
    // This test program exports none of the program's symbols, so a library that
    // needed one would not load with every symbol bound now.
    void* library = dlopen(LibraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    dlclose(library);
}

TEST(ColdmereLibraryTest, NameListsAreEmptyAndStayInTheCallersBuffer) {
    void* library = dlopen(LibraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"DLFNames", "DLPNames", "FDLNames"}) {
        // Each returns the buffer it was given, as the lists always have.
        using TNameList = char* (*)(char*);
        auto list = reinterpret_cast<TNameList>(dlsym(library, name));
        ASSERT_NE(list, nullptr) << name;
        std::string buffer(QelNameListBufferSize, 'x');
        EXPECT_EQ(list(buffer.data()), buffer.data()) << name;
        EXPECT_EQ(buffer[0], '\0') << name;
        EXPECT_EQ(buffer.find_first_not_of('x', 1), std::string::npos) << name << ": written past the list";
        EXPECT_EQ(list(nullptr), nullptr) << name;
    }
    dlclose(library);
}

class ColdmereLoadingTest : public test::QelTest {};

TEST_F(ColdmereLoadingTest, TheProgramsLoaderTakesItWithoutAMessage) {
    const std::filesystem::path folder = test::MakeTempFolder();
    std::filesystem::copy_file(LibraryFile, folder / "COLDMERE.DLL");
    LoadUserLibrary((folder / "COLDMERE.DLL").string(), false);
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes.front().text;
    EXPECT_EQ(ErrorCode, 0);
    // No routines yet, so nothing is registered.
    EXPECT_EQ(ExternalFunctions, nullptr);
    EXPECT_EQ(ExternalProcedures, nullptr);
}

}  // namespace
}  // namespace qel
