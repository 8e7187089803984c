// The solver driver: `qelsolve [--exact] FILE` solves the equations of a text file, a
// document (.QEL), a library (.LIB) or a text export (.XPT) the
// way the Solve command does, as an unattended run, and prints the results as the
// Solution window copies them, one variable a line. With --exact every value is
// printed with 17 significant digits. An error prints "FILE:LINE: message" and the
// statement's text on standard error and ends with status 1; a warning that lets the
// solve go on prints "FILE:LINE: warning: message" there and the status stays 0. An
// $Export file that cannot be written is such an error, but the solution is printed
// all the same.
// `qelsolve --check-units FILE` compiles the file without solving it, as the Check
// Units command does, and prints a line for each equation whose units do not agree:
// its line number, its text and the message. It ends with status 2 when there is
// such a line, 0 (after the "no problems" message) when there is none.
//
// `--minimize VAR` or `--maximize VAR` with `--vary X:LOW:HIGH[:GUESS],...` runs
// Min/Max instead: the model must have as many degrees of freedom as variables are
// varied; `--method 1` picks golden section / direct search (default 2: parabolic /
// variable metric), `--calls N` the function-call limit, `--tolerance T` the
// relative tolerance. The solution printed is the best point found; a run stopped at
// its call limit prints it, says so and ends with status 1.
//
// `--uncertainty Y --measured X1:U1,X2:U2%,...` runs Uncertainty Propagation: the
// uncertainties (a trailing % makes one relative to the value) of variables that the
// equations fix propagate to Y; after the solution it prints "Y=value +/- U" and the
// partial derivatives "dY/dX=...".
//
// A program library (.DLF, .DLP, .FDL, .DLL, .SO) named by $INCLUDE runs its code in
// this process: it is loaded only with `--allow-libraries`, the user's consent.
//
// `--stats` prints on standard error, after everything else, the time of start-up,
// compile, structural analysis, solve and output and the Newton iterations.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/KeptFiles.h"
#include "core/base/WholeFiles.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/IncludeFiles.h"
#include "core/text/DisplayNames.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/NumberFormat.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/text/StringPool.h"
#include "core/units/UnitCheck.h"
#include "platform/FileNames.h"
#include "platform/UnattendedPlatform.h"
#include "platform/HeadlessPlatform.h"
#include "shell/DocumentFile.h"
#include "shell/HeadlessSession.h"
#include "core/model/VariableTable.h"
#include "core/text/TextNumbers.h"
#include "solver/CalculationGlobals.h"
#include "solver/ExportFiles.h"
#include "solver/MinMaxSettings.h"
#include "solver/SolveDispatcher.h"
#include "solver/UncertaintySettings.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/minmax/Optimiser.h"
#include "solver/SolveModel.h"
#include "solver/SolveReport.h"
#include "solver/uncertainty/UncertaintyPropagation.h"
#include "tools/RunTimings.h"
#include "windows/EquationTextBuffer.h"

