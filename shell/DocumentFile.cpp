#include "shell/DocumentFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include "core/base/LocaleSettings.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelRecordCodec.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "diagram/model/DiagramVariables.h"
#include "diagram/model/HotAreaPictureFiles.h"
#include "platform/FileNames.h"
#include "plots/model/PlotSectionCodec.h"
#include "plots/model/PlotWindowModel.h"
#include "windows/ChildWindow.h"
#include "shell/ExportFile.h"
#include "shell/LibraryFile.h"
#include "shell/PreferencesDialogModel.h"
#include "tables/OpenTables.h"
#include "tables/TableFileLimits.h"
#include "windows/EquationTextBuffer.h"

namespace qel {

std::vector<TWindowLayoutRecord> DocumentLayout = DefaultWindowLayout();
std::function<void()> NoteWindowLayout;
int16_t DocumentActiveKind = 1;
std::vector<std::string> DocumentCustomColours;
bool WriteFailed = false;

namespace {

// The plain-text tag that names the decimal separator of the text after it.
constexpr const char* SeparatorTagStart = "{$DS";
constexpr std::size_t SeparatorTagSize = 6;

std::string UpperExtension(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string{} : UpperCaseAscii(name.substr(dot));
}

// A document's preferences replace those in use, except the ones that belong to the
// program rather than to a model: the recent-file list, auto-save and the tool bar,
// and the integration defaults of new documents.
void TakeDocumentPreferences(const TPreferences& stored) {
    // A document may bring values the dialog could never have set.
    TPreferences p = PreferencesWithinDialog(stored);
    p.RecentFileCount = Preferences.RecentFileCount;
    p.AutosaveMinutes = Preferences.AutosaveMinutes;
    p.HideSpeedbar = Preferences.HideSpeedbar;
    StoreIntegrationDefaults(p, IntegrationDefaultsOf(Preferences));
    Preferences = p;
    ImaginaryUnitChar = Preferences.ImaginaryJ ? 'j' : 'i';
    CreateScreenFonts();
}

// The document's table slots by table kind: Parametric, Lookup, Arrays.
constexpr std::array<int32_t, 3> DocumentTableKinds = {ParametricTableKind, LookupTableKind, ArraysTableKind};
constexpr std::size_t ParametricLayoutSlot = 3;

// The main-program variables that a Parametric column names.
std::vector<bool> ParametricColumnMarks(int32_t variables) {
    std::vector<bool> marks(static_cast<std::size_t>(variables) + 1, false);
    if (const TTableForm* table = TableFormOf(ParametricTableKind))
        for (const TTableColumn& c : table->Columns)
            if (c.VarIndex >= 1 && c.VarIndex <= variables) marks[static_cast<std::size_t>(c.VarIndex)] = true;
    return marks;
}

// A purge keeps what takes part in the model and what a Parametric column shows.
bool Kept(const TVariableRecord& v, bool purge, bool parametricColumn) {
    return !purge || v.SolvePos != 0 || parametricColumn;
}

// The Parametric window's record holds the run range and the Solve Table options.
void StoreParametricLayout(TWindowLayoutRecord& record) {
    record.Extra1 = static_cast<int32_t>(static_cast<uint16_t>(FirstRun) | (static_cast<uint32_t>(static_cast<uint16_t>(LastRun)) << 16));
    record.Options = static_cast<int16_t>(SolveTableOptions.UpdateGuesses + 2 * SolveTableOptions.StopOnWarning +
                                          4 * SolveTableOptions.UseDiagramInput);
}

// The run range read back: a first run outside the table is 1, a last run before the
// first or beyond the table is the last row.
void ApplyParametricLayout(const TWindowLayoutRecord& record, int32_t rows) {
    const int16_t first = static_cast<int16_t>(record.Extra1 & 0xFFFF);
    const int16_t last = static_cast<int16_t>((static_cast<uint32_t>(record.Extra1) >> 16) & 0xFFFF);
    FirstRun = first < 1 || first > rows ? 1 : first;
    LastRun = last < FirstRun || last > rows ? rows : last;
    SolveTableOptions.UpdateGuesses = (record.Options & 1) != 0;
    SolveTableOptions.StopOnWarning = (record.Options & 2) != 0;
    SolveTableOptions.UseDiagramInput = (record.Options & 4) != 0;
}

TModuleRecord* Main() { return MainModule; }

std::vector<TVariableRecord> ModuleVariables(const TModuleRecord& m) {
    std::vector<TVariableRecord> out;
    for (int32_t i = 1; i <= m.NumVariables; ++i)
        if (const TVariableRecord* v = VariableAt(m, i)) out.push_back(*v);
    return out;
}

// The text of a file that names its decimal separator: the tag is taken off and
// FileDecimalChar follows it.
void TakeSeparatorTag(std::string& text) {
    if (text.rfind(SeparatorTagStart, 0) != 0 || text.size() < SeparatorTagSize) return;
    if (text[4] == ',') FileDecimalChar = ',';
    text.erase(0, SeparatorTagSize);
}

void ShowReadError(const TDocumentReadResult& result, const std::string& fileName) {
    SetMessageParam(1, result.Params[0]);
    SetMessageParam(2, result.Message == ErrUnexpectedReadError ? fileName : result.Params[1]);
    ShowMessageDialog(LoadMessageText(result.Message), mkError, true);
}

void PutText(std::string text, bool merge) {
    ConvertSeparators(text);
    // The editor takes its colours after the text is in, all at once.
    const uint8_t colored = Preferences.ColoredText;
    Preferences.ColoredText = 0;
    EquationWindowServices& editor = EquationWindow();
    // Lines end in CR LF in the Equations text, whatever the file used.
    if (merge) editor.ReplaceRange(editor.SelectionStart(), 0, EquationTextBuffer::NormaliseLineEnds(text));
    else editor.SetText(text);
    Preferences.ColoredText = colored;
    if (!LoadingFile) editor.ShowAndBringToFront();
}

void ApplyVariables(TModuleRecord* module, const std::vector<TVariableRecord>& vars) {
    TCurrentModuleScope current(module);
    std::vector<int16_t> oldSolvePos;
    const bool reuse = module->NumVariables == static_cast<int32_t>(vars.size());
    if (reuse)
        for (int32_t i = 1; i <= module->NumVariables; ++i) oldSolvePos.push_back(VariableAt(module, i)->SolvePos);
    DisposeModuleVariables(module);
    const bool swapLists = DecimalSeparator != FileDecimalChar;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        TVariableRecord stored = vars[i];
        if (swapLists) {
            if (DecimalSeparator == ',') std::replace(stored.Name.begin(), stored.Name.end(), ',', ';');
            else std::replace(stored.Name.begin(), stored.Name.end(), ';', ',');
        }
        const int32_t index = AddVariable(stored.Name);
        TVariableRecord* v = VariableAt(module, index);
        if (!v) break;
        const std::string upper = v->UpperName;
        const auto rect = v->Rect;
        const uint8_t isString = v->IsString;
        *v = stored;
        v->UpperName = upper;
        v->Rect = rect;
        v->IsString = isString;
        if (isString) {
            v->Value = v->Guess = 1;
            v->Format.Kind = FormatString;
        }
        if (!CheckFiniteNumber(v->Guess)) v->Guess = DefaultsForName(v->Name).Guess;
        v->FirstBlock = v->LastBlock = 0;
        v->ArrayIndex = ArrayIndexUnknown;
        v->UnitsPending = 0;
        v->MainVar = 0;
        v->Uncertainty = BlankValue;
        v->MeasuredOrder = -32760;
        v->UncertaintyRelative = v->Flag = 0;
        v->Word2 = 0;
        v->ComplexPart = 0;
        v->Partner = 0;
        if (reuse) v->SolvePos = oldSolvePos[i];
    }
}

// Modules are found or made by name and take the stored head fields and variables.
void ApplyModules(const std::vector<TDocumentModule>& modules) {
    for (const TDocumentModule& stored : modules) {
        TModuleRecord* m = FindOrCreateModule(stored.Head.Name);
        if (!m) break;
        m->Name = stored.Head.Name;
        m->HeaderHasColon = stored.Head.HeaderHasColon;
        m->IsInstanced = stored.Head.IsInstanced;
        m->Flags = stored.Head.Flags;
        m->Numbers = stored.Head.Numbers;
        m->Values = stored.Head.Values;
        ApplyVariables(m, stored.Variables);
        m->UpperName = NameToUpper(m->Name);
    }
}

// The document's tables replace the open ones; the Parametric table takes back the
// uncertainties of its runs.
void ApplyTables(const TDocumentImage& image) {
    for (std::size_t slot = 0; slot < DocumentTableKinds.size(); ++slot) {
        const TTableSection& section = image.Tables[slot];
        if (section.Columns.empty()) continue;
        KeepTableForm(TTableForm::CreateFromSection(section));
    }
    TTableForm* parametric = TableFormOf(ParametricTableKind);
    const TRunUncertainties& runs = image.RunUncertainties;
    if (!parametric || runs.Values.empty()) return;
    parametric->RunUncertainties = runs.Values;
    parametric->RunUncertainties.resize(static_cast<std::size_t>(std::max(TableRows[ParametricTableKind], 0)), BlankValue);
    const auto column = static_cast<std::size_t>(runs.Column);
    parametric->UncertaintyColumn = column >= 1 && column <= parametric->Columns.size() ? parametric->Columns[column - 1].Number : 0;
}

// The uncertainties of the Parametric table's runs, the column they belong to by its
// place in the table.
TRunUncertainties StoredRunUncertainties(const TTableForm& parametric) {
    TRunUncertainties runs;
    runs.Values = parametric.RunUncertainties;
    runs.Values.resize(std::min(runs.Values.size(), static_cast<std::size_t>(std::max(TableRows[ParametricTableKind], 0))));
    for (std::size_t i = 0; i < parametric.Columns.size(); ++i)
        if (parametric.Columns[i].Number == parametric.UncertaintyColumn) runs.Column = static_cast<int32_t>(i + 1);
    return runs;
}

}  // namespace

