#include "shell/FileCommands.h"

#include <algorithm>
#include <filesystem>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/Substances.h"
#include "core/help/HelpTopics.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/units/NamedConstants.h"
#include "diagram/model/DiagramModel.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/AutoSaveFiles.h"
#include "shell/DocumentFile.h"
#include "shell/LibraryFile.h"
#include "shell/MainFrameState.h"
#include "shell/MainWindowState.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {

uint8_t Exiting = 0;

namespace {

constexpr const char* OpenFilter =
    "QEL (*.QEL)|*.QEL|Text (*.TXT)|*.TXT|Import (*.XPT)|*.XPT|Library files (*.LIB)|*.LIB|All types (*.*)|*";
constexpr const char* MergeFilter = "QEL (*.QEL)|*.QEL|Text (*.TXT)|*.TXT|Import (*.XPT)|*.XPT|All types (*.*)|*";
constexpr const char* SaveFilter =
    "QEL file (*.QEL)|*.QEL|Library file (*.LIB)|*.LIB|Export file (*.XPT)|*.XPT|Text files (*.TXT)|*.TXT";
constexpr const char* LibraryFilter =
    "QEL library files (*.LIB)|*.LIB|Fortran DLL files (*.FDL)|*.FDL|C/Pascal functions (*.DLF)|*.DLF|"
    "C/Pascal procs (*.DLP)|*.DLP|External library (*.DLL;*.SO)|*.DLL;*.SO|"
    "Real fluid property files (*.MHE)|*.MHE|Ideal gas property files (*.IDG)|*.IDG|All Types (*.*)|*";
// More unused variables than this and the save dialog offers to purge them.
constexpr int32_t PurgeOfferAbove = 100;
// Save As keeps at most this many recent files.
constexpr int32_t SaveAsRecentLimit = 6;
// A name this short is no document worth listing.
constexpr std::size_t ShortestRecentName = 4;

// The file of exactly that name: never one whose name differs in letter case.
void DeleteFileIfPresent(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(platform::WriteFileName(path), ec);
}

void DropAutoSaveFile(FileCommandWindows& windows) {
    DeleteFileIfPresent(windows.AutoSaveFile());
    windows.AutoSaveFile().clear();
}

// The quiet check after a document is opened: its errors show later, on request.
void CheckQuietly() {
    if (platform::Keys().IsKeyDown(platform::Key::Ctrl)) return;
    ErrorCode = 0;
    EnsureEquationsCompiled(EquationWindow().Text(), 1);
    ErrorCode = 0;
}

int32_t FilterIndexFor(const std::string& kind) {
    if (kind == ".LIB") return 2;
    if (kind == ".XPT") return 3;
    if (kind == ".TXT") return 4;
    return 1;
}

// Saves under path; the document takes the name only when the file was written.
// The auto-save this program wrote for it holds nothing more now.
bool SaveUnder(FileCommandWindows& windows, const std::string& path, bool purge) {
    if (!SaveDocumentFile(path, purge, false)) return false;
    RecordMacroLine("SAVE " + path);
    DropAutoSaveFile(windows);
    windows.SetDocumentFile(path);
    windows.SetSaveCaption(LoadMessageText(MsgSaveCaption) + path);
    return true;
}

// Save As with its dialog, proposing the name and the form (the filter) given.
bool SaveAsDialog(FileCommandWindows& windows, const std::string& proposed, int32_t filterIndex);

// The file in the place of path, when there is one: the file of that name, else one of
// the same letters in another case.
std::string FileInPlaceOf(const std::string& path) {
    const std::string exact = platform::WriteFileName(path);
    if (platform::PathExists(exact)) return exact;
    const std::vector<std::string> variants = platform::CaseVariants(exact);
    return variants.empty() ? std::string() : variants.front();
}

// The document form offered for a model of another form: written under the offered
// name when nothing is there; a file that is there is replaced only when the user
// says so, as Save As asks; No chooses another name through Save As.
bool SaveOfferedDocument(FileCommandWindows& windows, const std::string& offered) {
    const std::string existing = FileInPlaceOf(offered);
    if (existing.empty()) return SaveUnder(windows, offered, false);
    SetMessageParam(1, std::filesystem::path(existing).filename().string());
    switch (AskYesNoCancel(LoadMessageText(MsgDocumentFormExists), LoadMessageText(MsgFileChangedCaption),
                           platform::MessageIcon::Warning, HelpTopicName(HelpTopic::Saving))) {
        case platform::mrYes: return SaveUnder(windows, existing, false);
        case platform::mrNo: return SaveAsDialog(windows, ChangeFileExtension(offered, ""), 1);
        default: return false;
    }
}

// Anything put on the diagram: items, hot areas, objects, buttons or a picture of
// the user's (not the placeholder a new diagram shows).
bool DiagramHoldsWork() {
    const diagram::TDiagramModel& d = diagram::Diagram();
    return !d.TextItems.empty() || !d.HotAreas.empty() || !d.Objects.empty() || !d.Buttons.empty() ||
           (!d.ShowsMessage && d.Main.Picture.has_value());
}

// What a save in the document's own form would leave out, named for a question;
// empty when nothing. A document (.QEL) keeps everything; an export (.XPT) the
// equations and tables; text (and a library) only the equations.
// Whether the Lookup table has a column of text, which an export holds only as the
// numbers that stand for its strings: read back, they mean nothing.
bool LookupHoldsText() {
    const TTableForm* table = TableFormOf(LookupTableKind);
    return table && std::any_of(table->Columns.begin(), table->Columns.end(),
                                [](const TTableColumn& c) { return c.Format.Kind == FormatString; });
}

std::string FormDrops(const std::string& kind) {
    if (kind == ".QEL") return {};
    std::vector<std::string> parts;
    if (kind == ".XPT" && LookupHoldsText()) parts.emplace_back("text in the Lookup table");
    if (kind != ".XPT") {
        const bool parametric = TableFormOf(ParametricTableKind) != nullptr;
        const bool lookup = TableFormOf(LookupTableKind) != nullptr;
        if (parametric && lookup) parts.emplace_back("Parametric and Lookup tables");
        else if (parametric) parts.emplace_back("Parametric table and its results");
        else if (lookup) parts.emplace_back("Lookup table");
    }
    if (PlotWindowsWithPlots() > 0) parts.emplace_back("plots");
    if (DiagramHoldsWork()) parts.emplace_back("diagram");
    std::string named;
    for (std::size_t i = 0; i < parts.size(); ++i)
        named += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return named;
}

// The question that offers the document form, asked on closing or on saving.
int32_t DropsQuestion(const std::string& kind, bool closing) {
    if (kind == ".XPT") return closing ? MsgChangedExportDropsPlots : MsgExportSaveDropsPlots;
    return closing ? MsgChangedTextDropsTables : MsgTextSaveDropsTables;
}

// The question's text for a file, what it would drop, and the document offered in
// its place. Names alone keep the question whole under any folder; the document goes
// beside the file.
std::string DropsQuestionText(const std::string& kind, bool closing, const std::string& file,
                              const std::string& drops, const std::string& document) {
    SetMessageParam(1, std::filesystem::path(file).filename().string());
    SetMessageParam(2, drops);
    SetMessageParam(3, std::filesystem::path(document).filename().string());
    return LoadMessageText(DropsQuestion(kind, closing));
}

int32_t AskToSave(const std::string& question) {
    return AskYesNoCancel(question, LoadMessageText(MsgFileChangedCaption), platform::MessageIcon::Question,
                          HelpTopicName(HelpTopic::Saving));
}

// Before a save under path in a form that cannot hold the tables, plots or diagram:
// the question that names them and offers the document beside it. Yes: save the
// document; No: the form chosen; Cancel: nothing. No when nothing would be dropped,
// and unattended, where nobody answers.
int32_t AskAboutWhatTheFormDrops(const std::string& path) {
    const std::string kind = DocumentKind(path);
    const std::string drops = FormDrops(kind);
    if (drops.empty() || AutomationRun) return platform::mrNo;
    return AskToSave(DropsQuestionText(kind, false, path, drops, ChangeFileExtension(path, ".QEL")));
}

}  // namespace