namespace {

using namespace qel;

using platform::UnattendedPlatform;

void PrintUsage() {
    std::fputs("usage: qelsolve [--allow-libraries] [--stats] [--report] [--all] [--exact | --check-units] FILE\n"
               "       qelsolve [--exact] --minimize|--maximize VAR --vary X:LOW:HIGH[:GUESS],... [--method 1|2]\n"
               "                [--calls N] [--tolerance T] FILE\n"
               "       qelsolve [--exact] --uncertainty Y --measured X:U[%],... FILE\n"
               "--allow-libraries loads the program libraries that $INCLUDE names\n"
               "--all prints also the variables the Solution window hides (those an $INCLUDE file\n"
               "      brings, those shown as Hidden)\n"
               "--stats prints the time of start-up, compile, structural analysis, solve and output\n"
               "--report prints the solve's report after the results, on standard error: how it\n"
               "      ended, its blocks, iterations, largest residual and time, its warning\n",
               stderr);
}

struct TVaried {
    std::string name;
    Extended lower = 0, upper = 0, guess = 0;
    bool hasGuess = false;
};

struct TMeasured {
    std::string name;
    Extended uncertainty = 0;
    bool relative = false;
};

// What the command line asked for beyond a plain solve.
struct TRequest {
    std::string objective;  // min/max when not empty
    bool maximize = false;
    std::vector<TVaried> vary;
    int16_t method = 2;
    int32_t calls = 400;
    Extended tolerance = 1.0E-4L;
    std::string calculated;  // uncertainty when not empty
    std::vector<TMeasured> measured;
};
TRequest request;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

bool Number(const std::string& text, Extended& value) {
    bool ok = false;
    value = ParseValueText(text, ok);
    return ok && !text.empty();
}

bool ParseVary(const std::string& text) {
    for (const std::string& item : Split(text, ',')) {
        const std::vector<std::string> f = Split(item, ':');
        TVaried v;
        if (f.size() < 3 || f.size() > 4 || f[0].empty() || !Number(f[1], v.lower) || !Number(f[2], v.upper)) return false;
        v.name = f[0];
        if (f.size() == 4 && !(v.hasGuess = Number(f[3], v.guess))) return false;
        request.vary.push_back(v);
    }
    return !request.vary.empty();
}

bool ParseMeasured(const std::string& text) {
    for (const std::string& item : Split(text, ',')) {
        const std::vector<std::string> f = Split(item, ':');
        if (f.size() != 2 || f[0].empty() || f[1].empty()) return false;
        TMeasured m;
        m.name = f[0];
        std::string u = f[1];
        if (u.back() == '%') {
            m.relative = true;
            u.pop_back();
        }
        if (!Number(u, m.uncertainty)) return false;
        if (m.relative) m.uncertainty /= 100;
        request.measured.push_back(m);
    }
    return !request.measured.empty();
}

// A name of the model, or 0 with "NAME is not defined." as the error.
int32_t ModelVariable(const std::string& name, const std::string& role) {
    const int32_t index = FindVariable(name);
    if (index > 0) return index;
    SetMessageParam(1, role + name);
    SetError(ErrNotDefined);
    return 0;
}

// Stands in for the Find Minimum or Maximum dialog: the choice from the command line.
int32_t CommandLineMinMaxChoice() {
    TCurrentModuleScope main(MainModule);
    const int32_t objective = ModelVariable(request.objective, "");
    if (!objective) return platform::mrCancel;
    const std::vector<int16_t> candidates = FindMinMaxCandidates(false);
    if (static_cast<int32_t>(request.vary.size()) != DegreesOfFreedom) {
        MessageText = "Select " + std::to_string(DegreesOfFreedom) + " independent variable" +
                      (DegreesOfFreedom > 1 ? "s" : "");
        ErrorCode = ErrComposedText;
        return platform::mrCancel;
    }
    MinMaxSettings.Maximize = request.maximize ? 1 : 0;
    MinMaxSettings.ObjectiveVar = static_cast<int16_t>(objective);
    MinMaxSettings.Method = request.method;
    MinMaxSettings.MaxIterations = ClampFunctionCallLimit(request.calls);
    MinMaxSettings.Tolerance = request.tolerance;
    MinMaxSettings.NumIndependent = static_cast<int16_t>(request.vary.size());
    for (std::size_t j = 0; j < request.vary.size(); ++j) {
        const TVaried& v = request.vary[j];
        const int32_t index = ModelVariable(v.name, "");
        if (!index) return platform::mrCancel;
        if (index == objective) {
            SetError(ErrInputIsWanted);
            return platform::mrCancel;
        }
        if (std::find(candidates.begin(), candidates.end(), index) == candidates.end()) {
            // Fixed by its equations: it cannot be varied.
            SetMessageParam(1, "An independent variable " + v.name);
            SetError(ErrNotDefined);
            return platform::mrCancel;
        }
        MinMaxSettings.Independent[j] = static_cast<int16_t>(index);
        TVariableRecord* record = VariableAt(MainModule, index);
        record->Lower = v.lower;
        record->Upper = v.upper;
        if (v.hasGuess) record->Guess = v.guess;
    }
    if (!MinMaxSettingsUsable()) return platform::mrCancel;
    SetMinMaxMode(true);
    return platform::mrOK;
}

// After a compile in uncertainty mode: the choice from the command line, then the
// propagation.
void PropagateFromCommandLine() {
    TCurrentModuleScope main(MainModule);
    SolveSingleUnknowns();
    if (ErrorCode > 0) return;
    const int32_t calculated = ModelVariable(request.calculated, "");
    if (!calculated) return;
    const std::vector<int32_t> fixed = MeasuredCandidates(false);
    std::vector<int32_t> measured;
    for (const TMeasured& m : request.measured) {
        const int32_t index = ModelVariable(m.name, "");
        if (!index) return;
        if (std::find(fixed.begin(), fixed.end(), index) == fixed.end()) {
            // Only a value that an equation sets can be measured.
            SetMessageParam(1, "A measured variable " + m.name);
            SetError(ErrNotDefined);
            return;
        }
        TVariableRecord* v = VariableAt(MainModule, index);
        v->Uncertainty = m.uncertainty;
        v->UncertaintyRelative = m.relative ? 1 : 0;
        measured.push_back(index);
    }
    if (static_cast<int32_t>(measured.size()) > MaxMeasuredVariables) {
        MessageText = "Uncertainty analysis is limited to a maximum of " + std::to_string(MaxMeasuredVariables) +
                      " measured variables.";
        ErrorCode = ErrComposedText;
        return;
    }
    SetUncertaintyChoice(calculated, measured);
    RunUncertaintyPropagation();
}

// Reads the model file (a regular file within the read limit: the Equations window
// holds far less, and anything larger is no model). False after printing why it is
// refused.
bool ReadModel(const char* file, std::string& text) {
    std::vector<uint8_t> bytes;
    switch (ReadFileWithLimit(file, bytes)) {
    case TFileRead::Read:
        text.assign(bytes.begin(), bytes.end());
        return true;
    case TFileRead::NotRegular:
        std::fprintf(stderr, "qelsolve: %s is not a regular file\n", file);
        return false;
    case TFileRead::TooLarge:
        std::fprintf(stderr, "qelsolve: %s is larger than %ju bytes, too large for a model\n", file, MaxFileReadBytes);
        return false;
    default:
        std::fprintf(stderr, "qelsolve: cannot open %s\n", file);
        return false;
    }
}

// Line number (1-based) of a file's text; empty when the file has fewer lines.
std::string LineOfFile(const std::string& path, int32_t number) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int32_t n = 1; std::getline(in, line); ++n) {
        if (n == number) return line;
    }
    return {};
}