TWindowLayoutRecord LayoutOfKind(int32_t kind) {
    return kind >= 1 && static_cast<std::size_t>(kind) <= DocumentLayout.size() ? DocumentLayout[static_cast<std::size_t>(kind - 1)]
                                                                                 : TWindowLayoutRecord{};
}

std::string ChangeFileExtension(const std::string& fileName, const std::string& extension) {
    const std::size_t nameStart = fileName.find_last_of("\\/") == std::string::npos ? 0 : fileName.find_last_of("\\/") + 1;
    const std::size_t dot = fileName.find('.', nameStart);
    return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + extension;
}

int32_t CountUnusedVariables() {
    int32_t count = 0;
    if (!Main()) return 0;
    const std::vector<bool> columns = ParametricColumnMarks(Main()->NumVariables);
    for (int32_t i = 1; i <= Main()->NumVariables; ++i)
        if (const TVariableRecord* v = VariableAt(Main(), i); v && !Kept(*v, true, columns[static_cast<std::size_t>(i)])) ++count;
    return count;
}

TDocumentImage CaptureDocument(bool purge, bool withPlots) {
    if (NoteWindowLayout) NoteWindowLayout();
    TDocumentImage image;
    image.HasPreferences = true;
    image.Preferences = Preferences;
    image.ComplexMode = Preferences.ComplexMode != 0;
    image.DecimalChar = DecimalSeparator;
    image.Version = VersionString;
    image.Text = EquationWindow().Text();
    image.Units = UnitSettings;
    image.Stop = StopCriteria;
    image.Defaults = VarDefaults;
    // Kept variables are numbered anew in their old order; references follow them.
    std::vector<int16_t> newIndex(1, 0);
    const TModuleRecord* main = Main();
    const int32_t n = main ? main->NumVariables : 0;
    int16_t next = 0;
    const std::vector<bool> columns = ParametricColumnMarks(n);
    for (int32_t i = 1; i <= n; ++i) {
        const TVariableRecord* v = VariableAt(main, i);
        newIndex.push_back(v && Kept(*v, purge, columns[static_cast<std::size_t>(i)]) ? ++next : 0);
    }
    auto renumber = [&](int16_t ref) { return ref >= 1 && ref <= n ? newIndex[static_cast<std::size_t>(ref)] : int16_t{0}; };
    for (int32_t i = 1; i <= n; ++i) {
        const TVariableRecord* v = VariableAt(main, i);
        if (!v || newIndex[static_cast<std::size_t>(i)] == 0) continue;
        TVariableRecord stored = *v;
        stored.GuessVar = renumber(v->GuessVar);
        stored.LowerVar = renumber(v->LowerVar);
        stored.UpperVar = renumber(v->UpperVar);
        image.Variables.push_back(stored);
        if (v->Uncertainty != BlankValue)
            image.UncertaintyEntries.push_back(TUncertaintyEntry{newIndex[static_cast<std::size_t>(i)], v->Uncertainty,
                                                                 v->MeasuredOrder, v->Word2, v->UncertaintyRelative,
                                                                 v->Flag});
    }
    // Tables: the Parametric columns name their variables by the file's numbering.
    for (std::size_t slot = 0; slot < DocumentTableKinds.size(); ++slot) {
        const TTableForm* table = TableFormOf(DocumentTableKinds[slot]);
        // An Arrays table too large to store is left out: the next Solve makes it again.
        if (!table || !TableFitsStoredSection(*table)) continue;
        image.Tables[slot] = table->MakeSection();
        for (int16_t& var : image.Tables[slot].ParametricVars) var = renumber(var);
        if (DocumentTableKinds[slot] == ParametricTableKind) image.RunUncertainties = StoredRunUncertainties(*table);
    }
    if (withPlots) image.Plots = CapturePlotSection();
    image.Diagram = diagram::Diagram();
    for (diagram::TDiagramTextItem& item : image.Diagram.TextItems) item.VarIndex = renumber(item.VarIndex);
    image.MinMax = MinMaxSettings;
    image.Layout = DocumentLayout;
    image.Layout.resize(8);
    // One record for each plot window with lines, in window order as the plot section
    // lists them (the reader gives the k-th such record to the k-th plot it reads):
    // whether the window was open is kept with the plot.
    for (int32_t n = 1; withPlots && n <= PlotWindowCount; ++n) {
        const TPlotWindow* w = PlotWindow(n);
        if (!w || !w->HasPlot()) continue;
        TWindowLayoutRecord record = LayoutOfKind(PlotWindowKind(n));
        // The desktop has noted its windows; without them the plot's own flag tells.
        if (!NoteWindowLayout) record.Shown = w->Shown() ? 1 : 0;
        image.Layout.push_back(record);
    }
    if (TableFormOf(ParametricTableKind)) StoreParametricLayout(image.Layout[ParametricLayoutSlot]);
    // Result windows and the Formatted Equations window never reopen by themselves.
    for (std::size_t kind : {2u, 3u, 5u}) image.Layout[kind - 1].Shown = 0;
    image.ActiveKind = DocumentActiveKind;
    // A plot window in front without a plot has no record: the Equations window is.
    if (const int32_t front = std::abs(image.ActiveKind); IsPlotKind(front)) {
        const TPlotWindow* w = PlotWindow(front - PlotWindowKind(0));
        if (!withPlots || !w || !w->HasPlot()) image.ActiveKind = wkEquations;
    }
    for (std::size_t i = 1; i < ModuleList.size(); ++i) {
        const TModuleRecord* m = ModuleList[i];
        if (!m || m->IsLibrary) continue;
        image.Modules.push_back(TDocumentModule{*m, ModuleVariables(*m)});
    }
    image.Uncertainty = UncertaintySettings;
    // The integration step control travels inside the uncertainty block.
    image.Uncertainty.Words[30] = IntegrationSettings.CheckInterval;
    image.CustomColours = DocumentCustomColours;
    return image;
}

