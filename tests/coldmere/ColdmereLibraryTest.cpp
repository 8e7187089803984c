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
#include "core/text/TextCase.h"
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

const std::string FunctionList =
    "Tck,TMin,TMax,Pck,PMin,PMax,Vck,RMol,NumComponents,PDewT,TDewP,RT,DPDewDT,TVP,TSV,THV,PTV,VTP,VTS,HGTV,HGTP,"
    "SGTV,SGTP,CPGas,CVGas,VISG,TCONG,SoundVelocity,IsentExp,VBubT,HBubT,SBubT,TBubV,TBubP,PBubT,VLiqTP,CPBub,"
    "VISBub,TCONBub,DSDT,DSDV,DPDT,DPDV,DHDT,DHDV,XTP,VDewT,VDewP,HDewT,HDewP,SDewT,SDewP,TDewV,HBubP,SBubP,VBubP,"
    "TBubH,TBubS,PHT";
const std::string ProcedureList =
    "GetVapourComposition,SetVapourComposition,GetLiquidComposition,SetLiquidComposition,GetConcentrations,"
    "SetConcentrations,ConcentrationsWeight,SetH0S0,TPVDewS,TVSP,TVHP,TXPH,TXPS,PXTH,RefTer,RefFys,TVLiqSP,TVHS";

std::set<std::string> ListNames(const std::string& list) {
    std::set<std::string> names;
    std::istringstream items(list);
    std::string name;
    while (std::getline(items, name, ',')) names.insert(name);
    return names;
}

TEST(ColdmereLibraryTest, ShowsOnlyItsRoutinesAndTheNameLists) {
    std::set<std::string> expected = ListNames(FunctionList + "," + ProcedureList);
    expected.insert({"DLFNames", "DLPNames", "FDLNames"});
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(SymbolNames(ToolLines("nm -D --defined-only")), expected);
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

TEST(ColdmereLibraryTest, NameListsStayInTheCallersBuffer) {
    ASSERT_EQ(FunctionList.size(), 337u);
    ASSERT_EQ(ProcedureList.size(), 208u);
    void* library = dlopen(LibraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    struct Case {
        const char* name;
        const std::string& list;
    };
    const std::string none;
    for (const Case& c : {Case{"DLFNames", FunctionList}, Case{"DLPNames", ProcedureList}, Case{"FDLNames", none}}) {
        // Each returns the buffer it was given, as the lists always have.
        using TNameList = char* (*)(char*);
        auto list = reinterpret_cast<TNameList>(dlsym(library, c.name));
        ASSERT_NE(list, nullptr) << c.name;
        std::string buffer(QelNameListBufferSize, 'x');
        EXPECT_EQ(list(buffer.data()), buffer.data()) << c.name;
        EXPECT_EQ(std::string(buffer.c_str()), c.list) << c.name;
        EXPECT_EQ(buffer.find_first_not_of('x', c.list.size() + 1), std::string::npos) << c.name << ": written past the list";
        EXPECT_EQ(list(nullptr), nullptr) << c.name;
    }
    dlclose(library);
}

class ColdmereLoadingTest : public test::QelTest {};

TEST_F(ColdmereLoadingTest, TheProgramsLoaderRegistersEveryRoutineWithoutAMessage) {
    const std::filesystem::path folder = test::MakeTempFolder();
    std::filesystem::copy_file(LibraryFile, folder / "COLDMERE.DLL");
    LoadUserLibrary((folder / "COLDMERE.DLL").string(), false);
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes.front().text;
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ExternalFunctionCount, 59);
    EXPECT_EQ(ExternalProcedureCount, 18);
    for (const std::string& name : ListNames(FunctionList)) EXPECT_NE(FindExternalFunction(UpperCaseAscii(name)), nullptr) << name;
    for (const std::string& name : ListNames(ProcedureList)) EXPECT_NE(FindExternalProcedure(UpperCaseAscii(name)), nullptr) << name;
}

}  // namespace
}  // namespace qel
