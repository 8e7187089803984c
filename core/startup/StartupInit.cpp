#include "core/startup/StartupInit.h"

#include <cstdlib>
#include <ctime>
#include "core/functions/BuiltinFunctions.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/DistributableHeader.h"
#include "core/text/DisplayNames.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/functions/Substances.h"
#include "core/units/UnitTable.h"
#include "core/units/ConvertInfoDialogModel.h"
#include "platform/Platform.h"
#include "core/base/ModelEvents.h"
#include "core/model/LookupFiles.h"
#include "core/model/TableWindows.h"
#include "core/units/NamedConstants.h"

namespace qel {

namespace {

// Only the decimal point and the comma are supported; any other separator becomes a
// comma after one notice.
char ChooseDecimalSeparator(char sep) {
    if (sep != '.' && sep != ',') {
        ShowMessageDialog(LoadMessageText(MsgDecimalCommaSet), mkWarning, true);
        sep = ',';
    }
    return sep;
}

}  // namespace

bool InitializeProgramState(const std::string& libraryFolder) {
    // Separators and name letters.
    char sep = platform::Locale().DecimalSeparator();
    FileDecimalChar = sep;
    // Settings blocks.
    VarDefaults = TVarDefaultsTable{};
    StoredVarDefaults = TVarDefaultsTable{};
    // Version.
    VersionString = "5.213";
    VersionDateText = "December 2026";
    // Random numbers seeded from the clock.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The property models' caches.
    RaiseModelEvent(ModelEvent::ProgramStart);
    // The compiler's character sets, for "." or ",".
    sep = ChooseDecimalSeparator(sep);
    DecimalSeparator = sep;
    BuildCharacterSets(sep);
    // The main program's record.
    ResetMainModule();
    // Built-in tables.
    BuildBuiltinFunctionTable();
    BuildSubstanceTable(libraryFolder);
    // Lists of the compiler and the external routines.
    CurrentCompile().PendingCallRecords = nullptr;
    CurrentCompile().CurrentPropertyObject = nullptr;
    LookupFiles = nullptr;
    // The main program's extent and solver work arrays.
    if (MainModule) {
        MainModule->FirstLine = 0;
        MainModule->LastLine = 999999;
        MainModule->FirstEquation = nullptr;
        MainModule->RowHeads.assign(MaxVariablesPerModule, 0);
        MainModule->ColumnHeads.assign(MaxVariablesPerModule, 0);
        MainModule->ColumnFlags.assign(MaxVariablesPerModule, 0);
        MainModule->BlockEnds.assign(MaxVariablesPerModule + 1, 0);
    }
    // Routines.
    RoutineTable.fill(nullptr);
    RoutineCount = 0;
    // Start values.
    Printing = 0;
    LookupFileName.clear();
    CommentList = CommentListTail = KeptCommentList = nullptr;
    ValuesComputed = 0;
    ProgressTick = platform::Ticks().TickCount();
    AbortRequested = 0;
    SolveTableOptions.StopOnWarning = 1;
    CurrentRoutine = 0;
    CurrentCompile().CompilingModule = 0;
    DefaultColumnFormat = TNumberFormat{FormatAutomatic, 3};
    ErrorCode = 0;
    // Settings files.
    if (!ReadDefaultsFile()) return false;
    ReadDefaultVariableInfo();
    ErrorEquation = nullptr;
    // Units: a distributable program carries its own.
    std::vector<uint8_t> units;
    if (Distributable && ReadFileRange(platform::Location().ProgramFile(), DistributableHeader.UnitListOffset,
                                       DistributableUnitListEnd(DistributableHeader), units))
        LoadUnitListFromPayload(units, 0);
    else
        LoadUnitList();
    SelectedDimension = 0;
    // Constants.
    NamedConstants.clear();
    LoadConstantsFile();
    // The Esc poll and diagram state.
    LastEscapePollTick = EscapePollNever;
    DiagramUpdating = 0;
    CalcFromDiagram = 0;
    ErrorCode = 0;
    return true;
}

}  // namespace qel