int32_t AskYesNoCancel(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                       const std::string& helpTopic) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = platform::MessageButtons::YesNoCancel;
    request.helpTopic = helpTopic;
    return platform::Messages().ShowMessageBox(request);
}

std::string DocumentKind(const std::string& documentFile) {
    if (documentFile.empty()) return ".QEL";
    return platform::UpperExtension(documentFile).substr(0, 4);
}

std::string SaveFormLeavesOut(const std::string& kind) { return FormDrops(kind); }

bool CanClear(FileCommandWindows& windows) {
    if (LoadingFile) return true;
    // Only a change of the user's is worth a question: a text file opened and
    // solved, with nothing typed, is dropped as it is.
    if (DocumentSaved) return true;
    const std::string document = windows.DocumentFile();
    const std::string kind = DocumentKind(document);
    std::string question;
    std::string saveAs = document;
    if (document.empty()) {
        question = LoadMessageText(MsgFileChangedUntitled);
    } else if (const std::string drops = FormDrops(kind); !drops.empty()) {
        // Saving the file in its own form would drop tables, plots or the diagram
        // without a word: the document form is offered instead.
        saveAs = ChangeFileExtension(document, ".QEL");
        question = DropsQuestionText(kind, true, document, drops, saveAs);
    } else {
        SetMessageParam(1, document);
        question = LoadMessageText(MsgFileChanged);
    }
    switch (AskToSave(question)) {
        case platform::mrYes:
            // The document may be dropped only when it really was saved.
            if (saveAs.empty()) return SaveAsCommand(windows);
            if (saveAs != document) return SaveOfferedDocument(windows, saveAs);
            return SaveUnder(windows, saveAs, false);
        case platform::mrNo: return true;
        default: return false;
    }
}

