/*
 * Carries out the menu commands that create, change, delete, load and save the Parametric and
 * Lookup tables. A command that would lose something asks first, then lets a dialog or file
 * routine do the work, and finally updates the shared state: the remembered file names,
 * DocumentSaved and the macro being recorded. Loading builds the new table completely before
 * KeepTableForm takes it over, so a failed read leaves the open table alone. The file routines
 * report through ErrorCode, which is therefore cleared before each of them and shown by ShowError.
 */
#include "shell/TableCommands.h"

#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "platform/Platform.h"
#include "shell/MainWindowState.h"
#include "tables/LookupTableFiles.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableFile.h"
#include "tables/TableClipboard.h"
#include "tables/TableWindowShow.h"

namespace qel {

namespace {

constexpr const char* OpenLookupFilter =
    "QEL Lookup files (*.LKT)|*.LKT|Text Lookup files (*.TXT)|*.TXT|CSV data files (*.CSV)|*.CSV|All types (*.*)|*";
constexpr const char* SaveLookupFilter =
    "QEL Lookup files (*.LKT)|*.LKT|Text Lookup files (*.TXT)|*.TXT|CSV Export files (*.CSV)|*.CSV";
constexpr const char* ParametricTableFilter = "Parametric table files (*.par)|*.par";
constexpr const char* DefaultLookupFile = "Table.lkt";

// The check before a dialog that offers the model's variables: true when the
// equations compiled and the current module uses variables.
bool CheckForNewTable() {
    // An error from an earlier action would otherwise make the final test fail even though the
    // equations compile.
    ErrorCode = 0;
    {
        // Both flags apply to the compile alone; the inner block ends their scopes before the
        // result is judged.
        const TRunFlagScope forNewTable(CheckingForNewTable, 1);
        const TRunFlagScope quiet(QuietCheck, 1);
        EnsureEquationsCompiled(EquationWindow().Text(), 0);
    }
    // Only a positive ErrorCode counts as an error. CurrentModule is tested before NumUsed because
    // it may be null.
    return ErrorCode <= 0 && EquationsCompiled && CurrentModule && CurrentModule->NumUsed > 0;
}

void ShowError() {
    if (ErrorCode > 0) ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, true);
}

// Gives the first chosen file, or nothing when the dialog was cancelled or returned an empty list,
// so callers treat both as a cancel.
std::optional<std::string> ChooseFile(bool save, const platform::FileDialogRequest& request) {
    const auto chosen = save ? platform::Files().SaveFile(request) : platform::Files().OpenFiles(request);
    if (!chosen || chosen->files.empty()) return std::nullopt;
    return chosen->files.front();
}

}  // namespace

namespace {

// The runs of the Parametric table that hold a result of a solve (a value the user
// did not type).
int32_t RunsWithResults(const TTableForm& table) {
    int32_t runs = 0;
    // Rows are numbered from 1, so element 0 of a column's values is not looked at.
    for (int32_t r = 1; r <= TableRows[ParametricTableKind]; ++r) {
        const auto row = static_cast<std::size_t>(r);
        for (const TTableColumn& c : table.Columns) {
            // Columns may hold fewer elements than the table has rows, hence the size tests. A
            // value without an entry in Entered counts as calculated, so in doubt the user is
            // asked.
            if (row < c.Values.size() && c.Values[row] != BlankValue && (row >= c.Entered.size() || c.Entered[row] == 0)) {
                ++runs;
                // One result is enough for the run; going on would count it again for the next
                // column.
                break;
            }
        }
    }
    return runs;
}

// A new table replaces the open one: results in it are not dropped without asking.
bool MayReplaceParametricTable() {
    const TTableForm* table = TableFormOf(ParametricTableKind);
    // An automation run has nobody to answer the question, so the table is replaced without
    // asking.
    if (!table || AutomationRun) return true;
    const int32_t runs = RunsWithResults(*table);
    if (runs == 0) return true;
    SetMessageParam(1, std::to_string(runs));
    return ShowMessageDialog(LoadMessageText(MsgReplaceTableWithResults), mkWarningOKCancel, true,
                             HelpTopicName(HelpTopic::TablesMenu)) == platform::mrOK;
}

}  // namespace

// A refusal leaves everything as it was, including the undo. Once replacing is allowed the undo is
// cleared, even when the equations do not compile or the dialog is cancelled.
void NewParametricTableCommand(FileCommandWindows& windows, TableDialogs& dialogs) {
    if (!MayReplaceParametricTable()) return;
    if (CheckForNewTable()) dialogs.NewParametric(0);
    windows.ClearUndo();
}

// Works on the open table only, which is why the dialog is called with 1 here and with 0 for a new
// table. The document counts as changed only when the dialog reports true.
void InsertDeleteVarsCommand(FileCommandWindows& windows, TableDialogs& dialogs) {
    if (!TableFormOf(ParametricTableKind)) return;
    if (CheckForNewTable() && dialogs.NewParametric(1)) DocumentSaved = 0;
    windows.ClearUndo();
}

