#include "shell/macros/MacroCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "core/base/KeptFiles.h"
#include "core/base/BinaryCodec.h"
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileDriver.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/settings/SettingsRanges.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/CalculateCommands.h"
#include "shell/UnitSystemDialogModel.h"
#include "shell/WindowsMenuState.h"
#include "shell/macros/MacroAxisCommands.h"
#include "shell/macros/MacroCommandTable.h"
#include "shell/macros/MacroPlotCommands.h"
#include "shell/macros/MacroWordCommands.h"
#include "shell/macros/MacroPropPlotCommand.h"
#include "shell/macros/MacroText.h"
#include "shell/print/MacroPrint.h"
#include "tables/LookupTableFiles.h"
#include "tables/NewLookupTable.h"
#include "tables/NewParametricTable.h"
#include "solver/SolveReport.h"
#include "tables/SolveTable.h"
#include "tables/TableClipboard.h"
#include "tables/TableTextFiles.h"
#include "windows/SolutionContent.h"

namespace qel {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

void SetComposedError(const std::string& text) {
    MessageText = text;
    ErrorCode = ErrComposedText;
}

void SetErrorWith(int32_t id, const std::string& param1) {
    SetMessageParam(1, param1);
    SetError(id);
}

// What a line works on is not there (a table, a solution): the line is refused.
void NothingThere(const std::string& what, const char* verb, const std::string& line) {
    SetMessageParam(2, verb);
    SetMessageParam(3, TrimBlanks(line));
    SetErrorWith(ErrMacroNothingThere, what);
}

// Commands whose windows this program does not have yet: an error, never a silent
// success that would leave a batch user without the output asked for.
void NotAvailable(const std::string& what, const std::string& line) {
    SetComposedError(what + " is not available in this program yet: " + TrimBlanks(line));
}

// A write of the text file a command names; false with the message in ErrorCode.
bool WriteMacroTextFile(const std::string& name, const std::string& text, bool append) {
    const std::string path = platform::WriteFileName(name);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (const int code = append ? AppendToFileSafely(path, bytes) : WriteFileAtomically(path, bytes)) {
        SetComposedError(FileWriteErrorText(name, code, path));
        return false;
    }
    return true;
}

// The variable of CurrentModule of that name, added when it is new; 0 with ErrorCode
// set when the name is no legal variable name or cannot be added.
int32_t MacroVariable(std::string name) {
    // A longer name is no variable's: cut, it would name another.
    if (name.size() > MaxNameLength) {
        SetComposedError(LoadMessageText(ErrNameTooLong) + "  " + name);
        return 0;
    }
    if (const int32_t index = FindVariable(name)) return index;
    std::string checked = name;
    CheckVariableName(checked);
    if (ErrorCode > 0) return 0;
    return AddVariable(name);
}

TTableForm* Parametric() { return TableFormOf(ParametricTableKind); }

// The equations compiled quietly, as the New Parametric Table dialog compiles them
// before it lists the variables: true when they compiled, so that the main program's
// used variables tell what the model has. A model that does not compile is said to
// be so by the command that solves it; the solution shown stays.
bool ModelVariablesKnown(TMacroRun& run) {
    const uint8_t solved = SolutionAvailable;
    bool known = false;
    {
        const TErrorStateAside aside;
        const TRunFlagScope forNewTable(CheckingForNewTable, 1);
        const TRunFlagScope quiet(QuietCheck, 1);
        EnsureEquationsCompiled(run.Host().Editor().Text(), 0);
        known = aside.Code() <= 0 && EquationsCompiled && CurrentModule && CurrentModule->NumUsed > 0;
    }
    SolutionAvailable = solved;
    return known;
}

// The variable of that name the equations use (in the main program's used-variable
// list); 0 when they use none of that name.
int32_t UsedVariable(const std::string& name) {
    const int32_t index = FindVariable(name);
    const TModuleRecord* m = CurrentModule;
    if (!index || !m) return 0;
    for (int32_t i = 1; i <= m->NumUsed && i < static_cast<int32_t>(m->UsedList.size()); ++i)
        if (m->UsedList[static_cast<std::size_t>(i)] == index) return index;
    return 0;
}

// A name the command takes as a variable of the model: refused (false, the run's
// error set) when the equations compiled and use no variable of that name.
bool ModelHasVariable(bool known, const std::string& name, const char* command, const std::string& line) {
    if (!known || UsedVariable(name)) return true;
    SetMessageParam(1, name);
    SetMessageParam(2, command);
    SetMessageParam(3, TrimBlanks(line));
    SetComposedError(LoadMessageText(ErrMacroNoSuchVariable));
    return false;
}

// The largest value a table cell holds in size: just above it, values mark blank
// and infinite cells.
constexpr Extended LargestCellValue = 1E3998L;

// ---- documents ----

// Runs a document command through the document code; what it had to say after all
// went well is logged as a problem, so the run's status tells of it.
template <class Command>
void WithDocuments(TMacroRun& run, const std::string& line, Command command) {
    MacroDocuments* documents = run.Host().Documents();
    if (!documents) return NotAvailable("Reading and writing documents", line);
    command(*documents);
    for (const std::string& note : documents->TakeNotes()) run.Log(note);
    std::vector<std::string> problems = documents->TakeProblems();
    if (ErrorCode > 0) return;  // the error holds the whole story
    for (const std::string& problem : problems) run.ReportMessage(problem);
}

// The file a command names, or the error 374 when there is no such file.
bool ExistingFile(const std::string& file) {
    if (platform::FileExists(platform::ResolveFileName(file))) return true;
    SetErrorWith(ErrFileNotFound, file);
    return false;
}

// A command that names a file names one: else the line is refused.
bool FileNamed(const std::string& file, const char* command, const TMacroLineForms& f) {
    if (!file.empty()) return true;
    RefuseMacroLine(command, "the name of a file", f.line);
    return false;
}

// A command that takes no words after its keyword: else the first is refused.
bool NothingAfter(const TMacroLineForms& f, const char* command) {
    std::string rest = f.T;
    NextMacroToken(rest);
    return NoMoreMacroWords(rest, command, f.line);
}

void OpenCommand(TMacroRun& run, const TMacroLineForms& f) {
    const std::string file = TrimBlanks(f.T.substr(5));
    if (!FileNamed(file, "OPEN", f)) return;
    run.Log("Opening " + file);
    if (!ExistingFile(file)) return;
    WithDocuments(run, f.line, [&](MacroDocuments& d) { d.Open(file); });
}

void SaveCommand(TMacroRun& run, const TMacroLineForms& f) {
    // The name keeps its case: on Linux a new file is created as written.
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string file = TrimBlanks(rest);
    if (!FileNamed(file, "SAVE", f)) return;
    run.Log("Saving " + file);
    // A save may write the model's own document, never the macro, its log or an included file.
    if (const std::optional<TFault> kept = KeptFileFault(platform::WriteFileName(file), file, true)) return RaiseFault(*kept);
    WithDocuments(run, f.line, [&](MacroDocuments& d) { d.Save(file); });
}

void MergeCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.T;
    NextMacroToken(rest);
    std::string file = TrimBlanks(rest);
    int32_t position = 0;
    if (const std::size_t slash = file.rfind('/'); slash != std::string::npos && slash + 1 < file.size() &&
                                                  file.find_first_not_of("0123456789-", slash + 1) == std::string::npos) {
        bool ok = false;
        ParseIntegerText(file.substr(slash + 1), position, ok);
        if (!ok) position = 0;
        file = TrimBlanks(file.substr(0, slash));
    }
    if (!FileNamed(file, "MERGE", f)) return;
    const int32_t length = run.Host().Editor().TextLength();
    if (position < 0 || position > length) position = 0;
    run.Log("Merging " + file + "  /" + std::to_string(position));
    if (!ExistingFile(file)) return;
    WithDocuments(run, f.line, [&](MacroDocuments& d) { d.Merge(file, position); });
}