// The editor of an unattended run. A report selects its statement before its text
// is given (SelectAndCenter); the editor keeps that place, so the report can be
// printed as compilers print theirs.
class ReportingEditor : public EquationTextBuffer {
public:
    void SelectAndCenter(int32_t start, int32_t end, int32_t line) override {
        EquationTextBuffer::SelectAndCenter(start, end, line);
        if (line <= 0) return;
        place_ = {true, start, end, CurrentCompile().IncludedLine, ErrorCode};
    }
    void ForgetPlace() { place_ = {}; }
    // "FILE:LINE:" and the statement's text, one line after another each indented,
    // for the report with the given code; "FILE:" when none was selected for it.
    void DescribePlace(const std::string& file, int32_t code, std::string& prefix, std::string& statement) {
        prefix = file + ":";
        statement.clear();
        if (!place_.selected || place_.code != code) return;
        std::string text;
        const std::vector<TIncludeEntry>& included = ModelCompile().IncludeList;
        if (place_.included.Entry > 0 && static_cast<std::size_t>(place_.included.Entry) <= included.size()) {
            // "$Include NAME": the included file by the name its directive gives.
            const std::string name = included[static_cast<std::size_t>(place_.included.Entry - 1)].Text.substr(9);
            prefix = name + ":" + std::to_string(place_.included.Line) + ":";
            text = LineOfFile(platform::ResolveFileName(name), place_.included.Line);
        } else {
            const std::string all = Text();
            const int32_t start = std::clamp(place_.start, 0, TextLength());
            const int32_t end = std::clamp(place_.end, start, TextLength());
            prefix += std::to_string(LineFromPosition(start) + 1) + ":";
            text = all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        }
        text.erase(0, text.find_first_not_of(' '));  // the blank after a separator
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty()) statement += "    " + line + "\n";
        }
    }

