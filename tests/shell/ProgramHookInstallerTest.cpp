// Every hook the code declares, apart from those of the desktop's windows, menus and
// buttons, is filled by the start-up of each session without a display (the solver
// driver's, a macro run's), and the shared reset puts back what a test put in their
// place.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/Directives.h"
#include "core/lookup/LookupFileList.h"
#include "platform/FileNames.h"
#include "platform/UnattendedPlatform.h"
#include "shell/HeadlessSession.h"
#include "shell/MainWindowState.h"
#include "shell/ProgramHookInstaller.h"
#include "shell/macros/HeadlessMacro.h"
#include "solver/OpcodeTables.h"
#include "solver/SolveDispatcher.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using Names = std::vector<std::string>;

class ProgramHooksTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        platform_.programFolder = test::ProgramDataFolder();
        // Nothing installed: what follows must fill every slot itself.
        ClearHookSlots();
    }
};

TEST_F(ProgramHooksTest, TheSlotsAreRegisteredOnceEachAndStartEmpty) {
    Names names;
    for (const THookSlot& slot : HookSlots()) names.push_back(slot.Name);
    // The upward hooks that commands depend on are among them.
    for (const char* name : {"DirectiveWindowHooks.LookupWindowFile", "DirectiveWindowHooks.OpenLookupFile",
                             "DirectiveWindowHooks.CloseLookupWindow", "DirectiveWindowHooks.FreeArraysWindow",
                             "SolveDispatchHooks.LookupSavePending", "SolveDispatchHooks.SaveLookupTableFile",
                             "SolveDispatchHooks.MakeArraysTable", "CompileHooks.SolveDispatcher",
                             "CompileHooks.UnattendedWarning", "LookupSearchFolders", "FluidObjectBuilder",
                             "IntegralTableChanged", "OpcodeHandlers"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_FALSE(EmptyHookSlots().empty());
}

TEST_F(ProgramHooksTest, TheSolverDriversStartUpFillsEveryHook) {
    // As qelsolve starts: unattended services and the session without a display.
    platform::UnattendedPlatform unattended;
    HeadlessSession session;
    ASSERT_TRUE(session.Start(unattended.AsServices(), true));
    EXPECT_EQ(EmptyHookSlotsWithoutDisplay(), Names{});
}

TEST_F(ProgramHooksTest, AMacroRunFromTheCommandLineFillsEveryHook) {
    const std::string folder = test::MakeTempFolder();
    const std::string macro = platform::JoinPath(folder, "nothing.vuv");
    std::ofstream(macro, std::ios::binary) << "; nothing to do\r\n";
    EXPECT_EQ(RunMacroFromCommandLine(macro, platform::JoinPath(folder, "macro.log")), 0);
    EXPECT_EQ(EmptyHookSlotsWithoutDisplay(), Names{});
}

TEST_F(ProgramHooksTest, TheResetPutsBackWhatATestReplaced) {
    ResetProgramHooks();
    EXPECT_EQ(EmptyHookSlotsWithoutDisplay(), Names{});
    OpcodeHandlers[200] = nullptr;
    CompileHooks.UnattendedWarning = nullptr;
    LookupSearchFolders = [] { return std::vector<std::string>{"/nowhere"}; };
    SolveDispatchHooks.MakeArraysTable = nullptr;
    ResetProgramHooks();
    EXPECT_EQ(EmptyHookSlotsWithoutDisplay(), Names{});
    EXPECT_EQ(OpcodeHandlers, ProgramOpcodeTable());
    EXPECT_EQ(LookupSearchFolders(), (Names{ProgramDir, DirectoryList[0], DirectoryList[1]}));
}

}  // namespace
}  // namespace qel
