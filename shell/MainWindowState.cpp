#include "shell/MainWindowState.h"

#include <fstream>
#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/TableArguments.h"
#include "core/lookup/LookupFileList.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/compiler/CompileDriver.h"
#include "core/model/VarInfoFile.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/startup/StartupInit.h"
#include "core/functions/Substances.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/units/UnitTable.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "tables/OpenTables.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/builtins/ComplexHandlers.h"
#include "solver/builtins/TextFunctions.h"
#include "solver/eval/RoutineRuntime.h"
#include "solver/eval/ExternalCalls.h"
#include "solver/eval/ModuleRuntime.h"
#include "solver/external/RefFluidProcedure.h"
#include "solver/integrals/Integrals.h"
#include "solver/tables/TableFunctions.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolverHookup.h"
#include "tables/IntegralTableSetup.h"
#include "tables/LookupTableFiles.h"
#include "tables/ParametricTableAdapter.h"
#include "tables/TableModelEvents.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/fluids/FluidCaches.h"
#include "properties/factory/FluidObjectFactory.h"

namespace qel {

std::string ProgramDir;
std::array<std::string, 3> DirectoryList;

void ReadDirectoryList() {
    DirectoryList = {};
    std::ifstream in(platform::ResolveFileName(platform::JoinPath(ProgramDir, "QEL.DIR")), std::ios::binary);
    std::string line;
    for (auto& entry : DirectoryList) {
        if (!std::getline(in, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        entry = CutCopy(line);
    }
}

bool CreateMainWindowState() {
    CreateMainModule();
    if (!MainModule) return false;
    ProgramDir = platform::Location().ProgramFolder();
    ReadDirectoryList();
    // The evaluator's function families and the solver behind the compile driver.
    InstallCompilerCallHandlers();
    InstallTableArgumentRewriters();
    InstallRoutineCompiler();
    InstallBuiltinMathHandlers();
    InstallRoutineHandlers();
    InstallModuleCallHandler();
    InstallPropertyHandlers();
    InstallTextFunctionHandlers();
    InstallComplexHandlers();
    InstallTableFunctionHandlers();
    SolveDispatchHooks.SaveLookupTableFile = SaveLookupTableAfterSolve;
    LookupSearchFolders = [] { return std::vector<std::string>{ProgramDir, DirectoryList[0], DirectoryList[1]}; };
    InstallSolverHooks();
    InstallParametricTableAdapter();
    InstallIntegralHandlers();
    InstallIntegralTableSetup();
    InstallTableEventListeners();
    InstallExternalCallHandlers();
    InstallLibraryLoader();
    InstallSolverSettingsResets();
    InstallPropertyCacheResets();
    InstallFluidCacheResets();
    InstallFluidObjectFactory();
    // $INCLUDE of a .VAR file sets every variable it names, in use or not.
    CompileHooks.ReadVarInfoFile = [](const std::string& path) { ReadVarInfoFile(path, true, false); };
    std::string libraryFolder = DirectoryList[1].empty() ? std::string() : platform::ResolveFileName(DirectoryList[1]);
    if (!InitializeProgramState(libraryFolder)) return false;
    // The user's libraries: USERLIB beside the program, then the library folder.
    ReadExternals(ProgramDir, libraryFolder);
    // The reference-fluid procedure, unless a library brought its own.
    if (!FindExternalProcedure("QELREFP6")) RegisterRefFluidProcedure(&QELREFP6);
    ReadRefFluidLibrarySetting();
    return true;
}

void ShowStartupMessages() {
    if (StartupMessageList.Count <= 0) return;
    std::string text = LoadMessageText(StartupMessageList.Ids[0]) + "\r\r" + LoadMessageText(StartupMessageList.Ids[1]);
    platform::MessageBoxRequest request;
    request.text = CutCopy(text);
    request.caption = LoadMessageText(MsgInformationCaption);
    request.icon = platform::MessageIcon::Information;
    request.buttons = platform::MessageButtons::OK;
    platform::Messages().ShowMessageBox(request);
}

void DestroyMainWindowState() {
    FreeTableForms();
    FreeExternalRoutines();
    FreeBuiltinFunctionTables();
    FreeSubstanceTable();
    DisposeUnitList();
    DestroyModelStore();
}

}  // namespace qel