private:
    struct Place {
        bool selected = false;
        int32_t start = 0;
        int32_t end = 0;
        TIncludedLine included;
        int32_t code = 0;  // the ErrorCode the place was selected for
    };
    Place place_;
};

void PrintReport(ReportingEditor& editor, const std::string& file, int32_t code, const char* kind,
                 const std::string& text) {
    std::string prefix, statement;
    editor.DescribePlace(file, code, prefix, statement);
    // The detail of the message (the block that failed, its values and residuals)
    // follows the statement the message is about.
    std::string message = text, detail = ErrorDetailOf(code < 0 ? -code : code);
    if (!detail.empty() && message.size() > detail.size() &&
        message.compare(message.size() - detail.size() - 1, std::string::npos, "\n" + detail) == 0)
        message.resize(message.size() - detail.size() - 1);
    else
        detail.clear();
    std::fprintf(stderr, "%s %s%s\n%s", prefix.c_str(), kind, message.c_str(), statement.c_str());
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    editor.ForgetPlace();
}

std::string ValueText(const TVariableRecord& v, bool exact) {
    if (v.IsString) return GetPooledString(static_cast<int32_t>(std::lround(static_cast<double>(v.Value))));
    if (exact) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17Lg", static_cast<long double>(v.Value));
        return buffer;
    }
    return FormatNumber(v.Value, v.Format);
}

// One line per variable of the main program that the Solution window shows (every
// one with hiddenToo), in the order of its used list: the display name and "=" (31
// characters at most), the value and, when the variable has units, a blank and the
// units in brackets (30 characters at most).
void PrintSolution(bool exact, bool hiddenToo) {
    TModuleRecord* m = MainModule;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t index = m->UsedList[static_cast<std::size_t>(i)];
        if (index < 1 || static_cast<std::size_t>(index) >= m->Variables.size()) continue;
        const TVariableRecord* v = m->Variables[static_cast<std::size_t>(index)];
        if (!v) continue;
        const int32_t code = v->Listed < 0 ? -v->Listed : v->Listed;
        if (code % 10 == 0 && !hiddenToo) continue;  // hidden
        if (Preferences.UseArraysWindow && v->ArrayIndex != ArrayIndexUnknown) continue;
        std::string name;
        FormatModuleVariableName(v->Name, name);
        std::string line = CutCopy(name + "=", 31) + ValueText(*v, exact);
        if (!v->Units.empty() && !v->IsString) line += " " + CutCopy("[" + v->Units + "]", 30);
        // A string value is printed whole: its 255 characters are what the model holds.
        std::printf("%s\n", (v->IsString ? line : CutCopy(line)).c_str());
    }
}

// The Check Units listing: one line per equation whose units do not agree.
int PrintUnitProblems() {
    const std::vector<TUnitCheckProblem> problems = CheckMainProgramUnits();
    for (const TUnitCheckProblem& p : problems) {
        std::printf("Line %d: %s: %s\n", static_cast<int>(p.Line), p.Text.c_str(), p.Message.c_str());
    }
    if (problems.empty()) std::printf("%s\n", LoadMessageText(MsgNoUnitProblems).c_str());
    return problems.empty() ? 0 : 2;
}

std::string ExactOrShort(Extended value, const TVariableRecord& v, bool exact) {
    TVariableRecord copy;
    copy.Value = value;
    copy.Format = v.Format;
    return ValueText(copy, exact);
}

// "Y=value +/- U" and the partial derivatives, after the solution.
void PrintUncertainty(bool exact) {
    const TVariableRecord* y = VariableAt(MainModule, UncertaintySettings.CalculatedVar);
    if (!y) return;
    std::string name;
    FormatModuleVariableName(y->Name, name);
    std::printf("%s=%s +/- %s\n", name.c_str(), ExactOrShort(y->Value, *y, exact).c_str(),
                ExactOrShort(y->Uncertainty, *y, exact).c_str());
    for (int32_t i = 1; i <= UncertaintySettings.NumMeasured; ++i) {
        const TVariableRecord* x = VariableAt(MainModule, UncertaintySettings.MeasuredVars[static_cast<std::size_t>(i)]);
        if (!x) continue;
        std::string xName;
        FormatModuleVariableName(x->Name, xName);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, exact ? "%.17Lg" : "%.6Lg",
                      static_cast<long double>(UncertaintySettings.Partials[static_cast<std::size_t>(i)]));
        std::printf("d%s/d%s=%s\n", name.c_str(), xName.c_str(), buffer);
    }
}