void ApplyDocument(const TDocumentImage& image, const TDocumentVersion& version) {
    const SettingsChangeScope settings;
    ResetModel();
    FreeTableForms();
    FileDecimalChar = image.DecimalChar;
    // The preferences come first: the tables read next follow them (the sum row).
    if (image.HasPreferences) TakeDocumentPreferences(image.Preferences);
    Preferences.ComplexMode = image.ComplexMode ? 1 : 0;
    if (MainModule) MainModule->ComplexMode = Preferences.ComplexMode;
    PutText(image.Text, false);
    UnitSettings = image.Units;
    StopCriteria = image.Stop;
    VarDefaults = image.Defaults;
    ApplyVariables(MainModule, image.Variables);
    ApplyTables(image);
    ApplyPlotSection(image.Plots);
    diagram::Diagram() = image.Diagram;
    diagram::RefreshInputsFromDocument(diagram::Diagram());
    // The layout by window kind: the k-th plot record belongs to the k-th plot read.
    DocumentLayout = image.Layout;
    DocumentLayout.resize(8);
    DocumentLayout.resize(LayoutWindowKinds, TWindowLayoutRecord{});
    // A plot window without a record of its own (a file written without them) comes
    // up when it holds a plot.
    for (int32_t n = 1; n <= PlotWindowCount; ++n) {
        const TPlotWindow* w = PlotWindow(n);
        const int32_t kind = PlotWindowKind(n);
        if (kind >= wkFirstPlot && kind <= LayoutWindowKinds)
            DocumentLayout[static_cast<std::size_t>(kind - 1)].Shown = w && w->HasPlot() ? 1 : 0;
    }
    for (std::size_t k = 0; k < image.Plots.Windows.size() && 8 + k < image.Layout.size(); ++k) {
        const int32_t kind = PlotWindowKind(image.Plots.Windows[k].Window);
        if (kind >= wkFirstPlot && kind <= LayoutWindowKinds) DocumentLayout[static_cast<std::size_t>(kind - 1)] = image.Layout[8 + k];
    }
    // A plot window read with lines comes up unless the layout kept it closed.
    for (int32_t n = 1; n <= PlotWindowCount; ++n) {
        TPlotWindow* w = PlotWindow(n);
        if (w && w->HasPlot() && !LayoutOfKind(PlotWindowKind(n)).Shown) w->Hide();
    }
    MinMaxSettings = image.MinMax;
    if (TableFormOf(ParametricTableKind))
        ApplyParametricLayout(image.Layout[ParametricLayoutSlot], TableRows[ParametricTableKind]);
    DocumentActiveKind = image.ActiveKind;
    if (const int32_t front = std::abs(image.ActiveKind); IsPlotKind(front)) CurrentPlotWindow = front - PlotWindowKind(0);
    ApplyModules(image.Modules);
    if (image.HasUncertainty) {
        UncertaintySettings = image.Uncertainty;
        if (version.Number >= 5.146) IntegrationSettings.CheckInterval = image.Uncertainty.Words[30];
        for (const TUncertaintyEntry& e : image.UncertaintyEntries) {
            TVariableRecord* v = VariableAt(MainModule, e.Index);
            if (!v) continue;
            v->Uncertainty = e.Uncertainty;
            v->MeasuredOrder = e.MeasuredOrder;
            v->Word2 = e.Word2;
            v->UncertaintyRelative = e.Relative;
            v->Flag = e.Flag;
        }
    }
    if (!image.CustomColours.empty()) DocumentCustomColours = image.CustomColours;
    MakeMainModuleCurrent();
    DocumentSaved = 1;
}