bool ReadaFile(FileCommandWindows& windows, const std::string& requested) {
    // The document is named after the file actually read (pump.txt when PUMP.TXT was
    // asked for), so that a save writes that file and no twin of another case.
    const std::string path = platform::ResolveFileName(requested);
    const TAutoSaveOffer offer = ChooseAutoSave(windows, path);
    const bool recovered = offer.choice == TAutoSaveChoice::AutoSaved;
    if (offer.choice == TAutoSaveChoice::Neither || !ReadDocumentFile(false, recovered ? offer.chosen : path)) {
        windows.ShowEquations();
        return false;
    }
    // A file that could not be read is no step of the macro: its replay would stop.
    RecordMacroLine(LoadMessageText(MsgOpenMacroLine) + path);
    DropAutoSaveFile(windows);
    // The auto-saved work is the open document's now; the document as saved wins
    // over an auto-save the user let go.
    if (recovered) windows.AutoSaveFile() = offer.chosen;
    for (const std::string& letGo : offer.letGo) DeleteFileIfPresent(letGo);
    windows.SetDocumentFile(path);
    windows.SetSaveCaption(LoadMessageText(MsgSaveCaption) + path);
    // The recovered work differs from the document as saved.
    DocumentSaved = recovered ? 0 : 1;
    RecentFileList& recent = windows.RecentFiles();
    if (path.size() >= ShortestRecentName) recent.Add(path, Preferences.RecentFileCount);
    else recent.Remove(path);
    windows.RebuildRecentFileItems();
    if (recovered || DocumentKind(path) == ".QEL") windows.ShowDocumentWindows();
    else windows.ShowEquations();
    windows.ClearUndo();
    return true;
}