// A lookup or export file that cannot be written leaves the solve itself standing:
// its error is kept, so that the solution is printed after the report.
int32_t resultFileError = 0;
void (*saveLookupFile)() = nullptr;

void WriteExportFilesAndKeepTheirError(int32_t run) {
    WriteExportFiles(run);
    if (ErrorCode > 0) resultFileError = ErrorCode;
}

void SaveLookupFileAndKeepItsError() {
    saveLookupFile();
    if (ErrorCode > 0) resultFileError = ErrorCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<TRunTimings> timings;
    bool exact = false;
    bool checkUnits = false;
    bool hiddenToo = false;
    bool report = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--exact") == 0) {
            exact = true;
        } else if (std::strcmp(argv[i], "--check-units") == 0) {
            checkUnits = true;
        } else if (std::strcmp(argv[i], "--all") == 0) {
            hiddenToo = true;
        } else if (std::strcmp(argv[i], "--allow-libraries") == 0) {
            IncludedLibrariesAllowed = true;
        } else if (std::strcmp(argv[i], "--stats") == 0) {
            if (!timings) timings.emplace();
        } else if (std::strcmp(argv[i], "--report") == 0) {
            report = true;
        } else if ((std::strcmp(argv[i], "--minimize") == 0 || std::strcmp(argv[i], "--maximize") == 0) && hasValue) {
            request.maximize = std::strcmp(argv[i], "--maximize") == 0;
            request.objective = argv[++i];
        } else if (std::strcmp(argv[i], "--vary") == 0 && hasValue && ParseVary(argv[i + 1])) {
            ++i;
        } else if (std::strcmp(argv[i], "--method") == 0 && hasValue &&
                   (std::strcmp(argv[i + 1], "1") == 0 || std::strcmp(argv[i + 1], "2") == 0)) {
            request.method = static_cast<int16_t>(argv[++i][0] - '0');
        } else if (std::strcmp(argv[i], "--calls") == 0 && hasValue) {
            bool ok = false;
            ParseIntegerText(argv[++i], request.calls, ok);
            if (!ok || request.calls < 1) {
                PrintUsage();
                return 2;
            }
        } else if (std::strcmp(argv[i], "--tolerance") == 0 && hasValue && Number(argv[i + 1], request.tolerance) &&
                   request.tolerance > 0) {
            ++i;
        } else if (std::strcmp(argv[i], "--uncertainty") == 0 && hasValue) {
            request.calculated = argv[++i];
        } else if (std::strcmp(argv[i], "--measured") == 0 && hasValue && ParseMeasured(argv[i + 1])) {
            ++i;
        } else if (!file && argv[i][0] != '-') {
            file = argv[i];
        } else {
            PrintUsage();
            return 2;
        }
    }
    const bool minMax = !request.objective.empty();
    const bool uncertainty = !request.calculated.empty();
    if (!file || (exact && checkUnits) || (report && checkUnits) || (hiddenToo && checkUnits) || (checkUnits && (minMax || uncertainty)) || (minMax && uncertainty) || minMax != !request.vary.empty() ||
        uncertainty != !request.measured.empty()) {
        PrintUsage();
        return 2;
    }
    // Found in any letter case, as qel finds the file it is started with and a model
    // its included files: MODEL.TXT opens model.txt.
    const std::string modelFile = platform::ResolveFileName(file);
    file = modelFile.c_str();
    SetKeptModelFile(modelFile);
    std::string text;
    if (!ReadModel(file, text)) return 2;

    UnattendedPlatform unattended;
    HeadlessSession session;
    if (!session.Start(unattended.AsServices(), true)) return 1;  // the message has been printed
    // The session's editor gives way to one that keeps the place of each report.
    ReportingEditor editor;
    InstallEquationWindowServices(&editor);
    // A document brings its settings, guesses and bounds along with its equations.
    // A text file is opened as qel opens it: a first line {$DS,} says its numbers
    // have a decimal comma.
    if (!ReadDocumentFile(false, file)) return 1;  // the message has been printed
    CompileHooks.UnattendedWarning = [&](const std::string& warning) {
        PrintReport(editor, file, ErrorCode, "warning: ", warning);
    };

    ClearErrorState();
    // Check Units compiles quietly without solving; the check itself never solves.
    SetCalculationMode(minMax ? TCalculationMode::MinMax
                              : (uncertainty ? TCalculationMode::Uncertainty : TCalculationMode::Plain));
    const TCompileIntent intent = checkUnits ? TCompileIntent::QuietCheck
                                  : minMax   ? TCompileIntent::MinMax
                                  : uncertainty ? TCompileIntent::Uncertainty
                                                : TCompileIntent::Solve;
    if (minMax) SolveDispatchHooks.MinMaxDlg = CommandLineMinMaxChoice;
    SolveTableOptions.UseDiagramInput = 1;
    SolveDispatchHooks.WriteExportFiles = WriteExportFilesAndKeepTheirError;
    saveLookupFile = SolveDispatchHooks.SaveLookupTableFile;
    if (saveLookupFile) SolveDispatchHooks.SaveLookupTableFile = SaveLookupFileAndKeepItsError;
    if (timings) {
        timings->Install(minMax);
        timings->CompileStarts();
    }
    // A compile that ended before its last line (an abort, a changed complex mode)
    // compiled part of the model and never reaches the solve: nothing of it is a
    // solution. (A search stopped at its call limit sets the abort flag too, after.)
    const TDispatchSummary solve = CompileAndSolve(editor.Text(), TCompileOptions{.Intent = intent, .SetUpIntegralTable = true});
    const bool solveReached = solve.Path != TDispatchPath::NotReached;
    const bool endedEarly = ErrorCode <= 0 && (checkUnits ? !EquationsCompiled : !solveReached) &&
                            !(MainModule->NumUsed == 0 && !MainModule->FirstEquation);
    if (uncertainty && ErrorCode == 0 && !endedEarly) PropagateFromCommandLine();
    if (timings) timings->SolveEnded();

    int status = 0;
    if (ErrorCode > 0) {
        PrintReport(editor, file, ErrorCode, "", ErrorBoxText(ErrorCode));
        // A search that failed part way leaves the model at its best point: show it.
        if ((resultFileError != 0 && ErrorCode == resultFileError) || (minMax && MinMaxRun.BestValue < BlankValue))
            PrintSolution(exact, hiddenToo);
        status = 1;
    } else if (endedEarly) {
        if (ErrorCode < 0) PrintReport(editor, file, ErrorCode, "warning: ", ErrorBoxText(ErrorCode));
        std::fprintf(stderr, "%s: the compile ended before the last line; nothing was solved\n", file);
        status = 1;
    } else if (checkUnits) {
        status = PrintUnitProblems();
    } else if (!MainModule->FirstEquation && MainModule->NumUsed == 0) {
        // Nothing but comments and separators: there is nothing to solve.
        std::fprintf(stderr, "%s: there are no equations to solve\n", file);
        status = 1;
    } else {
        if (ErrorCode < 0) PrintReport(editor, file, ErrorCode, "warning: ", ErrorBoxText(ErrorCode));
        PrintSolution(exact, hiddenToo);
        if (uncertainty) PrintUncertainty(exact);
        if (minMax && MinMaxRun.StoppedAtLimit) {
            // The best point so far, which need not be the optimum: say so.
            std::string text = LoadMessageText(MsgDoubleCallLimit);
            text.resize(std::min(text.size(), text.find(".  ") + 1));
            std::fprintf(stderr, "%s: %s\n", file, text.c_str());
            status = 1;
        }
    }
    // Results that could not be written (a full disk, a closed pipe) are no success.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int err = errno;
        std::fprintf(stderr, "qelsolve: the results could not be written to standard output%s%s\n",
                     err != 0 ? ": " : "", err != 0 ? std::strerror(err) : "");
        status = 1;
    }
    if (report) std::fputs(SolveReport(solve).c_str(), stderr);
    if (timings) {
        timings->Print();
        timings->Uninstall();
    }
    InstallEquationWindowServices(&session.Editor());
    return status;
}