namespace {

// What reading the plot windows left to say: old plots not read, windows beyond ten.
void ShowPlotSectionNotices(const TPlotSectionImage& plots) {
    for (const TPlotSectionNotice& notice : plots.Notices) {
        SetMessageParam(1, notice.Params[0]);
        SetMessageParam(2, notice.Params[1]);
        ShowMessageDialog(LoadMessageText(notice.Message), mkError, true);
    }
}

}  // namespace

bool SaveDocumentFile(const std::string& fileName, bool purge, bool autoSave, bool withPlots) {
    WriteFailed = false;
    const std::string ext = UpperExtension(fileName).substr(0, 4);
    std::vector<uint8_t> bytes;
    bool document = true;
    if (ext == ".XPT") {
        bytes = EncodeExportFile();
        document = false;
    } else if (ext == ".LIB" && ModuleList.size() > 1) {
        bytes = EncodeLibraryFile(CaptureDocument(false));
    } else if (ext == ".QEL") {
        // A table too large for its stored section would come back as another table.
        for (const int32_t kind : {ParametricTableKind, LookupTableKind})
            if (const TTableForm* table = TableFormOf(kind); table && !RaiseIfFault(StoredSectionFault(*table))) {
                WriteFailed = true;
                ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, true);
                return false;
            }
        TDocumentImage image = CaptureDocument(purge, withPlots);
        // The child windows' pictures go into files beside the document.
        int pictureFailure = 0;
        image.DiagramPictureFiles =
            diagram::WriteHotAreaPictures(platform::WriteFileName(fileName), image.Diagram, pictureFailure);
        if (pictureFailure != 0) ShowIOErrorMessage(pictureFailure, fileName);
        bytes = EncodeDocument(image);
    } else {
        const std::string text = std::string(SeparatorTagStart) + DecimalSeparator + "}" + EquationWindow().Text();
        bytes.assign(text.begin(), text.end());
    }
    const std::string path = platform::WriteFileName(fileName);
    const int code = WriteFileAtomically(path, bytes);
    if (code != 0) {
        WriteFailed = true;
        ShowIOErrorMessage(code, path);
        return false;
    }
    // The auto-save file this program wrote is let go by the command that saved the
    // document (FileCommands): a save removes no other file.
    if (!autoSave && document) DocumentSaved = 1;
    return true;
}

