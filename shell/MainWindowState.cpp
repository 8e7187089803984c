#include "shell/MainWindowState.h"

#include <vector>
#include "core/base/WholeFiles.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/startup/StartupInit.h"
#include "core/functions/Substances.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/text/TextLines.h"
#include "core/units/UnitTable.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "plots/model/PlotWindowModel.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "shell/ProgramHookInstaller.h"
#include "tables/OpenTables.h"
#include "solver/external/RefFluidProcedure.h"

namespace qel {

std::string ProgramDir;
std::array<std::string, 3> DirectoryList;

void ReadDirectoryList() {
    DirectoryList = {};
    // Three folder names: what lies beyond the file's start is never needed, and a
    // folder, device or pipe in its place is not read at all.
    std::vector<uint8_t> bytes;
    if (ReadFileStart(platform::ResolveFileName(platform::JoinPath(ProgramDir, "QEL.DIR")), bytes, DirectoryListReadBytes) !=
        TFileRead::Read)
        return;
    const std::vector<std::string> lines = SplitTextLines(bytes);
    for (std::size_t i = 0; i < DirectoryList.size() && i < lines.size(); ++i) DirectoryList[i] = CutCopy(lines[i]);
}

bool CreateMainWindowState(const std::function<void()>& beforeLibraries) {
    CreateMainModule();
    if (!MainModule) return false;
    ProgramDir = platform::Location().ProgramFolder();
    ReadDirectoryList();
    // The solver behind the compile driver, the tables, the property models.
    InstallProgramHooks();
    std::string libraryFolder = DirectoryList[1].empty() ? std::string() : platform::ResolveFileName(DirectoryList[1]);
    if (!InitializeProgramState(libraryFolder)) return false;
    // The ten plot windows, hidden, with the preferences just read.
    CreatePlotWindows(Preferences);
    if (beforeLibraries) beforeLibraries();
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
    FreeMartinHouCoefficients(SubstanceCount);
    FreeSubstanceTable();
    DisposeUnitList();
    DestroyModelStore();
}

}  // namespace qel
