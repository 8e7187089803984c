// The solver driver: `qelsolve [--exact] FILE` solves the equations of a text file the
// way the Solve command does, as an unattended run, and prints the results as the
// Solution window copies them, one variable a line. With --exact every value is
// printed with 17 significant digits. An error prints its message on standard error
// and ends with status 1.
// `qelsolve --check-units FILE` compiles the file without solving it, as the Check
// Units command does, and prints a line for each equation whose units do not agree:
// its line number, its text and the message. It ends with status 2 when there is
// such a line, 0 (after the "no problems" message) when there is none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "core/compiler/CompileDriver.h"
#include "core/text/DisplayNames.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/NumberFormat.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/text/StringPool.h"
#include "core/units/UnitCheck.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"
#include "solver/SolveDispatcher.h"
#include "windows/EquationTextBuffer.h"

namespace {

using namespace qel;

// Boxes are not expected during an unattended run; any that comes is printed and
// gets the answer that goes no further (No, Cancel).
class UnattendedPlatform : public platform::HeadlessPlatform {
public:
    int32_t ShowMessageBox(const platform::MessageBoxRequest& request) override {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        switch (request.buttons) {
            case platform::MessageButtons::OK: return platform::mrOK;
            case platform::MessageButtons::OKCancel: return platform::mrCancel;
            default: return platform::mrNo;
        }
    }
};

void PrintUsage() { std::fputs("usage: qelsolve [--exact | --check-units] FILE\n", stderr); }

std::string ValueText(const TVariableRecord& v, bool exact) {
    if (v.IsString) return GetPooledString(static_cast<int32_t>(std::lround(static_cast<double>(v.Value))));
    if (exact) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17Lg", static_cast<long double>(v.Value));
        return buffer;
    }
    return FormatNumber(v.Value, v.Format);
}

// One line per shown variable of the main program, in the order of its used list:
// the display name and "=" (31 characters at most), the value and, when the variable
// has units, a blank and the units in brackets (30 characters at most).
void PrintSolution(bool exact) {
    TModuleRecord* m = MainModule;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t index = m->UsedList[static_cast<std::size_t>(i)];
        if (index < 1 || static_cast<std::size_t>(index) >= m->Variables.size()) continue;
        const TVariableRecord* v = m->Variables[static_cast<std::size_t>(index)];
        if (!v) continue;
        const int32_t code = v->Listed < 0 ? -v->Listed : v->Listed;
        if (code % 10 == 0) continue;  // hidden
        if (Preferences.UseArraysWindow && v->ArrayIndex != ArrayIndexUnknown) continue;
        std::string name;
        FormatModuleVariableName(v->Name, name);
        std::string line = CutCopy(name + "=", 31) + ValueText(*v, exact);
        if (!v->Units.empty() && !v->IsString) line += " " + CutCopy("[" + v->Units + "]", 30);
        std::printf("%s\n", CutCopy(line).c_str());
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

}  // namespace

int main(int argc, char** argv) {
    bool exact = false;
    bool checkUnits = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exact") == 0) {
            exact = true;
        } else if (std::strcmp(argv[i], "--check-units") == 0) {
            checkUnits = true;
        } else if (!file && argv[i][0] != '-') {
            file = argv[i];
        } else {
            PrintUsage();
            return 2;
        }
    }
    if (!file || (exact && checkUnits)) {
        PrintUsage();
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qelsolve: cannot open %s\n", file);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();

    UnattendedPlatform unattended;
    HeadlessSession session;
    if (!session.Start(unattended.AsServices(), true)) return 1;  // the message has been printed
    session.Editor().SetText(text.str());

    ClearErrorState();
    // Check Units compiles quietly without solving; the check itself never solves.
    CheckOnly = checkUnits ? 1 : 0;
    QuietCheck = checkUnits ? 1 : 0;
    MinMaxMode = 0;
    UncertaintyMode = 0;
    UncertaintyTableMode = 0;
    SolveTableOptions.UseDiagramInput = 1;
    CompileEquations(session.Editor().Text(), TCompileOptions{.SetUpIntegralTable = true});

    int status = 0;
    if (ErrorCode > 0) {
        std::fprintf(stderr, "%s\n", ErrorBoxText(ErrorCode).c_str());
        status = 1;
    } else if (checkUnits) {
        status = PrintUnitProblems();
    } else {
        if (ErrorCode < 0) std::fprintf(stderr, "%s\n", ErrorBoxText(ErrorCode).c_str());
        PrintSolution(exact);
    }
    std::fflush(stdout);
    return status;
}