bool OpenFileName(FileCommandWindows& windows, const std::string& path) {
    if (!ReadaFile(windows, path)) return false;
    CheckQuietly();
    windows.ClearUndo();
    return true;
}

void NewCommand(FileCommandWindows& windows) {
    // An unattended run has nobody to answer the save prompt: it is not asked.
    if (!AutomationRun && !CanClear(windows)) return;
    ResetModel();
    DropAutoSaveFile(windows);
    windows.SetDocumentFile({});
    EquationWindow().ClearForNewModel();
    windows.ShowEquations();
    windows.ClearUndo();
    DocumentSaved = 1;
    RecordMacroLine("NEW");
}

bool OpenCommand(FileCommandWindows& windows) {
    if (!CanClear(windows)) return false;
    platform::FileDialogRequest request;
    request.title = "Open QEL file";
    request.filter = OpenFilter;
    request.defaultExtension = "QEL";
    request.fileName = "*.qel";
    request.initialFolder = DirectoryList[0];
    request.mustExist = true;
    const auto chosen = platform::Files().OpenFiles(request);
    if (!chosen) return false;
    SolutionAvailable = 0;
    return OpenFileName(windows, chosen->files.front());
}

bool OpenRecentCommand(FileCommandWindows& windows, const std::string& path) {
    if (!CanClear(windows)) return false;
    const std::string resolved = platform::ResolveFileName(path);
    if (!platform::FileExists(resolved)) {
        SetMessageParam(1, path);
        ShowMessageDialog(LoadMessageText(MsgFileNoLongerExists), mkWarning, true);
        windows.RecentFiles().Remove(path);
        windows.RebuildRecentFileItems();
        return false;
    }
    SolutionAvailable = 0;
    // Include files and lookup files named without a folder are found beside it.
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(resolved).parent_path(), ec);
    return OpenFileName(windows, path);
}

bool MergeCommand(FileCommandWindows& windows) {
    platform::FileDialogRequest request;
    request.title = "Merge QEL file at cursor position";
    request.filter = MergeFilter;
    request.initialFolder = DirectoryList[0];
    request.mustExist = true;
    const auto chosen = platform::Files().OpenFiles(request);
    // The command counts as a change whatever happens.
    DocumentSaved = 0;
    if (!chosen) return false;
    RecordMacroLine(LoadMessageText(MsgMergeMacroLine) + chosen->files.front() + "  /" +
                    std::to_string(EquationWindow().SelectionStart()));
    return MergeFile(windows, chosen->files.front());
}

bool MergeFile(FileCommandWindows& windows, const std::string& path) {
    SolutionAvailable = 0;
    const bool merged = ReadDocumentFile(true, path);
    DocumentSaved = 0;
    windows.ShowEquations();
    return merged;
}

bool SaveCommand(FileCommandWindows& windows) {
    const std::string document = windows.DocumentFile();
    if (document.empty()) return SaveAsCommand(windows);
    switch (AskAboutWhatTheFormDrops(document)) {
        case platform::mrYes: return SaveOfferedDocument(windows, ChangeFileExtension(document, ".QEL"));
        case platform::mrNo: return SaveUnder(windows, document, false);
        default: return false;
    }
}

std::string PurgeCheckBoxCaption() {
    const int32_t unused = CountUnusedVariables();
    if (unused <= PurgeOfferAbove || !(EquationsCompiled || ErrorCode == ErrTooManyVariables)) return {};
    return "Purge " + std::to_string(unused) + " unused variables";
}

bool SaveAsCommand(FileCommandWindows& windows) {
    const std::string document = windows.DocumentFile();
    return SaveAsDialog(windows, document.empty() ? std::string{} : ChangeFileExtension(document, ""),
                        FilterIndexFor(DocumentKind(document)));
}