void NewCommand(TMacroRun& run, const TMacroLineForms& f) {
    run.Log("NEW");
    WithDocuments(run, f.line, [](MacroDocuments& d) { d.New(); });
}

std::string DocumentName(TMacroRun& run) {
    MacroDocuments* documents = run.Host().Documents();
    return documents ? documents->DocumentFile() : std::string();
}

// ---- settings ----

void UnitsCommand(TMacroRun& run, const TMacroLineForms& f) {
    const std::string words = f.T.size() > 5 ? f.T.substr(5) : std::string();
    run.Log("Setting the Unit System to " + TrimBlanks(words));
    std::string rest = MacroUpper(words);
    TUnitSettings u = UnitSettings;
    while (!rest.empty()) {
        const std::string w = NextMacroToken(rest);
        // Each word also sets the system it belongs to; the last word wins.
        if (w == "C" || w == "F" || w == "K" || w == "R") {
            u.UnitSystem = (w == "F" || w == "R") ? 1 : 0;
            u.AbsoluteTemperature = (w == "K" || w == "R") ? 1 : 0;
        } else if (w == "KPA" || w == "PSIA" || w == "BAR" || w == "ATM") {
            u.UnitSystem = (w == "PSIA" || w == "ATM") ? 1 : 0;
            u.PressureUnit = (w == "BAR" || w == "ATM") ? 1 : 0;
        } else if (w == "MASS" || w == "MOLAR") {
            u.MolarBasis = w == "MOLAR" ? 1 : 0;
        } else if (w == "RAD") {
            u.Radians = 1;
            u.AngleFactor = RadiansAngleFactor;
        } else if (w == "DEG") {
            u.Radians = 0;
            u.AngleFactor = DegreesAngleFactor;
        } else if (w != "SI" && w != "ENG" && w != "KJ" && w != "BTU") {
            // A unit the program cannot set (MPA, say): the line is refused, and the
            // units stay as they were, rather than values read in other units.
            SetMessageParam(1, w);
            SetError(ErrBadUnitTerm);
            return;
        }
    }
    // As the Unit System dialog's OK: the compiled model and the solution go.
    ChangeUnitSystem(u);
}

// Criteria out of the ranges that the Tolerances dialog keeps are refused, and the
// ones before the line stay.
void StopCritCommand(TMacroRun&, const TMacroLineForms& f) {
    const SettingsChangeScope settings;
    const TStopCriteria before = StopCriteria;
    std::string rest = f.U;
    NextMacroToken(rest);
    if (TrimBlanks(rest).empty()) return RefuseMacroLine("STOPCRIT", "one of IT n, TIME n, RES x or VAR x at least", f.line);
    while (!rest.empty() && ErrorCode <= 0) {
        const std::string item = NextMacroToken(rest);
        if (item == "IT" || item == "TIME") {
            int32_t n = 0;
            if (!MacroInteger(NextMacroToken(rest), n)) {
                StopCriteria = before;
                return;
            }
            (item == "IT" ? StopCriteria.MaxIterations : StopCriteria.MaxElapsedTime) = n;
        } else if (item == "RES" || item == "VAR") {
            const std::string text = NextMacroToken(rest);
            Extended x = 0;
            if (!TryParseExtended(text, x)) {
                StopCriteria = before;
                return SetErrorWith(ErrUnrecognizedMacroCommand, f.line);
            }
            (item == "RES" ? StopCriteria.MaxRelResidual : StopCriteria.MaxVarChange) = x;
        } else {
            // A word it does not know sets nothing, not even the words before it.
            StopCriteria = before;
            return RefuseMacroWord(item, "STOPCRIT", f.line);
        }
    }
    const std::string fault = ErrorCode <= 0 ? StopCriteriaFault(StopCriteria) : std::string();
    if (fault.empty()) {
        // The criteria are the document's: kept with it, as the Tolerances dialog's OK.
        if (ErrorCode <= 0) DocumentSaved = 0;
        return;
    }
    StopCriteria = before;
    SetMessageParam(1, fault);
    SetError(ErrStopCriteriaOutOfRange);
}

