#include "shell/automation/AutomationHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/DisplayNames.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "shell/DocumentFile.h"
#include "shell/MainFrameState.h"
#include "shell/MainWindowState.h"
#include "shell/macros/CapturedMessages.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"
#include "solver/CalculationGlobals.h"
#include "windows/SolutionContent.h"

namespace qel {

namespace {

// The failure of a command: what its boxes said, else the message of its error.
AutomationResult FailureOf(const CapturedMessages& boxes, const std::string& otherwise) {
    std::string text;
    for (const std::string& shown : boxes.Texts()) text += (text.empty() ? "" : "  ") + shown;
    if (text.empty() && ErrorCode > 0) text = ErrorBoxText(ErrorCode);
    if (text.empty()) text = otherwise;
    ErrorCode = 0;
    return AutomationResult::Failed(text);
}

}  // namespace

AutomationResult ShellAutomationHost::PlayMacro(const std::string& file) {
    MacroDocumentFiles documents(windows_);
    MacroDocuments* saved = macroHost_.Documents();
    macroHost_.SetDocuments(&documents);
    TMacroRequest request;
    request.name = file;
    request.logPath = macroLog_.empty() ? platform::JoinPath(ProgramDir, "QELMacro.log") : macroLog_;
    request.unattended = true;
    const TMacroOutcome outcome = RunMacro(macroHost_, request);
    macroHost_.SetDocuments(saved);
    ErrorCode = 0;
    AutomationResult result;
    if (outcome.stopped) result = AutomationResult::Failed(outcome.errorText);
    else if (outcome.problemsLogged) result = AutomationResult::Failed("Problems were logged in " + request.logPath);
    result.quitAsked = outcome.quitAsked;
    return result;
}

AutomationResult ShellAutomationHost::OpenDocument(const std::string& file) {
    MacroDocumentFiles documents(windows_);
    if (documents.Open(file)) return {};
    AutomationResult failed = AutomationResult::Failed(ErrorBoxText(ErrorCode));
    ErrorCode = 0;
    return failed;
}

AutomationResult ShellAutomationHost::Solve() {
    CapturedMessages boxes;
    ErrorCode = 0;
    const std::optional<TDispatchSummary> solve = SolveCommand(macroHost_.Windows(), macroHost_.Editor());
    if (!solve) return FailureOf(boxes, "A calculation is running.");
    if (solve->Failed()) return FailureOf(boxes, solve->MessageText);
    if (MainModule && !MainModule->FirstEquation && MainModule->NumUsed == 0)
        return AutomationResult::Failed("There are no equations to solve.");
    // A solve that ended without a solution must not pass for one.
    if (!solve->Solved) return FailureOf(boxes, "The equations were not solved.");
    return {};
}

namespace {

// Every result of the main program, the elements of arrays too, one line each:
// the name, "=", the value with the 17 significant digits that give a double back
// exactly and, when it has units, a blank and the units in brackets. Variables the
// user hid from the Solution window stay out.
std::string FullResultsText() {
    std::string text;
    const TModuleRecord* m = MainModule;
    if (!m) return text;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t index = m->UsedList[static_cast<std::size_t>(i)];
        if (index < 1 || static_cast<std::size_t>(index) >= m->Variables.size()) continue;
        const TVariableRecord* v = m->Variables[static_cast<std::size_t>(index)];
        if (!v || std::abs(v->Listed) % 10 == 0) continue;
        std::string name;
        FormatModuleVariableName(v->Name, name);
        std::string value;
        if (v->IsString) {
            value = GetPooledString(static_cast<int32_t>(std::lround(static_cast<double>(v->Value))));
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.17Lg", static_cast<long double>(v->Value));
            value = buffer;
        }
        text += name + "=" + value;
        if (!v->Units.empty() && !v->IsString) text += " [" + v->Units + "]";
        text += "\r\n";
    }
    return text;
}

}  // namespace

AutomationResult ShellAutomationHost::SaveSolutionText(const std::string& file) {
    CapturedMessages boxes;
    ErrorCode = 0;
    if (!SolutionAvailable) return FailureOf(boxes, "There is no solution to write to " + file);
    const std::string text = FullResultsText();
    const int code = WriteFileAtomically(platform::ResolveFileName(file), std::vector<uint8_t>(text.begin(), text.end()));
    if (code == 0) return {};
    return AutomationResult::Failed(FileWriteErrorText(file, code));
}

AutomationResult ShellAutomationHost::SaveChangedDocument() {
    if (DocumentSaved) return {};
    const std::string document = windows_.DocumentFile();
    const std::string path = document.empty() ? std::string("~UNTITLED.QEL") : AutoSaveFileName(document);
    CapturedMessages boxes;
    ErrorCode = 0;
    if (SaveDocumentFile(path, false, true) && ErrorCode <= 0) return {};
    return FailureOf(boxes, "The changed document could not be saved to " + path);
}

}  // namespace qel