namespace {

// Returns true only when a table existed and the user confirmed. Unlike the replace checks, it
// asks during an automation run as well.
bool DeleteTableAsking(int32_t kind, int32_t question) {
    TTableForm* table = TableFormOf(kind);
    if (!table) return false;
    if (ShowMessageDialog(LoadMessageText(question), mkWarningOKCancel, true, HelpTopicName(HelpTopic::TablesMenu)) !=
        platform::mrOK)
        return false;
    DeleteTable(*table);
    return true;
}

}  // namespace

bool DeleteParametricTableCommand() { return DeleteTableAsking(ParametricTableKind, MsgDeleteParametricTable); }

bool DeleteLookupTableCommand() { return DeleteTableAsking(LookupTableKind, MsgDeleteLookupTable); }

// Asks whatever the table contains, whereas the Parametric table is questioned only when it holds
// results. The wording is that of the delete command, since the open table is lost either way.
bool MayReplaceLookupTable() {
    if (!TableFormOf(LookupTableKind) || AutomationRun) return true;
    return ShowMessageDialog(LoadMessageText(MsgDeleteLookupTable), mkWarningOKCancel, true,
                             HelpTopicName(HelpTopic::TablesMenu)) == platform::mrOK;
}

void NewLookupTableCommand(TableDialogs& dialogs) {
    if (!MayReplaceLookupTable()) return;
    int32_t rows = 0, columns = 0;
    if (!dialogs.NewLookup(rows, columns)) return;
    RecordMacroLine(NewLookupMacroLine(rows, columns));
    DocumentSaved = 0;
}

// Shows no question itself; OpenLookupTableCommand asks before it gets here. When the read fails,
// the open table, LookupFileName and the recorded macro stay unchanged.
bool OpenLookupFile(const std::string& path) {
    ErrorCode = 0;
    std::unique_ptr<TTableForm> table = OpenLookupTable(path);
    if (!table) {
        ShowError();
        return false;
    }
    KeepTableForm(std::move(table));
    RecordMacroLine("OpenLookup " + path);
    LookupFileName = path;
    ShowTableWindow(LookupTableKind);
    DocumentSaved = 0;
    // Lookup calls compiled against the old table read the new one.
    ClearCompiledCode();
    return true;
}

bool OpenLookupTableCommand() {
    // The open table goes only once the new one has been read.
    if (!MayReplaceLookupTable()) return false;
    platform::FileDialogRequest request;
    request.title = "Open Lookup Table";
    request.filter = OpenLookupFilter;
    request.initialFolder = DirectoryList[0];
    request.mustExist = true;
    const auto path = ChooseFile(false, request);
    return path && OpenLookupFile(*path);
}

bool SaveLookupTableCommand() {
    if (!TableFormOf(LookupTableKind)) return false;
    platform::FileDialogRequest request;
    request.title = "Save Lookup Table";
    request.filter = SaveLookupFilter;
    request.defaultExtension = "LKT";
    // A table that has no file yet is offered as Table.lkt, any other under its last name.
    request.fileName = LookupFileName.empty() ? DefaultLookupFile : LookupFileName;
    request.overwritePrompt = true;
    const auto path = ChooseFile(true, request);
    if (!path) return false;
    // SaveLookupTableFile takes no path, so the chosen name has to be in LookupFileName before the
    // call.
    LookupFileName = *path;
    return SaveLookupTableFile();
}

bool StoreParametricTableCommand(FileCommandWindows& windows) {
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (!table) return false;
    platform::FileDialogRequest request;
    request.title = "Store Parametric Table in File";
    request.filter = ParametricTableFilter;
    request.defaultExtension = "PAR";
    request.fileName = "*.par";
    request.overwritePrompt = true;
    const auto path = ChooseFile(true, request);
    if (!path) return false;
    ErrorCode = 0;
    // A table that was not written is reported: the user would count on the file.
    if (!StoreTable(*table, *path, windows.DocumentFile())) {
        ShowError();
        return false;
    }
    // Remembered only after a successful write; the retrieve dialog then proposes this file.
    ParametricTableFile = *path;
    return true;
}

bool RetrieveParametricTableFile(FileCommandWindows& windows, const std::string& path) {
    ErrorCode = 0;
    TTableWindowRect rect;
    // The window position comes back in rect apart from the table, because it can be applied only
    // once the table has been taken over.
    std::unique_ptr<TTableForm> table = RetrieveParametricTable(path, windows.DocumentFile(), rect);
    if (!table) {
        ShowError();
        return false;
    }
    // The table is moved away here, so the code below has to use the returned pointer, which may
    // be null.
    TTableForm* kept = KeepTableForm(std::move(table));
    ParametricTableFile = path;
    DocumentSaved = 0;
    if (kept) PlaceTableWindow(*kept, rect);
    ShowTableWindow(ParametricTableKind);
    return true;
}

bool RetrieveParametricTableCommand(FileCommandWindows& windows) {
    platform::FileDialogRequest request;
    request.title = "Retrieve Parametric Table from File";
    request.filter = ParametricTableFilter;
    request.defaultExtension = "PAR";
    request.fileName = ParametricTableFile.empty() ? "*.par" : ParametricTableFile;
    request.mustExist = true;
    const auto path = ChooseFile(false, request);
    // A cancelled dialog ends here with false, before any file is read.
    return path && RetrieveParametricTableFile(windows, *path);
}

}  // namespace qel