namespace {

bool SaveAsDialog(FileCommandWindows& windows, const std::string& proposed, int32_t filterIndex) {
    platform::FileDialogRequest request;
    request.title = "Save As";
    request.filter = SaveFilter;
    request.filterIndex = filterIndex;
    request.defaultExtension = "QEL";
    request.initialFolder = DirectoryList[0];
    request.overwritePrompt = true;
    request.fileName = proposed;
    request.checkBox = PurgeCheckBoxCaption();
    const auto chosen = platform::Files().SaveFile(request);
    if (!chosen) return false;
    const std::string path = chosen->files.front();
    // Text, a library or an export chosen for a model with tables or plots says what
    // it leaves out first, as Save does.
    switch (AskAboutWhatTheFormDrops(path)) {
        case platform::mrYes: return SaveOfferedDocument(windows, ChangeFileExtension(path, ".QEL"));
        case platform::mrNo: break;
        default: return false;
    }
    if (!SaveUnder(windows, path, !request.checkBox.empty() && chosen->checked)) return false;
    RecentFileList& recent = windows.RecentFiles();
    const auto& entries = recent.Entries();
    if (path.size() >= ShortestRecentName && std::find(entries.begin(), entries.end(), path) == entries.end()) {
        recent.Add(path, SaveAsRecentLimit);
        windows.RebuildRecentFileItems();
    }
    return true;
}

}  // namespace

void LoadLibraryCommand(FileCommandWindows& windows) {
    platform::FileDialogRequest request;
    request.title = "Load Library";
    request.filter = LibraryFilter;
    request.defaultExtension = "lib";
    request.initialFolder = DirectoryList[0];
    request.multiple = true;
    request.mustExist = true;
    const auto chosen = platform::Files().OpenFiles(request);
    if (!chosen) return;
    LoadLibraryFiles(windows, chosen->files);
}

bool LoadLibraryFiles(FileCommandWindows& windows, const std::vector<std::string>& files) {
    SolutionAvailable = 0;
    windows.HideResults();
    const TRunFlagScope loading(LoadingFile, 1);
    ErrorCode = 0;
    EquationWindowServices& editor = EquationWindow();
    bool loaded = true;
    for (const std::string& file : files) {
        RecordMacroLine("LoadLib " + file);
        const std::string kind = platform::UpperExtension(file);
        if (kind == ".MHE" || kind == ".IDG") {
            AddUserSubstanceFile(platform::ResolveFileName(file));
        } else {
            // Compiling a library goes through the editor's services: the text and
            // the selection are put back afterwards, and a loaded library is no change.
            const uint8_t saved = DocumentSaved;
            const std::string text = editor.Text();
            const int32_t start = editor.SelectionStart(), length = editor.SelectionLength();
            const std::string resolved = platform::ResolveFileName(file);
            if (kind != ".LIB" || CheckLibraryFileWhole(resolved)) LoadUserLibrary(resolved, false);
            if (kind == ".LIB") {
                editor.SetText(text);
                editor.SetSelection(start, length);
                DocumentSaved = saved;
                SortRoutineTable(1, RoutineCount);
            }
        }
        if (ErrorCode > 0) {
            ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, true);
            loaded = false;
            break;
        }
    }
    // What was compiled before knew nothing of the new routines.
    ClearCompiledCode();
    EquationsCompiled = 0;
    ErrorCode = 0;
    windows.ShowEquations();
    return loaded;
}

bool ExitCommand(FileCommandWindows& windows) {
    if (!Distributable && !AutomationRun && !CanClear(windows)) return false;
    Exiting = 1;
    DisposeLibraries = 1;
    ResetModel();
    FreeExternalRoutines();
    NamedConstants.clear();
    // The list files are named by their full path: the current folder stays as it is.
    if (!Distributable && !AutomationRun) windows.WriteListFiles();
    windows.CloseChildWindows();
    DropAutoSaveFile(windows);
    return true;
}

}  // namespace qel