bool ReadDocumentFile(bool merge, const std::string& fileName) {
    ErrorCode = 0;
    FileDecimalChar = '.';
    const std::string ext = UpperExtension(fileName).substr(0, 5);
    if (ext == ".DLF" || ext == ".DLP" || ext == ".FDL") return false;
    const std::string path = platform::ResolveFileName(fileName);
    if (ext == ".XPT") return ReadExportFile(path, merge);
    std::vector<uint8_t> bytes;
    errno = 0;
    if (!ReadWholeFile(path, bytes)) {
        const int err = errno == 0 ? ENOENT : errno;
        // A file too large is there: only its size is the fault.
        if (err != EFBIG) ShowMessageDialog(fileName + " was not found ", mkError, true);
        ShowIOErrorMessage(IOErrorNumber(err), fileName);
        return false;
    }
    if (ext == ".QEL" || Distributable) {
        TDocumentImage image;
        const TDocumentReadResult result = DecodeDocument(bytes, image, VersionTextNumber(VersionString));
        if (result.NewerVersion && !LoadingFile) {
            SetMessageParam(1, image.Version);
            SetMessageParam(2, VersionString);
            ShowMessageDialog(LoadMessageText(WarnNewerFileVersion), mkWarning, false);
        }
        if (result.Message != 0) {
            ShowReadError(result, fileName);
            return false;
        }
        if (merge) {
            FileDecimalChar = image.DecimalChar;
            std::string text = image.Text;
            TakeSeparatorTag(text);
            PutText(text, true);
            DocumentSaved = 0;
            return true;
        }
        ApplyDocument(image, result.Version);
        diagram::ReadHotAreaPictures(path, diagram::Diagram(), image.DiagramPictureFiles);
        ShowPlotSectionNotices(image.Plots);
        if (!result.DiagramDamage.empty()) {
            SetMessageParam(1, fileName);
            SetMessageParam(2, result.DiagramDamage);
            ShowMessageDialog(LoadMessageText(ErrDiagramSectionDamaged), mkError, true);
        }
        if (result.UncertaintyIndexBad)
            ShowMessageDialog("Error encountered in reading uncertainty analysis.", mkError, true);
        return true;
    }
    TLibraryImage library;
    const TDocumentReadResult result = DecodeLibraryFile(bytes, library);
    if (result.Message != 0) {
        ShowReadError(result, fileName);
        return false;
    }
    if (!merge && !LoadingFile) ResetModel();
    std::string text = library.Text;
    if (library.IsLibrary) {
        FileDecimalChar = library.DecimalChar;
    } else {
        // Plain text: the whole file up to a zero byte.
        text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t{0}));
    }
    TakeSeparatorTag(text);
    PutText(text, merge);
    if (!merge) ApplyModules(library.Modules);
    MakeMainModuleCurrent();
    DocumentSaved = merge ? 0 : 1;
    return true;
}

}  // namespace qel
