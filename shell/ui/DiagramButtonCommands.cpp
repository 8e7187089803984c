/*
 * Connects the diagram's buttons to the shell by filling the global hook table with closures that
 * calculate, show plots, open models, play macros, show help and store inputs. Most closures hold
 * the main frame by reference and read its state when a button is pressed, not when they are
 * installed. The hooks must therefore be removed before the frame goes away.
 */
#include "shell/ui/DiagramButtonCommands.h"

#include "core/base/RunState.h"
#include "core/settings/DistributableHeader.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/DiagramInputFiles.h"
#include "platform/FileNames.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotForm.h"
#include "shell/CalculateCommands.h"
#include "shell/FileCommands.h"
#include "shell/distributable/ui/DistributableMenus.h"
#include "shell/help/HelpWindowContent.h"
#include "shell/macros/MacroRun.h"
#include "shell/ui/DesktopMacroHost.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MainFrame.h"
#include "windows/ui/EquationForm.h"
#include "shell/MainWindowState.h"

namespace qel {

namespace {

// The model name the inputs' files carry: the running model of a distributable
// program, else the document's file.
std::string ModelName(MainFrame& frame) {
    // DistributableModel counts from 1, so model 1 reads ModelName[0] and model 5 reads
    // ModelName[4]; a number outside 1 to 5 falls back to the document's file.
    if (Distributable && DistributableModel >= 1 && DistributableModel <= 5)
        return DistributableHeader.ModelName[static_cast<std::size_t>(DistributableModel - 1)];
    return frame.DocumentFile();
}

}  // namespace

void InstallDiagramButtonCommands(MainFrame& frame, DiagramForm* form) {
    // The program's start-up installs every command the diagram's buttons reach.
    diagram::DiagramButtonHooks.Calculate = [&frame](int16_t action, bool skip) {
        DiagramCalculateCommand(frame, frame.Equations()->Model(), action, skip);
    };
    diagram::DiagramButtonHooks.PlotHasCurves = [](int32_t n) {
        // A null plot window counts as one without curves.
        const TPlotWindow* plot = PlotWindow(n);
        return plot && plot->HasPlot();
    };
    diagram::DiagramButtonHooks.ShowPlot = [&frame](int32_t n, int32_t returnWindow) {
        frame.ShowChildWindow(PlotWindowKind(n));
        // The plot's return button leads back to the diagram window that showed it.
        if (auto* plot = dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(n))))
            plot->ShowReturnButton([returnWindow] {
                // The hook is looked up when the return button is pressed, so once the hooks are
                // removed the button does nothing.
                if (diagram::DiagramButtonHooks.ShowWindow) diagram::DiagramButtonHooks.ShowWindow(returnWindow);
            });
    };
    diagram::DiagramButtonHooks.OpenModel = [&frame](const std::string& path) {
        // CanClear comes first: when it refuses, the present document stays open.
        if (CanClear(frame)) OpenFileName(frame, path);
    };
    diagram::DiagramButtonHooks.OpenDistributableModel = [&frame](int32_t n) { OpenDistributableModel(frame, n); };
    diagram::DiagramButtonHooks.PlayMacro = [&frame](const std::string& file, const std::vector<std::string>& parameters) {
        DesktopMacroHost host(frame);
        TMacroRequest request;
        request.name = platform::ResolveFileName(file);
        request.parameters = parameters;
        request.logPath = platform::JoinPath(ProgramDir, "QELMacro.log");
        RunMacro(host, request);
    };
    diagram::DiagramButtonHooks.ShowHelp = [&frame](const std::string& file, const std::string& subject) {
        HelpWindowContent content;
        content.HelpFileName = file;
        content.HelpSubject = subject;
        // The file name and subject must be set before SetupWindow, whose outcome then decides
        // whether a help window is needed here.
        content.SetupWindow();
        if (!content.HelpShownExternally && content.HasText) ShowHelpWindow(content, &frame);
    };
    diagram::DiagramButtonHooks.SaveInputs = [&frame] { diagram::SaveDiagramInputs(ModelName(frame)); };
    diagram::DiagramButtonHooks.LoadInputs = [&frame] {
        // The windows are repainted only when the load reports success.
        if (diagram::LoadDiagramInputs(diagram::Diagram(), ModelName(frame))) diagram::RepaintDiagramWindows();
    };
    InstallDiagramButtonWindows(form);
    SetDiagramDocumentTitle([&frame] { return frame.DocumentFile(); });
}

void RemoveDiagramButtonCommands() {
    // An empty value clears the whole table at once, including ShowWindow. The title callback also
    // holds the frame but is kept elsewhere, so it is cleared separately.
    diagram::DiagramButtonHooks = {};
    SetDiagramDocumentTitle(nullptr);
}

}  // namespace qel
