/*
 * Opens the Function Information dialog and supplies its two callbacks: one routes help requests
 * to a program help page or the help window, the other pastes an example into the Equations
 * window.
 */
#include "shell/ui/FunctionInfoCommand.h"

#include "shell/help/ProgramHelp.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MainFrame.h"
#include "windows/FunctionInfo.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/FuncInfoDlg.h"

namespace qel {

// A request of a kind other than these two shows nothing.
void ShowFunctionHelp(const FunctionHelpRequest& request, QWidget* parent) {
    if (request.kind == FunctionHelpRequest::ProgramHelp) {
        ShowProgramHelpPage(request.page);
    } else if (request.kind == FunctionHelpRequest::HelpWindow) {
        HelpWindowContent content;
        content.HelpFileName = request.fileName;
        content.HelpSubject = request.subject;
        content.FindHelpBlock = request.findHelpBlock;
        content.JoinHelpLines = request.joinHelpLines;
        content.ShowListing = request.showListing;
        ShowHelpWindow(content, parent);
    }
}

void FunctionInfoCommand(MainFrame& frame) {
    FuncInfoDlg dialog(
        FunctionInfoState(), [&frame](const FunctionHelpRequest& request) { ShowFunctionHelp(request, &frame); },
        [&frame](const std::string& example) {
            // The Equations window is brought to the front before the example is pasted into it.
            frame.Equations()->Model().ShowAndBringToFront();
            PasteFunctionExample(frame.Equations()->Model(), example);
        },
        &frame);
    // The callbacks capture the frame by reference, which holds because the dialog lives only
    // within this call.
    dialog.exec();
}

}  // namespace qel
