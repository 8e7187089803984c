#include "support/QelTest.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <vector>
#include "core/libraries/ExternalRoutines.h"
#include "core/compiler/CharacterSets.h"
#include "core/text/DisplayNames.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/base/SingletonResets.h"
#include "core/settings/Settings.h"
#include "platform/SystemOpener.h"
#include "core/base/ShellServices.h"
#include "shell/MainFrameState.h"
#include "shell/macros/MacroWindow.h"
#include "shell/ProgramHookInstaller.h"
#include "tables/OpenTables.h"
#include "solver/CalculationGlobals.h"
#include "solver/SolveDispatcher.h"

namespace qel::test {

namespace {

// Every folder MakeTempFolder made and not yet removed. A test's folders go at its
// end; whatever a fixture of another kind leaves goes when the test program ends.
struct TTempFolders {
    std::vector<std::filesystem::path> made;
    void RemoveAll() {
        std::error_code ec;
        for (const std::filesystem::path& dir : made) std::filesystem::remove_all(dir, ec);
        made.clear();
    }
    ~TTempFolders() { RemoveAll(); }
};

TTempFolders& TempFolders() {
    static TTempFolders folders;
    return folders;
}

// The program folder the tests see: a temporary folder of links to the shipped files,
// so that what the program writes beside itself (the folder and recent-file lists,
// the macro log) stays with the test program instead of landing in the build. Made
// before any test runs, and named in QEL_PROGRAM_DIR for the programs tests start.
struct TProgramFolder {
    std::filesystem::path real;
    std::filesystem::path shadow;
    TProgramFolder() {
        const char* d = std::getenv("QEL_PROGRAM_DIR");
        real = std::filesystem::absolute(d && *d ? d : QEL_PROGRAM_DATA_DIR);
        std::error_code ec;
        shadow = std::filesystem::temp_directory_path(ec) / ("qeltest-program-" + std::to_string(::getpid()));
        std::filesystem::remove_all(shadow, ec);
        std::filesystem::create_directories(shadow, ec);
        for (const auto& entry : std::filesystem::directory_iterator(real, ec))
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), shadow / entry.path().filename(), ec);
        ::setenv("QEL_PROGRAM_DIR", shadow.c_str(), 1);
    }
    ~TProgramFolder() {
        std::error_code ec;
        std::filesystem::remove_all(shadow, ec);
    }
};

const TProgramFolder& ProgramFolder() {
    static TProgramFolder folder;
    return folder;
}

// Before main: every test, and every program a test starts, finds the folder set.
[[maybe_unused]] const bool ProgramFolderReady = (ProgramFolder(), true);

}  // namespace

void ResetGlobalState() {
    FreeTableForms();
    FreeExternalRoutines();
    ClearErrorState();
    LastBeepTick = 0;
    CompilingDiagramInput = 0;
    ResetRunState();
    // The busy flags of a calculation, a macro or an automation command a test left.
    ResetCalculationGlobals();
    DoingCalcs = DDEBusy = DDESolveRunning = 0;
    ResidualsAvailable = 0;
    ResetSettingsToBuiltIn();
    DecimalSeparator = '.';
    BuildCharacterSets('.');
    ActiveChildWindow = nullptr;
    LastEscapePollTick = EscapePollNever;
    ClearStringPool();
    FormatDigits = 4;
    FileDecimalChar = '.';
    SimulatedAllocationFailures = 0;
    DropMacroWindow();
    // Clipboards, undo copies and the like that a test left behind.
    ResetSingletons();
    // Every hook as the program's start-up leaves it, whatever the last test put there.
    ResetProgramHooks();
    // No test starts a browser: a page handed on is refused unless a test listens.
    platform::InstallSystemOpener([](const std::string&) { return false; });
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void QelTest::SetUp() {
    // The program folder unless the test names another.
    if (platform_.programFolder == ".") platform_.programFolder = ProgramDataFolder();
    platform::Install(platform_.AsServices());
    ResetGlobalState();
}

void QelTest::TearDown() {
    // Also after the test, so that a plain test that follows finds none of its state.
    ResetGlobalState();
    platform::InstallHeadless();
    TempFolders().RemoveAll();
}

std::string MakeTempFolder() {
    static std::mt19937_64 rng(std::random_device{}());
    auto dir = std::filesystem::temp_directory_path() / ("qeltest-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    TempFolders().made.push_back(dir);
    return dir.string();
}

std::string TestDataFolder() {
    const char* d = std::getenv("QEL_TEST_DATA");
    return d && *d ? d : QEL_TEST_DATA_DIR;
}

std::string ProgramDataFolder() { return ProgramFolder().shadow.string(); }

std::string BuiltProgramFolder() { return ProgramFolder().real.string(); }

}  // namespace qel::test