// VARINFO and DEFVARINFO change the same fields of different records.
struct TVarInfoTarget {
    Extended* guess;
    Extended* lower;
    Extended* upper;
    TNumberFormat* format;
    std::string* units;
    bool defaults;  // DEFVARINFO: its own messages
};

// A bound as a message names it: "-INF" and "INF" for the infinite ones.
std::string FormatMacroBound(Extended value) {
    if (value <= -InfiniteValue) return "-INF";
    if (value >= InfiniteValue) return "INF";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10Lg", static_cast<long double>(value));
    return buffer;
}

// A value that does not convert. DEFVARINFO's message has the text of VARINFO's.
void ValueConversionError(const TVarInfoTarget& target, const std::string& line) {
    SetMessageParam(1, line);
    if (target.defaults) SetComposedError(LoadMessageText(ErrMacroValueConversion));
    else SetError(ErrMacroValueConversion);
}

void VarInfoItems(TMacroRun& run, const TMacroLineForms& f, std::string rest, const TVarInfoTarget& target,
                  std::string log, const std::string& what) {
    const char* command = target.defaults ? "DEFVARINFO" : "VARINFO";
    const Extended lowerBefore = *target.lower, upperBefore = *target.upper;
    auto value = [&](Extended* field, const char* label) {
        const std::string text = NextMacroToken(rest);
        if (text.empty()) {
            std::string item = label;
            item.pop_back();  // the "=" of the log's label
            return RefuseMacroLine(command, "a value after " + MacroUpper(item), f.line);
        }
        bool failed = false;
        const Extended v = ParseMacroValue(text, failed);
        if (failed) return ValueConversionError(target, f.line);
        *field = v;
        log += std::string(label) + text + "  ";
    };
    while (!rest.empty() && ErrorCode <= 0) {
        const std::string token = NextMacroToken(rest);
        const std::string item = MacroUpper(token);
        if (item == "GUESS") {
            value(target.guess, "Guess=");
        } else if (item == "LOWER") {
            value(target.lower, "Lower=");
        } else if (item == "UPPER") {
            value(target.upper, "Upper=");
        } else if (item == "DISPLAY") {
            const std::string format = NextMacroToken(rest);
            log += "Format=" + format + "  ";
            const std::string fu = MacroUpper(format);
            const bool digit = fu.size() > 1 && fu[1] >= '0' && fu[1] <= '9';
            // F, E, A or H, with one digit or none: any other format is refused,
            // rather than shown in another.
            if (fu.empty() || std::string("FEAH").find(fu[0]) == std::string::npos || fu.size() > 2 ||
                (fu.size() == 2 && !digit)) {
                RefuseMacroWord(format, command, f.line);
                break;
            }
            if (!fu.empty() && (fu[0] == 'F' || fu[0] == 'E') && (digit || fu.size() == 1)) {
                target.format->Kind = fu[0] == 'F' ? 1 : 0;
                if (digit) target.format->Digits = static_cast<int16_t>(fu[1] - '0');
            } else if (fu == "H" || (fu.size() > 1 && fu[0] == 'H' && digit)) {
                target.format->Kind = 2;
            } else {
                // "A" and its digits is what the dialogs record; replay them as recorded.
                target.format->Kind = 3;
                target.format->Digits = fu[0] == 'A' && digit ? static_cast<int16_t>(fu[1] - '0') : 3;
            }
        } else if (item == "UNITS") {
            if (!rest.empty() && rest[0] == '\'') {
                const std::size_t close = rest.find('\'', 1);
                if (close == std::string::npos) {
                    SetErrorWith(ErrUnmatchedQuotes, "(" + f.line + ")");
                    break;
                }
                std::string units = rest.substr(1, close - 1);
                if (units.size() > MaxNameLength) {
                    RefuseMacroLine(command, "units of at most 30 characters", f.line);
                    break;
                }
                *target.units = units;
                log += "Units=" + units;
                rest = TrimLeftBlanks(rest.substr(close + 1));
            } else {
                // Unquoted: the rest of the line is the units, and stays to be read on.
                std::string units = rest;
                if (units.size() > MaxNameLength) {
                    RefuseMacroLine(command, "units of at most 30 characters", f.line);
                    break;
                }
                *target.units = units;
                log += "Units=" + units;
            }
        } else if (!token.empty()) {
            Extended v = 0;
            if (!TryParseExtended(token, v)) {
                SetErrorWith(target.defaults ? ErrMacroDefVarInfoItem : ErrMacroVarInfoItem, f.line);
                break;
            }
            *target.guess = v;
            log += "Guess=" + token + "  ";
        }
    }
    // Logged also when an item failed: the log shows how far the command got.
    run.Log(log);
    // Bounds that cross leave no value to solve for: refused before a SOLVE meets them.
    const bool boundsChanged = *target.lower != lowerBefore || *target.upper != upperBefore;
    if (ErrorCode <= 0 && boundsChanged && *target.lower > *target.upper) {
        SetMessageParam(1, what);
        SetMessageParam(2, FormatMacroBound(*target.lower));
        SetMessageParam(3, FormatMacroBound(*target.upper));
        SetMessageParam(4, TrimBlanks(f.line));
        *target.lower = lowerBefore;
        *target.upper = upperBefore;
        SetComposedError(LoadMessageText(ErrMacroBoundsCrossed));
    }
}

void VarInfoCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string name = NextMacroToken(rest);
    if (name.empty()) return RefuseMacroLine("VARINFO", "the name of a variable", f.line);
    // Information set on a name the equations do not use would change nothing.
    if (!ModelHasVariable(ModelVariablesKnown(run), name, "VARINFO", f.line)) return;
    const int32_t index = MacroVariable(name);
    TVariableRecord* v = VariableAt(CurrentModule, index);
    if (!v) return;
    const TVariableRecord before = *v;
    VarInfoItems(run, f, rest, {&v->Guess, &v->Lower, &v->Upper, &v->Format, &v->Units, false},
                 "Setting VarInfo for " + name + ":", name);
    // What the line changed is the document's, as the Variable Information dialog's OK
    // (items before a refused one stay set).
    if (v->Guess != before.Guess || v->Lower != before.Lower || v->Upper != before.Upper ||
        !(v->Format == before.Format) || v->Units != before.Units)
        DocumentSaved = 0;
    RaiseModuleEvent(ModelEvent::VariableInfoChanged, CurrentModule);
}

void DefVarInfoCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string letter = MacroUpper(NextMacroToken(rest));
    if (letter.empty() || letter[0] < 'A' || letter[0] > 'Z') return SetErrorWith(ErrUnrecognizedMacroCommand, f.line);
    TVarDefaults& d = VarDefaults[static_cast<std::size_t>(letter[0] - 'A')];
    VarInfoItems(run, f, rest, {&d.Guess, &d.Lower, &d.Upper, &d.Format, &d.Units, true},
                 "Setting Default VarInfo for " + letter.substr(0, 1) + "  ", "the variables beginning with " + letter.substr(0, 1));
    DocumentSaved = 0;
}

void LoadLibCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string file = TrimBlanks(rest);
    if (!FileNamed(file, "LOADLIB", f) || !ExistingFile(file)) return;
    run.Log("Loading library file " + file);
    WithDocuments(run, f.line, [&](MacroDocuments& d) { d.LoadLibrary(file); });
}

// ---- solving ----

void SolveMacroCommand(TMacroRun& run, const TMacroLineForms& f) {
    if (!NothingAfter(f, "SOLVE")) return;
    run.Log("Solving " + DocumentName(run));
    const std::optional<TDispatchSummary> solve = SolveCommand(run.Host().Windows(), run.Host().Editor());
    // A solve that ran is reported, how it ended and what it took, before any error line.
    // A warning (the report's last line) is something to say: from a file it counts
    // for the run's status; the Macro window's Solve has shown it in its box.
    if (solve && solve->Path != TDispatchPath::NotReached) {
        const std::vector<std::string> lines = SolveReportLines(*solve);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (solve->MessageId < 0 && i + 1 == lines.size() && !run.FromWindow()) run.ReportMessage(lines[i]);
            else run.Log(lines[i]);
        }
    }
    if (solve && solve->Failed()) return;
    if (MainModule && !MainModule->FirstEquation && MainModule->NumUsed == 0)
        return SetComposedError("There are no equations to solve.");
    // A solve that ended without a solution and without a message must not pass for one.
    if (!solve || !solve->Solved) SetComposedError("The equations were not solved.");
}

void SolveTableCommand(TMacroRun& run, const TMacroLineForms& f) {
    TTableForm* table = Parametric();
    if (!table) return SetErrorWith(ErrMacroNoParametricTable, "SOLVETABLE");
    int32_t first = 1, last = TableRows[ParametricTableKind];
    std::string rest = f.U;
    NextMacroToken(rest);
    // The first run, or the first and the last: "2..4", "2 4", "2".
    int numbers = 0;
    while (!rest.empty()) {
        const std::string token = NextMacroToken(rest);
        if (token == "ROWS" || token == "RUNS") continue;
        if (const std::size_t dots = token.find(".."); dots != std::string::npos && numbers == 0) {
            if (!MacroWholeNumber(token.substr(0, dots), first) || !MacroWholeNumber(token.substr(dots + 2), last))
                return RefuseMacroWord(token, "SOLVETABLE", f.line);
            numbers = 2;
        } else if (numbers < 2 && MacroWholeNumber(token, numbers == 0 ? first : last)) {
            ++numbers;
        } else {
            return RefuseMacroWord(token, "SOLVETABLE", f.line);
        }
    }
    // Runs the table does not have are refused: cut to the table's, the line would
    // solve runs it did not name and pass for the ones it did.
    const int32_t runs = TableRows[ParametricTableKind];
    if (first < 1 || last > runs || last < first)
        return RefuseOutsideTable("Parametric", TableSpanText("runs", runs), SpanText("runs", first, last), f.line);
    FirstRun = first;
    LastRun = last;
    run.Log("Solving Table Runs " + std::to_string(first) + ".." + std::to_string(last));
    // Plain Solve Table, as the menu's: the mode a Min/Max Table or Uncertainty
    // Propagation Table left set would turn each run into an optimisation or a
    // propagation about a variable this model may not have.
    SetCalculationMode(TCalculationMode::Plain);
    RunSolveTable(run.Host().Editor().Text());
}

// ---- tables ----

void NewTableCommand(TMacroRun& run, const TMacroLineForms& f) {
    // The names keep their case, so the columns are headed as the user wrote them.
    std::string rest = f.T;
    NextMacroToken(rest);
    std::string token = NextMacroToken(rest);
    if (MacroUpper(token) == "ROWS" || MacroUpper(token) == "RUNS") token = NextMacroToken(rest);
    int32_t runs = 0;
    const std::string list = TrimBlanks(rest);
    if (!MacroWholeNumber(token, runs) || runs < 1 || list.empty())
        return RefuseMacroLine("NEWTABLE", "the number of runs (1 or more) and the variables", f.line);
    run.Log("Creating New Parametric Table with " + std::to_string(runs) + " rows and variables " + list);
    // A column of a name the equations do not use would stay blank and pass for solved;
    // a variable named twice would have two columns of one value.
    const bool known = ModelVariablesKnown(run);
    std::vector<int16_t> columns;
    while (!rest.empty()) {
        const std::string name = NextMacroToken(rest);
        if (name.empty()) continue;
        if (!ModelHasVariable(known, name, "NEWTABLE", f.line)) return;
        const int32_t index = MacroVariable(name);
        if (!index) return;
        if (std::find(columns.begin(), columns.end(), static_cast<int16_t>(index)) != columns.end()) {
            SetMessageParam(1, name);
            SetMessageParam(2, TrimBlanks(f.line));
            return SetComposedError(LoadMessageText(ErrMacroColumnTwice));
        }
        columns.push_back(static_cast<int16_t>(index));
    }
    const std::vector<int16_t> kept = ParametricColumnVars;
    ParametricColumnVars = columns;
    std::unique_ptr<TTableForm> table = CreateParametricTable(runs);
    if (!table) {
        ParametricColumnVars = kept;
        if (ErrorCode <= 0) SetComposedError("The Parametric table could not be made: " + f.line);
        return;
    }
    RecompileTableDependents();
    run.Host().AdoptTable(std::move(table));
}

