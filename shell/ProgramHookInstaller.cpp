#include "shell/ProgramHookInstaller.h"

#include <cstdio>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/ModelEvents.h"
#include "core/base/ProgramHooks.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/LibraryLoader.h"
#include "core/lookup/LookupFileList.h"
#include "diagram/model/DiagramHooks.h"
#include "platform/Platform.h"
#include "platform/ProgressWindow.h"
#include "plots/model/PlotWindowModel.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "shell/MainWindowReset.h"
#include "shell/MainWindowState.h"
#include "shell/help/TextbookCommands.h"
#include "shell/macros/MacroWindow.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolverHookup.h"
#include "solver/minmax/MinMaxSetup.h"
#include "tables/TableHooks.h"
#include "windows/ResultWindowsEvents.h"

namespace qel {

void InstallProgramHooks() {
    // The model reset's listeners are called in this order: the main window, the
    // windows of equations and results, then the tables and plots.
    InstallMainWindowReset();
    InstallResultWindowsEvents();
    InstallSolverHooks();
    InstallTableHooks();
    InstallPlotWindowHooks();
    InstallSolverSettingsResets();
    InstallPropertyCacheResets();
    InstallFlashStateCacheResets();
    InstallMartinHouCacheResets();
    InstallFluidObjectFactory();
    CompileHooks.CompileStatement = CompileStatement;
    LookupSearchFolders = [] { return std::vector<std::string>{ProgramDir, DirectoryList[0], DirectoryList[1]}; };
    // Nobody sees a box in an unattended run: its warnings go to the error output.
    CompileHooks.UnattendedWarning = [](const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); };
    diagram::InstallDiagramHooks();
    SolveDispatchHooks.DiagramIsActiveChild = [] { return false; };
    InstallMacroRecorder();
    // A textbook found in a library folder gives the main window its textbook menu.
    TextBookFound = SetTextbookFile;
    // Without a display a dialog is cancelled, as a message box is answered.
    SolveDispatchHooks.MinMaxDlg = [] { return static_cast<int32_t>(platform::mrCancel); };
    VariableInfoDialog = [] { return false; };
}

void ResetProgramHooks() {
    ClearHookSlots();
    // A test's own listeners go too; the program's come back below.
    ForgetModelEventListeners();
    InstallEquationWindowServices(nullptr);
    InstallMainWindowServices(nullptr);
    InstallCompilingWindowServices(nullptr);
    platform::InstallProgressWindowFactory({});
    InstallProgramHooks();
}

}  // namespace qel
