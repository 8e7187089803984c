/*
 * Carries out the presses on a diagram window's buttons and prints the chosen diagram windows. A
 * press reads the stored button, checks its target and then acts through DiagramButtonHooks, a
 * shared table of callbacks; where a callback is not set, that action is left out. Targets that
 * cannot be used are mostly reported through Tell, while plots without curves and unknown child
 * windows are passed over silently. The remaining functions plan a calculation, show or hide the
 * Print button and find the way back to a higher window.
 */
#include "diagram/view/DiagramButtons.h"

#include "core/base/ProgramHooks.h"
#include <algorithm>
#include <cctype>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/text/TextCase.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/DistributableHeader.h"
#include "core/text/NumberFormat.h"
#include "diagram/view/ButtonLinks.h"
#include "diagram/view/DiagramOutput.h"
#include "diagram/view/DiagramPrintChoice.h"
#include "windows/print/PrintJob.h"
#include "platform/FileNames.h"

namespace qel::diagram {

// Has to stand above buttonHooksRegistered: objects in one source file are initialised in the
// order they are defined, and the registration uses the members of this table.
TDiagramButtonHooks DiagramButtonHooks;

namespace {

// The buttons act only on the desktop, which installs every action at start-up.
const bool buttonHooksRegistered = [] {
    TDiagramButtonHooks& h = DiagramButtonHooks;
    RegisterDesktopHookSlot("DiagramButtonHooks.Calculate", h.Calculate);
    RegisterDesktopHookSlot("DiagramButtonHooks.PlotHasCurves", h.PlotHasCurves);
    RegisterDesktopHookSlot("DiagramButtonHooks.ShowPlot", h.ShowPlot);
    RegisterDesktopHookSlot("DiagramButtonHooks.OpenModel", h.OpenModel);
    RegisterDesktopHookSlot("DiagramButtonHooks.OpenDistributableModel", h.OpenDistributableModel);
    RegisterDesktopHookSlot("DiagramButtonHooks.PlayMacro", h.PlayMacro);
    RegisterDesktopHookSlot("DiagramButtonHooks.ShowHelp", h.ShowHelp);
    RegisterDesktopHookSlot("DiagramButtonHooks.RunProgram", h.RunProgram);
    RegisterDesktopHookSlot("DiagramButtonHooks.ShowWindow", h.ShowWindow);
    RegisterDesktopHookSlot("DiagramButtonHooks.HideWindow", h.HideWindow);
    RegisterDesktopHookSlot("DiagramButtonHooks.PrintWindow", h.PrintWindow);
    RegisterDesktopHookSlot("DiagramButtonHooks.SaveInputs", h.SaveInputs);
    RegisterDesktopHookSlot("DiagramButtonHooks.LoadInputs", h.LoadInputs);
    RegisterDesktopHookSlot("DiagramButtonHooks.ClientArea", h.ClientArea);
    // The value only lets the lambda initialise a constant, which makes the registration run
    // during static initialisation.
    return true;
}();

void Tell(int32_t id, TMessageKind kind, const std::string& p1 = {}, const std::string& p2 = {}) {
    // Both parameters are set each time, empty when not given, so that no text from an earlier
    // message appears in this one.
    SetMessageParam(1, p1);
    SetMessageParam(2, p2);
    ShowMessageDialog(LoadMessageText(id), kind, true);
}


}  // namespace

int32_t SizeButtonCaption(const std::string& caption, bool glyphEmpty,
                          const std::function<int32_t(const std::string&)>& textWidth) {
    // The four blanks are measured with the caption and give it a margin. Without a measuring
    // function the text counts as 0 and only the glyph's width remains.
    const int32_t text = textWidth ? textWidth(caption + "    ") : 0;
    return text + (glyphEmpty ? 0 : ButtonGlyphWidth);
}

// For the two table actions, skip takes the direct route only when a parametric table exists;
// otherwise the plan uses the ordinary route with its flag false. Solve and MinMax pass skip on
// unchanged, and an unknown action is planned as Solve.
TCalcPlan PlanCalculation(int16_t action, bool skip, bool hasParametricTable) {
    switch (action) {
        case CalcSolveTable:
            return skip && hasParametricTable ? TCalcPlan{CalcRoute::SolveTableDirect, true}
                                              : TCalcPlan{CalcRoute::SolveTable, false};
        case CalcMinMax: return {CalcRoute::MinMax, skip};
        case CalcMinMaxTable:
            return skip && hasParametricTable ? TCalcPlan{CalcRoute::MinMaxTableDirect, true}
                                              : TCalcPlan{CalcRoute::MinMaxTable, false};
        default: return {CalcRoute::Solve, skip};
    }
}

// Returns true when the button was added, and false when it was removed or the window does not
// exist. Place and caption are kept in the window while the button is away.
bool TogglePrintButton(TDiagramModel& d, int32_t window, int32_t clientWidth, int32_t clientHeight, int32_t buttonWidth) {
    TDiagramWindow* w = d.Window(window);
    if (!w) return false;
    for (auto it = d.Buttons.begin(); it != d.Buttons.end(); ++it) {
        if (it->ButtonKind != ButtonPrint || it->WindowNumber != window) continue;
        // The button itself is about to be erased, so what the next showing needs is saved first.
        // The erase ends the loop because it makes the iterator invalid.
        w->PrintButtonLeft = it->Bounds.Left;
        w->PrintButtonTop = it->Bounds.Top;
        w->PrintCaption = it->Caption.substr(0, 30);
        d.Buttons.erase(it);
        return false;
    }
    TPlotButton b;
    b.ButtonKind = ButtonPrint;
    b.StoredKind = 9;
    b.Tag = window;
    b.WindowNumber = window;
    b.LinkKind = 0;
    b.GlyphIndex = 24;
    b.Caption = w->PrintCaption;
    int32_t left = 10, top = 10;
    // A remembered place counts only when both coordinates are at least 1; otherwise the button
    // goes to (10, 10).
    if (w->PrintButtonLeft >= 1 && w->PrintButtonTop >= 1) {
        // The window may have shrunk since the button was hidden. In a client 300 wide, a
        // remembered left of 400 becomes 275, so that part of the button can still be reached.
        left = std::min(w->PrintButtonLeft, clientWidth - 25);
        top = std::min(w->PrintButtonTop, clientHeight - 15);
    }
    SetSmallRect(b.Bounds, left, top, left + buttonWidth, top + ButtonHeight);
    d.Buttons.push_back(b);
    return true;
}

// Window n belongs to hot area n - 1, so window 3 reads HotAreas[2]. A window number out of range,
// a host that does not exist or a window that names itself as host all lead to the main window, 0.
int32_t UpLevelWindow(const TDiagramModel& d, int32_t window) {
    if (window < 1 || window > static_cast<int32_t>(d.HotAreas.size())) return 0;
    const int32_t host = d.HotAreas[static_cast<std::size_t>(window - 1)].HostWindow;
    return host >= 0 && host <= static_cast<int32_t>(d.HotAreas.size()) && host != window ? host : 0;
}

void PressCalculate(const TDiagramWindow& window) {
    if (DiagramButtonHooks.Calculate) DiagramButtonHooks.Calculate(window.Calculate.Tag, window.SecondButtonFlag != 0);
}

void PressHelp(const TDiagramWindow& window, const std::string& subject) {
    // Names in documents may carry "\" and another letter case.
    const std::string& stored = window.Help.HelpFile;
    // The resolved name is used for the check and the call, while the message shows the name as
    // stored in the document.
    const std::string file = stored.empty() ? stored : platform::ResolveFileName(stored);
    if (file.empty() || !platform::FileExists(file)) {
        Tell(ErrFileNotFound, mkError, stored);
        return;
    }
    if (DiagramButtonHooks.ShowHelp) DiagramButtonHooks.ShowHelp(file, subject);
}

void PressPlotButton(const TDiagramModel&, const TPlotButton& b) {
    // The range is checked before the number reaches a callback.
    if (b.Tag < 1 || b.Tag > 10) return;
    if (!DiagramButtonHooks.PlotHasCurves || !DiagramButtonHooks.PlotHasCurves(b.Tag)) return;
    if (DiagramButtonHooks.ShowPlot) DiagramButtonHooks.ShowPlot(b.Tag, b.WindowNumber);
}

// Replaces each piece that names a variable of the main module by that variable's formatted value.
// A piece that does not start with a letter, such as the colon or a number, and a name that is not
// found pass through as written, so the count and order of the pieces stay the same.
std::vector<std::string> MacroParameters(const std::vector<std::string>& pieces) {
    std::vector<std::string> out;
    for (const std::string& piece : pieces) {
        std::string text = piece;
        if (!piece.empty() && std::isalpha(static_cast<unsigned char>(piece[0])) && MainModule) {
            // The name is looked up in upper case, and an index of 0 or less means it was not
            // found.
            const int32_t index = FindVariableIn(MainModule, UpperCaseAscii(piece));
            if (const TVariableRecord* v = index > 0 ? VariableAt(MainModule, index) : nullptr)
                text = FormatNumber(v->Value, v->Format);
        }
        out.push_back(text);
    }
    return out;
}

void PressLinkButton(const TDiagramModel& d, const TPlotButton& b) {
    switch (b.LinkKind) {
        case LinkProgram: {
            const std::vector<std::string> words = SplitProgramLine(b.Target);
            // No words means that the target names no program or leaves a quote open. Whether the
            // program exists is not checked here.
            if (words.empty()) {
                Tell(ErrFileNotFound, mkError, b.Target);
                return;
            }
            // The callback receives the separate words and also the target as written.
            if (DiagramButtonHooks.RunProgram) DiagramButtonHooks.RunProgram(words, b.Target);
            return;
        }
        case LinkModelFile:
            if (b.Target.empty() || !platform::FileExists(platform::ResolveFileName(b.Target))) {
                Tell(ErrFileNotFound, mkWarning, b.Target);
                return;
            }
            if (DiagramButtonHooks.OpenModel) DiagramButtonHooks.OpenModel(platform::ResolveFileName(b.Target));
            return;
        case LinkDistributable: {
            // Checked first, because the table of model offsets below is consulted only in
            // distributable mode.
            if (!Distributable) {
                Tell(MsgDistributableLinkOutside, mkWarning, b.Target);
                return;
            }
            // Only a model the program holds: 1 to 5, in a slot with a model.
            const int32_t n = LinkNumber(b.Target, 5);
            // Slot n itself: the program's own slot lookup falls back to a lower one.
            if (n == 0 || DistributableHeader.ModelOffset[static_cast<std::size_t>(n - 1)] == 0) {
                Tell(ErrFileNotFound, mkError, b.Target);
                return;
            }
            if (DiagramButtonHooks.OpenDistributableModel) DiagramButtonHooks.OpenDistributableModel(n);
            return;
        }
        case LinkChildWindow: {
            // The number of hot areas is the highest child window number. A target beyond it gives
            // 0, and the press does nothing.
            const int32_t n = LinkNumber(b.Target, static_cast<int32_t>(d.HotAreas.size()));
            if (n > 0 && DiagramButtonHooks.ShowWindow) DiagramButtonHooks.ShowWindow(n);
            return;
        }
        case LinkMacro: {
            const TMacroLink link = ParseMacroLink(b.Target, ListSeparator);
            if (link.MessageId != 0) {
                Tell(link.MessageId, mkError);
                return;
            }
            if (!platform::FileExists(platform::ResolveFileName(link.File))) {
                Tell(ErrFileNotFound, mkError, link.File);
                return;
            }
            // Only a message: the macro is still played, with the parameters that stood before the
            // parenthesis.
            if (link.StoppedAtParenthesis) Tell(ErrIllegalName, mkError);
            // The variables are read at the press, so the macro gets the values they hold at that
            // moment.
            const std::vector<std::string> parameters = MacroParameters(link.Pieces);
            if (!DiagramButtonHooks.PlayMacro) return;
            // The scope object needs a name, since an unnamed one would end at once and
            // AutomationRun would not stay set while the macro plays.
            const TRunFlagScope unattended(AutomationRun, 1);
            DiagramButtonHooks.PlayMacro(link.File, parameters);
            return;
        }
        default: return;
    }
}

void PrintDiagramForJob(TPrintJob& job) {
    bool onFreshPage = true;
    for (int32_t window : DiagramWindowsChosen(Diagram())) {
        // Tested before each window, so an abort during one window stops the job before the next
        // begins a page.
        if (job.PrintAbortState >= 2) return;
        // Each window after the first starts a page of its own, unless the one before
        // filled its page and began the next already (no empty page between).
        if (!onFreshPage) job.NewPrintPage();
        const TIntRect client =
            DiagramButtonHooks.ClientArea ? DiagramButtonHooks.ClientArea(window) : TIntRect{0, 0, 800, 600};
        // The result says whether the job already stands on an empty page. False after the first
        // window makes the next one start a new page, and true lets it use the page already begun.
        onFreshPage = PrintDiagramWindow(job, Diagram(), window, client.Right - client.Left, client.Bottom - client.Top);
    }
}

void GoToMainWindow(int32_t window) {
    // The main window is shown before the other is hidden, so a diagram window stays on screen in
    // between. Window 0 is not hidden, as it is the one just shown.
    if (DiagramButtonHooks.ShowWindow) DiagramButtonHooks.ShowWindow(0);
    if (window != 0 && DiagramButtonHooks.HideWindow) DiagramButtonHooks.HideWindow(window);
}

void GoUpOneLevel(const TDiagramModel& d, int32_t window) {
    // UpLevelWindow does not return the child window it was given, so the window shown here is not
    // the one hidden next. From window 3 with host 1, window 1 appears and 3 goes.
    if (DiagramButtonHooks.ShowWindow) DiagramButtonHooks.ShowWindow(UpLevelWindow(d, window));
    if (window != 0 && DiagramButtonHooks.HideWindow) DiagramButtonHooks.HideWindow(window);
}

}  // namespace qel::diagram