void AlterValCommand(TMacroRun& run, const TMacroLineForms& f) {
    TTableForm* table = Parametric();
    if (!table) return SetErrorWith(ErrMacroNoParametricTable, "ALTERVAL");
    std::string rest = MacroUpper(f.T);
    NextMacroToken(rest);
    std::string name = NextMacroToken(rest);
    if (name.empty()) return RefuseMacroLine("ALTERVAL", "the name of a variable of the Parametric table", f.line);
    const int32_t index = MacroVariable(name);
    if (ErrorCode > 0) return;
    int32_t column = 0;
    for (int32_t c = 1; c <= TableCols[ParametricTableKind] && c <= static_cast<int32_t>(ParametricColumnVars.size()); ++c)
        if (ParametricColumnVars[static_cast<std::size_t>(c - 1)] == index) {
            column = c;
            break;
        }
    if (!column) {
        // Solve Table would run on values this line did not set.
        SetMessageParam(1, "Variable " + name);
        return run.Refuse(LoadMessageText(ErrNotInParametricTable) + " " + TrimBlanks(f.line));
    }
    int32_t a = 1, b = TableRows[ParametricTableKind];
    Extended firstValue = 1, step = 0;
    enum { None, Linear, Step, Factor } mode = None;
    Extended lastValue = 0;
    std::string items;
    auto number = [&](Extended& v, const char* label) {
        const std::string text = NextMacroToken(rest);
        if (!TryParseExtended(text, v)) {
            SetErrorWith(ErrUnrecognizedMacroCommand, f.line);
            return false;
        }
        items += std::string(label) + text + "  ";
        return true;
    };
    while (!rest.empty()) {
        const std::string token = NextMacroToken(rest);
        if (token == "ROWS") continue;
        if (const std::size_t dots = token.find(".."); dots != std::string::npos) {
            if (!MacroInteger(token.substr(0, dots), a) || !MacroInteger(token.substr(dots + 2), b))
                return SetErrorWith(ErrUnrecognizedMacroCommand, f.line);
        } else if (token == "FIRST") {
            if (!number(firstValue, "First=")) return;
        } else if (token == "LAST") {
            if (!number(lastValue, "Last=")) return;
            mode = Linear;
        } else if (StartsWith(token, "INC")) {
            if (!number(step, "Inc=")) return;
            mode = Step;
        } else if (StartsWith(token, "MULT")) {
            if (!number(step, "Mult=")) return;
            mode = Factor;
        } else {
            return RefuseMacroWord(token, "ALTERVAL", f.line);
        }
    }
    run.Log("Altering values for " + name + "  " + items);
    if (mode == None) return RefuseMacroLine("ALTERVAL", "LAST, INC or MULT with its value", f.line);
    // Rows the table does not have are refused, not cut to its rows: the series
    // would then end at other values than the line gave.
    const int32_t rows = TableRows[ParametricTableKind];
    if (a < 1 || b > rows || b < a)
        return RefuseOutsideTable("Parametric", TableSpanText("rows", rows), SpanText("rows", a, b), f.line);
    const int32_t first = a, last = b;
    const Extended increment = b > a ? (lastValue - firstValue) / (static_cast<Extended>(b) - a) : 0;
    Extended value = firstValue;
    // The whole series first: a value beyond what a cell holds refuses the line
    // before any cell changes.
    std::vector<Extended> values;
    for (int32_t r = first; r <= last; ++r) {
        if (!(std::fabs(value) <= LargestCellValue)) {
            SetMessageParam(1, std::to_string(r));
            SetMessageParam(2, TrimBlanks(f.line));
            return SetError(ErrAlterValBeyondRange);
        }
        values.push_back(value);
        switch (mode) {
        case Step: value += step; break;
        case Factor: value *= step; break;
        case Linear: value += increment; break;
        case None: break;
        }
    }
    for (int32_t r = first; r <= last; ++r)
        table->SetmyCell(ParametricTableKind, r, column, values[static_cast<std::size_t>(r - first)], 1);
    RaiseModelEvent(ModelEvent::TableCellsChanged, ParametricTableKind);
}

// PARAMETRIC[r,c]=v and LOOKUP[r,c]=v (the row takes only whole-number subscripts).
void CellCommand(TMacroRun& run, const TMacroLineForms& f) {
    const bool parametric = StartsWith(f.first, "PARAMETRIC[");
    int32_t r = 0, c = 0;
    MacroCellSubscripts(f.first, f.first.find('['), r, c);
    // The value keeps its case: a string cell stores it as written.
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string valueText = TrimBlanks(rest);
    const int32_t kind = parametric ? ParametricTableKind : LookupTableKind;
    const std::string tableName = parametric ? "Parametric" : "Lookup";
    TTableForm* table = TableFormOf(kind);
    // No table to set a cell of: the run stops, as every later line would work on
    // values that were never set.
    if (!table) {
        SetError(parametric ? ErrNoParametricTable : ErrNoLookupTableWindow);
        return;
    }
    const int32_t rows = TableRows[static_cast<std::size_t>(kind)];
    const auto cols = static_cast<int32_t>(table->Columns.size());
    if (r < 1 || r > rows)
        return RefuseOutsideTable(tableName, TableSpanText("rows", rows), SpanText("rows", r, r), f.line);
    if (c < 1 || c > cols)
        return RefuseOutsideTable(tableName, TableSpanText("columns", cols), SpanText("columns", c, c), f.line);
    Extended value = BlankValue;
    if (table->StrVarType(c)) {
        if (!valueText.empty()) value = PoolString(valueText);
    } else if (!valueText.empty() && !TryParseExtended(valueText, value)) {
        SetMessageParam(1, std::to_string(r));
        SetMessageParam(2, std::to_string(c));
        SetMessageParam(3, tableName);
        // The cell keeps its value, and nothing that reads it runs on.
        run.Refuse(LoadMessageText(ErrNonNumericCell) + "  " + TrimBlanks(f.line));
        return;
    }
    table->SetmyCell(kind, r, c, value, 1);
    RaiseModelEvent(ModelEvent::TableCellsChanged, kind);
    run.Log(f.line);
}

void NewLookCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.U;
    NextMacroToken(rest);
    int32_t rows = 0, cols = 0;
    while (!rest.empty()) {
        const std::string item = NextMacroToken(rest);
        if (item != "ROWS" && item != "COLS") return RefuseMacroWord(item, "NEWLOOK", f.line);
        if (!MacroInteger(NextMacroToken(rest), item == "ROWS" ? rows : cols)) return;
    }
    // The table needs both counts; a table without rows or columns would be no table.
    if (rows < 1 || cols < 1) return RefuseMacroLine("NEWLOOK", "ROWS and COLS of at least 1", f.line);
    run.Log("New Lookup Table with " + std::to_string(rows) + " rows and " + std::to_string(cols) + " columns.");
    std::unique_ptr<TTableForm> table = CreateLookupTable(rows, cols);
    if (table) run.Host().AdoptTable(std::move(table));
}

void OpenLookCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string file = TrimBlanks(rest);
    if (!FileNamed(file, "OPENLOOK", f)) return;
    if (!platform::FileExists(platform::ResolveFileName(file))) return SetErrorWith(ErrLookupFileNotFound, file);
    run.Log("Opening Lookup File " + file);
    std::unique_ptr<TTableForm> table = OpenLookupTable(file);
    if (!table) return;
    run.Host().AdoptTable(std::move(table));
    // The table read is the document's now, as after Tables Open Lookup Table.
    DocumentSaved = 0;
}

// SAVELOOK writes a lookup file that OPENLOOK and the lookup functions read back,
// in the form its extension names; an append adds the rows in the file's own form
// or is refused with the reason.
void SaveLookupCommand(TTableForm& table, const std::string& file, bool append) {
    if (append) AppendLookupTable(table, file);
    else SaveLookupTable(table, file);
}

// SAVESOL (kind 0), SAVETABLE, SAVELOOK, SAVEARR (the kind of their table).
void SaveTextCommand(TMacroRun& run, const TMacroLineForms& f, int32_t kind) {
    const char* commands[] = {"SAVESOL", "SAVETABLE", "SAVELOOK", "SAVEARR"};
    const char* command = commands[kind];
    std::string rest = f.T;
    NextMacroToken(rest);
    const std::string file = NextMacroToken(rest);
    if (file.size() < 4) return RefuseMacroLine(command, "the name of the file to write (4 characters or more)", f.line);
    // /APPEND (or APPEND) is the one word after the file.
    bool append = false;
    while (!rest.empty()) {
        const std::string word = NextMacroToken(rest);
        if (MacroUpper(word) != "/APPEND" && MacroUpper(word) != "APPEND") return RefuseMacroWord(word, command, f.line);
        append = true;
    }
    // Nothing the macro writes takes the model, the macro itself, its log or a document.
    if (const std::optional<TFault> kept = TextOverWorkFault(platform::WriteFileName(file), file)) return RaiseFault(*kept);
    if (kind == 0) {
        run.Log("Saving Solution Window to file " + file);
        // Values of no solution would be written as if they were one.
        if (!SolutionAvailable) {
            SetComposedError("There is no solution to save to " + file + ".");
            return;
        }
        if (!SaveSolution(platform::WriteFileName(file), append)) {
            SetComposedError("The file " + file + " cannot be written: " + ErrorBoxText(ErrorCode));
        }
        return;
    }
    const char* names[] = {"", "Parametric Table", "Lookup Table", "Arrays Table"};
    run.Log(std::string("Saving ") + names[kind] + " to file " + file);
    TTableForm* table = TableFormOf(kind);
    if (!table) {
        if (kind == ParametricTableKind) SetError(ErrNoParametricTable);
        else if (kind == LookupTableKind) SetError(ErrNoLookupTableWindow);
        else SetComposedError("There is no Arrays table to save to " + file + ".");
        return;
    }
    if (kind == LookupTableKind) SaveLookupCommand(*table, file, append);
    else WriteMacroTextFile(file, TableFileText(*table, TableFileSeparator(file)), append);
}

void CopyCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.U;
    NextMacroToken(rest);
    const std::string object = NextMacroToken(rest);
    const int32_t kind = object == "PARAMETRICTABLE" ? ParametricTableKind
                         : object == "LOOKUPTABLE"   ? LookupTableKind
                         : object == "ARRAYSTABLE"   ? ArraysTableKind
                         : object == "INTEGRALTABLE" ? IntegralTableKind
                                                     : 0;
    std::string text;
    if (object.empty()) return RefuseMacroLine("COPY", "what to copy", f.line);
    if (kind) {
        static const char* const TableNames[] = {"", "Parametric", "Lookup", "Arrays", "Integral"};
        TTableForm* table = TableFormOf(kind);
        if (!table) return NothingThere(std::string(TableNames[kind]) + " table", "copy", f.line);
        const int32_t rowCountOfTable = TableRows[static_cast<std::size_t>(kind)];
        const auto colCountOfTable = static_cast<int32_t>(table->Columns.size());
        int32_t rows[2] = {1, rowCountOfTable};
        int32_t cols[2] = {1, colCountOfTable};
        int rowCount = 0, colCount = 0;
        // "R2 C1:R5 C3": a ":" inside a token splits it in two.
        std::string spaced;
        for (char ch : rest) spaced += ch == ':' ? ' ' : ch;
        while (!spaced.empty()) {
            const std::string token = NextMacroToken(spaced);
            int32_t n = 0;
            const bool row = !token.empty() && token[0] == 'R' && rowCount < 2;
            const bool column = !token.empty() && token[0] == 'C' && colCount < 2;
            if ((!row && !column) || !MacroWholeNumber(token.substr(1), n)) return RefuseMacroWord(token, "COPY", f.line);
            if (row) rows[rowCount++] = n;
            else cols[colCount++] = n;
        }
        // Cells the table does not have are refused, not cut to its own.
        if (rows[0] < 1 || rows[1] > rowCountOfTable || rows[1] < rows[0])
            return RefuseOutsideTable(TableNames[kind], TableSpanText("rows", rowCountOfTable),
                                      SpanText("rows", rows[0], rows[1]), f.line);
        if (cols[0] < 1 || cols[1] > colCountOfTable || cols[1] < cols[0])
            return RefuseOutsideTable(TableNames[kind], TableSpanText("columns", colCountOfTable),
                                      SpanText("columns", cols[0], cols[1]), f.line);
        text = TableCopyText(*table, TGridRect{cols[0], rows[0], cols[1], rows[1]}, false);
    } else if (StartsWith(object, "EQUATION")) {
        const std::string all = run.Host().Editor().Text();
        std::string range;
        while (!rest.empty()) range += NextMacroToken(rest);
        text = all;
        if (!range.empty()) {
            // L line [C column] or a character number (all 1-based), start[:end].
            auto position = [&](const std::string& spec, int64_t& at) {
                if (spec.empty()) return false;
                if (spec[0] == 'L') {
                    const std::size_t cPos = spec.find('C');
                    bool ok = false;
                    int32_t line = 0, col = 1;
                    ParseIntegerText(spec.substr(1, cPos == std::string::npos ? std::string::npos : cPos - 1), line, ok);
                    if (!ok || line < 1) return false;
                    if (cPos != std::string::npos) ParseIntegerText(spec.substr(cPos + 1), col, ok);
                    if (!ok || col < 1) return false;
                    std::size_t start = 0;
                    for (int32_t l = 1; l < line; ++l) {
                        const std::size_t next = all.find('\n', start);
                        if (next == std::string::npos) return false;
                        start = next + 1;
                    }
                    at = static_cast<int64_t>(start) + col - 1;
                    return true;
                }
                bool ok = false;
                int32_t n = 0;
                ParseIntegerText(spec, n, ok);
                at = n - 1;
                return ok && n >= 1;
            };
            const std::size_t colon = range.find(':');
            const auto size = static_cast<int64_t>(all.size());
            int64_t start = 0, end = size - 1;
            // A place that cannot be read, or that the text does not have, is
            // refused: copied from elsewhere, the line would pass for what it named.
            const bool read = position(range.substr(0, colon), start) && start < size &&
                              (colon == std::string::npos || (position(range.substr(colon + 1), end) && end >= start && end < size));
            if (!read)
                return RefuseMacroLine("COPY", "a range the Equations text has (Lline Ccolumn or a character number)", f.line);
            text = all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1));
        }
    } else if (StartsWith(object, "SOLUTION")) {
        if (!NoMoreMacroWords(rest, "COPY", f.line)) return;
        if (!SolutionAvailable) return NothingThere("solution", "copy", f.line);
        text = SolutionCopyText();
    } else if (StartsWith(object, "PLOT")) {
        // PLOTWINDOW n: a window number 1 to 10; a plot is copied by its window only.
        int32_t n = 0;
        const std::string number = NextMacroToken(rest);
        if (!MacroWholeNumber(number, n) || n < 1 || n > PlotWindowCount) return SetErrorWith(ErrPlotWindowNumber, number);
        if (!NoMoreMacroWords(rest, "COPY", f.line)) return;
        // The clipboard does not get the plot: said, and the run goes on.
        return run.ReportMessage("A plot is copied from its window, not by a macro line; nothing was copied: " +
                                 TrimBlanks(f.line));
    } else {
        return RefuseMacroWord(object, "COPY", f.line);
    }
    if (!platform::ClipboardText().SetText(text)) SetComposedError("The clipboard cannot be opened: " + f.line);
}

void PrintCommand(TMacroRun& run, const TMacroLineForms& f) { MacroPrintCommand(run, f.U); }

void ShowCommand(TMacroRun& run, const TMacroLineForms& f) {
    std::string rest = f.U;
    NextMacroToken(rest);
    const std::string object = NextMacroToken(rest);
    if (object.empty()) return RefuseMacroLine("SHOW", "the window to show", f.line);
    if (StartsWith(object, "PLOT")) {
        // PLOTWINDOW n (also PLOT n): a window number 1 to 10.
        int32_t n = 0;
        const std::string number = NextMacroToken(rest);
        if (!MacroWholeNumber(number, n) || n < 1 || n > PlotWindowCount) return SetErrorWith(ErrPlotWindowNumber, number);
    } else if (ShowCommandMenuItem(object).empty()) {
        return RefuseMacroWord(object, "SHOW", f.line);
    }
    if (!NoMoreMacroWords(rest, "SHOW", f.line)) return;
    run.Log(f.line);
    run.Host().Show(object);
}

void PrintSetupCommand(TMacroRun& run, const TMacroLineForms& f) { MacroPrintSetupCommand(run, f.T); }

void QuitMacroCommand(TMacroRun& run, const TMacroLineForms& f) {
    if (!NothingAfter(f, "QUIT")) return;
    run.Log("Quitting");
    // From the Macro window QUIT does not end the program.
    if (!run.FromWindow()) run.quitAsked = true;
}

