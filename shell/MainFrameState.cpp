#include "shell/MainFrameState.h"

#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "platform/FileNames.h"
#include "shell/DocumentFile.h"
#include "shell/distributable/DistributableMode.h"
#include "solver/CalculationGlobals.h"

namespace qel {

uint8_t DoingCalcs = 0;
uint8_t DDEBusy = 0;
uint8_t DDESolveRunning = 0;

bool RefuseWhileCalculating() {
    if (!DoingCalcs) return false;
    ThrottledBeep();
    return true;
}

bool TakeEscapeKey() {
    if (!DoingCalcs) return false;
    ErrorCode = ErrCancelled;
    AbortRequested = 1;
    return true;
}

std::string MainWindowCaption(const std::string& documentFile) {
    if (Distributable) return DistributableCaption().substr(0, 255);
    std::string caption = "QEL Professional Version:  " + documentFile;
    if (Preferences.ComplexMode) caption += " - " + LoadMessageText(MsgComplexModeCaption);
    return caption.substr(0, 255);
}

std::string ApplicationTitle(bool secondCopy) { return secondCopy ? "QEL(2)" : "QEL"; }

int32_t UnitSystemImage(int32_t unitSystem) { return unitSystem == 1 ? 10 : 9; }

int32_t AutoSaveInterval(int32_t minutes, bool distributable) {
    if (minutes < 1 || distributable) return 0;
    return minutes * 60000;
}

bool AutoSaveAllowedNow() {
    // Not while a calculation or a fit runs: their progress pumps the timers, and the
    // document would be saved with trial values in the middle of it.
    return !(AutomationRun || MacroRecording || MacroExecuting || DDESolveRunning || Distributable || DoingCalcs);
}

std::string AutoSaveFileName(const std::string& documentFile) {
    // Always the document form: a text or library form would drop the tables, the
    // guesses and the settings the auto-save is there to keep. A model of another
    // form keeps its whole name before ".QEL", so that its auto-save is never the one
    // of the document of the same name beside it (pump.txt beside pump.QEL).
    const std::string document = platform::UpperExtension(documentFile) == ".QEL" ? documentFile : documentFile + ".QEL";
    const std::size_t slash = document.find_last_of("/\\");
    if (slash == std::string::npos) return "~" + document;
    return document.substr(0, slash + 1) + "~" + document.substr(slash + 1);
}

ItemState CommandItemState(const ChildWindowCommands* window, WindowCommand command, bool distributable) {
    ItemState s;
    if (command == WindowCommand::Clear) s.caption = "&Delete";
    if (command == WindowCommand::SelectAll) s.caption = StandardCommandCaption(command);
    if (!window) {
        s.enabled = false;
        if (command == WindowCommand::Copy) s.caption = StandardCommandCaption(command);
        return s;
    }
    if (std::string caption = window->CommandCaption(command); !caption.empty()) s.caption = std::move(caption);
    if (!window->KeepsStateOf(command)) s.enabled = CanRunCommand(*window, command);
    const bool search =
        command == WindowCommand::Find || command == WindowCommand::Replace || command == WindowCommand::FindNext;
    if (search && DoingCalcs) s.enabled = false;
    if (command == WindowCommand::Paste && distributable) s.enabled = false;
    return s;
}

}  // namespace qel
