/*
 * Carries out the automation server's commands through the program's own macro, document, solve
 * and save code, with no user there to answer. Each command turns what went wrong, whether a
 * message box, the global ErrorCode or a returned text, into one AutomationResult. ErrorCode is
 * shared with the rest of the program, so the commands that may set it clear it again. For RUN the
 * server calls SaveChangedDocument, OpenDocument, Solve and SaveSolutionText in that order and
 * stops at the first failure.
 */
#include "shell/automation/AutomationHost.h"

#include <filesystem>
#include <vector>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "platform/FileNames.h"
#include "shell/AutoSaveFiles.h"
#include "shell/DocumentFile.h"
#include "shell/MainFrameState.h"
#include "shell/MainWindowState.h"
#include "shell/automation/RunSolutionFile.h"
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
    // Several boxes become one text with two blanks between them: "A" and "B" give "A  B".
    for (const std::string& shown : boxes.Texts()) text += (text.empty() ? "" : "  ") + shown;
    if (text.empty() && ErrorCode > 0) text = ErrorBoxText(ErrorCode);
    if (text.empty()) text = otherwise;
    // Cleared only now, because ErrorBoxText above still needed the code.
    ErrorCode = 0;
    return AutomationResult::Failed(text);
}

}  // namespace

AutomationResult ShellAutomationHost::PlayMacro(const std::string& file) {
    // The desktop may hold typed work nobody saved: NEW and OPEN keep it first.
    MacroDocumentFiles documents(windows_, true);
    MacroDocuments* saved = macroHost_.Documents();
    macroHost_.SetDocuments(&documents);
    TMacroRequest request;
    request.name = file;
    request.logPath = macroLog_.empty() ? platform::JoinPath(ProgramDir, "QELMacro.log") : macroLog_;
    request.unattended = true;
    const TMacroOutcome outcome = RunMacro(macroHost_, request);
    // The host must not keep a pointer to documents, which ends with this function.
    macroHost_.SetDocuments(saved);
    ErrorCode = 0;
    AutomationResult result;
    if (outcome.stopped) result = AutomationResult::Failed(outcome.errorText);
    else if (outcome.problemsLogged) result = AutomationResult::Failed("Problems were logged in " + request.logPath);
    // Set last, since Failed makes a new result in which quitAsked is false.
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
    // An older code left here would be reported by FailureOf as this solve's error.
    ErrorCode = 0;
    const std::optional<TDispatchSummary> solve = SolveCommand(macroHost_.Windows(), macroHost_.Editor());
    // No summary means the solve never started.
    if (!solve) return FailureOf(boxes, "A calculation is running.");
    if (solve->Failed()) return FailureOf(boxes, solve->MessageText);
    if (MainModule && !MainModule->FirstEquation && MainModule->NumUsed == 0)
        return AutomationResult::Failed("There are no equations to solve.");
    // A solve that ended without a solution must not pass for one.
    if (!solve->Solved) return FailureOf(boxes, "The equations were not solved.");
    return {};
}


AutomationResult ShellAutomationHost::SaveSolutionText(const std::string& document) {
    CapturedMessages boxes;
    ErrorCode = 0;
    std::string note;
    const std::string text = FullResultsText();
    const std::string file = ChooseSolutionFile(document, text, note);
    // Tested first, as the next message needs a file name.
    if (file.empty()) return AutomationResult::Failed(note);
    if (!SolutionAvailable) return FailureOf(boxes, "There is no solution to write to " + file);
    const int code = WriteFileAtomically(file, std::vector<uint8_t>(text.begin(), text.end()));
    if (code != 0) return AutomationResult::Failed(FileWriteErrorText(file, code));
    // Only after a successful write, since the mark holds the size and hash of these bytes.
    MarkSolutionFile(file, text);
    AutomationResult written;
    // The result stays ok: the note only tells the client that another name was used.
    written.message = note;
    return written;
}

AutomationResult ShellAutomationHost::SaveChangedDocument() {
    const TKeptDocument kept = KeepChangedDocument(windows_);
    if (!kept.ok) return AutomationResult::Failed(kept.failure);
    return {};
}

}  // namespace qel