void UpdateGuessesMacroCommand(TMacroRun& run, const TMacroLineForms& f) {
    if (!NothingAfter(f, "UPDATEGUESS")) return;
    run.Log("Updating guess values");
    UpdateAllGuesses();
}

void ResetGuessesMacroCommand(TMacroRun& run, const TMacroLineForms& f) {
    if (!NothingAfter(f, "RESETGUESS")) return;
    run.Log("Resetting guess values");
    ResetGuessesCommand();
}

template <int32_t kind>
void SaveText(TMacroRun& run, const TMacroLineForms& f) { SaveTextCommand(run, f, kind); }

template <bool overlay>
void PlotLine(TMacroRun& run, const TMacroLineForms& f) { PlotMacroCommand(run, f.line, overlay); }

void ModifyAxisLine(TMacroRun& run, const TMacroLineForms& f) { ModifyAxisMacroCommand(run, f.line); }
void ModifyPlotLine(TMacroRun& run, const TMacroLineForms& f) { ModifyPlotMacroCommand(run, f.line); }
void PropPlotLine(TMacroRun& run, const TMacroLineForms& f) { PropPlotMacroCommand(run, f.line); }
void DeletePlotLine(TMacroRun&, const TMacroLineForms& f) { DeletePlotMacroCommand(f.line); }
void WordLine(TMacroRun& run, const TMacroLineForms& f) { WordMacroCommand(run, f.line); }

// Every macro command, one row each (MacroCommandTable.h). The longer spellings are
// the words recording writes (SaveSolution, AlterValues, NewLookup, ...) and the
// whole words people write (LoadLibrary, SaveLookup); their order does not matter, as
// no word is the spelling of two commands.
constexpr TMacroCommandRow kMacroCommands[] = {
    {"OPEN", "OPEN", MacroMatch::WordAndBlank, OpenCommand},
    {"SAVE", "SAVE", MacroMatch::Word, SaveCommand},
    {"MERGE", "MERGE", MacroMatch::Word, MergeCommand},
    {"NEW", "NEW", MacroMatch::Alone, NewCommand},
    {"LOADLIB", "LOADLIB[RARY]", MacroMatch::Word, LoadLibCommand},
    {"QUIT", "QUIT", MacroMatch::Word, QuitMacroCommand},
    {"SOLVE", "SOLVE", MacroMatch::Word, SolveMacroCommand},
    {"SOLVETABLE", "SOLVETABLE", MacroMatch::Word, SolveTableCommand},
    {"UPDATEGUESS", "UPDATEGUESS[ES]", MacroMatch::Word, UpdateGuessesMacroCommand},
    {"RESETGUESS", "RESETGUESS[ES]", MacroMatch::Word, ResetGuessesMacroCommand},
    {"SAVESOL", "SAVESOL[UTION]", MacroMatch::Word, SaveText<0>},
    {"SAVETABLE", "SAVETABLE", MacroMatch::Word, SaveText<ParametricTableKind>},
    {"SAVELOOK", "SAVELOOK[UP]", MacroMatch::Word, SaveText<LookupTableKind>},
    {"SAVEARR", "SAVEARR[AYS]", MacroMatch::Word, SaveText<ArraysTableKind>},
    {"UNITS", "UNITS", MacroMatch::Word, UnitsCommand},
    {"STOPCRIT", "STOPCRIT", MacroMatch::Word, StopCritCommand},
    {"VARINFO", "VAR[INFO] VARIABLE[S]", MacroMatch::Word, VarInfoCommand},
    {"DEFVARINFO", "DEFVARINFO", MacroMatch::Word, DefVarInfoCommand},
    {"NEWTABLE", "NEWTABLE", MacroMatch::Word, NewTableCommand},
    {"ALTERVAL", "ALTERVAL[UES]", MacroMatch::Word, AlterValCommand},
    {"NEWLOOK", "NEWLOOK[UP]", MacroMatch::Word, NewLookCommand},
    {"OPENLOOK", "OPENLOOK[UP]", MacroMatch::Word, OpenLookCommand},
    {"PARAMETRIC", "PARAMETRIC", MacroMatch::Subscripted, CellCommand},
    {"LOOKUP", "LOOKUP", MacroMatch::Subscripted, CellCommand},
    {"COPY", "COPY", MacroMatch::WordAndBlank, CopyCommand},
    {"SHOW", "SHOW", MacroMatch::Word, ShowCommand},
    {"PRINT", "PRINT", MacroMatch::Word, PrintCommand},
    {"PRINTSETUP", "PRINTSETUP", MacroMatch::Word, PrintSetupCommand},
    {"NEWPLOT", "NEWPLOT NEWXYPLOT", MacroMatch::Word, PlotLine<false>},
    {"OVERLAYPLOT", "OVERLAYPLOT", MacroMatch::Word, PlotLine<true>},
    {"MODIFYAX", "MODIFYAX[IS]", MacroMatch::Word, ModifyAxisLine},
    {"MODIFYPLOT", "MODIFYPLOT", MacroMatch::Word, ModifyPlotLine},
    {"PROPPLOT", "PROPPLOT", MacroMatch::Word, PropPlotLine},
    {"DELETEPLOT", "DELETEPLOT", MacroMatch::Word, DeletePlotLine},
    {"WORD", "WORD", MacroMatch::Dotted, WordLine},
};

}  // namespace

std::span<const TMacroCommandRow> MacroCommandRows() { return kMacroCommands; }

void DispatchMacroCommand(TMacroRun& run, const std::string& line) {
    const TMacroLineForms f(line);
    if (const TMacroCommandRow* row = FindMacroCommand(kMacroCommands, f)) {
        if (run.commandProbe) *run.commandProbe = row->name;
        else row->run(run, f);
        return;
    }
    if (TrimBlanks(f.line).empty()) return;
    SetMessageParam(1, f.line);
    run.ReportMessage(LoadMessageText(ErrUnrecognizedMacroCommand));
    if (!run.FromWindow()) ErrorCode = ErrUnrecognizedMacroCommand;
}

}  // namespace qel
